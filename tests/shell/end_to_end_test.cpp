// The whole program on its own session bus: xelo reads the simulated device headless,
// xelo-script scripts it, and the quit script ends it cleanly.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/headless_session.h"
#include "tests/support/screen_run.h"

namespace {

namespace fs = std::filesystem;
using Session = HeadlessSession;

}  // namespace

TEST(XeloProgram, HeadlessXeloReadsTheSimulatorAnswersScriptsAndQuitsCleanly) {
    Session run("xelo-e2e", true,
                "\"$XELO\" --headless --verbose --simulate > \"$LOG\" 2>&1 &\n"
                "pid=$!\n"
                    // A few seconds of acquisition: the first report line comes after five.
                    + waitForLog("Recorded ", 150) +
                    "echo \"activate=$(\"$CLIENT\" $'tell application \"Xelo\"\\nactivate\\nend tell')\"\n"
                    "echo \"unknown=$(\"$CLIENT\" 'do shell script \"touch '\"$HOME\"'/owned\"')\"\n"
                    "echo \"quit=$(\"$CLIENT\" $'tell application \"Xelo\"\\nquit\\nend tell')\"\n"
                    "[ -e \"$HOME/owned\" ] && echo owned\n"
                    "wait $pid\n"
                    "echo \"exit=$?\"\n");
    if (!run.ready) GTEST_SKIP() << "xelo, xelo-script or dbus-run-session is missing";
    const std::string& output = run.output;
    const std::string& xeloLog = run.log;
    EXPECT_EQ(run.status, 0) << output;
    EXPECT_NE(output.find("activate=0 done\n"), std::string::npos) << output;
    EXPECT_NE(output.find("unknown=-1753 not a script Xelo understands; nothing ran\n"), std::string::npos)
        << output;
    EXPECT_NE(output.find("quit=0 done\n"), std::string::npos) << output;
    EXPECT_NE(output.find("exit=0\n"), std::string::npos) << output << xeloLog;
    EXPECT_EQ(output.find("owned"), std::string::npos);

    EXPECT_NE(xeloLog.find("firstTimeRunAplication"), std::string::npos) << xeloLog;
    EXPECT_NE(xeloLog.find("Modem initialized successfully."), std::string::npos) << xeloLog;
    EXPECT_NE(xeloLog.find("Recorded "), std::string::npos) << xeloLog;
    EXPECT_EQ(xeloLog.find("Recorded 0 samples"), std::string::npos) << xeloLog;
    EXPECT_NE(xeloLog.find("applicationWillTerminate"), std::string::npos) << xeloLog;
    EXPECT_NE(xeloLog.find("Xelo ended"), std::string::npos) << xeloLog;
}

TEST(XeloProgram, WithoutASessionBusItRunsAndEndsCleanlyOnSigterm) {
    Session run("xelo-nobus", false,
                "export DBUS_SESSION_BUS_ADDRESS=\"unix:path=$HOME/no-bus\"\n"
                "\"$XELO\" --headless --verbose > \"$LOG\" 2>&1 &\n"
                "pid=$!\n" +
                    waitForLog("end of applicationDidFinishLaunching", 100) +
                    "kill -TERM $pid\n"
                    "wait $pid\n"
                    "echo \"exit=$?\"\n");
    if (!run.ready) GTEST_SKIP() << "xelo is not built";
    EXPECT_NE(run.output.find("exit=0\n"), std::string::npos) << run.output << run.log;
    EXPECT_NE(run.log.find("Scripting: no session bus"), std::string::npos) << run.log;
    EXPECT_NE(run.log.find("applicationWillTerminate"), std::string::npos) << run.log;
    EXPECT_NE(run.log.find("Xelo ended"), std::string::npos) << run.log;
}

TEST(XeloProgram, ScriptsMakeSetAlignAndSaveBoxesOfTheFrontBrainNote) {
    auto send = [](const char* name, const std::string& statement) {
        return std::string("echo \"") + name + "=$(\"$CLIENT\" $'tell application \"Xelo\"\\n" + statement +
               "\\nend tell')\"\n";
    };
    Session run(
        "xelo-boxes", true,
        "\"$XELO\" --headless --verbose > \"$LOG\" 2>&1 &\n"
        "pid=$!\n" +
            waitForLog("end of applicationDidFinishLaunching", 150) +
            send("make",
                 "make new box at end of front document with properties {fill color:{65535, 0, 50400}, x "
                 "position:  40, y position:78, width:19, height:177}") +
            send("rhythm", "set brain rhythm of box 1 of front document to alpha") +
            send("align", "align boxes 1 thru 2 of front document to right edges") +
            send("missing", "set brain rhythm of box 3 of front document to alpha") +
            send("save", "save document 1") +
            "cp \"$HOME/Documents/Untitled.brainnote\" \"$HOME/saved\" 2>/dev/null\n" + send("quit", "quit") +
            "wait $pid\n"
            "echo \"exit=$?\"\n");
    if (!run.ready) GTEST_SKIP() << "xelo, xelo-script or dbus-run-session is missing";
    for (const char* line : {"make=0 done\n", "rhythm=0 done\n", "align=0 done\n",
                             "missing=-1728 no such document or window\n", "save=0 done\n", "exit=0\n"})
        EXPECT_NE(run.output.find(line), std::string::npos) << line << run.output << run.log;

    // The saved note holds the box and the alpha box the rhythm made, aligned on the first
    // one's right edge (59 - 52 = 7).
    const std::string note = readTextFile((run.dir / "saved").string());
    EXPECT_NE(note.find("{{40, 78}, {19, 177}}"), std::string::npos) << note.substr(0, 2000);
    EXPECT_NE(note.find("{{7, 78}, {52, 177}}"), std::string::npos) << note.substr(0, 2000);
    size_t boxes = 0;
    for (size_t at = note.find("= Rectangle;"); at != std::string::npos;
         at = note.find("= Rectangle;", at + 1))
        ++boxes;
    EXPECT_EQ(boxes, 2u);
}
