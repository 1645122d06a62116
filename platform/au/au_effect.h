#pragma once
// The effect side of our audio units: a unit with global parameters (info and value
// strings), factory presets and a current preset, processing in place through one kernel
// per channel. au_lv2.h turns such a unit into an LV2 plug-in.
//
// Self-contained (the standard library only) so that plug-in bundles can build it into
// themselves. Parameters may be set from any thread; the kernels read them at the start
// of each slice on the render thread.
#include <atomic>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/au/sample_rate.h"

namespace platform::au {

using OSStatus = int32_t;
inline constexpr OSStatus noErr = 0;
inline constexpr OSStatus kAudioUnitErr_InvalidParameter = -10878;
inline constexpr OSStatus kAudioUnitErr_InvalidProperty = -10879;

using AudioUnitScope = uint32_t;
using AudioUnitParameterID = uint32_t;
inline constexpr AudioUnitScope kAudioUnitScope_Global = 0;
inline constexpr AudioUnitScope kAudioUnitScope_Input = 1;
inline constexpr AudioUnitScope kAudioUnitScope_Output = 2;

enum AudioUnitParameterUnit : uint32_t {
    kAudioUnitParameterUnit_Generic = 0,
    kAudioUnitParameterUnit_Indexed = 1,
    kAudioUnitParameterUnit_Percent = 3,
    kAudioUnitParameterUnit_Hertz = 8,
};

inline constexpr uint32_t kAudioUnitParameterFlag_DisplayLogarithmic = 1u << 22;
inline constexpr uint32_t kAudioUnitParameterFlag_HasCFNameString = 1u << 27;
inline constexpr uint32_t kAudioUnitParameterFlag_IsWritable = 1u << 31;
inline constexpr uint32_t kAudioUnitParameterFlag_IsReadable = 1u << 30;

struct AudioUnitParameterInfo {
    std::string cfNameString;  // the parameter's name
    AudioUnitParameterUnit unit = kAudioUnitParameterUnit_Generic;
    float minValue = 0, maxValue = 1, defaultValue = 0;
    uint32_t flags = 0;
};

struct AUPreset {
    int32_t presetNumber = 0;
    const char* presetName = "";
};

class AUEffectBase;

// One channel's processing.
class AUKernelBase {
  public:
    explicit AUKernelBase(AUEffectBase* inAudioUnit) : mAudioUnit(inAudioUnit) {}
    virtual ~AUKernelBase() = default;
    virtual void Reset() {}
    // Render thread: one channel of one slice. ioSilence on entry says the input is
    // silent; a kernel that leaves it set has not written the destination.
    virtual void Process(const float* inSourceP, float* inDestP, uint32_t inFramesToProcess,
                         uint32_t inNumChannels, bool& ioSilence) = 0;

    float GetParameter(AudioUnitParameterID id) const;
    double GetSampleRate() const;

  protected:
    AUEffectBase* mAudioUnit;
};

class AUEffectBase {
  public:
    // Throws std::invalid_argument for a rate usableSampleRate refuses.
    AUEffectBase(double sampleRate, bool inProcessesInPlace = true)
        : sampleRate_(checkedRate(sampleRate)), processesInPlace_(inProcessesInPlace) {}
    virtual ~AUEffectBase() = default;
    AUEffectBase(const AUEffectBase&) = delete;
    AUEffectBase& operator=(const AUEffectBase&) = delete;

    void CreateElements() {}
    // The global scope holds `count` parameters, ids 0..count-1, all 0.
    void UseIndexedParameters(uint32_t count);
    uint32_t ParameterCount() const { return static_cast<uint32_t>(parameterCount_); }
    // Any thread. Ids outside the global parameters are ignored (read as 0).
    void SetParameter(AudioUnitParameterID id, float value);
    float GetParameter(AudioUnitParameterID id) const;

    virtual OSStatus GetParameterInfo(AudioUnitScope scope, AudioUnitParameterID id,
                                      AudioUnitParameterInfo& outInfo);
    // The value names of an indexed parameter, in value order.
    virtual OSStatus GetParameterValueStrings(AudioUnitScope scope, AudioUnitParameterID id,
                                              std::vector<std::string>* outStrings);
    // The factory presets in number order; a null pointer only asks whether there are any.
    virtual OSStatus GetPresets(std::vector<AUPreset>* outData) const;
    virtual OSStatus NewFactoryPresetSet(const AUPreset& inNewFactoryPreset);
    void SetAFactoryPresetAsCurrent(const AUPreset& preset) { currentPreset_ = preset; }
    const AUPreset& CurrentPreset() const { return currentPreset_; }

    virtual bool SupportsTail() { return false; }
    virtual double GetTailTime() { return 0; }
    virtual double GetLatency() { return 0; }
    virtual std::unique_ptr<AUKernelBase> NewKernel() = 0;

    double GetSampleRate() const { return sampleRate_; }
    bool ProcessesInPlace() const { return processesInPlace_; }

    // Makes one kernel per channel (the old ones are let go).
    void Initialize(uint32_t channels);
    // Resets every kernel.
    void Reset();
    uint32_t KernelCount() const { return static_cast<uint32_t>(kernels_.size()); }
    AUKernelBase* Kernel(uint32_t channel) { return kernels_[channel].get(); }
    // Render thread: channel c of `frames` frames from in[c] to out[c] (they may be the
    // same buffer), each through its kernel; the input is never marked silent.
    void ProcessChannels(const float* const* in, float* const* out, uint32_t frames);

  private:
    static double checkedRate(double rate) {
        if (!usableSampleRate(rate)) throw std::invalid_argument("no sample rate a unit runs at");
        return rate;
    }
    double sampleRate_;
    bool processesInPlace_;
    size_t parameterCount_ = 0;
    std::unique_ptr<std::atomic<float>[]> parameters_;
    AUPreset currentPreset_;
    std::vector<std::unique_ptr<AUKernelBase>> kernels_;
};

inline float AUKernelBase::GetParameter(AudioUnitParameterID id) const { return mAudioUnit->GetParameter(id); }
inline double AUKernelBase::GetSampleRate() const { return mAudioUnit->GetSampleRate(); }

inline void AUEffectBase::UseIndexedParameters(uint32_t count) {
    parameterCount_ = count;
    parameters_ = std::make_unique<std::atomic<float>[]>(count);
    for (uint32_t i = 0; i < count; ++i) parameters_[i].store(0, std::memory_order_relaxed);
}

inline void AUEffectBase::SetParameter(AudioUnitParameterID id, float value) {
    if (id < parameterCount_) parameters_[id].store(value, std::memory_order_relaxed);
}

inline float AUEffectBase::GetParameter(AudioUnitParameterID id) const {
    return id < parameterCount_ ? parameters_[id].load(std::memory_order_relaxed) : 0.0f;
}

inline OSStatus AUEffectBase::GetParameterInfo(AudioUnitScope, AudioUnitParameterID, AudioUnitParameterInfo&) {
    return kAudioUnitErr_InvalidParameter;
}

inline OSStatus AUEffectBase::GetParameterValueStrings(AudioUnitScope, AudioUnitParameterID,
                                                       std::vector<std::string>*) {
    return kAudioUnitErr_InvalidProperty;
}

inline OSStatus AUEffectBase::GetPresets(std::vector<AUPreset>*) const { return kAudioUnitErr_InvalidProperty; }

inline OSStatus AUEffectBase::NewFactoryPresetSet(const AUPreset&) { return kAudioUnitErr_InvalidProperty; }

inline void AUEffectBase::Initialize(uint32_t channels) {
    kernels_.clear();
    for (uint32_t c = 0; c < channels; ++c) kernels_.push_back(NewKernel());
}

inline void AUEffectBase::Reset() {
    for (auto& k : kernels_) k->Reset();
}

inline void AUEffectBase::ProcessChannels(const float* const* in, float* const* out, uint32_t frames) {
    const auto channels = static_cast<uint32_t>(kernels_.size());
    for (uint32_t c = 0; c < channels; ++c) {
        bool silence = false;
        kernels_[c]->Process(in[c], out[c], frames, 1, silence);
    }
}

}  // namespace platform::au
