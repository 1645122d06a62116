#pragma once
// The text screen's panel: a text field whose text, ended with the return key, is handed
// to the peer link (through CstrA and "needsendTextNotification"), and a label showing the
// last text sent. Touching the panel outside the field puts the last sent text back. Main
// thread only.
#include <memory>
#include <string>
#include <string_view>

#include "phone/runtime/controller.h"
#include "phone/runtime/controls.h"

namespace pulvane {

// The last text `show` stored: its bytes with a terminating zero, and their count.
constexpr int kOutCHARXSize = 256;
extern char outCHARX[kOutCHARXSize];
extern int length;

// Stores the text in outCHARX as valid UTF-8, "?" for each byte that is no character,
// cut at a character boundary to at most 255 bytes so the buffer keeps its zero.
void show(std::string_view text);

class MyViewController : public phone::ViewController, public phone::TextFieldDelegate {
  public:
    static constexpr const char* kPlaceholder = "Text for Xelo";
    MyViewController();
    ~MyViewController() override;

    phone::TextField* textField() const { return textField_.get(); }
    phone::Label* label() const { return label_.get(); }
    const std::string& string() const { return string_; }

    void loadView() override;
    void viewDidLoad() override;
    bool textFieldShouldReturn(phone::TextField& field) override;
    void updateString();
    void touchesBegan(const phone::Touch& touch);

  private:
    std::shared_ptr<phone::TextField> textField_;
    std::shared_ptr<phone::Label> label_;
    std::string string_;
};

}  // namespace pulvane
