// Window commands: the opener table (interface and the switches its builder sees), the
// conditions and extra steps, failed loads, speech families and close-all scripts.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "desktop/display-kit/globals.h"
#include "desktop/document/registry.h"
#include "desktop/document/window_state.h"
#include "desktop/graphs/front_globals.h"
#include "desktop/graphs/globals.h"
#include "desktop/network/globals.h"
#include "desktop/preferences/globals.h"
#include "desktop/shell/globals.h"
#include "desktop/shell/shell_hooks.h"
#include "desktop/spectrum2d/AM2DSpectrumAppController.h"
#include "desktop/spectrum2d/AM2DSpectrumGLView.h"
#include "desktop/spectrum3d/AM3DSpectrumAppController.h"
#include "desktop/speech/globals.h"
#include "platform/appkit/interface.h"
#include "platform/foundation/log.h"
#include "platform/foundation/notification.h"
#include "tests/shell/command_fixture.h"

namespace {

// The switches a window would read when it wakes.
struct Seen {
    std::string interface;
    int rawFront, barFront, spectrumFront, stereo, fftFront, stereo3D, qc, qcSound, round, fsPath;
};

Seen snapshot(const std::string& interface) {
    return {interface,
            showAMRawwaveGraphFront,
            showAM2DBarGarphFront,
            showAM2DSpectrumFront,
            stereoView,
            showFFTPanelFront,
            stereoView3D,
            QCgraphWithText,
            QCSoundgraphWithText,
            WindowModeX,
            fsPath};
}

int valueOf(const Seen& s, WindowSwitch which) {
    switch (which) {
        case WindowSwitch::rawFront: return s.rawFront;
        case WindowSwitch::barFront: return s.barFront;
        case WindowSwitch::spectrumFront: return s.spectrumFront;
        case WindowSwitch::stereo: return s.stereo;
        case WindowSwitch::fftFront: return s.fftFront;
        case WindowSwitch::stereo3D: return s.stereo3D;
        case WindowSwitch::qc: return s.qc;
        case WindowSwitch::qcSound: return s.qcSound;
        case WindowSwitch::roundMode: return s.round;
        case WindowSwitch::none: break;
    }
    return -1;
}

class WindowCommands : public CommandTest {
  protected:
    std::vector<Seen> loads;
    std::set<std::string> missing;  // interfaces whose builder fails (is not there)

    void SetUp() override {
        CommandTest::SetUp();
        for (const WindowOpener& o : AMAppController::windowOpeners()) registerRecorder(o.interface);
        for (const char* extra :
             {"AM2DSpectrum", "MainMenuSpeechBS1", "MainMenuSpeechBS2", "MainMenuSpeechBS3",
              "MainMenuSpeechBS4", "MainMenuSpeechBS5", "MainMenuSpeechBS6", "MainMenuSpeechBS7",
              "MainMenuSpeechBS8", "AMDownload"})
            registerRecorder(extra);
        showAMVideoX = 0;
        SoundMonitorControllerX = 0;
        Open3DWaterFall = 0;
        firsttimeOpenSoundWaterfallBS = 1;
        for (int& f : MainMenuSpeechBSwindow) f = 0;
        for (int& f : MainMenuSpeechBSsoundwindow) f = 0;
        for (int& f : MainMenuSpeechBSEEGwindow) f = 0;
    }
    void TearDown() override {
        for (const WindowOpener& o : AMAppController::windowOpeners())
            platform::InterfaceRegistry::shared().remove(o.interface);
        resetShellHooks();
        CommandTest::TearDown();
    }
    void registerRecorder(const std::string& name) {
        platform::InterfaceRegistry::shared().add(name, [this, name] { loads.push_back(snapshot(name)); });
    }
    void remove(const std::string& name) { platform::InterfaceRegistry::shared().remove(name); }
    std::vector<std::string> interfaces() const {
        std::vector<std::string> out;
        for (const Seen& s : loads) out.push_back(s.interface);
        return out;
    }
};

std::string closeScript(const std::string& title) {
    return "tell application \"Xelo\"\ntry\nclose the window \"" + title + "\"\nend try\nend tell";
}

}  // namespace

TEST_F(WindowCommands, EveryOpenerLoadsItsInterfaceAfterSettingItsSwitches) {
    int compositions = 0;
    std::set<std::string> commands;
    for (const WindowOpener& o : AMAppController::windowOpeners()) {
        SCOPED_TRACE(o.command);
        EXPECT_TRUE(commands.insert(o.command).second);
        compositions += std::string_view(o.command).starts_with("startQC");
        // Values the row does not set must come through unchanged: start from others.
        showAMRawwaveGraphFront = showAM2DBarGarphFront = showAM2DSpectrumFront = stereoView = 9;
        showFFTPanelFront = stereoView3D = QCgraphWithText = QCSoundgraphWithText = 9;
        loads.clear();
        firsttimeOpenSoundWaterfallBS = 0;                     // the first-open rule has its own test
        if (o.rule == WindowOpenRule::newBrainNote) continue;  // a note, not a load: below
        EXPECT_TRUE(menu->openWindow(o.command));
        ASSERT_EQ(loads.size(), 1u);
        EXPECT_EQ(loads[0].interface, o.interface);
        for (const auto& [which, value] : o.switches)
            if (which != WindowSwitch::none) {
                EXPECT_EQ(valueOf(loads[0], which), value);
            }
    }
    EXPECT_EQ(compositions, 37);
    EXPECT_FALSE(menu->openWindow("noSuchCommand"));

    // Spot checks of the table against the literal values.
    struct Case {
        const char* command;
        const char* interface;
        WindowSwitch which;
        int value;
    };
    const Case cases[] = {
        {"showAM2DSpectrumFrontStereo", "AM2DSpectrum", WindowSwitch::stereo, 1},
        {"showFFTPanelFrontStereo", "AM3DSpectrum", WindowSwitch::stereo3D, 1},
        {"showFFTPanel", "AM3DSpectrum", WindowSwitch::fftFront, 0},
        {"startQCgraph64", "AMGraphBMainMenu", WindowSwitch::qc, 5},
        {"startQCgraphWithTextBS", "AMGraphBSMainMenu", WindowSwitch::qc, 0},
        {"startQCSoundgraphWithTextC", "AMGraphSoundMainMenu", WindowSwitch::qcSound, 8},
        {"startQCSoundgraphBS", "AMGraphSoundBSBMainMenu", WindowSwitch::qcSound, 0},
        {"showFrontWindowWaveE2", "AMRoundWindow", WindowSwitch::roundMode, 7},
        {"showAMRawwaveGraphFront", "AMRawwaveGraph", WindowSwitch::rawFront, 1},
    };
    for (const Case& c : cases) {
        loads.clear();
        menu->openWindow(c.command);
        ASSERT_EQ(loads.size(), 1u) << c.interface;
        EXPECT_EQ(loads[0].interface, c.interface);
        EXPECT_EQ(valueOf(loads[0], c.which), c.value) << c.interface;
    }
    // startQCgraph keeps the choice it finds.
    QCgraphWithText = 5;
    loads.clear();
    menu->startQCgraph(nullptr);
    EXPECT_EQ(loads.at(0).qc, 5);
}

TEST_F(WindowCommands, ConditionsAndExtraSteps) {
    menu->showAMRawwaveGraph(nullptr);
    menu->showAMRawwaveGraph(nullptr);
    EXPECT_EQ(interfaces(), (std::vector<std::string>{"AMRawwaveGraph", "AMRawwaveGraph"}));

    // The video window and the sound monitor refuse while open.
    loads.clear();
    int options = 0;
    const int observer = 0;
    platform::NotificationCenter::defaultCenter().addObserver(
        &observer, "setOptionNotification", [&](const platform::Notification&) { ++options; });
    showAMVideoX = 1;
    SoundMonitorControllerX = 1;
    menu->showAMVideo(nullptr);
    menu->startAudioMonitor(nullptr);
    EXPECT_TRUE(loads.empty());
    showAMVideoX = 0;
    SoundMonitorControllerX = 0;
    {
        platform::LogCapture log;
        menu->showAMVideo(nullptr);
        menu->startAudioMonitor(nullptr);
        EXPECT_NE(log.text().find("awakeFromNib  CAPlayThrough"), std::string::npos);
    }
    EXPECT_EQ(interfaces(), (std::vector<std::string>{"MainMenuTV", "PlayThroughAM"}));
    EXPECT_EQ(options, 2);
    platform::NotificationCenter::defaultCenter().removeObserver(&observer);

    // The video mixer opens the event monitor first, whatever it answers.
    int monitors = 0;
    shellHooks().DomainEventMonitor = [&] { return ++monitors, 0; };
    loads.clear();
    menu->showVideoMixer(nullptr);
    EXPECT_EQ(monitors, 1);
    EXPECT_EQ(interfaces(), (std::vector<std::string>{"AMVideoMixer"}));

    // A note window belongs to a note: the command makes an untitled one in front, whose
    // window the editor opens.
    DocumentRegistry::shared().reset();
    const DocumentRegistry::WindowLinks links = DocumentRegistry::shared().windowLinks;
    std::vector<std::string> noteWindows;
    DocumentRegistry::shared().windowLinks.opened = [&](const auto&, const std::string& name) {
        noteWindows.push_back(name);
    };
    loads.clear();
    menu->showSelectDrawWindow(nullptr);
    menu->showSelectDrawWindow(nullptr);
    EXPECT_TRUE(loads.empty());
    EXPECT_EQ(noteWindows, (std::vector<std::string>{"Untitled", "Untitled 2"}));
    EXPECT_EQ(DocumentRegistry::shared().names(), (std::vector<std::string>{"Untitled 2", "Untitled"}));
    DocumentRegistry::shared().windowLinks = {};
    DocumentRegistry::shared().reset();
    DocumentRegistry::shared().windowLinks = links;

    // The media browser starts at the root, and the choice goes back to the root after.
    fsPath = 3;
    loads.clear();
    menu->showSelectFilePanel(nullptr);
    EXPECT_EQ(loads.at(0).fsPath, 0);
    fsPath = 3;
    menu->showSelectFileRunPanel(nullptr);
    EXPECT_EQ(fsPath, 0);
}

TEST_F(WindowCommands, AFailedLoadLogsBeepsAndKeepsTheSwitches) {
    remove("AM3DSpectrum");
    showFFTPanelFront = stereoView3D = 0;
    const int beeps = platform::beepCount();
    platform::LogCapture log;
    EXPECT_FALSE(menu->openWindow("showFFTPanelFrontStereo"));
    EXPECT_NE(log.text().find("Failed to load AM3DSpectrum.nib"), std::string::npos);
    EXPECT_EQ(platform::beepCount(), beeps + 1);
    EXPECT_EQ(showFFTPanelFront, 1);
    EXPECT_EQ(stereoView3D, 1);
}

TEST_F(WindowCommands, TheSoundWaterfallsFirstOpeningBringsAWaterfallAlongOnce) {
    // The real sound 3D window; the 2D waterfall it brings along the first time is recorded.
    initbrainSWX();
    registerWaterfall3D();
    remove("AM3DSpectrum");
    // What documents save of the EEG 3D window stays as it was.
    const int eegOpen = Open3DWaterFallBS;
    const WindowFrame eegBounds = boundsWaterFallBS;
    selectXCHNX = 5;
    menu->startAudio3DSpectrumMonitor(nullptr);
    EXPECT_EQ(interfaces(), (std::vector<std::string>{"AM2DSpectrum"}));
    ASSERT_EQ(openSoundWaterfallBSWindowCount(), 1u);
    AM3DSpectrumAppController* sound = openSoundWaterfallBSWindow(0);
    EXPECT_EQ(sound->window()->title(), "RerizEreri WaterFallBS Window");
    EXPECT_TRUE(sound->window()->isVisible());
    // The EEG 3D window's close script leaves the sound window open.
    EXPECT_EQ(scripts->texts(), (std::vector<std::string>{closeScript("WaterfallBS Window")}));
    EXPECT_EQ(firsttimeOpenSoundWaterfallBS, 0);
    EXPECT_EQ(soundWaterfallBSOpen, 1);
    EXPECT_EQ(soundWaterfallBSShown.load(), 1);
    EXPECT_EQ(Open3DWaterFallBS, eegOpen);
    EXPECT_EQ(ShowWindow3DWaterFallBS.load(), 0);
    EXPECT_EQ(boundsWaterFallBS, eegBounds);
    EXPECT_EQ(selectXCHNX, 5);
    EXPECT_EQ(sound->popup->indexOfSelectedItem(), 0);  // both sound inputs and their coherence
    EXPECT_EQ(openWaterfallBSWindowCount(), 0u);

    loads.clear();
    scripts->clear();
    menu->startAudio3DSpectrumMonitor(nullptr);
    EXPECT_TRUE(loads.empty());
    EXPECT_EQ(openSoundWaterfallBSWindowCount(), 2u);
    EXPECT_EQ(scripts->count(), 0u);

    while (openSoundWaterfallBSWindowCount() > 0) openSoundWaterfallBSWindow(0)->window()->close();
    platform::RunLoop::main().advance(0.1);
    EXPECT_EQ(soundWaterfallBSOpen, 0);
    EXPECT_EQ(soundWaterfallBSShown.load(), 0);
    setWaterfallBSControls(&AM3DSpectrumAppController::sharedAM3DSpectrumAppController());
    selectXCHNX = 0;
}

TEST_F(WindowCommands, SpeechFamiliesOpenInOrderAndStopAtAFailingMember) {
    MainMenuSpeechBSwindow[1] = MainMenuSpeechBSwindow[2] = MainMenuSpeechBSwindow[3] = 1;
    remove("MainMenuSpeechBS5");
    menu->startSpeechBS(nullptr);
    EXPECT_EQ(interfaces(), (std::vector<std::string>{"MainMenuSpeechBS4"}));
    for (int n = 1; n <= 8; ++n) EXPECT_EQ(MainMenuSpeechBSwindow[n], n <= 4 ? 1 : 0) << n;
    menu->closeAllSpeechBS(nullptr);
    std::vector<std::string> expected;
    for (int n = 1; n <= 4; ++n)
        expected.push_back(closeScript("Brain Switch Mixer Speech Synthesizer Window " + std::to_string(n)));
    EXPECT_EQ(scripts->texts(), expected);
    for (int n = 1; n <= 8; ++n) EXPECT_EQ(MainMenuSpeechBSwindow[n], 0);

    // The neurofeedback family counts from 0; its files end in "eeg".
    scripts->clear();
    platform::InterfaceRegistry::shared().add("MainMenuSpeechBS0eeg", [] {});
    platform::InterfaceRegistry::shared().add("MainMenuSpeechBS1eeg", [] {});
    platform::InterfaceRegistry::shared().add("MainMenuSpeechBS2eeg", [] {});
    menu->startEEGSpeech(nullptr);
    EXPECT_EQ(MainMenuSpeechBSEEGwindow[0] + MainMenuSpeechBSEEGwindow[1] + MainMenuSpeechBSEEGwindow[2], 3);
    menu->closeAllEEGSpeech(nullptr);
    EXPECT_EQ(scripts->texts().back(), closeScript("EEG neurofeedback Speech Window 2"));
}

TEST_F(WindowCommands, CloseAllCommandsCloseByTitleAndResetTheCounters) {
    // Multi-application mode keeps the raw wave.
    ShowWindowRawwave = 1;
    setMultiApModeWhenOpenFileSaveX = 1;
    setDisableMultiApModeWhenOpenX = 0;
    menu->closeAllBrainWindow(1);
    EXPECT_EQ(scripts->count(), 0u);
    setDisableMultiApModeWhenOpenX = 1;
    menu->closeAllBrainWindow(1);
    EXPECT_EQ(scripts->texts(), (std::vector<std::string>{closeScript("Rawwave Window")}));
    setMultiApModeWhenOpenFileSaveX = 0;
    setDisableMultiApModeWhenOpenX = 0;
    ShowWindowRawwave = 0;

    // Three sound raw waves: ": 2" and ": 1" close, the counter goes to 0.
    scripts->clear();
    OpenRawwaveSound = 3;
    menu->closeAllRerizEreriWindow(1);
    EXPECT_EQ(scripts->texts(), (std::vector<std::string>{closeScript("RerizEreri Rawwave Window : 2"),
                                                          closeScript("RerizEreri Rawwave Window : 1")}));
    EXPECT_EQ(OpenRawwaveSound, 0);

    // Everything: the counters and the composition choice go back to 0.
    scripts->clear();
    QCgraphWithText = 5;
    OpenRawwave = 2;
    Open3DWaterFallBS = 1;
    closeAllWindowX = 0;
    menu->closeAllWindow(1);
    EXPECT_EQ(QCgraphWithText, 0);
    EXPECT_EQ(OpenRawwave, 0);
    EXPECT_EQ(Open3DWaterFallBS, 0);
    EXPECT_EQ(closeAllWindowX, 1);
    closeAllWindowX = 0;

    // The menu's sound close-all also quits the three instances.
    scripts->clear();
    runRerizEreriState[0] = runRerizEreriState[2] = 1;
    menu->MenucloseAllRerizEreriWindow(1);
    EXPECT_EQ(scripts->texts(), (std::vector<std::string>{
                                    "tell application  \"XelosoundA\"\ntry\nquit\nend try\nend tell",
                                    "tell application  \"XelosoundB\"\ntry\nquit\nend try\nend tell",
                                    "tell application  \"XelosoundC\"\ntry\nquit\nend try\nend tell",
                                }));
    EXPECT_EQ(runRerizEreriState[0] + runRerizEreriState[2], 0);
}

TEST_F(WindowCommands, SwitchesBesideTheWindowCommands) {
    menu->setStereo3EyeDistance(nullptr);
    EXPECT_EQ(StereoEyeDistance, 3);
    EXPECT_EQ(menu->menuItem(MenuOutlet::setStereo3EyeDistanceMenuItem)->state(), platform::NSOnState);
    menu->setStereo6EyeDistance(nullptr);
    EXPECT_EQ(menu->menuItem(MenuOutlet::setStereo3EyeDistanceMenuItem)->state(), platform::NSOffState);
    menu->setStereo2EyeDistance(nullptr);

    // The phone switch twice: back off, the notification both times, its item follows.
    int posted = 0;
    const int observer = 0;
    platform::NotificationCenter::defaultCenter().addObserver(
        &observer, "needSendMIDIbandIphoneNotification", [&](const platform::Notification&) { ++posted; });
    sendToIphoneY = 0;
    menu->sendBrainRhythmToIphone(nullptr);
    EXPECT_EQ(sendToIphoneY.load(), 1);
    EXPECT_EQ(menu->menuItem(MenuOutlet::setsendBrainRhythmToIphoneMenuItem)->state(), platform::NSOnState);
    menu->sendBrainRhythmToIphone(nullptr);
    EXPECT_EQ(sendToIphoneY.load(), 0);
    EXPECT_EQ(posted, 2);
    platform::NotificationCenter::defaultCenter().removeObserver(&observer);

    menu->showAMGlidewave(nullptr);
    EXPECT_EQ(scripts->texts().at(0), "tell application \"Glidewave\"\ntry\nactivate\nend try\nend tell");
    EXPECT_EQ(menu->menuItem(MenuOutlet::setDistributeONMenuItem)->state(), platform::NSOnState);
    EXPECT_EQ(menu->menuItem(MenuOutlet::setDistributeOFFMenuItem)->state(), platform::NSOffState);
}
