// The sound monitor control window headless on in-process sound devices: set-up and the
// stored state, device menus and choices, start and stop, the output switch and size,
// the test signals, launchers and scripts through recording stand-ins.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "desktop/analysis/globals.h"
#include "desktop/document/globals.h"
#include "desktop/document/hooks.h"
#include "desktop/document/window_state.h"
#include "desktop/sound-control/CAPlayThroughController.h"
#include "desktop/sound-input/globals.h"
#include "platform/appkit/interface.h"
#include "platform/audio/virtual_system.h"
#include "platform/foundation/log.h"
#include "platform/foundation/notification.h"
#include "platform/foundation/runloop.h"
#include "platform/quartz/canvas2d.h"
#include "tests/support/screen_run.h"
#include "tests/support/test_output.h"

namespace audio = platform::audio;

namespace {

audio::VirtualDevice device(uint32_t id, const std::string& name, bool in, bool out, bool defaultIn = false,
                            bool defaultOut = false) {
    audio::VirtualDevice d;
    d.info.id = id;
    d.info.name = name;
    d.info.inputChannels = in ? 2 : 0;
    d.info.outputChannels = out ? 2 : 0;
    d.info.defaultInput = defaultIn;
    d.info.defaultOutput = defaultOut;
    return d;
}

class MonitorTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::RunLoop::bindMainThread();
        platform::RunLoop::main().reset();
        platform::RunLoop::main().useVirtualClock(0.0);
        // Two inputs of one name (the second the default), one more input, two outputs.
        std::vector<audio::VirtualDevice> devices = {
            device(1, "Line In", true, false),    device(2, "Line In", true, false, true),
            device(3, "USB Mic", true, false),    device(4, "Speakers", false, true, false, true),
            device(5, "Headphones", false, true),
        };
        audio::useAudioSystem(std::make_unique<audio::VirtualAudioSystem>(devices, true));
        SoundMonitorControllerX = 0;
        PlayOrStopX = 0;
        InputDeviceIDX = OutputDeviceIDX = 0;
        NoSoundOptput = 0;
        openFromBrainNote = 0;
        startSound = 0;
        sendrX = 0;
        boundsSoundMonitorControlWindowX = {};
        registerSoundMonitorInterface();
        auto& hooks = documentHooks();
        hooks.runAppCommand = [this](const std::string& c) {
            commands.push_back(c);
            return c != failing;
        };
        hooks.SimpleRunAppleScript = [this](const std::string& s) {
            scripts.push_back(s);
            return 0;
        };
    }
    void TearDown() override {
        while (openSoundMonitorCount() > 0) soundMonitor(0)->RerizEreriMonitorControlWindow->close();
        platform::RunLoop::main().advance(0.1);
        resetDocumentHooks();
        audio::useAudioSystem(nullptr);
        platform::RunLoop::main().reset();
        SoundMonitorControllerX = 0;
        startSound = 0;
    }
    static CAPlayThroughController* open() {
        EXPECT_TRUE(platform::InterfaceRegistry::shared().load("PlayThroughAM"));
        return soundMonitor(openSoundMonitorCount() - 1);
    }
    std::vector<std::string> commands, scripts;
    std::string failing;
};

}  // namespace

TEST_F(MonitorTest, FirstLaunchTakesTheFirstListedDevicesStopped) {
    CAPlayThroughController* m = open();
    ASSERT_TRUE(m->isActive());
    EXPECT_EQ(SoundMonitorControllerX, 1);
    // The menus first showed the default devices; the stored index 0 then chose the
    // first listed ones, and the engine was rebuilt for them, stopped.
    EXPECT_EQ(m->mInputDevices->indexOfSelectedItem(), 0);
    EXPECT_EQ(m->inputDevice, 1u);
    EXPECT_EQ(m->outputDevice, 4u);
    ASSERT_TRUE(m->host()->PlayThroughExists());
    EXPECT_FALSE(m->host()->IsRunning());
    EXPECT_EQ(m->mStartButton->title(), "   Start Play Through");
    // Two devices of one name: the second carries a blank.
    EXPECT_EQ(m->mInputDevices->itemAtIndex(0)->title(), "Line In");
    EXPECT_EQ(m->mInputDevices->itemAtIndex(1)->title(), "Line In ");
    // Placed at the top left, 636 × 90.
    EXPECT_EQ(boundsSoundMonitorControlWindow.x, 3);
    EXPECT_EQ(boundsSoundMonitorControlWindow.width, 636);
    EXPECT_EQ(boundsSoundMonitorControlWindow.height, 90);
    EXPECT_EQ(m->RerizEreriMonitorControlWindow->frame().size.height, 90);
}

TEST_F(MonitorTest, StoredStateComesBackAndBadIndexesSelectNothing) {
    InputDeviceIDX = 2;
    OutputDeviceIDX = 7;  // past the list
    PlayOrStopX = 1;
    NoSoundOptput = 1;
    CAPlayThroughController* m = open();
    EXPECT_EQ(m->inputDevice, 3u);
    EXPECT_EQ(m->outputDevice, 4u);  // the default stays
    EXPECT_TRUE(m->host()->IsRunning());
    EXPECT_EQ(startSound.load(), 1);
    EXPECT_EQ(m->mStartButton->title(), "  Press to Stop");
    EXPECT_FALSE(m->mProgress->isHidden());
    EXPECT_EQ(m->mNoOutputButton->state(), 1);
}

TEST_F(MonitorTest, ABrainNoteReopensTheWindowWhereAndAsItWasSaved) {
    CAPlayThroughController* first = open();
    first->startStop();
    // What the document reader does: the active window closes, the stored rows and
    // frame come back, and the window loads again while the note opens.
    platform::NotificationCenter::defaultCenter().post("CloseSoundMonitorControlWindow");
    EXPECT_EQ(SoundMonitorControllerX, 0);
    platform::RunLoop::main().advance(0.1);
    InputDeviceIDX = 1;
    OutputDeviceIDX = 1;
    PlayOrStopX = 1;
    NoSoundOptput = 0;
    boundsSoundMonitorControlWindow = {200, 300, 636, 90};
    openFromBrainNote = 1;
    CAPlayThroughController* m = open();
    openFromBrainNote = 0;
    ASSERT_TRUE(m->isActive());
    EXPECT_EQ(m->inputDevice, 2u);
    EXPECT_EQ(m->outputDevice, 5u);
    EXPECT_TRUE(m->host()->IsRunning());
    EXPECT_EQ(m->mNoOutputButton->state(), 0);
    EXPECT_EQ(m->RerizEreriMonitorControlWindow->frame().origin.x, 200);
    EXPECT_EQ(m->RerizEreriMonitorControlWindow->frame().origin.y, 300);
}

TEST_F(MonitorTest, ChoosingDevices) {
    CAPlayThroughController* m = open();
    m->startStop();
    ASSERT_TRUE(m->host()->IsRunning());
    // The device in use: nothing changes, it keeps playing.
    m->mInputDevices->selectItemAtIndex(0);
    m->inputDeviceSelected(m->mInputDevices);
    EXPECT_TRUE(m->host()->IsRunning());
    // The second "Line In" is its own device: stopped and rebuilt for it.
    m->mInputDevices->selectItemAtIndex(1);
    m->inputDeviceSelected(m->mInputDevices);
    EXPECT_EQ(m->inputDevice, 2u);
    EXPECT_EQ(InputDeviceIDX, 1);
    EXPECT_FALSE(m->host()->IsRunning());
    EXPECT_EQ(PlayOrStopX, 0);
    EXPECT_EQ(startSound.load(), 0);
    m->mOutputDevices->selectItemAtIndex(1);
    m->outputDeviceSelected(m->mOutputDevices);
    EXPECT_EQ(m->outputDevice, 5u);
    EXPECT_EQ(OutputDeviceIDX, 1);
}

TEST_F(MonitorTest, ASecondWindowStaysInert) {
    CAPlayThroughController* first = open();
    CAPlayThroughController* second = open();
    EXPECT_TRUE(first->isActive());
    EXPECT_FALSE(second->isActive());
    EXPECT_EQ(second->host(), nullptr);
    // Its close leaves the active one as it is; the active one's close frees the slot.
    second->RerizEreriMonitorControlWindow->close();
    EXPECT_EQ(SoundMonitorControllerX, 1);
    {
        platform::LogCapture log;
        first->RerizEreriMonitorControlWindow->close();
        EXPECT_NE(log.text().find("dealloc SoundMonitor Contller"), std::string::npos);
    }
    EXPECT_EQ(SoundMonitorControllerX, 0);
    platform::RunLoop::main().advance(0.1);
    EXPECT_TRUE(open()->isActive());
}

TEST_F(MonitorTest, OutputSwitchAndSize) {
    CAPlayThroughController* m = open();
    struct Case {
        int from, first, second;
    };
    for (const Case c : {Case{0, 1, 0}, Case{1, 0, 1}, Case{5, 0, 1}}) {
        NoSoundOptput = c.from;
        m->NoOutput(nullptr);
        EXPECT_EQ(NoSoundOptput.load(), c.first);
        EXPECT_EQ(m->mNoOutputButton->state(), c.first);
        m->NoOutput(nullptr);
        EXPECT_EQ(NoSoundOptput.load(), c.second);
    }
    m->setNoOutput(1);
    m->setNoOutput(2);  // neither on nor off
    EXPECT_EQ(m->mNoOutputButton->state(), 1);

    const platform::Rect before = m->RerizEreriMonitorControlWindow->frame();
    m->setWindowSize(nullptr);
    EXPECT_EQ(m->RerizEreriMonitorControlWindow->frame().size.height, 105);
    m->setWindowSize(nullptr);
    const platform::Rect after = m->RerizEreriMonitorControlWindow->frame();
    EXPECT_EQ(after.size.height, 180);
    EXPECT_EQ(after.origin.x, before.origin.x);
    EXPECT_EQ(after.size.width, before.size.width);
}

TEST_F(MonitorTest, TestSignalsGoToTheSoundAnalysis) {
    CAPlayThroughController* m = open();
    fftpSound = 512;
    mSampleRateSound = 44100;
    m->chooseMenuItem(MonitorMenu::Level, 5);  // 1 V
    m->chooseMenuItem(MonitorMenu::Phase, 9);  // 180
    EXPECT_EQ(SoundPhaseN.load(), 180);
    startGetFromBuffer = 0;
    m->chooseMenuItem(MonitorMenu::Sine, 6);  // the 440 Hz item passes 439
    EXPECT_EQ(startGetFromBuffer.load(), 1);
    const float amplitude = 1000 * 0.1085f / 100;
    EXPECT_NEAR(outputBuffer[10], amplitude * std::sin(10 * 439.0f / 7000), 1e-5);
    // d = int(44100 / 439 / 72 × 180 / 5) zeros before the right side's sine.
    const int d = static_cast<int>((44100.0f / 439.0f / 72.0f) * (180.0f / 5.0f));
    EXPECT_EQ(outputBufferR[d - 1], 0.0f);
    // One check mark per group.
    for (int i = 0; i < 14; ++i) EXPECT_EQ(m->menuItem(MonitorMenu::Sine, i)->state(), i == 6 ? 1 : 0) << i;
    EXPECT_EQ(m->menuItem(MonitorMenu::Level, 5)->state(), 1);
    startGetFromBuffer = 0;
}

TEST_F(MonitorTest, PublishingItemsPostTheirNotifications) {
    CAPlayThroughController* m = open();
    std::vector<std::string> posted;
    auto& center = platform::NotificationCenter::defaultCenter();
    for (const char* name :
         {"setDistributeONXNotification", "setDistributeOFFXNotification", "setShowPulviNotifications"})
        center.addObserver(&posted, name,
                           [&posted](const platform::Notification& n) { posted.push_back(n.name); });
    m->chooseMenuItem(MonitorMenu::Publish, 0);
    EXPECT_EQ(m->menuItem(MonitorMenu::Publish, 0)->state(), 1);
    m->chooseMenuItem(MonitorMenu::Publish, 1);
    EXPECT_EQ(m->menuItem(MonitorMenu::Publish, 0)->state(), 0);
    EXPECT_EQ(m->menuItem(MonitorMenu::Publish, 1)->state(), 1);
    m->chooseMenuItem(MonitorMenu::Publish, 2);
    EXPECT_EQ(m->menuItem(MonitorMenu::Publish, 1)->state(), 1);
    center.removeObserver(&posted);
    EXPECT_EQ(posted,
              (std::vector<std::string>{"setDistributeONXNotification", "setDistributeOFFXNotification",
                                        "setShowPulviNotifications"}));
}

TEST_F(MonitorTest, LaunchersAndScripts) {
    CAPlayThroughController* m = open();
    EXPECT_TRUE(m->launch("startAudioSpectrumMonitor"));
    EXPECT_TRUE(m->launch("startQCSoundgraphWithText16"));
    EXPECT_TRUE(m->launch("ShowAllRerizEreriQCTo1920_1080"));
    EXPECT_FALSE(m->launch("noSuchLauncher"));
    EXPECT_EQ(commands, (std::vector<std::string>{"startAudioSpectrumMonitor", "startQCSoundgraphWithText16",
                                                  "closeSoundWindows", "startAudioRawwaveMonitor",
                                                  "startAudioBargraphMonitor", "startAudioSpectrumMonitor",
                                                  "startQCSoundgraph32"}));
    // A preset stops at the first window that fails.
    commands.clear();
    failing = "startAudioBargraphMonitor";
    EXPECT_FALSE(m->launch("ShowAllRerizEreriTo2560_1440"));
    EXPECT_EQ(commands, (std::vector<std::string>{"closeSoundWindows", "startAudioRawwaveMonitor",
                                                  "startAudioBargraphMonitor"}));

    m->setSave(nullptr);
    m->setSaveAs(nullptr);
    m->showXeloMenu();
    EXPECT_EQ(scripts,
              (std::vector<std::string>{
                  "tell application \"Xelo\"\ntry\nset myName to name of the first document\nsave document "
                  "myName\nend try\nend tell",
                  "tell application \"Xelo\"\ntry\nset myName to name of the first document\nclose the "
                  "window myName\nend try\nend tell",
                  "tell application \"Xelo\"\ntry\nmake new document at the end of documents\nsave "
                  "document \"Untitled\"\nend try\nend tell",
                  "tell application  \"Xelo\"\ntry\nactivate\nend try\nend tell"}));
}

TEST_F(MonitorTest, AWindowWithoutAnEngineStaysStopped) {
    audio::useAudioSystem(
        std::make_unique<audio::VirtualAudioSystem>(std::vector<audio::VirtualDevice>{}, true));
    platform::LogCapture log;
    CAPlayThroughController* m = open();
    EXPECT_NE(log.text().find("ERROR: playThroughHost init failed!"), std::string::npos);
    const int beeps = platform::beepCount();
    m->startStop();
    EXPECT_EQ(platform::beepCount(), beeps + 1);
    EXPECT_EQ(PlayOrStopX, 0);
    EXPECT_EQ(m->mStartButton->title(), "   Start Play Through");
}

// Empty device lists say nothing by themselves: one line beside them says which side has
// no device, and none is there while both have one.
TEST_F(MonitorTest, ALineBesideTheDeviceListsSaysWhenNoDeviceIsThere) {
    auto line = [](CAPlayThroughController* m) {
        auto* f = m->RerizEreriMonitorControlWindow->contentView().find<platform::TextField>("noSoundDevice");
        return f ? f->stringValue() : std::string();
    };
    EXPECT_EQ(line(open()), "");
    const struct {
        std::vector<audio::VirtualDevice> devices;
        const char* text;
    } cases[] = {
        {{}, "No sound device was found"},
        {{device(1, "Speakers", false, true, false, true)}, "No sound input device was found"},
        {{device(1, "Line In", true, false, true)}, "No sound output device was found"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        while (openSoundMonitorCount() > 0) soundMonitor(0)->RerizEreriMonitorControlWindow->close();
        SoundMonitorControllerX = 0;
        audio::useAudioSystem(std::make_unique<audio::VirtualAudioSystem>(c.devices, true));
        CAPlayThroughController* m = open();
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(line(m), c.text);
        // Said once, in the window's first rows, which its smallest size still shows.
        auto* f = m->RerizEreriMonitorControlWindow->contentView().find<platform::TextField>("noSoundDevice");
        const double top = m->RerizEreriMonitorControlWindow->contentView().frame().size.height;
        EXPECT_GE(f->frame().minY(), top - 90 + platform::kTitleBarHeight);
    }
}

class MonitorScreen : public ::testing::TestWithParam<ScreenSize> {};

TEST_P(MonitorScreen, ShowsDevicesAndLaunchers) {
    if (!xvfbInstalled()) GTEST_SKIP() << "Xvfb is not installed";
    const ScreenSize shot = GetParam();
    const std::filesystem::path dir = testOutputFolder("sound-control");
    const std::filesystem::path png = dir / ("sound-monitor-" + shot.name() + ".png");
    std::filesystem::remove(png);
    const std::string commands =
        "frames 10\nclose \"Control Panel\"\nclose \"Device\"\nclose \"Rawwave Window\"\n"
        "load PlayThroughAM\nframes 10\nwindows\n"
        "screenshot \"" +
        png.string() + "\"\nquit\n";
    int status = -1;
    const std::string output = runXeloOnScreen(dir.string(), "sound-monitor", shot.width, shot.height,
                                               commands, "--simulate", status);
    SCOPED_TRACE(output);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_NE(output.find("GUI: window RerizEreri Monitor Control\n"), std::string::npos);
    auto image = platform::readPNG(png.string());
    ASSERT_TRUE(image) << "no screenshot at " << png;
    EXPECT_EQ(image->width, shot.width);
}

INSTANTIATE_TEST_SUITE_P(Sizes, MonitorScreen, ::testing::ValuesIn(kScreenSizes),
                         [](const auto& info) { return info.param.name(); });
