// Sound effects: loading the program's sounds, the refusals and their log lines, and plays
// that overlap, heard on the capturing sound output.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <thread>

#include "tests/phone/fixture.h"
#include "phone/core/SoundEffect.h"
#include "platform/audio/audio.h"
#include "platform/foundation/log.h"
#include "platform/media/sound.h"

using namespace pulvane;

namespace {
float peak(const std::vector<float>& samples, size_t from, size_t to) {
    float p = 0;
    for (size_t i = from; i < std::min(to, samples.size()); ++i) p = std::max(p, std::abs(samples[i]));
    return p;
}
}  // namespace

class SoundTest : public PhoneTest {
  protected:
    void SetUp() override {
        PhoneTest::SetUp();
        platform::audio::AudioOutput::shared().startCaptureOnMainRunLoop(44100);
    }
    void TearDown() override {
        platform::audio::AudioOutput::shared().mixer().removeAll();
        platform::audio::AudioOutput::shared().stop();
        PhoneTest::TearDown();
    }
};

TEST_F(SoundTest, TheProgramsSoundsLoad) {
    for (const char* name : {"tick", "tock", "Drag", "Drop"}) {
        SCOPED_TRACE(name);
        const std::string path = SoundEffect::pathForResource(name, "caf");
        ASSERT_FALSE(path.empty());
        auto effect = SoundEffect::soundEffectWithContentsOfFile(path.c_str());
        ASSERT_TRUE(effect);
        EXPECT_GT(effect->sound().duration(), 0.02);
    }
}

TEST_F(SoundTest, RefusedSoundsGiveNoObjectAndOneLogLine) {
    const std::string missing = (folder_ / "no such.caf").string();
    const std::string notSound = (folder_ / "text.caf").string();
    writeSettings("{}");
    std::filesystem::copy_file(settingsPath(), notSound);
    const struct {
        const char* name;
        const char* path;  // null: no path
        std::string log;
    } rows[] = {
        {"no path", nullptr, ""},
        {"empty path", "", "NSURL is nil for path: \n"},
        {"a folder", folder_.c_str(), "NSURL is nil for path: " + folder_.string() + "\n"},
        {"no such file", missing.c_str(), "Error -43 loading sound at path: " + missing + "\n"},
        {"no sound in the file", notSound.c_str(), "Error 1954115647 loading sound at path: " + notSound + "\n"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        platform::LogCapture log;
        EXPECT_EQ(SoundEffect::soundEffectWithContentsOfFile(row.path), nullptr);
        EXPECT_EQ(log.text(), row.log);
    }
}

TEST_F(SoundTest, APlayWhileTheSoundStillSoundsStartsItAgainOverItself) {
    auto effect = SoundEffect::soundEffectWithContentsOfFile(SoundEffect::pathForResource("Drop").c_str());
    ASSERT_TRUE(effect);
    auto& output = platform::audio::AudioOutput::shared();
    // One play alone, for its loudness.
    effect->play();
    platform::RunLoop::main().advance(0.3);
    output.catchUp();
    const std::vector<float> alone = output.takeCaptured();
    const float single = peak(alone, 0, alone.size());
    ASSERT_GT(single, 0.05f);
    // Two plays at once sum in the mixer: twice as loud (in stereo frames).
    effect->play();
    effect->play();
    EXPECT_EQ(effect->sound().overlappingRuns(), 2u);
    platform::RunLoop::main().advance(0.3);
    output.catchUp();
    const std::vector<float> both = output.takeCaptured();
    EXPECT_NEAR(peak(both, 0, both.size()), 2 * single, 0.02);
    EXPECT_EQ(effect->sound().overlappingRuns(), 0u);
    // A play from another thread (the metronome's) is safe and sounds.
    std::thread([&] { effect->play(); }).join();
    platform::RunLoop::main().advance(0.3);
    output.catchUp();
    EXPECT_NEAR(peak(output.takeCaptured(), 0, SIZE_MAX), single, 0.01);
}
