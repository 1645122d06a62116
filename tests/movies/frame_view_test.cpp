// The movie-frame view over written movies: the frame count (video samples + 1), the
// step and wrap rule, the one- and twenty-frame steps (a finished movie rewinds first),
// failed checks that log and abandon, the analysis switched back on on every path, the
// clean-up at quit, and the three layers drawn offscreen checked at pixels.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "desktop/acquisition/globals.h"
#include "desktop/movies/MyQuickDrawView.h"
#include "platform/foundation/log.h"
#include "platform/foundation/notification.h"
#include "platform/media/movie.h"
#include "platform/media/movie_writer.h"
#include "platform/quartz/canvas2d.h"
#include "platform/quartz/image_encode.h"
#include "tests/support/test_output.h"

namespace fs = std::filesystem;

// Pango loads fonts on a thread of glib's; fontconfig's own caches race there, out of our
// reach.
extern "C" const char* __tsan_default_suppressions() { return "race:libfontconfig.so\n"; }
using platform::media::MovieFileSpec;

namespace {

fs::path folder() {
    static const auto dir = [] { return testFolder("frames"); }();
    return dir;
}

std::string movieFixture(const std::string& name, const MovieFileSpec& spec) {
    const auto path = (folder() / name).string();
    if (!fs::exists(path)) {
        EXPECT_TRUE(platform::media::writeMovieFile(path, spec)) << name;
    }
    return path;
}

// Twelve samples of 64 x 48 at ten a second.
std::string twelveSamples() {
    MovieFileSpec s;
    s.frames = 12;
    s.keyframeInterval = 4;
    return movieFixture("twelve.mov", s);
}

// A flat blue picture.
std::string bluePicture() {
    const auto path = (folder() / "blue.jpg").string();
    if (!fs::exists(path)) {
        platform::ImageRGBA image(64, 48);
        for (size_t i = 0; i < image.pixels.size(); i += 4) {
            image.pixels[i + 2] = 255;
            image.pixels[i + 3] = 255;
        }
        auto jpeg = platform::encodeJPEG(image, 0.95, false);
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(jpeg->bytes()), static_cast<std::streamsize>(jpeg->length()));
    }
    return path;
}

class FrameView : public ::testing::Test {
  protected:
    void SetUp() override { stopWindFunction = 0; }
    MyQuickDrawView view{platform::NSMakeRect(0, 0, 64, 48)};
};

}  // namespace

TEST_F(FrameView, CountsSamplesPlusOneAndStepsThroughThemThenWraps) {
    view.setUp(twelveSamples(), bluePicture());
    EXPECT_EQ(view.movieFrameCount, 13u);
    EXPECT_EQ(view.movieFrameNumber, 1u);
    EXPECT_EQ(stopWindFunction.load(), 0);
    MyObject object;
    object.myView = &view;
    for (uint32_t n = 2; n <= 13; ++n) {
        object.nextFrame(nullptr);
        EXPECT_EQ(view.movieFrameNumber, n);
        // Sample n-1 starts at (n-2) tenths of a second.
        EXPECT_EQ(view.movieTime, static_cast<int32_t>((n - 2) * 60)) << n;
    }
    object.nextFrame(nullptr);
    EXPECT_EQ(view.movieFrameNumber, 1u);
    EXPECT_EQ(view.movieTime, 0);
    EXPECT_EQ(view.movie->time(), 0);
}

TEST_F(FrameView, AMovieWithoutPicturesCountsOneAndEveryStepWraps) {
    MovieFileSpec s;
    s.frames = 0;
    s.soundSeconds = 0.5;
    view.setUp(movieFixture("sound-only.mov", s), bluePicture());
    ASSERT_TRUE(view.movie);
    EXPECT_EQ(view.movieFrameCount, 1u);
    for (int i = 0; i < 3; ++i) {
        view.nextFrame();
        EXPECT_EQ(view.movieFrameNumber, 1u);
        EXPECT_EQ(view.movieTime, 0);
    }
}

TEST_F(FrameView, TwentyStepsRewindAFinishedMovieFirstAndWrapOnShortOnes) {
    view.setUp(twelveSamples(), bluePicture());
    MyObject object;
    object.myView = &view;
    for (int i = 0; i < 5; ++i) object.nextFrame(nullptr);
    ASSERT_EQ(view.movieFrameNumber, 6u);
    // Not finished: twenty steps from counter 6 run 7..13, wrap to 1, then 2..13.
    object.play(nullptr);
    EXPECT_EQ(view.movieFrameNumber, 13u);
    // Finished: rewound first, so twenty steps from 1 read 2..13, 1, 2..8.
    view.movie->goToEnd();
    ASSERT_TRUE(view.movie->isDone());
    object.play(nullptr);
    EXPECT_EQ(view.movieFrameNumber, 8u);
    EXPECT_EQ(view.movieTime, 6 * 60);
}

TEST_F(FrameView, FailedChecksLogTheirTextAbandonAndResumeTheAnalysis) {
    struct Case {
        const char* name;
        std::string movie, picture;
        const char* logged;
        bool hasMovie;
    };
    const Case cases[] = {
        {"no movie resource", "", bluePicture(), "movie not found in bundle", false},
        {"a movie that does not open", (folder() / "missing.mov").string(), bluePicture(), "nil theNSMovie",
         false},
        {"no picture resource", twelveSamples(), "", "fileURLWithPath failed", true},
        {"a picture that does not read", twelveSamples(), (folder() / "missing.jpg").string(),
         "initWithContentsOfURL failed", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::LogCapture log;
        MyQuickDrawView v(platform::NSMakeRect(0, 0, 64, 48));
        v.setUp(c.movie, c.picture);
        EXPECT_NE(log.text().find(c.logged), std::string::npos) << log.text();
        EXPECT_EQ(v.movie != nullptr, c.hasMovie);
        EXPECT_FALSE(v.backgroundImage.has_value());
        EXPECT_EQ(stopWindFunction.load(), 0);
        // Steps after a failed set-up only log.
        v.nextFrame();
        v.nextFrame();
        EXPECT_EQ(v.movieFrameNumber, c.hasMovie ? 3u : 1u);
    }
}

TEST_F(FrameView, QuitEndsTheSequenceAndLetsThePictureGo) {
    view.setUp(twelveSamples(), bluePicture());
    MyObject object;
    object.myView = &view;
    platform::ImageRGBA drawn;
    ASSERT_TRUE(view.renderContent(drawn));
    EXPECT_NE(view.decompressSeqID, 0);
    EXPECT_FALSE(view.firstDrawRect);
    platform::NotificationCenter::defaultCenter().post("NSApplicationWillTerminateNotification");
    EXPECT_EQ(view.decompressSeqID, 0);
    EXPECT_FALSE(view.backgroundImage.has_value());
}

TEST_F(FrameView, DrawsTheFrameTwiceTheCounterAndThePictureAtPixels) {
    view.setFrameSize({100, 60});
    view.setUp(twelveSamples(), bluePicture());
    MyObject object;
    object.myView = &view;
    for (int i = 0; i < 3; ++i) object.nextFrame(nullptr);  // sample 3 shown, counter 4
    platform::ImageRGBA drawn;
    ASSERT_TRUE(view.renderContent(drawn));
    platform::writePNG(drawn, testOutputPath("movie-mixer", "frame-view.png"));
    const auto colour = platform::media::syntheticColour(2);
    auto near = [](int got, double want) { return std::abs(got - want) <= 8; };
    // Inside the movie box: the frame (twice, the same colour) under the blue picture at 0.2.
    const auto inside = drawn.at(32, 24);
    EXPECT_TRUE(near(inside[0], 0.8 * colour[0])) << int(inside[0]);
    EXPECT_TRUE(near(inside[1], 0.8 * colour[1])) << int(inside[1]);
    EXPECT_TRUE(near(inside[2], 0.8 * colour[2] + 0.2 * 255)) << int(inside[2]);
    EXPECT_EQ(inside[3], 255);
    // The counter's white strip at the top left, under the picture too.
    platform::Canvas2D measure(10, 10);
    measure.selectFont("Helvetica", 12);
    const double textWidth = measure.textSize("Frame #4").width;
    const auto strip = drawn.at(2, 12);  // below the baseline of the "F"
    EXPECT_TRUE(near(strip[0], 0.8 * 255)) << int(strip[0]);
    EXPECT_TRUE(near(strip[2], 255)) << int(strip[2]);
    // Some of the text is dark.
    int dark = 0;
    for (int y = 0; y < 13; ++y)
        for (int x = 0; x < static_cast<int>(textWidth); ++x) dark += drawn.at(x, y)[0] < 100;
    EXPECT_GT(dark, 10);
    // Past the movie box nothing is drawn.
    EXPECT_EQ(drawn.at(80, 30)[3], 0);
}
