#pragma once
// A combo box: a text field with a list of values to pick from. Picking an item selects it
// and puts its value in the field; typing changes the text and leaves the selected index
// as it was, so a reader tells a picked item from a typed text by comparing the two.
// Main thread only.
#include <string>
#include <vector>

#include "platform/appkit/view.h"

namespace platform {

class ComboBox : public Control {
  public:
    explicit ComboBox(Rect frame = {}, std::vector<std::string> items = {})
        : Control(frame), items_(std::move(items)) {}
    ViewKind kind() const override { return ViewKind::ComboBox; }

    void addItemWithObjectValue(std::string value) { items_.push_back(std::move(value)); }
    void removeAllItems();
    int numberOfItems() const { return static_cast<int>(items_.size()); }
    const std::vector<std::string>& items() const { return items_; }
    // The item's value; empty past the list.
    std::string itemObjectValueAtIndex(int index) const;
    // -1 when none.
    int indexOfSelectedItem() const { return selected_; }
    std::string objectValueOfSelectedItem() const { return itemObjectValueAtIndex(selected_); }
    // Selects an item and shows its value (no action); an index outside the list deselects.
    void selectItemAtIndex(int index);

    double doubleValue() const override { return parseDoubleValue(text_); }
    void setDoubleValue(double value) override { text_ = formatNumber(value); }
    int intValue() const override { return parseIntValue(text_); }
    std::string stringValue() const override { return text_; }
    void setStringValue(std::string_view text) override { text_ = std::string(text); }

    // What a user does: picks an item from the list, or types a text and ends editing.
    // Both send the action.
    void userSelectItem(int index);
    void userEdit(std::string_view text);

  private:
    std::vector<std::string> items_;
    std::string text_;
    int selected_ = -1;
};

}  // namespace platform
