// The tremolo's kernel works a run of samples at once, eight or sixteen a step where the
// processor has the vectors: its output is what the kernel as first written, a sample at a
// time, gave for the same slices and settings, through changes of rate, depth and level
// factor and past the counter's restart.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "plugin/level_observer.h"
#include "plugin/lorix.h"

namespace obs = AMNotificationObserve;

namespace {

void setParameters(Lorix8& unit, float rate, float depth) {
    unit.SetParameter(0, rate);
    unit.SetParameter(1, depth);
    unit.SetParameter(2, 1);
}

// The tremolo as it was first written, a sample at a time: the yardstick for the kernel,
// which works a run of samples at once.
class SampleAtATime {
  public:
    explicit SampleAtATime(const float* sine) : sine_(sine) {}
    void process(const float* in, float* out, int n, float rate, float depth, double factor, float sampleRate) {
        rate = std::clamp(rate, 0.5f, 20.0f);
        depth = std::clamp(depth, 0.0f, 100.0f);
        next_ = static_cast<float>(kSineTableSize) / (sampleRate / rate);
        const bool steady = static_cast<double>(rate) > 19.5;
        for (int i = 0; i < n; ++i) {
            const int64_t index = static_cast<int64_t>(static_cast<float>(samples_) * step_) % kSineTableSize;
            if (next_ != step_ && index == 0) {
                step_ = next_;
                samples_ = 0;
            }
            if (samples_ >= 10000000 && index == 0) samples_ = 0;
            const float swing = sine_[index] * depth - depth;
            const float gain = steady ? static_cast<float>(depth * 0.01 * factor * 2.0)
                                      : static_cast<float>((static_cast<double>(swing) + 100.0) * 0.01 * factor);
            out[i] = in[i] * gain;
            ++samples_;
        }
    }

  private:
    const float* sine_;
    int64_t samples_ = 0;
    float step_ = 0, next_ = 0;
};

}  // namespace

TEST(TremoloOscillator, GivesWhatTheSampleAtATimeFormGave) {
    struct Change {
        int at;  // the slice from which it holds
        float rate, depth, factor;
    };
    struct Case {
        const char* what;
        int block, slices;
        std::vector<Change> changes;
    };
    const std::vector<Case> cases = {
        {"slow, one block", 512, 200, {{0, 0.5f, 50, 1}}},
        {"odd slices", 7, 3000, {{0, 7.3f, 80, 1}}},
        {"single samples", 1, 5000, {{0, 19.5f, 100, 1}}},
        {"large slices, steady then modulating", 4096, 40, {{0, 20, 90, 1}, {15, 3, 90, 1}}},
        {"rate and depth changes", 333, 600, {{0, 2, 50, 1}, {100, 11, 50, 1}, {250, 11, 5, 1}, {400, 0.7f, 100, 1}}},
        {"the level factor moves", 256, 400, {{0, 4, 60, 1}, {50, 4, 60, 0.25f}, {51, 4, 60, 1.75f}, {300, 4, 60, 0}}},
        {"past the restart count", 8192, 1240, {{0, 17, 70, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Lorix8 unit(44100);
        unit.Initialize(1);
        auto* kernel = static_cast<Lorix8::Lorix8Kernel*>(unit.Kernel(0));
        ASSERT_NE(kernel, nullptr);
        SampleAtATime reference(kernel->sineTable());
        std::vector<float> in(static_cast<size_t>(c.block)), out(in.size()), expected(in.size());
        size_t change = 0;
        int mismatches = 0;
        for (int slice = 0; slice < c.slices; ++slice) {
            while (change + 1 < c.changes.size() && c.changes[change + 1].at <= slice) ++change;
            const Change& now = c.changes[change];
            setParameters(unit, now.rate, now.depth);
            obs::gainX = now.factor;
            for (int i = 0; i < c.block; ++i) in[static_cast<size_t>(i)] = 0.5f + 0.001f * static_cast<float>((slice * 31 + i) % 997);
            const float* src = in.data();
            float* dst = out.data();
            unit.ProcessChannels(&src, &dst, static_cast<uint32_t>(c.block));
            reference.process(in.data(), expected.data(), c.block, now.rate, now.depth, now.factor, 44100.0f);
            for (int i = 0; i < c.block; ++i)
                if (std::abs(out[static_cast<size_t>(i)] - expected[static_cast<size_t>(i)]) > 1e-6f && ++mismatches < 5)
                    ADD_FAILURE() << "slice " << slice << " sample " << i << ": " << out[static_cast<size_t>(i)]
                                  << " where " << expected[static_cast<size_t>(i)];
        }
        EXPECT_EQ(mismatches, 0);
    }
    obs::gainX = 1.0f;
}
