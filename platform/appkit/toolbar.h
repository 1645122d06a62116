#pragma once
// A window's toolbar: a strip along the top of the window's content holding items, each a
// button or a view of its own, laid out left to right. Its delegate makes the items by
// identifier and validates them. Main thread only.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/appkit/controls.h"
#include "platform/appkit/view.h"

namespace platform {

inline constexpr const char* NSToolbarPrintItemIdentifier = "NSToolbarPrintItem";
inline constexpr const char* NSToolbarSeparatorItemIdentifier = "NSToolbarSeparatorItem";
inline constexpr const char* NSToolbarShowColorsItemIdentifier = "NSToolbarShowColorsItem";
inline constexpr const char* NSToolbarShowFontsItemIdentifier = "NSToolbarShowFontsItem";
inline constexpr const char* NSToolbarFlexibleSpaceItemIdentifier = "NSToolbarFlexibleSpaceItem";
inline constexpr const char* NSToolbarSpaceItemIdentifier = "NSToolbarSpaceItem";
inline constexpr const char* NSToolbarCustomizeToolbarItemIdentifier = "NSToolbarCustomizeToolbarItem";

class ToolbarItem {
  public:
    explicit ToolbarItem(std::string identifier) : identifier_(std::move(identifier)) {}
    const std::string& itemIdentifier() const { return identifier_; }
    std::string label, paletteLabel, toolTip;
    Size minSize{0, 0}, maxSize{0, 0};
    // A view of its own (taken by the toolbar when the item is added); without one the
    // toolbar shows a button titled with the label.
    void setView(std::unique_ptr<View> view) { ownView_ = std::move(view); }
    View* view() const { return view_ ? view_ : ownView_.get(); }
    Action action;
    // The menu form: a title and its entries (title, action).
    std::string menuFormTitle;
    std::vector<std::pair<std::string, Action>> menuForm;
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool flag);
    // The control the toolbar shows for the item (its button, or its view when that is a
    // control); null for spaces and separators.
    Control* control() const { return dynamic_cast<Control*>(view()); }

  private:
    friend class Toolbar;
    std::string identifier_;
    std::unique_ptr<View> ownView_;
    View* view_ = nullptr;  // once placed in the toolbar
    bool enabled_ = true;
};

class Toolbar : public View {
  public:
    static constexpr double kHeight = 34;
    explicit Toolbar(std::string identifier) : identifier_(std::move(identifier)) {}
    const std::string& identifier() const { return identifier_; }
    bool allowsUserCustomization = false;
    bool autosavesConfiguration = false;
    enum class DisplayMode { Default, IconAndLabel, IconOnly, LabelOnly };
    DisplayMode displayMode = DisplayMode::Default;

    struct Delegate {
        std::function<std::unique_ptr<ToolbarItem>(const std::string& identifier, bool willBeInserted)>
            itemForItemIdentifier;
        std::function<std::vector<std::string>()> defaultItemIdentifiers, allowedItemIdentifiers;
        std::function<void(ToolbarItem&)> willAddItem, didRemoveItem;
        std::function<bool(ToolbarItem&)> validateToolbarItem;
    } delegate;

    // Puts the toolbar along the top of the window's content with the default items.
    void installInWindow(Window& window);
    const std::vector<std::unique_ptr<ToolbarItem>>& items() const { return items_; }
    ToolbarItem* itemWithIdentifier(std::string_view identifier) const;
    void removeItemAtIndex(int index);
    // Asks the delegate about each item and enables it accordingly.
    void validateVisibleItems();
    void frameChanged() override { layout(); }

  private:
    void insertItem(std::unique_ptr<ToolbarItem> item);
    void layout();
    std::string identifier_;
    std::vector<std::unique_ptr<ToolbarItem>> items_;
};

}  // namespace platform
