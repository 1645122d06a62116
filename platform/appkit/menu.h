#pragma once
// Menus and menu items. A menu item is a control: it has a title, a tag, a check state
// and an action that receives the item as sender. Main thread only.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/appkit/view.h"

namespace platform {

enum : int { NSMixedState = -1, NSOffState = 0, NSOnState = 1 };

class Menu;

class MenuItem : public Control {
  public:
    explicit MenuItem(std::string title = {}, Action action = {}, std::string keyEquivalent = {});
    ~MenuItem() override;
    ViewKind kind() const override { return ViewKind::MenuItem; }
    static std::unique_ptr<MenuItem> separatorItem();

    const std::string& title() const { return title_; }
    void setTitle(std::string title) { title_ = std::move(title); }
    int state() const { return state_; }
    void setState(int state) { state_ = state; }
    bool isSeparatorItem() const { return separator_; }
    const std::string& keyEquivalent() const { return keyEquivalent_; }
    void setKeyEquivalent(std::string key) { keyEquivalent_ = std::move(key); }
    unsigned keyEquivalentModifierMask() const { return keyMask_; }
    void setKeyEquivalentModifierMask(unsigned mask) { keyMask_ = mask; }

    Menu* submenu() const { return submenu_.get(); }
    Menu* setSubmenu(std::unique_ptr<Menu> menu);
    bool hasSubmenu() const { return submenu_ != nullptr; }
    Menu* menu() const { return menu_; }

    // The item's value is its state.
    double doubleValue() const override { return state_; }
    void setDoubleValue(double value) override { state_ = static_cast<int>(value); }
    std::string stringValue() const override { return title_; }
    void setStringValue(std::string_view text) override { title_ = std::string(text); }
    void performClick() override { sendAction(); }

  private:
    friend class Menu;
    std::string title_;
    int state_ = NSOffState;
    bool separator_ = false;
    std::string keyEquivalent_;
    unsigned keyMask_ = 1u << 20;  // command
    std::unique_ptr<Menu> submenu_;
    Menu* menu_ = nullptr;
};

class Menu {
  public:
    explicit Menu(std::string title = {});
    ~Menu();
    Menu(const Menu&) = delete;
    Menu& operator=(const Menu&) = delete;

    const std::string& title() const { return title_; }
    void setTitle(std::string title) { title_ = std::move(title); }

    MenuItem* addItem(std::unique_ptr<MenuItem> item);
    MenuItem* addItem(std::string title, Action action = {}, std::string keyEquivalent = {});
    MenuItem* insertItem(std::unique_ptr<MenuItem> item, int index);
    void addSeparator() { addItem(MenuItem::separatorItem()); }
    // A submenu item titled like its menu.
    Menu* addSubmenu(std::string title);
    void removeItemAtIndex(int index);
    void removeAllItems();

    int numberOfItems() const { return static_cast<int>(items_.size()); }
    MenuItem* itemAtIndex(int index) const;
    MenuItem* itemWithTitle(std::string_view title) const;
    MenuItem* itemWithTag(int tag) const;
    int indexOfItem(const MenuItem* item) const;
    int indexOfItemWithTitle(std::string_view title) const;
    int indexOfItemWithTag(int tag) const;
    const std::vector<std::unique_ptr<MenuItem>>& items() const { return items_; }
    // Searches the whole tree below this menu, titles first found first.
    MenuItem* findItem(std::string_view title) const;

    // What choosing the item does: its action with the item as sender, when enabled.
    bool performActionForItemAtIndex(int index);

    MenuItem* supermenuItem() const { return parentItem_; }

    // Asked before the menu is shown or searched for a key equivalent, so a menu whose
    // items follow the program's state (a window list) can bring them up to date. It
    // runs every frame while the menu is open: it should change only what changed.
    std::function<void(Menu&)> needsUpdate;
    void update() {
        if (needsUpdate) needsUpdate(*this);
    }

  private:
    friend class MenuItem;
    std::string title_;
    std::vector<std::unique_ptr<MenuItem>> items_;
    MenuItem* parentItem_ = nullptr;
};

}  // namespace platform
