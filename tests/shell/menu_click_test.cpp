// Event scripts click main-menu items by their titles: the item's action runs as a user's
// click would; a title not on the path, a submenu or a disabled item runs nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "desktop/shell/application.h"
#include "platform/appkit/controls.h"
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

// Check boxes and buttons of a window are clicked by their titles (or identifiers) as a user
// would: the box changes state and its action runs; a hidden or disabled control, another
// window's control or an unknown window runs nothing.
TEST(MenuClickScript, AWindowsCheckBoxOrButtonIsClickedByItsTitle) {
    platform::Application::shared().reset();
    std::vector<std::string> clicked;
    {
        platform::Window window(platform::NSMakeRect(0, 0, 300, 200), platform::NSTitledWindowMask, "Publish Levels");
        auto* box = window.contentView().add<platform::CheckBox>(platform::NSMakeRect(10, 10, 200, 22), "Left Right");
        box->setAction([&](platform::Control*) { clicked.push_back("box"); });
        auto* send = window.contentView().add<platform::Button>(platform::NSMakeRect(10, 40, 80, 22), "Send");
        send->setIdentifier("sendButton");
        send->setAction([&](platform::Control*) { clicked.push_back("send"); });
        auto* hidden = window.contentView().add<platform::CheckBox>(platform::NSMakeRect(10, 70, 200, 22), "Hidden");
        hidden->setHidden(true);
        hidden->setAction([&](platform::Control*) { clicked.push_back("hidden"); });
        auto* off = window.contentView().add<platform::CheckBox>(platform::NSMakeRect(10, 100, 200, 22), "Off");
        off->setEnabled(false);
        off->setAction([&](platform::Control*) { clicked.push_back("off"); });
        window.makeKeyAndOrderFront();

        struct Case {
            const char* statement;
            int status;
            std::vector<std::string> clicked;
        };
        const Case cases[] = {
            {"click checkbox \"Left Right\" of window \"Publish Levels\"", 0, {"box"}},
            {"click button \"Send\" of window \"Publish Levels\" of process \"Xelo\"", 0, {"send"}},
            {"click button \"sendButton\" of window \"Publish Levels\"", 0, {"send"}},
            {"click checkbox \"Hidden\" of window \"Publish Levels\"", 0, {}},
            {"click checkbox \"Off\" of window \"Publish Levels\"", 0, {}},
            {"click checkbox \"Nothing\" of window \"Publish Levels\"", platform::errAENoSuchObject, {}},
            {"click checkbox \"Left Right\" of window \"Elsewhere\"", platform::errAENoSuchObject, {}},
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
        EXPECT_EQ(box->state(), platform::NSOnState);
    }
    platform::Application::shared().reset();
}
