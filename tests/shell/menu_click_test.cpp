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

TEST(MenuClickScript, AWindowsControlsAreReadSetAndChosenAsAUserWould) {
    platform::Application::shared().reset();
    {
        platform::Window w(platform::NSMakeRect(0, 0, 300, 200), platform::NSTitledWindowMask, "Panel");
        platform::View& v = w.contentView();
        std::vector<std::string> actions;
        auto* popup = v.add<platform::PopUpButton>();
        popup->setIdentifier("code");
        popup->addItemsWithTitles({"Off", "Once", "Speak"});
        popup->setAction([&](platform::Control* s) { actions.push_back("code " + std::to_string(s->intValue())); });
        auto* slider = v.add<platform::Slider>(platform::NSMakeRect(0, 0, 100, 20), 0, 10, 1);
        slider->setIdentifier("level");
        slider->setAction([&](platform::Control* s) { actions.push_back("level " + s->stringValue()); });
        auto* field = v.add<platform::TextField>(platform::NSMakeRect(0, 30, 100, 20), "old");
        field->setIdentifier("name");
        field->setAction([&](platform::Control* s) { actions.push_back("name " + s->stringValue()); });
        auto* label = static_cast<platform::TextField*>(
            v.addSubview(platform::TextField::label(platform::NSMakeRect(0, 60, 100, 20), "12.5")));
        label->setIdentifier("count");
        auto* button = v.add<platform::Button>(platform::NSMakeRect(0, 90, 100, 20), "Start Speaking");
        button->setIdentifier("speak");
        auto* off = v.add<platform::Slider>(platform::NSMakeRect(0, 120, 100, 20), 0, 10, 3);
        off->setIdentifier("off");
        off->setEnabled(false);
        w.makeKeyAndOrderFront();

        struct Case {
            const char* statement;
            int status;
            std::string result;
        };
        const Case cases[] = {
            {"set value of pop up button \"code\" of window \"Panel\" to 2", 0, ""},
            {"get value of pop up button \"code\" of window \"Panel\"", 0, "Speak"},
            {"click menu item \"Once\" of pop up button \"code\" of window \"Panel\"", 0, ""},
            {"set value of pop up button \"code\" of window \"Panel\" to \"Off\"", 0, ""},
            {"set value of pop up button \"code\" of window \"Panel\" to 7", platform::errAENoSuchObject, ""},
            {"click menu item \"Never\" of pop up button \"code\" of window \"Panel\"", platform::errAENoSuchObject, ""},
            {"set value of slider \"level\" of window \"Panel\" to 8", 0, ""},
            {"get value of slider \"level\" of window \"Panel\"", 0, "8"},
            {"set value of text field \"name\" of window \"Panel\" to \"new\"", 0, ""},
            {"get value of static text \"count\" of window \"Panel\"", 0, "12.5"},
            {"set value of static text \"count\" of window \"Panel\" to 3", platform::errAEEventFailed, ""},
            {"get title of button \"speak\" of window \"Panel\"", 0, "Start Speaking"},
            {"get title of slider \"level\" of window \"Panel\"", platform::errAENoSuchObject, ""},
            {"set value of slider \"off\" of window \"Panel\" to 9", 0, ""},  // disabled: untouched
            {"get value of slider \"missing\" of window \"Panel\"", platform::errAENoSuchObject, ""},
            {"get value of slider \"level\" of window \"Elsewhere\"", platform::errAENoSuchObject, ""},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.statement);
            auto command = platform::script::parseEventStatement(c.statement);
            ASSERT_TRUE(command.has_value());
            std::vector<std::pair<std::string, std::string>> variables;
            EXPECT_EQ(runSelfCommand(*command, variables), c.status);
            std::string result;
            for (const auto& [name, text] : variables)
                if (name == "result") result = text;
            EXPECT_EQ(result, c.result);
        }
        EXPECT_EQ(actions, (std::vector<std::string>{"code 2", "code 1", "code 0", "level 8", "name new"}));
        EXPECT_EQ(off->doubleValue(), 3);
        EXPECT_EQ(label->stringValue(), "12.5");
    }
    platform::Application::shared().reset();
}
