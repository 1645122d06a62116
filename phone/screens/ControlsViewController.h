#pragma once
// The "Setup" screen: a grouped table of switches and sliders over the phone's settings,
// some of which it also sends to the desktop program as commands; and the answers to the
// touch screens' and the accelerometer's questions about those settings. Main thread only.
#include <array>
#include <memory>
#include <optional>

#include "phone/runtime/actionsheet.h"
#include "phone/runtime/controller.h"
#include "phone/runtime/slider.h"
#include "phone/runtime/table.h"
#include "phone/runtime/window.h"

namespace pulvane {

class ControlsViewController : public phone::ViewController,
                               public phone::TableViewDataSource,
                               public phone::TableViewDelegate,
                               public phone::AlertViewDelegate,
                               public phone::ActionSheetDelegate {
  public:
    static constexpr int kSections = 19;
    static constexpr int kSwitches = 14;

    ControlsViewController();
    // A process-wide one, made on first use; a different object from the main menu's.
    static ControlsViewController& sharedControlsViewController();

    int getSoundONOFF(int channel) const;
    int getHolizaontalGridONOFF() const;
    int accelerometerONSW() const;
    void accelerationON(int flag);
    void accelerationToBSON(int flag);

    void loadView() override;
    void viewWillDisappear(bool animated) override;

    int numberOfSectionsInTableView(phone::TableView&) override { return kSections; }
    int tableView_numberOfRowsInSection(phone::TableView&, int) override { return 2; }
    std::shared_ptr<phone::TableViewCell> tableView_cellForRowAtIndexPath(phone::TableView& table,
                                                                         phone::IndexPath path) override;
    std::string tableView_titleForHeaderInSection(phone::TableView&, int section) override;
    double tableView_heightForRowAtIndexPath(phone::TableView&, phone::IndexPath path) override;

    // A switch's change (number 1..14 as the fields are numbered: switchCtl is 1).
    void switchAction(int number, bool on);
    void dialogOKCancelAction(int kind);
    void actionSheet_clickedButtonAtIndex(phone::ActionSheet& sheet, int index) override;
    void alertView_clickedButtonAtIndex(phone::AlertView& alert, int index) override;
    void setToDefault();

    phone::TableView* myTableView() const { return table_.get(); }
    phone::Switch* switchCtl(int number) const { return switches_.at(number).get(); }
    phone::Slider* sliderCtl() const { return sliderCtl_.get(); }
    phone::Slider* customSlider() const { return customSlider_.get(); }
    phone::Slider* sliderCtlAX() const { return sliderCtlAX_.get(); }
    phone::ActionSheet* sheet() const { return sheet_.get(); }
    // The control row 0 of a section holds.
    phone::View* controlOfSection(int section) const;

  private:
    void setSwitchesFromValues();
    void save();
    void command(int value);
    void alert(const char* title);
    void deselect();

    std::shared_ptr<phone::TableView> table_;
    std::array<std::shared_ptr<phone::Switch>, kSwitches + 1> switches_{};  // 0 unused
    std::shared_ptr<phone::Slider> sliderCtl_, customSlider_, sliderCtlAX_;
    std::shared_ptr<phone::PageControl> pageControl_, pageControl2_;
    std::shared_ptr<phone::ActionSheet> sheet_;
    int sheetKind_ = 0;
    // The three display-mode values as they were before the switch the sheet asks about.
    std::array<int, 3> modesBefore_{};
};

}  // namespace pulvane
