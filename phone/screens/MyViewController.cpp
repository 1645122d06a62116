#include "phone/screens/MyViewController.h"

#include <cstring>

#include "phone/core/globals.h"
#include "phone/runtime/text.h"
#include "phone/runtime/window.h"
#include "platform/foundation/notification.h"

namespace pulvane {

char outCHARX[kOutCHARXSize] = {};
int length = 0;

void show(std::string_view text) {
    const std::string valid = phone::validUTF8(text);
    size_t n = std::min(valid.size(), static_cast<size_t>(kOutCHARXSize - 1));
    // Back to the start of a character when the cut falls inside one.
    if (n < valid.size())
        while (n > 0 && (static_cast<unsigned char>(valid[n]) & 0xC0) == 0x80) --n;
    std::memcpy(outCHARX, valid.data(), n);
    outCHARX[n] = 0;
    length = static_cast<int>(n);
}

namespace {
// The panel's view hands its touches to the controller.
class PanelView : public phone::View {
  public:
    PanelView(phone::Rect frame, MyViewController* owner) : View(frame), owner_(owner) {}
    void touchesBegan(const phone::Touch& t) override { owner_->touchesBegan(t); }
    void touchesMoved(const phone::Touch&) override {}
    void touchesEnded(const phone::Touch&) override {}

  private:
    MyViewController* owner_;
};
}  // namespace

MyViewController::MyViewController() = default;

MyViewController::~MyViewController() {
    if (textField_ && textField_->delegate() == this) textField_->setDelegate(nullptr);
}

void MyViewController::loadView() {
    // The panel as its interface file lays it out: the field near the top, the label below.
    auto view = phone::make<PanelView>(phone::CGRectMake(0, 0, 320, 420), this);
    view->setBackgroundColor(phone::Color{0.77, 0.80, 0.85, 1});
    setView(view);
    textField_ = phone::make<phone::TextField>(phone::CGRectMake(20, 28, 280, 31));
    textField_->setBorderStyle(phone::TextBorderStyle::RoundedRect);
    textField_->setPlaceholder(kPlaceholder);
    textField_->setReturnKeyType(phone::ReturnKeyType::Done);
    textField_->setBackgroundColor(phone::Color::clear());
    textField_->setDelegate(this);
    view->addSubview(textField_);
    label_ = phone::make<phone::Label>(phone::CGRectMake(20, 90, 280, 22));
    label_->setTextAlignment(phone::TextAlignment::Center);
    label_->setBackgroundColor(phone::Color::clear());
    view->addSubview(label_);
}

void MyViewController::viewDidLoad() {
    textField_->setClearButtonMode(phone::TextFieldViewMode::WhileEditing);
    label_->setText(textField_->placeholder());
}

bool MyViewController::textFieldShouldReturn(phone::TextField& field) {
    if (&field == textField_.get()) {
        field.resignFirstResponder();
        updateString();
    }
    return true;
}

void MyViewController::updateString() {
    string_ = textField_->text();
    label_->setText(string_);
    show(label_->text());
    std::memcpy(CstrA, outCHARX, static_cast<size_t>(length));
    CstrA[length] = 0;
    platform::NotificationCenter::defaultCenter().post("needsendTextNotification", nullptr);
}

void MyViewController::touchesBegan(const phone::Touch&) {
    textField_->resignFirstResponder();
    textField_->setText(string_);
}

}  // namespace pulvane
