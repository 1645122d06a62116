#include "phone/screens/PickerViewController.h"

#include <cstdio>

#include "phone/core/AppDelegate.h"
#include "phone/core/globals.h"
#include "phone/runtime/window.h"

namespace pulvane {

namespace {
constexpr int kCommandIndex = 13;
constexpr int kChannelCommandBase = 16;
}  // namespace

PickerViewController::PickerViewController() { setTitle(phone::NSLocalizedString("Touch & Channel")); }

namespace {
// The screen's first layout put the segments and the selection line under the navigation
// bar, one over the other (only a 6-point sliver of the segments could be touched): the
// toolbar comes down so the segments show whole, and the pickers so the line shows between
// the segments and the pickers.
constexpr double kToolbarDrop = 30;
constexpr double kPickerDrop = 72;
}  // namespace

phone::Rect PickerViewController::pickerFrameWithSize(phone::Size size) const {
    const phone::Rect screen = phone::Screen::main().applicationFrame();
    return phone::CGRectMake(0, screen.size.height - 40 - 44 - size.height - 160 + kPickerDrop, size.width,
                             size.height);
}

void PickerViewController::loadView() {
    auto view = phone::make<phone::View>(phone::Screen::main().applicationFrame());
    view->setBackgroundColor(phone::Color::black());
    setView(view);

    myPickerView_ = phone::make<phone::PickerView>();
    myPickerView_->setDataSource(this);
    myPickerView_->setDelegate(this);
    const phone::Rect frame = pickerFrameWithSize(myPickerView_->sizeThatFits({}));
    myPickerView_->setFrame(frame);

    datePickerView_ = phone::make<phone::PickerView>(frame);
    customPickerView_ = phone::make<CustomPicker>(CustomPickerKind::Touch, frame);
    customPickerView2_ = phone::make<CustomPicker>(CustomPickerKind::BS, frame);
    customPickerView3_ = phone::make<CustomPicker>(CustomPickerKind::Rotation, frame);
    for (phone::PickerView* p : {myPickerView_.get(), datePickerView_.get(), static_cast<phone::PickerView*>(customPickerView_.get()),
                                 static_cast<phone::PickerView*>(customPickerView2_.get()),
                                 static_cast<phone::PickerView*>(customPickerView3_.get())}) {
        p->setShowsSelectionIndicator(true);
        p->setHidden(true);
    }
    for (auto p : {myPickerView_, datePickerView_}) view->addSubview(p);
    view->addSubview(customPickerView_);
    view->addSubview(customPickerView2_);
    view->addSubview(customPickerView3_);

    const double width = view->bounds().size.width;
    const double height = view->bounds().size.height;
    buttonBar_ = phone::make<phone::Toolbar>(phone::CGRectMake(0, height - 88 - 376 + kToolbarDrop, width, 44));
    buttonBar_->setBarStyle(phone::ToolbarStyle::Black);
    segments_ = phone::make<phone::SegmentedControl>(std::vector<std::string>{"Touch", "Channel", "BS", "Rotation"},
                                                     phone::CGRectMake(20, -20, width - 20, 30));
    segments_->setSegmentedControlStyle(phone::SegmentedControlStyle::Bar);
    segments_->setTintColor(phone::colors::darkGray());
    segments_->addTarget(phone::bind(this, &PickerViewController::togglePickers), phone::ControlEventValueChanged);
    buttonBar_->addSubview(segments_);
    view->addSubview(buttonBar_);

    label_ = phone::make<phone::Label>(phone::CGRectMake(20, frame.origin.y - 30, width - 40, 30));
    label_->setFont(phone::Font::systemFontOfSize(14));
    label_->setTextAlignment(phone::TextAlignment::Center);
    label_->setTextColor(phone::Color::white());
    label_->setBackgroundColor(phone::Color::clear());
    view->addSubview(label_);

    segments_->setSelectedSegmentIndex(0);
}

void PickerViewController::viewWillAppear(bool) {
    view();
    segments_->setSelectedSegmentIndex(0);
    showPicker(customPickerView_.get());
    if (auto* nav = navigationController()) nav->navigationBar()->setBarStyle(phone::BarStyle::Black);
}

void PickerViewController::viewWillDisappear(bool) {
    if (currentPicker_) currentPicker_->setHidden(true);
    AppDelegate::sharedAppDelegate().selectSave();
    if (auto* nav = navigationController()) nav->navigationBar()->setBarStyle(phone::BarStyle::Default);
}

void PickerViewController::togglePickers(phone::SegmentedControl* sender) {
    if (!sender) return;
    switch (sender->selectedSegmentIndex()) {
        case 0: showPicker(customPickerView_.get()); break;
        case 1: showPicker(myPickerView_.get()); break;
        case 2: showPicker(customPickerView2_.get()); break;
        case 3: showPicker(customPickerView3_.get()); break;
        default: break;
    }
}

void PickerViewController::showPicker(phone::PickerView* picker) {
    if (currentPicker_) {
        currentPicker_->setHidden(true);
        label_->setText("");
    }
    picker->setHidden(false);
    currentPicker_ = picker;
}

int PickerViewController::pickerView_numberOfRowsInComponent(phone::PickerView&, int component) {
    return component == 0 ? static_cast<int>(pickerViewArray_.size()) : 4;
}

std::string PickerViewController::pickerView_titleForRow(phone::PickerView&, int row, int component) {
    if (component == 0) return row >= 0 && row < static_cast<int>(pickerViewArray_.size()) ? pickerViewArray_[row] : "";
    return std::to_string(row);
}

double PickerViewController::pickerView_widthForComponent(phone::PickerView&, int component) {
    return component == 0 ? 240 : 40;
}

void PickerViewController::pickerView_didSelectRow(phone::PickerView& picker, int, int) {
    const int a = picker.selectedRowInComponent(0);
    const int b = picker.selectedRowInComponent(1);
    char line[64];
    std::snprintf(line, sizeof line, "%s - %d", pickerViewArray_[a].c_str(), b);
    label_->setText(line);
    BSModeA = a;
    BSModeB = b;
    const int selection = BSModeA * 4 + BSModeB;
    AppDelegate::sharedAppDelegate().activateViewNewX(selection, kCommandIndex, kChannelCommandBase + selection);
}

}  // namespace pulvane
