#pragma once
// Sound input on the in-process sound system: the main run loop on a virtual clock pumps
// the devices' streams, every sound global starts from its start value, and a reader
// stand-in takes each published window (as the sound analysis and the raw waves do:
// copy, then clear the flag).
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "desktop/analysis/AMFFT.h"
#include "desktop/analysis/globals.h"
#include "desktop/analysis/sound_handoff.h"
#include "desktop/sound-input/CAPlayThrough.h"
#include "desktop/sound-input/SoundTap.h"
#include "desktop/sound-input/globals.h"
#include "platform/audio/sound_file.h"
#include "platform/audio/virtual_system.h"
#include "platform/foundation/runloop.h"
#include "tests/support/test_output.h"

// What the history of the first window holds before any input.
inline constexpr float kHistoryMarker = -7.0f;

inline float rampLeft(int frame) { return static_cast<float>(frame + 1); }
inline float rampRight(int frame) { return static_cast<float>(200000 + frame); }

inline void resetSoundInput() {
    fftpSound = 512;
    mSampleRateSound = 44100;
    ReversPolaritySoundX = 0;
    NoSoundOptput = 0;
    startGetFromBuffer = 0;
    startGetFromBufferRaw = 0;
    startSound = 0;
    soundtap::reset();
    for (float* a :
         {outputBuffer, outputBufferR, outputBufferBar, outputBufferBarR, outputBufferRaw, outputBufferRawR})
        std::fill(a, a + kSoundBufferSize, 0.0f);
    std::fill(std::begin(inputBuffer), std::end(inputBuffer), 0.0f);
    std::fill(std::begin(inputBufferR), std::end(inputBufferR), 0.0f);
    std::fill(std::begin(outputBufferA), std::end(outputBufferA), kHistoryMarker);
    std::fill(std::begin(outputBufferAR), std::end(outputBufferAR), kHistoryMarker);
}

// A published window as a reader copied it.
struct Window {
    std::vector<float> left, right;
};

class SoundInputTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::RunLoop::bindMainThread();
        platform::RunLoop::main().reset();
        platform::RunLoop::main().useVirtualClock(0.0);
        resetSoundInput();
    }
    void TearDown() override {
        host_.reset();
        platform::audio::useAudioSystem(nullptr);
        platform::RunLoop::main().reset();
        resetSoundInput();
    }

    // The file backend playing a stereo (or mono) ramp of `frames` frames at `rate`,
    // whose device hands buffers of `deviceFrames`; made the program's sound system.
    platform::audio::VirtualAudioSystem& useRampFile(int frames, int channels = 2, int deviceFrames = 512,
                                                     double rate = 44100.0) {
        std::vector<float> samples;
        for (int i = 0; i < frames; ++i) {
            samples.push_back(rampLeft(i));
            if (channels == 2) samples.push_back(rampRight(i));
        }
        const auto path = testFolder() / ("sound_input_ramp_" + std::to_string(channels) + ".wav");
        EXPECT_TRUE(platform::audio::writeFloatWav(path.string(), static_cast<int>(rate), channels, samples));
        auto system = platform::audio::makeFileAudioSystem(path.string(), true, false, deviceFrames);
        EXPECT_NE(system, nullptr);
        system_ = system.get();
        platform::audio::useAudioSystem(std::move(system));
        return *system_;
    }

    platform::audio::VirtualAudioSystem& use(std::vector<platform::audio::VirtualDevice> devices) {
        auto system = std::make_unique<platform::audio::VirtualAudioSystem>(std::move(devices), true);
        system_ = system.get();
        platform::audio::useAudioSystem(std::move(system));
        return *system_;
    }

    CAPlayThroughHost& startHost(unsigned long input = 0, unsigned long output = 0) {
        host_ = std::make_unique<CAPlayThroughHost>(input, output);
        EXPECT_TRUE(host_->PlayThroughExists());
        EXPECT_EQ(host_->Start(), 0);
        return *host_;
    }

    // Runs the clock for `seconds`.
    static void run(double seconds) { platform::RunLoop::main().advance(seconds); }

    // Takes the window a reader would find now (copying, then clearing both flags);
    // false when none is flagged.
    static bool take(Window& w, int n) {
        const bool analysis = startGetFromBuffer.load() == 1;
        const bool raw = startGetFromBufferRaw.load() == 1;
        EXPECT_EQ(analysis, raw);
        if (!analysis) return false;
        w.left.assign(outputBuffer, outputBuffer + n);
        w.right.assign(outputBufferR, outputBufferR + n);
        for (int i = 0; i < n; ++i) {
            EXPECT_EQ(outputBufferRaw[i], outputBuffer[i]) << i;
            EXPECT_EQ(outputBufferRawR[i], outputBufferR[i]) << i;
            EXPECT_EQ(outputBufferBar[i], outputBuffer[i]) << i;
            EXPECT_EQ(outputBufferBarR[i], outputBufferR[i]) << i;
        }
        startGetFromBuffer = 0;
        startGetFromBufferRaw = 0;
        return true;
    }

    platform::audio::VirtualAudioSystem* system_ = nullptr;
    std::unique_ptr<CAPlayThroughHost> host_;
};
