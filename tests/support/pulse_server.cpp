#include "tests/support/pulse_server.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include "tests/support/test_output.h"

extern char** environ;

PulseServer::PulseServer() {
    folder_ = testFolder("pulse");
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

PulseServer::~PulseServer() {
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

bool PulseServer::installed() { return std::system("command -v pulseaudio > /dev/null 2>&1") == 0; }
