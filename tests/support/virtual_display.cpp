#include "tests/support/virtual_display.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "tests/support/screen_run.h"

VirtualDisplay::VirtualDisplay(int width, int height, bool windowManager) {
    if (!programInstalled("Xvfb")) return;
    namespace fs = std::filesystem;
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    for (int attempt = 0; attempt < 20 && pid_ < 0; ++attempt) {
        const int number = 200 + (::getpid() * 7 + attempt * 13) % 700;
        const fs::path socket = "/tmp/.X11-unix/X" + std::to_string(number);
        const fs::path lock = "/tmp/.X" + std::to_string(number) + "-lock";
        if (fs::exists(socket) || fs::exists(lock)) continue;
        const std::string display = ":" + std::to_string(number);
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::execlp("Xvfb", "Xvfb", display.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
                     "-noreset", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        if (pid < 0) return;
        for (int wait = 0; wait < 100; ++wait) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            int status = 0;
            if (::waitpid(pid, &status, WNOHANG) == pid) break;  // it gave up (number taken)
            if (fs::exists(socket)) {
                pid_ = pid;
                name_ = display;
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                if (windowManager) startWindowManager();
                return;
            }
        }
        ::kill(pid, SIGTERM);
        ::waitpid(pid, nullptr, 0);
    }
}

void VirtualDisplay::startWindowManager() {
    if (!programInstalled("openbox") || !programInstalled("xprop")) return;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::setenv("DISPLAY", name_.c_str(), 1);
        ::execlp("openbox", "openbox", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    if (pid < 0) return;
    wm_ = pid;
    // It manages the screen once it sets this property of the root window.
    const std::string check = "DISPLAY='" + name_ + "' xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null";
    for (int wait = 0; wait < 1200; ++wait) {
        int status = 0;
        if (runCommand(check, status).find("window id") != std::string::npos) return;
        if (::waitpid(pid, &status, WNOHANG) == pid) {
            wm_ = -1;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

VirtualDisplay::~VirtualDisplay() {
    if (wm_ > 0) {
        ::kill(wm_, SIGTERM);
        ::waitpid(wm_, nullptr, 0);
    }
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
}
