// The program left alone: `xelo --headless --simulate` with MIDI, the outputs and the level
// notifications off (a fresh account), measured over five seconds once it has started.
// Prints the share of one core it used as cpu_pct, that share over the 2 % goal as
// x_goal_2pct, how often its threads woke up as wakeups_per_s and that over the goal of 150
// a second as x_goal_150_wakeups.
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace {

struct Usage {
    double cpuSeconds = 0;
    double wakeups = 0;
};

// Time on a core (from the scheduler's own count, in nanoseconds) and voluntary context
// switches, summed over the process's threads.
Usage usageOf(pid_t pid) {
    Usage u;
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR* dir = ::opendir(tasks.c_str());
    if (!dir) return u;
    while (dirent* e = ::readdir(dir)) {
        if (e->d_name[0] == '.') continue;
        const std::string task = tasks + "/" + e->d_name;
        std::ifstream sched(task + "/schedstat");
        double ns = 0;
        if (sched >> ns) u.cpuSeconds += ns * 1e-9;
        std::ifstream status(task + "/status");
        std::string line;
        while (std::getline(status, line))
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0) u.wakeups += std::stod(line.substr(24));
    }
    ::closedir(dir);
    return u;
}

void BM_HeadlessSimulateIdle(benchmark::State& state) {
    char pattern[] = "/tmp/xelo-idle-bench-XXXXXX";
    const std::filesystem::path home = ::mkdtemp(pattern);
    constexpr double kSeconds = 5.0;
    for (auto _ : state) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::setenv("HOME", home.c_str(), 1);
            ::unsetenv("DISPLAY");
            const int null = ::open("/dev/null", O_RDWR);
            ::dup2(null, 0), ::dup2(null, 1), ::dup2(null, 2);
            ::execl(XELO_PROGRAM, XELO_PROGRAM, "--headless", "--simulate", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        if (pid < 0) {
            state.SkipWithError("could not start the program");
            break;
        }
        std::this_thread::sleep_for(std::chrono::seconds(3));  // start-up is not idling
        const Usage before = usageOf(pid);
        const auto start = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(std::chrono::duration<double>(kSeconds));
        const Usage after = usageOf(pid);
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        int status = 0;
        const bool running = ::waitpid(pid, &status, WNOHANG) == 0;
        ::kill(pid, SIGTERM);
        ::waitpid(pid, &status, 0);
        if (!running || after.cpuSeconds == 0) {
            state.SkipWithError("the program did not keep running");
            break;
        }
        state.SetIterationTime(wall);
        const double share = (after.cpuSeconds - before.cpuSeconds) / wall;
        state.counters["cpu_pct"] = share * 100.0;
        state.counters["x_goal_2pct"] = share / 0.02;
        state.counters["wakeups_per_s"] = (after.wakeups - before.wakeups) / wall;
        state.counters["x_goal_150_wakeups"] = state.counters["wakeups_per_s"].value / 150.0;
    }
    std::error_code ec;
    std::filesystem::remove_all(home, ec);
}

}  // namespace

BENCHMARK(BM_HeadlessSimulateIdle)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
