#include "platform/appkit/toolbar.h"

#include <algorithm>

#include "platform/appkit/window.h"

namespace platform {

namespace {

bool isStandardSpace(const std::string& id) {
    return id == NSToolbarSeparatorItemIdentifier || id == NSToolbarFlexibleSpaceItemIdentifier ||
           id == NSToolbarSpaceItemIdentifier;
}

// The items the toolbar knows itself.
std::unique_ptr<ToolbarItem> standardItem(const std::string& id) {
    static constexpr std::pair<const char*, const char*> kLabels[] = {
        {NSToolbarPrintItemIdentifier, "Print"},     {NSToolbarShowColorsItemIdentifier, "Colors"},
        {NSToolbarShowFontsItemIdentifier, "Fonts"}, {NSToolbarCustomizeToolbarItemIdentifier, "Customize"},
        {NSToolbarSeparatorItemIdentifier, ""},      {NSToolbarFlexibleSpaceItemIdentifier, ""},
        {NSToolbarSpaceItemIdentifier, ""},
    };
    for (const auto& [name, label] : kLabels)
        if (id == name) {
            auto item = std::make_unique<ToolbarItem>(id);
            item->label = item->paletteLabel = label;
            return item;
        }
    return nullptr;
}

}  // namespace

void ToolbarItem::setEnabled(bool flag) {
    enabled_ = flag;
    if (Control* c = control()) c->setEnabled(flag);
}

void Toolbar::installInWindow(Window& window) {
    View& content = window.contentView();
    const Size size = content.frame().size;
    setFrame({{0, size.height - kHeight}, {size.width, kHeight}});
    if (delegate.defaultItemIdentifiers)
        for (const std::string& id : delegate.defaultItemIdentifiers()) {
            std::unique_ptr<ToolbarItem> item =
                delegate.itemForItemIdentifier ? delegate.itemForItemIdentifier(id, true) : nullptr;
            if (!item) item = standardItem(id);
            if (item) insertItem(std::move(item));
        }
    layout();
}

void Toolbar::insertItem(std::unique_ptr<ToolbarItem> item) {
    if (!isStandardSpace(item->itemIdentifier())) {
        std::unique_ptr<View> shown = std::move(item->ownView_);
        if (!shown) {
            auto button = std::make_unique<Button>(Rect{}, item->label);
            ToolbarItem* raw = item.get();
            button->setAction([raw](Control*) {
                if (raw->action) raw->action(nullptr);
            });
            shown = std::move(button);
        }
        shown->setToolTip(item->toolTip);
        item->view_ = addSubview(std::move(shown));
        if (Control* c = item->control()) c->setEnabled(item->enabled_);
    }
    if (delegate.willAddItem) delegate.willAddItem(*item);
    items_.push_back(std::move(item));
}

ToolbarItem* Toolbar::itemWithIdentifier(std::string_view identifier) const {
    for (const auto& item : items_)
        if (item->itemIdentifier() == identifier) return item.get();
    return nullptr;
}

void Toolbar::removeItemAtIndex(int index) {
    if (index < 0 || index >= static_cast<int>(items_.size())) return;
    std::unique_ptr<ToolbarItem> item = std::move(items_[static_cast<size_t>(index)]);
    items_.erase(items_.begin() + index);
    if (delegate.didRemoveItem) delegate.didRemoveItem(*item);
    if (item->view_) {
        item->ownView_ = item->view_->removeFromSuperview();
        item->view_ = nullptr;
    }
    layout();
}

void Toolbar::validateVisibleItems() {
    for (const auto& item : items_)
        item->setEnabled(delegate.validateToolbarItem ? delegate.validateToolbarItem(*item) : true);
}

// Left to right: buttons 64 wide, views at their maximum width (their minimum when short of
// room), spaces 16, separators 12; flexible spaces share what is left.
void Toolbar::layout() {
    const double height = frame().size.height, width = frame().size.width;
    auto widthOf = [](const ToolbarItem& item) {
        const std::string& id = item.itemIdentifier();
        if (id == NSToolbarSpaceItemIdentifier) return 16.0;
        if (id == NSToolbarSeparatorItemIdentifier) return 12.0;
        if (id == NSToolbarFlexibleSpaceItemIdentifier) return 0.0;
        if (item.maxSize.width > 0) return std::min(item.maxSize.width, 120.0);
        return 64.0;
    };
    double fixed = 12;
    int flexible = 0;
    for (const auto& item : items_) {
        fixed += widthOf(*item) + 6;
        flexible += item->itemIdentifier() == NSToolbarFlexibleSpaceItemIdentifier;
    }
    const double share = flexible ? std::max(0.0, (width - fixed) / flexible) : 0;
    double x = 6;
    for (const auto& item : items_) {
        double w = item->itemIdentifier() == NSToolbarFlexibleSpaceItemIdentifier ? share : widthOf(*item);
        if (View* v = item->view_) {
            const double h = std::min(height - 8, 24.0);
            v->setFrame({{x, (height - h) / 2}, {w, h}});
        }
        x += w + 6;
    }
}

}  // namespace platform
