// A real stream (optional): a private PulseAudio server with a null sink, reached through
// RtAudio, feeds the engine; windows are published. Skipped where pulseaudio is not
// installed or the server does not come up.
#include <fcntl.h>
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
        // Its own process group (so the whole of it can be ended), its output in a file
        // (so it holds no pipe of the test runner open), and an idle time after which it
        // ends by itself should this process die first.
        const char* argv[] = {"pulseaudio",
                              "-n",
                              "--daemonize=no",
                              "--exit-idle-time=10",
                              "--use-pid-file=no",
                              "-L",
                              "module-null-sink sink_name=xelo_null",
                              "-L",
                              "module-native-protocol-unix",
                              nullptr};
        const std::string log = (folder_ / "server.log").string();
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&files, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_adddup2(&files, 1, 2);
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
        posix_spawnattr_setpgroup(&attributes, 0);
        if (posix_spawnp(&pid_, "pulseaudio", &files, &attributes, const_cast<char**>(argv), environ) != 0)
            pid_ = 0;
        posix_spawn_file_actions_destroy(&files);
        posix_spawnattr_destroy(&attributes);
        for (int i = 0; pid_ && i < 100 && !ready(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ~PulseServer() {
        if (pid_) {
            kill(-pid_, SIGKILL);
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
