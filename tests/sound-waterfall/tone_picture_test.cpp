// The sound waterfall end to end: a 1 kHz tone played from a file by the sound input's
// engine on its own threads (the input thread cuts and publishes the windows), analysed by
// the sound analysis on the main thread when the view's frame asks for it, kept by the
// waterfall model and drawn by its view offscreen. The left peak reads the tone, the newest
// history row peaks at its bin, and the picture shows the ridge. The thread-sanitizer build
// runs this too. The picture is kept in the test's output folder for a look.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <iterator>
#include <memory>
#include <thread>

#include "desktop/analysis/AMFFT.h"
#include "desktop/analysis/globals.h"
#include "desktop/analysis/sound_gain.h"
#include "desktop/sound-input/CAPlayThrough.h"
#include "desktop/sound-input/SoundTap.h"
#include "desktop/sound-input/globals.h"
#include "desktop/sound-waterfall/AM2DSpectrumSoundGLView.h"
#include "platform/audio/virtual_system.h"
#include "platform/gl/offscreen.h"
#include "platform/quartz/canvas2d.h"
#include "tests/sound-waterfall/fixture.h"
#include "tests/support/test_output.h"
#include "tests/support/tone_file.h"

namespace fs = std::filesystem;

namespace {

constexpr double kToneHz = 1000.0;
constexpr double kBinHz = 44100.0 / 512.0;  // 86.13 Hz

// Waits until the input thread has published a window the analysis has not taken yet
// (false if none comes: the engine stopped). The bound only keeps a broken engine from
// hanging the test.
bool windowPublished() {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (startGetFromBuffer.load(std::memory_order_acquire) != 1) {
        if (std::chrono::steady_clock::now() > giveUp) return false;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

size_t differingPixels(const platform::ImageRGBA& a, const platform::ImageRGBA& b) {
    size_t n = 0;
    for (size_t p = 0; p + 3 < a.pixels.size() && p + 3 < b.pixels.size(); p += 4)
        n += a.pixels[p] != b.pixels[p] || a.pixels[p + 1] != b.pixels[p + 1] ||
             a.pixels[p + 2] != b.pixels[p + 2];
    return n;
}

class TonePicture : public SoundWaterfallTest {
  protected:
    void SetUp() override {
        SoundWaterfallTest::SetUp();
        if (!platform::gl::offscreenAvailable()) GTEST_SKIP() << "no offscreen OpenGL here";
        folder = testFolder("tone-picture");
        writeToneFile(folder / "tone.wav", kToneHz, 2, 8000);
        auto system = platform::audio::makeFileAudioSystem((folder / "tone.wav").string(), false, true, 512);
        ASSERT_NE(system, nullptr);
        platform::audio::useAudioSystem(std::move(system));
        fftpSound = 512;
        mSampleRateSound = 44100;
        fftp512BandSound = 0;  // one column a bin
        AMFFT::sharedAMFFT().fftinit2(9, 'r');
        AM2DSpectrumSound::sharedAM2DSpectrumSound().setInput(nullptr);  // the real analysis
        AM2DSpectrumSound::sharedAM2DSpectrumSound().initPositionZ();
        soundtap::reset();
        std::fill(std::begin(outputBuffer2), std::end(outputBuffer2), 0.0f);
        std::fill(std::begin(outputBuffer2R), std::end(outputBuffer2R), 0.0f);
        startGetFromBuffer = 0;
        startGetFromBufferRaw = 0;
        NoSoundOptput = 1;
    }
    void TearDown() override {
        if (host) host->Stop();
        host.reset();
        startSound = 0;
        NoSoundOptput = 0;
        platform::audio::useAudioSystem(nullptr);
        platform::gl::OffscreenContext::clearCurrent();
        std::error_code ec;
        fs::remove_all(folder, ec);
        SoundWaterfallTest::TearDown();
    }
    fs::path folder;
    std::unique_ptr<CAPlayThroughHost> host;
};

}  // namespace

TEST_F(TonePicture, AOneKilohertzToneFromTheInputIsTheRidgeOfThePicture) {
    AM2DSpectrumSound& model = AM2DSpectrumSound::sharedAM2DSpectrumSound();
    AM2DSpectrumSoundGLView view(platform::NSMakeRect(0, 0, 655, 480));
    platform::ImageRGBA silent, toned;
    // Before the input runs the history is flat.
    for (int i = 0; i < 12; ++i) ASSERT_TRUE(view.renderContent(silent));

    startSound = 1;
    host = std::make_unique<CAPlayThroughHost>(1, 1);
    ASSERT_TRUE(host->PlayThroughExists());
    ASSERT_EQ(host->Start(), 0);
    // A frame for each window the input publishes: the frame's step analyses it.
    int frames = 0;
    for (; frames < 400; ++frames) {
        ASSERT_TRUE(windowPublished()) << "the input published no window after " << frames << " frames";
        ASSERT_TRUE(view.renderContent(toned));
        const float hz = PeakfftPowerSound[0][0][0].hz;
        if (frames >= 40 && std::fabs(hz - kToneHz) <= kBinHz) break;
    }
    SCOPED_TRACE(frames);
    platform::writePNG(toned, testOutputPath("sound-waterfall", "tone-1khz.png"));

    EXPECT_NEAR(PeakfftPowerSound[0][0][0].hz, kToneHz, kBinHz) << "the left peak reads the tone";
    EXPECT_NEAR(PeakfftPowerSound[1][0][0].hz, kToneHz, kBinHz) << "so does the right";
    // The window's Peak L in volts: the peak over the display gain of the input's gain step
    // and the staging's own factors is the tone's amplitude (8000 of 32768), less what the
    // analysis window loses. It once read a few hundred times the amplitude.
    {
        const double amplitude = 8000.0 / 32768.0;
        const double gain = soundGainOfStep(setGain1NumberSound) * AMFFT::soundStagingScale();
        const double volts = PeakfftPowerSound[0][0][0].value / gain;
        EXPECT_GT(volts, amplitude / 3);
        EXPECT_LT(volts, amplitude * 1.5);
    }
    // The newest row of the left history is highest at the tone's bin (11 or 12).
    {
        std::lock_guard lock(model.mutex());
        const auto& newest = model.histories[0][0];
        const auto top = std::max_element(newest, newest + 64) - newest;
        EXPECT_NEAR(static_cast<double>(top), kToneHz / kBinHz, 1.0);
        EXPECT_GT(newest[top], 10 * std::max(newest[3], newest[40])) << "far above the bins away from it";
    }
    // The ridge: a good share of the picture changed from the flat history's.
    EXPECT_GT(differingPixels(silent, toned), toned.pixels.size() / 4 / 50);
}
