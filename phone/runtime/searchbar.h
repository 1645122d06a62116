#pragma once
// The phone's search bar: a rounded search field across a bar, with a Cancel button at its
// right when asked for. The return key is the search button. Main thread only.
#include <memory>
#include <string>

#include "phone/runtime/controls.h"

namespace phone {

class SearchBar;

class SearchBarDelegate {
  public:
    virtual ~SearchBarDelegate() = default;
    virtual void searchBarTextDidBeginEditing(SearchBar&) {}
    virtual void searchBarTextDidEndEditing(SearchBar&) {}
    virtual void searchBar_textDidChange(SearchBar&, const std::string&) {}
    virtual void searchBarSearchButtonClicked(SearchBar&) {}
    virtual void searchBarCancelButtonClicked(SearchBar&) {}
};

class SearchBar : public View, private TextFieldDelegate {
  public:
    explicit SearchBar(Rect frame = {});
    ~SearchBar() override;
    SearchBarDelegate* delegate() const { return delegate_; }
    void setDelegate(SearchBarDelegate* d) { delegate_ = d; }
    std::string text() const { return field_->text(); }
    void setText(std::string text) { field_->setText(std::move(text)); }
    const std::string& placeholder() const { return field_->placeholder(); }
    void setPlaceholder(std::string text) { field_->setPlaceholder(std::move(text)); }
    bool showsCancelButton() const { return showsCancel_; }
    void setShowsCancelButton(bool flag);
    // The field and the Cancel button (hidden unless shown), for touches and tests.
    TextField* searchField() const { return field_.get(); }
    Button* cancelButton() const { return cancel_.get(); }
    bool isFirstResponder() const { return field_->isEditing(); }
    bool becomeFirstResponder() { return field_->becomeFirstResponder(); }
    bool resignFirstResponder() { return field_->resignFirstResponder(); }

    void layoutSubviews() override;
    void drawRect(Canvas2D& canvas, Rect bounds) override;

  private:
    void textFieldDidBeginEditing(TextField&) override;
    void textFieldDidEndEditing(TextField&) override;
    bool textFieldShouldReturn(TextField&) override;
    void cancelTapped(Control*);

    SearchBarDelegate* delegate_ = nullptr;
    std::shared_ptr<TextField> field_;
    std::shared_ptr<Button> cancel_;
    bool showsCancel_ = false;
};

}  // namespace phone
