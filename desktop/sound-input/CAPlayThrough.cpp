// The play-through engine: [set-up] [start and stop] [input] [output] [host]
#include "desktop/sound-input/CAPlayThrough.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "desktop/analysis/globals.h"
#include "desktop/sound-input/SoundTap.h"
#include "desktop/sound-input/globals.h"
#include "platform/foundation/log.h"
#include "platform/foundation/runloop.h"

namespace {

constexpr int kRingBlocks = 20;
// The most output frames one resampled callback serves, and the steepest ratio.
constexpr int kMaxOutputFrames = 4096;
constexpr double kMaxRatio = 8.0;

// The trace line of a failing step, with the place it failed. Failures only.
OSStatus trace(OSStatus status, int line) {
    platform::logf("CAPlayThrough Error: %ld ->  %s:  %d\n", static_cast<long>(status), "CAPlayThrough.cpp",
                   line);
    return status;
}

platform::audio::AudioSystem& sound() { return platform::audio::audioSystem(); }

}  // namespace

// [set-up] -----------------------------------------------------------------------

CAPlayThrough::CAPlayThrough(unsigned long input, unsigned long output) { mInitStatus = Init(input, output); }

CAPlayThrough::~CAPlayThrough() { Cleanup(); }

OSStatus CAPlayThrough::Init(unsigned long input, unsigned long output) {
    Cleanup();
    if (OSStatus err = SetupAUHAL(input)) return err;
    if (OSStatus err = SetupGraph(output)) return err;
    if (OSStatus err = SetupBuffers()) {
        Cleanup();
        return err;
    }
    ComputeThruOffset();
    return 0;
}

// The input side: the device (the default when 0).
OSStatus CAPlayThrough::SetupAUHAL(unsigned long input) {
    if (input == 0) input = sound().defaultDevice(true);
    if (input == 0) return kAudioHardwareBadDeviceError;
    mCaptureDevice.Init(input, true);
    if (mCaptureDevice.CountChannels() <= 0) return kAudioHardwareBadDeviceError;
    return 0;
}

OSStatus CAPlayThrough::SetupGraph(unsigned long output) {
    if (output == 0) output = sound().defaultDevice(false);
    mPlaybackDevice.Init(output, false);
    if (output == 0 || mPlaybackDevice.CountChannels() <= 0) return kAudioHardwareBadDeviceError;
    return 0;
}

// The working format: as many channels as both sides have, the input at its own rate
// and the output at its own; the ring holds 20 blocks.
OSStatus CAPlayThrough::SetupBuffers() {
    mChannels = std::min(mCaptureDevice.CountChannels(), mPlaybackDevice.CountChannels());
    if (mChannels <= 0) return kAudioHardwareBadStreamError;
    mInputRate = mCaptureDevice.NominalSampleRate();
    mOutputRate = mPlaybackDevice.NominalSampleRate();
    mSampleRateSound = static_cast<int>(mInputRate);

    std::string error;
    mInputStream = sound().openInput(mCaptureDevice.mDeviceId, mChannels, *this, error);
    if (!mInputStream) return kAudioHardwareBadStreamError;
    mOutputStream = sound().openOutput(mPlaybackDevice.mDeviceId, mChannels, mOutputRate, *this, error);
    if (!mOutputStream) return kAudioHardwareBadStreamError;
    mInputRate = mInputStream->sampleRate();
    mOutputRate = mOutputStream->sampleRate();
    mSampleRateSound = static_cast<int>(mInputRate);

    mRing = std::make_unique<CARingBuffer>();
    mRing->Allocate(mChannels, sizeof(float), kRingBlocks * platform::audio::kInputBlockFrames);

    mScratchFrames = static_cast<int>(kMaxOutputFrames * kMaxRatio) + 4;
    mScratch.assign(static_cast<size_t>(mChannels) * static_cast<size_t>(mScratchFrames), 0.0f);
    mScratchChannels.resize(static_cast<size_t>(mChannels));
    for (int c = 0; c < mChannels; ++c)
        mScratchChannels[static_cast<size_t>(c)] =
            &mScratch[static_cast<size_t>(c) * static_cast<size_t>(mScratchFrames)];
    return 0;
}

void CAPlayThrough::ComputeThruOffset() {
    mThroughOffset.store(
        static_cast<double>(mCaptureDevice.mSafetyOffsetFrames + mCaptureDevice.mBufferFrames +
                            mPlaybackDevice.mSafetyOffsetFrames + mPlaybackDevice.mBufferFrames),
        std::memory_order_relaxed);
}

void CAPlayThrough::Cleanup() {
    Stop();
    mInputStream.reset();
    mOutputStream.reset();
    mRing.reset();
}

// [start and stop] ----------------------------------------------------------------

OSStatus CAPlayThrough::Start() {
    if (IsRunning()) return 0;
    if (!mInputStream || !mOutputStream) return trace(kAudioHardwareNotRunningError, __LINE__);
    // Both times are forgotten before either side runs, so the first callbacks of this
    // run set them.
    mFirstInputSampleTime.store(-1.0);
    mFirstOutputSampleTime.store(-1.0);
    mResampleStarted = false;
    if (!mInputStream->start()) return trace(kAudioHardwareNotRunningError, __LINE__);
    if (!mOutputStream->start()) {
        mInputStream->stop();
        return trace(kAudioHardwareNotRunningError, __LINE__);
    }
    return 0;
}

OSStatus CAPlayThrough::Stop() {
    if (!IsRunning()) return 0;
    if (mInputStream) mInputStream->stop();
    if (mOutputStream) mOutputStream->stop();
    mFirstInputSampleTime.store(-1.0);
    mFirstOutputSampleTime.store(-1.0);
    return 0;
}

bool CAPlayThrough::IsRunning() const {
    return (mInputStream && mInputStream->isRunning()) || (mOutputStream && mOutputStream->isRunning());
}

void CAPlayThrough::MakeBufferSilent(float* const* channels, int channelCount, int frames) {
    for (int c = 0; c < channelCount; ++c) std::fill(channels[c], channels[c] + frames, 0.0f);
}

// [input] -------------------------------------------------------------------------

void CAPlayThrough::input(const float* const* channels, int channelCount, int frames, double sampleTime) {
    InputProc(channels, channelCount, frames, sampleTime);
}

OSStatus CAPlayThrough::InputProc(const float* const* channels, int channelCount, int frames,
                                  double sampleTime) {
    if (mFirstInputSampleTime.load(std::memory_order_relaxed) < 0)
        mFirstInputSampleTime.store(sampleTime, std::memory_order_release);
    if (channelCount > 0) soundtap::block(channels[0], channelCount > 1 ? channels[1] : nullptr, frames);
    // The ring gets the input as it came: the polarity switch is the tap's alone.
    return mRing->Store(channels, channelCount, static_cast<uint32_t>(frames),
                        static_cast<int64_t>(sampleTime));
}

// [output] ------------------------------------------------------------------------

void CAPlayThrough::output(float* const* channels, int channelCount, int frames, double sampleTime) {
    const double ratio = mInputRate / mOutputRate * mPlaybackRate.load(std::memory_order_relaxed);
    if (std::abs(ratio - 1.0) < 1e-9) {
        OutputProc(channels, channelCount, frames, sampleTime);
        return;
    }
    Resample(channels, channelCount, frames, sampleTime, std::clamp(ratio, 1.0 / kMaxRatio, kMaxRatio));
}

// The varispeed: asks OutputProc for the input-rate frames that `frames` output frames
// span (in the input's time, which starts at the output's on the first call of a run)
// and interpolates between them.
void CAPlayThrough::Resample(float* const* channels, int channelCount, int frames, double sampleTime,
                             double ratio) {
    if (!mResampleStarted) {
        mResampleStarted = true;
        mResampleTime = std::floor(sampleTime);
        mResampleFraction = 0.0;
    }
    frames = std::min(frames, kMaxOutputFrames);
    const int needed =
        std::min(static_cast<int>(std::ceil(mResampleFraction + frames * ratio)) + 1, mScratchFrames);
    const int count = std::min(channelCount, mChannels);
    MakeBufferSilent(mScratchChannels.data(), count, needed);
    OutputProc(mScratchChannels.data(), count, needed, mResampleTime);
    for (int c = 0; c < count; ++c) {
        const float* from = mScratchChannels[static_cast<size_t>(c)];
        for (int i = 0; i < frames; ++i) {
            const double at = mResampleFraction + i * ratio;
            const int k = std::min(static_cast<int>(at), needed - 2);
            const double f = at - k;
            channels[c][i] = static_cast<float>(from[k] + (from[k + 1] - from[k]) * f);
        }
    }
    const double consumed = mResampleFraction + frames * ratio;
    const double whole = std::floor(consumed);
    mResampleTime += whole;
    mResampleFraction = consumed - whole;
}

OSStatus CAPlayThrough::OutputProc(float* const* channels, int channelCount, int frames, double sampleTime) {
    const double firstInput = mFirstInputSampleTime.load(std::memory_order_acquire);
    if (firstInput < 0) {
        MakeBufferSilent(channels, channelCount, frames);
        return 0;
    }
    platform::audio::StreamTime inTime, outTime;
    if (!mInputStream->currentTime(inTime)) {
        MakeBufferSilent(channels, channelCount, frames);
        return 0;
    }
    if (!mOutputStream->currentTime(outTime)) return trace(kAudioHardwareNotRunningError, __LINE__);
    const double rate = outTime.rateScalar > 0 ? inTime.rateScalar / outTime.rateScalar : 1.0;
    mPlaybackRate.store(rate, std::memory_order_relaxed);

    if (mFirstOutputSampleTime.load(std::memory_order_relaxed) < 0) {
        mFirstOutputSampleTime.store(sampleTime, std::memory_order_relaxed);
        const double delta = firstInput - sampleTime;
        ComputeThruOffset();
        mThroughOffset.store(mThroughOffset.load(std::memory_order_relaxed) - delta,
                             std::memory_order_relaxed);
        MakeBufferSilent(channels, channelCount, frames);
        return 0;
    }
    if (NoSoundOptput.load(std::memory_order_relaxed) == 1) {
        const double offset = mThroughOffset.load(std::memory_order_relaxed);
        const auto at = static_cast<int64_t>(std::trunc(sampleTime - offset));
        if (mRing->Fetch(channels, channelCount, static_cast<uint32_t>(frames), at) !=
            kCARingBufferError_OK) {
            // Play from the oldest audio still held from the next callback on.
            MakeBufferSilent(channels, channelCount, frames);
            int64_t start = 0, end = 0;
            mRing->GetTimeBounds(start, end);
            mThroughOffset.store(sampleTime - static_cast<double>(start), std::memory_order_relaxed);
        }
        return 0;
    }
    MakeBufferSilent(channels, channelCount, frames);
    return 0;
}

// [host] --------------------------------------------------------------------------

struct CAPlayThroughHost::Token {
    explicit Token(CAPlayThroughHost* h) : host(h) {}
    CAPlayThroughHost* host;
    std::atomic<bool> resetPending{false};
};

CAPlayThroughHost::CAPlayThroughHost(unsigned long input, unsigned long output)
    : mToken(std::make_shared<Token>(this)) {
    CreatePlayThrough(input, output);
}

CAPlayThroughHost::~CAPlayThroughHost() {
    DeletePlayThrough();
    mToken->host = nullptr;
}

void CAPlayThroughHost::CreatePlayThrough(unsigned long input, unsigned long output) {
    DeletePlayThrough();
    auto engine = std::make_unique<CAPlayThrough>(input, output);
    if (engine->InitStatus() != 0) {
        // No sound device (or one that refuses): the program goes on without play-through.
        platform::logErrorText("CAPlayThrough ERROR: Cannot Init CAPlayThrough\n");
        return;
    }
    mEngine = std::move(engine);
    AddDeviceListeners(mEngine->GetInputDeviceID());
}

void CAPlayThroughHost::DeletePlayThrough() {
    if (!mEngine) return;
    mEngine->Stop();
    RemoveDeviceListeners(mEngine->GetInputDeviceID());
    mEngine.reset();
}

void CAPlayThroughHost::ResetPlayThrough() {
    if (!mEngine) return;
    const AudioDeviceID input = mEngine->GetInputDeviceID();
    const AudioDeviceID output = mEngine->GetOutputDeviceID();
    DeletePlayThrough();
    CreatePlayThrough(input, output);
    if (mEngine) mEngine->Start();
}

OSStatus CAPlayThroughHost::StreamListener(void* client) {
    auto* token = static_cast<std::shared_ptr<Token>*>(client);
    std::weak_ptr<Token> weak = *token;
    if ((*token)->resetPending.exchange(true)) return 0;
    platform::performOnMainThread([weak] {
        auto t = weak.lock();
        if (!t) return;
        t->resetPending.store(false);
        if (t->host) t->host->ResetPlayThrough();
    });
    return 0;
}

void CAPlayThroughHost::AddDeviceListeners(AudioDeviceID input) {
    mListenedDevice = input;
    sound().addFormatListener(input, [token = mToken](uint32_t) mutable { StreamListener(&token); });
}

void CAPlayThroughHost::RemoveDeviceListeners(AudioDeviceID input) {
    sound().removeFormatListener(input);
    mListenedDevice = 0;
}
