#include "phone/screens/AlertsViewController.h"

#include "platform/foundation/log.h"

namespace pulvane {

namespace {
constexpr const char* kAlertCellID = "AlertCell_ID";
constexpr const char* kSheetTitle = "UIActionSheet <title>";
constexpr const char* kAlertTitle = "UIAlertView";
constexpr const char* kAlertMessage = "<Alert message>";
}  // namespace

AlertsViewController::AlertsViewController()
    : DemoTableViewController("AlertsViewController", "AlertTitle", kAlertSections) {}

AlertsViewController::~AlertsViewController() {
    // A sheet or alert still up must not answer a screen that is gone.
    if (alert_) alert_->setDelegate(nullptr);
    if (sheet_ && sheet_->isVisible()) sheet_->removeFromSuperview();
}

std::shared_ptr<phone::TableViewCell> AlertsViewController::demoCell(phone::TableView& table, int section) {
    auto cell = table.dequeueReusableCellWithIdentifier(kAlertCellID);
    if (!cell) cell = phone::make<phone::TableViewCell>(phone::Rect{}, kAlertCellID);
    cell->textLabel()->setText(this->section(section).rowText);
    return cell;
}

void AlertsViewController::tableView_didSelectRowAtIndexPath(phone::TableView&, phone::IndexPath path) {
    if (path.row != 0) return;
    switch (path.section) {
        case 0: dialogSimpleAction(); break;
        case 1: dialogOKCancelAction(); break;
        case 2: dialogOtherAction(); break;
        case 3: alertSimpleAction(); break;
        case 4: alertOKCancelAction(); break;
        case 5: alertOtherAction(); break;
        default: break;
    }
}

void AlertsViewController::showSheet(std::shared_ptr<phone::ActionSheet> sheet) {
    sheet_ = std::move(sheet);
    sheet_->showInView(view());
}

void AlertsViewController::showAlert(std::shared_ptr<phone::AlertView> alert) {
    alert_ = std::move(alert);
    alert_->show();
}

void AlertsViewController::dialogSimpleAction() { showSheet(phone::make<phone::ActionSheet>(kSheetTitle, this, "", "OK")); }

void AlertsViewController::dialogOKCancelAction() {
    showSheet(phone::make<phone::ActionSheet>(kSheetTitle, this, "Cancel", "OK"));
}

void AlertsViewController::dialogOtherAction() {
    auto sheet = phone::make<phone::ActionSheet>(kSheetTitle, this, "", "",
                                                 std::vector<std::string>{"Button1", "Button2"});
    sheet->setDestructiveButtonIndex(1);
    showSheet(sheet);
}

void AlertsViewController::alertSimpleAction() {
    showAlert(phone::make<phone::AlertView>(kAlertTitle, kAlertMessage, this, "OK"));
}

void AlertsViewController::alertOKCancelAction() {
    showAlert(phone::make<phone::AlertView>(kAlertTitle, kAlertMessage, this, "Cancel", std::vector<std::string>{"OK"}));
}

void AlertsViewController::alertOtherAction() {
    showAlert(phone::make<phone::AlertView>(kAlertTitle, kAlertMessage, this, "Cancel",
                                            std::vector<std::string>{"Button1", "Button2"}));
}

void AlertsViewController::deselect() {
    if (auto* table = myTableView())
        if (auto selected = table->indexPathForSelectedRow()) table->deselectRowAtIndexPath(*selected, false);
}

void AlertsViewController::actionSheet_clickedButtonAtIndex(phone::ActionSheet&, int index) {
    platform::NSLog("%s", index == 0 ? "ok" : "cancel");
    deselect();
}

void AlertsViewController::alertView_clickedButtonAtIndex(phone::AlertView&, int) { deselect(); }

}  // namespace pulvane
