#include "phone/screens/ButtonsViewController.h"

#include "phone/screens/cells.h"
#include "phone/runtime/window.h"
#include "platform/foundation/log.h"

namespace pulvane {

namespace {
constexpr double kStdButtonWidth = 106, kStdButtonHeight = 40, kSmallButtonSide = 25;
}  // namespace

ButtonsViewController::ButtonsViewController()
    : DemoTableViewController("ButtonsViewController", "ButtonsTitle", kButtonSections) {}

ButtonsViewController::~ButtonsViewController() {
    for (auto& b : buttons_)
        if (b) b->removeAllTargets();
}

std::shared_ptr<phone::Button> ButtonsViewController::buttonWithTitle(const std::string& title,
                                                                      phone::ControlAction action, phone::Rect frame,
                                                                      phone::Image image, phone::Image imagePressed,
                                                                      bool darkTextColor) {
    auto button = phone::make<phone::Button>(phone::ButtonType::Custom, frame);
    button->setTitle(title);
    button->setTitleColor(darkTextColor ? phone::Color::black() : phone::Color::white());
    // The pictures are drawn at the button's size (a 12-point left cap, no top cap, on the
    // phone); they are made at that size.
    button->setBackgroundImage(std::move(image));
    button->setBackgroundImage(std::move(imagePressed), phone::ControlStateHighlighted);
    button->addTarget(std::move(action), phone::ControlEventTouchUpInside);
    button->setBackgroundColor(phone::Color::clear());
    return button;
}

std::shared_ptr<phone::Button> ButtonsViewController::createGrayButton() {
    return buttonWithTitle("Gray", phone::bind(this, &ButtonsViewController::action),
                           phone::CGRectMake(0, 0, kStdButtonWidth, kStdButtonHeight), phone::imageNamed("whiteButton.png"),
                           phone::imageNamed("blueButton.png"), true);
}

std::shared_ptr<phone::Button> ButtonsViewController::createImageButton() {
    auto button = buttonWithTitle("", phone::bind(this, &ButtonsViewController::action),
                                  phone::CGRectMake(0, 0, kStdButtonWidth, kStdButtonHeight),
                                  phone::imageNamed("whiteButton.png"), phone::imageNamed("blueButton.png"), true);
    button->setImage(phone::imageNamed("UIButton_custom.png"));
    return button;
}

std::shared_ptr<phone::Button> ButtonsViewController::createRoundedButton() {
    auto button = phone::make<phone::Button>(phone::ButtonType::RoundedRect,
                                             phone::CGRectMake(0, 0, kStdButtonWidth, kStdButtonHeight));
    button->setTitle("Rounded");
    button->setBackgroundColor(phone::Color::clear());
    button->addTarget(phone::bind(this, &ButtonsViewController::action), phone::ControlEventTouchUpInside);
    return button;
}

std::shared_ptr<phone::Button> ButtonsViewController::smallButton(phone::ButtonType type) {
    auto button = phone::make<phone::Button>(type, phone::CGRectMake(0, 0, kSmallButtonSide, kSmallButtonSide));
    button->setTitle("");
    button->setBackgroundColor(phone::Color::clear());
    button->addTarget(phone::bind(this, &ButtonsViewController::action), phone::ControlEventTouchUpInside);
    return button;
}

std::shared_ptr<phone::Button> ButtonsViewController::createDetailDisclosureButton() {
    return smallButton(phone::ButtonType::DetailDisclosure);
}

std::shared_ptr<phone::Button> ButtonsViewController::createInfoLightButton() {
    auto button = smallButton(phone::ButtonType::InfoLight);
    button->setBackgroundColor(phone::colors::gray());
    return button;
}

std::shared_ptr<phone::Button> ButtonsViewController::createInfoDarkButton() { return smallButton(phone::ButtonType::InfoDark); }

std::shared_ptr<phone::Button> ButtonsViewController::createContactAddButton() {
    return smallButton(phone::ButtonType::ContactAdd);
}

void ButtonsViewController::loadView() {
    buttons_ = {createGrayButton(),        createImageButton(),     createRoundedButton(),   createDetailDisclosureButton(),
                createInfoLightButton(),   createInfoDarkButton(),  createContactAddButton()};
    DemoTableViewController::loadView();
}

std::shared_ptr<phone::TableViewCell> ButtonsViewController::demoCell(phone::TableView& table, int section) {
    auto cell = std::dynamic_pointer_cast<DisplayCell>(table.dequeueReusableCellWithIdentifier(kDisplayCell_ID));
    if (!cell) cell = phone::make<DisplayCell>(phone::Rect{}, kDisplayCell_ID);
    cell->nameLabel()->setText(this->section(section).rowText);
    cell->setView(buttons_[static_cast<size_t>(section)]);
    return cell;
}

void ButtonsViewController::action(phone::Control*) {
    ++clicks_;
    platform::NSLog("UIButton was clicked");
}

}  // namespace pulvane
