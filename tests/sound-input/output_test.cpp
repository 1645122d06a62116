// The play-through output on the capture backend and the virtual clock: silence before
// the first input and on the first output callback (which fixes the offset), then the
// input delayed by the through offset while NoSoundOptput is 1, silence while it is 0,
// and a re-sync to the oldest held audio when the offset reaches past the ring.
#include "tests/sound-input/fixture.h"

namespace {

constexpr double kRate = 32768.0;
constexpr int kOut = 512;  // output buffer; the input's is 1024, so the first output comes first

platform::audio::VirtualDevice duplexDevice(uint32_t inputSafetyOffset = 0) {
    platform::audio::VirtualDevice d;
    d.info.name = "Duplex";
    d.info.inputChannels = d.info.outputChannels = 2;
    d.info.nominalRate = kRate;
    d.info.inputBufferFrames = 1024;
    d.info.outputBufferFrames = kOut;
    d.info.inputSafetyOffset = inputSafetyOffset;
    for (int i = 0; i < 60000; ++i) {
        d.inputFrames.push_back(rampLeft(i));
        d.inputFrames.push_back(rampRight(i));
    }
    return d;
}

// Output buffer k of the capture, as {left, right} of its first frame, and whether the
// whole buffer is silent.
struct Heard {
    std::vector<float> frames;
    bool silent(int k) const {
        for (int i = 0; i < kOut * 2; ++i)
            if (frames[static_cast<size_t>(k * kOut * 2 + i)] != 0.0f) return false;
        return true;
    }
    // Whether buffer k is the input delayed by `delay` frames.
    bool delayed(int k, int delay) const {
        for (int i = 0; i < kOut; ++i) {
            const int t = k * kOut + i, from = t - delay;
            if (frames[static_cast<size_t>(2 * t)] != rampLeft(from) ||
                frames[static_cast<size_t>(2 * t + 1)] != rampRight(from))
                return false;
        }
        return true;
    }
    int buffers() const { return static_cast<int>(frames.size()) / (kOut * 2); }
};

}  // namespace

class PlayThroughOutput : public SoundInputTest {
  protected:
    Heard play(int outputBuffers) {
        run(outputBuffers * kOut / kRate);
        return {system_->captured(1)};
    }
};

TEST_F(PlayThroughOutput, SilenceThenTheInputDelayed) {
    use({duplexDevice()});
    NoSoundOptput = 1;
    // The tap's polarity switch leaves the played audio as it came.
    ReversPolaritySoundX = 1;
    startHost(1, 1);
    const Heard heard = play(12);
    ASSERT_EQ(heard.buffers(), 12);
    EXPECT_TRUE(heard.silent(0)) << "before the first input";
    EXPECT_TRUE(heard.silent(1)) << "the first output callback after it";
    // Offset: both devices' latencies (1024 + 512) plus the 512 frames the first output
    // came after the first input; that reaches before the first input, so the first
    // fetch fails and re-syncs to the oldest audio held.
    EXPECT_TRUE(heard.silent(2));
    for (int k = 3; k < 12; ++k) EXPECT_TRUE(heard.delayed(k, 1024)) << k;
    EXPECT_EQ(host_->Engine()->ThroughOffset(), 1024.0);
}

TEST_F(PlayThroughOutput, SilentWhileSwitchedOffThenPlaysFromTheOffset) {
    use({duplexDevice()});
    fftpSound = 1024;
    startHost(1, 1);
    Heard heard = play(10);
    for (int k = 0; k < 10; ++k) EXPECT_TRUE(heard.silent(k)) << k;
    // Windows go on arriving meanwhile.
    EXPECT_EQ(startGetFromBuffer.load(), 1);
    EXPECT_EQ(host_->Engine()->ThroughOffset(), 2048.0);
    // Switched on: the offset fixed at the first output callback holds.
    NoSoundOptput = 1;
    heard = play(6);
    for (int k = 10; k < 16; ++k) EXPECT_TRUE(heard.delayed(k, 2048)) << k;
    // Switched off again: silence.
    NoSoundOptput = 0;
    heard = play(2);
    EXPECT_TRUE(heard.silent(16));
    EXPECT_TRUE(heard.silent(17));
}

// An offset longer than the 20 blocks the ring holds fails to fetch: the output re-syncs
// to the oldest audio still held and plays from there, within the ring.
TEST_F(PlayThroughOutput, OverLongDelayReSyncsToTheOldestHeldAudio) {
    use({duplexDevice(40000)});
    startHost(1, 1);
    play(40);
    EXPECT_EQ(host_->Engine()->ThroughOffset(), 40000.0 + 1024 + 512 + 512);
    NoSoundOptput = 1;
    const Heard heard = play(12);
    EXPECT_TRUE(heard.silent(40));
    const int last = heard.buffers() - 1;
    const int t = last * kOut;
    const int delay = t - static_cast<int>(heard.frames[static_cast<size_t>(2 * t)] - 1.0f);
    EXPECT_GT(delay, 0);
    EXPECT_LE(delay, 20 * 512);
    for (int k = last - 4; k <= last; ++k) EXPECT_TRUE(heard.delayed(k, delay)) << k;
}

// Output at another rate than the input is resampled: a constant input plays as the
// same constant, and the output runs at its own rate.
TEST_F(PlayThroughOutput, DifferentRatesAreResampled) {
    auto d = duplexDevice();
    d.inputFrames.assign(d.inputFrames.size(), 0.25f);
    d.info.inputBufferFrames = 512;
    platform::audio::VirtualDevice out;
    out.info.name = "Output";
    out.info.outputChannels = 2;
    out.info.nominalRate = kRate / 2;
    out.info.outputBufferFrames = kOut;
    d.info.outputChannels = 0;
    use({d, out});
    NoSoundOptput = 1;
    startHost(1, 2);
    run(40 * kOut / (kRate / 2));
    const auto frames = system_->captured(2);
    ASSERT_EQ(frames.size(), 40u * kOut * 2);
    // The last buffers play the input.
    for (size_t i = frames.size() - 4 * kOut * 2; i < frames.size(); ++i)
        ASSERT_FLOAT_EQ(frames[i], 0.25f) << i;
}
