// Hosting LV2 plug-ins: the two kinds, parameters, the graph playing a sound file through an
// effect or running a generator on the captured sound output, and effect units in a chain.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <numeric>

#include "platform/au/au.h"
#include "platform/au/effect_unit.h"
#include "platform/audio/sound_file.h"
#include "platform/foundation/runloop.h"
#include "tests/support/test_output.h"
#include "tests/support/test_sounds.h"

namespace au = platform::au;
namespace audio = platform::audio;

namespace {

// Every test of this program sees the tests' own plug-ins, set before lilv first looks.
const bool kPathSet = useTestPlugins();

const au::Component* find(const std::vector<au::Component>& list, const std::string& name) {
    for (const auto& c : list)
        if (c.name == name) return &c;
    return nullptr;
}

double rms(const float* samples, size_t count, size_t stride = 1) {
    double sum = 0;
    size_t n = 0;
    for (size_t i = 0; i < count; i += stride, ++n) sum += double(samples[i]) * samples[i];
    return n ? std::sqrt(sum / double(n)) : 0;
}

class GraphTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(kPathSet);
        platform::RunLoop::bindMainThread();
        platform::RunLoop::main().reset();
        platform::RunLoop::main().useVirtualClock(0.0);
        audio::AudioOutput::shared().startCaptureOnMainRunLoop();
    }
    void TearDown() override {
        audio::AudioOutput::shared().mixer().removeAll();
        audio::AudioOutput::shared().startNullOnMainRunLoop();
        platform::RunLoop::main().reset();
    }
    static std::unique_ptr<au::Unit> make(uint32_t type, const std::string& name) {
        const auto list = au::installedUnits(type);
        const au::Component* c = find(list, name);
        EXPECT_NE(c, nullptr) << name;
        return c ? au::Unit::instantiate(*c, audio::AudioOutput::shared().sampleRate()) : nullptr;
    }
};

}  // namespace

TEST(AudioUnits, TheTwoKindsAreTold) {
    ASSERT_TRUE(kPathSet);
    const auto generators = au::installedUnits(au::kAudioUnitType_Generator);
    const auto effects = au::installedUnits(au::kAudioUnitType_Effect);
    ASSERT_NE(find(generators, "Xelo Test Sine"), nullptr);
    ASSERT_NE(find(effects, "Xelo Test Gain"), nullptr);
    EXPECT_EQ(find(generators, "Xelo Test Gain"), nullptr);
    EXPECT_EQ(find(effects, "Xelo Test Sine"), nullptr);
    EXPECT_EQ(find(effects, "Xelo Test Gain")->type, au::kAudioUnitType_Effect);
    EXPECT_EQ(au::kAudioUnitType_Effect, 0x61756678u);  // 'aufx'
    EXPECT_FALSE(find(effects, "Xelo Test Gain")->hasOwnEditor);
}

TEST(AudioUnits, ParametersComeWithNameRangeAndDefault) {
    ASSERT_TRUE(kPathSet);
    const auto list = au::installedUnits(au::kAudioUnitType_Generator);
    auto unit = au::Unit::instantiate(*find(list, "Xelo Test Sine"), 48000);
    ASSERT_TRUE(unit);
    ASSERT_EQ(unit->parameters().size(), 2u);
    const au::Parameter& f = unit->parameters()[0];
    EXPECT_EQ(f.name, "Frequency");
    EXPECT_EQ(f.symbol, "frequency");
    EXPECT_FLOAT_EQ(f.minimum, 20);
    EXPECT_FLOAT_EQ(f.maximum, 2000);
    EXPECT_FLOAT_EQ(f.defaultValue, 440);
    EXPECT_EQ(unit->audioInputs(), 0);
    EXPECT_EQ(unit->audioOutputs(), 1);
    unit->setParameter(f.port, 5000);  // kept in range
    EXPECT_FLOAT_EQ(unit->parameter(f.port), 2000);
    unit->setParameter(f.port, std::nanf(""));  // no range holds it: the value stays
    EXPECT_FLOAT_EQ(unit->parameter(f.port), 2000);

    // The host asks no plug-in to run at a rate that is none.
    for (double rate : {0.0, -48000.0, 0.5, std::nan(""), HUGE_VAL, -HUGE_VAL, 1e300}) {
        std::string why;
        EXPECT_EQ(au::Unit::instantiate(*find(list, "Xelo Test Sine"), rate, &why), nullptr) << rate;
        EXPECT_FALSE(why.empty()) << rate;
    }

    au::Component missing{au::kAudioUnitType_Effect, "urn:xelo:test:none", "None"};
    std::string error;
    EXPECT_EQ(au::Unit::instantiate(missing, 48000, &error), nullptr);
    EXPECT_FALSE(error.empty());
}

TEST_F(GraphTest, AnEffectPlaysTheFileThroughItsGainAndCompletesOnce) {
    const std::string path = writeToneFile("platform-au", "tone-half-second.wav", 0.5);
    au::Graph graph;
    graph.setTarget(make(au::kAudioUnitType_Effect, "Xelo Test Gain"));
    ASSERT_TRUE(graph.target());
    graph.target()->setParameter(graph.target()->parameters()[0].port, 0.5f);
    ASSERT_TRUE(graph.filePlayer().load(path, audio::AudioOutput::shared().sampleRate()));
    graph.start(true);
    audio::AudioOutput::shared().takeCaptured();
    platform::RunLoop::main().advance(0.25);
    EXPECT_FALSE(graph.takeCompletion());
    platform::RunLoop::main().advance(0.35);
    EXPECT_TRUE(graph.takeCompletion());
    EXPECT_FALSE(graph.takeCompletion());  // reported once
    const auto out = audio::AudioOutput::shared().takeCaptured();
    graph.stop();
    // The first half second (both sides alike) against the file's own RMS × gain.
    const auto input = audio::readSoundFileFloat(path);
    ASSERT_TRUE(input);
    const size_t frames = input->samples.size();
    ASSERT_GE(out.size(), frames * 2);
    const double in = rms(input->samples.data(), frames);
    EXPECT_NEAR(rms(out.data(), frames * 2, 2), in * 0.5, in * 0.5 * 0.01);
    EXPECT_NEAR(rms(out.data() + 1, frames * 2 - 1, 2), in * 0.5, in * 0.5 * 0.01);
    // After the region: silence.
    EXPECT_LT(rms(out.data() + frames * 2, out.size() - frames * 2), 1e-6);
    // Stopped, the output no longer renders the graph.
    EXPECT_FALSE(audio::AudioOutput::shared().mixer().contains(&graph));
}

TEST_F(GraphTest, AGeneratorPlaysWithoutAFile) {
    au::Graph graph;
    graph.setTarget(make(au::kAudioUnitType_Generator, "Xelo Test Sine"));
    graph.start(false);
    EXPECT_TRUE(graph.isRunning());
    audio::AudioOutput::shared().takeCaptured();
    platform::RunLoop::main().advance(0.2);
    const auto out = audio::AudioOutput::shared().takeCaptured();
    ASSERT_GT(out.size(), 4000u);
    EXPECT_NEAR(rms(out.data(), out.size()), 0.5 / std::sqrt(2.0), 0.01);
    EXPECT_FALSE(graph.takeCompletion());
    // The chosen unit cannot change while playing.
    au::Unit* before = graph.target();
    graph.setTarget(nullptr);
    EXPECT_EQ(graph.target(), before);
    graph.stop();
    graph.setTarget(nullptr);
    EXPECT_EQ(graph.target(), nullptr);
}

TEST(FilePlayer, ReadsAudioAndRefusesTheRest) {
    const std::string text = testOutputPath("platform-au", "not-audio.wav");
    FILE* f = std::fopen(text.c_str(), "w");
    std::fputs("this is not a sound file", f);
    std::fclose(f);
    au::FilePlayer player;
    EXPECT_FALSE(player.load(text, 44100));
    EXPECT_FALSE(player.isOpen());
    // A file at another rate keeps its length in time at the output rate.
    const std::string tone = writeToneFile("platform-au", "tone-22050.wav", 0.5, 22050);
    ASSERT_TRUE(player.load(tone, 44100));
    EXPECT_NEAR(static_cast<double>(player.frameCount()), 22050, 2);
}

// ---- Effect units in a chain -----------------------------------------------------------

namespace {

// Renders a chain by its last unit: each unit's input callback renders the unit before it,
// the first one's leaves the buffers as they are (the input itself).
struct PullChain {
    std::vector<au::EffectUnit*> units;
    int pulling = 0;
    static au::OSStatus input(void* refCon, uint32_t*, const au::AudioTimeStamp* ts, uint32_t, uint32_t frames,
                              au::AudioBufferList* buffers) {
        auto* chain = static_cast<PullChain*>(refCon);
        if (chain->pulling == 0) return 0;
        --chain->pulling;
        return chain->units[static_cast<size_t>(chain->pulling)]->render(nullptr, ts, 0, frames, buffers);
    }
    au::OSStatus render(uint32_t frames, au::AudioBufferList* buffers) {
        pulling = static_cast<int>(units.size()) - 1;
        return units.back()->render(nullptr, nullptr, 0, frames, buffers);
    }
};

std::unique_ptr<au::EffectUnit> openEffect(const std::string& name, PullChain* chain, uint32_t channels = 1) {
    au::ComponentDescription d;
    d.componentType = au::kAudioUnitType_Effect;
    d.plugin = name;
    auto u = au::EffectUnit::open(d);
    if (!u) return nullptr;
    const auto format = au::floatFormat(44100, channels);
    const uint32_t slice = 1024;
    const au::AURenderCallbackStruct input{PullChain::input, chain};
    EXPECT_EQ(u->setProperty(au::kAudioUnitProperty_StreamFormat, au::kAudioUnitScope_Input, 0, &format, 40), 0);
    EXPECT_EQ(u->setProperty(au::kAudioUnitProperty_StreamFormat, au::kAudioUnitScope_Output, 0, &format, 40), 0);
    EXPECT_EQ(u->setProperty(au::kAudioUnitProperty_MaximumFramesPerSlice, au::kAudioUnitScope_Global, 0, &slice, 4),
              0);
    EXPECT_EQ(u->setProperty(au::kAudioUnitProperty_SetRenderCallback, au::kAudioUnitScope_Global, 0, &input,
                             sizeof input),
              0);
    return u;
}

}  // namespace

TEST(EffectUnits, AChainPulledFromItsLastUnitProcessesInSlotOrderInPlace) {
    ASSERT_TRUE(kPathSet);
    PullChain chain;
    auto a = openEffect("Xelo Test Gain", &chain);
    auto b = openEffect("Xelo Test Offset", &chain);
    auto c = openEffect("Xelo Test Gain", &chain);
    ASSERT_TRUE(a && b && c);
    a->setParameter(0, 2.0f);
    c->setParameter(0, 0.5f);
    for (auto* u : {a.get(), b.get(), c.get()}) ASSERT_EQ(u->initialize(), 0);
    chain.units = {a.get(), b.get(), c.get()};
    std::vector<float> samples(256, 1.0f);
    au::AudioBufferList list;
    list.mNumberBuffers = 1;
    list.mBuffers[0] = {1, 256 * 4, samples.data()};
    ASSERT_EQ(chain.render(256, &list), 0);
    EXPECT_EQ(list.mBuffers[0].mData, samples.data()) << "the output lies over the input";
    // A, then B, then C: (1 × 2 + 0.25) × 0.5; any other order gives another value.
    EXPECT_FLOAT_EQ(samples[0], 1.125f);
    EXPECT_FLOAT_EQ(samples[255], 1.125f);
}

TEST(EffectUnits, RefuseWhatTheyCannotDo) {
    ASSERT_TRUE(kPathSet);
    au::ComponentDescription d;
    d.componentType = au::kAudioUnitType_Generator;
    EXPECT_FALSE(au::EffectUnit::open(d)) << "not an effect";
    d.componentType = au::kAudioUnitType_Effect;
    d.plugin = "No Such Plug-in";
    EXPECT_FALSE(au::EffectUnit::open(d));
    d.plugin = "Xelo Test Gain";
    auto u = au::EffectUnit::open(d);
    ASSERT_TRUE(u);
    au::AudioBufferList list;
    std::vector<float> samples(64, 1.0f);
    list.mNumberBuffers = 1;
    list.mBuffers[0] = {1, 64 * 4, samples.data()};
    EXPECT_EQ(u->render(nullptr, nullptr, 0, 64, &list), au::kAudioUnitErr_Uninitialized);
    auto interleaved = au::int16Format(44100, 1);
    EXPECT_EQ(u->setProperty(au::kAudioUnitProperty_StreamFormat, au::kAudioUnitScope_Input, 0, &interleaved, 40),
              au::kAudioUnitErr_FormatNotSupported);
    for (double rate : {0.0, -44100.0, std::nan(""), HUGE_VAL}) {
        const auto none = au::floatFormat(rate, 1);
        EXPECT_EQ(
            u->setProperty(au::kAudioUnitProperty_StreamFormat, au::kAudioUnitScope_Input, 0, &none, 40),
            au::kAudioUnitErr_FormatNotSupported)
            << rate;
    }
    const uint32_t tooBig = 100000;
    EXPECT_EQ(u->setProperty(au::kAudioUnitProperty_MaximumFramesPerSlice, au::kAudioUnitScope_Global, 0, &tooBig, 4),
              au::kAudioUnitErr_InvalidPropertyValue);
    // A mono plug-in in a stereo stream does not initialise.
    const auto stereo = au::floatFormat(44100, 2);
    ASSERT_EQ(u->setProperty(au::kAudioUnitProperty_StreamFormat, au::kAudioUnitScope_Input, 0, &stereo, 40), 0);
    EXPECT_EQ(u->initialize(), au::kAudioUnitErr_FormatNotSupported);
    EXPECT_FALSE(u->isInitialized());
    const auto mono = au::floatFormat(44100, 1);
    ASSERT_EQ(u->setProperty(au::kAudioUnitProperty_StreamFormat, au::kAudioUnitScope_Input, 0, &mono, 40), 0);
    ASSERT_EQ(u->initialize(), 0);
    EXPECT_EQ(u->setProperty(au::kAudioUnitProperty_StreamFormat, au::kAudioUnitScope_Input, 0, &mono, 40),
              au::kAudioUnitErr_CannotDoInCurrentContext)
        << "the format changes only while uninitialised";
    EXPECT_EQ(u->render(nullptr, nullptr, 0, 2000, &list), au::kAudioUnitErr_TooManyFramesToProcess);
    EXPECT_EQ(u->render(nullptr, nullptr, 0, 64, &list), 0);
    EXPECT_FLOAT_EQ(samples[10], 1.0f) << "the gain's default";
}
