#pragma once
// The level-driven tremolo: a sine modulation of the loudness at "Frequency" and "Gain",
// scaled as a whole by the bundle's level factor gainX, which follows the published level
// that "select BS channel" names. Above 19.5 Hz it stops modulating and is a steady
// level-driven gain of depth / 50 × gainX.
//
// One source for the five bundles: LORIX_NAME names the unit (Lorix8 when unset), its
// kernel is LORIX_NAME##Kernel and its factory LORIX_NAME##Factory.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/au/au_effect.h"

#ifndef LORIX_NAME
#define LORIX_NAME Lorix8
#endif
#define LORIX_CAT2(a, b) a##b
#define LORIX_CAT(a, b) LORIX_CAT2(a, b)
#define LORIX_KERNEL LORIX_CAT(LORIX_NAME, Kernel)
#define LORIX_FACTORY LORIX_CAT(LORIX_NAME, Factory)

inline constexpr const char* kParamName_BS_Freq = "Frequency";
inline constexpr const char* kParamName_BS_Depth = "Gain";
inline constexpr const char* kParamName_BS_Channel = "select BS channel";

inline constexpr int kSineTableSize = 2000;

class LORIX_NAME : public platform::au::AUEffectBase {
  public:
    explicit LORIX_NAME(double sampleRate);
    ~LORIX_NAME() override;

    platform::au::OSStatus GetParameterInfo(platform::au::AudioUnitScope scope,
                                            platform::au::AudioUnitParameterID id,
                                            platform::au::AudioUnitParameterInfo& outInfo) override;
    platform::au::OSStatus GetParameterValueStrings(platform::au::AudioUnitScope scope,
                                                    platform::au::AudioUnitParameterID id,
                                                    std::vector<std::string>* outStrings) override;
    platform::au::OSStatus GetPresets(std::vector<platform::au::AUPreset>* outData) const override;
    platform::au::OSStatus NewFactoryPresetSet(const platform::au::AUPreset& inNewFactoryPreset) override;
    bool SupportsTail() override { return true; }
    std::unique_ptr<platform::au::AUKernelBase> NewKernel() override;
    virtual uint32_t Version() { return 65536; }  // 1.0.0

    class LORIX_KERNEL : public platform::au::AUKernelBase {
      public:
        explicit LORIX_KERNEL(platform::au::AUEffectBase* inAudioUnit);
        ~LORIX_KERNEL() override = default;
        void Reset() override;
        void Process(const float* inSourceP, float* inDestP, uint32_t inFramesToProcess,
                     uint32_t inNumChannels, bool& ioSilence) override;

        const float* sineTable() const { return mSine; }
        int64_t sampleCounter() const { return mSamplesProcessed; }
        float currentStep() const { return mCurrentStep; }

      private:
        // The gain at each table index for these settings, worked out again when they change.
        const float* gainsFor(float depth, double factor, bool steady);
        static constexpr int kGainsPast = 32;  // entries repeated past the table's end
        float mGains[kSineTableSize + kGainsPast];
        bool mGainsValid = false, mGainsSteady = false;
        float mGainsDepth = 0;
        double mGainsFactor = 0;
        float mSine[kSineTableSize];
        const float* mWaveFrequency = mSine;
        float mSampleFrequency;
        int64_t mSamplesProcessed = 0;
        float mCurrentStep = 0, mNextStep = 0;
    };
};
