#pragma once
// The play-through engine and its host. The engine takes the input of one device in
// 512-frame blocks (the platform re-blocks any device buffer), feeds each block to the
// analysis tap (SoundTap.h) and stores it in a ring of 20 blocks, from which the output
// device plays it, `mThroughOffset` frames behind, resampled when the two rates differ.
// The host owns at most one engine and builds it anew, on the same devices, when the
// input device's format changes.
//
// Threads: InputProc on the input's audio thread, OutputProc on the output's; neither
// waits, locks, allocates nor prints on its normal path. Everything else on the main
// thread; a format change reaches the host on any thread and is carried out on the main
// run loop, so a rebuild never overlaps a start, a stop or a device change.
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "desktop/sound-input/AudioDevice.h"
#include "desktop/sound-input/CARingBuffer.h"
#include "platform/audio/devices.h"

using OSStatus = int32_t;
inline constexpr OSStatus kAudioHardwareUnspecifiedError = 0x77686174;  // 'what'
inline constexpr OSStatus kAudioHardwareNotRunningError = 0x73746f70;   // 'stop'
inline constexpr OSStatus kAudioHardwareBadDeviceError = 0x21646576;    // '!dev'
inline constexpr OSStatus kAudioHardwareBadStreamError = 0x21737472;    // '!str'

class CAPlayThrough final : public platform::audio::InputSink, public platform::audio::OutputSource {
  public:
    // Device ids of the input and the output (0 = the system default). Runs Init; an
    // engine whose Init failed (InitStatus() non-zero) holds no streams and never runs.
    CAPlayThrough(unsigned long input, unsigned long output);
    ~CAPlayThrough() override;
    CAPlayThrough(const CAPlayThrough&) = delete;
    CAPlayThrough& operator=(const CAPlayThrough&) = delete;

    OSStatus Init(unsigned long input, unsigned long output);
    OSStatus InitStatus() const { return mInitStatus; }
    OSStatus Start();
    OSStatus Stop();
    bool IsRunning() const;
    AudioDeviceID GetInputDeviceID() const { return mCaptureDevice.mDeviceId; }
    AudioDeviceID GetOutputDeviceID() const { return mPlaybackDevice.mDeviceId; }

    // Audio threads: the input block at `sampleTime`, and the output of `frames` frames
    // heard from `sampleTime` (in the input's rate: the resampler asks for it).
    OSStatus InputProc(const float* const* channels, int channelCount, int frames, double sampleTime);
    OSStatus OutputProc(float* const* channels, int channelCount, int frames, double sampleTime);
    static void MakeBufferSilent(float* const* channels, int channelCount, int frames);

    // Tests and the sound windows.
    double ThroughOffset() const { return mThroughOffset.load(std::memory_order_relaxed); }
    int WorkingChannels() const { return mChannels; }
    double PlaybackRate() const { return mPlaybackRate.load(std::memory_order_relaxed); }

  private:
    void input(const float* const* channels, int channelCount, int frames, double sampleTime) override;
    void output(float* const* channels, int channelCount, int frames, double sampleTime) override;
    OSStatus SetupAUHAL(unsigned long input);
    OSStatus SetupGraph(unsigned long output);
    OSStatus SetupBuffers();
    void ComputeThruOffset();
    void Cleanup();
    // The output resampled from the input's rate (the varispeed).
    void Resample(float* const* channels, int channelCount, int frames, double sampleTime, double ratio);

    AudioDevice mCaptureDevice;
    AudioDevice mPlaybackDevice;
    std::unique_ptr<platform::audio::Stream> mInputStream;
    std::unique_ptr<platform::audio::Stream> mOutputStream;
    std::unique_ptr<CARingBuffer> mRing;
    OSStatus mInitStatus = 0;
    int mChannels = 0;
    double mInputRate = 44100.0;
    double mOutputRate = 44100.0;
    std::atomic<double> mFirstInputSampleTime{-1.0};
    std::atomic<double> mFirstOutputSampleTime{-1.0};
    std::atomic<double> mThroughOffset{0.0};
    std::atomic<double> mPlaybackRate{1.0};

    // Resampler state (output thread): the input-rate time of the next frame asked for,
    // the fraction already passed of it, and the frames fetched.
    bool mResampleStarted = false;
    double mResampleTime = 0.0;
    double mResampleFraction = 0.0;
    int mScratchFrames = 0;
    std::vector<float> mScratch;
    std::vector<float*> mScratchChannels;
};

class CAPlayThroughHost {
  public:
    CAPlayThroughHost(unsigned long input, unsigned long output);
    ~CAPlayThroughHost();
    CAPlayThroughHost(const CAPlayThroughHost&) = delete;
    CAPlayThroughHost& operator=(const CAPlayThroughHost&) = delete;

    // Makes an engine for the two devices; when it cannot be set up, one line says so
    // and the host stays without one.
    void CreatePlayThrough(unsigned long input, unsigned long output);
    void DeletePlayThrough();
    // A new engine on the same devices, started (also when the old one was stopped).
    void ResetPlayThrough();
    bool PlayThroughExists() const { return mEngine != nullptr; }
    bool IsRunning() const { return mEngine && mEngine->IsRunning(); }
    OSStatus Start() { return mEngine ? mEngine->Start() : 0; }
    OSStatus Stop() { return mEngine ? mEngine->Stop() : 0; }
    CAPlayThrough* Engine() { return mEngine.get(); }

    // Any thread: the input device's format changed; the host rebuilds its engine on the
    // main run loop (several changes before that make one rebuild).
    static OSStatus StreamListener(void* host);

    struct Token;

  private:
    void AddDeviceListeners(AudioDeviceID input);
    void RemoveDeviceListeners(AudioDeviceID input);

    std::unique_ptr<CAPlayThrough> mEngine;
    AudioDeviceID mListenedDevice = 0;
    std::shared_ptr<Token> mToken;
};
