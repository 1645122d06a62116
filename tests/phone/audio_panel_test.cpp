// The record-and-play panel on the virtual clock: a tone recorded from the file backend
// reads back through libsndfile and plays back the same samples, the buttons and fields
// follow the queues' running state, one panel at a time, the lost device, and the meter's
// records, marker, peak history, image choice, brain button and time field.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "phone/screens/AudioViewController.h"
#include "phone/screens/BrainMesh.h"
#include "phone/screens/MainViewController.h"
#include "phone/screens/PulviView.h"
#include "phone/runtime/audio_session.h"
#include "platform/audio/sound_file.h"
#include "platform/audio/virtual_system.h"
#include "tests/phone/fixture.h"
#include "tests/support/phone_capture.h"
#include "tests/support/test_output.h"

using namespace pulvane;
namespace audio = platform::audio;

namespace {

constexpr int kRate = 44100;

// `seconds` of a 1 kHz sine at half scale.
std::vector<float> tone(double seconds) {
    std::vector<float> s(static_cast<size_t>(seconds * kRate));
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = static_cast<float>(0.5 * std::sin(2 * M_PI * 1000.0 * static_cast<double>(i) / kRate));
    return s;
}

}  // namespace

class AudioPanelTest : public PhoneTest {
  protected:
    void SetUp() override {
        PhoneTest::SetUp();
        oldData_ = std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : "";
        setenv("XDG_DATA_HOME", (folder_ / "data").c_str(), 1);
        phone::AudioSession::shared().reset();
        resetAudioPanelValues();
        std::memset(AudioPeakBuffer, 0, sizeof AudioPeakBuffer);
        audioPeakZ = 0;
        inputImageOutputX = 0;
        AppDelegate::sharedAppDelegate().setLinkOutput(&out_);
        MainViewController::inputImageOutputN() = [this](int m) {
            images_.push_back(m);
            inputImageOutputX = m;
        };
        AppDelegate::hooks().resetColorXZNb = [this](AppDelegate&, int p) { palettes_.push_back(p); };
        registerAudioPanel();
    }
    void TearDown() override {
        delegate_.controller.reset();
        delegate_.window.reset();
        MainViewController::inputImageOutputN() = nullptr;
        AppDelegate::sharedAppDelegate().setLinkOutput(nullptr);
        platform::RunLoop::main().runOnce();
        audio::useAudioSystem(nullptr);
        phone::AudioSession::shared().reset();
        resetAudioPanelValues();
        if (oldData_.empty())
            unsetenv("XDG_DATA_HOME");
        else
            setenv("XDG_DATA_HOME", oldData_.c_str(), 1);
        PhoneTest::TearDown();
    }

    // The file backend plays the samples as the microphone, in device buffers of 10 ms.
    audio::VirtualAudioSystem* useMicrophone(const std::vector<float>& samples, bool timeFails = false) {
        audio::VirtualDevice d;
        d.info.name = "Sound File";
        d.info.inputChannels = 1;
        d.info.outputChannels = 2;
        d.info.nominalRate = kRate;
        d.info.inputBufferFrames = 441;
        d.info.defaultInput = d.info.defaultOutput = true;
        d.inputFrames = samples;
        d.inputTimeFails = timeFails;
        auto system = std::make_unique<audio::VirtualAudioSystem>(std::vector<audio::VirtualDevice>{d}, true);
        audio::VirtualAudioSystem* raw = system.get();
        audio::useAudioSystem(std::move(system));
        return raw;
    }
    AudioViewController& panel() { return *delegate_.controller; }
    // A tap on a control where the screen shows it.
    void tap(phone::View* v) {
        const phone::Rect r = v->frameOnScreen();
        phone::Screen::main().tap({r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2});
    }
    void turn() { platform::RunLoop::main().runOnce(); }
    std::vector<int> sent(int index) {
        std::vector<int> values;
        for (auto& r : out_.withIndex(index)) values.push_back(r[2]);
        return values;
    }

    AppDelegate delegate_;
    CapturingLinkOutput out_;
    std::vector<int> images_, palettes_;
    std::string oldData_;
};

TEST_F(AudioPanelTest, ARecordedToneReadsBackAsWrittenAndPlaysBackTheSameSamples) {
    const std::vector<float> input = tone(2.0);
    audio::VirtualAudioSystem* system = useMicrophone(input);
    delegate_.setupAudioViewController(0);
    ASSERT_TRUE(delegate_.controller);
    EXPECT_EQ(panel().soundFileURL(), (folder_ / "data" / "Pulvane" / "Recording.caf").string());
    EXPECT_FALSE(panel().playButton()->isEnabled()) << "no recording yet";

    tap(panel().recordButton());
    ASSERT_TRUE(panel().audioRecorder());
    // The running state reaches the panel at the run loop's next turn.
    EXPECT_EQ(panel().statusSign()->text(), "");
    turn();
    EXPECT_EQ(panel().statusSign()->text(), "Recording");
    EXPECT_EQ(panel().recordButton()->titleForState(phone::ControlStateNormal), "Stop");
    EXPECT_FALSE(panel().playButton()->isEnabled());
    EXPECT_TRUE(panel().meterTimerRunning());
    EXPECT_EQ(phone::AudioSession::shared().category(), phone::AudioSessionCategory::RecordAudio);

    // 100 device buffers of 441 frames: one second.
    platform::RunLoop::main().advance(1.005);
    EXPECT_EQ(panel().timeSign()->text(), " 00:00:01.000");
    EXPECT_NEAR(audioPeakZ, 0.5f, 0.001f);
    tap(panel().recordButton());
    turn();
    EXPECT_FALSE(panel().audioRecorder());
    EXPECT_EQ(panel().statusSign()->text(), "");
    EXPECT_EQ(panel().recordButton()->titleForState(phone::ControlStateNormal), "Record");
    EXPECT_TRUE(panel().playButton()->isEnabled());
    EXPECT_FALSE(panel().meterTimerRunning());
    EXPECT_EQ(panel().levelBar()->frame().size.width, 0);

    auto file = audio::readSoundFile(panel().soundFileURL());
    ASSERT_TRUE(file);
    EXPECT_TRUE(file->caf);
    EXPECT_EQ(file->sampleRate, kRate);
    EXPECT_EQ(file->channels, 1);
    ASSERT_EQ(file->samples.size(), 44100u);
    for (size_t i = 0; i < file->samples.size(); i += 97)
        ASSERT_EQ(file->samples[i], static_cast<int16_t>(std::lround(input[i] * 32767))) << "frame " << i;

    tap(panel().playButton());
    ASSERT_TRUE(panel().audioPlayer());
    EXPECT_EQ(panel().audioPlayer()->bufferByteSize(), 44100u);
    EXPECT_EQ(panel().audioPlayer()->numPacketsToRead(), 22050u);
    turn();
    EXPECT_EQ(panel().statusSign2()->text(), "Playback");
    EXPECT_EQ(panel().statusSign2()->textColor(), phone::colors::blue());
    EXPECT_FALSE(panel().recordButton()->isEnabled());
    EXPECT_EQ(panel().playButton()->titleForState(phone::ControlStateNormal), "Stop");
    // The file ends after a second; the queue stops once the last buffer has played.
    platform::RunLoop::main().advance(1.5);
    EXPECT_FALSE(panel().audioPlayer());
    EXPECT_EQ(panel().playButton()->titleForState(phone::ControlStateNormal), "Play");
    EXPECT_TRUE(panel().recordButton()->isEnabled());

    const std::vector<float> played = system->captured(1);
    ASSERT_EQ(system->capturedChannels(1), 2);
    ASSERT_GE(played.size(), 2 * file->samples.size());
    for (size_t i = 0; i < file->samples.size(); ++i) {
        ASSERT_EQ(played[2 * i] * 32768.0f, static_cast<float>(file->samples[i])) << "frame " << i;
        ASSERT_EQ(played[2 * i + 1], played[2 * i]);
    }
    for (size_t i = 2 * file->samples.size(); i < played.size(); ++i) ASSERT_EQ(played[i], 0.0f) << "after the end";
}

TEST_F(AudioPanelTest, ASecondSetUpLeavesOnePanelAndTheFirstRecordingClosed) {
    useMicrophone(tone(3.0));
    delegate_.setupAudioViewController(0);
    std::shared_ptr<AudioViewController> first = delegate_.controller;
    tap(first->recordButton());
    turn();
    platform::RunLoop::main().advance(0.305);  // 30 buffers

    // The link opens (or the phone becomes active again): a new panel.
    delegate_.setupAudioViewController(0);
    ASSERT_NE(delegate_.controller, first);
    EXPECT_FALSE(first->audioRecorder());
    EXPECT_FALSE(first->meterTimerRunning());
    int panels = 0;
    for (phone::Window* w : phone::Screen::main().windows()) panels += w->frame().origin.y == 435;
    EXPECT_EQ(panels, 1);
    EXPECT_EQ(delegate_.window, delegate_.controller->panelWindow);

    auto file = audio::readSoundFile(panel().soundFileURL());
    ASSERT_TRUE(file);
    EXPECT_EQ(file->samples.size(), 30u * 441u);
    EXPECT_TRUE(panel().playButton()->isEnabled());
    // Only the new panel hears interruptions; the old one's late reports change nothing.
    platform::RunLoop::main().advance(0.2);
    EXPECT_EQ(panel().statusSign()->text(), "");
    tap(panel().recordButton());
    turn();
    EXPECT_EQ(panel().statusSign()->text(), "Recording");
    phone::AudioSession::shared().beginInterruption();
    turn();
    EXPECT_FALSE(panel().audioRecorder());
}

TEST_F(AudioPanelTest, ThePanelWindowStandsBelowTheMainWindow) {
    useMicrophone({});
    for (float offset : {0.0f, 10.0f}) {
        delegate_.setupAudioViewController(offset);
        const phone::Rect f = delegate_.controller->panelWindow->frame();
        EXPECT_EQ(f.origin.y, 435 - offset);
        EXPECT_EQ(f.origin.x, 0);
        EXPECT_EQ(f.size.width, 320);
        EXPECT_NEAR(f.size.height, 480 / 2.1, 1e-9);
    }
    // The switch off: no panel.
    delegate_.controller->tearDown();
    delegate_.controller.reset();
    recodingON = 0;
    delegate_.setupAudioViewController(0);
    EXPECT_FALSE(delegate_.controller);
}

TEST_F(AudioPanelTest, ALostInputDeviceEndsTheRecordingAndAnInterruptedPlaybackResumes) {
    useMicrophone(tone(1.0), /*timeFails=*/true);
    delegate_.setupAudioViewController(0);
    tap(panel().recordButton());
    turn();
    ASSERT_EQ(panel().statusSign()->text(), "Recording");
    platform::RunLoop::main().advance(0.05);
    turn();
    EXPECT_TRUE(phone::AudioSession::shared().isInterrupted());
    EXPECT_FALSE(panel().audioRecorder());
    EXPECT_EQ(panel().recordButton()->titleForState(phone::ControlStateNormal), "Record");
    // What came before the loss is in the file, and the file is whole.
    auto file = audio::readSoundFile(panel().soundFileURL());
    ASSERT_TRUE(file);
    EXPECT_GT(file->samples.size(), 0u);
    phone::AudioSession::shared().endInterruption();

    // A device that answers: playback pauses on an interruption and goes on after it.
    useMicrophone({});
    panel().playOrStop(panel().playButton());
    turn();
    ASSERT_TRUE(panel().audioPlayer());
    phone::AudioSession::shared().beginInterruption();
    EXPECT_TRUE(panel().interruptedOnPlayback());
    EXPECT_TRUE(panel().audioPlayer()->queueObject()->isPaused());
    phone::AudioSession::shared().endInterruption();
    EXPECT_FALSE(panel().interruptedOnPlayback());
    EXPECT_FALSE(panel().audioPlayer()->queueObject()->isPaused());
    EXPECT_TRUE(phone::AudioSession::shared().isActive());
}

TEST_F(AudioPanelTest, NoRecorderWithoutAnInputDeviceAndNoPlayerWithoutAFile) {
    audio::useAudioSystem(std::make_unique<audio::VirtualAudioSystem>(std::vector<audio::VirtualDevice>{}, true));
    delegate_.setupAudioViewController(0);
    panel().recordOrStop(panel().recordButton());
    panel().playOrStop(panel().playButton());
    turn();
    EXPECT_FALSE(panel().audioRecorder());
    EXPECT_FALSE(panel().audioPlayer());
    EXPECT_EQ(panel().recordButton()->titleForState(phone::ControlStateNormal), "Record");
    EXPECT_EQ(panel().playButton()->titleForState(phone::ControlStateNormal), "Play");
}

// ---- The meter ----------------------------------------------------------------------------------

TEST_F(AudioPanelTest, LevelsSendTheValueStoredBeforeTheTickOnceTheyMoveByMoreThanAStep) {
    useMicrophone({});
    delegate_.setupAudioViewController(0);
    BSModeA = 1;
    BSModeB = 2;
    const struct {
        const char* name;
        float level, peak;
        std::vector<int> level15, peak14;  // sent on this tick
    } ticks[] = {
        {"quiet: within the step of 0", 0.04f, 0.05f, {}, {}},
        {"first loud tick: the stored 0", 0.5f, 0.6f, {0}, {0}},
        {"small move", 0.53f, 0.56f, {}, {}},
        {"down: the stored 0.5 and 0.6", 0.2f, 0.3f, {128}, {153}},
        {"full scale", 1.0f, 0.996f, {51}, {76}},
        {"from full scale: 256 sent as 255", 0.0f, 0.0f, {255}, {254}},
    };
    for (const auto& t : ticks) {
        SCOPED_TRACE(t.name);
        out_.records.clear();
        panel().showLevels(t.level, t.peak);
        EXPECT_EQ(sent(15), t.level15);
        EXPECT_EQ(sent(14), t.peak14);
        for (const auto& r : out_.records) EXPECT_EQ(r[1] >> 4, 1 * 4 + 2 + 1) << "the selection's nibble";
    }
}

TEST_F(AudioPanelTest, ThePeakMarkerAndLevelBarFollowTheReading) {
    useMicrophone({});
    delegate_.setupAudioViewController(0);
    const struct {
        float level, peak;
        double barWidth, markerX;
        phone::Color colour;
    } rows[] = {
        {0.5f, 0.95f, 119, 41 + 0.95f * 238, AudioViewController::peakRed()},
        {0.2f, 0.8f, 0.2f * 238, 41 + 0.8f * 238, AudioViewController::peakOrange()},
        {0.1f, 0.5f, 0.1f * 238, 41 + 0.5f * 238, AudioViewController::peakGray()},
        {0.0f, 0.005f, 0, 41 + 0.005f * 238, AudioViewController::peakClear()},
        {1.5f, 1.2f, 238, 279, AudioViewController::peakRed()},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.peak);
        panel().showLevels(r.level, r.peak);
        EXPECT_NEAR(panel().levelBar()->frame().size.width, r.barWidth, 1e-4);
        EXPECT_EQ(panel().levelBar()->frame().origin.x, 41);
        EXPECT_NEAR(panel().peakMarker()->frame().origin.x, r.markerX, 1e-4);
        EXPECT_EQ(panel().peakMarker()->frame().size.width, 3);
        EXPECT_EQ(panel().peakMarker()->backgroundColor(), r.colour);
        EXPECT_EQ(audioPeakZ, r.peak);
    }
    EXPECT_NEAR(41 + 0.95f * 238, 267.1, 1e-4);
    panel().resetBargraph();
    EXPECT_EQ(panel().levelBar()->frame().size.width, 0);
    EXPECT_EQ(panel().peakMarker()->frame().origin.x, 41);
    EXPECT_EQ(panel().peakMarker()->frame().size.width, 0);
}

TEST_F(AudioPanelTest, SixtyFourPeaksFillTheHistoryAndTheNextOverwritesTheOldest) {
    useMicrophone({});
    delegate_.setupAudioViewController(0);
    for (int i = 0; i < 64; ++i) panel().showLevels(0, static_cast<float>(i + 1) / 100);
    EXPECT_EQ(AudioPointer, 0);
    EXPECT_FLOAT_EQ(AudioPeakBuffer[0], 0.01f);
    EXPECT_FLOAT_EQ(AudioPeakBuffer[63], 0.64f);
    panel().showLevels(0, 0.9f);
    EXPECT_FLOAT_EQ(AudioPeakBuffer[0], 0.9f);
    EXPECT_FLOAT_EQ(AudioPeakBuffer[1], 0.02f);
    EXPECT_EQ(AudioPointer, 1);
}

TEST_F(AudioPanelTest, TheLevelChoosesTheMeshImageUntilABrainModeIsChosen) {
    useMicrophone({});
    delegate_.setupAudioViewController(0);
    const struct {
        float last, level;  // the level at the last choice, the new one
        std::vector<int> images;
    } rows[] = {
        {0.0f, 0.03f, {}},   {0.0f, 0.6f, {1}},   {0.6f, 0.62f, {}},  {1.0f, 0.46f, {8}}, {1.0f, 0.41f, {5}},
        {1.0f, 0.36f, {4}},  {1.0f, 0.31f, {3}},  {1.0f, 0.26f, {9}}, {1.0f, 0.21f, {6}}, {1.0f, 0.11f, {7}},
        {1.0f, 0.06f, {2}},  {1.0f, 0.05f, {}},   {0.3f, 0.0f, {}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.level);
        images_.clear();
        audioINZ = r.last;
        panel().showLevels(r.level, 0);
        EXPECT_EQ(images_, r.images);
        // Any change of the level is remembered, whether it chose an image or not.
        EXPECT_EQ(audioINZ, std::fabs(r.level - r.last) < 0.05f ? r.last : r.level);
    }
    // A brain display mode (image 10 and above) holds the choice.
    panel().BrainOrnot(panel().BrainButton());
    images_.clear();
    panel().showLevels(0.6f, 0);
    EXPECT_TRUE(images_.empty());
}

TEST_F(AudioPanelTest, FourBrainTapsStepModesTenToThirteenAndComeBackToZero) {
    useMicrophone({});
    delegate_.setupAudioViewController(0);
    XRotationMa = 30;
    YRotationMa = -12;
    std::vector<std::string> titles;
    for (int i = 0; i < 4; ++i) {
        tap(panel().BrainButton());
        titles.push_back(panel().BrainButton()->titleForState(phone::ControlStateNormal));
    }
    EXPECT_EQ(images_, (std::vector<int>{10, 11, 12, 13}));
    EXPECT_EQ(palettes_, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(titles, (std::vector<std::string>{"1", "2", "3", "0"}));
    EXPECT_EQ(XRotationMa, 0);
    EXPECT_EQ(YRotationMa, 0);
}

TEST_F(AudioPanelTest, TheTimeFieldCountsTenthsAsHoursMinutesSecondsAndMilliseconds) {
    useMicrophone({});
    delegate_.setupAudioViewController(0);
    const struct {
        int32_t before;
        const char* shown;
    } rows[] = {{0, " 00:00:00.100"}, {37233, " 01:02:03.400"}, {359999, " 10:00:00.000"}};
    for (const auto& r : rows) {
        panel().setPloopTime(r.before);
        panel().getTimePoint();
        EXPECT_EQ(panel().timeSign()->text(), r.shown);
    }
}

TEST_F(AudioPanelTest, ScreenshotWhileRecording) {
    useMicrophone(tone(2.0));
    delegate_.setupAudioViewController(0);
    tap(panel().recordButton());
    turn();
    platform::RunLoop::main().advance(1.25);
    EXPECT_TRUE(phone::Screen::main().writePNG(testOutputPath("phone", "audio-panel-recording.png"), 2.0));
    tap(panel().recordButton());
    turn();
    tap(panel().playButton());
    turn();
    platform::RunLoop::main().advance(0.45);
    EXPECT_TRUE(phone::Screen::main().writePNG(testOutputPath("phone", "audio-panel-playback.png"), 2.0));
}
