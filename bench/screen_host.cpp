// The program on a screen with the raw wave and both waterfalls open, reading the simulated
// device, under a window manager on a virtual screen (Xvfb, 1280 x 800, the software
// renderer): the screen host that gives every window a window of its own, against the first
// host, which drew every window into one surface the size of the screen on every frame
// (XELO_ONE_SURFACE=1). The two run one after the other, in turn, over the same span.
//
// Prints the processor time the program used a second with windows of their own (cpu_pct)
// and with one surface (one_surface_cpu_pct), their ratio (x_one_surface, below 1 when the
// windows of their own cost less), the raw wave's frames a second in each (frames_per_s,
// one_surface_frames_per_s) and the ratio of processor time per raw-wave frame
// (x_one_surface_per_frame).
#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/test_output.h"

namespace fs = std::filesystem;

namespace {

constexpr double kSpanSeconds = 6.0;

std::string readAll(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The numbers after the prefix on each line that starts with it.
std::vector<std::pair<double, double>> pairs(const std::string& text, const std::string& prefix,
                                             const char* format) {
    std::vector<std::pair<double, double>> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (line.compare(0, prefix.size(), prefix) != 0) continue;
        double a = 0, b = 0;
        if (std::sscanf(line.c_str() + prefix.size(), format, &a, &b) >= 1) out.emplace_back(a, b);
    }
    return out;
}

struct Run {
    double cpuPerSecond = 0;
    double framesPerSecond = 0;
    bool ok = false;
};

Run runOnce(const fs::path& dir, bool oneSurface) {
    const std::string tag = oneSurface ? "one" : "own";
    const fs::path script = dir / (tag + ".commands"), stop = dir / (tag + ".stop"),
                   log = dir / (tag + ".log");
    const fs::path home = dir / ("home-" + tag);
    fs::remove(stop);
    fs::remove_all(home);
    fs::create_directories(home / "runtime");
    fs::permissions(home / "runtime", fs::perms::owner_all);
    std::ofstream(script) << "waitdrawn \"Rawwave Window\" 10\n"
                             "menu \"Window\" \"Waterfall Window\"\n"
                             "waitdrawn \"Rawwave Window\" 20\n"
                             "menu \"Window\" \"3D Waterfall\" \"3D Waterfall Window\"\n"
                             // Steady state: the views and their textures made, the caches warm.
                             "waitdrawn \"Rawwave Window\" 60\n"
                             "cpu\ndrawn \"Rawwave Window\"\n"
                             "waitfile \""
                          << stop.string()
                          << "\"\n"
                             "cpu\ndrawn \"Rawwave Window\"\nwindows\nquit\n";
    const std::string command =
        "cd " + shellQuoted(dir.string()) + " && HOME=" + shellQuoted(home.string()) +
        " XDG_CONFIG_HOME=" + shellQuoted((home / "config").string()) +
        " XDG_DATA_HOME=" + shellQuoted((home / "data").string()) +
        " XDG_RUNTIME_DIR=" + shellQuoted((home / "runtime").string()) +
        " XELO_GUI_SCRIPT=" + shellQuoted(script.string()) + " XELO_HEADLESS=0 " +
        (oneSurface ? "XELO_ONE_SURFACE=1 " : "") + "exec xvfb-run -a -s '-screen 0 1280x800x24' sh " +
        shellQuoted(XELO_WINDOW_MANAGER_SCRIPT) + " " + shellQuoted(XELO_PROGRAM) + " --simulate > " +
        shellQuoted(log.string()) + " 2>&1";
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    Run run;
    if (pid < 0) return run;
    // The span starts when the program says it does (start-up and the windows' opening are
    // not what is measured), however long a loaded machine takes to get there.
    bool started = false;
    for (int i = 0; i < 6000 && !started; ++i) {
        started = readAll(log).find("GUI: cpu ") != std::string::npos;
        if (!started) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        int status = 0;
        if (!started && ::waitpid(pid, &status, WNOHANG) == pid) return run;
    }
    if (started) std::this_thread::sleep_for(std::chrono::duration<double>(kSpanSeconds));
    std::ofstream(stop).close();
    int status = 0;
    for (int i = 0; i < 1200; ++i) {
        if (::waitpid(pid, &status, WNOHANG) == pid) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (i == 1199) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
        }
    }
    const std::string out = readAll(log);
    const auto cpu = pairs(out, "GUI: cpu ", "%lf at %lf");
    const auto drawn = pairs(out, "GUI: drawn Rawwave Window ", "%lf");
    if (cpu.size() != 2 || drawn.size() != 2) return run;
    const double wall = cpu[1].second - cpu[0].second;
    if (wall <= 0) return run;
    run.cpuPerSecond = (cpu[1].first - cpu[0].first) / wall;
    run.framesPerSecond = (drawn[1].first - drawn[0].first) / wall;
    run.ok = true;
    return run;
}

void BM_RawWaveAndBothWaterfalls(benchmark::State& state) {
    char pattern[] = "/tmp/xelo-screen-bench-XXXXXX";
    const fs::path dir = ::mkdtemp(pattern);
    std::vector<double> ratios, perFrame;
    Run own, one;
    for (auto _ : state) {
        one = runOnce(dir, true);
        own = runOnce(dir, false);
        if (!own.ok || !one.ok) {
            state.SkipWithError(
                "the program did not run its script (see the logs in /tmp/xelo-screen-bench-*)");
            return;
        }
        state.SetIterationTime(kSpanSeconds);
        ratios.push_back(own.cpuPerSecond / one.cpuPerSecond);
        if (own.framesPerSecond > 0 && one.framesPerSecond > 0)
            perFrame.push_back((own.cpuPerSecond / own.framesPerSecond) /
                               (one.cpuPerSecond / one.framesPerSecond));
    }
    auto median = [](std::vector<double> v) {
        if (v.empty()) return 0.0;
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    state.counters["cpu_pct"] = own.cpuPerSecond * 100;
    state.counters["one_surface_cpu_pct"] = one.cpuPerSecond * 100;
    state.counters["frames_per_s"] = own.framesPerSecond;
    state.counters["one_surface_frames_per_s"] = one.framesPerSecond;
    state.counters["x_one_surface"] = median(ratios);
    state.counters["x_one_surface_per_frame"] = median(perFrame);
    std::error_code ec;
    fs::remove_all(dir, ec);
}

}  // namespace

BENCHMARK(BM_RawWaveAndBothWaterfalls)->Iterations(2)->UseManualTime()->Unit(benchmark::kSecond);
