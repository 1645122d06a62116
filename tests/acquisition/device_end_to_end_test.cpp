// The whole program against the device simulator run as a program of its own: xelo reads
// the device headless through --port, the device is unplugged (the simulator ends, its
// terminal hangs up) and plugged in again on the same path, and a termination signal
// ends the program promptly. The simulator sends one known record over and over, so
// every report of the last samples shows whether the records stayed whole.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/screen_run.h"
#include "tests/support/test_output.h"

namespace {

#if defined(__SANITIZE_THREAD__)
constexpr bool kThreadSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
constexpr bool kThreadSanitizer = true;
#else
constexpr bool kThreadSanitizer = false;
#endif
#else
constexpr bool kThreadSanitizer = false;
#endif

// The value of "name=N" on a line of its own in the script's output; -1 when missing.
long valueOf(const std::string& output, const std::string& name) {
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind(name + "=", 0) == 0) return std::strtol(line.c_str() + name.size() + 1, nullptr, 10);
    return -1;
}

// The numbers that follow each `marker` in the text, in order.
std::vector<long> numbersAfter(const std::string& text, const std::string& marker) {
    std::vector<long> numbers;
    for (size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at + 1))
        numbers.push_back(std::strtol(text.c_str() + at + marker.size(), nullptr, 10));
    return numbers;
}

TEST(XeloDevice, HeadlessPortReadsTheDeviceAcrossAnUnplugAndEndsPromptly) {
    namespace fs = std::filesystem;
    const std::string xelo = std::string(XELO_BINARY_DIR) + "/desktop/app/xelo";
    const std::string sim = std::string(XELO_BINARY_DIR) + "/tools/eeg-sim/eeg-sim";
    if (!fs::exists(xelo) || !fs::exists(sim)) GTEST_SKIP() << "xelo and eeg-sim are not built";

    const fs::path dir = testFolder("unplug");
    const std::string log = (dir / "xelo.log").string();
    const std::string script = (dir / "run.sh").string();
    // Slower under the thread sanitizer; the bounds stay those of a person waiting.
    const int resumeLimitMs = kThreadSanitizer ? 9000 : 5000;
    const int endLimitMs = kThreadSanitizer ? 4000 : 2000;
    {
        std::ofstream out(script);
        out << "d=" << shellQuoted(dir.string()) << "\n"
            << "log=" << shellQuoted(log) << "\n"
            << "export HOME=\"$d\" XDG_CONFIG_HOME=\"$d/config\" XDG_DATA_HOME=\"$d/data\" "
               "XDG_STATE_HOME=\"$d/state\" DBUS_SESSION_BUS_ADDRESS=\"unix:path=$d/no-bus\"\n"
            << "printf '100 -200 300 -400\\n' > \"$d/samples\"\n"
            << "ms() { echo $(( $(date +%s%N) / 1000000 )); }\n"
            << "wait_for() { for i in $(seq 1 $2); do grep -q \"$1\" \"$log\" && return 0; sleep 0.1; done; "
               "return 1; }\n"
            << "start_device() {\n"
            << "  " << shellQuoted(sim)
            << " --link \"$d/device\" --rate 240 --file \"$d/samples\" > \"$d/sim$1.out\" 2>&1 &\n"
            << "  simpid=$!\n"
            << "  for i in $(seq 1 100); do [ -e \"$d/device\" ] && break; sleep 0.05; done\n"
            << "}\n"
            << "start_device 1\n"
            << shellQuoted(xelo) << " --headless --verbose --port \"$d/device\" > \"$log\" 2>&1 &\n"
            << "pid=$!\n"
            << "wait_for 'Recorded [1-9]' 300 && echo first=1\n"
            // Unplugged: the simulator ends and takes its terminal with it.
            << "kill -TERM $simpid; wait $simpid\n"
            << "t=$(ms)\n"
            << "wait_for 'Device disconnected' 100 && echo disconnected=$(( $(ms) - t ))\n"
            << "sleep 1\n"
            << "start_device 2\n"
            << "t=$(ms)\n"
            << "wait_for 'Device reopened' 300 && echo reopened=$(( $(ms) - t ))\n"
            // A progress line after the reopen shows the count going on.
            << "for i in $(seq 1 150); do\n"
            << "  awk '/Device reopened/ {f = 1} f && /Recorded [0-9]+ samples/ {n++} END {exit !(n >= 1)}' "
               "\"$log\" && break\n"
            << "  sleep 0.1\n"
            << "done\n"
            << "t=$(ms)\n"
            << "kill -TERM $pid\n"
            << "for i in $(seq 1 150); do kill -0 $pid 2>/dev/null || break; sleep 0.02; done\n"
            << "echo ended=$(( $(ms) - t ))\n"
            << "kill -0 $pid 2>/dev/null && { echo hung=1; kill -KILL $pid; }\n"
            << "wait $pid\n"
            << "echo exit=$?\n"
            << "kill -TERM $simpid; wait $simpid\n";
    }
    int status = 0;
    const std::string output = runCommand("timeout 150 bash " + shellQuoted(script) + " 2>&1", status);
    const std::string xeloLog = readTextFile(log);
    const std::string context = output + "\n--- xelo ---\n" + xeloLog;

    EXPECT_EQ(valueOf(output, "first"), 1) << context;
    EXPECT_GE(valueOf(output, "disconnected"), 0) << "the hang-up was not noticed\n" << context;
    EXPECT_LE(valueOf(output, "disconnected"), 1000) << context;
    EXPECT_NE(xeloLog.find("device disconnected"), std::string::npos) << context;
    const long reopened = valueOf(output, "reopened");
    EXPECT_GE(reopened, 0) << "the device was never reopened\n" << context;
    EXPECT_LE(reopened, resumeLimitMs) << context;

    // The count froze while the device was away and went on after it came back.
    const size_t gone = xeloLog.find("Device disconnected");
    const size_t back = xeloLog.find("Device reopened");
    if (gone != std::string::npos && back != std::string::npos) {
        const std::vector<long> before = numbersAfter(xeloLog.substr(0, gone), "Recorded ");
        const std::vector<long> after = numbersAfter(xeloLog.substr(back), "Recorded ");
        ASSERT_FALSE(before.empty()) << context;
        ASSERT_FALSE(after.empty()) << context;
        EXPECT_GT(after.back(), before.back()) << context;
    }
    // Every record arrived whole: each report shows the one record the device sends (the
    // default channel configuration keeps two channels).
    size_t reports = 0;
    for (size_t at = xeloLog.find("last CH1 "); at != std::string::npos;
         at = xeloLog.find("last CH1 ", at + 1)) {
        const size_t end = xeloLog.find(" CH3 ", at);
        EXPECT_EQ(xeloLog.substr(at, end - at), "last CH1 100 CH2 -200") << context;
        ++reports;
    }
    EXPECT_GE(reports, 2u) << context;

    EXPECT_EQ(output.find("hung=1"), std::string::npos) << "SIGTERM did not end the program\n" << context;
    const long ended = valueOf(output, "ended");
    EXPECT_GE(ended, 0) << context;
    EXPECT_LE(ended, endLimitMs) << context;
    EXPECT_EQ(valueOf(output, "exit"), 0) << context;
    EXPECT_NE(xeloLog.find("Xelo ended"), std::string::npos) << context;
    EXPECT_EQ(xeloLog.find("ThreadSanitizer"), std::string::npos) << context;
    fs::remove_all(dir);
}

}  // namespace
