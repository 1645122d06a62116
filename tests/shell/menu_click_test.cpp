// Event scripts click main-menu items by their titles: the item's action runs as a user's
// click would; a title not on the path, a submenu or a disabled item runs nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "desktop/shell/application.h"
#include "platform/appkit/menu.h"
#include "platform/appkit/window.h"
#include "platform/script/runner.h"
#include "platform/script/script_forms.h"

TEST(MenuClickScript, TheItemOnThePathRunsAndNothingElse) {
    platform::Application::shared().reset();
    platform::Menu& bar = platform::Application::shared().mainMenu();
    std::vector<std::string> clicked;
    platform::Menu* window = bar.addSubmenu("Window");
    platform::Menu* other = window->addSubmenu("Other Windows");
    other->addItem("Brain-State Switch Panel", [&](platform::Control*) { clicked.push_back("panel"); });
    platform::MenuItem* off =
        other->addItem("Dot Window", [&](platform::Control*) { clicked.push_back("dot"); });
    off->setEnabled(false);

    struct Case {
        const char* statement;
        int status;
        std::vector<std::string> clicked;
    };
    const Case cases[] = {
        {"click menu item \"Brain-State Switch Panel\" of menu \"Other Windows\" of menu item \"Other "
         "Windows\" of "
         "menu \"Window\" of menu bar 1",
         0,
         {"panel"}},
        {"click menu item \"Brain-State Switch Panel\" of menu \"Window\" of menu bar 1",
         platform::errAENoSuchObject,
         {}},
        {"click menu item \"Other Windows\" of menu \"Window\" of menu bar 1",
         platform::errAENoSuchObject,
         {}},
        {"click menu item \"Dot Window\" of menu \"Other Windows\" of menu \"Window\" of menu bar 1", 0, {}},
        {"click menu item \"Window\" of menu \"Nowhere\" of menu bar 1", platform::errAENoSuchObject, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.statement);
        clicked.clear();
        auto command = platform::script::parseEventStatement(c.statement);
        ASSERT_TRUE(command.has_value());
        std::vector<std::pair<std::string, std::string>> variables;
        EXPECT_EQ(runSelfCommand(*command, variables), c.status);
        EXPECT_EQ(clicked, c.clicked);
    }
    platform::Application::shared().reset();
}
