// The program on a screen with the raw wave and both waterfalls open, reading the simulated
// device, under a window manager on a virtual screen (Xvfb, 1280 x 800, the software
// renderer), three ways over the same span, one after the other, in turn: the screen host
// that gives every window a window of its own with the OpenGL views of a frame rendered side
// by side (as the program runs), the same with the views rendered one after another on the
// main thread (XELO_SERIAL_VIEWS=1), and the first host, which drew every window into one
// surface the size of the screen on every frame (XELO_ONE_SURFACE=1).
//
// Prints, for each way, the processor time the program used a second (cpu_pct,
// serial_cpu_pct, one_surface_cpu_pct) and the raw wave's frames a second (frames_per_s,
// serial_frames_per_s, one_surface_frames_per_s) with the slower waterfall's
// (waterfalls_frames_per_s, serial_waterfalls_frames_per_s); the ratios of processor time
// to the one surface's (x_one_surface, below 1 when the windows of their own cost less) and
// of processor time per raw-wave frame (x_one_surface_per_frame) and, side by side against
// the serial views, per frame of the slower waterfall (x_serial_per_frame); and
// x_goal_25fps, 25 over the slower waterfall's frames a second (below 1 when both
// waterfalls draw 25 frames a second or more).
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
#include <map>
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

// The windows whose frames are counted: the raw wave first, then the two waterfalls.
constexpr const char* kCounted[] = {"Rawwave Window", "Waterfall Window", "WaterfallBS Window"};

enum class Way { Parallel, Serial, OneSurface };
struct WayInfo {
    const char* tag;
    const char* environment;
};
constexpr WayInfo kWays[] = {{"own", ""}, {"serial", "XELO_SERIAL_VIEWS=1 "}, {"one", "XELO_ONE_SURFACE=1 "}};
static_assert(std::size(kWays) == 3);

struct Run {
    double cpuPerSecond = 0;
    double framesPerSecond = 0;           // the raw wave's
    double waterfallFramesPerSecond = 0;  // the slower waterfall's
    bool ok = false;
};

Run runOnce(const fs::path& dir, Way way) {
    const WayInfo& info = kWays[static_cast<int>(way)];
    const std::string tag = info.tag;
    const fs::path script = dir / (tag + ".commands"), stop = dir / (tag + ".stop"),
                   log = dir / (tag + ".log");
    const fs::path home = dir / ("home-" + tag);
    // A log left by the previous run would say the span began before this program started.
    fs::remove(stop);
    fs::remove(log);
    fs::remove_all(home);
    fs::create_directories(home / "runtime");
    fs::permissions(home / "runtime", fs::perms::owner_all);
    std::string counts = "cpu\n";
    for (const char* w : kCounted) counts += std::string("drawn \"") + w + "\"\n";
    std::ofstream(script) << "waitdrawn \"Rawwave Window\" 10\n"
                             "menu \"Window\" \"Waterfall Window\"\n"
                             "waitdrawn \"Rawwave Window\" 20\n"
                             "menu \"Window\" \"3D Waterfall\" \"3D Waterfall Window\"\n"
                             // Steady state: the views and their textures made, the caches warm.
                             "waitdrawn \"Rawwave Window\" 60\n"
                          << counts << "waitfile \"" << stop.string() << "\"\n"
                          << counts << "windows\nquit\n";
    const std::string command =
        "cd " + shellQuoted(dir.string()) + " && HOME=" + shellQuoted(home.string()) +
        " XDG_CONFIG_HOME=" + shellQuoted((home / "config").string()) +
        " XDG_DATA_HOME=" + shellQuoted((home / "data").string()) +
        " XDG_RUNTIME_DIR=" + shellQuoted((home / "runtime").string()) +
        " XELO_GUI_SCRIPT=" + shellQuoted(script.string()) + " XELO_HEADLESS=0 " + info.environment +
        "exec xvfb-run -a -s '-screen 0 1280x800x24' sh " + shellQuoted(XELO_WINDOW_MANAGER_SCRIPT) + " " +
        shellQuoted(XELO_PROGRAM) + " --simulate > " + shellQuoted(log.string()) + " 2>&1";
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
    if (cpu.size() != 2) return run;
    const double wall = cpu[1].second - cpu[0].second;
    if (wall <= 0) return run;
    std::vector<double> rates;
    for (const char* w : kCounted) {
        const auto drawn = pairs(out, std::string("GUI: drawn ") + w + " ", "%lf");
        if (drawn.size() != 2) return run;
        rates.push_back((drawn[1].first - drawn[0].first) / wall);
    }
    run.cpuPerSecond = (cpu[1].first - cpu[0].first) / wall;
    run.framesPerSecond = rates[0];
    run.waterfallFramesPerSecond = std::min(rates[1], rates[2]);
    run.ok = true;
    return run;
}

double median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Processor time per frame of `a` over `b`'s, frames counted by `rate`; none when a way drew none.
template <class Rate>
void perFrame(std::vector<double>& into, const Run& a, const Run& b, Rate rate) {
    if (rate(a) > 0 && rate(b) > 0) into.push_back((a.cpuPerSecond / rate(a)) / (b.cpuPerSecond / rate(b)));
}

void BM_RawWaveAndBothWaterfalls(benchmark::State& state) {
    char pattern[] = "/tmp/xelo-screen-bench-XXXXXX";
    const fs::path dir = ::mkdtemp(pattern);
    // Each counter the median of the runs'.
    std::map<std::string, std::vector<double>> runs;
    auto raw = [](const Run& r) { return r.framesPerSecond; };
    auto waterfalls = [](const Run& r) { return r.waterfallFramesPerSecond; };
    for (auto _ : state) {
        const Run one = runOnce(dir, Way::OneSurface);
        const Run serial = runOnce(dir, Way::Serial);
        const Run own = runOnce(dir, Way::Parallel);
        if (!own.ok || !serial.ok || !one.ok) {
            state.SkipWithError(
                "the program did not run its script (see the logs in /tmp/xelo-screen-bench-*)");
            return;
        }
        state.SetIterationTime(kSpanSeconds);
        runs["cpu_pct"].push_back(own.cpuPerSecond * 100);
        runs["serial_cpu_pct"].push_back(serial.cpuPerSecond * 100);
        runs["one_surface_cpu_pct"].push_back(one.cpuPerSecond * 100);
        runs["frames_per_s"].push_back(own.framesPerSecond);
        runs["serial_frames_per_s"].push_back(serial.framesPerSecond);
        runs["one_surface_frames_per_s"].push_back(one.framesPerSecond);
        runs["waterfalls_frames_per_s"].push_back(own.waterfallFramesPerSecond);
        runs["serial_waterfalls_frames_per_s"].push_back(serial.waterfallFramesPerSecond);
        runs["x_one_surface"].push_back(own.cpuPerSecond / one.cpuPerSecond);
        perFrame(runs["x_one_surface_per_frame"], own, one, raw);
        perFrame(runs["x_serial_per_frame"], own, serial, waterfalls);
        runs["x_goal_25fps"].push_back(own.waterfallFramesPerSecond > 0 ? 25.0 / own.waterfallFramesPerSecond : 1e9);
    }
    for (const auto& [name, values] : runs) state.counters[name] = median(values);
    std::error_code ec;
    fs::remove_all(dir, ec);
}

}  // namespace

BENCHMARK(BM_RawWaveAndBothWaterfalls)->Iterations(3)->UseManualTime()->Unit(benchmark::kSecond);
