#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/foundation/log.h"
#include "platform/midi/backend.h"
#include "platform/midi/capture.h"
#include "platform/midi/synth.h"

using namespace platform::midi;

TEST(CaptureBackend, ListsOutsideDestinationsThenItsOwnAndRecordsPerDestination) {
    CaptureBackend b({"Synth A", "Synth B"});
    EXPECT_EQ(b.destinationCount(), 2);
    uint8_t on[3] = {0x90, 60, 100};
    EXPECT_FALSE(b.send(b.destination(0), on, 3, 0)) << "no client yet";

    ASSERT_TRUE(b.createClient(ClientNames{}));
    EXPECT_EQ(b.names().client, "Xelo MIDI");
    ASSERT_EQ(b.destinationCount(), 3);
    EXPECT_EQ(b.endpointName(b.destination(0)), "Synth A");
    EXPECT_EQ(b.endpointName(b.destination(2)), "Xelo");
    EXPECT_EQ(b.destination(3), 0u);

    uint8_t off[3] = {0x80, 60, 0};
    EXPECT_TRUE(b.send(b.destination(1), on, 3, 7));
    EXPECT_TRUE(b.send(b.destination(0), off, 3, 0));
    EXPECT_TRUE(b.publish(off, 3, 0));
    EXPECT_FALSE(b.send(0, on, 3, 0));
    EXPECT_EQ(b.bytesTo(1), (std::vector<uint8_t>{0x90, 60, 100}));
    EXPECT_EQ(b.bytesTo(0), (std::vector<uint8_t>{0x80, 60, 0}));
    EXPECT_EQ(b.published(), (std::vector<uint8_t>{0x80, 60, 0}));
    EXPECT_EQ(b.messages().front().timeStamp, 7u);

    b.disposeClient();
    EXPECT_EQ(b.destinationCount(), 2);
    b.setFailCreate(true);
    EXPECT_FALSE(b.createClient(ClientNames{}));
    EXPECT_EQ(b.clientsCreated(), 1);
}

TEST(MidiBackend, FallsBackToCaptureAndSaysSoOnce) {
    if (auto alsa = makeAlsaBackend()) {
        // A machine with a sequencer: the real backend must create and list its own ports.
        ASSERT_TRUE(alsa->createClient(ClientNames{}));
        int n = alsa->destinationCount();
        ASSERT_GE(n, 1);
        EXPECT_EQ(alsa->endpointName(alsa->destination(n - 1)), "Xelo");
        alsa->disposeClient();
        GTEST_SKIP() << "ALSA sequencer present";
    }
    platform::LogCapture log;
    setBackend(nullptr);
    Backend& first = backend();
    Backend& second = backend();
    EXPECT_EQ(&first, &second);
    EXPECT_STREQ(first.backendName(), "capture");
    std::string text = log.text();
    EXPECT_NE(text.find("capture backend"), std::string::npos);
    EXPECT_EQ(text.find("capture backend"), text.rfind("capture backend"));
    setBackend(nullptr);
}

namespace {
double rms(const std::vector<float>& l, const std::vector<float>& r) {
    double sum = 0;
    for (size_t i = 0; i < l.size(); ++i) sum += double(l[i]) * l[i] + double(r[i]) * r[i];
    return std::sqrt(sum / (2.0 * l.size()));
}
}  // namespace

TEST(Synth, RendersAnAudibleNoteOfflineAndSilenceAfterItsNoteOff) {
    SynthOptions options;
    options.audioOutput = false;
    Synth synth(options);
    ASSERT_TRUE(synth.hasSoundFont());
    const int frames = 44100 / 2;
    std::vector<float> l(frames), r(frames);

    synth.render(l.data(), r.data(), frames);
    EXPECT_LT(rms(l, r), 1e-6) << "nothing played yet";

    ASSERT_EQ(synth.midiEvent(0xB0, 0, 0), 0);
    ASSERT_EQ(synth.midiEvent(0xC0, 0, 0), 0);
    ASSERT_EQ(synth.midiEvent(0x90, 60, 100), 0);
    synth.render(l.data(), r.data(), frames);
    EXPECT_GT(rms(l, r), 0.01);
    float peak = 0;
    for (int i = 0; i < frames; ++i) peak = std::max({peak, std::fabs(l[i]), std::fabs(r[i])});
    EXPECT_LE(peak, 0.9f) << "the limiter holds the ceiling";

    ASSERT_EQ(synth.midiEvent(0x90, 60, 0), 0);  // a note-on with velocity 0 ends the note
    for (int i = 0; i < 6; ++i) synth.render(l.data(), r.data(), frames);  // past the release
    EXPECT_LT(rms(l, r), 1e-4);
}

TEST(Synth, WithoutSoundFontAcceptsEventsSilentlyAndTapsThem) {
    SynthOptions options;
    options.audioOutput = false;
    options.loadSoundFont = false;
    Synth synth(options);
    std::vector<int> seen;
    synth.setEventTap([&](uint8_t s, uint8_t a, uint8_t b) { seen.insert(seen.end(), {s, a, b}); });
    synth.midiEvent(0xB3, 0, 0);
    synth.midiEvent(0xC3, 40, 0);
    EXPECT_EQ(seen, (std::vector<int>{0xB3, 0, 0, 0xC3, 40, 0}));
    std::vector<float> l(256), r(256);
    synth.render(l.data(), r.data(), 256);
    EXPECT_LT(rms(l, r), 1e-6);
}

TEST(SoftLimiter, NeverPassesTheCeilingAndRecovers) {
    SoftLimiter limiter(1000.0, 0.5f, 0.01);
    std::vector<float> l(200, 2.0f), r(200, -2.0f);
    limiter.process(l.data(), r.data(), 200);
    for (float v : l) EXPECT_LE(std::fabs(v), 0.5f + 1e-6f);
    std::vector<float> quiet(200, 0.1f), quiet2(200, 0.1f);
    limiter.process(quiet.data(), quiet2.data(), 200);
    EXPECT_NEAR(quiet.back(), 0.1f, 1e-3f);
}
