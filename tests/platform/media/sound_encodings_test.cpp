// The recording writer's sound encodings: each one written from a tone whose channels differ,
// in blocks that fit no encoder's packet, and read back through FFmpeg: the encoding, rate,
// channels and length the file says, and the sound itself, its tail included.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/foundation/four_char_code.h"
#include "platform/media/movie_writer.h"
#include "tests/support/movie_sound.h"
#include "tests/support/test_output.h"

namespace media = platform::media;

namespace {

constexpr int kRate = 44100;

// Channel c is a sine of 441 (c + 1) Hz at 0.5; the last `tail` frames are louder (0.9), so a
// lost or silenced tail shows.
std::vector<float> tone(int channels, int frames, int tail) {
    std::vector<float> s(static_cast<size_t>(frames) * static_cast<size_t>(channels));
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            s[static_cast<size_t>(i * channels + c)] =
                (i >= frames - tail ? 0.9f : 0.5f) *
                static_cast<float>(std::sin(2 * M_PI * 441.0 * (c + 1) * i / kRate));
    return s;
}

double rms(const std::vector<float>& s, int channels, int channel, size_t from, size_t to) {
    double sum = 0;
    for (size_t i = from; i < to; ++i) {
        const double v = s[i * static_cast<size_t>(channels) + static_cast<size_t>(channel)];
        sum += v * v;
    }
    return to > from ? std::sqrt(sum / static_cast<double>(to - from)) : 0;
}

// Writes a sound-only movie of `frames` frames given in blocks of 1000.
bool writeSound(const std::string& path, const media::SoundEncoding& e, int channels,
                const std::vector<float>& input, int inputChannels, int64_t* written = nullptr) {
    media::RecordingSpec spec;
    spec.path = path;
    spec.soundChannels = channels;
    spec.soundRate = kRate;
    spec.soundEncoding = e;
    spec.soundInputChannels = inputChannels;
    auto writer = media::RecordingWriter::create(spec);
    if (!writer) return false;
    const int frames = static_cast<int>(input.size()) / inputChannels;
    for (int at = 0; at < frames; at += 1000)
        if (!writer->addSound(&input[static_cast<size_t>(at * inputChannels)], std::min(1000, frames - at)))
            return false;
    const bool ok = writer->finish();
    if (written) *written = writer->soundFramesWritten();
    return ok;
}

media::SoundEncoding pcm(int bits, bool isFloat = false, bool bigEndian = false, bool isSigned = true) {
    media::SoundEncoding e;
    e.bits = bits;
    e.isFloat = isFloat;
    e.bigEndian = bigEndian;
    e.isSigned = isSigned;
    return e;
}
media::SoundEncoding encoding(uint32_t id, int bits = 16) {
    media::SoundEncoding e;
    e.formatID = id;
    e.bits = bits;
    return e;
}

struct EncodingCase {
    const char* name;
    media::SoundEncoding encoding;
    int channels;
    AVCodecID codec;
    double tolerance;  // largest difference of a decoded sample; < 0: lossy, judged by level
    int packet;        // frames of one packet
};

void PrintTo(const EncodingCase& c, std::ostream* out) { *out << c.name; }

class SoundEncodingTest : public ::testing::TestWithParam<EncodingCase> {};

}  // namespace

TEST_P(SoundEncodingTest, TheFileHoldsTheEncodingAndAllOfTheSound) {
    const EncodingCase& c = GetParam();
    const int frames = kRate + 300;  // no whole number of packets of any encoder
    const int tail = 300;
    const auto input = tone(c.channels, frames, tail);
    const std::string path = testOutputPath("platform-media", std::string("encoding-") + c.name + ".mov");
    int64_t written = 0;
    ASSERT_TRUE(writeSound(path, c.encoding, c.channels, input, c.channels, &written));
    EXPECT_EQ(written, frames) << "the frames given, the silence filling the last packet aside";
    EXPECT_EQ(media::soundFramesPerPacket(c.encoding, c.channels, kRate), c.packet);

    const MovieSound r = readMovieSound(path);
    ASSERT_EQ(r.codec, c.codec) << avcodec_get_name(r.codec);
    EXPECT_EQ(r.channels, c.channels);
    EXPECT_EQ(r.rate, kRate);
    // Whole packets only (IMA 4:1) end with up to one packet of silence; the others end
    // where the sound does, give or take the millisecond of the movie's edit list (AAC).
    const bool wholePackets = c.codec == AV_CODEC_ID_ADPCM_IMA_QT;
    const int64_t padded = (frames + c.packet - 1) / c.packet * c.packet;
    EXPECT_GE(r.durationFrames, frames);
    EXPECT_LE(r.durationFrames, wholePackets ? padded : frames + kRate / 1000 + 1);
    ASSERT_GE(r.frames(), static_cast<size_t>(frames));

    const auto n = static_cast<size_t>(frames);
    if (c.tolerance >= 0) {
        // ADPCM takes its first packet to find the step size.
        double worst = 0;
        size_t at = 0;
        for (size_t i = wholePackets ? 64u * static_cast<size_t>(c.channels) : 0;
             i < n * static_cast<size_t>(c.channels); ++i)
            if (std::fabs(r.samples[i] - input[i]) > worst)
                worst = std::fabs(r.samples[i] - input[i]), at = i;
        EXPECT_LE(worst, c.tolerance) << "at frame " << at / static_cast<size_t>(c.channels);
    }
    for (int ch = 0; ch < c.channels; ++ch) {
        // A 0.5 sine has an RMS of 0.354, the 0.9 tail 0.636; lossy encodings keep the level.
        EXPECT_NEAR(rms(r.samples, c.channels, ch, 0, n - tail), 0.5 / std::sqrt(2.0), 0.02)
            << "channel " << ch;
        EXPECT_NEAR(rms(r.samples, c.channels, ch, n - tail + 20, n), 0.9 / std::sqrt(2.0), 0.05)
            << "the tail of channel " << ch;
    }
    if (c.tolerance < 0 && c.channels > 1) {
        // Channels stay apart: channel 0 is 441 Hz, channel 1 882 Hz, so they do not correlate.
        double both = 0;
        for (size_t i = 0; i < n; ++i) both += static_cast<double>(r.samples[i * 2]) * r.samples[i * 2 + 1];
        EXPECT_LT(std::fabs(both / static_cast<double>(n)), 0.02);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Encodings, SoundEncodingTest,
    ::testing::Values(
        EncodingCase{"pcm16", pcm(16), 2, AV_CODEC_ID_PCM_S16LE, 1.0 / 32767 + 1e-6, 1},
        EncodingCase{"pcm16big", pcm(16, false, true), 1, AV_CODEC_ID_PCM_S16BE, 1.0 / 32767 + 1e-6, 1},
        EncodingCase{"pcm24", pcm(24), 2, AV_CODEC_ID_PCM_S24LE, 1e-6, 1},
        EncodingCase{"pcm32", pcm(32), 2, AV_CODEC_ID_PCM_S32LE, 1e-6, 1},
        EncodingCase{"pcm8", pcm(8, false, false, false), 1, AV_CODEC_ID_PCM_U8, 1.0 / 127 + 1e-6, 1},
        EncodingCase{"pcm8signed", pcm(8), 2, AV_CODEC_ID_PCM_S8, 1.0 / 127 + 1e-6, 1},
        EncodingCase{"float32", pcm(32, true), 2, AV_CODEC_ID_PCM_F32LE, 0, 1},
        EncodingCase{"float64big", pcm(64, true, true), 2, AV_CODEC_ID_PCM_F64BE, 0, 1},
        EncodingCase{"aac", encoding(media::kSoundAAC), 2, AV_CODEC_ID_AAC, -1, 1024},
        EncodingCase{"alac16", encoding(media::kSoundAppleLossless), 2, AV_CODEC_ID_ALAC, 1.0 / 32767 + 1e-6,
                     4096},
        EncodingCase{"alac24", encoding(media::kSoundAppleLossless, 24), 1, AV_CODEC_ID_ALAC, 1e-6, 4096},
        EncodingCase{"ima4", encoding(media::kSoundIMA4), 1, AV_CODEC_ID_ADPCM_IMA_QT, 0.05, 64},
        EncodingCase{"ima4stereo", encoding(media::kSoundIMA4), 2, AV_CODEC_ID_ADPCM_IMA_QT, 0.05, 64}),
    [](const ::testing::TestParamInfo<EncodingCase>& info) { return std::string(info.param.name); });

// What canEncodeSound answers is what the writer does: a writer opens for every encoding,
// channel count and rate it answers yes to, and for none it answers no to.
TEST(SoundEncodings, WhatCanBeEncodedIsWhatTheWriterWrites) {
    EXPECT_TRUE(media::canEncodeSound(media::kSoundLinearPCM));
    EXPECT_TRUE(media::canEncodeSound(media::kSoundAAC));
    EXPECT_TRUE(media::canEncodeSound(media::kSoundAppleLossless));
    EXPECT_TRUE(media::canEncodeSound(media::kSoundIMA4));
    EXPECT_FALSE(media::canEncodeSound(media::kSoundAMR)) << "no AMR writer, whatever the build links";
    EXPECT_FALSE(media::canEncodeSound(platform::fourCharCode("mp3 ")));
    EXPECT_FALSE(media::canEncodeSound(pcm(20), 2, kRate)) << "no 20-bit samples";
    EXPECT_FALSE(media::canEncodeSound(pcm(16, true), 2, kRate)) << "no 16-bit floats";
    EXPECT_FALSE(media::canEncodeSound(encoding(media::kSoundIMA4), 3, kRate)) << "IMA 4:1 is mono or stereo";
    EXPECT_FALSE(media::canEncodeSound(encoding(media::kSoundAAC), 2, 192000));
    EXPECT_FALSE(media::canEncodeSound(pcm(16), 0, kRate));
    EXPECT_EQ(media::soundFramesPerPacket(encoding(media::kSoundAAC), 9, kRate), 0);

    const media::SoundEncoding encodings[] = {pcm(16),
                                              pcm(24),
                                              pcm(32, true),
                                              encoding(media::kSoundAAC),
                                              encoding(media::kSoundAppleLossless),
                                              encoding(media::kSoundIMA4)};
    const std::string path = testOutputPath("platform-media", "encoding-probe.mov");
    int yes = 0, no = 0;
    for (const auto& e : encodings)
        for (int channels : {1, 2, 3, 6, 8})
            for (int rate : {8000, 48000, 192000}) {
                const bool can = media::canEncodeSound(e, channels, rate);
                media::RecordingSpec spec;
                spec.path = path;
                spec.soundChannels = channels;
                spec.soundRate = rate;
                spec.soundEncoding = e;
                std::string error;
                auto writer = media::RecordingWriter::create(spec, &error);
                EXPECT_EQ(writer != nullptr, can)
                    << platform::fourCharText(e.formatID) << " " << e.bits << " bits, " << channels
                    << " channels at " << rate << ": " << error;
                if (writer) {
                    EXPECT_TRUE(writer->finish());
                }
                (can ? yes : no)++;
            }
    EXPECT_GT(yes, 0);
    EXPECT_GT(no, 0);
}

// A file of other channels than the sound given: one given channel goes to all of them,
// more given than written keeps the first ones, fewer leaves the rest silent.
TEST(SoundEncodings, GivenChannelsAreFittedToTheFilesChannels) {
    struct Case {
        int given, written;
        std::vector<int> from;  // per written channel the given channel, -1: silent
    };
    const Case cases[] = {{1, 2, {0, 0}}, {2, 1, {0}}, {3, 2, {0, 1}}, {2, 3, {0, 1, -1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.given) + " given, " + std::to_string(c.written) + " written");
        const auto input = tone(c.given, 4410, 0);
        const std::string path = testOutputPath("platform-media", "encoding-fitted.mov");
        ASSERT_TRUE(writeSound(path, pcm(32, true), c.written, input, c.given));
        const MovieSound r = readMovieSound(path);
        ASSERT_EQ(r.channels, c.written);
        ASSERT_EQ(r.frames(), 4410u);
        for (int ch = 0; ch < c.written; ++ch) {
            double worst = 0;
            for (size_t i = 0; i < 4410; ++i) {
                const float want = c.from[static_cast<size_t>(ch)] < 0
                                       ? 0.0f
                                       : input[i * static_cast<size_t>(c.given) +
                                               static_cast<size_t>(c.from[static_cast<size_t>(ch)])];
                worst = std::max(
                    worst,
                    static_cast<double>(std::fabs(
                        r.samples[i * static_cast<size_t>(c.written) + static_cast<size_t>(ch)] - want)));
            }
            EXPECT_EQ(worst, 0.0) << "channel " << ch;
        }
    }
}
