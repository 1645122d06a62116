#pragma once
// The table cells that carry a setting or an example as a pair of rows: a row with a
// live control (a switch, a button, a text field, a text view) and a name, and a row with
// a short grey explanation. No row highlights when touched. Main thread only.
#include <memory>
#include <string>

#include "phone/runtime/controls.h"
#include "phone/runtime/table.h"

namespace pulvane {

inline constexpr const char* kSourceCell_ID = "SourceCell_ID";
inline constexpr const char* kDisplayCell_ID = "DisplayCell_ID";
inline constexpr const char* kCellTextView_ID = "CellTextView_ID";
inline constexpr const char* kCellTextField_ID = "CellTextField_ID";

// The grey explanation row.
class SourceCell : public phone::TableViewCell {
  public:
    SourceCell(phone::Rect frame, std::string reuseIdentifier);
    phone::Label* sourceLabel() const { return sourceLabel_.get(); }
    void layoutSubviews() override;

  private:
    std::shared_ptr<phone::Label> sourceLabel_;
};

// A name at the left and a control at the right.
class DisplayCell : public phone::TableViewCell {
  public:
    DisplayCell(phone::Rect frame, std::string reuseIdentifier);
    phone::Label* nameLabel() const { return nameLabel_.get(); }
    phone::View* view() const { return view_.get(); }
    // Takes the control; a control given before leaves the cell.
    void setView(std::shared_ptr<phone::View> view);
    void setSelected(bool selected, bool animated) override;
    void layoutSubviews() override;

  private:
    std::shared_ptr<phone::Label> nameLabel_;
    std::shared_ptr<phone::View> view_;
};

// A text view filling the cell less an 8-point margin.
class CellTextView : public phone::TableViewCell {
  public:
    CellTextView(phone::Rect frame, std::string reuseIdentifier);
    phone::TextView* view() const { return view_.get(); }
    void setView(std::shared_ptr<phone::TextView> view);
    void layoutSubviews() override;

  private:
    std::shared_ptr<phone::TextView> view_;
};

class EditableTableViewCell;

// Both optional: a delegate that does not override one behaves as if it had none.
class EditableTableViewCellDelegate {
  public:
    virtual ~EditableTableViewCellDelegate() = default;
    virtual bool cellShouldBeginEditing(EditableTableViewCell&) { return true; }
    virtual void cellDidEndEditing(EditableTableViewCell&) {}
};

class EditableTableViewCell : public phone::TableViewCell {
  public:
    EditableTableViewCell(phone::Rect frame, std::string reuseIdentifier);
    EditableTableViewCellDelegate* delegate() const { return delegate_; }
    void setDelegate(EditableTableViewCellDelegate* d) { delegate_ = d; }
    bool isInlineEditing() const { return inlineEditing_; }
    void setIsInlineEditing(bool flag) { inlineEditing_ = flag; }
    virtual void stopEditing() {}

  private:
    EditableTableViewCellDelegate* delegate_ = nullptr;
    bool inlineEditing_ = false;
};

// A text field whose editing the cell's delegate may refuse; the cell is the field's
// delegate.
class CellTextField : public EditableTableViewCell, public phone::TextFieldDelegate {
  public:
    CellTextField(phone::Rect frame, std::string reuseIdentifier);
    ~CellTextField() override;
    phone::TextField* view() const { return view_.get(); }
    void setView(std::shared_ptr<phone::TextField> view);
    // Gives up the keyboard, then tells the end of editing itself (so a delegate may hear
    // it twice for one edit).
    void stopEditing() override;
    void layoutSubviews() override;

    bool textFieldShouldBeginEditing(phone::TextField& field) override;
    void textFieldDidEndEditing(phone::TextField& field) override;
    bool textFieldShouldReturn(phone::TextField& field) override;

  private:
    void endedEditing();
    std::shared_ptr<phone::TextField> view_;
};

}  // namespace pulvane
