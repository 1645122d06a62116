// The tremolo unit on its own: its tables, its kernel's gain curve, and the level factor
// the observer sets.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/au/au_lv2.h"
#include "platform/dnc/dnc.h"
#include "platform/dnc/level_names.h"
#include "plugin/level_observer.h"
#include "plugin/lorix.h"
#include "tests/support/private_bus.h"

using namespace platform::au;
namespace obs = AMNotificationObserve;

namespace {

// One channel of constant 1.0 through the unit, in slices of `block`.
std::vector<float> render(Lorix8& unit, int frames, int block = 512) {
    if (unit.KernelCount() != 1) unit.Initialize(1);
    std::vector<float> in(static_cast<size_t>(block), 1.0f), out(static_cast<size_t>(frames));
    for (int done = 0; done < frames; done += block) {
        const int n = std::min(block, frames - done);
        const float* src = in.data();
        float* dst = out.data() + done;
        unit.ProcessChannels(&src, &dst, static_cast<uint32_t>(n));
    }
    return out;
}

void setParameters(Lorix8& unit, float rate, float depth, float selection = 1) {
    unit.SetParameter(0, rate);
    unit.SetParameter(1, depth);
    unit.SetParameter(2, selection);
}

platform::DistributedNotification level(const std::string& symbol, std::optional<double> value) {
    platform::DistributedNotification n;
    n.name = platform::kXeloLevelChangedNotification;
    n.object = symbol;
    n.userInfo[platform::kXeloSymbolKey] = symbol;
    if (value) n.userInfo[platform::kNewLevelKey] = *value;
    return n;
}

}  // namespace

TEST(Tremolo, ParameterInfoFollowsTheTableAndRefusesOtherScopesAndIds) {
    Lorix8 unit(44100);
    struct Row {
        uint32_t id;
        const char* name;
        AudioUnitParameterUnit unit;
        float minimum, maximum, defaultValue;
        bool logarithmic;
    };
    const Row rows[] = {{0, "Frequency", kAudioUnitParameterUnit_Hertz, 0.5f, 20, 2, true},
                        {1, "Gain", kAudioUnitParameterUnit_Percent, 0, 100, 50, false},
                        {2, "select BS channel", kAudioUnitParameterUnit_Indexed, 1, 20, 1, false}};
    const uint32_t rw = kAudioUnitParameterFlag_IsReadable | kAudioUnitParameterFlag_IsWritable;
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        AudioUnitParameterInfo info;
        ASSERT_EQ(unit.GetParameterInfo(kAudioUnitScope_Global, r.id, info), noErr);
        EXPECT_EQ(info.cfNameString, r.name);
        EXPECT_EQ(info.unit, r.unit);
        EXPECT_EQ(info.minValue, r.minimum);
        EXPECT_EQ(info.maxValue, r.maximum);
        EXPECT_EQ(info.defaultValue, r.defaultValue);
        EXPECT_EQ(info.flags, rw | kAudioUnitParameterFlag_HasCFNameString |
                                  (r.logarithmic ? kAudioUnitParameterFlag_DisplayLogarithmic : 0u));
        EXPECT_EQ(unit.GetParameter(r.id), r.defaultValue);
    }
    for (auto [scope, id] : {std::pair{kAudioUnitScope_Global, 3u}, {kAudioUnitScope_Input, 0u}, {kAudioUnitScope_Output, 2u}}) {
        AudioUnitParameterInfo info;
        info.flags = 0;
        EXPECT_EQ(unit.GetParameterInfo(scope, id, info), kAudioUnitErr_InvalidParameter);
        EXPECT_EQ(info.flags, rw);
        EXPECT_EQ(info.cfNameString, "");
    }
}

TEST(Tremolo, ValueStringsNameTheTwentyLevels) {
    Lorix8 unit(44100);
    std::vector<std::string> names;
    ASSERT_EQ(unit.GetParameterValueStrings(kAudioUnitScope_Global, 2, &names), noErr);
    ASSERT_EQ(names.size(), 20u);
    EXPECT_EQ(names[0], "BS1 CH1 : Left");
    EXPECT_EQ(names[8], "BS1 CH2 : Right");
    EXPECT_EQ(names[15], "BS8 CH2 : Right");
    EXPECT_EQ(names[16], "Peak Voltage CH1 : Left");
    EXPECT_EQ(names[19], "Peak Frequency CH2 : Right");
    EXPECT_EQ(unit.GetParameterValueStrings(kAudioUnitScope_Global, 2, nullptr), noErr);
    EXPECT_EQ(unit.GetParameterValueStrings(kAudioUnitScope_Global, 0, &names), kAudioUnitErr_InvalidParameter);
    EXPECT_EQ(unit.GetParameterValueStrings(kAudioUnitScope_Input, 2, &names), kAudioUnitErr_InvalidParameter);
}

TEST(Tremolo, PresetsSetTheParametersAndAnUnknownOneChangesNothing) {
    Lorix8 unit(44100);
    EXPECT_EQ(unit.GetPresets(nullptr), noErr);
    std::vector<AUPreset> presets;
    ASSERT_EQ(unit.GetPresets(&presets), noErr);
    ASSERT_EQ(presets.size(), 2u);
    EXPECT_EQ(presets[0].presetNumber, 0);
    EXPECT_STREQ(presets[0].presetName, "Slow & Gentle");
    EXPECT_EQ(presets[1].presetNumber, 1);
    EXPECT_STREQ(presets[1].presetName, "Fast & Hard");
    EXPECT_STREQ(unit.CurrentPreset().presetName, "Slow & Gentle");

    ASSERT_EQ(unit.NewFactoryPresetSet(presets[1]), noErr);
    EXPECT_EQ(unit.GetParameter(0), 20);
    EXPECT_EQ(unit.GetParameter(1), 90);
    EXPECT_EQ(unit.GetParameter(2), 2);
    EXPECT_EQ(unit.CurrentPreset().presetNumber, 1);

    EXPECT_EQ(unit.NewFactoryPresetSet(AUPreset{2, "none"}), kAudioUnitErr_InvalidProperty);
    EXPECT_EQ(unit.NewFactoryPresetSet(AUPreset{-1, "none"}), kAudioUnitErr_InvalidProperty);
    EXPECT_EQ(unit.GetParameter(0), 20);
    EXPECT_STREQ(unit.CurrentPreset().presetName, "Fast & Hard");

    ASSERT_EQ(unit.NewFactoryPresetSet(presets[0]), noErr);
    EXPECT_EQ(unit.GetParameter(0), 2);
    EXPECT_EQ(unit.GetParameter(1), 50);
    EXPECT_EQ(unit.GetParameter(2), 1);
}

TEST(Tremolo, VersionTailAndSineTable) {
    Lorix8 unit(44100);
    EXPECT_EQ(unit.Version(), 65536u);
    EXPECT_TRUE(unit.SupportsTail());
    EXPECT_EQ(unit.GetTailTime(), 0);
    EXPECT_EQ(unit.GetLatency(), 0);
    Lorix8::Lorix8Kernel kernel(&unit);
    EXPECT_FLOAT_EQ(kernel.sineTable()[0], 0.5f);
    EXPECT_FLOAT_EQ(kernel.sineTable()[500], 1.0f);
    EXPECT_NEAR(kernel.sineTable()[1500], 0.0f, 1e-7);
}

TEST(Tremolo, TwoHertzHalfDepthSwingsFromTheMidpointEveryHalfSecond) {
    Lorix8 unit(44100);
    const auto out = render(unit, 44100);
    EXPECT_FLOAT_EQ(out[0], 0.75f);
    EXPECT_NEAR(out[5512], 1.0f, 1e-4);    // 0.125 s: the top
    EXPECT_NEAR(out[16537], 0.5f, 1e-4);   // 0.375 s: the bottom
    EXPECT_NEAR(unit.Kernel(0) ? static_cast<Lorix8::Lorix8Kernel*>(unit.Kernel(0))->currentStep() : 0,
                2000.0f / 22050.0f, 1e-6);
    float lo = 2, hi = -1;
    for (float v : out) lo = std::min(lo, v), hi = std::max(hi, v);
    EXPECT_NEAR(lo, 0.5f, 1e-4);
    EXPECT_NEAR(hi, 1.0f, 1e-4);
    for (int i = 0; i < 22050; i += 997) EXPECT_NEAR(out[i], out[i + 22050], 1e-3) << i;  // period 0.5 s
}

TEST(Tremolo, GainZeroPassesTheFactorBelowTheThresholdAndSilencesAbove) {
    Lorix8 unit(44100);
    obs::gainX = 0.7f;
    setParameters(unit, 2, 0);
    for (float v : render(unit, 30000)) ASSERT_FLOAT_EQ(v, 0.7f);
    setParameters(unit, 20, 0);
    for (float v : render(unit, 1000)) ASSERT_EQ(v, 0.0f);
}

TEST(Tremolo, NineteenPointFiveStillModulatesNineteenPointSixIsSteady) {
    struct Case {
        float rate, depth, factor;
        bool steady;
        float gain;
    };
    for (const Case c : {Case{19.5f, 90, 1, false, 0}, Case{19.6f, 90, 1, true, 1.8f}, Case{20, 90, 1, true, 1.8f},
                         Case{30, 50, 1, true, 1.0f},      // 30 Hz is taken as 20
                         Case{20, 150, 1, true, 2.0f},     // 150 % as 100
                         Case{20, 100, 2, true, 4.0f}}) {  // the ceiling
        SCOPED_TRACE(testing::Message() << c.rate << " Hz " << c.depth << " %");
        Lorix8 unit(44100);
        obs::gainX = c.factor;
        setParameters(unit, c.rate, c.depth);
        const auto out = render(unit, 4410);
        float lo = 10, hi = -10;
        for (float v : out) lo = std::min(lo, v), hi = std::max(hi, v);
        if (c.steady) {
            EXPECT_FLOAT_EQ(lo, c.gain);
            EXPECT_FLOAT_EQ(hi, c.gain);
        } else {
            EXPECT_NEAR(lo, 0.1f, 1e-3);
            EXPECT_NEAR(hi, 1.0f, 1e-3);
        }
    }
}

TEST(Tremolo, OutOfRangeRateAndDepthAreClampedForTheSliceOnly) {
    auto curve = [](float rate, float depth) {
        Lorix8 unit(44100);
        setParameters(unit, rate, depth);
        return render(unit, 100000);
    };
    EXPECT_EQ(curve(0.1f, 50), curve(0.5f, 50));
    EXPECT_EQ(curve(2, 150), curve(2, 100));
    EXPECT_EQ(curve(2, -20), curve(2, 0));
    Lorix8 unit(44100);
    setParameters(unit, 0.1f, 150);
    render(unit, 10);
    EXPECT_EQ(unit.GetParameter(0), 0.1f);
    EXPECT_EQ(unit.GetParameter(1), 150);
}

TEST(Tremolo, TheSelectionIsTruncated) {
    for (auto [value, selected] : {std::pair{3.7f, 3}, {1.0f, 1}, {20.9f, 20}, {std::nanf(""), 0}}) {
        Lorix8 unit(44100);
        obs::BSChannel = -5;
        unit.SetParameter(2, value);
        render(unit, 1);
        EXPECT_EQ(obs::BSChannel.load(), selected) << value;
    }
}

TEST(Tremolo, NoUnitIsMadeAtARateThatIsNone) {
    const LV2_Descriptor* d = lv2Descriptor<Lorix8>("urn:test:lorix");
    for (double rate : {0.0, -48000.0, 0.5, 1e300, std::nan(""), std::numeric_limits<double>::infinity(),
                        -std::numeric_limits<double>::infinity()}) {
        SCOPED_TRACE(rate);
        EXPECT_THROW(Lorix8 unit(rate), std::invalid_argument);
        EXPECT_EQ(d->instantiate(d, rate, "", nullptr), nullptr);
    }
    EXPECT_FALSE(obs::observerRunning()) << "a refused unit registers no observer";
    for (double rate : {1.0, 8000.0, 192000.0}) {
        LV2_Handle h = d->instantiate(d, rate, "", nullptr);
        EXPECT_NE(h, nullptr) << rate;
        if (h) d->cleanup(h);
    }
}

// At 32,000 Hz and 19 Hz a step is 1.1875 table entries, so the index passes over 0 in some
// cycles: the fifth cycle's index goes from 1999 (sample 8,421) to 1, the sixth lands on 0 at
// sample 10,106. A rate change made in the fifth cycle waits for the sixth.
TEST(Tremolo, ARateChangeWaitsForAnIndexThatFallsOnZero) {
    Lorix8 changed(32000), reference(32000), fresh(32000);
    for (Lorix8* u : {&changed, &reference}) setParameters(*u, 19, 50);
    setParameters(fresh, 10, 50);
    auto out = render(changed, 7000, 1000);  // into the fifth cycle (it began at sample 6,737)
    changed.SetParameter(0, 10);
    const auto rest = render(changed, 8000, 1000);
    out.insert(out.end(), rest.begin(), rest.end());
    const auto steady = render(reference, 10106);
    for (size_t i = 0; i < steady.size(); ++i) ASSERT_FLOAT_EQ(out[i], steady[i]) << i;
    const auto slow = render(fresh, 4000);
    for (size_t i = 0; i < slow.size(); ++i) ASSERT_FLOAT_EQ(out[10106 + i], slow[i]) << i;
}

TEST(Tremolo, ARateChangeWaitsForTheCycleBoundary) {
    Lorix8 changed(44100), reference(44100), fast(44100);
    auto first = render(changed, 10000);
    changed.SetParameter(0, 4);
    auto rest = render(changed, 12050 + 11025);  // to the boundary and one 4 Hz cycle on
    first.insert(first.end(), rest.begin(), rest.end());
    const auto slow = render(reference, 22050);
    for (int i = 0; i < 22050; ++i) ASSERT_FLOAT_EQ(first[static_cast<size_t>(i)], slow[static_cast<size_t>(i)]) << i;
    fast.SetParameter(0, 4);
    const auto quick = render(fast, 11025);
    for (int i = 0; i < 11025; ++i) ASSERT_FLOAT_EQ(first[static_cast<size_t>(22050 + i)], quick[static_cast<size_t>(i)]) << i;
}

TEST(Tremolo, ResetRestartsTheCycleAndAConstructionResetsTheFactor) {
    Lorix8 unit(44100);
    render(unit, 3000);
    unit.Reset();
    EXPECT_FLOAT_EQ(render(unit, 1)[0], 0.75f);
    obs::gainX = 1.5f;
    Lorix8 second(44100);
    EXPECT_EQ(obs::gainX.load(), 1.0f);
}

TEST(LevelObserver, TheSelectedSymbolSetsTheFactor) {
    Lorix8 unit(44100);  // gainX 1
    struct Case {
        int32_t selection;
        const char* symbol;
        std::optional<double> level;
        float gain;  // expected gainX after, starting from 1
    };
    const double inf = std::numeric_limits<double>::infinity();
    for (const Case c :
         {Case{9, "BS1V1", 15, 1.5f}, Case{9, "BS1V0", 15, 1.0f}, Case{1, "BS1V0", 5, 0.5f},
          Case{1, "bs1v0", 5, 1.0f}, Case{19, "peakLF", 12, 1.2f}, Case{19, "peakLF", 25, 2.0f},
          Case{1, "BS1V0", std::nullopt, 0.0f}, Case{0, "BS1V0", 5, 1.0f}, Case{21, "peakRF", 5, 1.0f},
          // What any program on the bus may post: the factor stays within 0 .. 2,
          // and a level that is no number leaves it as it was.
          Case{20, "peakRF", -3, 0.0f}, Case{1, "BS1V0", -1e6, 0.0f}, Case{1, "BS1V0", -3e38, 0.0f},
          Case{1, "BS1V0", -1e300, 0.0f}, Case{1, "BS1V0", -0.0, 0.0f}, Case{17, "peakLV", 1e300, 2.0f},
          Case{17, "peakLV", 3e38, 2.0f}, Case{1, "BS1V0", std::nan(""), 1.0f}, Case{1, "BS1V0", -inf, 1.0f},
          Case{1, "BS1V0", inf, 1.0f}}) {
        SCOPED_TRACE(testing::Message() << c.selection << " " << c.symbol);
        obs::gainX = 1.0f;
        obs::BSChannel = c.selection;
        obs::myCallback(level(c.symbol, c.level));
        EXPECT_FLOAT_EQ(obs::gainX.load(), c.gain);
    }
    obs::BSChannel = 1;
    obs::gainX = 1.0f;
    platform::DistributedNotification noInfo;
    obs::myCallback(noInfo);
    auto noSymbol = level("BS1V0", 5);
    noSymbol.userInfo.erase(platform::kXeloSymbolKey);
    obs::myCallback(noSymbol);
    EXPECT_EQ(obs::gainX.load(), 1.0f);
}

TEST(LevelObserver, AFactorOfZeroSilencesAndANaNLevelLeavesTheOutputFinite) {
    Lorix8 unit(44100);
    render(unit, 1);  // selection 1
    obs::myCallback(level("BS1V0", 0));
    for (float v : render(unit, 100)) ASSERT_EQ(v, 0.0f);
    obs::myCallback(level("BS1V0", 10));
    obs::myCallback(level("BS1V0", std::nan("")));
    obs::myCallback(level("BS1V0", -std::numeric_limits<double>::infinity()));
    for (float v : render(unit, 1000)) ASSERT_TRUE(std::isfinite(v) && v > 0);
}

TEST(LevelObserver, NoPostedLevelMakesTheUnitAnAmplifierOrInvertsIt) {
    // The loudest the unit may be: "Gain" 100 at the steady rate and the factor's ceiling, x4.
    const double inf = std::numeric_limits<double>::infinity();
    for (const float rate : {2.0f, 20.0f}) {
        Lorix8 unit(44100);
        setParameters(unit, rate, 100);
        render(unit, 1);
        for (const double l : {-1e6, -3e38, -1e300, -inf, std::nan(""), inf, 1e300, 3e38, 1e6}) {
            SCOPED_TRACE(testing::Message() << rate << " Hz, level " << l);
            obs::myCallback(level("BS1V0", l));
            for (float v : render(unit, 2000)) ASSERT_TRUE(v >= 0.0f && v <= 4.0f) << v;
        }
    }
}

TEST(LevelObserver, LivesFromTheFirstInstanceToTheLast) {
    EXPECT_FALSE(obs::observerRunning());
    auto a = std::make_unique<Lorix8>(44100);
    EXPECT_TRUE(obs::observerRunning());
    auto b = std::make_unique<Lorix8>(48000);
    a.reset();
    EXPECT_TRUE(obs::observerRunning());
    b.reset();
    EXPECT_FALSE(obs::observerRunning());
    Lorix8 again(44100);
    EXPECT_TRUE(obs::observerRunning());
}

// Where the threads meet: units made and closed on a render thread (each the only one, so
// each starts and stops the observer's bus thread) while levels arrive from the bus. Run
// under the thread sanitizer with the rest of the label.
TEST(LevelObserver, UnitsComeAndGoOnARenderThreadWhileLevelsArrive) {
    PrivateBus bus;
    if (!bus.start()) GTEST_SKIP() << "no dbus-daemon to start a session bus with";
    std::atomic<bool> stop{false};
    std::atomic<int> followed{0};  // units that saw a posted level move their gain
    std::thread renderer([&] {
        while (!stop) {
            Lorix8 unit(44100);
            setParameters(unit, 20, 50, 1);  // steady: the gain is the factor
            const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
            while (!stop && std::chrono::steady_clock::now() < until) {
                const float g = render(unit, 64, 64).back();
                EXPECT_TRUE(g >= 0.0f && g <= 2.0f) << g;
                if (g != 1.0f) {
                    ++followed;
                    break;
                }
            }
        }
    });
    platform::DistributedNotificationCenter poster;
    ASSERT_TRUE(poster.useSessionBus());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    for (int n = 0; followed < 3 && std::chrono::steady_clock::now() < deadline; ++n) {
        poster.post(level("BS1V0", 11 + n % 5));
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    stop = true;
    renderer.join();
    EXPECT_GE(followed.load(), 3);
    EXPECT_FALSE(obs::observerRunning());
}

TEST(Lv2Adapter, RunsBothChannelsInPlaceWithTheControlPorts) {
    const LV2_Descriptor* d = lv2Descriptor<Lorix8>("urn:test:lorix");
    LV2_Handle h = d->instantiate(d, 44100, "", nullptr);
    ASSERT_NE(h, nullptr);
    float rate = 20, depth = 90, selection = 4;
    std::vector<float> left(256, 1.0f), right(256, -0.5f);
    d->connect_port(h, 0, &rate);
    d->connect_port(h, 1, &depth);
    d->connect_port(h, 2, &selection);
    d->connect_port(h, 3, left.data());
    d->connect_port(h, 4, right.data());
    d->connect_port(h, 5, left.data());
    d->connect_port(h, 6, right.data());
    d->activate(h);
    d->run(h, 256);
    EXPECT_FLOAT_EQ(left[255], 1.8f);
    EXPECT_FLOAT_EQ(right[0], -0.9f);
    EXPECT_EQ(obs::BSChannel.load(), 4);
    d->cleanup(h);
    EXPECT_EQ(lv2Symbol("select BS channel"), "select_bs_channel");
    EXPECT_EQ(lv2Symbol("Frequency"), "frequency");
}
