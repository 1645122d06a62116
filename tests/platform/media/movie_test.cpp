// Movies written by the tests through FFmpeg (picture only, picture and sound, with and
// without a "play" item) and synthetic ones: the time line at 600 units a second, samples
// and pictures, playing on the virtual clock, and the sound on the capturing output.
#include <gtest/gtest.h>

#include <unistd.h>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "platform/audio/audio.h"
#include "platform/foundation/runloop.h"
#include "platform/media/movie.h"
#include "platform/media/movie_writer.h"
#include "platform/media/qt_utils.h"
#include "tests/platform/media/sound_measures.h"
#include "tests/support/fifo.h"
#include "tests/support/test_output.h"

using namespace platform;
using namespace platform::media;

namespace {

std::filesystem::path folder() {
    static const auto dir = [] { return testFolder("media"); }();
    return dir;
}

// Each fixture is written once per run.
std::string fixture(const std::string& name, const MovieFileSpec& spec) {
    const auto path = (folder() / name).string();
    if (!std::filesystem::exists(path)) {
        EXPECT_TRUE(writeMovieFile(path, spec)) << name;
    }
    return path;
}

MovieFileSpec pictureOnly() {
    MovieFileSpec s;
    s.frames = 25;  // 2.5 s at 10 a second, a keyframe every 10
    s.keyframeInterval = 10;
    return s;
}
MovieFileSpec pictureAndSound(std::optional<uint8_t> play = std::nullopt) {
    MovieFileSpec s = pictureOnly();
    s.soundSeconds = 2.5;
    s.toneHz = 500;
    s.playByte = play;
    return s;
}

// How far a picture is from sample k's colour (largest channel difference), at a pixel
// away from the moving bar.
int distanceToSample(const Image& image, int k) {
    if (image.empty()) return 999;
    const auto want = syntheticColour(k);
    const auto p = image.at(image.width / 2, 4);
    int d = 0;
    for (int c = 0; c < 3; ++c)
        d = std::max(d, std::abs(int{p[static_cast<size_t>(c)]} - int{want[static_cast<size_t>(c)]}));
    return d;
}

class MovieClock : public ::testing::Test {
  protected:
    void SetUp() override {
        RunLoop::bindMainThread();
        RunLoop::main().reset();
        clock = &RunLoop::main().useVirtualClock(100.0);
        audio::AudioOutput::shared().startCaptureOnMainRunLoop();
        audio::AudioOutput::shared().takeCaptured();
    }
    void TearDown() override {
        audio::AudioOutput::shared().stop();
        RunLoop::main().reset();
    }
    VirtualClock* clock = nullptr;
};

std::shared_ptr<Movie> synthetic(TimeValue duration, int frames, bool sound = false, double tone = 440,
                                 std::optional<uint8_t> play = std::nullopt) {
    SyntheticMovieSpec spec;
    spec.duration = duration;
    spec.frames = frames;
    spec.sound = sound;
    spec.toneHz = tone;
    spec.playByte = play;
    return Movie::fromSource(makeSyntheticSource(spec));
}

}  // namespace

TEST(MovieFile, OpensNothingForAMissingOrForeignFile) {
    EXPECT_EQ(Movie::open(""), nullptr);
    EXPECT_EQ(Movie::open((folder() / "none.mov").string()), nullptr);
    const auto text = folder() / "text.mov";
    std::ofstream(text) << "not a movie at all\n";
    EXPECT_EQ(Movie::open(text.string()), nullptr);
}

// Only a regular file opens as a movie: a named pipe is refused without waiting for a
// writer, and a path is never taken for an address of another of FFmpeg's kinds.
TEST(MovieFile, OpensOnlyARegularFileAndNeverWaitsForAPipe) {
    const std::string fifo = (folder() / "pipe.mov").string();
    ASSERT_TRUE(makeFifo(fifo));
    EXPECT_TRUE(returnsWithoutAWriter(fifo, [&] { EXPECT_EQ(Movie::open(fifo), nullptr); }));
    std::filesystem::remove(fifo);
    const std::string movie = fixture("picture.mov", pictureOnly());
    ASSERT_NE(Movie::open(movie), nullptr);
    EXPECT_EQ(Movie::open("concat:" + movie), nullptr);
    EXPECT_EQ(Movie::open("subfile,,start,0,end,0,,:" + movie), nullptr);
}

TEST(MovieFile, TimeLineAndSamplesAtScale600) {
    auto movie = Movie::open(fixture("picture.mov", pictureOnly()));
    ASSERT_NE(movie, nullptr);
    EXPECT_EQ(movie->timeScale(), 600);
    EXPECT_EQ(movie->duration(), 1500);
    ASSERT_EQ(movie->videoSampleCount(), 25u);
    EXPECT_EQ(movie->nextVideoSampleTime(0), 60);
    EXPECT_EQ(movie->nextVideoSampleTime(0, true), 0);
    EXPECT_EQ(movie->nextVideoSampleTime(61), 120);
    EXPECT_EQ(movie->nextVideoSampleTime(1440), -1);
    EXPECT_EQ(movie->previousVideoSampleTime(120), 60);
    EXPECT_EQ(movie->previousVideoSampleTime(0), -1);
    // Counting the way the frame view does: from 0 with the edge, then sample by sample.
    int count = 0;
    for (TimeValue t = movie->nextVideoSampleTime(0, true); t >= 0; t = movie->nextVideoSampleTime(t))
        ++count;
    EXPECT_EQ(count, 25);
    EXPECT_EQ(movie->trackCount(), 1);
    EXPECT_EQ(movie->trackMediaTypeName(1), "Video Media Handler");
    EXPECT_EQ(movie->trackMediaTypeName(0), "");
    EXPECT_EQ(movie->trackMediaTypeName(2), "");
    EXPECT_EQ(movie->naturalWidth(), 64);
    EXPECT_EQ(movie->naturalHeight(), 48);
    EXPECT_FALSE(movie->hasSound());
}

TEST(MovieFile, PicturesAtAnyTimeInAnyOrder) {
    auto movie = Movie::open(fixture("picture.mov", pictureOnly()));
    ASSERT_NE(movie, nullptr);
    // Forward within a keyframe stretch, backwards across keyframes, the same sample twice,
    // the last sample, and times between samples show the sample that started before.
    struct Case {
        TimeValue t;
        int sample;
    };
    const Case cases[] = {{0, 0},     {70, 1},    {590, 9}, {600, 10}, {130, 2},  {1499, 24},
                          {1500, 24}, {1440, 24}, {10, 0},  {905, 15}, {900, 15}, {299, 4}};
    for (const auto& c : cases) {
        const Image& image = movie->frameAt(c.t);
        ASSERT_EQ(image.width, 64) << c.t;
        EXPECT_LE(distanceToSample(image, c.sample), 12) << "time " << c.t;
    }
}

TEST(MovieFile, SoundTrackAndPlayItem) {
    struct Case {
        const char* name;
        std::optional<uint8_t> play;
        bool autoPlay;
    };
    const Case cases[] = {
        {"sound.mov", std::nullopt, false}, {"sound-play1.mov", 1, true}, {"sound-play0.mov", 0, false}};
    for (const auto& c : cases) {
        auto movie = Movie::open(fixture(c.name, pictureAndSound(c.play)));
        ASSERT_NE(movie, nullptr) << c.name;
        EXPECT_EQ(movie->trackCount(), 2);
        EXPECT_EQ(movie->trackMediaTypeName(1), "Video Media Handler");
        EXPECT_EQ(movie->trackMediaTypeName(2), "Sound Media Handler");
        EXPECT_TRUE(movie->hasSound());
        EXPECT_EQ(movie->duration(), 1500) << c.name;
        EXPECT_EQ(movie->videoSampleCount(), 25u);
        EXPECT_EQ(movie->userData("play").has_value(), c.play.has_value()) << c.name;
        EXPECT_EQ(QTUtils_IsAutoPlayMovie(movie.get()), c.autoPlay) << c.name;
    }
    EXPECT_FALSE(QTUtils_IsAutoPlayMovie(nullptr));
}

TEST(MovieFile, SoundOnlyHasNoPicture) {
    MovieFileSpec spec;
    spec.frames = 0;
    spec.soundSeconds = 1.0;
    auto movie = Movie::open(fixture("sound-only.mov", spec));
    ASSERT_NE(movie, nullptr);
    EXPECT_EQ(movie->duration(), 600);
    EXPECT_EQ(movie->videoSampleCount(), 0u);
    EXPECT_EQ(movie->nextVideoSampleTime(0, true), -1);
    EXPECT_TRUE(movie->frameAt(0).empty());
    EXPECT_EQ(movie->trackMediaTypeName(1), "Sound Media Handler");
}

TEST(QTUtils, DurationInWholeSecondsAndTimeScale) {
    struct Case {
        TimeValue duration;
        int32_t seconds;
    };
    for (const Case c : {Case{54000, 90}, Case{1740, 2}, Case{599, 0}, Case{600, 1}, Case{54300, 90}}) {
        auto movie = synthetic(c.duration, 4);
        EXPECT_EQ(GetMovieDurationN(movie.get()), c.seconds) << c.duration;
        EXPECT_EQ(GetMovieTimeScaleN(movie.get()), 600);
    }
}

TEST_F(MovieClock, DrawVideoFrameAtTimeTakesTheDurationButNotPastIt) {
    auto movie = Movie::open(fixture("picture.mov", pictureOnly()));
    ASSERT_NE(movie, nullptr);
    EXPECT_EQ(QTUDrawVideoFrameAtTime(nullptr, 0), kParamErr);
    EXPECT_EQ(QTUDrawVideoFrameAtTime(movie.get(), 700), 0);
    EXPECT_EQ(movie->time(), 700);
    EXPECT_LE(distanceToSample(movie->currentFrame(), 11), 12);
    EXPECT_EQ(QTUDrawVideoFrameAtTime(movie.get(), 1500), 0);
    EXPECT_EQ(movie->time(), 1500);
    EXPECT_TRUE(movie->isDone());
    EXPECT_EQ(QTUDrawVideoFrameAtTime(movie.get(), 1501), kParamErr);
    EXPECT_EQ(movie->time(), 1500);
    EXPECT_EQ(QTUDrawVideoFrameAtTime(movie.get(), 0), 0);
    EXPECT_EQ(movie->time(), 0);
    EXPECT_LE(distanceToSample(movie->currentFrame(), 0), 12);
}

TEST_F(MovieClock, PlaysAtItsRateAndStopsAtTheEndOnce) {
    auto movie = synthetic(1200, 20);
    int ends = 0;
    movie->setEndCallback([&] { ++ends; });
    movie->start();
    EXPECT_TRUE(movie->isPlaying());
    RunLoop::main().advance(0.5);
    EXPECT_NEAR(static_cast<double>(movie->time()), 300, 1);
    movie->setRate(2.0f);
    RunLoop::main().advance(0.25);
    EXPECT_NEAR(static_cast<double>(movie->time()), 600, 1);
    movie->setRate(-1.0f);
    RunLoop::main().advance(0.5);
    EXPECT_NEAR(static_cast<double>(movie->time()), 300, 1);
    movie->setRate(1.0f);
    RunLoop::main().advance(3.0);
    EXPECT_FALSE(movie->isPlaying());
    EXPECT_EQ(movie->time(), 1200);
    EXPECT_TRUE(movie->isDone());
    EXPECT_EQ(ends, 1);
    // Backwards to the beginning stops there, but is no end.
    movie->setRate(-4.0f);
    RunLoop::main().advance(1.0);
    EXPECT_EQ(movie->time(), 0);
    EXPECT_TRUE(movie->isDone());
    EXPECT_FALSE(movie->isPlaying());
    EXPECT_EQ(ends, 1);
}

TEST_F(MovieClock, LoopingAndSelectionOnly) {
    auto movie = synthetic(600, 10);
    int ends = 0;
    movie->setEndCallback([&] { ++ends; });
    movie->setLooping(true);
    movie->start();
    RunLoop::main().advance(1.25);
    EXPECT_TRUE(movie->isPlaying());
    EXPECT_NEAR(static_cast<double>(movie->time()), 150, 12);
    EXPECT_EQ(ends, 0);
    movie->setLooping(false);
    movie->setSelection(120, 240);
    movie->setPlaysSelectionOnly(true);
    movie->setTime(120);
    RunLoop::main().advance(1.0);
    EXPECT_FALSE(movie->isPlaying());
    EXPECT_EQ(movie->time(), 360);
    EXPECT_EQ(ends, 1);
    // An empty selection plays the whole movie.
    movie->setSelection(0, 0);
    movie->setTime(500);
    movie->start();
    RunLoop::main().advance(0.5);
    EXPECT_EQ(movie->time(), 600);
}

TEST_F(MovieClock, StepsBetweenSamples) {
    auto movie = synthetic(600, 10);
    movie->setTime(130);
    movie->stepForward();
    EXPECT_EQ(movie->time(), 180);
    movie->stepBackward();
    EXPECT_EQ(movie->time(), 120);
    movie->setTime(0);
    movie->stepBackward();
    EXPECT_EQ(movie->time(), 0);
    movie->setTime(560);
    movie->stepForward();
    EXPECT_EQ(movie->time(), 600);
    EXPECT_TRUE(movie->isDone());
}

TEST_F(MovieClock, SoundFollowsVolumeAndRate) {
    auto movie = Movie::open(fixture("sound.mov", pictureAndSound()));
    ASSERT_NE(movie, nullptr);
    auto& out = audio::AudioOutput::shared();
    const double rate = out.sampleRate();
    movie->start();
    RunLoop::main().advance(0.5);
    auto full = out.takeCaptured();
    ASSERT_GT(full.size(), 10000u);
    // 16000 / 32768 a sine: its root mean square.
    EXPECT_NEAR(rms(full), 0.488 / std::sqrt(2.0), 0.03);
    EXPECT_NEAR(toneHz(full, rate), 500, 15);

    movie->setVolume(128);
    RunLoop::main().advance(0.3);
    auto half = out.takeCaptured();
    EXPECT_NEAR(rms(half), rms(full) / 2, 0.02);

    movie->setVolume(256);
    movie->setRate(2.0f);
    RunLoop::main().advance(0.3);
    auto fast = out.takeCaptured();
    EXPECT_NEAR(toneHz(fast, rate), 1000, 40);

    movie->setRate(-1.0f);  // backwards: the sound reversed
    RunLoop::main().advance(0.3);
    auto backwards = out.takeCaptured();
    EXPECT_NEAR(rms(backwards), rms(full), 0.03);
    EXPECT_NEAR(toneHz(backwards, rate), 500, 15);

    movie->setRate(1.0f);
    movie->setVolume(0);
    RunLoop::main().advance(0.3);
    EXPECT_LT(rms(out.takeCaptured()), 0.001);

    movie->setVolume(256);
    movie->stop();
    out.takeCaptured();
    RunLoop::main().advance(0.3);
    EXPECT_LT(rms(out.takeCaptured()), 0.001);
}

TEST_F(MovieClock, SyntheticSoundAndPictures) {
    auto movie = synthetic(600, 6, true, 300, 1);
    EXPECT_TRUE(QTUtils_IsAutoPlayMovie(movie.get()));
    EXPECT_EQ(movie->trackCount(), 2);
    EXPECT_EQ(distanceToSample(movie->frameAt(250), 2), 0);
    movie->start();
    RunLoop::main().advance(0.4);
    EXPECT_NEAR(
        toneHz(audio::AudioOutput::shared().takeCaptured(), audio::AudioOutput::shared().sampleRate()), 300,
        15);
}
