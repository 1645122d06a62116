// Cameras: the synthetic test pattern on a virtual clock (its bars and counter survive
// decoding and lossy coding), the device list, and the movie-file source.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "platform/capture/camera.h"
#include "platform/foundation/runloop.h"
#include "platform/media/movie_writer.h"
#include "platform/media/picture_decoder.h"
#include "tests/support/fifo.h"
#include "tests/support/test_output.h"

using namespace platform::capture;
namespace media = platform::media;

namespace {

class CameraTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::RunLoop::bindMainThread();
        platform::RunLoop::main().reset();
        clock_ = &platform::RunLoop::main().useVirtualClock(100.0);
    }
    void TearDown() override { platform::RunLoop::main().reset(); }
    platform::VirtualClock* clock_ = nullptr;
};

platform::ImageRGBA decoded(const CameraFrame& f, uint32_t quality = media::kCodecNormalQuality) {
    auto d = media::PictureDecoder::create(f.format, f.width, f.height, quality);
    platform::ImageRGBA image;
    EXPECT_TRUE(d && d->decode(f.bytes.data(), f.bytes.size(), image));
    return image;
}

}  // namespace

TEST_F(CameraTest, TestPatternFollowsTheClockAndSkipsWhatItMissed) {
    TestPatternSource pattern(64, 48, 30);
    CameraFrame f;
    EXPECT_FALSE(pattern.readFrame(f)) << "not started";
    ASSERT_TRUE(pattern.start());
    ASSERT_TRUE(pattern.readFrame(f));
    EXPECT_EQ(f.number, 0);
    EXPECT_FALSE(pattern.readFrame(f)) << "frame 0 was handed out already";
    clock_->advance(1.0 / 30);
    ASSERT_TRUE(pattern.readFrame(f));
    EXPECT_EQ(f.number, 1);
    EXPECT_DOUBLE_EQ(f.time, 1.0 / 30);
    clock_->advance(0.5);  // fell behind: the newest picture, the missed ones skipped
    ASSERT_TRUE(pattern.readFrame(f));
    EXPECT_EQ(f.number, 16);
    EXPECT_EQ(f.format, PictureFormat::UYVY);
    EXPECT_EQ(f.bytes.size(), 64u * 48u * 2u);
    pattern.stop();
    clock_->advance(1.0);
    EXPECT_FALSE(pattern.readFrame(f));
}

TEST_F(CameraTest, TestPatternShowsBarsAndItsCounterThroughEveryScaler) {
    TestPatternSource pattern(640, 480, 30);
    ASSERT_TRUE(pattern.start());
    clock_->advance(1234.0 / 30);
    CameraFrame f;
    ASSERT_TRUE(pattern.readFrame(f));
    ASSERT_EQ(f.number, 1234);
    for (uint32_t quality : {0u, 256u, 512u, 768u, 1023u}) {
        const auto image = decoded(f, quality);
        EXPECT_EQ(TestPatternSource::readCounter(image), 1234) << quality;
        // Bars: white (75 %) at the left, yellow second, black at the right.
        const auto white = image.at(20, 400), yellow = image.at(100, 400), black = image.at(620, 400);
        EXPECT_NEAR(white[0], 191, 4);
        EXPECT_NEAR(white[2], 191, 4);
        EXPECT_NEAR(yellow[0], 191, 6);
        EXPECT_LT(yellow[2], 12);
        EXPECT_LT(black[1], 8);
    }
    platform::ImageRGBA plain(640, 480);
    EXPECT_EQ(TestPatternSource::readCounter(plain), -1) << "a black picture is no pattern";
}

TEST_F(CameraTest, DeviceListStartsWithTheTestPatternAndOpensByNameOrPath) {
    const auto devices = cameraDevices();
    ASSERT_FALSE(devices.empty());
    EXPECT_EQ(devices[0].name, "Test Pattern");
    EXPECT_TRUE(devices[0].path.empty());
    auto pattern = openCamera("Test Pattern");
    ASSERT_TRUE(pattern);
    EXPECT_EQ(pattern->width(), 640);
    EXPECT_EQ(pattern->height(), 480);
    EXPECT_FALSE(openCamera("No Such Camera"));
    EXPECT_FALSE(openCamera("/no/such/movie.mov"));
    EXPECT_FALSE(V4L2Source::open("/dev/null")) << "no capture device";
    EXPECT_EQ(V4L2Source::probe("/no/such/device"), "");
}

TEST_F(CameraTest, MovieFileSourcePlaysTheFileInALoop) {
    const std::string path = testOutputPath("platform-capture", "camera-source.mov");
    media::MovieFileSpec spec;
    spec.width = 32;
    spec.height = 24;
    spec.framesPerSecond = 10;
    spec.frames = 10;  // one second
    ASSERT_TRUE(media::writeMovieFile(path, spec));
    auto source = openCamera(path);
    ASSERT_TRUE(source);
    EXPECT_EQ(source->format(), PictureFormat::RGBA);
    EXPECT_EQ(source->width(), 32);
    ASSERT_TRUE(source->start());
    CameraFrame first, later;
    ASSERT_TRUE(source->readFrame(first));
    clock_->advance(1.0);  // once round: the first picture again
    ASSERT_TRUE(source->readFrame(later));
    EXPECT_EQ(later.number, 30);
    EXPECT_EQ(first.bytes, later.bytes);
    clock_->advance(0.5);
    ASSERT_TRUE(source->readFrame(later));
    EXPECT_NE(first.bytes, later.bytes);
}

// A movie path that names a pipe gives no source, at once.
TEST_F(CameraTest, AMovieSourceNeverWaitsForAPipe) {
    const auto dir = testFolder("camera pipe");
    std::filesystem::create_directories(dir);
    const std::string fifo = (dir / "camera.mov").string();
    ASSERT_TRUE(makeFifo(fifo));
    EXPECT_TRUE(returnsWithoutAWriter(fifo, [&] {
        EXPECT_FALSE(MovieFileSource::open(fifo));
        EXPECT_FALSE(openCamera(fifo));
    }));
    std::filesystem::remove_all(dir);
}
