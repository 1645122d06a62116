// Recording onto the end of a movie (the append flag): the movie already there is kept and
// the recording follows it in one file, by copying both into a new one; a recording that
// cannot take the movie's format is refused and leaves it alone. And the recording's own
// picture compression and frame rate, and their place in the channel's settings.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

#include "capture_fixture.h"
#include "platform/foundation/files.h"
#include "platform/foundation/log.h"
#include "platform/media/movie_writer.h"
#include "tests/support/movie_sound.h"
#include "tests/support/test_output.h"

namespace cap = platform::capture;
namespace fs = std::filesystem;

namespace {

class AppendTest : public CaptureTest {
  protected:
    void SetUp() override {
        CaptureTest::SetUp();
        video_ = SGVideo::initWithSeqGrab(grabber_.get());
        audio_ = SGAudio::initWithSeqGrab(grabber_.get());
        ASSERT_TRUE(video_ && audio_);
        path_ = testOutputPath("video-capture", std::string("append-") +
                                                    ::testing::UnitTest::GetInstance()->current_test_info()->name() +
                                                    ".mov");
        fs::remove(path_);
    }
    void TearDown() override {
        video_.reset();
        audio_.reset();
        CaptureTest::TearDown();
    }
    long record(double seconds, int32_t flags) {
        if (const long err = grabber_->setCapturePath(path_, flags)) return err;
        if (const long err = grabber_->record()) return err;
        run(seconds);
        return grabber_->stop();
    }
    cap::Grabber& g() { return *grabber_->seqGrabComponent(); }

    std::shared_ptr<SGVideo> video_;
    std::shared_ptr<SGAudio> audio_;
    std::string path_;
};

constexpr int32_t kFresh = cap::seqGrabToDisk | cap::seqGrabDontPreAllocateFileSize;
constexpr int32_t kAppend = cap::seqGrabToDisk | cap::seqGrabAppendToFile;

}  // namespace

TEST_F(AppendTest, ARecordingAppendedFollowsTheMovieInOneFile) {
    ASSERT_EQ(record(1.0, kFresh), 0);
    const MoviePictures first = readMoviePictures(path_);
    const MovieSound firstSound = readMovieSound(path_);
    ASSERT_GT(first.pictures, 20);
    ASSERT_GT(firstSound.frames(), 40000u);

    ASSERT_EQ(record(1.0, kAppend), 0);
    const MoviePictures both = readMoviePictures(path_);
    const MovieSound bothSound = readMovieSound(path_);
    EXPECT_EQ(both.codec, first.codec);
    EXPECT_EQ(both.pictures, first.pictures + g().lastPicturesWritten());
    EXPECT_NEAR(both.seconds, 2.0, 0.1);
    EXPECT_NEAR(static_cast<double>(bothSound.frames()), static_cast<double>(firstSound.frames() + g().lastSoundFramesWritten()),
                1024);
    // The first recording is there unchanged, sample for sample.
    ASSERT_GE(bothSound.samples.size(), firstSound.samples.size());
    EXPECT_TRUE(std::equal(firstSound.samples.begin(), firstSound.samples.end(), bothSound.samples.begin()));
    EXPECT_FALSE(fs::exists(path_ + ".recording")) << "the recording written aside is gone";
    EXPECT_FALSE(fs::exists(path_ + ".joined"));

    // A recording started again with the flags it had (as the audio settings panel restarts
    // one it stopped) goes on in the same movie rather than writing over it.
    const int64_t before = readMoviePictures(path_).pictures;
    ASSERT_EQ(grabber_->record(), 0);
    run(0.5);
    ASSERT_EQ(grabber_->stop(), 0);
    EXPECT_EQ(readMoviePictures(path_).pictures, before + g().lastPicturesWritten());

    // Appending to no movie yet, or to an empty file, records a movie of its own.
    fs::remove(path_);
    ASSERT_EQ(record(0.5, kAppend), 0);
    EXPECT_NEAR(readMoviePictures(path_).seconds, 0.5, 0.1);
}

TEST_F(AppendTest, ARecordingInAnotherFormatIsRefusedAndTheMovieStays) {
    ASSERT_EQ(record(0.5, kFresh), 0);
    const auto before = platform::readWholeFile(path_);
    ASSERT_TRUE(before);
    struct Case {
        const char* what;
        std::function<void()> change;
        std::function<void()> undo;
    };
    platform::au::AudioStreamBasicDescription mono = platform::au::int16Format(44100, 1);
    platform::au::AudioStreamBasicDescription stereo = platform::au::int16Format(44100, 2);
    const Case cases[] = {
        {"MPEG-4 pictures", [&] { g().setVideoCompressor(video_->chanComponent(), cap::kMPEG4VisualCodecType, 0.5); },
         [&] { g().setVideoCompressor(video_->chanComponent(), cap::kMotionJPEGCodecType, 0.9); }},
        {"mono sound",
         [&] {
             audio_->setPropertyWithClass(cap::kQTPropertyClass_SGAudio, cap::kQTSGAudioPropertyID_StreamFormat, 40, &mono);
         },
         [&] {
             audio_->setPropertyWithClass(cap::kQTPropertyClass_SGAudio, cap::kQTSGAudioPropertyID_StreamFormat, 40,
                                          &stereo);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        platform::LogCapture log;
        ASSERT_EQ(grabber_->setCapturePath(path_, kAppend), 0);
        EXPECT_EQ(grabber_->record(), cap::deviceCantMeetRequest);
        EXPECT_TRUE(grabber_->isStopped());
        EXPECT_NE(log.text().find("The recording cannot be added to " + path_), std::string::npos) << log.text();
        const auto after = platform::readWholeFile(path_);
        ASSERT_TRUE(after);
        EXPECT_TRUE(after->length() == before->length() &&
                    std::equal(after->span().begin(), after->span().end(), before->span().begin()));
        c.undo();
    }
    // A file that is no movie is not joined either.
    { std::ofstream(path_) << "not a movie"; }
    ASSERT_EQ(grabber_->setCapturePath(path_, kAppend), 0);
    EXPECT_EQ(grabber_->record(), cap::deviceCantMeetRequest);
}

TEST_F(AppendTest, TheRecordingTakesTheChannelsCompressionAndFrameRate) {
    cap::GrabberChannel* v = video_->chanComponent();
    ASSERT_EQ(g().setVideoCompressor(v, cap::kMPEG4VisualCodecType, 0.5), 0);
    ASSERT_EQ(g().setFrameRate(v, 10), 0);
    ASSERT_EQ(record(2.0, kFresh), 0);
    const MoviePictures p = readMoviePictures(path_);
    EXPECT_EQ(p.codec, AV_CODEC_ID_MPEG4);
    EXPECT_NEAR(static_cast<double>(p.pictures), 20, 1) << "ten of the camera's thirty pictures a second";
    EXPECT_NEAR(p.seconds, 2.0, 0.15);

    // Smaller at the least quality, larger at the best.
    auto sizeAt = [&](double quality) {
        g().setVideoCompressor(v, cap::kMotionJPEGCodecType, quality);
        g().setFrameRate(v, 0);
        EXPECT_EQ(record(0.5, kFresh), 0);
        return fs::file_size(path_);
    };
    const auto least = sizeAt(0.0);
    const auto best = sizeAt(1.0);
    EXPECT_LT(least, best);

    // Refused: an unknown compressor, a quality or rate out of range, changes while recording.
    uint32_t type = 0;
    double quality = 0, rate = -1;
    EXPECT_EQ(g().setVideoCompressor(v, platform::fourCharCode("h264"), 0.5), cap::paramErr);
    EXPECT_EQ(g().setVideoCompressor(v, cap::kMotionJPEGCodecType, 1.5), cap::paramErr);
    EXPECT_EQ(g().setFrameRate(v, -1), cap::paramErr);
    EXPECT_EQ(g().setVideoCompressor(audio_->chanComponent(), cap::kMotionJPEGCodecType, 0.5), cap::paramErr);
    ASSERT_EQ(g().getVideoCompressor(v, type, quality), 0);
    EXPECT_EQ(type, cap::kMotionJPEGCodecType);
    EXPECT_EQ(quality, 1.0);
    ASSERT_EQ(g().getFrameRate(v, rate), 0);
    EXPECT_EQ(rate, 0);
}

TEST_F(AppendTest, TheVideoSettingsBlockKeepsCompressionAndRateAndOlderBlocksRead) {
    cap::GrabberChannel* v = video_->chanComponent();
    std::vector<uint8_t> plain, chosen;
    ASSERT_EQ(g().getChannelSettings(v, plain), 0);
    ASSERT_EQ(g().setVideoCompressor(v, cap::kMPEG4VisualCodecType, 0.25), 0);
    ASSERT_EQ(g().setFrameRate(v, 15), 0);
    ASSERT_EQ(g().getChannelSettings(v, chosen), 0);
    ASSERT_EQ(g().setChannelSettings(v, plain), 0);
    ASSERT_EQ(g().setChannelSettings(v, chosen), 0);
    uint32_t type = 0;
    double quality = 0, rate = 0;
    g().getVideoCompressor(v, type, quality);
    g().getFrameRate(v, rate);
    EXPECT_EQ(type, cap::kMPEG4VisualCodecType);
    EXPECT_EQ(quality, 0.25);
    EXPECT_EQ(rate, 15);
    // A block of the bounds alone, as saved before, reads as Motion JPEG at every picture.
    const std::vector<uint8_t> older(chosen.begin(), chosen.begin() + 16);
    ASSERT_EQ(g().setChannelSettings(v, older), 0);
    g().getVideoCompressor(v, type, quality);
    g().getFrameRate(v, rate);
    EXPECT_EQ(type, cap::kMotionJPEGCodecType);
    EXPECT_EQ(rate, 0);
    std::vector<uint8_t> bad = chosen;
    bad[16] = 'x';  // no such compressor
    EXPECT_EQ(g().setChannelSettings(v, bad), cap::paramErr);
}
