#pragma once
// The demonstration of text fields: plain, rounded and secure fields in table cells that
// take the keyboard only in editing mode (the Edit button); Done ends the editing in all
// three. The view slides up 150 points while the lower fields have the keyboard, and a
// switch in the toolbar gives the fields a picture at their left. Main thread only.
#include <array>
#include <iterator>
#include <memory>

#include "phone/screens/cells.h"
#include "phone/runtime/picker.h"
#include "phone/screens/DemoTableViewController.h"

namespace pulvane {

inline constexpr DemoSection kTextFieldSections[] = {
    {"UITextField", "", "createTextField"},
    {"UITextField Rounded", "", "createTextField_Rounded"},
    {"UITextField Secure", "", "createTextField_Secure"},
};
static_assert(std::size(kTextFieldSections) == 3);

class TextFieldController : public DemoTableViewController, public EditableTableViewCellDelegate {
  public:
    static constexpr double kSlide = 150;
    static constexpr double kSlideSeconds = 0.3;
    TextFieldController();
    ~TextFieldController() override;

    std::shared_ptr<phone::TextField> createTextField();
    std::shared_ptr<phone::TextField> createTextField_Rounded();
    std::shared_ptr<phone::TextField> createTextField_Secure();

    phone::TextField* textField() const { return textField_.get(); }
    phone::TextField* textFieldRounded() const { return textFieldRounded_.get(); }
    phone::TextField* textFieldSecure() const { return textFieldSecure_.get(); }
    // The remembered cells of sections 0..2 (null until shown).
    CellTextField* cell(int section) const { return cells_[static_cast<size_t>(section)]; }
    phone::Toolbar* toolbar() const { return toolbar_.get(); }
    phone::Switch* leftViewSwitch() const { return switch_.get(); }
    bool viewMovedUp();

    void loadView() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void setEditing(bool editing, bool animated) override;
    void setViewMovedUp(bool up);
    void keyboardWillShow();
    void switchAction(phone::Switch* sender);

    bool cellShouldBeginEditing(EditableTableViewCell& cell) override;
    void cellDidEndEditing(EditableTableViewCell& cell) override;

  protected:
    std::shared_ptr<phone::TableViewCell> demoCell(phone::TableView& table, int section) override;

  private:
    bool isEditingCell(int section) const;
    std::shared_ptr<phone::TextField> textField_, textFieldRounded_, textFieldSecure_;
    std::array<CellTextField*, 3> cells_{};  // not owned: the table holds the cells
    std::shared_ptr<phone::Toolbar> toolbar_;
    std::shared_ptr<phone::Switch> switch_;
    bool observing_ = false;
};

}  // namespace pulvane
