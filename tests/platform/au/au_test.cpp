// Hosting LV2 plug-ins: the two kinds, parameters, and the graph playing a sound file
// through an effect or running a generator on the captured sound output.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <numeric>

#include "platform/au/au.h"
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
