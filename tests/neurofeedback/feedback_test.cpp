// Training feedback on the capturing sound output: the three sound sets, the play rule
// (each outcome restarts its sound, switched-off or cancelled kinds stay silent), the
// shown names, the colour settings and the speech check boxes.
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "desktop/neurofeedback/training_feedback.h"
#include "desktop/shell/globals.h"
#include "desktop/speech/NSSpeechExampleWindow.h"
#include "desktop/speech/TriggeredSpeechWindow.h"
#include "platform/appkit/alert.h"
#include "platform/appkit/interface.h"
#include "platform/appkit/window.h"
#include "platform/audio/audio.h"
#include "platform/foundation/log.h"
#include "platform/media/sound.h"
#include "platform/script/applescript.h"
#include "tests/neurofeedback/training_fixture.h"
#include "tests/support/test_sounds.h"

namespace nf = neurofeedback;
using nf::Outcome;

namespace {

class Feedback : public TrainingTest {
  protected:
    void SetUp() override {
        TrainingTest::SetUp();
        setenv("XELO_RESOURCES", (std::filesystem::path(XELO_SOURCE_DIR) / "resources").c_str(), 1);
        output().startCaptureOnMainRunLoop();
        output().takeCaptured();
        sounds = std::make_unique<nf::TrainingSounds>();
        platform::FilePanels::clearShown();
    }
    void TearDown() override {
        sounds.reset();
        platform::FilePanels::resetPolicy();
        output().startNullOnMainRunLoop();
        TrainingTest::TearDown();
    }
    static platform::audio::AudioOutput& output() { return platform::audio::AudioOutput::shared(); }
    static std::vector<float> listen(double seconds) {
        platform::RunLoop::main().advance(seconds);
        return output().takeCaptured();
    }
    static void switchAllOn() {
        for (Outcome k : {Outcome::Exceeds, Outcome::InRange, Outcome::FailsToExceed})
            nf::setSoundSwitch(k, 1);
    }
    // Plays each kind in turn, half a second apart, and names what was heard.
    std::vector<std::string> playEachKind() {
        std::vector<float> heard;
        for (Outcome k : {Outcome::Exceeds, Outcome::InRange, Outcome::FailsToExceed}) {
            sounds->setplay(k);
            const auto part = listen(0.6);
            heard.insert(heard.end(), part.begin(), part.end());
        }
        return heardSounds(heard);
    }
    std::unique_ptr<nf::TrainingSounds> sounds;
};

const std::vector<std::string> kDefaultSet{"Tink", "Morse", "Sosumi"};
const std::vector<std::string> kAlternativeSet{"Hero", "Blow", "Funk"};

}  // namespace

TEST_F(Feedback, AFreshProgramIsSilentUntilASoundIsSwitchedOn) {
    sounds->setAllSound();
    EXPECT_TRUE(playEachKind().empty());
    EXPECT_TRUE(playingExceedsSound);  // started, as far as the rule goes
    nf::setSoundSwitch(Outcome::InRange, 1);
    EXPECT_EQ(playEachKind(), std::vector<std::string>{"Morse"});
    nf::setSoundSwitch(Outcome::InRange, 0);
    EXPECT_FALSE(nf::soundSwitch(Outcome::InRange));
}

TEST_F(Feedback, EachSetSoundsItsOwnThree) {
    switchAllOn();
    sounds->setAllSound();
    EXPECT_EQ(setNewXSoundX, 0);
    EXPECT_EQ(playEachKind(), kDefaultSet);
    sounds->setNewSound();
    EXPECT_EQ(setNewXSoundX, 0);
    EXPECT_EQ(playEachKind(), kAlternativeSet);
    // The file set, by default the system files of the alternative set.
    sounds->setNewXSound();
    EXPECT_EQ(setNewXSoundX, 1);
    EXPECT_EQ(playEachKind(), kAlternativeSet);
}

TEST_F(Feedback, EachOutcomeRestartsItsSoundAndKindsOverlap) {
    switchAllOn();
    sounds->setAllSound();
    sounds->setplayFailsToExceedSound();
    listen(0.1);
    // Sosumi is still playing: the next outcome of its kind starts it from the beginning.
    ASSERT_TRUE(sounds->sound(Outcome::FailsToExceed)->isPlaying());
    sounds->setplayFailsToExceedSound();
    auto restarted = listen(0.5);
    EXPECT_EQ(heardSoundAt(restarted, soundOnsets(restarted, 0).at(0)), "Sosumi");
    // Two kinds at once play together, and two outcomes of one kind in one step are one
    // start: the mix is Tink and Morse from their beginnings, sample for sample.
    sounds->setplayExceedsSound();
    sounds->setplayInRangeSound();
    sounds->setplayInRangeSound();
    EXPECT_TRUE(sounds->sound(Outcome::Exceeds)->isPlaying());
    EXPECT_TRUE(sounds->sound(Outcome::InRange)->isPlaying());
    const auto both = listen(0.5);
    sounds->setplayExceedsSound();
    const auto tink = listen(0.5);
    sounds->setplayInRangeSound();
    const auto morse = listen(0.5);
    ASSERT_EQ(both.size(), tink.size());
    ASSERT_EQ(both.size(), morse.size());
    for (size_t i = 0; i < both.size(); ++i) ASSERT_NEAR(both[i], tink[i] + morse[i], 1e-6) << i;
}

TEST_F(Feedback, ACancelledChoiceSilencesThatKindUntilASetIsLoaded) {
    switchAllOn();
    sounds->setAllSound();
    platform::FilePanels::setPolicy([](const platform::FilePanelRequest&) { return std::nullopt; });
    sounds->setload(Outcome::InRange);
    ASSERT_EQ(platform::FilePanels::shown().size(), 1u);
    const auto& request = platform::FilePanels::shown()[0];
    EXPECT_FALSE(request.allowsMultipleSelection);
    EXPECT_EQ(request.allowedTypes, platform::media::Sound::readableTypes());
    EXPECT_FALSE(loadedInRangeSound);
    EXPECT_EQ(playEachKind(), (std::vector<std::string>{"Tink", "Sosumi"}));
    sounds->setNewSound();
    EXPECT_EQ(playEachKind(), kAlternativeSet);
}

TEST_F(Feedback, AChosenFileSoundsAndNamesItsKind) {
    switchAllOn();
    sounds->setAllSound();
    const std::string chosen = std::string(XELO_SOURCE_DIR) + "/resources/Sounds/Blow.aiff";
    platform::FilePanels::setPolicy(
        [&](const platform::FilePanelRequest&) { return std::optional<std::vector<std::string>>{{chosen}}; });
    int told = 0;
    auto token = platform::NotificationCenter::defaultCenter().addObserver(
        this, "didchangeSoundFieldNoteNotification", [&](const platform::Notification&) { ++told; });
    platform::LogCapture log;
    sounds->setload(Outcome::Exceeds);
    EXPECT_EQ(ExceedsXSoundFileName, chosen);
    EXPECT_EQ(stringValueloadExceedsSound, "Blow.aiff");
    EXPECT_EQ(told, 1);
    EXPECT_NE(log.text().find("Open Panel Returned: " + chosen + "."), std::string::npos);
    EXPECT_EQ(playEachKind(), (std::vector<std::string>{"Blow", "Morse", "Sosumi"}));
    platform::NotificationCenter::defaultCenter().removeObserverId(token);

    // A file that is no sound leaves its kind silent.
    ExceedsXSoundFileName = "/nowhere/sound.aiff";
    sounds->setNewXSound();
    EXPECT_EQ(playEachKind(), (std::vector<std::string>{"Blow", "Funk"}));
}

TEST_F(Feedback, NamesFollowTheSetsTheyWereLoadedWith) {
    int fileNames = 0, allNames = 0;
    auto& centre = platform::NotificationCenter::defaultCenter();
    centre.addObserver(this, "didchangeSoundFieldNoteNotification",
                       [&](const platform::Notification&) { ++fileNames; });
    centre.addObserver(this, "didchangeAllSoundFieldNoteNotification",
                       [&](const platform::Notification&) { ++allNames; });
    // "New Sound": the file set's names carry their extension.
    sounds->setNewXSound();
    EXPECT_EQ(nf::shownSoundName(Outcome::Exceeds), "Hero.aiff");
    EXPECT_EQ(nf::shownSoundName(Outcome::InRange), "Blow.aiff");
    EXPECT_EQ(nf::shownSoundName(Outcome::FailsToExceed), "Funk.aiff");
    EXPECT_EQ(fileNames, 1);
    // "Default Sound": the shown names stay as they were.
    sounds->setAllSound();
    EXPECT_EQ(nf::shownSoundName(Outcome::Exceeds), "Hero.aiff");
    sounds->setNewSoundAndPutNameit();
    EXPECT_EQ(fileNames, 3);
    sounds->setAllSoundAndPutNameit();
    EXPECT_EQ(stringValueAllExceedsSound, "Tink.aiff");
    EXPECT_EQ(stringValueAllInRangeSound, "Morse.aiff");
    EXPECT_EQ(stringValueAllFailsToExceedSound, "Sosumi.aiff");
    EXPECT_EQ(allNames, 1);
    centre.removeObserver(this);
    sounds->setSoundFileName(Outcome::InRange, "x.aiff");
    EXPECT_EQ(sounds->soundFileName(Outcome::InRange), "x.aiff");
}

TEST_F(Feedback, ColourSlidersCountOnlyWhileTheirSwitchIsOn) {
    const auto moveSliders = [] {
        nf::setColorrewardthreshold(70);
        nf::setColorlowthreshold(10);
        nf::setColorBar(80);
    };
    const auto colours = [] {
        return std::vector<float>{Colorrewardthreshold_value, Colorlowthreshold_value, ColorBar_value};
    };
    const std::vector<float> defaults{100, 20, 50};
    moveSliders();
    EXPECT_EQ(colours(), defaults);
    // Switched on, the stored colour stays until a slider moves.
    nf::setonThresholdColor(1);
    nf::setonBarColor(1);
    EXPECT_EQ(colours(), defaults);
    moveSliders();
    EXPECT_EQ(colours(), (std::vector<float>{70, 10, 80}));
    // Switched off, the defaults come back at once.
    nf::setonThresholdColor(0);
    nf::setonBarColor(0);
    EXPECT_EQ(colours(), defaults);
}

TEST_F(Feedback, SpeechBoxesOpenAndCloseTheirOutcomesWindows) {
    registerSpeechInterfaces();
    AppleScriptON = 1;
    auto runner = std::make_shared<platform::RecordingScriptRunner>();
    platform::ScopedScriptRunner scoped(runner);
    EXPECT_EQ(nf::setTextSpeech(Outcome::Exceeds, 1), 1);
    EXPECT_EQ(MainMenuSpeechBSEEGwindow[2], 1);
    EXPECT_TRUE(platform::Application::shared().windowWithTitle("EEG neurofeedback Speech Window 2"));
    EXPECT_EQ(nf::setTextSpeech(Outcome::FailsToExceed, 1), 1);
    EXPECT_EQ(MainMenuSpeechBSEEGwindow[0], 1);
    EXPECT_EQ(nf::setTextSpeech(Outcome::Exceeds, 0), 0);
    EXPECT_EQ(MainMenuSpeechBSEEGwindow[2], 0);
    ASSERT_EQ(runner->texts().size(), 1u);
    EXPECT_EQ(
        runner->texts()[0],
        "tell application \"Xelo\"\ntry\nclose the window \"EEG neurofeedback Speech Window 2\"\nend try\n"
        "end tell");
    // Nothing here speaks: no speaking request is raised.
    EXPECT_EQ(startSpeakingEEG[0] + startSpeakingEEG[1] + startSpeakingEEG[2], 0);
    while (openTriggeredSpeechWindowCount() > 0) triggeredSpeechWindow(0)->window()->close();
}

TEST_F(Feedback, ASpeechWindowThatDoesNotLoadLeavesItsBoxOff) {
    platform::InterfaceRegistry::shared().remove("MainMenuSpeechBS1eeg");
    platform::LogCapture log;
    const int beeps = platform::beepCount();
    EXPECT_EQ(nf::setTextSpeech(Outcome::InRange, 1), 0);
    EXPECT_EQ(MainMenuSpeechBSEEGwindow[1], 0);
    EXPECT_NE(log.text().find("Failed to load MainMenuSpeechBS1eeg.nib"), std::string::npos);
    EXPECT_EQ(platform::beepCount(), beeps + 1);
    EXPECT_EQ(nf::speechWindowOf(Outcome::InRange), 1);
}
