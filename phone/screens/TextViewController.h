#pragma once
// The help text screen "Operetion Help": a grouped table of one section with the help
// text in a text view and its caption. Editing the text puts a Done button in the bar,
// which ends the editing. Main thread only.
#include <memory>

#include "phone/runtime/controller.h"
#include "phone/runtime/controls.h"

namespace pulvane {

// The four sentences of help.
extern const char* const kPulvaneHelpText;

class TextViewController : public phone::TableViewController, public phone::TextViewDelegate {
  public:
    TextViewController();
    ~TextViewController() override;
    phone::TextView* textView() const { return textView_.get(); }

    void loadView() override;
    int numberOfSectionsInTableView(phone::TableView&) override { return 1; }
    int tableView_numberOfRowsInSection(phone::TableView&, int) override { return 2; }
    std::string tableView_titleForHeaderInSection(phone::TableView&, int) override { return "Selection"; }
    double tableView_heightForRowAtIndexPath(phone::TableView&, phone::IndexPath path) override;
    std::shared_ptr<phone::TableViewCell> tableView_cellForRowAtIndexPath(phone::TableView& table,
                                                                          phone::IndexPath path) override;
    std::optional<phone::IndexPath> tableView_willSelectRowAtIndexPath(phone::TableView&, phone::IndexPath) override {
        return std::nullopt;
    }

    void textViewDidBeginEditing(phone::TextView&) override;
    void saveAction();

  private:
    std::shared_ptr<phone::TextView> textView_;
};

}  // namespace pulvane
