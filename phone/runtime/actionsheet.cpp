#include "phone/runtime/actionsheet.h"

#include "phone/runtime/text.h"

namespace phone {

namespace {
constexpr double kTitleHeight = 44;
constexpr double kButtonHeight = 44;
constexpr double kButtonGap = 8;
}  // namespace

ActionSheet::ActionSheet(std::string title, ActionSheetDelegate* delegate, std::string cancelButtonTitle,
                         std::string destructiveButtonTitle, std::vector<std::string> otherButtonTitles)
    : title_(std::move(title)), delegate_(delegate) {
    if (!destructiveButtonTitle.empty()) {
        destructive_ = 0;
        buttons_.push_back(std::move(destructiveButtonTitle));
    }
    for (auto& t : otherButtonTitles) buttons_.push_back(std::move(t));
    if (!cancelButtonTitle.empty()) {
        cancel_ = static_cast<int>(buttons_.size());
        buttons_.push_back(std::move(cancelButtonTitle));
    }
}

std::string ActionSheet::buttonTitleAtIndex(int index) const {
    return index >= 0 && index < numberOfButtons() ? buttons_[index] : "";
}

void ActionSheet::showInView(View* view) {
    if (!view) return;
    const double h = kTitleHeight + numberOfButtons() * (kButtonHeight + kButtonGap) + kButtonGap;
    const Rect b = view->bounds();
    setFrame({{0, b.size.height - h}, {b.size.width, h}});
    view->addSubview(std::static_pointer_cast<View>(shared_from_this()));
}

void ActionSheet::dismissWithClickedButtonIndex(int index, bool) {
    // Kept alive through the delegate's answer, which may drop its last reference.
    auto self = shared_from_this();
    removeFromSuperview();
    if (delegate_) delegate_->actionSheet_clickedButtonAtIndex(*this, index);
}

bool ActionSheet::tapButtonTitled(std::string_view title) {
    for (int i = 0; i < numberOfButtons(); ++i)
        if (buttons_[i] == title) {
            dismissWithClickedButtonIndex(i);
            return true;
        }
    return false;
}

Rect ActionSheet::buttonFrame(int index) const {
    return {{20, kTitleHeight + index * (kButtonHeight + kButtonGap)}, {bounds().size.width - 40, kButtonHeight}};
}

void ActionSheet::touchesEnded(const Touch& t) {
    const Point p = t.locationInView(this);
    for (int i = 0; i < numberOfButtons(); ++i)
        if (buttonFrame(i).contains(p)) {
            dismissWithClickedButtonIndex(i);
            return;
        }
}

void ActionSheet::drawRect(Canvas2D& canvas, Rect b) {
    canvas.setFillColor({0.12, 0.14, 0.2, 0.92});
    canvas.fillRect(b);
    drawTextInRect(canvas, title_, Font::systemFontOfSize(15), Color::white(), {{10, 0}, {b.size.width - 20, kTitleHeight}},
                   TextAlignment::Center);
    for (int i = 0; i < numberOfButtons(); ++i) {
        const Rect r = buttonFrame(i);
        canvas.setFillColor(i == destructive_ ? Color{0.8, 0.1, 0.1, 1}
                            : i == cancel_    ? Color{0.25, 0.25, 0.28, 1}
                                              : Color{0.9, 0.9, 0.9, 1});
        canvas.beginPath();
        canvas.addRoundedRect(r, 8);
        canvas.fillPath();
        drawTextInRect(canvas, buttons_[i], Font::boldSystemFontOfSize(18),
                       i == destructive_ || i == cancel_ ? Color::white() : Color::black(), r, TextAlignment::Center);
    }
}

}  // namespace phone
