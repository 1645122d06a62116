#include "tests/support/screen_run.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

bool programInstalled(const char* program) {
    for (const char* dir : {"/usr/bin", "/usr/local/bin", "/bin"})
        if (std::filesystem::exists(std::filesystem::path(dir) / program)) return true;
    return false;
}

bool xvfbInstalled() {
    return programInstalled("xvfb-run") && programInstalled("Xvfb") && programInstalled("xauth");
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

std::string lsanOptionsForCommand() {
    return std::string("LSAN_OPTIONS='suppressions=") + lsanSuppressionsFile() + "'";
}

void leaveOutFontconfigLeaks(const std::string&) {
    ::setenv("LSAN_OPTIONS", (std::string("suppressions=") + lsanSuppressionsFile()).c_str(), 1);
}

std::string runXeloOnScreen(const std::string& folder, const std::string& name, int width, int height,
                            const std::string& commands, const std::string& arguments, int& status) {
    namespace fs = std::filesystem;
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    const fs::path dir = folder;
    const fs::path script = dir / (name + "-" + size + ".commands");
    std::ofstream(script) << commands;
    const fs::path home = dir / ("home-" + name + "-" + size);
    fs::remove_all(home);
    fs::create_directories(home / "runtime");
    fs::permissions(home / "runtime", fs::perms::owner_all);
    const fs::path xelo = fs::path(XELO_BINARY_DIR) / "desktop" / "app" / "xelo";
    const std::string command = "cd '" + dir.string() + "' && HOME='" + home.string() +
                                "' XDG_CONFIG_HOME='" + (home / "config").string() + "' XDG_DATA_HOME='" +
                                (home / "data").string() + "' XDG_RUNTIME_DIR='" +
                                (home / "runtime").string() + "' XELO_GUI_SCRIPT='" + script.string() + "' " +
                                lsanOptionsForCommand() + " XELO_HEADLESS=0 timeout 120 xvfb-run -a -n " +
                                std::to_string(100 + (::getpid() + height) % 800) + " -s '-screen 0 " + size +
                                "x24' '" + xelo.string() + "' " + arguments + " 2>&1";
    return runCommand(command, status);
}
