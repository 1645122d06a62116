#include "desktop/shell/window_menu.h"

#include <string_view>

#include "desktop/shell/main_menu.h"
#include "platform/appkit/menu.h"
#include "platform/appkit/window.h"

platform::Menu& installWindowMenu() {
    platform::Menu& bar = platform::Application::shared().mainMenu();
    platform::MenuItem* item = bar.itemWithTitle("Window");
    if (!item || !item->submenu() || item->submenu()->numberOfItems() == 0 ||
        item->submenu()->itemAtIndex(0)->tag() != kWindowCommandTag) {
        loadMainMenu();
        item = bar.itemWithTitle("Window");
    }
    platform::Menu* menu = item->submenu();
    menu->update();
    return *menu;
}

int windowMenuCommandCount() {
    for (const MenuTable& t : mainMenuTables())
        if (std::string_view(t.title) == "Window") return static_cast<int>(t.rows.size());
    return 0;
}
