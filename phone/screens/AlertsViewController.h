#pragma once
// The demonstration of alerts and action sheets: six sections, each showing one of them
// when its first row is touched. Nothing leaves the phone; buttons only log. Main thread
// only.
#include <iterator>
#include <memory>

#include "phone/runtime/actionsheet.h"
#include "phone/runtime/window.h"
#include "phone/screens/DemoTableViewController.h"

namespace pulvane {

inline constexpr DemoSection kAlertSections[] = {
    {"UIActionSheet", "Show Simple", "dialogSimpleAction"},
    {"UIActionSheet", "Show OK-Cancel", "dialogOKCancelAction"},
    {"UIActionSheet", "Show Customized", "dialogOtherAction"},
    {"UIAlertView", "Show Simple", "alertSimpleAction"},
    {"UIAlertView", "Show OK-Cancel", "alertOKCancelAction"},
    {"UIAlertView", "Show Custom", "alertOtherAction"},
};
static_assert(std::size(kAlertSections) == 6);

class AlertsViewController : public DemoTableViewController,
                             public phone::ActionSheetDelegate,
                             public phone::AlertViewDelegate {
  public:
    AlertsViewController();
    ~AlertsViewController() override;

    void dialogSimpleAction();
    void dialogOKCancelAction();
    void dialogOtherAction();
    void alertSimpleAction();
    void alertOKCancelAction();
    void alertOtherAction();

    void tableView_didSelectRowAtIndexPath(phone::TableView&, phone::IndexPath path) override;
    void actionSheet_clickedButtonAtIndex(phone::ActionSheet& sheet, int index) override;
    void alertView_clickedButtonAtIndex(phone::AlertView& alert, int index) override;

    // The sheet or alert shown last (tests press its buttons).
    phone::ActionSheet* actionSheet() const { return sheet_.get(); }
    phone::AlertView* alert() const { return alert_.get(); }

  protected:
    std::shared_ptr<phone::TableViewCell> demoCell(phone::TableView& table, int section) override;

  private:
    void showSheet(std::shared_ptr<phone::ActionSheet> sheet);
    void showAlert(std::shared_ptr<phone::AlertView> alert);
    void deselect();
    std::shared_ptr<phone::ActionSheet> sheet_;
    std::shared_ptr<phone::AlertView> alert_;
};

}  // namespace pulvane
