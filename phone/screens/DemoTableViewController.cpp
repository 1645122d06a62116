#include "phone/screens/DemoTableViewController.h"

#include "phone/screens/cells.h"
#include "phone/runtime/window.h"

namespace pulvane {

DemoTableViewController::DemoTableViewController(const char* className, const char* titleKey,
                                                 std::span<const DemoSection> sections)
    : className_(className), sections_(sections) {
    setTitle(phone::NSLocalizedString(titleKey));
}

DemoTableViewController::~DemoTableViewController() {
    // The table may outlive the screen in a superview a moment: it must not call back.
    if (myTableView_) {
        myTableView_->setDelegate(nullptr);
        myTableView_->setDataSource(nullptr);
    }
}

std::string DemoTableViewController::sourceText(int section) const {
    return std::string(className_) + " - " + sections_[static_cast<size_t>(section)].operation;
}

std::shared_ptr<phone::TableView> DemoTableViewController::makeTable(phone::Rect frame) {
    myTableView_ = phone::make<phone::TableView>(frame, phone::TableViewStyle::Grouped);
    myTableView_->setDelegate(this);
    myTableView_->setDataSource(this);
    return myTableView_;
}

void DemoTableViewController::viewWillAppear(bool) {
    view();
    if (myTableView_) myTableView_->reloadData();
}

void DemoTableViewController::loadView() { setView(makeTable(phone::Screen::main().applicationFrame())); }

std::string DemoTableViewController::tableView_titleForHeaderInSection(phone::TableView&, int section) {
    return section >= 0 && section < static_cast<int>(sections_.size()) ? sections_[static_cast<size_t>(section)].header
                                                                         : "";
}

double DemoTableViewController::tableView_heightForRowAtIndexPath(phone::TableView&, phone::IndexPath path) {
    return path.row == 0 ? kDemoRowHeight : kSourceRowHeight;
}

std::shared_ptr<phone::TableViewCell> DemoTableViewController::tableView_cellForRowAtIndexPath(phone::TableView& table,
                                                                                               phone::IndexPath path) {
    if (path.row == 0) return demoCell(table, path.section);
    auto cell = std::dynamic_pointer_cast<SourceCell>(table.dequeueReusableCellWithIdentifier(kSourceCell_ID));
    if (!cell) cell = phone::make<SourceCell>(phone::Rect{}, kSourceCell_ID);
    cell->sourceLabel()->setText(sourceText(path.section));
    return cell;
}

}  // namespace pulvane
