// The audio channel's output format ('audo', 'frmt'): what is written is kept as the movie
// will hold it, what no encoder here can write is refused and changes nothing; the channel
// map leaves it alone, the record rate carries it along; the settings block keeps it (older
// blocks still read); and a recording holds it.
#include <cmath>

#include "capture_fixture.h"
#include "platform/capture/grabber.h"
#include "platform/foundation/log.h"
#include "platform/media/movie_writer.h"
#include "tests/support/movie_sound.h"
#include "tests/support/test_output.h"

namespace cap = platform::capture;
using platform::fourCharCode;
using ASBD = platform::au::AudioStreamBasicDescription;

namespace {

constexpr uint32_t kFloat = 0x1, kSigned = 0x4, kPacked = 0x8;

ASBD format(uint32_t id, uint32_t channels, uint32_t bits = 0, uint32_t flags = 0, double rate = 44100) {
    ASBD d;
    d.mSampleRate = rate;
    d.mFormatID = id;
    d.mChannelsPerFrame = channels;
    d.mBitsPerChannel = bits;
    d.mFormatFlags = flags;
    d.mFramesPerPacket = 1;
    d.mBytesPerFrame = d.mBytesPerPacket = channels * bits / 8;
    return d;
}

class OutputFormatTest : public CaptureTest {
  protected:
    void SetUp() override {
        CaptureTest::SetUp();
        audio_ = SGAudio::initWithSeqGrab(grabber_.get());
        ASSERT_TRUE(audio_);
    }
    void TearDown() override {
        audio_.reset();
        CaptureTest::TearDown();
    }
    long set(uint32_t propClass, uint32_t id, size_t size, const void* value) {
        return audio_->setPropertyWithClass(propClass, id, size, value);
    }
    long setOutput(const ASBD& d) {
        return set(cap::kQTPropertyClass_SGAudio, cap::kQTSGAudioPropertyID_StreamFormat, 40, &d);
    }
    ASBD output() {
        ASBD d;
        audio_->getPropertyWithClass(cap::kQTPropertyClass_SGAudio, cap::kQTSGAudioPropertyID_StreamFormat,
                                     40, &d);
        return d;
    }
    std::shared_ptr<SGAudio> audio_;
};

std::string describe(const ASBD& d) {
    return platform::fourCharText(d.mFormatID) + " " + std::to_string(d.mSampleRate) + " Hz flags " +
           std::to_string(d.mFormatFlags) + " bits " + std::to_string(d.mBitsPerChannel) + " bpf " +
           std::to_string(d.mBytesPerFrame) + " bpp " + std::to_string(d.mBytesPerPacket) + " fpp " +
           std::to_string(d.mFramesPerPacket) + " ch " + std::to_string(d.mChannelsPerFrame);
}

}  // namespace

TEST_F(OutputFormatTest, AWrittenFormatIsKeptAsTheMovieHoldsItOrRefused) {
    struct Case {
        const char* what;
        ASBD asked;
        long status;
        ASBD kept;  // when taken
    };
    const uint32_t lpcm = fourCharCode("lpcm"), aac = fourCharCode("aac "), ima4 = fourCharCode("ima4"),
                   alac = fourCharCode("alac");
    ASBD aacKept = format(aac, 2, 0, 2);
    aacKept.mFramesPerPacket = 1024;
    aacKept.mBytesPerFrame = aacKept.mBytesPerPacket = 0;
    ASBD imaKept = format(ima4, 2);
    imaKept.mFramesPerPacket = 64;
    imaKept.mBytesPerPacket = 68;
    ASBD alacKept = format(alac, 6, 0, 3);
    alacKept.mFramesPerPacket = 4096;
    alacKept.mBytesPerFrame = alacKept.mBytesPerPacket = 0;
    const Case cases[] = {
        {"32-bit float, as the panel makes it movie-safe", format(lpcm, 2, 32, kFloat | kPacked), 0,
         format(lpcm, 2, 32, kFloat | kPacked)},
        {"16-bit without flags", format(lpcm, 2, 16), 0, format(lpcm, 2, 16, kSigned | kPacked)},
        {"24-bit", format(lpcm, 1, 24, kSigned | kPacked), 0, format(lpcm, 1, 24, kSigned | kPacked)},
        {"8-bit unsigned", format(lpcm, 1, 8, kPacked), 0, format(lpcm, 1, 8, kPacked)},
        {"AAC", format(aac, 2, 0, 2), 0, aacKept},
        {"IMA 4:1 stereo", format(ima4, 2), 0, imaKept},
        {"Apple Lossless 24-bit, 6 channels", format(alac, 6, 0, 3), 0, alacKept},
        {"IMA 4:1 of 3 channels", format(ima4, 3), cap::paramErr, {}},
        {"AMR", format(fourCharCode("samr"), 1), cap::paramErr, {}},
        {"MP3", format(fourCharCode(".mp3"), 2), cap::paramErr, {}},
        {"20-bit", format(lpcm, 2, 20, kSigned | kPacked), cap::paramErr, {}},
        {"16-bit float", format(lpcm, 2, 16, kFloat | kPacked), cap::paramErr, {}},
        {"another rate than the device's (the sound is resampled)", format(lpcm, 2, 16, kSigned | kPacked, 22050),
         0, format(lpcm, 2, 16, kSigned | kPacked, 22050)},
        {"a rate no movie takes", format(lpcm, 2, 16, kSigned | kPacked, 500), cap::paramErr, {}},
        {"AAC above 96 kHz", format(aac, 2, 0, 2, 192000), cap::paramErr, {}},
        {"no channels", format(lpcm, 0, 16), cap::paramErr, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ASBD before = output();
        ASSERT_EQ(setOutput(c.asked), c.status);
        const ASBD now = output();
        EXPECT_EQ(describe(now), describe(c.status ? before : c.kept));
    }
}

TEST_F(OutputFormatTest, TheMapLeavesItAloneTheRecordRateCarriesIt) {
    ASSERT_EQ(setOutput(format(fourCharCode("aac "), 2, 0, 2)), 0);
    const std::vector<int32_t> one{1};
    ASSERT_EQ(
        set(cap::kQTPropertyClass_SGAudioRecordDevice, cap::kQTSGAudioPropertyID_ChannelMap, 4, one.data()),
        0);
    EXPECT_EQ(output().mChannelsPerFrame, 2u) << "one captured channel goes to both";
    EXPECT_EQ(output().mFormatID, fourCharCode("aac "));

    ASBD rate = format(fourCharCode("lpcm"), 2, 32, kFloat | kPacked, 48000);
    ASSERT_EQ(
        set(cap::kQTPropertyClass_SGAudioRecordDevice, cap::kQTSGAudioPropertyID_StreamFormat, 40, &rate), 0);
    EXPECT_EQ(output().mSampleRate, 48000);
    EXPECT_EQ(output().mFormatID, fourCharCode("aac "));
    // AAC goes no higher than 96 kHz: the movie falls back to 16-bit linear PCM.
    rate.mSampleRate = 192000;
    ASSERT_EQ(
        set(cap::kQTPropertyClass_SGAudioRecordDevice, cap::kQTSGAudioPropertyID_StreamFormat, 40, &rate), 0);
    EXPECT_EQ(describe(output()), describe(format(fourCharCode("lpcm"), 2, 16, kSigned | kPacked, 192000)));
    const ASBD compressed = format(fourCharCode("aac "), 2, 0, 2, 192000);
    EXPECT_EQ(setOutput(compressed), cap::paramErr);

    // A rate chosen for the movie stays when the device's rate changes.
    ASSERT_EQ(setOutput(format(fourCharCode("lpcm"), 2, 24, kSigned | kPacked, 32000)), 0);
    rate.mSampleRate = 44100;
    ASSERT_EQ(
        set(cap::kQTPropertyClass_SGAudioRecordDevice, cap::kQTSGAudioPropertyID_StreamFormat, 40, &rate), 0);
    EXPECT_EQ(output().mSampleRate, 32000);
    EXPECT_EQ(output().mBitsPerChannel, 24u);
}

TEST_F(OutputFormatTest, TheSettingsBlockKeepsTheEncodingAndItsCookieAndOlderBlocksStillRead) {
    cap::Grabber& g = *grabber_->seqGrabComponent();
    cap::GrabberChannel* ch = audio_->chanComponent();
    std::vector<uint8_t> plain;
    ASSERT_EQ(g.getChannelSettings(ch, plain), 0);
    ASSERT_EQ(setOutput(format(fourCharCode("ima4"), 1)), 0);
    const std::vector<uint8_t> cookie{1, 2, 3};
    ASSERT_EQ(set(cap::kQTPropertyClass_SGAudio, cap::kQTSGAudioPropertyID_MagicCookie, 3, cookie.data()), 0);
    const ASBD chosen = output();
    std::vector<uint8_t> block;
    ASSERT_EQ(g.getChannelSettings(ch, block), 0);

    ASSERT_EQ(g.setChannelSettings(ch, plain), 0);
    EXPECT_EQ(output().mFormatID, fourCharCode("lpcm"));
    ASSERT_EQ(g.setChannelSettings(ch, block), 0);
    EXPECT_EQ(describe(output()), describe(chosen));
    std::vector<uint8_t> kept(8, 0);
    size_t used = 0;
    audio_->getPropertyWithClass(cap::kQTPropertyClass_SGAudio, cap::kQTSGAudioPropertyID_MagicCookie,
                                 kept.size(), kept.data(), &used);
    kept.resize(used);
    EXPECT_EQ(kept, cookie);

    // The record device's own layout, the block's last part, goes with it too.
    const std::vector<uint8_t> recordLayout{2, 0, 0x65, 0, 0, 0, 0, 0, 0, 0, 0, 0};  // stereo
    ASSERT_EQ(set(cap::kQTPropertyClass_SGAudioRecordDevice, cap::kQTSGAudioPropertyID_ChannelLayout,
                  recordLayout.size(), recordLayout.data()),
              0);
    std::vector<uint8_t> withLayout;
    ASSERT_EQ(g.getChannelSettings(ch, withLayout), 0);
    ASSERT_EQ(set(cap::kQTPropertyClass_SGAudioRecordDevice, cap::kQTSGAudioPropertyID_ChannelLayout, 0, nullptr),
              0);
    ASSERT_EQ(g.setChannelSettings(ch, withLayout), 0);
    std::vector<uint8_t> readBack(64, 0);
    audio_->getPropertyWithClass(cap::kQTPropertyClass_SGAudioRecordDevice, cap::kQTSGAudioPropertyID_ChannelLayout,
                                 readBack.size(), readBack.data(), &used);
    readBack.resize(used);
    EXPECT_EQ(readBack, recordLayout);
    std::vector<uint8_t> outputLayout(64, 0);
    audio_->getPropertyWithClass(cap::kQTPropertyClass_SGAudio, cap::kQTSGAudioPropertyID_ChannelLayout,
                                 outputLayout.size(), outputLayout.data(), &used);
    EXPECT_EQ(used, 0u) << "the record device's layout is not the movie's";

    // A block as saved before the record layout was kept still reads.
    const std::vector<uint8_t> beforeRecordLayout(block.begin(), block.end() - 4);
    ASSERT_EQ(g.setChannelSettings(ch, beforeRecordLayout), 0);
    EXPECT_EQ(describe(output()), describe(chosen));

    // A block as saved before the encoding was kept: it ends after the layout, and reads as
    // 16-bit linear PCM of its channels.
    std::vector<uint8_t> older(block.begin(), block.end() - (3 * 4 + 4 + 3 + 4));
    ASSERT_EQ(g.setChannelSettings(ch, older), 0);
    EXPECT_EQ(describe(output()), describe(format(fourCharCode("lpcm"), 1, 16, kSigned | kPacked)));
    // A block whose encoding cannot be written changes nothing.
    std::vector<uint8_t> bad = block;
    const size_t id = bad.size() - (3 * 4 + 4 + 3 + 4);
    bad[id] = 'x';
    EXPECT_EQ(g.setChannelSettings(ch, bad), cap::paramErr);
    EXPECT_EQ(output().mChannelsPerFrame, 1u);
    EXPECT_EQ(output().mBitsPerChannel, 16u);
}

TEST_F(OutputFormatTest, ARecordingHoldsTheOutputFormatWithTheCapturedChannelsFitted) {
    // Both microphone channels captured, written as IMA 4:1 mono; then one captured channel
    // written as Apple Lossless stereo.
    struct Case {
        ASBD output;
        std::vector<int32_t> map;
        AVCodecID codec;
        int channels;
    };
    const Case cases[] = {{format(fourCharCode("ima4"), 1), {0, 1}, AV_CODEC_ID_ADPCM_IMA_QT, 1},
                          {format(fourCharCode("alac"), 2, 0, 1), {1}, AV_CODEC_ID_ALAC, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(avcodec_get_name(c.codec));
        ASSERT_EQ(set(cap::kQTPropertyClass_SGAudioRecordDevice, cap::kQTSGAudioPropertyID_ChannelMap,
                      4 * c.map.size(), c.map.data()),
                  0);
        ASSERT_EQ(setOutput(c.output), 0);
        const std::string path = testOutputPath("video-capture", "output-format.mov");
        ASSERT_EQ(grabber_->setCapturePath(path, 513), 0);
        ASSERT_EQ(grabber_->record(), 0);
        run(1.0);
        ASSERT_EQ(grabber_->stop(), 0);
        const MovieSound sound = readMovieSound(path);
        EXPECT_EQ(sound.codec, c.codec);
        EXPECT_EQ(sound.channels, c.channels);
        EXPECT_EQ(sound.rate, 44100);
        const int64_t written = grabber_->seqGrabComponent()->lastSoundFramesWritten();
        EXPECT_NEAR(static_cast<double>(written), 44100, 1024);
        EXPECT_GE(sound.durationFrames, written) << "the tail is kept";
        EXPECT_LE(sound.durationFrames, written + 64);
    }
}

// The movie's sound at the rate and in the layout chosen for it, whatever the microphone's
// rate: 24-bit discrete stereo at 22,050 Hz from the 44,100 Hz microphone.
TEST_F(OutputFormatTest, ARecordingTakesTheChosenRateAndLayout) {
    ASSERT_EQ(setOutput(format(fourCharCode("lpcm"), 2, 24, kSigned | kPacked, 22050)), 0);
    platform::media::SoundChannelLayout discrete;
    discrete.tag = platform::media::SoundChannelLayout::kDiscreteInOrder | 2;
    const auto bytes = discrete.toBytes();
    ASSERT_EQ(set(cap::kQTPropertyClass_SGAudio, cap::kQTSGAudioPropertyID_ChannelLayout, bytes.size(), bytes.data()),
              0);
    const std::string path = testOutputPath("video-capture", "output-rate-layout.mov");
    ASSERT_EQ(grabber_->setCapturePath(path, 513), 0);
    ASSERT_EQ(grabber_->record(), 0);
    run(1.0);
    ASSERT_EQ(grabber_->stop(), 0);
    const MovieSound sound = readMovieSound(path);
    EXPECT_EQ(sound.codec, AV_CODEC_ID_PCM_S24LE);
    EXPECT_EQ(sound.rate, 22050);
    EXPECT_EQ(sound.channels, 2);
    EXPECT_NEAR(static_cast<double>(grabber_->seqGrabComponent()->lastSoundFramesWritten()), 22050, 600);
    EXPECT_EQ(platform::media::movieSoundChannelLayout(path), discrete);

    // A layout for other channels than the movie's is left out, not written wrong.
    platform::media::SoundChannelLayout surround;
    surround.tag = 121u << 16 | 6;
    const auto six = surround.toBytes();
    ASSERT_EQ(set(cap::kQTPropertyClass_SGAudio, cap::kQTSGAudioPropertyID_ChannelLayout, six.size(), six.data()), 0);
    platform::LogCapture log;
    ASSERT_EQ(grabber_->setCapturePath(path, 513), 0);
    ASSERT_EQ(grabber_->record(), 0);
    run(0.5);
    ASSERT_EQ(grabber_->stop(), 0);
    const auto kept = platform::media::movieSoundChannelLayout(path);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->channelCount(), 2);
    EXPECT_NE(log.text().find("The channel layout places 6 channels"), std::string::npos) << log.text();
}
