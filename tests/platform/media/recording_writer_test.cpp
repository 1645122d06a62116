// The recording writer: a test-pattern camera and a tone recorded for three seconds with
// one paused, read back through the movie layer and FFmpeg: two seconds of pictures whose
// counters jump once (the pause), as much sound, the last picture kept; and the errors.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "platform/audio/sound_file.h"
#include "platform/capture/camera.h"
#include "platform/foundation/runloop.h"
#include "platform/media/movie.h"
#include "platform/media/movie_writer.h"
#include "tests/support/test_output.h"
#include "tests/support/test_sounds.h"

extern "C" {
#include <libavformat/avformat.h>
}

namespace media = platform::media;
using platform::capture::CameraFrame;
using platform::capture::TestPatternSource;

namespace {

struct StreamLength {
    int64_t packets = 0;
    double seconds = 0;
};

// Packets and length of the first stream of a kind, as FFmpeg reads the file.
StreamLength streamLength(const std::string& path, AVMediaType type) {
    StreamLength result;
    AVFormatContext* fc = nullptr;
    if (avformat_open_input(&fc, path.c_str(), nullptr, nullptr) < 0) return result;
    avformat_find_stream_info(fc, nullptr);
    for (unsigned i = 0; i < fc->nb_streams; ++i) {
        AVStream* st = fc->streams[i];
        if (st->codecpar->codec_type != type) continue;
        result.seconds = static_cast<double>(st->duration) * av_q2d(st->time_base);
        AVPacket* pkt = av_packet_alloc();
        while (av_read_frame(fc, pkt) >= 0) {
            if (pkt->stream_index == static_cast<int>(i)) ++result.packets;
            av_packet_unref(pkt);
        }
        av_packet_free(&pkt);
        break;
    }
    avformat_close_input(&fc);
    return result;
}

}  // namespace

namespace platform::media {
// Test names say the encoding, not its bytes.
void PrintTo(VideoEncoding e, std::ostream* out) { *out << (e == VideoEncoding::MJPEG ? "MJPEG" : "MPEG4"); }
}  // namespace platform::media

namespace {

class RecordingWriterTest : public ::testing::TestWithParam<media::VideoEncoding> {
  protected:
    void SetUp() override {
        platform::RunLoop::bindMainThread();
        platform::RunLoop::main().reset();
        clock_ = &platform::RunLoop::main().useVirtualClock(0.0);
    }
    void TearDown() override { platform::RunLoop::main().reset(); }
    platform::VirtualClock* clock_ = nullptr;
};

}  // namespace

TEST_P(RecordingWriterTest, PausedTimeIsLeftOutOfPicturesAndSound) {
    const bool mjpeg = GetParam() == media::VideoEncoding::MJPEG;
    const std::string path = testOutputPath("platform-media", mjpeg ? "recording-mjpeg.mov" : "recording-mpeg4.mov");
    const auto tone = platform::audio::readSoundFileFloat(writeToneFile("platform-media", "recording-tone.wav", 3.0));
    ASSERT_TRUE(tone);
    media::RecordingSpec spec;
    spec.path = path;
    spec.width = 160;
    spec.height = 120;
    spec.encoding = GetParam();
    spec.soundChannels = 1;
    spec.soundRate = 44100;
    auto writer = media::RecordingWriter::create(spec);
    ASSERT_TRUE(writer);

    TestPatternSource camera(160, 120, 30);
    camera.start();
    CameraFrame f;
    size_t soundAt = 0;
    for (int tick = 0; tick < 90; ++tick) {  // 3 s at 30 a second
        const double now = tick / 30.0;
        if (tick == 30) writer->pause(now);
        if (tick == 60) writer->resume(now);
        if (camera.readFrame(f)) writer->addPicture(f.format, f.bytes.data(), f.bytes.size(), f.time);
        // The sound of this tick, 1470 frames (dropped while paused).
        if (!writer->isPaused()) writer->addSound(&tone->samples[soundAt], 1470);
        soundAt += 1470;
        clock_->advance(1.0 / 30);
    }
    ASSERT_TRUE(writer->finish());
    EXPECT_EQ(writer->picturesWritten(), 60);
    EXPECT_EQ(writer->soundFramesWritten(), 2 * 44100);
    EXPECT_EQ(writer->droppedPictures(), 0);

    // The movie layer: two seconds, every picture, the counters in order with one jump.
    auto movie = media::Movie::open(path);
    ASSERT_TRUE(movie);
    EXPECT_TRUE(movie->hasSound());
    EXPECT_NEAR(static_cast<double>(movie->duration()), 1200, 2) << "two seconds at 600 a second";
    ASSERT_EQ(movie->videoSampleCount(), 60u);
    std::vector<int64_t> counters;
    media::TimeValue t = 0;
    for (size_t i = 0; i < 60; ++i) {
        counters.push_back(TestPatternSource::readCounter(movie->frameAt(t)));
        t = movie->nextVideoSampleTime(t);
        if (t < 0) break;
    }
    ASSERT_EQ(counters.size(), 60u);
    int jumps = 0;
    for (size_t i = 1; i < counters.size(); ++i) {
        const int64_t step = counters[i] - counters[i - 1];
        if (step != 1) {
            ++jumps;
            EXPECT_EQ(step, 31) << "the second paused: frames 30..59 were never recorded";
        }
    }
    EXPECT_EQ(jumps, 1);
    EXPECT_EQ(counters.front(), 0);
    EXPECT_EQ(counters.back(), 89);

    // FFmpeg: the last picture keeps its length, and the sound is as long as the pictures.
    const auto video = streamLength(path, AVMEDIA_TYPE_VIDEO);
    const auto sound = streamLength(path, AVMEDIA_TYPE_AUDIO);
    EXPECT_EQ(video.packets, 60);
    EXPECT_NEAR(video.seconds, 2.0, 1e-6);
    EXPECT_NEAR(sound.seconds, 2.0, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Encodings, RecordingWriterTest,
                         ::testing::Values(media::VideoEncoding::MJPEG, media::VideoEncoding::MPEG4));

TEST(RecordingWriter, RefusesWhatItCannotWriteAndPicturesThatDoNotFit) {
    std::string error;
    media::RecordingSpec spec;
    spec.path = "/no/such/folder/movie.mov";
    spec.width = 64;
    spec.height = 48;
    EXPECT_FALSE(media::RecordingWriter::create(spec, &error));
    EXPECT_EQ(error, "the file cannot be written");
    spec.path = testOutputPath("platform-media", "refused.mov");
    spec.width = 0;
    EXPECT_FALSE(media::RecordingWriter::create(spec, &error)) << "neither pictures nor sound";
    spec.width = 63;
    EXPECT_FALSE(media::RecordingWriter::create(spec, &error)) << "odd width";

    spec.width = 64;
    auto writer = media::RecordingWriter::create(spec);
    ASSERT_TRUE(writer);
    std::vector<uint8_t> uyvy(64 * 48 * 2, 128);
    EXPECT_FALSE(writer->addPicture(media::PictureFormat::UYVY, uyvy.data(), uyvy.size() - 2, 0.0)) << "short";
    EXPECT_FALSE(writer->addSound(nullptr, 10)) << "no sound track";
    EXPECT_TRUE(writer->addPicture(media::PictureFormat::UYVY, uyvy.data(), uyvy.size(), 0.0));
    EXPECT_FALSE(writer->addPicture(media::PictureFormat::UYVY, uyvy.data(), uyvy.size(), 0.0)) << "same time";
    EXPECT_EQ(writer->droppedPictures(), 1);
    EXPECT_TRUE(writer->finish());
    EXPECT_TRUE(writer->finish()) << "a second finish answers the same";
    EXPECT_FALSE(writer->addPicture(media::PictureFormat::UYVY, uyvy.data(), uyvy.size(), 1.0));
    EXPECT_EQ(streamLength(spec.path, AVMEDIA_TYPE_VIDEO).packets, 1);
}
