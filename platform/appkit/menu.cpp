#include "platform/appkit/menu.h"

namespace platform {

MenuItem::MenuItem(std::string title, Action action, std::string keyEquivalent)
    : title_(std::move(title)), keyEquivalent_(std::move(keyEquivalent)) {
    setAction(std::move(action));
}

MenuItem::~MenuItem() = default;

std::unique_ptr<MenuItem> MenuItem::separatorItem() {
    auto item = std::make_unique<MenuItem>();
    item->separator_ = true;
    item->setEnabled(false);
    return item;
}

Menu* MenuItem::setSubmenu(std::unique_ptr<Menu> menu) {
    submenu_ = std::move(menu);
    if (submenu_) submenu_->parentItem_ = this;
    return submenu_.get();
}

Menu::Menu(std::string title) : title_(std::move(title)) {}
Menu::~Menu() = default;

MenuItem* Menu::addItem(std::unique_ptr<MenuItem> item) {
    return insertItem(std::move(item), numberOfItems());
}

MenuItem* Menu::addItem(std::string title, Action action, std::string keyEquivalent) {
    return addItem(std::make_unique<MenuItem>(std::move(title), std::move(action), std::move(keyEquivalent)));
}

MenuItem* Menu::insertItem(std::unique_ptr<MenuItem> item, int index) {
    if (!item) return nullptr;
    if (index < 0) index = 0;
    if (index > numberOfItems()) index = numberOfItems();
    item->menu_ = this;
    MenuItem* raw = item.get();
    items_.insert(items_.begin() + index, std::move(item));
    return raw;
}

Menu* Menu::addSubmenu(std::string title) {
    MenuItem* item = addItem(title);
    return item->setSubmenu(std::make_unique<Menu>(std::move(title)));
}

void Menu::removeItemAtIndex(int index) {
    if (index >= 0 && index < numberOfItems()) items_.erase(items_.begin() + index);
}

void Menu::removeAllItems() { items_.clear(); }

MenuItem* Menu::itemAtIndex(int index) const {
    return index >= 0 && index < numberOfItems() ? items_[static_cast<size_t>(index)].get() : nullptr;
}

MenuItem* Menu::itemWithTitle(std::string_view title) const {
    return itemAtIndex(indexOfItemWithTitle(title));
}
MenuItem* Menu::itemWithTag(int tag) const { return itemAtIndex(indexOfItemWithTag(tag)); }

int Menu::indexOfItem(const MenuItem* item) const {
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i].get() == item) return static_cast<int>(i);
    return -1;
}

int Menu::indexOfItemWithTitle(std::string_view title) const {
    for (size_t i = 0; i < items_.size(); ++i)
        if (!items_[i]->isSeparatorItem() && items_[i]->title() == title) return static_cast<int>(i);
    return -1;
}

int Menu::indexOfItemWithTag(int tag) const {
    for (size_t i = 0; i < items_.size(); ++i)
        if (!items_[i]->isSeparatorItem() && items_[i]->tag() == tag) return static_cast<int>(i);
    return -1;
}

MenuItem* Menu::findItem(std::string_view title) const {
    if (MenuItem* item = itemWithTitle(title)) return item;
    for (auto& item : items_)
        if (item->submenu())
            if (MenuItem* found = item->submenu()->findItem(title)) return found;
    return nullptr;
}

bool Menu::performActionForItemAtIndex(int index) {
    MenuItem* item = itemAtIndex(index);
    return item && item->sendAction();
}

}  // namespace platform
