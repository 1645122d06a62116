#include "desktop/shell/stand_in_menu.h"

#include <algorithm>
#include <string>

#include "desktop/shell/window_menu.h"
#include "platform/appkit/menu.h"
#include "platform/appkit/window.h"

void updateWindowMenu(platform::Menu& menu, const std::vector<platform::Window*>& kept) {
    std::vector<platform::Window*> listed = kept;
    for (platform::Window* w : platform::Application::shared().windows())
        if (std::find(listed.begin(), listed.end(), w) == listed.end() && !w->title().empty())
            listed.push_back(w);

    // The window commands (window_menu.h) and their separator lead; the list follows them.
    int first = 0;
    while (first < menu.numberOfItems() && (menu.itemAtIndex(first)->tag() == kWindowCommandTag ||
                                            menu.itemAtIndex(first)->isSeparatorItem()))
        ++first;
    bool same = menu.numberOfItems() - first == static_cast<int>(listed.size());
    for (int i = 0; same && i < static_cast<int>(listed.size()); ++i)
        same = menu.itemAtIndex(first + i)->title() == listed[static_cast<size_t>(i)]->title() &&
               menu.itemAtIndex(first + i)->tag() == listed[static_cast<size_t>(i)]->windowNumber();
    if (!same) {
        while (menu.numberOfItems() > first) menu.removeItemAtIndex(menu.numberOfItems() - 1);
        for (platform::Window* w : listed) {
            const int number = w->windowNumber();
            platform::MenuItem* item = menu.addItem(w->title(), [number, kept](platform::Control*) {
                // By number: a window that is gone by now is simply not found.
                for (platform::Window* k : kept)
                    if (k->windowNumber() == number) return k->makeKeyAndOrderFront();
                if (platform::Window* open = platform::Application::shared().windowWithNumber(number))
                    open->makeKeyAndOrderFront();
            });
            item->setTag(number);
        }
    }
    const platform::Window* key = platform::Application::shared().keyWindow();
    for (size_t i = 0; i < listed.size(); ++i) {
        const platform::Window* w = listed[i];
        menu.itemAtIndex(first + static_cast<int>(i))
            ->setState(w == key && w->isVisible() ? platform::NSOnState : platform::NSOffState);
    }
}

void installStandInMenu(std::function<std::vector<platform::Window*>()> kept) {
    platform::Menu& windows = installWindowMenu();
    windows.needsUpdate = [kept = std::move(kept)](platform::Menu& menu) { updateWindowMenu(menu, kept()); };
    windows.update();
}
