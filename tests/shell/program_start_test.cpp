// Starting the suite's other programs from the menus: where their files are looked for, and
// that a program that is missing, will not run or never answers on the session bus gives an
// alert naming it, where it was looked for and why, while the main run loop keeps turning.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "desktop/output/globals.h"
#include "desktop/shell/main_menu.h"
#include "desktop/shell/menu_outlets.h"
#include "desktop/shell/program_starter.h"
#include "platform/appkit/alert.h"
#include "platform/appkit/menu.h"
#include "platform/appkit/window.h"
#include "platform/foundation/clock.h"
#include "platform/foundation/log.h"
#include "platform/foundation/notification.h"
#include "platform/foundation/runloop.h"
#include "platform/paths/paths.h"
#include "platform/script/runner.h"
#include "platform/script/script_bus.h"
#include "tests/shell/command_fixture.h"
#include "tests/support/private_bus.h"
#include "tests/support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

double now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// A program that starts but never serves its bus name: it notes its arguments and waits
// while the test's folder is there (a minute at most).
void writeSilentProgram(const fs::path& file, const fs::path& folder) {
    std::ofstream out(file);
    out << "#!/bin/sh\necho \"$@\" > " << shellQuoted((folder / "arguments").string()) << "\n"
        << "i=0\nwhile [ -d " << shellQuoted(folder.string())
        << " ] && [ $i -lt 600 ]; do sleep 0.1; i=$((i+1)); done\n";
    out.close();
    fs::permissions(file, fs::perms::owner_all);
}

class ProgramStart : public CommandTest {
  protected:
    void SetUp() override {
        CommandTest::SetUp();
        // The programs are looked for on a session bus of the test's own.
        if (!bus.start()) {
            if (std::getenv("CI")) FAIL() << "no dbus-daemon";
            GTEST_SKIP() << "no dbus-daemon";
        }
        platform::RunLoop::main().setClock(platform::steadyClock());
        platform::AppleScriptRunner::Config config;
        config.program = [](const std::string& program, const std::string& text) {
            return platform::callRunScript(program, text, nullptr, 5);
        };
        config.start = [](const std::string& program, const std::string& text) {
            return programs::start(program, text, true);
        };
        runner = std::make_unique<platform::ScopedScriptRunner>(
            std::make_shared<platform::AppleScriptRunner>(std::move(config)));
        programs::setStartingObserver([this](const std::string& program, bool starting) {
            told.push_back(program + (starting ? " starting" : " ended"));
            showProgramStarting(program, starting);
        });
    }
    void TearDown() override {
        programs::stopStarting();
        programs::setStartingObserver(nullptr);
        programs::setSearchFolderForTests({});
        programs::setAnswerWaitForTests(0);
        runner.reset();
        CommandTest::TearDown();
    }

    platform::MenuItem* soundItem(const std::string& title) {
        platform::MenuItem* sound = platform::Application::shared().mainMenu().itemWithTitle("Sound");
        return sound && sound->submenu() ? sound->submenu()->itemWithTitle(title) : nullptr;
    }

    // Clicks the item on the main run loop and turns the loop, a timer ticking every 10 ms,
    // until an alert was shown; the longest time between two ticks.
    double clickAndTurnUntilAlert(platform::MenuItem* item, const std::function<void()>& whileWaiting = {}) {
        platform::RunLoop& loop = platform::RunLoop::main();
        double last = now(), longest = 0;
        auto ticks = loop.scheduleTimer(0.01, true, [&] {
            const double t = now();
            longest = std::max(longest, t - last);
            last = t;
        });
        loop.perform([item] { item->performClick(); });
        bool looked = false;
        // A net for a start that never ends; the test waits for the alert, not for a time.
        const double giveUp = now() + 120;
        while (platform::Alert::shown().empty() && now() < giveUp) {
            loop.runOnce(platform::kDefaultRunLoopMode, 0.01);
            if (!looked && whileWaiting && programs::isStarting("XelosoundC")) {
                looked = true;
                whileWaiting();
            }
        }
        ticks->invalidate();
        return longest;
    }

    PrivateBus bus;
    std::unique_ptr<platform::ScopedScriptRunner> runner;
    std::vector<std::string> told;
};

}  // namespace

TEST(ProgramFiles, AreLookedForBesideThisProgramThenInTheBuildTreesLayout) {
    struct Case {
        const char* program;
        const char* built;
    } cases[] = {
        {"XelosoundC", "desktop/app/xelosoundC"},
        {"Glidewave", "flight-scene/glidewave"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        const programs::Found found = programs::findProgram(c.program);
        // This test program sits in the build tree, beside none of them.
        ASSERT_GE(found.looked.size(), 2u);
        EXPECT_EQ(found.looked[0], platform::paths::programFolder() / programs::fileNameOf(c.program));
        const fs::path built = fs::path(XELO_BINARY_DIR) / c.built;
        EXPECT_EQ(found.looked[1], built.lexically_normal());
        if (fs::exists(built)) {
            EXPECT_EQ(found.file, built.lexically_normal());
        }
    }
    EXPECT_EQ(programs::fileNameOf("XelosoundC"), "xelosoundC");
    EXPECT_EQ(programs::fileNameOf("Glidewave"), "glidewave");
}

TEST_F(ProgramStart, AMissingOrUnrunnableProgramIsAnAlertSayingWhereItWasLookedForAndWhy) {
    TempFolder folder("xelo-program-start");
    ASSERT_FALSE(folder.path.empty());
    programs::setSearchFolderForTests(folder.path);
    const std::string file = (folder.path / "xelosoundC").string();
    struct Case {
        const char* name;
        std::function<void()> prepare;
        const char* why;
    } cases[] = {
        {"missing", [] {}, "was not found; it was looked for at "},
        {"not executable",
         [&file] {
             std::ofstream(file) << "#!/bin/sh\n";
             fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
         },
         "could not be started: not executable"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.prepare();
        platform::Alert::clearShown();
        told.clear();
        platform::LogCapture log;
        const double longest = clickAndTurnUntilAlert(soundItem("Start Xelosound C"));
        EXPECT_LT(longest, 0.25);
        ASSERT_EQ(platform::Alert::shown().size(), 1u);
        const auto& alert = platform::Alert::shown()[0];
        EXPECT_EQ(alert.messageText, "XelosoundC could not be started");
        EXPECT_NE(alert.informativeText.find(c.why), std::string::npos) << alert.informativeText;
        EXPECT_NE(alert.informativeText.find(file), std::string::npos) << alert.informativeText;
        EXPECT_NE(log.text().find("XelosoundC could not be started: " + alert.informativeText),
                  std::string::npos)
            << log.text();
        EXPECT_TRUE(told.empty()) << "nothing was starting";
        EXPECT_TRUE(soundItem("Start Xelosound C")->isEnabled());
    }
}

TEST_F(ProgramStart, AProgramThatNeverAnswersShowsStartingThenTheAlertWhileTheLoopTurns) {
    TempFolder folder("xelo-program-start");
    ASSERT_FALSE(folder.path.empty());
    writeSilentProgram(folder.path / "xelosoundC", folder.path);
    programs::setSearchFolderForTests(folder.path);
    programs::setAnswerWaitForTests(2.0);
    bool shownStarting = false;
    const double longest = clickAndTurnUntilAlert(soundItem("Start Xelosound C"), [&] {
        // The starting observer's turn has come once the start is under way.
        platform::RunLoop::main().runOnce();
        platform::MenuItem* starting = soundItem(std::string("Start Xelosound C") + kStartingMark);
        shownStarting = starting && !starting->isEnabled();
    });
    EXPECT_LT(longest, 0.25) << "the main run loop stood still";
    EXPECT_TRUE(shownStarting) << "the menu did not show the program starting";
    ASSERT_EQ(platform::Alert::shown().size(), 1u);
    const auto& alert = platform::Alert::shown()[0];
    EXPECT_EQ(alert.messageText, "XelosoundC could not be started");
    EXPECT_EQ(alert.informativeText, (folder.path / "xelosoundC").string() +
                                         " was started but did not answer on the session bus within 2 s.");
    EXPECT_EQ(told, (std::vector<std::string>{"XelosoundC starting", "XelosoundC ended"}));
    EXPECT_FALSE(programs::isStarting("XelosoundC"));
    ASSERT_NE(soundItem("Start Xelosound C"), nullptr);
    EXPECT_TRUE(soundItem("Start Xelosound C")->isEnabled());
    // Started headless, as this program runs without windows.
    for (int i = 0; i < 600 && !fs::exists(folder.path / "arguments"); ++i) usleep(100000);
    std::string arguments;
    std::getline(std::ifstream(folder.path / "arguments"), arguments);
    EXPECT_EQ(arguments, "--headless");
}

// Window > Glidewave switches the level notifications on for the flight scene to steer by;
// when the program cannot be started, or never answers, the alert says why and the
// notifications stay as they were.
TEST_F(ProgramStart, GlidewaveThatDoesNotComeLeavesTheLevelNotificationsAsTheyWere) {
    TempFolder folder("xelo-program-start");
    ASSERT_FALSE(folder.path.empty());
    programs::setSearchFolderForTests(folder.path);
    platform::MenuItem* window = platform::Application::shared().mainMenu().itemWithTitle("Window");
    ASSERT_TRUE(window && window->submenu());
    platform::MenuItem* glidewave = window->submenu()->itemWithTitle("Glidewave");
    ASSERT_NE(glidewave, nullptr);
    int switchedOn = 0;
    const int observer = 0;
    platform::NotificationCenter::defaultCenter().addObserver(
        &observer, "setDistributeONXNotification", [&](const platform::Notification&) { ++switchedOn; });
    LRVX = 0;
    // As an earlier test in the same process may have left it.
    const int distributing = menu->menuItem(MenuOutlet::setDistributeONMenuItem)->state();
    const struct {
        const char* name;
        std::function<void()> prepare;
        const char* why;
    } cases[] = {
        {"missing", [] {}, "was not found"},
        {"never answers",
         [&] {
             writeSilentProgram(folder.path / "glidewave", folder.path);
             programs::setAnswerWaitForTests(1.0);
         },
         "did not answer on the session bus"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.prepare();
        platform::Alert::clearShown();
        clickAndTurnUntilAlert(glidewave);
        ASSERT_EQ(platform::Alert::shown().size(), 1u);
        EXPECT_EQ(platform::Alert::shown()[0].messageText, "Glidewave could not be started");
        EXPECT_NE(platform::Alert::shown()[0].informativeText.find(c.why), std::string::npos);
        EXPECT_EQ(switchedOn, 0);
        EXPECT_EQ(LRVX.load(), 0);
        EXPECT_EQ(menu->menuItem(MenuOutlet::setDistributeONMenuItem)->state(), distributing);
    }
    platform::NotificationCenter::defaultCenter().removeObserver(&observer);
}
