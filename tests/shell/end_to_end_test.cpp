// The whole program on its own session bus: xelo reads the simulated device headless,
// xelo-script scripts it, and the quit script ends it cleanly.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/screen_run.h"

TEST(XeloProgram, HeadlessXeloReadsTheSimulatorAnswersScriptsAndQuitsCleanly) {
    namespace fs = std::filesystem;
    if (!fs::exists("/usr/bin/dbus-run-session")) GTEST_SKIP() << "dbus-run-session is not installed";
    const std::string xelo = std::string(XELO_BINARY_DIR) + "/desktop/app/xelo";
    const std::string client = std::string(XELO_BINARY_DIR) + "/tools/xelo-script/xelo-script";
    if (!fs::exists(xelo) || !fs::exists(client)) GTEST_SKIP() << "xelo and xelo-script are not built";

    const fs::path dir = fs::temp_directory_path() / ("xelo-e2e-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string log = (dir / "xelo.log").string();
    const std::string script = (dir / "run.sh").string();
    {
        std::ofstream out(script);
        out << "export HOME='" << dir.string() << "' XDG_CONFIG_HOME='" << dir.string()
            << "/config' XDG_DATA_HOME='" << dir.string() << "/data'\n"
            << "'" << xelo << "' --headless --verbose --simulate > '" << log << "' 2>&1 &\n"
            << "pid=$!\n"
            // A few seconds of acquisition: the first report line comes after five.
            << "for i in $(seq 1 150); do grep -q 'Recorded ' '" << log << "' && break; sleep 0.1; done\n"
            << "echo \"activate=$('" << client << "' $'tell application \"Xelo\"\\nactivate\\nend tell')\"\n"
            << "echo \"unknown=$('" << client << "' 'do shell script \"touch " << dir.string()
            << "/owned\"')\"\n"
            << "echo \"quit=$('" << client << "' $'tell application \"Xelo\"\\nquit\\nend tell')\"\n"
            << "wait $pid\n"
            << "echo \"exit=$?\"\n";
    }
    FILE* pipe = popen(("timeout 60 dbus-run-session -- bash '" + script + "' 2>/dev/null").c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe)) output += buffer;
    const int status = pclose(pipe);
    const std::string xeloLog = readTextFile(log);

    EXPECT_EQ(status, 0) << output;
    EXPECT_NE(output.find("activate=0 done\n"), std::string::npos) << output;
    EXPECT_NE(output.find("unknown=-1753 not a script Xelo understands; nothing ran\n"), std::string::npos)
        << output;
    EXPECT_NE(output.find("quit=0 done\n"), std::string::npos) << output;
    EXPECT_NE(output.find("exit=0\n"), std::string::npos) << output << xeloLog;
    EXPECT_FALSE(fs::exists(dir / "owned"));

    EXPECT_NE(xeloLog.find("firstTimeRunAplication"), std::string::npos) << xeloLog;
    EXPECT_NE(xeloLog.find("Modem initialized successfully."), std::string::npos) << xeloLog;
    EXPECT_NE(xeloLog.find("Recorded "), std::string::npos) << xeloLog;
    EXPECT_EQ(xeloLog.find("Recorded 0 samples"), std::string::npos) << xeloLog;
    EXPECT_NE(xeloLog.find("applicationWillTerminate"), std::string::npos) << xeloLog;
    EXPECT_NE(xeloLog.find("Xelo ended"), std::string::npos) << xeloLog;
    fs::remove_all(dir);
}

TEST(XeloProgram, WithoutASessionBusItRunsAndEndsCleanlyOnSigterm) {
    namespace fs = std::filesystem;
    const std::string xelo = std::string(XELO_BINARY_DIR) + "/desktop/app/xelo";
    if (!fs::exists(xelo)) GTEST_SKIP() << "xelo is not built";
    const fs::path dir = fs::temp_directory_path() / ("xelo-nobus-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string log = (dir / "xelo.log").string();
    const std::string script = (dir / "run.sh").string();
    {
        std::ofstream out(script);
        out << "export HOME='" << dir.string() << "' XDG_CONFIG_HOME='" << dir.string()
            << "/config' XDG_DATA_HOME='" << dir.string()
            << "/data' DBUS_SESSION_BUS_ADDRESS='unix:path=" << dir.string() << "/no-bus'\n"
            << "'" << xelo << "' --headless --verbose > '" << log << "' 2>&1 &\n"
            << "pid=$!\n"
            << "for i in $(seq 1 100); do grep -q 'end of applicationDidFinishLaunching' '" << log
            << "' && break; sleep 0.1; done\n"
            << "kill -TERM $pid\n"
            << "wait $pid\n"
            << "echo \"exit=$?\"\n";
    }
    FILE* pipe = popen(("timeout 60 bash '" + script + "' 2>/dev/null").c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe)) output += buffer;
    pclose(pipe);
    const std::string xeloLog = readTextFile(log);
    EXPECT_NE(output.find("exit=0\n"), std::string::npos) << output << xeloLog;
    EXPECT_NE(xeloLog.find("Scripting: no session bus"), std::string::npos) << xeloLog;
    EXPECT_NE(xeloLog.find("applicationWillTerminate"), std::string::npos) << xeloLog;
    EXPECT_NE(xeloLog.find("Xelo ended"), std::string::npos) << xeloLog;
    fs::remove_all(dir);
}
