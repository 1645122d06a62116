#include "phone/screens/ToolbarViewController.h"

#include "phone/runtime/window.h"
#include "platform/foundation/log.h"

namespace pulvane {

ToolbarViewController::ToolbarViewController()
    : pickerViewArray_{"Done",      "Cancel", "Edit",    "Save",   "Add",   "FlexibleSpace", "FixedSpace",
                       "Compose",   "Reply",  "Action",  "Organize", "Bookmarks", "Search", "Refresh",
                       "Stop",      "Camera", "Trash",   "Play",   "Pause", "Rewind",        "FastForward"} {
    setTitle(phone::NSLocalizedString("ToolbarTitle"));
}

ToolbarViewController::~ToolbarViewController() {
    if (picker_) {
        picker_->setDelegate(nullptr);
        picker_->setDataSource(nullptr);
    }
}

namespace {
std::shared_ptr<phone::Label> caption(const char* text, double y, double height, double width) {
    auto label = phone::make<phone::Label>(phone::CGRectMake(20, y, width, height));
    label->setText(text);
    label->setTextAlignment(phone::TextAlignment::Center);
    label->setFont(phone::Font::systemFontOfSize(12));
    label->setTextColor(phone::Color::black());
    label->setBackgroundColor(phone::Color::clear());
    return label;
}
}  // namespace

phone::Rect ToolbarViewController::pickerFrameWithSize(phone::Size size) {
    const phone::Rect screen = phone::Screen::main().applicationFrame();
    return {{0, screen.size.height - 84 - size.height}, size};
}

void ToolbarViewController::loadView() {
    auto view = phone::make<phone::View>(phone::Screen::main().applicationFrame());
    view->setBackgroundColor(phone::colors::groupTableViewBackground());
    setView(view);
    const double w = view->bounds().size.width;

    view->addSubview(caption("UIBarButtonItemStyle", 10, 20, w - 40));
    styleSegmentedControl_ = phone::make<phone::SegmentedControl>(std::vector<std::string>{"Plain", "Bordered", "Done"},
                                                                  phone::CGRectMake(20, 30, w - 40, 40));
    styleSegmentedControl_->setSegmentedControlStyle(phone::SegmentedControlStyle::Bar);
    styleSegmentedControl_->setBackgroundColor(phone::Color::clear());
    styleSegmentedControl_->setSelectedSegmentIndex(0);
    styleSegmentedControl_->addTarget(phone::bind(this, &ToolbarViewController::toggleStyle),
                                      phone::ControlEventValueChanged);
    view->addSubview(styleSegmentedControl_);

    view->addSubview(caption("UIBarStyle", 70, 30, w - 40));
    barStyleSegmentedControl_ = phone::make<phone::SegmentedControl>(
        std::vector<std::string>{"Default", "Black", "Translucent"}, phone::CGRectMake(20, 95, w - 40, 40));
    barStyleSegmentedControl_->setSegmentedControlStyle(phone::SegmentedControlStyle::Bar);
    barStyleSegmentedControl_->setBackgroundColor(phone::Color::clear());
    barStyleSegmentedControl_->setSelectedSegmentIndex(0);
    barStyleSegmentedControl_->addTarget(phone::bind(this, &ToolbarViewController::toggleBarStyle),
                                         phone::ControlEventValueChanged);
    view->addSubview(barStyleSegmentedControl_);

    view->addSubview(caption("UIBarButtonSystemItem", 135, 30, w - 40));
    picker_ = phone::make<phone::PickerView>();
    picker_->setDataSource(this);
    picker_->setDelegate(this);
    picker_->setShowsSelectionIndicator(true);
    picker_->setFrame(pickerFrameWithSize(picker_->sizeThatFits({w, phone::PickerView::kHeight})));
    view->addSubview(picker_);

    toolbar_ = phone::make<phone::Toolbar>();
    toolbar_->setBarStyle(phone::ToolbarStyle::Default);
    toolbar_->sizeToFit();
    const double h = toolbar_->frame().size.height;
    const phone::Rect b = view->bounds();
    toolbar_->setFrame({{view->frame().origin.x, b.origin.y + b.size.height - 2 * h + 2}, {b.size.width, h}});
    view->addSubview(toolbar_);
    createToolbarItems();
}

phone::BarButtonItemStyle ToolbarViewController::itemStyle() const {
    const int s = styleSegmentedControl_ ? styleSegmentedControl_->selectedSegmentIndex() : 0;
    return s == 1 ? phone::BarButtonItemStyle::Bordered : s == 2 ? phone::BarButtonItemStyle::Done
                                                                 : phone::BarButtonItemStyle::Plain;
}

void ToolbarViewController::createToolbarItems() {
    auto act = [this](phone::BarButtonItem& item) { action(item); };
    auto system = std::make_shared<phone::BarButtonItem>(phone::barButtonSystemItemForNumber(currentSystemItem_), act);
    system->setStyle(itemStyle());
    auto flexible = std::make_shared<phone::BarButtonItem>(phone::BarButtonSystemItem::FlexibleSpace);
    auto text = std::make_shared<phone::BarButtonItem>("Item", itemStyle(), act);
    auto picture = std::make_shared<phone::BarButtonItem>(phone::imageNamed("segment_tools.png"), itemStyle(), act);
    toolbar_->setItems({system, flexible, text, picture}, false);
}

void ToolbarViewController::toggleStyle(phone::SegmentedControl*) {
    for (const auto& item : toolbar_->items()) item->setStyle(itemStyle());
    toolbar_->setNeedsLayout();
    toolbar_->setNeedsDisplay();
}

void ToolbarViewController::toggleBarStyle(phone::SegmentedControl* sender) {
    if (!sender) return;
    const int s = sender->selectedSegmentIndex();
    toolbar_->setBarStyle(s == 1 ? phone::ToolbarStyle::Black : s == 2 ? phone::ToolbarStyle::BlackTranslucent
                                                                       : phone::ToolbarStyle::Default);
}

void ToolbarViewController::action(phone::BarButtonItem&) {
    ++clicks_;
    platform::NSLog("UIBarButtonItem clicked");
}

std::string ToolbarViewController::pickerView_titleForRow(phone::PickerView&, int row, int) {
    return row >= 0 && row < static_cast<int>(pickerViewArray_.size()) ? pickerViewArray_[static_cast<size_t>(row)] : "";
}

void ToolbarViewController::pickerView_didSelectRow(phone::PickerView&, int row, int) {
    currentSystemItem_ = row;
    createToolbarItems();
}

}  // namespace pulvane
