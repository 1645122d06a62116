#pragma once
// The demonstration of toolbars: a toolbar of four items whose first is the system item
// chosen in a picker of the 21, with segmented controls for the items' style and the bar's
// style. Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "phone/runtime/controller.h"
#include "phone/runtime/picker.h"

namespace pulvane {

class ToolbarViewController : public phone::ViewController,
                              public phone::PickerViewDataSource,
                              public phone::PickerViewDelegate {
  public:
    ToolbarViewController();
    ~ToolbarViewController() override;

    phone::Toolbar* toolbar() const { return toolbar_.get(); }
    phone::PickerView* picker() const { return picker_.get(); }
    phone::SegmentedControl* styleSegmentedControl() const { return styleSegmentedControl_.get(); }
    phone::SegmentedControl* barStyleSegmentedControl() const { return barStyleSegmentedControl_.get(); }
    const std::vector<std::string>& pickerViewArray() const { return pickerViewArray_; }
    int currentSystemItem() const { return currentSystemItem_; }
    int clicks() const { return clicks_; }

    void loadView() override;
    // The picker's frame for its size: at x 0, its bottom 84 points above the application
    // frame's bottom.
    static phone::Rect pickerFrameWithSize(phone::Size size);
    void createToolbarItems();
    void toggleStyle(phone::SegmentedControl* sender);
    void toggleBarStyle(phone::SegmentedControl* sender);
    void action(phone::BarButtonItem& item);

    int numberOfComponentsInPickerView(phone::PickerView&) override { return 1; }
    int pickerView_numberOfRowsInComponent(phone::PickerView&, int) override {
        return static_cast<int>(pickerViewArray_.size());
    }
    std::string pickerView_titleForRow(phone::PickerView&, int row, int) override;
    double pickerView_widthForComponent(phone::PickerView&, int) override { return 240; }
    double pickerView_rowHeightForComponent(phone::PickerView&, int) override { return 40; }
    void pickerView_didSelectRow(phone::PickerView&, int row, int) override;

  private:
    phone::BarButtonItemStyle itemStyle() const;
    std::shared_ptr<phone::Toolbar> toolbar_;
    std::vector<std::string> pickerViewArray_;
    int currentSystemItem_ = 0;
    std::shared_ptr<phone::SegmentedControl> styleSegmentedControl_, barStyleSegmentedControl_;
    std::shared_ptr<phone::PickerView> picker_;
    int clicks_ = 0;
};

}  // namespace pulvane
