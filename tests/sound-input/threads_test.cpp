// The engine on real threads (the in-process devices on the steady clock): the input
// thread runs the tap, the output thread the play-through, and the main thread the
// sound analysis step and a raw-wave reader, as in the program. Every window a reader
// copies is whole (one run of consecutive frames, both sides of the same frames). The
// thread-sanitizer build runs this too. The input callback allocates nothing.
#include <chrono>
#include <cmath>
#include <thread>

#include "tests/sound-input/fixture.h"
#include "tests/support/count_allocations.h"

namespace {

constexpr int kLoop = 1536 * 20;  // whole windows never straddle the ramp's loop

platform::audio::VirtualDevice loopedRamp(double rate) {
    platform::audio::VirtualDevice d;
    d.info.name = "Ramp";
    d.info.inputChannels = d.info.outputChannels = 2;
    d.info.nominalRate = rate;
    d.loopInput = true;
    for (int i = 0; i < kLoop; ++i) {
        d.inputFrames.push_back(rampLeft(i));
        d.inputFrames.push_back(rampRight(i));
    }
    return d;
}

// Whether n samples (scaled by `scale`) are consecutive frames, the right side the same
// frames as the left.
bool whole(const float* left, const float* right, int n, double scale) {
    for (int i = 0; i < n; ++i) {
        const double l = left[i] / scale, r = right[i] / scale;
        if (std::abs(r - l - (rampRight(0) - rampLeft(0))) > 0.5) return false;
        if (i > 0 && std::abs(l - left[i - 1] / scale - 1.0) > 1e-3) return false;
    }
    return true;
}

}  // namespace

TEST_F(SoundInputTest, TapSoundStepAndRawReaderOnTheirOwnThreads) {
    auto system = std::make_unique<platform::audio::VirtualAudioSystem>(
        std::vector<platform::audio::VirtualDevice>{loopedRamp(192000)}, false);
    system_ = system.get();
    platform::audio::useAudioSystem(std::move(system));
    fftpSound = 1024;
    FFTGainAJ = 4.0f;
    ReversChannelSoundX = 0;
    AMFFT::sharedAMFFT().fftinit2(10, 'r');
    startSound = 1;
    NoSoundOptput = 1;
    auto& host = startHost(1, 1);
    int analysed = 0, raws = 0;
    std::vector<float> rawLeft(1024), rawRight(1024);
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(800);
    while (std::chrono::steady_clock::now() < until) {
        if (startGetFromBuffer.load(std::memory_order_acquire) == 1) {
            AMFFT::sharedAMFFT().getAndfftASound(0, 0, 0);
            AMFFT::sharedAMFFT().getAndfftBSound(0, 0, 0);
            ASSERT_TRUE(whole(outputBuffer2, outputBuffer2R, 1024, 400.0)) << "window " << analysed;
            ++analysed;
        }
        if (startGetFromBufferRaw.load(std::memory_order_acquire) == 1) {
            std::copy(outputBufferRaw, outputBufferRaw + 1024, rawLeft.begin());
            std::copy(outputBufferRawR, outputBufferRawR + 1024, rawRight.begin());
            startGetFromBufferRaw.store(0, std::memory_order_release);
            ASSERT_TRUE(whole(rawLeft.data(), rawRight.data(), 1024, 1.0)) << "raw window " << raws;
            ++raws;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    host.Stop();
    EXPECT_GT(analysed, 5);
    EXPECT_GT(raws, 5);
    EXPECT_FALSE(system_->captured(1).empty());
}

// The input callback (tap, window, hand-over and ring) allocates nothing.
TEST_F(SoundInputTest, InputCallbackAllocatesNothing) {
    use({loopedRamp(44100)});
    fftpSound = 32768;
    CAPlayThroughHost host(1, 1);
    ASSERT_TRUE(host.PlayThroughExists());
    std::vector<float> left(512, 0.5f), right(512, -0.5f);
    const float* channels[] = {left.data(), right.data()};
    const long before = allocations.load();
    for (int b = 0; b < 16; ++b) host.Engine()->InputProc(channels, 2, 512, b * 512.0);
    EXPECT_EQ(allocations.load(), before);
    EXPECT_EQ(startGetFromBuffer.load(), 1);
    EXPECT_EQ(outputBuffer[32767], 0.5f);
}
