// The sound instances' sound monitor control window and the windows placed from it, headless
// on in-process sound devices: where each build starts its control window by screen width,
// the instance titles, the dependent frames, the thirteen gain steps of the set-up window,
// the close-all of the numbered sound windows and a monitor without a play-through engine.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "desktop/analysis/globals.h"
#include "desktop/analysis/sound_gain.h"
#include "desktop/document/globals.h"
#include "desktop/document/hooks.h"
#include "desktop/document/window_state.h"
#include "desktop/shell/AMAppController.h"
#include "desktop/shell/shell_edition.h"
#include "desktop/sound-control/CAPlayThroughController.h"
#include "desktop/sound-control/HostingWindowController.h"
#include "desktop/sound-control/SoundSetup.h"
#include "desktop/sound-displays/BezierViewSound.h"
#include "desktop/sound-displays/globals.h"
#include "desktop/sound-input/globals.h"
#include "desktop/switch-panel/BezierView.h"
#include "platform/appkit/interface.h"
#include "platform/appkit/window.h"
#include "platform/audio/virtual_system.h"
#include "platform/foundation/log.h"
#include "platform/foundation/runloop.h"
#include "platform/script/applescript.h"
#include "tests/instances/edition_scope.h"

namespace audio = platform::audio;
using instances::Build;

namespace {

std::vector<audio::VirtualDevice> twoDevices() {
    audio::VirtualDevice in, out;
    in.info.id = 1;
    in.info.name = "Line In";
    in.info.inputChannels = 2;
    in.info.defaultInput = true;
    out.info.id = 2;
    out.info.name = "Speakers";
    out.info.outputChannels = 2;
    out.info.defaultOutput = true;
    return {in, out};
}

class SoundWindowsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::RunLoop::bindMainThread();
        platform::RunLoop::main().reset();
        platform::RunLoop::main().useVirtualClock(0.0);
        audio::useAudioSystem(std::make_unique<audio::VirtualAudioSystem>(twoDevices(), true));
        SoundMonitorControllerX = 0;
        openFromBrainNote = 0;
        PlayOrStopX = InputDeviceIDX = OutputDeviceIDX = 0;
        boundsSoundMonitorControlWindowX = {};
        gridZSound = 64;
        fftpSound = 512;
        fftp512BandSound = 0;
        tlongESound = 0;
        setGain1NumberSound = 6;
        registerSoundMonitorInterface();
        registerSoundSetupInterface();
        registerAudioUnitHostInterface();
        installSoundBrainStateEditor();
        documentHooks().runAppCommand = [](const std::string&) { return true; };
        documentHooks().SimpleRunAppleScript = [](const std::string&) { return 0; };
    }
    void TearDown() override {
        while (openSoundMonitorCount() > 0) soundMonitor(0)->RerizEreriMonitorControlWindow->close();
        while (openSoundSetupCount() > 0) soundSetupWindow(0)->SoundSetupWindow->close();
        while (openAudioUnitHostCount() > 0) audioUnitHost(0)->AUSetupWindow->close();
        for (BezierView* v : openSoundSwitchWindows())
            if (v->BSWindow) v->BSWindow->close();
        platform::RunLoop::main().advance(0.1);
        resetDocumentHooks();
        audio::useAudioSystem(nullptr);
        platform::RunLoop::main().reset();
        platform::Application::shared().setScreenFrame({{0, 0}, {1280, 800}});
        SoundMonitorControllerX = 0;
        setGain1NumberSound = 8;
        gridZSound = 64;
        fftpSound = 512;
    }
    static CAPlayThroughController& openMonitor() {
        EXPECT_TRUE(platform::InterfaceRegistry::shared().load("PlayThroughAM"));
        return *soundMonitor(openSoundMonitorCount() - 1);
    }
    static platform::Window& load(const char* name) {
        EXPECT_TRUE(platform::InterfaceRegistry::shared().load(name));
        platform::Window* front = platform::Application::shared().windows().front();
        return *front;
    }
};

struct Frame {
    double x, y, width, height;
};
void expectFrame(const platform::Window& w, Frame f) {
    const platform::Rect r = w.frame();
    EXPECT_EQ(r.origin.x, f.x) << w.title();
    EXPECT_EQ(r.origin.y, f.y) << w.title();
    EXPECT_EQ(r.size.width, f.width) << w.title();
    EXPECT_EQ(r.size.height, f.height) << w.title();
}

}  // namespace

TEST_F(SoundWindowsTest, EachBuildStartsItsControlWindowByScreenWidth) {
    struct Case {
        Build build;
        double screenWidth;
        int x;
        const char* logged;  // null: neither log line
    };
    const Case cases[] = {
        {Build::xelosoundC, 2560, 1920, "up 1920"}, {Build::xelosoundC, 1920, 1284, "up 1680"},
        {Build::xelosoundC, 1440, 646, nullptr},    {Build::xelosoundB, 2560, 1284, nullptr},
        {Build::xelosoundB, 1920, 1284, nullptr},   {Build::xelosoundB, 1440, 646, nullptr},
        {Build::xelosoundA, 2560, 646, nullptr},    {Build::xelosoundA, 1920, 646, nullptr},
        {Build::xelosoundA, 1440, 646, nullptr},    {Build::xelo, 2560, 3, nullptr},
    };
    for (const Case& c : cases) {
        const auto& profile = instances::profileOf(c.build);
        SCOPED_TRACE(std::string(profile.applicationName) + " on " + std::to_string(int(c.screenWidth)));
        EditionScope edition(c.build);
        platform::Application::shared().setScreenFrame({{0, 0}, {c.screenWidth, 1440}});
        platform::LogCapture log;
        CAPlayThroughController& m = openMonitor();
        ASSERT_TRUE(m.isActive());
        EXPECT_EQ(boundsSoundMonitorControlWindow.x, c.x);
        EXPECT_EQ(boundsSoundMonitorControlWindow.y, 1340);
        for (const char* line : {"up 1920", "up 1680"})
            EXPECT_EQ(log.text().find(line) != std::string::npos, c.logged && std::string(c.logged) == line)
                << line;
        const std::string title = m.RerizEreriMonitorControlWindow->title();
        if (profile.isInstance())
            EXPECT_EQ(title, "RerizEreri Monitor Control Window" + std::string(profile.titleSuffix));
        else
            EXPECT_EQ(title, "RerizEreri Monitor Control");
        m.RerizEreriMonitorControlWindow->close();
        platform::RunLoop::main().advance(0.1);
    }
}

// The launch opens the window before the display answers, on the screen assumed until
// then, and places it again once the real screen is known: that placement says so.
TEST_F(SoundWindowsTest, ThePlacementForTheRealScreenIsLoggedOnce) {
    EditionScope edition(Build::xelosoundC);
    platform::Application::shared().setScreenFrame({{0, 0}, {1280, 800}});
    platform::LogCapture log;
    CAPlayThroughController& m = openMonitor();
    ASSERT_TRUE(m.isActive());
    EXPECT_EQ(log.text().find("up 19"), std::string::npos);
    platform::Application::shared().setScreenFrame({{0, 0}, {2560, 1440}});
    placeSoundMonitorsForScreen();
    placeSoundMonitorsForScreen();
    EXPECT_EQ(m.RerizEreriMonitorControlWindow->frame().origin.x, 1920);
    const std::string text = log.text();
    const size_t first = text.find("up 1920");
    ASSERT_NE(first, std::string::npos) << text;
    EXPECT_EQ(text.find("up 1920", first + 1), std::string::npos) << "the same screen twice: one line";
    m.RerizEreriMonitorControlWindow->close();
    platform::RunLoop::main().advance(0.1);
}

TEST_F(SoundWindowsTest, TheDependentWindowsStandBelowTheControlWindowWithTheInstanceTitles) {
    for (Build build : {Build::xelosoundA, Build::xelosoundB, Build::xelosoundC, Build::xelo}) {
        const auto& profile = instances::profileOf(build);
        SCOPED_TRACE(std::string(profile.applicationName));
        EditionScope edition(build);
        platform::Application::shared().setScreenFrame({{0, 0}, {1920, 1200}});
        boundsSoundMonitorControlWindow = {1284, 1100, 636, 90};
        const std::string suffix(profile.titleSuffix);
        platform::Window& setup = load("SoundSetup");
        expectFrame(setup, {1384, 845, 441, 235});
        EXPECT_EQ(setup.title(), profile.isInstance() ? "Sound Setup Window" + suffix : "Sound Settings");
        platform::Window& host = load("MainMenuAUHost");
        EXPECT_EQ(host.frame().origin.x, 1444);
        EXPECT_EQ(host.frame().origin.y, 535);
        EXPECT_EQ(host.title(), profile.isInstance() ? "Audio Unit Hosting Window" + suffix : "Audio Unit Host");
        platform::Window& mixer = load("MainMenuBezierPathSound");
        expectFrame(mixer, {1284, 345, 639, 670});
        EXPECT_EQ(mixer.title(),
                  profile.isInstance() ? "RerizEreri Switch Mixer Setup" + suffix : soundBezierProfile().title);
        TearDown();
        SetUp();
    }
}

TEST_F(SoundWindowsTest, TheInstanceSetUpOffersThirteenGainSteps) {
    struct Case {
        Build build;
        int step;
        const char* shown;
        double gain;  // the analysis's gain of the step
    };
    const Case cases[] = {
        {Build::xelosoundC, 0, "0.2", 100},   {Build::xelosoundC, 12, "2000", 0.01},
        {Build::xelosoundC, 6, "20", 1},      {Build::xelosoundC, 13, "0", 1},  // a main-build step
        {Build::xelosoundC, 14, "0", 1},      {Build::xelo, 12, "400", 0.05},
        {Build::xelo, 14, "2000", 0.01},      {Build::xelo, 0, "0.05", 400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(instances::profileOf(c.build).applicationName) + " step " +
                     std::to_string(c.step));
        EditionScope edition(c.build);
        setGain1NumberSound = c.step;
        load("SoundSetup");
        SoundSetup& s = *soundSetupWindow(openSoundSetupCount() - 1);
        const bool instance = c.build != Build::xelo;
        ASSERT_EQ(s.popup->numberOfItems(), instance ? 13 : 15);
        EXPECT_EQ(s.popup->itemAtIndex(0)->title(), instance ? "X 1000" : "X 4000");
        EXPECT_EQ(s.popup->itemAtIndex(instance ? 12 : 14)->title(), "X 0.1");
        EXPECT_EQ(s.powerGainText(), c.shown);
        // The step stays as the file had it; the analysis reads it through the build's table.
        EXPECT_EQ(setGain1NumberSound, c.step);
        EXPECT_DOUBLE_EQ(soundGainOfStep(c.step), c.gain);
        s.SoundSetupWindow->close();
        platform::RunLoop::main().advance(0.1);
    }
}

TEST_F(SoundWindowsTest, A128BinGridWith1024PointsSelectsTheFifthEntry) {
    EditionScope edition(Build::xelosoundC);
    gridZSound = 128;
    fftpSound = 1024;
    tlongESound = 4;
    load("SoundSetup");
    SoundSetup& s = *soundSetupWindow(openSoundSetupCount() - 1);
    EXPECT_EQ(s.popup2->indexOfSelectedItem(), 4);
    EXPECT_EQ(s.popup2->itemAtIndex(4)->title(), "1024 Point FFT (5512.50 Hz)");
    EXPECT_EQ(fftpSound.load(), 1024);
}

TEST_F(SoundWindowsTest, AControlWindowWithoutAnEngineLeavesTheInstanceRunning) {
    EditionScope edition(Build::xelosoundC);
    audio::useAudioSystem(std::make_unique<audio::VirtualAudioSystem>(std::vector<audio::VirtualDevice>{}, true));
    platform::LogCapture log;
    CAPlayThroughController& m = openMonitor();
    EXPECT_NE(log.text().find("ERROR: playThroughHost init failed!"), std::string::npos);
    EXPECT_EQ(SoundMonitorControllerX, 1);
    EXPECT_EQ(m.RerizEreriMonitorControlWindow->title(), "RerizEreri Monitor Control Window : C");
    m.startStop();
    EXPECT_EQ(startSound.load(), 0);
    EXPECT_TRUE(m.RerizEreriMonitorControlWindow->isOpen());
}

TEST_F(SoundWindowsTest, CloseAllClosesTheNumberedWindowsInTheInstanceOrder) {
    auto scripts = std::make_shared<platform::RecordingScriptRunner>();
    platform::ScopedScriptRunner scope{scripts};
    EditionScope edition(Build::xelosoundB);
    OpenRawwaveSound = 2;
    Open2DBarGraphSound = 1;
    Open3DWaterFallSound = 0;
    Open3DWaterFallBSSound = 3;
    shellEdition().closeMonitorSoundWindows(AMAppController::sharedAMAppController());
    auto close = [](const std::string& title) {
        return "tell application \"XelosoundB\"\ntry\nclose the window \"" + title + "\"\nend try\nend tell";
    };
    EXPECT_EQ(scripts->texts(), (std::vector<std::string>{
                                    close("RerizEreri Rawwave Window : B : 2"),
                                    close("RerizEreri Rawwave Window : B : 1"),
                                    close("RerizEreri BarGraph Window : B : 1"),
                                    close("Quartz Composer RerizEreri Graph Window : B : 2"),
                                    close("Quartz Composer RerizEreri Graph Window : B : 1"),
                                    close("Quartz Composer Table RerizEreri Graph Window : B"),
                                }));
    // No counter changes.
    EXPECT_EQ(OpenRawwaveSound, 2);
    EXPECT_EQ(Open2DBarGraphSound, 1);
    EXPECT_EQ(Open3DWaterFallBSSound, 3);
    OpenRawwaveSound = Open2DBarGraphSound = Open3DWaterFallBSSound = 0;
}
