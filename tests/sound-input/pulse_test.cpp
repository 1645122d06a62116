// A real stream (optional): a private PulseAudio server with a null sink, reached through
// RtAudio, feeds the engine; windows are published. Skipped where pulseaudio is not
// installed or the server does not come up.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "tests/sound-input/fixture.h"

extern char** environ;

// The PulseAudio client library keeps a few small blocks to the end of the process.
extern "C" const char* __lsan_default_suppressions() { return "leak:libpulse.so\n"; }

namespace {

// A pulseaudio of our own in a private runtime folder, stopped with the test.
class PulseServer {
  public:
    PulseServer() {
        folder_ = std::filesystem::path(testing::TempDir()) / ("pulse-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder_);
        const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        const char* home = std::getenv("HOME");
        savedRuntime_ = runtime ? runtime : "";
        savedHome_ = home ? home : "";
        hadRuntime_ = runtime != nullptr;
        setenv("XDG_RUNTIME_DIR", folder_.c_str(), 1);
        setenv("HOME", folder_.c_str(), 1);
        const char* argv[] = {"pulseaudio",
                              "-n",
                              "--daemonize=no",
                              "--exit-idle-time=-1",
                              "--use-pid-file=no",
                              "--log-target=stderr",
                              "--log-level=0",
                              "-L",
                              "module-null-sink sink_name=xelo_null",
                              "-L",
                              "module-native-protocol-unix",
                              nullptr};
        if (posix_spawnp(&pid_, "pulseaudio", nullptr, nullptr, const_cast<char**>(argv), environ) != 0)
            pid_ = 0;
        for (int i = 0; pid_ && i < 100 && !ready(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ~PulseServer() {
        if (pid_) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        if (hadRuntime_)
            setenv("XDG_RUNTIME_DIR", savedRuntime_.c_str(), 1);
        else
            unsetenv("XDG_RUNTIME_DIR");
        setenv("HOME", savedHome_.c_str(), 1);
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
    bool ready() const { return pid_ && std::filesystem::exists(folder_ / "pulse" / "native"); }

  private:
    std::filesystem::path folder_;
    std::string savedRuntime_, savedHome_;
    bool hadRuntime_ = false;
    pid_t pid_ = 0;
};

}  // namespace

TEST_F(SoundInputTest, RealStreamFromAPulseAudioNullSinkPublishesWindows) {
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
