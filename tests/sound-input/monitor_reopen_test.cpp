// A brain note brings the sound monitor back: the note is saved and read by the document
// writer and reader with the real settings groups, and the monitor window is the real one
// on in-process sound devices.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "desktop/acquisition/globals.h"
#include "desktop/analysis/globals.h"
#include "desktop/document/document.h"
#include "desktop/document/format.h"
#include "desktop/document/globals.h"
#include "desktop/document/hooks.h"
#include "desktop/document/settings_groups.h"
#include "desktop/document/window_state.h"
#include "desktop/settings/groups.h"
#include "desktop/sound-control/CAPlayThroughController.h"
#include "desktop/sound-input/globals.h"
#include "platform/appkit/interface.h"
#include "platform/audio/virtual_system.h"
#include "platform/foundation/log.h"
#include "platform/foundation/runloop.h"
#include "tests/support/test_output.h"

namespace audio = platform::audio;

namespace {

audio::VirtualDevice device(uint32_t id, const std::string& name, bool in, bool defaultDevice = false) {
    audio::VirtualDevice d;
    d.info.id = id;
    d.info.name = name;
    d.info.inputChannels = in ? 2 : 0;
    d.info.outputChannels = in ? 0 : 2;
    d.info.defaultInput = in && defaultDevice;
    d.info.defaultOutput = !in && defaultDevice;
    return d;
}

class MonitorReopenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::RunLoop::bindMainThread();
        platform::RunLoop::main().reset();
        platform::RunLoop::main().useVirtualClock(0.0);
        // Menu index 0 of each list is the first device listed; the defaults come second.
        audio::useAudioSystem(std::make_unique<audio::VirtualAudioSystem>(
            std::vector<audio::VirtualDevice>{device(1, "Line In", true), device(2, "Mic", true, true),
                                              device(3, "USB Mic", true), device(4, "Speakers", false, true),
                                              device(5, "Headphones", false)},
            true));
        registerSoundMonitorInterface();
        // Only the sound set-up group travels, so the note changes nothing else.
        for (const SettingsGroupInfo& g : settingsGroups()) switches_.push_back({*g.saveSwitch, *g.loadSwitch});
        for (const SettingsGroupInfo& g : settingsGroups()) *g.saveSwitch = *g.loadSwitch = 0;
        setSoundSetupWindowSaveX = setSoundSetupWindowX = 1;
        clearSettingsGroups();
        settings::registerSettingsGroups();
        resetDocumentHooks();
        documentHooks().SimpleRunAppleScript = [](const std::string&) { return 0; };
        std::filesystem::create_directories(folder_);
        documentHooks().preferencesFolder = [this] { return folder_.string(); };
        applicationisOpened_ = applicationisOpened;
        applicationisOpened = 1;
        resetMonitorState();
    }
    void TearDown() override {
        while (openSoundMonitorCount() > 0) soundMonitor(0)->RerizEreriMonitorControlWindow->close();
        platform::RunLoop::main().advance(0.1);
        registerSoundMonitorInterface();
        resetDocumentHooks();
        clearSettingsGroups();
        const auto groups = settingsGroups();
        for (size_t k = groups.size(); k-- > 0;) {
            *groups[k].saveSwitch = switches_[k].first;
            *groups[k].loadSwitch = switches_[k].second;
        }
        applicationisOpened = applicationisOpened_;
        XeloversionTextStr = "5.1.1.5";
        doc.reset();
        resetMonitorState();
        audio::useAudioSystem(nullptr);
        platform::RunLoop::main().reset();
        std::filesystem::remove_all(folder_);
    }
    static void resetMonitorState() {
        SoundMonitorControllerX = 0;
        PlayOrStopX = 0;
        InputDeviceIDX = OutputDeviceIDX = 0;
        NoSoundOptput = 0;
        openFromBrainNote = 0;
        startSound = 0;
    }

    // The monitor as the menu opens it: the first listed devices, stopped.
    static CAPlayThroughController* openMonitor() {
        EXPECT_TRUE(platform::InterfaceRegistry::shared().load("PlayThroughAM"));
        CAPlayThroughController* m = soundMonitor(openSoundMonitorCount() - 1);
        EXPECT_TRUE(m->isActive());
        EXPECT_EQ(m->inputDevice, 1u);
        EXPECT_EQ(m->outputDevice, 4u);
        return m;
    }
    // A brain note as a program of that version writes it.
    static platform::Data saveNote(const char* version) {
        XeloversionTextStr = version;
        Xelo4DrawDocument writer;
        auto bytes = writer.dataOfType(Xelo4DrawDocumentType, nullptr);
        XeloversionTextStr = "5.1.1.5";
        EXPECT_TRUE(bytes);
        return bytes ? *bytes : platform::Data();
    }
    static bool readNote(const platform::Data& bytes) {
        Xelo4DrawDocument reader;
        const bool read = reader.readFromData(bytes, Xelo4DrawDocumentType, nullptr);
        platform::RunLoop::main().advance(0.1);
        return read;
    }

    // The all-preference file as a program of that version writes and then reads it.
    static bool saveAllPreferences(const char* version) {
        XeloversionTextStr = version;
        const bool saved = Xelo4DrawDocument::sharedXelo4DrawDocument().saveDataForAllPreference(kPreferenceFile);
        XeloversionTextStr = "5.1.1.5";
        return saved;
    }
    static void readAllPreferences() {
        Xelo4DrawDocument::sharedXelo4DrawDocument().openDataForAllPreference(kPreferenceFile);
        platform::RunLoop::main().advance(0.1);
    }
    static constexpr const char* kPreferenceFile = "sound-monitor.plist";
    const std::filesystem::path folder_ = testFolder() / "monitor-reopen";

  private:
    std::vector<std::pair<int, int>> switches_;
    int applicationisOpened_ = 0;
};

}  // namespace

// With a monitor open, or none: the note's monitor comes back playing on the note's devices
// with its output switch. Where none was open it also takes the note's frame (an open one
// leaves its own frame behind as it closes).
TEST_F(MonitorReopenTest, ANoteOfAMonitorSetUpReopensItPlayingOnItsDevices) {
    for (const bool monitorOpen : {true, false}) {
        SCOPED_TRACE(monitorOpen ? "a monitor open" : "none open");
        if (monitorOpen) openMonitor();
        InputDeviceIDX = 2;   // USB Mic
        OutputDeviceIDX = 1;  // Headphones
        PlayOrStopX = 1;
        NoSoundOptput = 1;
        SoundMonitorControllerX = 1;
        boundsSoundMonitorControlWindow = {200, 300, 636, 90};
        const platform::Data note = saveNote("5.0.2.5");
        InputDeviceIDX = OutputDeviceIDX = 0;
        PlayOrStopX = 0;
        NoSoundOptput = 0;
        SoundMonitorControllerX = monitorOpen ? 1 : 0;
        boundsSoundMonitorControlWindow = {10, 10, 636, 90};

        platform::LogCapture log;
        ASSERT_TRUE(readNote(note));
        EXPECT_NE(log.text().find("put setSound only up 40953-A\n"), std::string::npos);
        EXPECT_EQ(log.text().find("dealloc SoundMonitor Contller") != std::string::npos, monitorOpen)
            << "an open monitor closes first";
        ASSERT_EQ(openSoundMonitorCount(), 1u);
        CAPlayThroughController* m = soundMonitor(0);
        ASSERT_TRUE(m->isActive());
        EXPECT_EQ(SoundMonitorControllerX, 1);
        EXPECT_EQ(m->inputDevice, 3u);
        EXPECT_EQ(m->outputDevice, 5u);
        ASSERT_NE(m->host(), nullptr);
        EXPECT_TRUE(m->host()->IsRunning());
        EXPECT_EQ(startSound.load(), 1);
        EXPECT_EQ(m->mNoOutputButton->state(), 1);
        EXPECT_EQ(NoSoundOptput.load(), 1);
        if (!monitorOpen) {
            EXPECT_EQ(m->RerizEreriMonitorControlWindow->frame().origin.x, 200);
            EXPECT_EQ(m->RerizEreriMonitorControlWindow->frame().origin.y, 300);
        }

        m->RerizEreriMonitorControlWindow->close();
        platform::RunLoop::main().advance(0.1);
        resetMonitorState();
    }
}

// A note older than the output switch, or one whose monitor was not set up, leaves the
// open monitor playing on its own devices.
TEST_F(MonitorReopenTest, NotesThatReopenNothingLeaveTheOpenMonitorAsItIs) {
    struct Case {
        const char* version;
        int monitorFlag;
    };
    for (const Case& c : {Case{"5.0.2.4", 1}, Case{"5.0.2.5", 0}}) {
        SCOPED_TRACE(std::string(c.version) + " flag " + std::to_string(c.monitorFlag));
        CAPlayThroughController* m = openMonitor();
        m->startStop();
        ASSERT_TRUE(m->host()->IsRunning());
        InputDeviceIDX = 2;
        OutputDeviceIDX = 1;
        SoundMonitorControllerX = c.monitorFlag;
        const platform::Data note = saveNote(c.version);
        SoundMonitorControllerX = 1;

        platform::LogCapture log;
        ASSERT_TRUE(readNote(note));
        EXPECT_EQ(log.text().find("dealloc SoundMonitor Contller"), std::string::npos);
        ASSERT_EQ(openSoundMonitorCount(), 1u);
        EXPECT_EQ(soundMonitor(0), m);
        EXPECT_EQ(m->inputDevice, 1u);
        EXPECT_EQ(m->outputDevice, 4u);
        EXPECT_TRUE(m->host()->IsRunning());

        m->RerizEreriMonitorControlWindow->close();
        platform::RunLoop::main().advance(0.1);
        resetMonitorState();
    }
}

TEST_F(MonitorReopenTest, AMissingMonitorBuilderLogsBeepsAndEndsTheRead) {
    openMonitor();
    const platform::Data note = saveNote("5.0.2.5");
    platform::InterfaceRegistry::shared().remove("PlayThroughAM");
    const int beeps = platform::beepCount();
    platform::LogCapture log;
    EXPECT_FALSE(readNote(note));
    EXPECT_NE(log.text().find("Failed to load PlayThroughAM.nib\n"), std::string::npos);
    EXPECT_EQ(platform::beepCount(), beeps + 1);
    EXPECT_EQ(openSoundMonitorCount(), 0u) << "the open monitor was asked to close first";
    EXPECT_EQ(SoundMonitorControllerX, 0);
}

// The all-preference file brings the monitor back the same way, from the same version on.
TEST_F(MonitorReopenTest, AnAllPreferenceFileReopensTheMonitorFromItsVersionOn) {
    struct Case {
        const char* version;
        bool reopens;
    };
    for (const Case& c : {Case{"5.0.2.4", false}, Case{"5.0.2.5", true}}) {
        SCOPED_TRACE(c.version);
        CAPlayThroughController* open = openMonitor();
        InputDeviceIDX = 1;   // Mic
        OutputDeviceIDX = 1;  // Headphones
        PlayOrStopX = 1;
        NoSoundOptput = 1;
        SoundMonitorControllerX = 1;
        ASSERT_TRUE(saveAllPreferences(c.version));
        InputDeviceIDX = OutputDeviceIDX = 0;
        PlayOrStopX = 0;
        NoSoundOptput = 0;

        platform::LogCapture log;
        readAllPreferences();
        EXPECT_NE(log.text().find("put setSound only up 40953-C\n"), std::string::npos);
        EXPECT_EQ(log.text().find("dealloc SoundMonitor Contller") != std::string::npos, c.reopens);
        ASSERT_EQ(openSoundMonitorCount(), 1u);
        CAPlayThroughController* m = soundMonitor(0);
        EXPECT_EQ(m != open, c.reopens);
        EXPECT_EQ(m->inputDevice, c.reopens ? 2u : 1u);
        EXPECT_EQ(m->outputDevice, c.reopens ? 5u : 4u);
        EXPECT_EQ(m->host() && m->host()->IsRunning(), c.reopens);
        if (c.reopens) {
            EXPECT_EQ(m->mNoOutputButton->state(), 1);
        }

        m->RerizEreriMonitorControlWindow->close();
        platform::RunLoop::main().advance(0.1);
        resetMonitorState();
    }
}
