#include "phone/screens/TextFieldController.h"

#include "phone/screens/SegmentViewController.h"
#include "phone/runtime/window.h"
#include "platform/foundation/notification.h"

namespace pulvane {

namespace {
std::shared_ptr<phone::TextField> makeField(phone::TextBorderStyle border, const char* placeholder) {
    auto field = phone::make<phone::TextField>(phone::CGRectMake(0, 0, 100, 30));
    field->setBorderStyle(border);
    field->setTextColor(phone::Color::black());
    field->setFont(phone::Font::systemFontOfSize(17));
    field->setPlaceholder(placeholder);
    field->setBackgroundColor(phone::Color::white());
    field->setKeyboardType(phone::KeyboardType::Default);
    field->setReturnKeyType(phone::ReturnKeyType::Done);
    field->setClearButtonMode(phone::TextFieldViewMode::WhileEditing);
    return field;
}
}  // namespace

TextFieldController::TextFieldController()
    : DemoTableViewController("TextFieldController", "TextFieldTitle", kTextFieldSections) {}

TextFieldController::~TextFieldController() {
    if (observing_) platform::NotificationCenter::defaultCenter().removeObserver(this);
    for (CellTextField* c : cells_)
        if (c && c->delegate() == this) c->setDelegate(nullptr);
}

std::shared_ptr<phone::TextField> TextFieldController::createTextField() {
    auto field = makeField(phone::TextBorderStyle::Bezel, "<enter text>");
    field->setAutocorrectionType(phone::TextAutocorrectionType::No);
    return field;
}

std::shared_ptr<phone::TextField> TextFieldController::createTextField_Rounded() {
    auto field = makeField(phone::TextBorderStyle::RoundedRect, "<enter text>");
    field->setAutocorrectionType(phone::TextAutocorrectionType::No);
    return field;
}

std::shared_ptr<phone::TextField> TextFieldController::createTextField_Secure() {
    auto field = makeField(phone::TextBorderStyle::Bezel, "<enter password>");
    field->setSecureTextEntry(true);
    return field;
}

void TextFieldController::loadView() {
    const phone::Rect app = phone::Screen::main().applicationFrame();
    auto view = phone::make<phone::View>(app);
    view->setBackgroundColor(phone::Color::black());
    setView(view);
    navigationItem().rightBarButtonItem = editButtonItem();

    textField_ = createTextField();
    textFieldRounded_ = createTextField_Rounded();
    textFieldSecure_ = createTextField_Secure();

    auto table = makeTable(view->bounds());
    table->setScrollEnabled(false);
    table->setSectionHeaderHeight(37);
    view->addSubview(table);

    toolbar_ = phone::make<phone::Toolbar>();
    toolbar_->setBarStyle(phone::ToolbarStyle::Default);
    toolbar_->sizeToFit();
    const double h = toolbar_->frame().size.height;
    const phone::Rect b = view->bounds();
    toolbar_->setFrame({{view->frame().origin.x, b.origin.y + b.size.height - 2 * h}, {b.size.width, h}});
    auto label = phone::make<phone::Label>(phone::CGRectMake(0, 0, 70, 20));
    label->setText(phone::NSLocalizedString("LeftView"));
    label->setTextAlignment(phone::TextAlignment::Right);
    label->setFont(phone::Font::boldSystemFontOfSize(14));
    label->setTextColor(kDemoCaptionColor);
    label->setBackgroundColor(phone::Color::clear());
    switch_ = phone::make<phone::Switch>(phone::CGRectMake(0, 0, 94, 27));
    switch_->setBackgroundColor(phone::Color::clear());
    switch_->addTarget(phone::bind(this, &TextFieldController::switchAction), phone::ControlEventValueChanged);
    toolbar_->setItems({std::make_shared<phone::BarButtonItem>(label), std::make_shared<phone::BarButtonItem>(switch_)});
    view->addSubview(toolbar_);
}

std::shared_ptr<phone::TableViewCell> TextFieldController::demoCell(phone::TableView& table, int section) {
    auto cell = std::dynamic_pointer_cast<CellTextField>(table.dequeueReusableCellWithIdentifier(kCellTextField_ID));
    if (!cell) cell = phone::make<CellTextField>(phone::Rect{}, kCellTextField_ID);
    cell->setDelegate(this);
    cell->setView(section == 0 ? textField_ : section == 1 ? textFieldRounded_ : textFieldSecure_);
    cells_[static_cast<size_t>(section)] = cell.get();
    return cell;
}

bool TextFieldController::isEditingCell(int section) const {
    const CellTextField* c = cells_[static_cast<size_t>(section)];
    return c && c->isInlineEditing();
}

bool TextFieldController::viewMovedUp() { return isViewLoaded() && view()->frame().origin.y < 0; }

bool TextFieldController::cellShouldBeginEditing(EditableTableViewCell& cell) {
    for (CellTextField* other : cells_)
        if (other && other != &cell) other->stopEditing();
    return isEditing();
}

void TextFieldController::cellDidEndEditing(EditableTableViewCell& cell) {
    if ((&cell == cells_[1] || &cell == cells_[2]) && viewMovedUp()) setViewMovedUp(false);
}

void TextFieldController::setEditing(bool editing, bool animated) {
    ViewController::setEditing(editing, animated);
    if (!editing)
        for (CellTextField* c : cells_)
            if (c) c->stopEditing();
}

void TextFieldController::keyboardWillShow() {
    if ((isEditingCell(1) || isEditingCell(2)) && !viewMovedUp())
        setViewMovedUp(true);
    else if (!isEditingCell(2) && viewMovedUp())
        setViewMovedUp(false);
}

void TextFieldController::setViewMovedUp(bool up) {
    // The view is at its new place at once; the drawing slides there over 0.3 s.
    phone::Rect f = view()->frame();
    if (up) {
        f.origin.y -= kSlide;
        f.size.height += kSlide;
    } else {
        f.origin.y += kSlide;
        f.size.height -= kSlide;
    }
    view()->animateFrame(f, kSlideSeconds);
}

void TextFieldController::viewWillAppear(bool animated) {
    DemoTableViewController::viewWillAppear(animated);
    if (observing_) return;
    observing_ = true;
    platform::NotificationCenter::defaultCenter().addObserver(
        this, phone::kKeyboardWillShowNotification, [this](const platform::Notification&) { keyboardWillShow(); },
        view()->window());
}

void TextFieldController::viewWillDisappear(bool) {
    if (observing_) platform::NotificationCenter::defaultCenter().removeObserver(this);
    observing_ = false;
    setEditing(false, false);
}

void TextFieldController::switchAction(phone::Switch* sender) {
    if (!sender) return;
    for (phone::TextField* field : {textField_.get(), textFieldRounded_.get(), textFieldSecure_.get()}) {
        if (sender->isOn()) {
            field->setLeftView(phone::make<phone::ImageView>(phone::imageNamed("segment_check.png")));
            field->setLeftViewMode(phone::TextFieldViewMode::Always);
        } else {
            field->setLeftView(nullptr);
        }
    }
}

}  // namespace pulvane
