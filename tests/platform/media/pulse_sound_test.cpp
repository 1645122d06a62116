// The bundled sounds through the sound card's path (optional): RtAudio into the null sink of
// a private PulseAudio server. Each sound is pulled by the server's clock to its end, in
// about its own length of time. Skipped where pulseaudio is not installed or the server does
// not come up.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/audio/audio.h"
#include "platform/media/sound.h"
#include "tests/support/pulse_server.h"

TEST(SoundOnPulseAudio, BundledSoundsPlayToTheirEndThroughTheSoundServer) {
#if defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "libpulse's threads are not for the thread sanitizer";
#endif
    if (!PulseServer::installed()) GTEST_SKIP() << "pulseaudio is not installed";
    PulseServer server;
    if (!server.ready()) GTEST_SKIP() << "the PulseAudio server did not start";
    setenv("XELO_RESOURCES", XELO_SOURCE_DIR "/resources", 1);
    unsetenv("XELO_AUDIO");
    auto& output = platform::audio::AudioOutput::shared();
    output.stop();
    output.ensureStarted();
    ASSERT_EQ(output.backendName(), "RtAudio");
    for (const char* name : {"Tink", "Morse", "Sosumi", "Hero", "Blow", "Funk"}) {
        SCOPED_TRACE(name);
        auto sound = platform::media::Sound::named(name);
        ASSERT_TRUE(sound);
        const int64_t before = output.framesRendered();
        const auto start = std::chrono::steady_clock::now();
        ASSERT_TRUE(sound->play());
        while (sound->isPlaying() && std::chrono::steady_clock::now() - start < std::chrono::seconds(5))
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        EXPECT_FALSE(sound->isPlaying());
        const double pulled = static_cast<double>(output.framesRendered() - before) / output.sampleRate();
        EXPECT_GE(pulled, sound->duration() * 0.9);
    }
    output.stop();
    output.startNullOnMainRunLoop();
}
