#pragma once
// What the three table demonstration screens (alerts, text fields, buttons) share: a grouped
// table whose sections each hold the demonstrated thing in a 50-point row and, in a
// 22-point row below it, the screen's class and the operation that builds that thing.
// Main thread only.
#include <memory>
#include <span>
#include <string>

#include "phone/runtime/controller.h"
#include "phone/runtime/table.h"

namespace pulvane {

struct DemoSection {
    const char* header;
    const char* rowText;    // what row 0 shows or names
    const char* operation;  // the operation named in row 1
};

class DemoTableViewController : public phone::ViewController,
                                public phone::TableViewDataSource,
                                public phone::TableViewDelegate {
  public:
    static constexpr double kDemoRowHeight = 50;
    static constexpr double kSourceRowHeight = 22;

    DemoTableViewController(const char* className, const char* titleKey, std::span<const DemoSection> sections);
    ~DemoTableViewController() override;

    phone::TableView* myTableView() const { return myTableView_.get(); }
    const DemoSection& section(int index) const { return sections_[static_cast<size_t>(index)]; }
    // Row 1's text: "ClassName - operation".
    std::string sourceText(int section) const;

    void loadView() override;
    // The table reloads whenever it is about to appear.
    void viewWillAppear(bool animated) override;
    int numberOfSectionsInTableView(phone::TableView&) override { return static_cast<int>(sections_.size()); }
    int tableView_numberOfRowsInSection(phone::TableView&, int) override { return 2; }
    std::string tableView_titleForHeaderInSection(phone::TableView&, int section) override;
    double tableView_heightForRowAtIndexPath(phone::TableView&, phone::IndexPath path) override;
    std::shared_ptr<phone::TableViewCell> tableView_cellForRowAtIndexPath(phone::TableView& table,
                                                                          phone::IndexPath path) override;

  protected:
    // Row 0 of a section.
    virtual std::shared_ptr<phone::TableViewCell> demoCell(phone::TableView& table, int section) = 0;
    // The table, for screens that place it in a view of their own.
    std::shared_ptr<phone::TableView> makeTable(phone::Rect frame);

  private:
    const char* className_;
    std::span<const DemoSection> sections_;
    std::shared_ptr<phone::TableView> myTableView_;
};

}  // namespace pulvane
