#pragma once
// The phone's action sheet: a titled panel of buttons that rises over a view; a tap on one
// of them takes the sheet away and tells its delegate the button's index. Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "phone/runtime/view.h"

namespace phone {

class ActionSheet;

class ActionSheetDelegate {
  public:
    virtual ~ActionSheetDelegate() = default;
    virtual void actionSheet_clickedButtonAtIndex(ActionSheet& sheet, int index) = 0;
};

class ActionSheet : public View {
  public:
    // Buttons in order: the destructive one (if any), the others, the cancel one (if any).
    ActionSheet(std::string title, ActionSheetDelegate* delegate, std::string cancelButtonTitle,
                std::string destructiveButtonTitle, std::vector<std::string> otherButtonTitles = {});
    const std::string& title() const { return title_; }
    int numberOfButtons() const { return static_cast<int>(buttons_.size()); }
    std::string buttonTitleAtIndex(int index) const;
    int destructiveButtonIndex() const { return destructive_; }
    // Marks another button (or none, -1) as the destructive one.
    void setDestructiveButtonIndex(int index) { destructive_ = index >= 0 && index < numberOfButtons() ? index : -1; }
    int cancelButtonIndex() const { return cancel_; }
    bool isVisible() const { return superview() != nullptr; }

    // Shows the sheet along the bottom of the view (which keeps it while it shows).
    void showInView(View* view);
    // Takes the sheet away and tells the delegate, as a tap on the button does.
    void dismissWithClickedButtonIndex(int index, bool animated = false);
    bool tapButtonTitled(std::string_view title);
    Rect buttonFrame(int index) const;

    void drawRect(Canvas2D& canvas, Rect bounds) override;
    void touchesEnded(const Touch& t) override;
    void touchesBegan(const Touch&) override {}

  private:
    std::string title_;
    ActionSheetDelegate* delegate_;
    std::vector<std::string> buttons_;
    int destructive_ = -1;
    int cancel_ = -1;
};

}  // namespace phone
