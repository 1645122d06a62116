#pragma once
// The demonstration of buttons: seven kinds, each in its own section; a tap on any of them
// logs "UIButton was clicked". Main thread only.
#include <array>
#include <iterator>
#include <memory>

#include "phone/runtime/controls.h"
#include "phone/screens/DemoTableViewController.h"

namespace pulvane {

inline constexpr DemoSection kButtonSections[] = {
    {"UIButton", "Background Image", "createGrayButton"},
    {"UIButton", "Button with Image", "createImageButton"},
    {"UIButtonTypeRoundedRect", "Rounded Button", "createRoundedButton"},
    {"UIButtonTypeDetailDisclosure", "Detail Disclosure", "createDetailDisclosureButton"},
    {"UIButtonTypeInfoLight", "Info Light", "createInfoLightButton"},
    {"UIButtonTypeInfoDark", "Info Dark", "createInfoDarkButton"},
    {"UIButtonTypeContactAdd", "Contact Add", "createContactAddButton"},
};
static_assert(std::size(kButtonSections) == 7);

class ButtonsViewController : public DemoTableViewController {
  public:
    ButtonsViewController();
    ~ButtonsViewController() override;

    // A custom button with stretched background pictures; black title when dark text is
    // asked for, else white.
    static std::shared_ptr<phone::Button> buttonWithTitle(const std::string& title, phone::ControlAction action,
                                                          phone::Rect frame, phone::Image image,
                                                          phone::Image imagePressed, bool darkTextColor);

    std::shared_ptr<phone::Button> createGrayButton();
    std::shared_ptr<phone::Button> createImageButton();
    std::shared_ptr<phone::Button> createRoundedButton();
    std::shared_ptr<phone::Button> createDetailDisclosureButton();
    std::shared_ptr<phone::Button> createInfoLightButton();
    std::shared_ptr<phone::Button> createInfoDarkButton();
    std::shared_ptr<phone::Button> createContactAddButton();

    // The button of a section.
    phone::Button* button(int section) const { return buttons_[static_cast<size_t>(section)].get(); }
    int clicks() const { return clicks_; }
    void action(phone::Control* sender);

    void loadView() override;

  protected:
    std::shared_ptr<phone::TableViewCell> demoCell(phone::TableView& table, int section) override;

  private:
    std::shared_ptr<phone::Button> smallButton(phone::ButtonType type);
    std::array<std::shared_ptr<phone::Button>, 7> buttons_;
    int clicks_ = 0;
};

}  // namespace pulvane
