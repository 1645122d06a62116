// The sound instance's brain-note window and publish set-ups, headless: the first note
// window opens the sound monitor control window, the note window and both publish set-ups
// stand below that window, and their pop-ups list the sound channels.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "desktop/acquisition/globals.h"
#include "desktop/document/registry.h"
#include "desktop/document/window_state.h"
#include "desktop/editor/Xelo4DrawWindowController.h"
#include "desktop/editor/editor_interfaces.h"
#include "desktop/editor/globals.h"
#include "desktop/output-windows/level_window.h"
#include "desktop/output/level_publisher.h"
#include "platform/appkit/interface.h"
#include "platform/appkit/window.h"
#include "platform/foundation/log.h"
#include "platform/foundation/runloop.h"
#include "tests/instances/edition_scope.h"
#include "tests/support/test_output.h"

namespace fs = std::filesystem;
using instances::Build;
using Titles = std::vector<std::string>;

namespace {

Titles titlesOf(const platform::PopUpButton& popup) {
    Titles titles;
    for (int i = 0; i < popup.numberOfItems(); ++i) titles.push_back(popup.itemAtIndex(i)->title());
    return titles;
}

class InstanceNoteWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::RunLoop::bindMainThread();
        platform::RunLoop::main().reset();
        platform::RunLoop::main().useVirtualClock();
        platform::Application::shared().reset();
        platform::Application::shared().setScreenFrame({{0, 0}, {1920, 1080}});
        home = testOutputFolder("instances") / "note-window-home";
        fs::remove_all(home);
        fs::create_directories(home);
        oldHome = getenv("HOME") ? getenv("HOME") : "";
        setenv("HOME", home.c_str(), 1);
        installBrainNoteWindows();
        DocumentRegistry::shared().reset();
        DeviceConfig = 1;
        firstTimeRunAplication = 1;
        SoundMonitorControllerX = 0;
        // A stand-in control window: it counts its loads and sets itself up as the real one.
        platform::InterfaceRegistry::shared().add("PlayThroughAM", [this] {
            ++monitorLoads;
            SoundMonitorControllerX = 1;
        });
    }
    void TearDown() override {
        DocumentRegistry::shared().reset();
        DocumentRegistry::shared().windowLinks = {};
        Xelo4DrawWindowController::stopTimers();
        platform::Application::shared().reset();
        platform::Application::shared().setScreenFrame({{0, 0}, {1280, 800}});
        platform::InterfaceRegistry::shared().remove("PlayThroughAM");
        setenv("HOME", oldHome.c_str(), 1);
        SoundMonitorControllerX = 0;
        platform::RunLoop::main().reset();
    }
    Xelo4DrawWindowController* open(const std::string& name) {
        DocumentRegistry::shared().make(name, true);
        return noteWindowController(DocumentRegistry::shared().document(0).get());
    }
    int monitorLoads = 0;
    fs::path home;
    std::string oldHome;
};

}  // namespace

TEST_F(InstanceNoteWindowTest, TheFirstNoteWindowOpensTheControlWindowAndStandsBelowIt) {
    EditionScope edition(Build::xelosoundC);
    boundsSoundMonitorControlWindow = {1284, 980, 636, 90};
    Xelo4DrawWindowController* first = open("Untitled");
    ASSERT_TRUE(first && first->window());
    EXPECT_EQ(monitorLoads, 1);
    const platform::Rect f = first->window()->frame();
    EXPECT_EQ(f.origin.x, 1334);
    EXPECT_EQ(f.origin.y, 500);
    EXPECT_EQ(f.size, (platform::Size{483, 500}));
    EXPECT_EQ(titlesOf(*first->popup),
              (Titles{"Note : C", "CH 1 (L) RerizEreri Switch", "CH 2 (R) RerizEreri Switch", "--", "-----",
                      "CH 1 & CH 2 Coherence RerizEreri Switch", "-", "-", "-", "-", "-"}));
    // The fifth entry is a separator row without a channel.
    first->popup->selectItemAtIndex(4);
    EXPECT_EQ(first->popup->indexOfSelectedItem(), 4);
    // The control window is set up now: a second note window opens none.
    Xelo4DrawWindowController* second = open("Second");
    ASSERT_TRUE(second && second->window());
    EXPECT_EQ(monitorLoads, 1);
}

TEST_F(InstanceNoteWindowTest, AMissingControlWindowIsLoggedAndTheNoteWindowStillOpens) {
    EditionScope edition(Build::xelosoundA);
    platform::InterfaceRegistry::shared().remove("PlayThroughAM");
    platform::LogCapture log;
    Xelo4DrawWindowController* c = open("Untitled");
    ASSERT_TRUE(c && c->window());
    EXPECT_NE(log.text().find("Failed to load PlayThroughAM.nib"), std::string::npos);
    EXPECT_EQ(c->popup->itemAtIndex(0)->title(), "Note : A");
}

TEST_F(InstanceNoteWindowTest, TheMainBuildsNoteWindowKeepsItsPlaceAndChannels) {
    Xelo4DrawWindowController* c = open("Untitled");
    ASSERT_TRUE(c && c->window());
    EXPECT_EQ(monitorLoads, 0);
    EXPECT_EQ(c->window()->frame().origin.x, 100);
    EXPECT_EQ(c->popup->itemAtIndex(0)->title(), "Note");
}

namespace {

class InstancePublishTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::RunLoop::bindMainThread();
        platform::Application::shared().setScreenFrame({{0, 0}, {2560, 1440}});
        installLevelPublishWindow();
        boundsSoundMonitorControlWindow = {1284, 1340, 636, 90};
    }
    void TearDown() override {
        w().DistributedPulviWindow().close();
        w().DistributedPulviWindow().setTitle("Publish Levels");  // one window for the process
        platform::Application::shared().setScreenFrame({{0, 0}, {1280, 800}});
        DeviceConfig = 1;
    }
    static LevelPublishWindow& w() { return LevelPublishWindow::shared(); }
};

const Titles kTenRows = {"CH 1",
                         "CH 2",
                         "CH 3",
                         "CH 4",
                         "Coherence CH 1 & CH 2",
                         "Coherence CH 3 & CH 4",
                         "Coherence CH 1 & CH 3",
                         "Coherence CH 2 & CH 4",
                         "Coherence CH 1 & CH 4",
                         "Coherence CH 2 & CH 3"};
const Titles kSoundRows = {"CH 1 (L)", "CH 2 (R)", "--", "---", "Coherence CH 1 & CH 2", "-", "-", "-", "-", "-"};

}  // namespace

TEST_F(InstancePublishTest, TheEEGSetUpListsTheDevicesChannelsBelowTheControlWindow) {
    struct Case {
        int config;
        Titles rows;
        const char* voltage;  // the second pair's titles (null: left as they were)
    };
    const Case cases[] = {
        {0, {"CH 1", "-", "CH 1 Play only", "-", "-", "-", "-", "-"}, "Left Right Voltage (CH1,2 Play only)"},
        {1,
         {"CH 1 (L)", "CH 2 (R)", "CH 1 (L) Play only", "CH 2 (R) Play only", "Coherence", "Coherence Play only",
          "---", "---"},
         "Left Right Voltage (CH1,2 Play only)"},
        {2,
         {"CH 1", "CH 2", "CH 3", "-", "Coherence CH 1 & CH 2", "--", "Coherence CH 1 & CH 3", "---"},
         "Left Right Voltage (CH3,4)"},
        {3, kTenRows, "Left Right Voltage (CH3,4)"},
        {7, kTenRows, nullptr},
    };
    EditionScope edition(Build::xelosoundC);
    for (const Case& c : cases) {
        SCOPED_TRACE("DeviceConfig " + std::to_string(c.config));
        DeviceConfig = c.config;
        w().setLR2V->setTitle("before");
        ShowPulviNotificationsSetup();
        EXPECT_EQ(titlesOf(*w().popupXelochannel), c.rows);
        EXPECT_EQ(w().setLR2V->title(), c.voltage ? c.voltage : "before");
        const platform::Rect f = w().DistributedPulviWindow().frame();
        EXPECT_EQ(f.origin.x, 1284);
        EXPECT_EQ(f.origin.y, 810);
        EXPECT_EQ(f.size, (platform::Size{639, 670}));
    }
}

TEST_F(InstancePublishTest, TheSoundSetUpOffersTheSoundChannelsOnlyInEveryBuild) {
    for (Build build : {Build::xelosoundA, Build::xelosoundB, Build::xelosoundC}) {
        const auto& profile = instances::profileOf(build);
        SCOPED_TRACE(std::string(profile.applicationName));
        EditionScope edition(build);
        const std::string title = "Distributed RerizEreri Tesmo Notifications" + std::string(profile.titleSuffix);
        for (int config : {0, 2, 3}) {
            DeviceConfig = config;
            ShowPulviNotificationsSetup2();
            EXPECT_EQ(titlesOf(*w().popupXelochannel), kSoundRows);
            EXPECT_TRUE(w().setLR2V->isHidden());
            EXPECT_TRUE(w().setLR2F->isHidden());
            EXPECT_EQ(w().DistributedPulviWindow().title(), title);
            const platform::Rect f = w().DistributedPulviWindow().frame();
            EXPECT_EQ(f.origin.x, 1474);
            EXPECT_EQ(f.origin.y, 760);
            EXPECT_EQ(f.size, (platform::Size{384, 515}));
        }
        ShowPulviNotificationsSetup();
        EXPECT_EQ(w().DistributedPulviWindow().title(), title);
    }
}

TEST_F(InstancePublishTest, TheMainBuildsSoundSetUpListsTheDevicesChannelsWithTheSwitches) {
    DeviceConfig = 2;
    ShowPulviNotificationsSetup2();
    EXPECT_EQ(titlesOf(*w().popupXelochannel),
              (Titles{"CH 1", "CH 2", "CH 3", "-", "Coherence CH 1 & CH 2", "--", "Coherence CH 1 & CH 3", "---"}));
    EXPECT_FALSE(w().setLR2V->isHidden());
    EXPECT_EQ(w().DistributedPulviWindow().title(), "Publish Levels");
}
