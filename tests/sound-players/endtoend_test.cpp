// From a test sine on CH1 to what a player plays: the analysis engine and the level
// publisher step CH1 (its BS1 spans 2..40 Hz and the sine's level), and a player of eight
// one-second tones with brain rhythm, speed and volume on, all on CH1's BS1, plays the
// Alpha row (3) while the sine is at 10 Hz and the Beta row (6) once it is at 25 Hz, at
// rate 1.0 and volume 128 (half of full) while the level is 64. Virtual clock, captured
// sound output.
#include <numbers>

#include "desktop/acquisition/AMSerialPort.h"
#include "desktop/analysis/AMFFT.h"
#include "desktop/output/globals.h"
#include "desktop/output/level_publisher.h"
#include "platform/dnc/dnc.h"
#include "tests/brainstate/fixture.h"
#include "tests/sound-players/window_fixture.h"

namespace {

using namespace soundcontrol;

class EndToEnd : public SoundPlayerWindowTest {
  protected:
    void SetUp() override {
        SoundPlayerWindowTest::SetUp();
        resetBrainStateGlobals();
        AMFFT::sharedAMFFT().resetForTesting();
        AMFFT::sharedAMFFT().fftinit(fftpX.load(), windSape.load());
        AM3DSpectrum::sharedAM3DSpectrum().initPosition();
        initbrainSWX();
        // BS1 of CH1: the whole EEG range and a level the test sine meets.
        setState(0, 1, 2.0f, 40.0f, 2.52f, 15.05f);
        platform::DistributedNotificationCenter::defaultCenter().useInProcess();
        resetLevelPublisher();
        setLevelSource(0, &eegLevelSource());
        RerizEreriModeX = 0;
        PublishAllX = 1;
        BSXA[1][0] = 1;
        AMSerialPort::sharedAMSerialPort().initMalloc(40000);
    }
    void TearDown() override {
        PublishAllX = 0;
        BSXA[1][0] = 0;
        resetLevelPublisher();
        SoundPlayerWindowTest::TearDown();
        AM3DSpectrum::sharedAM3DSpectrum().initPosition();
        AMFFT::sharedAMFFT().resetForTesting();
        resetBrainStateGlobals();
    }

    // The record buffers hold a sine of `hz` from here on.
    static void sine(double hz) {
        AMSerialPort& port = AMSerialPort::sharedAMSerialPort();
        port.recCleare();
        port.PPvolt = static_cast<float>(6.144 * 20.0);
        port.sinwaveTest(static_cast<float>(SampleSpeed.load() / (2.0 * std::numbers::pi * hz)), 0);
    }
    // `seconds` of the program: every 0.01 s the analysis of CH1 and a run of the level
    // publisher, the players' ticks and the movies on the clock; the sound played comes back.
    std::vector<float> run(double seconds) {
        std::vector<float> out;
        for (int i = 0; i < static_cast<int>(seconds * 100 + 0.5); ++i) {
            position_ = 1000 + (position_ - 1000 + 7) % 30000;
            ploop = position_;
            AMFFT::sharedAMFFT().getAndfftA(ploop.load(), 0, 0);
            needupdateNotification();
            platform::RunLoop::main().advance(0.01);
            platform::audio::AudioOutput::shared().catchUp();
            const auto block = platform::audio::AudioOutput::shared().takeCaptured();
            out.insert(out.end(), block.begin(), block.end());
        }
        return out;
    }
    static float peak(const std::vector<float>& s) {
        float m = 0;
        for (float v : s) m = std::max(m, std::fabs(v));
        return m;
    }

    int position_ = 1000;
};

TEST_F(EndToEnd, ThePlayerFollowsTheRhythmOfCH1AndItsLevel) {
    std::vector<std::string> tones;
    for (int k = 1; k <= 8; ++k) tones.push_back(tone(k, 1.0, "Seconds"));
    sine(10.0);
    run(1.0);
    ASSERT_EQ(brainStateLevel(0, 1), 64.0f);

    AMSoundController& p = openFolder(tones);
    // The brain sources: CH1 (row 0) and BS1, for the choice, the speed and the volume.
    for (int k : {RerizEreri, SpeedBrain, VolumeBrain}) p.popupOutlet(k)->clickItemAtIndex(0);
    for (int k : {SoundPFC, SpeedPFC, VolumePFC}) p.popupOutlet(k)->clickItemAtIndex(1);
    for (int k : {UseBSON, SpeedControl, VolumeControl}) p.outlet.switchBox[k]->performClick();
    ASSERT_TRUE(p.hasTimer());

    run(0.2);
    EXPECT_EQ(p.selectedRowX, 3);
    EXPECT_EQ(p.fileName, "tone4.wav");
    EXPECT_EQ(p.outlet.switchBox[FrameAplhaBS]->state(), 1);
    EXPECT_FLOAT_EQ(p.outlet.movieViewObject->rate(), 1.0f);
    EXPECT_EQ(p.gMovie->volume(), 128);
    EXPECT_EQ(p.ploopField()->stringValue(), "128");
    const auto alpha = run(0.5);
    EXPECT_NEAR(toneHzOf(alpha), 800, 20);
    // The tone's own peak is 0.5: at volume 128 half of it is heard.
    EXPECT_NEAR(peak(alpha), 0.25, 0.02);
    // The same band when the tone ends: the same row again.
    run(1.0);
    EXPECT_EQ(p.selectedRowX, 3);

    sine(25.0);
    run(3.0);
    EXPECT_EQ(p.selectedRowX, 6);
    EXPECT_EQ(p.fileName, "tone7.wav");
    EXPECT_EQ(p.outlet.switchBox[FrameBetaBS]->state(), 1);
    EXPECT_EQ(p.outlet.switchBox[FrameAplhaBS]->state(), 0);
    EXPECT_EQ(brainStateLevel(0, 1), 64.0f);
    // Mid-tone: the Beta row's tone at half amplitude, normal speed.
    p.gMovie->setTime(300);
    const auto beta = run(0.3);
    EXPECT_NEAR(toneHzOf(beta), 1400, 25);
    EXPECT_NEAR(peak(beta), 0.25, 0.02);
    EXPECT_FLOAT_EQ(p.outlet.movieViewObject->rate(), 1.0f);
}

}  // namespace
