// Sounds on the capturing null output, stepped by the main run loop's virtual clock: what
// is heard is compared sample for sample with the bundled sound files.
#include "platform/media/sound.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "platform/audio/audio.h"
#include "platform/audio/sound_file.h"
#include "platform/foundation/runloop.h"
#include "tests/support/test_output.h"
#include "tests/support/test_sounds.h"

using platform::media::Sound;

namespace {

class SoundTest : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("XELO_RESOURCES", (std::filesystem::path(XELO_SOURCE_DIR) / "resources").c_str(), 1);
        platform::RunLoop::bindMainThread();
        platform::RunLoop::main().reset();
        platform::RunLoop::main().useVirtualClock(0.0);
        output().startCaptureOnMainRunLoop();
        output().takeCaptured();
    }
    void TearDown() override { output().startNullOnMainRunLoop(); }
    static platform::audio::AudioOutput& output() { return platform::audio::AudioOutput::shared(); }
    static std::vector<float> listen(double seconds) {
        platform::RunLoop::main().advance(seconds);
        return output().takeCaptured();
    }
};

}  // namespace

TEST_F(SoundTest, EveryNamedSoundIsAShortToneOfItsOwn) {
    for (const char* name : {"Tink", "Morse", "Sosumi", "Hero", "Blow", "Funk"}) {
        SCOPED_TRACE(name);
        auto sound = Sound::named(name);
        ASSERT_TRUE(sound);
        EXPECT_EQ(sound->name(), name);
        EXPECT_GT(sound->duration(), 0.05);
        EXPECT_LT(sound->duration(), 0.5);
        ASSERT_TRUE(sound->play());
        EXPECT_EQ(heardSounds(listen(0.6)), std::vector<std::string>{name});
        EXPECT_FALSE(sound->isPlaying());
    }
}

TEST_F(SoundTest, UnknownNamesAndUnreadableFilesGiveNoSound) {
    EXPECT_FALSE(Sound::named("Glass"));
    EXPECT_FALSE(Sound::named("../Sounds/Tink"));
    EXPECT_FALSE(Sound::fromFile("/nowhere/Tink.aiff"));
    // Only a missing file of the system folder itself falls back to the bundled sound.
    EXPECT_FALSE(Sound::fromFile("/System/Library/Sounds/More/Tink.aiff"));
    EXPECT_FALSE(Sound::fromFile("/System/Library/Sounds/Glass.aiff"));
    const std::string text = testOutputPath("platform-media", "not-a-sound.aiff");
    std::ofstream(text) << "FORM but not really";
    EXPECT_FALSE(Sound::fromFile(text));
}

// A file the user picks is read where it is, whatever folder it lies in: /tmp is no
// alias of the program's private temporary folder for a chosen file.
TEST_F(SoundTest, AChosenFileIsReadWhereItLies) {
    namespace fs = std::filesystem;
    const fs::path underTmp = fs::path("/tmp") / ("xelo-chosen-" + std::to_string(::getpid()));
    const fs::path withSpace = testOutputFolder("platform-media") / "chosen sounds";
    for (const fs::path& folder : {underTmp, withSpace}) {
        SCOPED_TRACE(folder.string());
        fs::create_directories(folder);
        const std::string path = (folder / "tone.wav").string();
        std::vector<float> samples(4410, 0.25f);
        ASSERT_TRUE(platform::audio::writeFloatWav(path, 44100, 1, samples));
        auto sound = Sound::fromFile(path, true);
        ASSERT_TRUE(sound);
        EXPECT_EQ(sound->path(), path);
        EXPECT_NEAR(sound->duration(), 0.1, 1e-6);
        fs::remove_all(folder);
    }
}

TEST_F(SoundTest, AMissingSystemSoundFilePlaysTheBundledSoundOfItsName) {
    auto sound = Sound::fromFile("/System/Library/Sounds/Hero.aiff");
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->path(), "/System/Library/Sounds/Hero.aiff");
    EXPECT_EQ(sound->name(), "Hero");
    sound->play();
    EXPECT_EQ(heardSounds(listen(0.6)), std::vector<std::string>{"Hero"});
}

TEST_F(SoundTest, SoundsOverlapAndEachRestartsFromItsBeginning) {
    auto tink = Sound::named("Tink");
    auto funk = Sound::named("Funk");
    ASSERT_TRUE(tink->play());
    EXPECT_FALSE(tink->play());  // already playing
    ASSERT_TRUE(funk->play());
    EXPECT_TRUE(tink->isPlaying());
    const auto both = listen(0.2);
    // Both play at once: two sources of the mixer.
    double energy = 0;
    for (float s : both) energy += double(s) * s;
    EXPECT_GT(energy, 1.0);
    EXPECT_EQ(output().mixer().sourceCount(), 2u);

    // Stopped and played again, a sound starts over: a second onset of Funk.
    EXPECT_TRUE(funk->stop());
    EXPECT_FALSE(funk->stop());
    listen(0.5);
    EXPECT_FALSE(tink->isPlaying());
    funk->play();
    listen(0.1);
    EXPECT_TRUE(funk->stop());
    listen(0.2);
    funk->play();
    EXPECT_EQ(heardSounds(listen(0.5)), std::vector<std::string>{"Funk"});
}

TEST_F(SoundTest, AFileAtAnotherRateKeepsItsLengthInTime) {
    const std::string path = writeToneFile("platform-media", "tone22050.wav", 0.25, 22050);
    auto sound = Sound::fromFile(path, true);
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->name(), "tone22050");
    EXPECT_NEAR(sound->duration(), 0.25, 1e-3);
    sound->play();
    const auto heard = listen(0.5);
    size_t audible = 0;
    for (size_t i = 0; i < heard.size() / 2; ++i) audible = std::fabs(heard[2 * i]) > 1e-4f ? i : audible;
    EXPECT_NEAR(static_cast<double>(audible) / 44100.0, 0.25, 0.01);
    EXPECT_FALSE(sound->isPlaying());
}

TEST_F(SoundTest, ALetGoSoundLeavesTheMixer) {
    {
        auto sound = Sound::named("Blow");
        sound->play();
        EXPECT_EQ(output().mixer().sourceCount(), 1u);
    }
    EXPECT_EQ(output().mixer().sourceCount(), 0u);
    EXPECT_EQ(Sound::readableTypes().front(), "aiff");
}
