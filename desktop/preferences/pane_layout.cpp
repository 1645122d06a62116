#include "desktop/preferences/pane_layout.h"

using platform::NSMakeRect;

PaneLayout::PaneLayout(std::unique_ptr<platform::View>& root, double width, double height)
    : y_(height - 6) {
    root = std::make_unique<platform::View>(NSMakeRect(0, 0, width, height));
    root_ = root.get();
}

void PaneLayout::row(double height) {
    rowHeight_ = height;
    y_ -= height;
    x_ = 10;
}

platform::TextField* PaneLayout::label(double width, std::string text) {
    auto* v = static_cast<platform::TextField*>(root_->addSubview(
        platform::TextField::label(NSMakeRect(x_, y_, width, rowHeight_ - 4), std::move(text))));
    x_ += width + 6;
    return v;
}

platform::Button* PaneLayout::checkBox(double width, std::string title, const char* outlet) {
    auto* b = add<platform::CheckBox>(width, std::move(title));
    b->setIdentifier(outlet);
    return b;
}

platform::PopUpButton* PaneLayout::popup(double width, const char* outlet) {
    auto* p = add<platform::PopUpButton>(width);
    p->setIdentifier(outlet);
    return p;
}

platform::Matrix* PaneLayout::radios(double width, int rows, const std::vector<std::string>& titles,
                                     const char* outlet) {
    const int count = static_cast<int>(titles.size());
    const int columns = rows > 0 ? (count + rows - 1) / rows : count;
    auto* m = root_->add<platform::Matrix>(NSMakeRect(x_, y_, width, rowHeight_ - 4), rows, columns);
    for (int i = 0; i < count; ++i) {
        platform::Button* cell = m->cellAtRow(i / columns, i % columns);
        cell->setTitle(titles[static_cast<size_t>(i)]);
        cell->setTag(i);
    }
    // Cells past the titles (an incomplete last row) stand for nothing.
    for (int i = count; i < rows * columns; ++i) {
        platform::Button* cell = m->cellAtRow(i / columns, i % columns);
        cell->setTag(-1);
        cell->setHidden(true);
    }
    m->setIdentifier(outlet);
    x_ += width + 6;
    return m;
}

platform::TextField* PaneLayout::display(double width, const char* outlet) {
    auto* f = add<platform::TextField>(width, std::string(), false);
    f->setIdentifier(outlet);
    return f;
}

platform::TextField* PaneLayout::input(double width, const char* outlet) {
    auto* f = add<platform::TextField>(width, std::string(), true);
    f->setIdentifier(outlet);
    return f;
}

platform::Slider* PaneLayout::slider(double width, double min, double max, const char* outlet) {
    auto* s = add<platform::Slider>(width, min, max, min);
    s->setIdentifier(outlet);
    return s;
}

platform::ColorWell* PaneLayout::colorWell(double width, const char* outlet) {
    auto* w = add<platform::ColorWell>(width, platform::Color::clear());
    w->setIdentifier(outlet);
    return w;
}

void fillPopup(platform::PopUpButton* popup, const std::vector<std::string>& items, int selected) {
    if (!popup) return;
    popup->removeAllItems();
    popup->addItemsWithTitles(items);
    popup->selectItemAtIndex(selected >= 0 && selected < popup->numberOfItems() ? selected : -1);
}
