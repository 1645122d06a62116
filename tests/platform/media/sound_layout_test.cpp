// Where the recording writer's channels sound and at what rate: a chosen channel layout in the
// movie's 'chan' box (linear PCM keeps the channels as given) or taken by speaker (AAC, which
// orders its channels itself), and sound given at another rate resampled to the file's.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

extern "C" {
#include <libavutil/channel_layout.h>
}

#include "platform/media/movie_writer.h"
#include "tests/support/movie_sound.h"
#include "tests/support/test_output.h"

namespace media = platform::media;
using Layout = media::SoundChannelLayout;

namespace {

constexpr uint32_t tag(uint32_t index, uint32_t channels) { return index << 16 | channels; }

// Channel q: a sine of `hz` at 0.08 (q + 1), so each channel is known by its level.
std::vector<float> levels(int channels, int frames, int rate, double hz) {
    std::vector<float> s(static_cast<size_t>(frames) * static_cast<size_t>(channels));
    for (int i = 0; i < frames; ++i)
        for (int q = 0; q < channels; ++q)
            s[static_cast<size_t>(i * channels + q)] =
                0.08f * static_cast<float>(q + 1) * static_cast<float>(std::sin(2 * M_PI * hz * i / rate));
    return s;
}

double rms(const MovieSound& r, int channel) {
    double sum = 0;
    for (size_t f = 0; f < r.frames(); ++f) {
        const double v = r.samples[f * static_cast<size_t>(r.channels) + static_cast<size_t>(channel)];
        sum += v * v;
    }
    return r.frames() ? std::sqrt(sum / static_cast<double>(r.frames())) : 0;
}

struct Written {
    bool ok = false;
    int64_t frames = 0;
    std::string error;
};

Written write(const std::string& path, media::SoundEncoding e, int channels, int rate, int inputRate,
              const std::vector<float>& input, std::optional<Layout> layout = std::nullopt) {
    media::RecordingSpec spec;
    spec.path = path;
    spec.soundChannels = channels;
    spec.soundRate = rate;
    spec.soundInputRate = inputRate;
    spec.soundEncoding = e;
    spec.soundLayout = std::move(layout);
    Written w;
    auto writer = media::RecordingWriter::create(spec, &w.error);
    if (!writer) return w;
    const int frames = static_cast<int>(input.size()) / channels;
    for (int at = 0; at < frames; at += 777)
        if (!writer->addSound(&input[static_cast<size_t>(at * channels)], std::min(777, frames - at))) return w;
    w.ok = writer->finish();
    w.frames = writer->soundFramesWritten();
    return w;
}

media::SoundEncoding encoding(uint32_t id, int bits = 16) {
    media::SoundEncoding e;
    e.formatID = id;
    e.bits = bits;
    return e;
}

Layout byTag(uint32_t t) {
    Layout l;
    l.tag = t;
    return l;
}

}  // namespace

TEST(SoundLayout, LayoutsCountTheirChannelsNameTheirSpeakersAndSurviveTheirBytes) {
    EXPECT_EQ(byTag(tag(123, 6)).channelCount(), 6);
    EXPECT_EQ(byTag(tag(123, 6)).labels(), (std::vector<uint32_t>{1, 3, 2, 5, 6, 4}));  // L C R Ls Rs LFE
    EXPECT_EQ(byTag(tag(147, 5)).channelCount(), 5);
    EXPECT_TRUE(byTag(tag(147, 5)).labels().empty()) << "discrete channels sound nowhere in particular";
    EXPECT_TRUE(byTag(tag(123, 5)).labels().empty()) << "a tag whose count does not match";
    Layout bitmap;
    bitmap.tag = Layout::kUseChannelBitmap;
    bitmap.bitmap = 0x3F;  // L R C LFE Ls Rs
    EXPECT_EQ(bitmap.channelCount(), 6);
    EXPECT_EQ(bitmap.labels(), (std::vector<uint32_t>{1, 2, 3, 4, 5, 6}));
    Layout described;
    described.descriptions = {{2, 0, {0, 0, 0}}, {1, 0, {0, 0, 0}}, {3, 1, {1.5f, 0, -2}}};
    EXPECT_EQ(described.channelCount(), 3);
    EXPECT_EQ(described.labels(), (std::vector<uint32_t>{2, 1, 3}));
    const auto bytes = described.toBytes();
    ASSERT_EQ(bytes.size(), 12u + 3 * 20);
    EXPECT_EQ(Layout::fromBytes(bytes.data(), bytes.size()), described);
    EXPECT_FALSE(Layout::fromBytes(bytes.data(), bytes.size() - 1)) << "a cut layout";
    EXPECT_FALSE(Layout::fromBytes(bytes.data(), 8));
}

// Linear PCM keeps the channels in the order given, and the file tells where each sounds.
TEST(SoundLayout, ALinearPCMMovieCarriesTheChosenLayoutAndKeepsItsChannelsAsGiven) {
    struct Case {
        const char* name;
        Layout layout;
        int channels;
    };
    Layout described;
    described.descriptions = {{3, 0, {0, 0, 0}}, {1, 0, {0, 0, 0}}, {2, 0, {0, 0, 0}}};
    const Case cases[] = {
        {"MPEG 5.1 C", byTag(tag(123, 6)), 6},
        {"discrete", byTag(tag(147, 2)), 2},
        {"by descriptions", described, 3},
        {"quadraphonic", byTag(tag(108, 4)), 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = testOutputPath("platform-media", std::string("layout-pcm-") + c.name + ".mov");
        const auto input = levels(c.channels, 4410, 44100, 441);
        const Written w = write(path, encoding(media::kSoundLinearPCM, 24), c.channels, 44100, 0, input, c.layout);
        ASSERT_TRUE(w.ok) << w.error;
        EXPECT_EQ(media::movieSoundChannelLayout(path), c.layout);
        const MovieSound r = readMovieSound(path);
        ASSERT_EQ(r.channels, c.channels);
        for (int q = 0; q < c.channels; ++q)
            EXPECT_NEAR(rms(r, q), 0.08 * (q + 1) / std::sqrt(2.0), 1e-3) << "channel " << q;
    }
    // Without a layout the muxer's own box stays (FFmpeg's usual stereo).
    const std::string plain = testOutputPath("platform-media", "layout-pcm-none.mov");
    ASSERT_TRUE(write(plain, encoding(media::kSoundLinearPCM), 2, 44100, 0, levels(2, 441, 44100, 441)).ok);
    const auto muxers = media::movieSoundChannelLayout(plain);
    ASSERT_TRUE(muxers);
    EXPECT_EQ(muxers->channelCount(), 2);
}

// AAC orders its channels itself: each given channel reaches the speaker the layout names.
TEST(SoundLayout, AnAACMovieTakesTheGivenChannelsBySpeaker) {
    const std::string path = testOutputPath("platform-media", "layout-aac-5.1-C.mov");
    const auto input = levels(6, 44100, 44100, 100);
    const Written w = write(path, encoding(media::kSoundAAC), 6, 44100, 0, input, byTag(tag(123, 6)));
    ASSERT_TRUE(w.ok) << w.error;
    const MovieSound r = readMovieSound(path);
    ASSERT_EQ(r.channels, 6);
    ASSERT_NE(r.layoutMask, 0u);
    // Given: L C R Ls Rs LFE. Decoded in FFmpeg's order: front left, right, centre, LFE,
    // then the two surrounds.
    const std::vector<int> given = {0, 2, 1, 5, 3, 4};
    AVChannelLayout decoded{};
    ASSERT_EQ(av_channel_layout_from_mask(&decoded, r.layoutMask), 0);
    for (int p = 0; p < 6; ++p) {
        char name[32];
        av_channel_name(name, sizeof name, av_channel_layout_channel_from_index(&decoded, static_cast<unsigned>(p)));
        EXPECT_NEAR(rms(r, p), 0.08 * (given[static_cast<size_t>(p)] + 1) / std::sqrt(2.0), 0.02)
            << "speaker " << name;
    }
}

TEST(SoundLayout, ALayoutOfAnotherChannelCountIsRefused) {
    media::RecordingSpec spec;
    spec.path = testOutputPath("platform-media", "layout-refused.mov");
    spec.soundChannels = 2;
    spec.soundLayout = byTag(tag(121, 6));
    std::string error;
    EXPECT_FALSE(media::RecordingWriter::create(spec, &error));
    EXPECT_NE(error.find("channel layout"), std::string::npos) << error;
}

// Sound given at another rate than the file's is resampled: the file's rate, as long, the
// same tone.
TEST(SoundLayout, SoundGivenAtAnotherRateIsResampledToTheFilesRate) {
    struct Case {
        int given, file;
        uint32_t encoding;
    };
    const Case cases[] = {{44100, 22050, media::kSoundLinearPCM},
                          {48000, 44100, media::kSoundLinearPCM},
                          {22050, 48000, media::kSoundAppleLossless},
                          {44100, 32000, media::kSoundAAC}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.given) + " to " + std::to_string(c.file));
        const std::string path = testOutputPath("platform-media", "resampled-" + std::to_string(c.file) + ".mov");
        const auto input = levels(1, c.given, c.given, 441);  // one second
        const Written w = write(path, encoding(c.encoding), 1, c.file, c.given, input);
        ASSERT_TRUE(w.ok) << w.error;
        EXPECT_NEAR(static_cast<double>(w.frames), c.file, c.file * 0.002) << "one second at the file's rate";
        const MovieSound r = readMovieSound(path);
        EXPECT_EQ(r.rate, c.file);
        ASSERT_GE(r.frames(), static_cast<size_t>(c.file * 0.99));
        // 441 Hz for a second: 882 sign changes, wherever the rate (counted past a margin,
        // so that the quiet edges of a lossy encoding's packets count for nothing).
        int changes = 0;
        int sign = 0;
        for (size_t i = 0; i < r.frames(); ++i) {
            const int now = r.samples[i] > 0.02f ? 1 : r.samples[i] < -0.02f ? -1 : 0;
            if (now != 0 && sign != 0 && now != sign) ++changes;
            if (now != 0) sign = now;
        }
        EXPECT_NEAR(changes, 882, 6);
        EXPECT_NEAR(rms(r, 0), 0.08 / std::sqrt(2.0), 0.005);
    }
}
