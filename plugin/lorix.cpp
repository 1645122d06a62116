#include "plugin/lorix.h"

#include <algorithm>
#include <cmath>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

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

// Steps up to this keep eight neighbouring samples within 16 table entries, whatever the
// rounding of their products (7 x step + 2 < 16).
constexpr float kWindowStep = 1.8f;
// And sixteen within 32 (15 x step + 2 < 32).
constexpr float kWideWindowStep = 1.9f;

// Sample k of a run out of `in` into `out`: the counter is first + k, its table index the
// truncated product (counter as a float) x step, modulo the table, as the kernel has always
// computed it; the run's counters stay below kRestartCount, so products and indices fit.
int32_t tableIndex(int32_t counter, float step) {
    return static_cast<int32_t>(static_cast<int64_t>(static_cast<float>(counter) * step) % kSineTableSize);
}

void tremoloRunPlain(const float* in, float* out, uint32_t n, int32_t first, float step, const float* gains) {
    for (uint32_t k = 0; k < n; ++k) out[k] = in[k] * gains[tableIndex(first + static_cast<int32_t>(k), step)];
}

#if defined(__x86_64__)
// Eight samples a step, with the same products and indices. The counter's product grows by
// `step` a sample, so eight neighbouring samples take table entries at most a few apart:
// the gains of the first one's index and the 15 after it (the table runs on past its end
// for this) are two loads, and each sample's gain is picked from them by its distance
// from the first. Where the step is too large for 16 entries, each index goes alone.
__attribute__((target("avx2"))) void tremoloRunAvx2(const float* in, float* out, uint32_t n, int32_t first,
                                                    float step, const float* gains) {
    if (!(step <= kWindowStep)) {
        tremoloRunPlain(in, out, n, first, step, gains);
        return;
    }
    const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    const __m256i seven = _mm256_set1_epi32(7);
    const __m256 steps = _mm256_set1_ps(step);
    uint32_t k = 0;
    for (; k + 8 <= n; k += 8) {
        const __m256i counter = _mm256_add_epi32(_mm256_set1_epi32(first + static_cast<int32_t>(k)), lanes);
        const __m256i product = _mm256_cvttps_epi32(_mm256_mul_ps(_mm256_cvtepi32_ps(counter), steps));
        const int32_t firstProduct = _mm256_cvtsi256_si32(product);
        const float* window = gains + firstProduct % kSineTableSize;
        const __m256i apart = _mm256_sub_epi32(product, _mm256_set1_epi32(firstProduct));
        const __m256 low = _mm256_permutevar8x32_ps(_mm256_loadu_ps(window), apart);
        const __m256 high = _mm256_permutevar8x32_ps(_mm256_loadu_ps(window + 8), apart);
        const __m256 gain = _mm256_blendv_ps(low, high, _mm256_castsi256_ps(_mm256_cmpgt_epi32(apart, seven)));
        _mm256_storeu_ps(out + k, _mm256_mul_ps(_mm256_loadu_ps(in + k), gain));
    }
    tremoloRunPlain(in + k, out + k, n - k, first + static_cast<int32_t>(k), step, gains);
}
// tremoloRunAvx2 sixteen samples a step, from a window of 32 entries. The compiler's own
// 512-bit intrinsics start from a deliberately undefined vector, which its uninitialised-use
// check reports.
#pragma GCC diagnostic push
#if !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#pragma GCC diagnostic ignored "-Wuninitialized"
__attribute__((target("avx512f"))) void tremoloRunAvx512(const float* in, float* out, uint32_t n, int32_t first,
                                                         float step, const float* gains) {
    if (!(step <= kWideWindowStep)) {
        tremoloRunPlain(in, out, n, first, step, gains);
        return;
    }
    const __m512i lanes = _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    const __m512 steps = _mm512_set1_ps(step);
    uint32_t k = 0;
    for (; k + 16 <= n; k += 16) {
        const __m512i counter = _mm512_add_epi32(_mm512_set1_epi32(first + static_cast<int32_t>(k)), lanes);
        const __m512i product = _mm512_cvttps_epi32(_mm512_mul_ps(_mm512_cvtepi32_ps(counter), steps));
        const int32_t firstProduct = _mm_cvtsi128_si32(_mm512_castsi512_si128(product));
        const float* window = gains + firstProduct % kSineTableSize;
        const __m512i apart = _mm512_sub_epi32(product, _mm512_set1_epi32(firstProduct));
        const __m512 gain = _mm512_permutex2var_ps(_mm512_loadu_ps(window), apart, _mm512_loadu_ps(window + 16));
        _mm512_storeu_ps(out + k, _mm512_mul_ps(_mm512_loadu_ps(in + k), gain));
    }
    tremoloRunAvx2(in + k, out + k, n - k, first + static_cast<int32_t>(k), step, gains);
}
#pragma GCC diagnostic pop
const bool kHasAvx512 = __builtin_cpu_supports("avx512f");
const bool kHasAvx2 = __builtin_cpu_supports("avx2");
#endif

// A run of samples over which the counter does not start again.
void tremoloRun(const float* in, float* out, uint32_t n, int32_t first, float step, const float* gains) {
#if defined(__x86_64__)
    if (kHasAvx512) {
        tremoloRunAvx512(in, out, n, first, step, gains);
        return;
    }
    if (kHasAvx2) {
        tremoloRunAvx2(in, out, n, first, step, gains);
        return;
    }
#endif
    tremoloRunPlain(in, out, n, first, step, gains);
}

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
    const float* gains = gainsFor(depth, factor, steady);

    for (uint32_t i = 0; i < inFramesToProcess;) {
        // Between a change of rate and the table's next start, and past the restart count,
        // the counter may start again at any sample: one sample at a time.
        if (mNextStep != mCurrentStep || mSamplesProcessed >= kRestartCount) {
            const int64_t index =
                static_cast<int64_t>(static_cast<float>(mSamplesProcessed) * mCurrentStep) % kSineTableSize;
            if (mNextStep != mCurrentStep && index == 0) {
                mCurrentStep = mNextStep;
                mSamplesProcessed = 0;
            }
            if (mSamplesProcessed >= kRestartCount && index == 0) mSamplesProcessed = 0;
            inDestP[i] = inSourceP[i] * gains[index];
            ++mSamplesProcessed;
            ++i;
            continue;
        }
        // Otherwise nothing starts again before the restart count: the whole run at once.
        const auto run = static_cast<uint32_t>(
            std::min<int64_t>(inFramesToProcess - i, kRestartCount - mSamplesProcessed));
        tremoloRun(inSourceP + i, inDestP + i, run, static_cast<int32_t>(mSamplesProcessed), mCurrentStep, gains);
        mSamplesProcessed += run;
        i += run;
    }
}

const float* LORIX_NAME::LORIX_KERNEL::gainsFor(float depth, double factor, bool steady) {
    if (mGainsValid && depth == mGainsDepth && factor == mGainsFactor && steady == mGainsSteady) return mGains;
    // Each entry as the gain of a sample at that table index has always been worked out;
    // past the table's end it starts again, for the runs that read entries in windows.
    for (int k = 0; k < kSineTableSize; ++k) {
        if (steady) {
            mGains[k] = static_cast<float>(depth * 0.01 * factor * 2.0);
        } else {
            const float swing = mWaveFrequency[k] * depth - depth;
            mGains[k] = static_cast<float>((static_cast<double>(swing) + 100.0) * 0.01 * factor);
        }
    }
    std::copy(mGains, mGains + kGainsPast, mGains + kSineTableSize);
    mGainsValid = true;
    mGainsDepth = depth;
    mGainsFactor = factor;
    mGainsSteady = steady;
    return mGains;
}
