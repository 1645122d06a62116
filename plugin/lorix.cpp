#include "plugin/lorix.h"

#include <cmath>

#include "plugin/level_observer.h"

using namespace platform::au;

namespace {

constexpr const char* kValueNames[20] = {
    "BS1 CH1 : Left",          "BS2 CH1 : Left",           "BS3 CH1 : Left",          "BS4 CH1 : Left",
    "BS5 CH1 : Left",          "BS6 CH1 : Left",           "BS7 CH1 : Left",          "BS8 CH1 : Left",
    "BS1 CH2 : Right",         "BS2 CH2 : Right",          "BS3 CH2 : Right",         "BS4 CH2 : Right",
    "BS5 CH2 : Right",         "BS6 CH2 : Right",          "BS7 CH2 : Right",         "BS8 CH2 : Right",
    "Peak Voltage CH1 : Left", "Peak Voltage CH2 : Right", "Peak Frequency CH1 : Left", "Peak Frequency CH2 : Right"};

struct ParameterRow {
    const char* name;
    AudioUnitParameterUnit unit;
    float minimum, maximum, defaultValue;
    uint32_t flags;
};
const ParameterRow kParameters[3] = {
    {kParamName_BS_Freq, kAudioUnitParameterUnit_Hertz, 0.5f, 20.0f, 2.0f, kAudioUnitParameterFlag_DisplayLogarithmic},
    {kParamName_BS_Depth, kAudioUnitParameterUnit_Percent, 0.0f, 100.0f, 50.0f, 0},
    {kParamName_BS_Channel, kAudioUnitParameterUnit_Indexed, 1.0f, 20.0f, 1.0f, 0},
};

const AUPreset kPresets[2] = {{0, "Slow & Gentle"}, {1, "Fast & Hard"}};
const float kPresetValues[2][3] = {{2, 50, 1}, {20, 90, 2}};

constexpr int32_t kRestartCount = 10000000;

}  // namespace

LORIX_NAME::LORIX_NAME(double sampleRate) : AUEffectBase(sampleRate, true) {
    CreateElements();
    UseIndexedParameters(3);
    SetParameter(0, 2);
    SetParameter(1, 50);
    SetParameter(2, 1);
    SetAFactoryPresetAsCurrent(kPresets[0]);
    AMNotificationObserve::gainX.store(1.0f, std::memory_order_relaxed);
    AMNotificationObserve::AddXeloNotificationObserverX();
}

LORIX_NAME::~LORIX_NAME() { AMNotificationObserve::RemoveXeloNotificationObserverX(); }

OSStatus LORIX_NAME::GetParameterInfo(AudioUnitScope scope, AudioUnitParameterID id, AudioUnitParameterInfo& outInfo) {
    outInfo.flags = kAudioUnitParameterFlag_IsWritable | kAudioUnitParameterFlag_IsReadable;
    if (scope != kAudioUnitScope_Global || id > 2) return kAudioUnitErr_InvalidParameter;
    const auto& row = kParameters[id];
    outInfo.cfNameString = row.name;
    outInfo.flags |= kAudioUnitParameterFlag_HasCFNameString | row.flags;
    outInfo.unit = row.unit;
    outInfo.minValue = row.minimum;
    outInfo.maxValue = row.maximum;
    outInfo.defaultValue = row.defaultValue;
    return noErr;
}

OSStatus LORIX_NAME::GetParameterValueStrings(AudioUnitScope scope, AudioUnitParameterID id,
                                              std::vector<std::string>* outStrings) {
    if (scope != kAudioUnitScope_Global || id != 2) return kAudioUnitErr_InvalidParameter;
    if (outStrings) outStrings->assign(std::begin(kValueNames), std::end(kValueNames));
    return noErr;
}

OSStatus LORIX_NAME::GetPresets(std::vector<AUPreset>* outData) const {
    if (outData) outData->assign(std::begin(kPresets), std::end(kPresets));
    return noErr;
}

OSStatus LORIX_NAME::NewFactoryPresetSet(const AUPreset& inNewFactoryPreset) {
    const int32_t n = inNewFactoryPreset.presetNumber;
    if (n != 0 && n != 1) return kAudioUnitErr_InvalidProperty;
    for (uint32_t p = 0; p < 3; ++p) SetParameter(p, kPresetValues[n][p]);
    SetAFactoryPresetAsCurrent(kPresets[n]);
    return noErr;
}

std::unique_ptr<AUKernelBase> LORIX_NAME::NewKernel() { return std::make_unique<LORIX_KERNEL>(this); }

LORIX_NAME::LORIX_KERNEL::LORIX_KERNEL(AUEffectBase* inAudioUnit)
    : AUKernelBase(inAudioUnit), mSampleFrequency(static_cast<float>(GetSampleRate())) {
    for (int i = 0; i < kSineTableSize; ++i)
        mSine[i] = static_cast<float>((std::sin(i * 2.0 * M_PI / kSineTableSize) + 1.0) * 0.5);
}

void LORIX_NAME::LORIX_KERNEL::Reset() {
    mSamplesProcessed = 0;
    mCurrentStep = 0;
}

void LORIX_NAME::LORIX_KERNEL::Process(const float* inSourceP, float* inDestP, uint32_t inFramesToProcess,
                                       uint32_t, bool& ioSilence) {
    if (ioSilence) return;
    float rate = GetParameter(0);
    float depth = GetParameter(1);
    // Truncated toward zero; a value no int holds (a host's NaN) selects nothing.
    const float selection = GetParameter(2);
    AMNotificationObserve::BSChannel.store(
        std::isfinite(selection) && std::fabs(selection) < 2.0e9f ? static_cast<int32_t>(selection) : 0,
        std::memory_order_relaxed);
    mWaveFrequency = mSine;

    // Clamped for this slice only; NaN goes to the low end so the table index stays defined.
    if (!(rate >= 0.5f)) rate = 0.5f;
    if (rate > 20.0f) rate = 20.0f;
    if (!(depth >= 0.0f)) depth = 0.0f;
    if (depth > 100.0f) depth = 100.0f;

    const float samplesPerCycle = mSampleFrequency / rate;
    mNextStep = static_cast<float>(kSineTableSize) / samplesPerCycle;
    const double factor = AMNotificationObserve::gainX.load(std::memory_order_relaxed);
    const bool steady = static_cast<double>(rate) > 19.5;

    for (uint32_t i = 0; i < inFramesToProcess; ++i) {
        const int64_t index =
            static_cast<int64_t>(static_cast<float>(mSamplesProcessed) * mCurrentStep) % kSineTableSize;
        if (mNextStep != mCurrentStep && index == 0) {
            mCurrentStep = mNextStep;
            mSamplesProcessed = 0;
        }
        if (mSamplesProcessed >= kRestartCount && index == 0) mSamplesProcessed = 0;
        float gain;
        if (steady) {
            gain = static_cast<float>(depth * 0.01 * factor * 2.0);
        } else {
            const float swing = mWaveFrequency[index] * depth - depth;
            gain = static_cast<float>((static_cast<double>(swing) + 100.0) * 0.01 * factor);
        }
        inDestP[i] = inSourceP[i] * gain;
        ++mSamplesProcessed;
    }
}
