#include "tests/support/screen_run.h"

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include "tests/support/test_output.h"

bool programInstalled(const char* program) {
    for (const char* dir : {"/usr/bin", "/usr/local/bin", "/bin"})
        if (std::filesystem::exists(std::filesystem::path(dir) / program)) return true;
    return false;
}

bool xvfbInstalled() {
    return programInstalled("xvfb-run") && programInstalled("Xvfb") && programInstalled("xauth");
}

std::filesystem::path builtProgram(const char* name) {
    return std::filesystem::path(XELO_BINARY_DIR) / "desktop" / "app" / name;
}

std::optional<std::string> whyNoScreenRun(const char* name) {
    if (!xvfbInstalled()) return "Xvfb is not installed";
    if (!std::filesystem::exists(builtProgram(name))) return "the program is not built";
    return std::nullopt;
}

std::string runCommand(const std::string& command, int& status) {
    std::string out;
    status = -1;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return out;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = std::fread(buf.data(), 1, buf.size(), pipe)) > 0) out.append(buf.data(), n);
    status = ::pclose(pipe);
    return out;
}

std::string readTextFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

const char* lsanSuppressionsFile() { return XELO_SOURCE_DIR "/tools/lsan-suppressions.txt"; }

std::string lsanOptions() {
    return std::string("suppressions=\"") + lsanSuppressionsFile() + "\":intercept_tls_get_addr=0";
}

std::string lsanOptionsForCommand() {
    // The program a screen test starts is checked for leaks at its exit as the test processes
    // are. The path is quoted for the sanitizer, which splits its options at spaces, and then
    // for the shell.
    return std::string("ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 LSAN_OPTIONS=") + shellQuoted(lsanOptions());
}

std::string waitDrawn(const std::string& title, int times) {
    return "waitdrawn \"" + title + "\" " + std::to_string(times) + "\n";
}

void leaveOutFontconfigLeaks(const std::string&) {
    ::setenv("LSAN_OPTIONS", lsanOptions().c_str(), 1);
}

const char* windowManagerScript() { return XELO_SOURCE_DIR "/tests/support/with-window-manager.sh"; }

std::string runXeloOnScreen(const std::string& folder, const std::string& name, int width, int height,
                            const std::string& commands, const std::string& arguments, int& status,
                            int seconds) {
    return runProgramOnScreen("xelo", folder, name, width, height, commands, arguments, status, seconds);
}

std::string runProgramOnScreen(const std::string& program, const std::string& folder, const std::string& name,
                               int width, int height, const std::string& commands,
                               const std::string& arguments, int& status, int seconds) {
    namespace fs = std::filesystem;
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    const fs::path dir = folder;
    const fs::path script = dir / (name + "-" + size + ".commands");
    std::ofstream(script) << commands;
    const fs::path home = dir / ("home-" + name + "-" + size);
    fs::remove_all(home);
    fs::create_directories(home / "runtime");
    fs::permissions(home / "runtime", fs::perms::owner_all);
    const fs::path xelo = builtProgram(program.c_str());
    const std::string command = "cd " + shellQuoted(dir.string()) + " && HOME=" + shellQuoted(home.string()) +
                                " XDG_CONFIG_HOME=" + shellQuoted((home / "config").string()) +
                                " XDG_DATA_HOME=" + shellQuoted((home / "data").string()) +
                                " XDG_RUNTIME_DIR=" + shellQuoted((home / "runtime").string()) +
                                " XELO_GUI_SCRIPT=" + shellQuoted(script.string()) + " " +
                                lsanOptionsForCommand() + " XELO_HEADLESS=0 timeout " +
                                std::to_string(seconds) + " xvfb-run -a -n " +
                                std::to_string(100 + (::getpid() + height) % 800) + " -s '-screen 0 " + size +
                                "x24' sh " + shellQuoted(windowManagerScript()) + " " + shellQuoted(xelo.string()) + " " + arguments + " 2>&1";
    return runCommand(command, status);
}

XeloBeside::XeloBeside(const std::string& folder, const std::string& name, const std::string& display,
                       const std::string& commands, const std::string& arguments) {
    namespace fs = std::filesystem;
    const fs::path dir = folder;
    const fs::path script = dir / (name + ".commands");
    std::ofstream(script) << commands;
    const fs::path home = dir / ("home-" + name);
    fs::remove_all(home);
    fs::create_directories(home / "runtime");
    fs::permissions(home / "runtime", fs::perms::owner_all);
    home_ = home.string();
    log_ = (dir / (name + ".log")).string();
    const fs::path xelo = builtProgram();
    const std::string command = "cd " + shellQuoted(dir.string()) +
                                " && exec env DISPLAY=" + shellQuoted(display) +
                                " HOME=" + shellQuoted(home.string()) +
                                " XDG_CONFIG_HOME=" + shellQuoted((home / "config").string()) +
                                " XDG_DATA_HOME=" + shellQuoted((home / "data").string()) +
                                " XDG_RUNTIME_DIR=" + shellQuoted((home / "runtime").string()) +
                                " XELO_GUI_SCRIPT=" + shellQuoted(script.string()) + " " +
                                lsanOptionsForCommand() + " XELO_HEADLESS=0 " + shellQuoted(xelo.string()) +
                                " " + arguments + " > " + shellQuoted(log_) + " 2>&1";
    std::ofstream(log_).close();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    pid_ = pid;
}

XeloBeside::~XeloBeside() {
    if (pid_ > 0) finish(0);
}

std::string XeloBeside::output() const { return readTextFile(log_); }

bool XeloBeside::waitFor(const std::string& text, double seconds) const {
    for (double waited = 0; waited < seconds; waited += 0.05) {
        if (output().find(text) != std::string::npos) return true;
        int status = 0;
        if (!ended_ && pid_ > 0 && ::waitpid(pid_, &status, WNOHANG) == pid_) {
            ended_ = true;
            status_ = status;
        }
        // Ended: what it printed is all there is.
        if (ended_ || pid_ <= 0) return output().find(text) != std::string::npos;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

std::string XeloBeside::lineAfter(const std::string& prefix, const std::string& after) const {
    const std::string text = output();
    size_t from = after.empty() ? 0 : text.find(after);
    if (from == std::string::npos) return {};
    for (size_t at = text.find(prefix, from); at != std::string::npos; at = text.find(prefix, at + 1))
        if (at == 0 || text[at - 1] == '\n') return text.substr(at, text.find('\n', at) - at);
    return {};
}

int XeloBeside::finish(double seconds) {
    if (pid_ <= 0) return status_;
    int status = -1;
    if (ended_) {
        pid_ = -1;
        return status_;
    }
    for (double waited = 0;; waited += 0.05) {
        const pid_t done = ::waitpid(pid_, &status, WNOHANG);
        if (done == pid_) break;
        if (done < 0) {
            status = -1;
            break;
        }
        if (waited >= seconds) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    pid_ = -1;
    ended_ = true;
    status_ = status;
    return status;
}
