// The triggered speech windows headless on the virtual clock: the member table, where
// the placed families stand, the trigger handshake with the switch panels' speaking
// flags, button speech and voices, closing, and the application controller's openers.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "desktop/shell/AMAppController.h"
#include "desktop/speech/NSSpeechExampleWindow.h"
#include "desktop/speech/TriggeredSpeechWindow.h"
#include "desktop/speech/globals.h"
#include "platform/appkit/interface.h"
#include "platform/audio/audio.h"
#include "platform/foundation/log.h"
#include "platform/foundation/notification.h"
#include "platform/foundation/runloop.h"

namespace fs = std::filesystem;
namespace sp = platform::speech;

namespace {

struct Started {
    std::string text, voice;
    friend bool operator==(const Started&, const Started&) = default;
};

class TriggeredSpeechTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::RunLoop::bindMainThread();
        platform::RunLoop::main().reset();
        platform::RunLoop::main().useVirtualClock(0.0);
        platform::audio::AudioOutput::shared().startNullOnMainRunLoop();
        sp::useVoiceEngine(sp::VoiceEngine::Espeak);
        setenv("XELO_RESOURCES", (fs::path(XELO_SOURCE_DIR) / "resources").string().c_str(), 1);
        registerSpeechInterfaces();
        sp::setStartObserverForTesting([this](std::string_view text, const std::string& voice) {
            started.push_back({std::string(text), voice});
        });
        for (int n = 0; n < kSpeechBrainStates; ++n) {
            savedTexts[n] = BSMixerSpeechTextStr[n];
            popupVoiceBS[n] = 0;
            startSpeakingBS[n] = 0;
            startSpeakingBSsound[n] = 0;
            MainMenuSpeechBSwindow[n] = 0;
            MainMenuSpeechBSsoundwindow[n] = 0;
        }
        for (int k = 0; k < kNeurofeedbackSpeechMembers; ++k) {
            popupVoiceEEG[k] = 0;
            startSpeakingEEG[k] = 0;
        }
        std::fill(std::begin(boundsBSMixer), std::end(boundsBSMixer), 0.0f);
        MainScreenwidth = 1280;
    }
    void TearDown() override {
        sp::waitUntilSynthesized();
        while (openTriggeredSpeechWindowCount() > 0) triggeredSpeechWindow(0)->window()->close();
        platform::RunLoop::main().advance(0.1);
        platform::RunLoop::main().reset();
        platform::audio::AudioOutput::shared().mixer().removeAll();
        sp::setStartObserverForTesting(nullptr);
        for (int n = 0; n < kSpeechBrainStates; ++n) BSMixerSpeechTextStr[n] = savedTexts[n];
        std::fill(std::begin(boundsBSMixer), std::end(boundsBSMixer), 0.0f);
        registerSpeechInterfaces();
        unsetenv("XELO_RESOURCES");
    }

    static TriggeredSpeechWindow* open(const char* interface) {
        EXPECT_TRUE(platform::InterfaceRegistry::shared().load(interface)) << interface;
        return triggeredSpeechWindow(openTriggeredSpeechWindowCount() - 1);
    }
    // What the switch panel does for a state whose level passed its threshold.
    static void panelPosts(const char* trigger, std::atomic<int>& flag) {
        if (flag != 0) return;
        platform::NotificationCenter::defaultCenter().post(trigger);
        flag = 1;
    }
    static void runUntilQuiet(TriggeredSpeechWindow* w, double limit = 30) {
        sp::waitUntilSynthesized();
        for (double t = 0; w->synthesizer()->isSpeaking() && t < limit; t += 0.01)
            platform::RunLoop::main().advance(0.01);
        platform::RunLoop::main().advance(0.01);
    }
    static std::vector<sp::Voice> voicesOrSkip() {
        auto voices = sp::SpeechSynthesizer::availableVoices();
        return voices;
    }

    std::vector<Started> started;
    std::string savedTexts[kSpeechBrainStates];
};

}  // namespace

TEST_F(TriggeredSpeechTest, EveryMemberWithAnInterfaceOpensWithItsTitleCharacterAndText) {
    int withInterface = 0;
    for (size_t i = 0; i < kTriggeredSpeechMemberCount; ++i) {
        const TriggeredSpeechMember& m = triggeredSpeechMembers()[i];
        SCOPED_TRACE(std::string(m.className));
        if (!m.interface) {
            // BS0 and BS0sound: no window, though their globals exist.
            EXPECT_TRUE(m.suffix == "BS0" || m.suffix == "BS0sound");
            EXPECT_NE(m.storedText, nullptr);
            continue;
        }
        ++withInterface;
        TriggeredSpeechWindow* w = open(m.interface);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(&w->member(), &m);
        EXPECT_EQ(w->window()->title(), m.title);
        EXPECT_TRUE(w->window()->isVisible());
        EXPECT_EQ(w->_characterView->profile().className, "AMSpeakingCharacterView" + std::string(m.suffix));
        EXPECT_EQ(w->_characterView->currentExpression(), kCharacterExpressionIdentifierIdle);
        EXPECT_EQ(w->_textToSpeechExampleSpeakButton->title(), "Start Speaking");
        EXPECT_EQ(w->_saveButton->title(), "Save As File...");
        // Two fixed items, then every installed voice.
        EXPECT_EQ(w->_voicePop->numberOfItems(),
                  kFixedVoiceItems + static_cast<int>(sp::SpeechSynthesizer::availableVoices().size()));
        if (m.family == SpeechFamily::BrainState || m.family == SpeechFamily::Sound) {
            EXPECT_EQ(w->window()->frame().size.width, kSpeechWindowWidth);
            EXPECT_EQ(w->window()->frame().size.height, kSpeechWindowHeight);
        }
        w->window()->close();
    }
    EXPECT_EQ(withInterface, 20);
    EXPECT_EQ(openTriggeredSpeechWindowCount(), 0u);
}

TEST_F(TriggeredSpeechTest, DefaultTextsAreKeptWordForWord) {
    EXPECT_EQ(BSMixerSpeechTextStr[0], SoundBSMixerSpeechTextStr[0]);
    EXPECT_EQ(BSMixerSpeechTextStr[0].back(), ' ');
    EXPECT_EQ(BSMixerSpeechTextStr[2].back(), ' ');
    EXPECT_EQ(BSMixerSpeechTextStr[4].size(), 174u);
    EXPECT_EQ(BSMixerSpeechTextStr[5].size(), 180u);
    EXPECT_EQ(BSMixerSpeechTextStr[5].back(), ' ');
    EXPECT_NE(SoundBSMixerSpeechTextStr[3].find("I\u2019m Interested"), std::string::npos);
    EXPECT_NE(SoundBSMixerSpeechTextStr[4].find("UFO\u2019s"), std::string::npos);
    EXPECT_EQ(SoundBSMixerSpeechTextStr[7].size(), 152u);
    EXPECT_EQ(SoundBSMixerSpeechTextStr[7].back(), ' ');
    EXPECT_EQ(SoundBSMixerSpeechTextStr[8], SoundBSMixerSpeechTextStr[7]);
    EXPECT_EQ(EEGSpeechTextStr[0], "Fails to exceed");
}

TEST_F(TriggeredSpeechTest, PlacementBesideThePanel) {
    struct Case {
        const char* name;
        float panel[4];
        int screen, n;
        float x, y;
    };
    const Case cases[] = {
        // Never woken: all zero and 1280 wide.
        {"never woken, member 1", {0, 0, 0, 0}, 1280, 1, 0, -(100 + 78 * 7)},
        {"never woken, member 8", {0, 0, 0, 0}, 1280, 8, 0, -100},
        {"room on the right", {100, 200, 500, 600}, 1280, 8, 600, 700},
        {"too little room: left side", {900, 200, 500, 600}, 1280, 3, 448, 700 - 390},
        // 1280 − 328 = 952 = 500 + 452: equal room keeps the right side.
        {"exactly equal room", {328, 0, 500, 800}, 1280, 5, 828, 700 - 234},
        // The panel's left edge is truncated before the room is measured.
        {"fractional edge", {328.9f, 0, 500, 800}, 1280, 5, 828.9f, 466},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const platform::Rect r = speechWindowPlacement(c.panel, c.screen, c.n);
        EXPECT_FLOAT_EQ(static_cast<float>(r.origin.x), c.x);
        EXPECT_FLOAT_EQ(static_cast<float>(r.origin.y), c.y);
        EXPECT_EQ(r.size.width, 452);
        EXPECT_EQ(r.size.height, 78);
    }

    // A woken window stands there, records it and shows.
    const float panel[4] = {100, 200, 500, 600};
    std::copy(panel, panel + 4, boundsBSMixer);
    TriggeredSpeechWindow* w = open("MainMenuSpeechBS3");
    EXPECT_EQ(w->window()->frame().origin.x, 600);
    EXPECT_EQ(w->window()->frame().origin.y, 800 - 100 - 390);
    EXPECT_EQ(AMExampleWindowBSX[3][0], 600);
    EXPECT_EQ(AMExampleWindowBSX[3][1], 310);
    // Moved by hand: the frame is recorded, the frame record stays.
    w->window()->setFrameOrigin({50, 60});
    EXPECT_EQ(w->boundsBSSpeech().origin.x, 50);
    EXPECT_EQ(AMExampleWindowBSX[3][0], 600);
    // The sound family stands beside the sound panel.
    const float soundPanel[4] = {900, 0, 500, 800};
    std::copy(soundPanel, soundPanel + 4, boundsSoundBSMixer);
    TriggeredSpeechWindow* s = open("MainMenuSpeechBS8sound");
    EXPECT_EQ(s->window()->frame().origin.x, 448);
    EXPECT_EQ(s->window()->frame().origin.y, 700);
    std::fill(std::begin(boundsSoundBSMixer), std::end(boundsSoundBSMixer), 0.0f);
}

TEST_F(TriggeredSpeechTest, TriggerHandshake) {
    const auto voices = voicesOrSkip();
    if (voices.size() < 2) GTEST_SKIP() << "needs two installed voices";
    BSMixerSpeechTextStr[4] = "Alpha is here.";
    popupVoiceBS[4] = 3;  // the second installed voice
    TriggeredSpeechWindow* w = open("MainMenuSpeechBS4");

    // A trigger speaks the stored text once with the remembered voice.
    panelPosts("didchangeStartSpeakingNotificationBS4", startSpeakingBS[4]);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0], (Started{"Alpha is here.", voices[1].identifier}));
    EXPECT_EQ(w->_textToSpeechExampleSpeakButton->title(), "Stop Speaking");
    EXPECT_FALSE(w->_saveButton->isEnabled());
    EXPECT_FALSE(w->_voicePop->isEnabled());
    // While it speaks the panel posts nothing (its flag is up).
    panelPosts("didchangeStartSpeakingNotificationBS4", startSpeakingBS[4]);
    EXPECT_EQ(started.size(), 1u);
    runUntilQuiet(w);
    EXPECT_EQ(startSpeakingBS[4], 0);
    EXPECT_EQ(w->_textToSpeechExampleSpeakButton->title(), "Start Speaking");
    EXPECT_TRUE(w->_saveButton->isEnabled());
    EXPECT_TRUE(w->_voicePop->isEnabled());

    // A trigger while speaking only stops (a second post reaches it directly).
    panelPosts("didchangeStartSpeakingNotificationBS4", startSpeakingBS[4]);
    EXPECT_EQ(started.size(), 2u);
    platform::NotificationCenter::defaultCenter().post("didchangeStartSpeakingNotificationBS4");
    EXPECT_EQ(started.size(), 2u);
    runUntilQuiet(w);
    EXPECT_EQ(startSpeakingBS[4], 0);
    EXPECT_FALSE(w->synthesizer()->isSpeaking());

    // Another member's trigger is not this one's.
    platform::NotificationCenter::defaultCenter().post("didchangeStartSpeakingNotificationBS4sound");
    EXPECT_EQ(started.size(), 2u);
}

TEST_F(TriggeredSpeechTest, ATriggerIsHeardOnTheSoundOutput) {
    if (sp::voiceEngine() != sp::VoiceEngine::Espeak) GTEST_SKIP() << "espeak-ng is not available";
    auto& output = platform::audio::AudioOutput::shared();
    output.startCaptureOnMainRunLoop();
    TriggeredSpeechWindow* w = open("MainMenuSpeechBS4");
    output.takeCaptured();
    panelPosts("didchangeStartSpeakingNotificationBS4", startSpeakingBS[4]);
    EXPECT_EQ(startSpeakingBS[4], 1);
    runUntilQuiet(w);
    EXPECT_EQ(startSpeakingBS[4], 0);
    const auto heard = output.takeCaptured();
    double energy = 0;
    for (float s : heard) energy += double(s) * s;
    EXPECT_GT(heard.size(), 44100u);  // the stored text takes seconds
    EXPECT_GT(energy, 1.0);
    output.startNullOnMainRunLoop();
}

TEST_F(TriggeredSpeechTest, ButtonSpeechStoresTheSelectionAndTheVoice) {
    const auto voices = voicesOrSkip();
    if (voices.size() < 2) GTEST_SKIP() << "needs two installed voices";
    TriggeredSpeechWindow* w = open("MainMenuSpeechBS2");
    w->_textToSpeechExampleTextView->setString("Say only this part please.");
    w->_textToSpeechExampleTextView->userSelect({4, 14});
    w->_voicePop->selectItemAtIndex(2);
    w->speakTextButtonSelected(nullptr);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0], (Started{"only this part", voices[0].identifier}));
    EXPECT_EQ(BSMixerSpeechTextStr[2], "only this part");
    EXPECT_EQ(popupVoiceBS[2], 2);
    EXPECT_EQ(w->offsetToSpokenText(), 4u);
    runUntilQuiet(w);
    // The selection of the button speech comes back.
    EXPECT_EQ(w->_textToSpeechExampleTextView->selectedRange(), (platform::TextRange{4, 14}));

    // The default voice for a button speech keeps the remembered voice for triggers.
    w->_textToSpeechExampleTextView->userSelect({0, 0});
    w->_voicePop->selectItemAtIndex(0);
    w->speakTextButtonSelected(nullptr);
    EXPECT_EQ(started.back(), (Started{"Say only this part please.", ""}));
    EXPECT_EQ(popupVoiceBS[2], 2);
    runUntilQuiet(w);
    panelPosts("didchangeStartSpeakingNotificationBS2", startSpeakingBS[2]);
    EXPECT_EQ(started.back(), (Started{"Say only this part please.", voices[0].identifier}));
    // Pressing speak while speaking stops; nothing new starts.
    const size_t before = started.size();
    w->speakTextButtonSelected(nullptr);
    EXPECT_EQ(started.size(), before);
    runUntilQuiet(w);
    EXPECT_EQ(startSpeakingBS[2], 0);
}

TEST_F(TriggeredSpeechTest, VoicesThatAreNotInstalledAndRangesPastTheText) {
    // A voice index from a document made where more voices were installed.
    popupVoiceBS[6] = 9999;
    BSMixerSpeechTextStr[6] = "A rather longer stored text than the view shows.";
    TriggeredSpeechWindow* w = open("MainMenuSpeechBS6");
    w->_textToSpeechExampleTextView->setString("Short.");
    panelPosts("didchangeStartSpeakingNotificationBS6", startSpeakingBS[6]);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].voice, "");
    // The highlight of words past the view's text stays inside it.
    for (double t = 0; t < 30 && w->synthesizer()->isSpeaking(); t += 0.01) {
        sp::waitUntilSynthesized();
        platform::RunLoop::main().advance(0.01);
        const auto sel = w->_textToSpeechExampleTextView->selectedRange();
        ASSERT_LE(sel.location + sel.length, 6u);
    }
    EXPECT_EQ(startSpeakingBS[6], 0);
}

TEST_F(TriggeredSpeechTest, NeurofeedbackMembersSpeakTheirFixedWords) {
    const char* words[] = {"Fails to exceed", "In Range", "Exceeds"};
    for (int k = 0; k < kNeurofeedbackSpeechMembers; ++k) {
        const std::string interface = "MainMenuSpeechBS" + std::to_string(k) + "eeg";
        TriggeredSpeechWindow* w = open(interface.c_str());
        // They keep their interface's frame: not beside any panel.
        EXPECT_NE(w->window()->frame().size.height, kSpeechWindowHeight);
        const std::string trigger = "didchangeStartSpeakingNotificationEEG" + std::to_string(k);
        const size_t before = started.size();
        panelPosts(trigger.c_str(), startSpeakingEEG[k]);
        ASSERT_EQ(started.size(), before + 1);
        EXPECT_EQ(started.back().text, words[k]);
        runUntilQuiet(w);
        EXPECT_EQ(startSpeakingEEG[k], 0);
        // A button speech does not replace the fixed word.
        w->_textToSpeechExampleTextView->setString("Something else");
        w->speakTextButtonSelected(nullptr);
        runUntilQuiet(w);
        EXPECT_EQ(EEGSpeechTextStr[k], words[k]);
    }
}

TEST_F(TriggeredSpeechTest, TheTextWindowOnlySpeaksWhatIsTyped) {
    TriggeredSpeechWindow* a = open("MainMenuSpeechText");
    TriggeredSpeechWindow* b = open("MainMenuSpeechText");
    EXPECT_NE(a, b);  // every load makes one more
    const std::string before = BSMixerSpeechTextStr[1];
    b->_textToSpeechExampleTextView->setString("Typed words.");
    b->speakTextButtonSelected(nullptr);
    EXPECT_EQ(started.back().text, "Typed words.");
    runUntilQuiet(b);
    EXPECT_EQ(BSMixerSpeechTextStr[1], before);
}

TEST_F(TriggeredSpeechTest, AClosedMemberHearsNothingAndAMutedStateRecovers) {
    // A trigger posted while the window is closed raises the flag with no one to lower it.
    panelPosts("didchangeStartSpeakingNotificationBS5", startSpeakingBS[5]);
    EXPECT_EQ(startSpeakingBS[5], 1);
    EXPECT_TRUE(started.empty());
    // Opening the member lowers it: the state speaks at the next crossing.
    TriggeredSpeechWindow* w = open("MainMenuSpeechBS5");
    EXPECT_EQ(startSpeakingBS[5], 0);
    panelPosts("didchangeStartSpeakingNotificationBS5", startSpeakingBS[5]);
    EXPECT_EQ(started.size(), 1u);

    // Closing mid-speech stops it, lowers both flags and ends the observation.
    MainMenuSpeechBSwindow[5] = 1;
    platform::LogCapture log;
    w->window()->close();
    EXPECT_EQ(MainMenuSpeechBSwindow[5], 0);
    EXPECT_EQ(startSpeakingBS[5], 0);
    EXPECT_NE(log.text().find("windowWillClose"), std::string::npos);
    platform::RunLoop::main().advance(0.1);
    EXPECT_EQ(openTriggeredSpeechWindowCount(), 0u);
    platform::NotificationCenter::defaultCenter().post("didchangeStartSpeakingNotificationBS5");
    EXPECT_EQ(started.size(), 1u);
    sp::waitUntilSynthesized();
    platform::RunLoop::main().advance(5);  // a late end reaches no member
}

TEST_F(TriggeredSpeechTest, TraceLinesOfMembersSevenAndEight) {
    const auto voices = voicesOrSkip();
    TriggeredSpeechWindow* seven = open("MainMenuSpeechBS7");
    {
        platform::LogCapture log;
        panelPosts("didchangeStartSpeakingNotificationBS7", startSpeakingBS[7]);
        EXPECT_EQ(log.text(), "pushTextButton\nstopSpeakingA\n");
        runUntilQuiet(seven);
        EXPECT_EQ(log.text(), "pushTextButton\nstopSpeakingA\nstopSpeakingB\n");
    }
    if (voices.empty()) return;
    TriggeredSpeechWindow* eight = open("MainMenuSpeechBS8");
    platform::LogCapture log;
    eight->_voicePop->selectItemAtIndex(2);
    eight->speakTextButtonSelected(nullptr);
    EXPECT_EQ(log.text(), "popup = 2\n");
    runUntilQuiet(eight);
}

TEST_F(TriggeredSpeechTest, OpenersStopAtTheFirstMissingMemberAndPlaceAfresh) {
    auto& app = AMAppController::sharedAMAppController();
    platform::InterfaceRegistry::shared().remove("MainMenuSpeechBS3sound");
    {
        platform::LogCapture log;
        app.startSpeechBSsound(nullptr);
        EXPECT_EQ(log.text(), "Failed to load MainMenuSpeechBS3sound.nib\n");
    }
    EXPECT_EQ(MainMenuSpeechBSsoundwindow[1], 1);
    EXPECT_EQ(MainMenuSpeechBSsoundwindow[2], 1);
    for (int n = 3; n <= 8; ++n) EXPECT_EQ(MainMenuSpeechBSsoundwindow[n], 0) << n;
    EXPECT_EQ(openTriggeredSpeechWindowCount(), 2u);
    registerSpeechInterfaces();

    // Closing and opening again places the member beside the panel where it is now.
    app.startSpeechBS(nullptr);
    TriggeredSpeechWindow* one = openTriggeredSpeechWindow("AMNSSpeechExampleWindowBS1");
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->window()->frame().origin.x, 0);
    one->window()->close();
    EXPECT_EQ(MainMenuSpeechBSwindow[1], 0);
    const float panel[4] = {100, 200, 500, 600};
    std::copy(panel, panel + 4, boundsBSMixer);
    app.startSpeechBS(nullptr);  // only member 1 is closed
    one = openTriggeredSpeechWindow("AMNSSpeechExampleWindowBS1");
    EXPECT_EQ(one->window()->frame().origin.x, 600);
    EXPECT_EQ(MainMenuSpeechBSwindow[1], 1);
}

TEST_F(TriggeredSpeechTest, SharedInstancesHaveNoWindow) {
    TriggeredSpeechWindow& a = AMNSSpeechExampleWindowBS3::sharedAMNSSpeechExampleWindowBS3();
    EXPECT_EQ(&a, &AMNSSpeechExampleWindowBS3::sharedAMNSSpeechExampleWindowBS3());
    EXPECT_EQ(a.window(), nullptr);
    EXPECT_EQ(a.member().className, "AMNSSpeechExampleWindowBS3");
    EXPECT_EQ(AMNSSpeechExampleWindowBS1eeg::sharedAMNSSpeechExampleWindowBS1eeg().member().fixedText,
              &EEGSpeechTextStr[1]);
    // A trigger reaching it (nothing posts to it) does nothing.
    a.pushTextButton();
    EXPECT_TRUE(started.empty());
}
