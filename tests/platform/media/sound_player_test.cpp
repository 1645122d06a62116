// Sound files as the sound players play them: a sound-only movie at any rate (backwards
// reversed), its volume, its end notice, its selection, several at once, and what opens
// no movie. The output is the capturing one at 48 kHz, stepped by the virtual clock, with
// files at 44.1 kHz, so every rate is also a resampling.
#include <gtest/gtest.h>

#include <unistd.h>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/audio/audio.h"
#include "platform/audio/sound_file.h"
#include "platform/foundation/runloop.h"
#include "platform/media/movie.h"
#include "platform/media/movie_view.h"
#include "tests/platform/media/sound_measures.h"
#include "tests/support/test_output.h"

using namespace platform;
using namespace platform::media;

namespace {

constexpr double kOutputRate = 48000;
constexpr int kFileRate = 44100;

std::filesystem::path folder() {
    static const auto dir = [] { return testFolder("sound-player"); }();
    return dir;
}

// A stereo float WAV of `seconds` at 44.1 kHz whose frame i holds f(i / 44100), written once.
template <class F>
std::string wav(const std::string& name, double seconds, F f) {
    const auto path = (folder() / name).string();
    if (!std::filesystem::exists(path)) {
        const auto frames = static_cast<size_t>(seconds * kFileRate);
        std::vector<float> samples(frames * 2);
        for (size_t i = 0; i < frames; ++i)
            samples[i * 2] = samples[i * 2 + 1] = static_cast<float>(f(static_cast<double>(i) / kFileRate));
        EXPECT_TRUE(audio::writeFloatWav(path, kFileRate, 2, samples));
    }
    return path;
}
std::string tone() {
    return wav("tone1k.wav", 2.0, [](double t) { return 0.5 * std::sin(2 * M_PI * 1000 * t); });
}
// -0.8 at the start to 0.8 at the end of one second.
double rampAt(double t) { return -0.8 + 1.6 * t; }
std::string ramp() { return wav("ramp.wav", 1.0, rampAt); }

std::vector<float> left(const std::vector<float>& stereo) {
    std::vector<float> out(stereo.size() / 2);
    for (size_t i = 0; i < out.size(); ++i) out[i] = stereo[i * 2];
    return out;
}

class SoundPlayerMovie : public ::testing::Test {
  protected:
    void SetUp() override {
        RunLoop::bindMainThread();
        RunLoop::main().reset();
        RunLoop::main().useVirtualClock(100.0);
        audio::AudioOutput::shared().startCaptureOnMainRunLoop(kOutputRate);
    }
    void TearDown() override {
        audio::AudioOutput::shared().stop();
        RunLoop::main().reset();
    }
    // What the output plays over the next `seconds`, to the frame.
    static std::vector<float> play(double seconds) {
        RunLoop::main().advance(seconds);
        audio::AudioOutput::shared().catchUp();
        return audio::AudioOutput::shared().takeCaptured();
    }
};

}  // namespace

TEST_F(SoundPlayerMovie, TheRateSetsSpeedAndPitch) {
    struct Case {
        float rate;
        double hz;
    };
    for (const Case c : {Case{1.0f, 1000}, Case{2.0f, 2000}, Case{0.5f, 500}, Case{-1.0f, 1000}}) {
        SCOPED_TRACE(c.rate);
        auto movie = Movie::open(tone());
        ASSERT_NE(movie, nullptr);
        EXPECT_FALSE(movie->hasVideo());
        if (c.rate < 0) movie->goToEnd();
        movie->setRate(c.rate);
        const auto heard = play(0.4);
        EXPECT_NEAR(static_cast<double>(heard.size()), 0.4 * kOutputRate * 2, 2);
        EXPECT_NEAR(toneHz(heard, kOutputRate), c.hz, c.hz * 0.01);
        EXPECT_NEAR(rms(heard), 0.5 / std::sqrt(2.0), 0.01);
        EXPECT_NEAR(static_cast<double>(movie->time()), (c.rate < 0 ? 1200 : 0) + 240 * c.rate, 1);
    }
}

TEST_F(SoundPlayerMovie, BackwardsTheSoundComesOutReversed) {
    auto movie = Movie::open(ramp());
    ASSERT_NE(movie, nullptr);
    movie->goToEnd();
    movie->setRate(-1.0f);
    const auto heard = left(play(1.2));
    ASSERT_GE(heard.size(), static_cast<size_t>(kOutputRate));
    // Frame j plays the file at 1 - j / 48000 s, across every stretch read backwards.
    double worst = 0;
    for (size_t j = 0; j < static_cast<size_t>(kOutputRate) - 48; ++j)
        worst = std::max(worst, std::fabs(heard[j] - rampAt(1.0 - static_cast<double>(j) / kOutputRate)));
    EXPECT_LT(worst, 0.01);
    // Then it has stopped at the beginning: silence.
    EXPECT_EQ(rms(std::vector<float>(heard.begin() + static_cast<ptrdiff_t>(kOutputRate) + 48, heard.end())), 0);
    EXPECT_FALSE(movie->isPlaying());
    EXPECT_EQ(movie->time(), 0);
}

TEST_F(SoundPlayerMovie, VolumeIsAGainOf256thsSaturatingAt16Bits) {
    auto movie = Movie::open(tone());
    ASSERT_NE(movie, nullptr);
    movie->setLooping(true);
    movie->start();
    const double full = rms(play(0.2));
    movie->setVolume(128);
    EXPECT_NEAR(rms(play(0.2)), full / 2, 0.002);
    movie->setVolume(-5);
    EXPECT_EQ(rms(play(0.2)), 0);
    movie->setVolume(0);
    EXPECT_EQ(rms(play(0.2)), 0);
    // Beyond 16 bits the volume saturates rather than wrapping round to silence.
    movie->setVolume(70000);
    EXPECT_EQ(movie->volume(), 32767);
    EXPECT_NEAR(rms(play(0.2)), full * 32767 / 256, full);
    movie->setVolume(-70000);
    EXPECT_EQ(movie->volume(), -32768);
    EXPECT_EQ(rms(play(0.2)), 0);
}

TEST_F(SoundPlayerMovie, TheEndNoticeComesOnceAtTheEndPlayingForwards) {
    auto movie = Movie::open(ramp());
    ASSERT_NE(movie, nullptr);
    int ends = 0;
    bool onMain = true;
    movie->setEndCallback([&] {
        ++ends;
        onMain = onMain && isMainThread();
    });
    movie->start();
    play(0.5);
    EXPECT_EQ(ends, 0);
    play(1.0);
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(onMain);
    // Looping: never.
    movie->setLooping(true);
    movie->goToBeginning();
    movie->start();
    play(2.5);
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(movie->isPlaying());
    // Backwards to the beginning: never, and no notice when a backward run starts at the end.
    movie->setLooping(false);
    movie->goToEnd();
    movie->setRate(-2.0f);
    play(1.0);
    EXPECT_FALSE(movie->isPlaying());
    EXPECT_EQ(ends, 1);
}

TEST_F(SoundPlayerMovie, SelectionOnlyPlaysItsStretchAndStops) {
    auto movie = Movie::open(ramp());
    ASSERT_NE(movie, nullptr);
    movie->setSelection(150, 150);  // 0.25 s .. 0.5 s
    movie->setPlaysSelectionOnly(true);
    movie->setTime(150);
    movie->start();
    const auto heard = left(play(0.5));
    const size_t stretch = static_cast<size_t>(0.25 * kOutputRate);
    double worst = 0;
    for (size_t j = 0; j < stretch - 48; ++j)
        worst = std::max(worst, std::fabs(heard[j] - rampAt(0.25 + static_cast<double>(j) / kOutputRate)));
    EXPECT_LT(worst, 0.01);
    EXPECT_EQ(rms(std::vector<float>(heard.begin() + static_cast<ptrdiff_t>(stretch) + 48, heard.end())), 0);
    EXPECT_EQ(movie->time(), 300);
}

TEST_F(SoundPlayerMovie, TenVoicesPlayAtOnce) {
    auto one = Movie::open(tone());
    ASSERT_NE(one, nullptr);
    one->setVolume(16);
    one->start();
    const double single = rms(play(0.2));
    one->stop();
    play(0.1);
    std::vector<std::shared_ptr<Movie>> voices;
    int ends = 0;
    for (int v = 0; v < 10; ++v) {
        voices.push_back(Movie::open(tone()));
        ASSERT_NE(voices.back(), nullptr);
        voices.back()->setVolume(16);
        voices.back()->setEndCallback([&] { ++ends; });
    }
    for (auto& v : voices) v->start();
    // In phase, ten voices sound ten times as loud as one.
    EXPECT_NEAR(rms(play(0.2)), 10 * single, 0.01);
    play(2.0);
    EXPECT_EQ(ends, 10);
}

TEST_F(SoundPlayerMovie, AMissingFileAFolderOrATextFileOpensNoMovie) {
    const auto text = (folder() / "notes.txt").string();
    std::ofstream(text) << "not a sound\nat all\n";
    for (const std::string& path : {(folder() / "missing.wav").string(), folder().string(), text, std::string()}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(Movie::open(path), nullptr);
    }
}

TEST_F(SoundPlayerMovie, ARateSetWhileStoppedStartsNothing) {
    MovieView view;
    view.setMovie(Movie::open(tone()));
    ASSERT_NE(view.movie(), nullptr);
    view.setRate(-1.5f);
    EXPECT_FALSE(view.isPlaying());
    EXPECT_EQ(rms(play(0.1)), 0);
    view.gotoEnd();
    view.start();
    EXPECT_EQ(view.movie()->rate(), -1.5f);
    EXPECT_GT(rms(play(0.1)), 0.3);
    // A rate that is no number stops the movie.
    view.movie()->setRate(std::nanf(""));
    EXPECT_FALSE(view.isPlaying());
}

// The audio thread renders while the main thread turns, seeks, changes the volume and
// stops: no lock is shared, so neither waits (the thread sanitizer checks the hand-over).
TEST_F(SoundPlayerMovie, TheAudioThreadTakesCommandsWhileItRenders) {
    auto movie = Movie::open(tone());
    ASSERT_NE(movie, nullptr);
    // The clock stands still, so the capturing output renders nothing meanwhile: this
    // thread is the only one that does.
    std::atomic<bool> done{false};
    std::atomic<long> blocks{0};
    std::thread audioThread([&] {
        std::vector<float> block(512 * 2);
        while (!done.load()) {
            audio::AudioOutput::shared().mixer().render(block.data(), 512, kOutputRate);
            blocks.fetch_add(1);
        }
    });
    for (int i = 0; i < 200; ++i) {
        movie->setRate(i % 3 == 0 ? -1.37f : 1.5f);
        movie->setVolume(64 + i);
        movie->setTime(i * 5);
        movie->task();
        if (i % 7 == 0) movie->stop();
    }
    done = true;
    audioThread.join();
    EXPECT_GT(blocks.load(), 0);
}
