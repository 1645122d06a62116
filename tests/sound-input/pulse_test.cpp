// A real stream (optional): a private PulseAudio server with a null sink, reached through
// RtAudio, feeds the engine; windows are published. Skipped where pulseaudio is not
// installed or the server does not come up.
#include <chrono>
#include <cstdlib>
#include <thread>

#include "tests/sound-input/fixture.h"
#include "tests/support/pulse_server.h"

TEST_F(SoundInputTest, RealStreamFromAPulseAudioNullSinkPublishesWindows) {
#if defined(__SANITIZE_THREAD__)
    // libpulse hands data between its threads in ways the thread sanitizer cannot see
    // and reports inside the library; the engine's threads are covered by threads_test.
    GTEST_SKIP() << "not under the thread sanitizer";
#endif
    if (std::system("command -v pulseaudio > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "pulseaudio is not installed";
    PulseServer server;
    if (!server.ready()) GTEST_SKIP() << "the PulseAudio server did not start";
    platform::audio::useAudioSystem(platform::audio::makeRtAudioSystem());
    AudioDeviceList inputs(true);
    ASSERT_FALSE(inputs.GetList().empty());
    fftpSound = 1024;
    startSound = 1;
    CAPlayThroughHost host(0, 0);
    ASSERT_TRUE(host.PlayThroughExists());
    ASSERT_EQ(host.Start(), 0);
    int windows = 0;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (windows < 3 && std::chrono::steady_clock::now() < until) {
        if (startGetFromBuffer.load(std::memory_order_acquire) == 1) {
            startGetFromBuffer.store(0, std::memory_order_release);
            ++windows;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    host.Stop();
    host.DeletePlayThrough();
    platform::audio::useAudioSystem(nullptr);
    EXPECT_GE(windows, 3);
    EXPECT_GT(mSampleRateSound.load(), 0);
}
