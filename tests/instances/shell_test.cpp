// A sound instance's shell: its scripts to itself, its launch, its quit commands and its
// window closing, compared with the main build's where they differ.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "desktop/brainstate/box_scripts.h"
#include "desktop/document/document.h"
#include "desktop/document/format.h"
#include "desktop/document/globals.h"
#include "desktop/document/registry.h"
#include "desktop/document/window_state.h"
#include "desktop/graphs/globals.h"
#include "desktop/preferences/SetPreSet.h"
#include "desktop/preferences/WindowController.h"
#include "desktop/preferences/globals.h"
#include "desktop/shell/Xelo4DrawAppDelegate.h"
#include "desktop/shell/application.h"
#include "desktop/shell/globals.h"
#include "desktop/shell/info_windows.h"
#include "desktop/shell/shell_hooks.h"
#include "platform/appkit/controls.h"
#include "platform/appkit/interface.h"
#include "tests/instances/edition_scope.h"
#include "tests/shell/command_fixture.h"

using instances::Build;

namespace {

// The main build's text with the program's own name in place of "Xelo".
std::string addressedTo(std::string text, const std::string& name) {
    for (const char* tell : {"tell application \"Xelo\"", "tell application  \"Xelo\""}) {
        const std::string from = tell;
        const std::string to = from.substr(0, from.size() - 5) + name + "\"";
        for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
            text.replace(at, from.size(), to);
    }
    return text;
}

class InstanceShell : public CommandTest {
  protected:
    void SetUp() override {
        CommandTest::SetUp();
        for (int& s : runRerizEreriState) s = 0;
        // A new note's save panel takes the file it proposes.
        platform::FilePanels::setPolicy([](const platform::FilePanelRequest& r) {
            return std::optional(std::vector<std::string>{r.directory + "/" + r.fileName});
        });
    }
    void TearDown() override {
        platform::FilePanels::resetPolicy();
        for (int& s : runRerizEreriState) s = 0;
        for (int* counter : {&Open3DWaterFallSound, &OpenRawwaveSound, &Open2DBarGraphSound,
                             &Open3DWaterFallBSSound, &OpenRoundRerizEreri})
            *counter = 0;
        ShowWindowBargraph = 0;
        CommandTest::TearDown();
    }
    std::vector<std::string> run(const std::function<void()>& command) {
        scripts->clear();
        command();
        return scripts->texts();
    }
};

// The commands that script the program itself, each as the user or a window sends it.
struct SelfCommand {
    const char* name;
    std::function<void(AMAppController&)> send;
};
const SelfCommand kSelfCommands[] = {
    {"save", [](AMAppController& c) { c.setSave(nullptr); }},
    {"save as brain note", [](AMAppController& c) { c.setSaveAsBrainNote(nullptr); }},
    {"save as reference", [](AMAppController& c) { c.setSaveAsReference(nullptr); }},
    {"save as new reference", [](AMAppController& c) { c.setSaveAsReferenceAction(nullptr); }},
    {"close script window", [](AMAppController& c) { c.setOnWindowScriptAction(nullptr); }},
    {"erase boxes", [](AMAppController& c) { c.setEraseAllBS(nullptr); }},
    {"rhythm boxes", [](AMAppController& c) { c.set8BSRhythmCoherenceBrainNote(nullptr); }},
    {"print grab", [](AMAppController& c) { c.setPrintGrabImageAction(nullptr); }},
    {"recording name", [](AMAppController& c) { c.saveDocumentwithDate("Fri 16/02/2007 07:03:51 AM"); }},
    {"close brain windows",
     [](AMAppController& c) {
         ShowWindowBargraph = 1;
         c.closeAllBrainWindow(1);
     }},
    {"close sound windows",
     [](AMAppController& c) {
         Open3DWaterFallSound = 2;
         OpenRoundRerizEreri = 1;
         c.closeAllRerizEreriWindow(1);
     }},
    {"box placement",
     [](AMAppController&) {
         setBSrectangle(2, 2.5f, 15.0f, 8.0f, 12.0f);
         drawBSrectangle(3, 2.5f, 15.0f, 8.0f, 12.0f);
     }},
};

}  // namespace

TEST_F(InstanceShell, EveryScriptToItselfNamesTheInstanceAndIsOtherwiseTheMainBuilds) {
    for (const SelfCommand& command : kSelfCommands) {
        const std::vector<std::string> main = run([&] { command.send(*menu); });
        ASSERT_FALSE(main.empty()) << command.name;
        for (Build build : {Build::xelosoundC, Build::xelosoundB}) {
            EditionScope scope(build);
            const std::string name(instances::currentProfile().applicationName);
            std::vector<std::string> expected;
            for (const std::string& text : main) expected.push_back(addressedTo(text, name));
            // The numbered sound windows carry the instance's letter.
            for (std::string& text : expected)
                for (const char* n : {" : 1\"", " : 2\""}) {
                    const std::string number(n);
                    if (const size_t at = text.find(number); at != std::string::npos)
                        text.insert(at, std::string(" : ") + instances::currentProfile().instanceLetter);
                }
            EXPECT_EQ(run([&] { command.send(*menu); }), expected) << command.name << " in " << name;
        }
    }
}

TEST_F(InstanceShell, BuildCsTextsByteForByte) {
    EditionScope scope(Build::xelosoundC);
    EXPECT_EQ(run([&] { menu->setSaveAsBrainNote(nullptr); }),
              (std::vector<std::string>{
                  "tell application  \"XelosoundC\"\nset myName to name of the first document\ntry\nclose "
                  "document myName\nend try\nend tell",
                  "tell application \"XelosoundC\"\nmake new document at the end of documents\nend tell",
                  "tell application \"XelosoundC\"\ntry\nsave document 1\nend try\nend tell",
              }));
    Open3DWaterFallSound = 2;
    EXPECT_EQ(run([&] { menu->closeAllRerizEreriWindow(1); }),
              (std::vector<std::string>{
                  "tell application \"XelosoundC\"\ntry\nclose the window \"RerizEreri WaterFall Window : C : "
                  "2\"\nend try\nend tell",
                  "tell application \"XelosoundC\"\ntry\nclose the window \"RerizEreri WaterFall Window : C : "
                  "1\"\nend try\nend tell",
              }));
    // Scripts to the other programs stay as the main build sends them.
    EXPECT_EQ(run([&] { menu->runRerizEreriA(nullptr); }),
              std::vector<std::string>{"tell application  \"XelosoundA\"\ntry\nactivate\nend try\nend tell"});
}

// The quit commands of build C: only its own run flag gates them, and only C is addressed.
TEST_F(InstanceShell, QuitCommandsTestTheirOwnFlagAndQuitOnlyThemselves) {
    EditionScope scope(Build::xelosoundC);
    const std::string close =
        "tell application  \"XelosoundC\"\nset myName to name of the first document\ntry\nclose document "
        "myName\nend try\nend tell";
    const std::string save =
        "tell application  \"XelosoundC\"\ntry\nset myName to name of the first document\nsave document "
        "myName\nend try\nend tell";
    const std::string quit = "tell application  \"XelosoundC\"\ntry\nQuit\nend try\nend tell";
    using C = AMAppController;
    auto quitXelo = [](C& c) { c.QuitXelo(nullptr); };
    auto saveAll = [](C& c) { c.SaveAllQuitXelo(nullptr); };
    auto withoutAsking = [](C& c) { c.QuitXelowithoutASK(nullptr); };
    auto closeAndQuit = [](C& c) { c.QuitXelowithoutASKandResore(nullptr); };
    struct Case {
        const char* name;
        std::function<void(C&)> send;
        bool asks;       // the command shows the quit question
        int flag;        // runRerizEreriCstate before
        int answer;      // the question's button (0 OK, 1 CANCEL)
        std::vector<std::string> texts;
        int flagAfter;
    };
    const Case cases[] = {
        {"quit, CANCEL", quitXelo, true, 1, 1, {}, 1},
        {"quit, OK", quitXelo, true, 1, 0, {close, quit}, 0},
        {"quit, OK, never run", quitXelo, true, 0, 0, {close, quit}, 0},
        {"save all and quit, flag 0", saveAll, false, 0, 0, {}, 0},
        {"save all and quit", saveAll, false, 1, 0, {save, quit}, 0},
        {"quit without asking, flag 0", withoutAsking, false, 0, 0, {}, 0},
        {"quit without asking", withoutAsking, false, 1, 0, {quit}, 0},
        {"close and quit, flag 0", closeAndQuit, false, 0, 0, {}, 0},
        {"close and quit", closeAndQuit, false, 1, 0, {close, quit}, 0},
    };
    for (const Case& c : cases) {
        // The other instances' flags are set too: nothing of theirs is looked at.
        runRerizEreriState[0] = runRerizEreriState[1] = 1;
        runRerizEreriState[2] = c.flag;
        answer(c.answer);
        platform::Alert::clearShown();
        EXPECT_EQ(run([&] { c.send(*menu); }), c.texts) << c.name;
        EXPECT_EQ(runRerizEreriState[2], c.flagAfter) << c.name;
        EXPECT_EQ(runRerizEreriState[0], 1) << c.name;
        EXPECT_EQ(runRerizEreriState[1], 1) << c.name;
        EXPECT_EQ(platform::Alert::shown().size(), c.asks ? 1u : 0u) << c.name;
    }
}

TEST_F(InstanceShell, CloseAllKeepsTheCountersAndTheSoundCloseQuitsNothing) {
    {
        EditionScope scope(Build::xelosoundC);
        Open3DWaterFallSound = 2;
        OpenRawwaveSound = 1;
        const std::vector<std::string> texts = run([&] { menu->closeAllWindow(1); });
        EXPECT_NE(std::find(texts.begin(), texts.end(),
                            "tell application \"XelosoundC\"\ntry\nclose the window \"RerizEreri WaterFall "
                            "Window : C : 2\"\nend try\nend tell"),
                  texts.end());
        EXPECT_NE(std::find(texts.begin(), texts.end(),
                            "tell application \"XelosoundC\"\ntry\nclose the window \"RerizEreri WaterFall "
                            "Window : C : 1\"\nend try\nend tell"),
                  texts.end());
        // A note's window reopening reopens windows 1..counter: the counters stay.
        EXPECT_EQ(Open3DWaterFallSound, 2);
        EXPECT_EQ(OpenRawwaveSound, 1);
        EXPECT_EQ(closeAllWindowX, 1);

        Open2DBarGraphSound = 2;
        for (const std::string& text : run([&] { menu->MenucloseAllRerizEreriWindow(1); })) {
            EXPECT_EQ(text.find("quit"), std::string::npos) << text;
            EXPECT_EQ(text.rfind("tell application \"XelosoundC\"", 0), 0u) << text;
        }
        EXPECT_EQ(Open2DBarGraphSound, 0);
    }
    // The main build sets the counters to 0 and quits the instances from the sound close.
    Open3DWaterFallSound = 2;
    run([&] { menu->closeAllWindow(1); });
    EXPECT_EQ(Open3DWaterFallSound, 0);
    const std::vector<std::string> texts = run([&] { menu->MenucloseAllRerizEreriWindow(1); });
    EXPECT_EQ(std::count_if(texts.begin(), texts.end(),
                            [](const std::string& t) { return t.find("\ntry\nquit\n") != std::string::npos; }),
              3);
}

TEST_F(InstanceShell, TheMenuHasNoProtocolWindowItems) {
    auto items = [] {
        std::vector<std::string> titles;
        std::function<void(platform::Menu&)> walk = [&](platform::Menu& m) {
            for (const auto& item : m.items()) {
                titles.push_back(item->title());
                if (item->submenu()) walk(*item->submenu());
            }
        };
        walk(platform::Application::shared().mainMenu());
        return titles;
    };
    auto has = [](const std::vector<std::string>& titles, const char* title) {
        return std::find(titles.begin(), titles.end(), title) != titles.end();
    };
    EXPECT_TRUE(has(items(), "Training Protocol Set-up"));
    {
        EditionScope scope(Build::xelosoundC);
        loadMainMenu();
        const std::vector<std::string> titles = items();
        EXPECT_FALSE(has(titles, "Training Protocol Set-up"));
        EXPECT_FALSE(has(titles, "Close Training Protocol Graph"));
        EXPECT_TRUE(has(titles, "Neurofeedback"));
        EXPECT_TRUE(has(titles, "Save All and Quit"));
    }
    loadMainMenu();
    EXPECT_TRUE(has(items(), "Close Training Protocol Graph"));
}

TEST(InstancePreferences, ThePreferenceFileTabLoadsTheInstancesOwnPane) {
    platform::InterfaceRegistry& registry = platform::InterfaceRegistry::shared();
    {
        EditionScope scope(Build::xelosoundC);
        EXPECT_EQ(presetNibName(), "SetPreSetC");
        registerSetPreSetInterface();
        EXPECT_TRUE(registry.contains("SetPreSetC"));
        EXPECT_TRUE(registry.contains("SetPreSet"));
        registry.remove("SetPreSetC");
    }
    EXPECT_EQ(presetNibName(), "SetPreSet");
}

// A sound instance names itself where the main build says "Xelo": the first menu and its
// items, the about box, the Preferences windows (and the scripts that close them by title).
TEST_F(InstanceShell, TheInstanceNamesItselfInItsMenuAboutBoxAndPreferences) {
    registerInfoWindowInterfaces();
    registerPreferencesInterfaces();
    struct Case {
        Build build;
        const char* menu;
        std::vector<std::string> items;
        const char* about;
        const char* version;
        const char* analyze;
        const char* control;
    } cases[] = {
        {Build::xelo,
         "Xelo",
         {"About Xelo", "Quit Xelo and Instances...", "Quit Xelo"},
         "About Xelo",
         "5.1.1.5",
         "Analyze",
         "Control Panel"},
        {Build::xelosoundA,
         "XelosoundA",
         {"About XelosoundA", "Quit XelosoundA...", "Quit XelosoundA"},
         "About XelosoundA",
         "5.0.7.3",
         "Analyze : A",
         "Control Panel : A"},
        {Build::xelosoundC,
         "XelosoundC",
         {"About XelosoundC", "Quit XelosoundC...", "Quit XelosoundC"},
         "About XelosoundC",
         "5.0.7.3",
         "Analyze : C",
         "Control Panel : C"},
    };
    for (const Case& b : cases) {
        SCOPED_TRACE(b.menu);
        EditionScope scope(b.build);
        loadMainMenu();
        platform::Menu& bar = platform::Application::shared().mainMenu();
        ASSERT_GT(bar.numberOfItems(), 0);
        EXPECT_EQ(bar.itemAtIndex(0)->title(), b.menu);
        platform::Menu* first = bar.itemAtIndex(0)->submenu();
        ASSERT_NE(first, nullptr);
        for (const std::string& item : b.items) EXPECT_NE(first->itemWithTitle(item), nullptr) << item;

        first->itemWithTitle(b.about)->performClick();
        const auto about = openInfoWindows("aboutPirow");
        ASSERT_EQ(about.size(), 1u);
        EXPECT_EQ(about[0]->title(), b.about);
        auto* name = dynamic_cast<platform::TextField*>(about[0]->contentView().viewWithIdentifier("name"));
        auto* version =
            dynamic_cast<platform::TextField*>(about[0]->contentView().viewWithIdentifier("version"));
        ASSERT_TRUE(name && version);
        EXPECT_EQ(name->stringValue(), b.menu);
        EXPECT_EQ(version->stringValue(), std::string("Version ") + b.version);
        about[0]->close();

        // Neither the first window of the process nor the one after a close-all.
        firstTimeOpenPreference = 0;
        closeAllWindowX = 0;
        menu->showPanelX(4);
        platform::Window* analyze = platform::Application::shared().windowWithTitle(b.analyze);
        ASSERT_NE(analyze, nullptr);
        // The close-all command names the floating control window by the title it carries.
        menu->showPanelX(1);
        ASSERT_NE(platform::Application::shared().windowWithTitle(b.control), nullptr);
        scripts->clear();
        analyze->close();
        platform::Application::shared().windowWithTitle(b.control)->close();
        platform::RunLoop::main().runOnce();
        platform::RunLoop::main().runOnce();
    }
    firstTimeOpenPreference = 1;
    loadMainMenu();
}
