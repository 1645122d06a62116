#include "phone/runtime/searchbar.h"

namespace phone {

SearchBar::SearchBar(Rect frame) : View(frame) {
    field_ = make<TextField>();
    field_->setBorderStyle(TextBorderStyle::RoundedRect);
    field_->setFont(Font::systemFontOfSize(15));
    field_->setReturnKeyType(ReturnKeyType::Search);
    field_->setClearButtonMode(TextFieldViewMode::WhileEditing);
    field_->setDelegate(this);
    field_->addTarget(
        [this](Control*) {
            if (delegate_) delegate_->searchBar_textDidChange(*this, field_->text());
        },
        ControlEventEditingChanged);
    addSubview(field_);
    cancel_ = make<Button>(ButtonType::RoundedRect);
    cancel_->setTitle("Cancel");
    cancel_->setFont(Font::boldSystemFontOfSize(12));
    cancel_->setHidden(true);
    cancel_->addTarget(bind(this, &SearchBar::cancelTapped), ControlEventTouchUpInside);
    addSubview(cancel_);
}

SearchBar::~SearchBar() {
    if (field_->delegate() == this) field_->setDelegate(nullptr);
}

void SearchBar::setShowsCancelButton(bool flag) {
    showsCancel_ = flag;
    cancel_->setHidden(!flag);
    setNeedsLayout();
}

void SearchBar::layoutSubviews() {
    const Rect b = bounds();
    const double cancelWidth = showsCancel_ ? 60 : 0;
    const double fieldHeight = std::min(30.0, b.size.height - 8);
    const double y = (b.size.height - fieldHeight) / 2;
    field_->setFrame({{6, y}, {b.size.width - 12 - (showsCancel_ ? cancelWidth + 6 : 0), fieldHeight}});
    cancel_->setFrame({{b.size.width - 6 - cancelWidth, y}, {cancelWidth, fieldHeight}});
}

void SearchBar::drawRect(Canvas2D& canvas, Rect b) {
    canvas.setFillColor({0.69, 0.74, 0.80, 1});
    canvas.fillRect(b);
    canvas.setStrokeColor({0.45, 0.5, 0.58, 1});
    canvas.setLineWidth(1);
    canvas.strokeLine(0, b.size.height - 0.5, b.size.width, b.size.height - 0.5);
}

void SearchBar::textFieldDidBeginEditing(TextField&) {
    if (delegate_) delegate_->searchBarTextDidBeginEditing(*this);
}

void SearchBar::textFieldDidEndEditing(TextField&) {
    if (delegate_) delegate_->searchBarTextDidEndEditing(*this);
}

bool SearchBar::textFieldShouldReturn(TextField&) {
    if (delegate_) delegate_->searchBarSearchButtonClicked(*this);
    return true;
}

void SearchBar::cancelTapped(Control*) {
    if (delegate_) delegate_->searchBarCancelButtonClicked(*this);
}

}  // namespace phone
