// The free speech window headless on the virtual clock: its states and titles, the log
// and its trimming, the selection and word highlight, files, phonemes, the options
// exchange, closing, and the application controller's opener.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "desktop/shell/AMAppController.h"
#include "desktop/speech/NSSpeechExampleWindow.h"
#include "desktop/speech/speech_window_kit.h"
#include "platform/appkit/alert.h"
#include "platform/appkit/interface.h"
#include "platform/audio/audio.h"
#include "platform/foundation/log.h"
#include "platform/foundation/runloop.h"
#include "platform/foundation/utf8.h"
#include "tests/support/test_output.h"

namespace fs = std::filesystem;
namespace sp = platform::speech;

namespace {

constexpr const char* kDate = "2012-04-05 14:03:27 +0900";

class SpeechWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::RunLoop::bindMainThread();
        platform::RunLoop::main().reset();
        platform::RunLoop::main().useVirtualClock(0.0);
        platform::audio::AudioOutput::shared().startNullOnMainRunLoop();
        sp::useVoiceEngine(sp::VoiceEngine::Espeak);
        speech_kit::setLogDateForTesting([] { return std::string(kDate); });
        platform::Alert::clearShown();
        platform::Alert::resetAnswerPolicy();
        platform::FilePanels::clearShown();
        platform::FilePanels::resetPolicy();
        setenv("XELO_RESOURCES", (fs::path(XELO_SOURCE_DIR) / "resources").string().c_str(), 1);
        registerSpeechInterfaces();
        const size_t before = openFreeSpeechWindowCount();
        AMAppController::sharedAMAppController().startSpeech(nullptr);
        ASSERT_EQ(openFreeSpeechWindowCount(), before + 1);
        w = freeSpeechWindow(openFreeSpeechWindowCount() - 1);
    }
    void TearDown() override {
        sp::waitUntilSynthesized();
        while (openFreeSpeechWindowCount() > 0) freeSpeechWindow(0)->window().close();
        platform::RunLoop::main().advance(0.1);
        platform::RunLoop::main().reset();
        platform::audio::AudioOutput::shared().mixer().removeAll();
        platform::FilePanels::resetPolicy();
        speech_kit::setLogDateForTesting(nullptr);
        sp::useVoiceEngine(sp::VoiceEngine::Espeak);
        unsetenv("XELO_RESOURCES");
    }

    void setText(const std::string& text) { w->_textToSpeechExampleTextView->setString(text); }
    static void run(double seconds) {
        sp::waitUntilSynthesized();
        platform::RunLoop::main().advance(seconds);
    }
    void runUntilQuiet(double limit = 20) {
        sp::waitUntilSynthesized();
        for (double t = 0; w->synthesizer().isSpeaking() && t < limit; t += 0.01)
            platform::RunLoop::main().advance(0.01);
    }
    // The window's state by its two buttons.
    std::string state() const {
        auto* start = w->_startOrStopSpeakingButton;
        auto* pause = w->_pauseOrContinueSpeakingButton;
        return start->title() + (start->isEnabled() ? "+" : "-") + " / " + pause->title() +
               (pause->isEnabled() ? "+" : "-");
    }
    // Answers every file panel with `path`.
    static void answerPanels(const std::string& path) {
        platform::FilePanels::setPolicy([path](const platform::FilePanelRequest&) {
            return std::optional<std::vector<std::string>>({path});
        });
    }
    NSSpeechExampleWindow* w = nullptr;
};

}  // namespace

TEST_F(SpeechWindowTest, WakesQuietWithTheDividerHalfWay) {
    EXPECT_EQ(state(), "Start Speaking+ / Pause Speaking-");
    EXPECT_EQ(w->window().title(), "Speech Synthesizer");
    EXPECT_TRUE(w->window().isVisible());
    EXPECT_EQ(w->_characterView->currentExpression(), kCharacterExpressionIdentifierIdle);
    EXPECT_EQ(w->currentStopPauseBoundary(), 0u);
    EXPECT_EQ(w->logString(), "");
    auto* split = w->_textAndLogSplitView;
    EXPECT_NEAR(split->positionOfDivider(0), split->frame().size.height / 2, 0.5);
    EXPECT_NEAR(w->_textToSpeechExampleTextView->frame().size.height,
                w->_synthesizerLogTextView->frame().size.height + split->dividerThickness(), 0.5);
}

TEST_F(SpeechWindowTest, StatesAndTitlesFollowTheSpeech) {
    setText("One two three four five six.");
    w->startOrStopSpeaking(nullptr);
    EXPECT_EQ(state(), "Stop Speaking+ / Pause Speaking+");
    run(0.2);
    w->pauseOrContinueSpeaking(nullptr);
    EXPECT_EQ(state(), "Stop Speaking+ / Continue Speaking+");
    run(0.5);
    EXPECT_TRUE(w->synthesizer().status().outputPaused);
    w->pauseOrContinueSpeaking(nullptr);
    EXPECT_EQ(state(), "Stop Speaking+ / Pause Speaking+");
    runUntilQuiet();
    EXPECT_EQ(state(), "Start Speaking+ / Pause Speaking-");

    // The start button while paused stops the speech (at the boundary, here at once).
    w->startOrStopSpeaking(nullptr);
    run(0.2);
    w->pauseOrContinueSpeaking(nullptr);
    run(0.2);
    w->startOrStopSpeaking(nullptr);
    run(0.1);
    EXPECT_EQ(state(), "Start Speaking+ / Pause Speaking-");
    EXPECT_NE(w->logString().find("Speaking was stopped.\n\n"), std::string::npos);

    // Pause with nothing speaking changes nothing and logs nothing.
    const std::string log = w->logString();
    w->pauseOrContinueSpeaking(nullptr);
    EXPECT_EQ(w->logString(), log);
    EXPECT_EQ(state(), "Start Speaking+ / Pause Speaking-");
}

TEST_F(SpeechWindowTest, LogLinesAsTheSynthesizerReports) {
    setText("hello world");
    w->startOrStopSpeaking(nullptr);
    runUntilQuiet();
    const std::string& log = w->logString();
    const std::string date = kDate;
    EXPECT_EQ(log.rfind(date + " Starting to speak: hello world\n", 0), 0u);
    const size_t hello = log.find(date + " Will speak word: hello\n");
    const size_t world = log.find(date + " Will speak word: world\n");
    EXPECT_NE(hello, std::string::npos);
    EXPECT_LT(hello, world);
    EXPECT_NE(log.find(date + " Will speak phoneme: "), std::string::npos);
    EXPECT_EQ(log.substr(log.size() - date.size() - 21), date + " Speaking finished.\n\n");
    EXPECT_EQ(w->_synthesizerLogTextView->string(), log);
    w->clearSynthesizerLog(nullptr);
    EXPECT_EQ(w->logString(), "Synthesizer Log\n");
    EXPECT_EQ(w->_synthesizerLogTextView->string(), "Synthesizer Log\n");
}

TEST_F(SpeechWindowTest, ASelectionIsSpokenAndItsHighlightsShifted) {
    setText("The quick brown fox");
    w->_textToSpeechExampleTextView->setSelectedRange({3, 6});  // " quick"
    w->startOrStopSpeaking(nullptr);
    EXPECT_EQ(w->offsetToSpokenText(), 3u);
    EXPECT_NE(w->logString().find("Starting to speak:  quick\n"), std::string::npos);
    run(0.1);
    EXPECT_EQ(w->_textToSpeechExampleTextView->selectedRange(), (platform::TextRange{4, 5}));
    EXPECT_GT(w->_textToSpeechExampleTextView->displayCount(), 0);
    runUntilQuiet();
    EXPECT_EQ(w->logString().find("Will speak word: brown"), std::string::npos);
    // The selection from before comes back.
    EXPECT_EQ(w->_textToSpeechExampleTextView->selectedRange(), (platform::TextRange{3, 6}));

    // With no selection the whole text is spoken at its own positions.
    w->_textToSpeechExampleTextView->setSelectedRange({0, 0});
    w->startOrStopSpeaking(nullptr);
    EXPECT_EQ(w->offsetToSpokenText(), 0u);
    run(0.1);
    EXPECT_EQ(w->_textToSpeechExampleTextView->selectedRange(), (platform::TextRange{0, 3}));
    runUntilQuiet();
}

TEST_F(SpeechWindowTest, SpeechIntoAFileAndARefusedStart) {
    const fs::path file = testOutputFolder("speech") / "window-speech.aiff";
    fs::remove(file);
    setText("hello world");
    answerPanels(file.string());
    w->saveToFile(nullptr);
    ASSERT_EQ(platform::FilePanels::shown().size(), 1u);
    EXPECT_EQ(platform::FilePanels::shown()[0].fileName, "Synthesized Speech.aiff");
    EXPECT_EQ(platform::FilePanels::shown()[0].prompt, "Save");
    EXPECT_EQ(state(), "Start Speaking- / Pause Speaking-");
    runUntilQuiet();
    EXPECT_EQ(state(), "Start Speaking+ / Pause Speaking-");
    EXPECT_GT(fs::file_size(file), 1000u);

    // A file that cannot be made: the start is refused and the button comes back.
    answerPanels("/nonexistent-folder/speech.aiff");
    w->saveToFile(nullptr);
    EXPECT_EQ(state(), "Start Speaking+ / Pause Speaking-");
    EXPECT_NE(w->logString().find("Encountered error: The sound file cannot be written.\n"),
              std::string::npos);

    // The save button while speaking stops the speech and asks for no file.
    w->startOrStopSpeaking(nullptr);
    platform::FilePanels::clearShown();
    w->saveToFile(nullptr);
    EXPECT_TRUE(platform::FilePanels::shown().empty());
    run(0.1);
    EXPECT_EQ(state(), "Start Speaking+ / Pause Speaking-");
}

TEST_F(SpeechWindowTest, PhonemesOfTheWholeTextAreSaved) {
    const fs::path file = testOutputFolder("speech") / "window-phonemes.txt";
    setText("hello world");
    w->_textToSpeechExampleTextView->setSelectedRange({6, 5});
    answerPanels(file.string());
    w->savePhonemesToFile(nullptr);
    ASSERT_EQ(platform::FilePanels::shown().size(), 1u);
    EXPECT_EQ(platform::FilePanels::shown()[0].fileName, "Phonemes.txt");
    std::ifstream in(file);
    std::string saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(saved, "h@l'oU w'3:ld");

    // A file that cannot be written is told, with a beep.
    answerPanels("/nonexistent-folder/Phonemes.txt");
    const int beeps = platform::beepCount();
    platform::LogCapture capture;
    w->savePhonemesToFile(nullptr);
    EXPECT_EQ(platform::beepCount(), beeps + 1);
    EXPECT_NE(capture.text().find("The phonemes could not be saved to /nonexistent-folder/Phonemes.txt"),
              std::string::npos);
}

TEST_F(SpeechWindowTest, NoPhonemesShowTheAlertAndSaveNothing) {
    sp::useVoiceEngine(sp::VoiceEngine::Silent);
    setText("hello");
    answerPanels((testOutputFolder("speech") / "never.txt").string());
    w->savePhonemesToFile(nullptr);
    ASSERT_EQ(platform::Alert::shown().size(), 1u);
    EXPECT_EQ(platform::Alert::shown()[0].messageText, "An error occurred while generating the phonemes.");
    EXPECT_EQ(platform::Alert::shown()[0].informativeText, "Please try again.");
    EXPECT_EQ(platform::Alert::shown()[0].buttons, std::vector<std::string>{"OK"});
    EXPECT_TRUE(platform::FilePanels::shown().empty());
}

TEST_F(SpeechWindowTest, LogTrimsByTwoThousandCharactersPastTwentyThousand) {
    struct Case {
        size_t length;
        bool trimmed;
    };
    for (const Case c : {Case{20000, false}, Case{20001, true}}) {
        SCOPED_TRACE(c.length);
        w->clearSynthesizerLog(nullptr);
        // Two-byte characters: a cut counted in bytes would split one.
        std::string log;
        for (size_t i = 0; i < c.length - 16; ++i) log += "\xc3\xa9";
        w->_appendLogString(log);
        EXPECT_EQ(platform::utf8::length(w->logString()), c.length);
        w->_appendLogString("x");
        const size_t expected = c.length + 1 - (c.trimmed ? 2000 : 0);
        EXPECT_EQ(platform::utf8::length(w->logString()), expected);
        // Whole characters only: the text is still "Synthesizer Log\n", the two-byte
        // characters that are left, and the "x".
        const size_t wide = expected - 1 - (c.trimmed ? 0 : 16);
        EXPECT_EQ(w->logString().size(), (c.trimmed ? 0 : 16) + wide * 2 + 1);
    }
}

TEST_F(SpeechWindowTest, OptionsAreExchangedWithTheSheet) {
    auto& sheet = w->optionsSheet();
    const auto voices = sp::SpeechSynthesizer::availableVoices();
    ASSERT_GE(voices.size(), 2u);

    // OK: voice, rate and boundary are applied.
    setText("One two three four five six seven eight.");
    w->startOrStopSpeaking(nullptr);
    run(0.2);
    w->showOptions(nullptr);  // stops at once
    run(0.05);
    EXPECT_FALSE(w->synthesizer().isSpeaking());
    EXPECT_EQ(w->window().attachedSheet(), &sheet.window());
    EXPECT_EQ(sheet._voicePopupButton->numberOfItems(), static_cast<int>(voices.size()) + 2);
    EXPECT_EQ(sheet._voicePopupButton->indexOfSelectedItem(), 0);
    EXPECT_EQ(sheet._immediatelyRadioButton->state(), platform::NSOnState);
    sheet._voicePopupButton->selectItemAtIndex(3);
    sheet._rateSlider->setDoubleValue(300);
    sheet._afterSentenceRadioButton->performClick();
    EXPECT_EQ(sheet._immediatelyRadioButton->state(), platform::NSOffState);
    sheet._charByCharCheckboxButton->setState(platform::NSOnState);
    sheet.saveSettingsButtonSelected(nullptr);
    EXPECT_EQ(w->window().attachedSheet(), nullptr);
    EXPECT_FALSE(sheet.window().isVisible());
    EXPECT_EQ(w->synthesizer().voice(), voices[1].identifier);
    EXPECT_DOUBLE_EQ(std::get<double>(*w->synthesizer().objectForProperty(sp::NSSpeechRateProperty)), 300);
    EXPECT_EQ(std::get<std::string>(*w->synthesizer().objectForProperty(sp::NSSpeechCharacterModeProperty)),
              sp::NSSpeechModeLiteral);
    EXPECT_EQ(w->currentStopPauseBoundary(), 2u);

    // Shown again, the sheet shows what is set.
    w->showOptions(nullptr);
    EXPECT_EQ(sheet._voicePopupButton->indexOfSelectedItem(), 3);
    EXPECT_DOUBLE_EQ(sheet._rateSlider->doubleValue(), 300);
    EXPECT_EQ(sheet._afterSentenceRadioButton->state(), platform::NSOnState);
    EXPECT_EQ(sheet._charByCharCheckboxButton->state(), platform::NSOnState);

    // Cancel: nothing changes.
    sheet._rateSlider->setDoubleValue(100);
    sheet.cancelButtonSelected(nullptr);
    EXPECT_DOUBLE_EQ(std::get<double>(*w->synthesizer().objectForProperty(sp::NSSpeechRateProperty)), 300);

    // No boundary chosen: the boundary stays, the rest is applied; either fixed voice
    // entry is the default voice.
    w->showOptions(nullptr);
    for (auto* radio :
         {sheet._immediatelyRadioButton, sheet._afterWordRadioButton, sheet._afterSentenceRadioButton})
        radio->setState(platform::NSOffState);
    sheet._voicePopupButton->selectItemAtIndex(1);
    sheet._rateSlider->setDoubleValue(200);
    sheet.saveSettingsButtonSelected(nullptr);
    EXPECT_EQ(w->currentStopPauseBoundary(), 2u);
    EXPECT_DOUBLE_EQ(std::get<double>(*w->synthesizer().objectForProperty(sp::NSSpeechRateProperty)), 200);
    EXPECT_EQ(w->synthesizer().voice(), sp::SpeechSynthesizer::defaultVoice());

    // Use defaults: the default voice and settings, the boundary kept.
    ASSERT_TRUE(w->synthesizer().setVoice(voices[1].identifier));
    w->showOptions(nullptr);
    sheet.useDefaultsButtonSelected(nullptr);
    EXPECT_EQ(w->synthesizer().voice(), sp::SpeechSynthesizer::defaultVoice());
    EXPECT_DOUBLE_EQ(std::get<double>(*w->synthesizer().objectForProperty(sp::NSSpeechRateProperty)),
                     sp::kDefaultRate);
    EXPECT_EQ(std::get<std::string>(*w->synthesizer().objectForProperty(sp::NSSpeechCharacterModeProperty)),
              sp::NSSpeechModeNormal);
    EXPECT_EQ(w->currentStopPauseBoundary(), 2u);
    EXPECT_FALSE(sheet.window().isVisible());
}

// Settings absent from the dictionary leave their controls disabled.
TEST_F(SpeechWindowTest, SheetDisablesControlsWithoutSettings) {
    auto& sheet = w->optionsSheet();
    auto settings = std::make_shared<SpeechSettings>();
    (*settings)[sp::NSSpeechRateProperty] = 250.0;
    sheet.updateWithSettings(settings);
    EXPECT_TRUE(sheet._rateSlider->isEnabled());
    EXPECT_FALSE(sheet._volumeSlider->isEnabled());
    EXPECT_FALSE(sheet._phonemeModeCheckboxButton->isEnabled());
    EXPECT_FALSE(sheet._afterWordRadioButton->isEnabled());
    w->window().beginSheet(&sheet.window(), [](int) {});
    sheet.saveSettingsButtonSelected(nullptr);
    EXPECT_EQ(settings->count(sp::NSSpeechVolumeProperty), 0u);
    EXPECT_EQ(settings->count(kSpeechBoundaryKey), 0u);
    EXPECT_EQ(std::get<std::string>(settings->at(kSpeechVoiceKey)), sp::SpeechSynthesizer::defaultVoice());
}

TEST_F(SpeechWindowTest, DictionariesAreAddedAndBadOnesLogged) {
    const fs::path good = testOutputFolder("speech") / "words.plist";
    std::ofstream(good) << "{ Xelo = \"z'i:loU\"; }\n";
    answerPanels(good.string());
    w->addDictionary(nullptr);
    ASSERT_EQ(platform::FilePanels::shown().size(), 1u);
    EXPECT_EQ(platform::FilePanels::shown()[0].allowedTypes, std::vector<std::string>{"plist"});
    EXPECT_EQ(*w->synthesizer().phonemesFromText("Xelo"), "z'i:loU");

    const fs::path bad = testOutputFolder("speech") / "bad.plist";
    std::ofstream(bad) << "{ unterminated";
    answerPanels(bad.string());
    platform::LogCapture capture;
    w->addDictionary(nullptr);
    const std::string text = capture.text();
    const std::string line = "The pronunciation dictionary " + bad.string() + " cannot be read\n";
    EXPECT_NE(text.find(line), std::string::npos);
    EXPECT_EQ(text.find(line), text.rfind(line));
}

// Closing the window ends its links: the speech under way goes on, but no word, phoneme,
// end or character timer reaches the closed window.
TEST_F(SpeechWindowTest, ClosingEndsCallbacksButNotTheSpeech) {
    setText("One two three four five six.");
    w->startOrStopSpeaking(nullptr);
    run(0.2);
    w->window().close();
    EXPECT_EQ(openFreeSpeechWindowCount(), 0u);
    EXPECT_EQ(platform::audio::AudioOutput::shared().mixer().sourceCount(), 1u);
    run(5.0);  // the window is gone; the sanitizer build would see a late callback
    EXPECT_EQ(platform::audio::AudioOutput::shared().mixer().sourceCount(), 0u);
    w = nullptr;
}

TEST_F(SpeechWindowTest, EveryStartSpeechOpensAnotherWindow) {
    AMAppController::sharedAMAppController().startSpeech(nullptr);
    EXPECT_EQ(openFreeSpeechWindowCount(), 2u);
    EXPECT_NE(freeSpeechWindow(0), freeSpeechWindow(1));
    EXPECT_NE(&freeSpeechWindow(0)->synthesizer(), &freeSpeechWindow(1)->synthesizer());

    platform::InterfaceRegistry::shared().remove("MainMenuSpeech");
    const int beeps = platform::beepCount();
    platform::LogCapture capture;
    AMAppController::sharedAMAppController().startSpeech(nullptr);
    EXPECT_EQ(capture.text(), "Failed to load MainMenuSpeech.nib\n");
    EXPECT_EQ(platform::beepCount(), beeps + 1);
    EXPECT_EQ(openFreeSpeechWindowCount(), 2u);
    registerSpeechInterfaces();
}
