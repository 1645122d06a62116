#pragma once
// The "Touch & Channel" screen: a toolbar of four segments switching between the "Touch"
// picker, the channel picker (the selection every record the phone sends carries), and the
// "BS" and "Rotation" pickers. Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "phone/screens/CustomPicker.h"
#include "phone/runtime/controller.h"
#include "phone/runtime/picker.h"

namespace pulvane {

class PickerViewController : public phone::ViewController,
                             public phone::PickerViewDataSource,
                             public phone::PickerViewDelegate {
  public:
    PickerViewController();
    void loadView() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void togglePickers(phone::SegmentedControl* sender);
    void showPicker(phone::PickerView* picker);
    phone::Rect pickerFrameWithSize(phone::Size size) const;

    // The channel picker's columns.
    int numberOfComponentsInPickerView(phone::PickerView&) override { return 2; }
    int pickerView_numberOfRowsInComponent(phone::PickerView&, int component) override;
    std::string pickerView_titleForRow(phone::PickerView&, int row, int component) override;
    double pickerView_widthForComponent(phone::PickerView&, int component) override;
    double pickerView_rowHeightForComponent(phone::PickerView&, int) override { return 40; }
    void pickerView_didSelectRow(phone::PickerView& picker, int row, int component) override;

    phone::PickerView* myPickerView() const { return myPickerView_.get(); }
    CustomPicker* customPickerView() const { return customPickerView_.get(); }
    CustomPicker* customPickerView2() const { return customPickerView2_.get(); }
    CustomPicker* customPickerView3() const { return customPickerView3_.get(); }
    phone::PickerView* currentPicker() const { return currentPicker_; }
    phone::Label* label() const { return label_.get(); }
    phone::Toolbar* buttonBar() const { return buttonBar_.get(); }
    phone::SegmentedControl* buttonBarSegmentedControl() const { return segments_.get(); }

  private:
    std::vector<std::string> pickerViewArray_{"CHANNEL", "COHERENCE"};
    std::shared_ptr<phone::PickerView> myPickerView_;
    std::shared_ptr<phone::PickerView> datePickerView_;  // made hidden, never shown
    std::shared_ptr<CustomPicker> customPickerView_, customPickerView2_, customPickerView3_;
    phone::PickerView* currentPicker_ = nullptr;
    std::shared_ptr<phone::Label> label_;
    std::shared_ptr<phone::Toolbar> buttonBar_;
    std::shared_ptr<phone::SegmentedControl> segments_;
};

}  // namespace pulvane
