// The programs side by side on a session bus of their own: the main program's command that
// runs sound instance C starts xelosoundC from where the build puts it, without waiting for
// it; C's own quit leaves the main
// program running; the main program's termination quits C; a note each saves by script
// lands in that program's own folder.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/screen_run.h"
#include "tests/support/test_output.h"

namespace {

namespace fs = std::filesystem;

struct Session {
    fs::path dir;
    std::string output;
    bool ready = false;

    explicit Session(const std::string& body) {
        const fs::path app = fs::path(XELO_BINARY_DIR) / "desktop" / "app";
        const fs::path client = fs::path(XELO_BINARY_DIR) / "tools" / "xelo-script" / "xelo-script";
        if (!fs::exists(app / "xelo") || !fs::exists(app / "xelosoundC") || !fs::exists(client) ||
            !fs::exists("/usr/bin/dbus-run-session"))
            return;
        ready = true;
        dir = testFolder("xelo instances");
        const std::string script = (dir / "run.sh").string();
        {
            std::ofstream out(script);
            out << "export HOME=" << shellQuoted(dir.string()) << " XDG_CONFIG_HOME='" << dir.string()
                << "/config' XDG_DATA_HOME='" << dir.string() << "/data' XDG_STATE_HOME='" << dir.string()
                << "/state'\n"
                << "XELO=" << shellQuoted((app / "xelo").string())
                << " CLIENT=" << shellQuoted(client.string()) << "\n"
                << "CBIN=" << shellQuoted((app / "xelosoundC").string()) << "\n"
                << "c_runs() { pgrep -f \"^$CBIN --headless\" >/dev/null; }\n"
                << "LOG=" << shellQuoted((dir / "xelo.out").string()) << "\n"
                << body;
        }
        const std::string command =
            "timeout 150 dbus-run-session -- bash " + shellQuoted(script) + " 2>/dev/null";
        FILE* pipe = popen(command.c_str(), "r");
        if (!pipe) return;
        char buffer[256];
        while (fgets(buffer, sizeof buffer, pipe)) output += buffer;
        pclose(pipe);
    }
    ~Session() {
        if (!dir.empty()) fs::remove_all(dir);
    }
};

// Waits up to `tenths` tenths of a second for a program to own its bus name (xelo-script
// answers -600 while nobody does).
std::string waitForProgram(const char* program, int tenths) {
    return std::string("for i in $(seq 1 ") + std::to_string(tenths) + "); do \"$CLIENT\" --to " + program +
           " $'tell application \"" + program + "\"\\nactivate\\nend tell' >/dev/null 2>&1 && break; sleep 0.1; done\n";
}

// Whether a program owns its bus name now.
std::string running(const char* program) {
    return std::string("if \"$CLIENT\" --to ") + program + " $'tell application \"" + program +
           "\"\\nactivate\\nend tell' >/dev/null 2>&1; then echo yes; else echo no; fi";
}

}  // namespace

TEST(InstancePrograms, TheMainProgramStartsAndQuitsInstanceCAndEachSavesInItsOwnFolder) {
    Session run(
        "\"$XELO\" --headless > \"$LOG\" 2>&1 &\n"
        "pid=$!\n" +
        waitForProgram("Xelo", 600) +
        "echo \"start=$(\"$CLIENT\" --to Xelo $'tell application \"System Events\"\\nclick menu item \"Start "
        "Xelosound C\" of menu \"Sound\" of menu bar 1\\nend tell')\"\n" +
        // The menu command returns at once; C answers once it has started.
        waitForProgram("XelosoundC", 600) + "echo \"c=$(" + running("XelosoundC") +
        ")\"\n"
        "c_runs && echo c-process\n"
        // Each saves its "Untitled" note by script.
        "\"$CLIENT\" --to Xelo $'tell application \"Xelo\"\\nsave document \"Untitled\"\\nend tell' "
        ">/dev/null\n"
        "\"$CLIENT\" --to XelosoundC $'tell application \"XelosoundC\"\\nsave document \"Untitled\"\\nend "
        "tell' "
        ">/dev/null\n"
        "ls \"$HOME/Documents\" | sed 's/^/main-folder:/'\n"
        "ls \"$HOME/Documents/XelosoundC\" | sed 's/^/c-folder:/'\n"
        // C quits itself: the main program goes on.
        "\"$CLIENT\" --to XelosoundC $'tell application  \"XelosoundC\"\\ntry\\nQuit\\nend try\\nend tell' "
        ">/dev/null\n"
        "for i in $(seq 1 300); do c_runs || break; sleep 0.1; done\n"
        "echo \"c-after-own-quit=$(" +
        running("XelosoundC") +
        ")\"\n"
        "echo \"main-after-c-quit=$(" +
        running("Xelo") +
        ")\"\n"
        // Started again; the main program's termination quits it.
        "\"$CLIENT\" --to Xelo $'tell application \"System Events\"\\nclick menu item \"Start Xelosound C\" "
        "of "
        "menu \"Sound\" of menu bar 1\\nend tell' >/dev/null\n" +
        waitForProgram("XelosoundC", 600) + "echo \"c-again=$(" + running("XelosoundC") +
        ")\"\n"
        "kill -TERM $pid; wait $pid\n"
        "echo \"main-exit=$?\"\n"
        "for i in $(seq 1 300); do c_runs || break; sleep 0.1; done\n"
        "c_runs && echo c-left-running\n"
        "echo done\n");
    if (!run.ready) GTEST_SKIP() << "the programs, xelo-script or dbus-run-session are missing";
    const std::string& out = run.output;
    EXPECT_NE(out.find("start=0"), std::string::npos) << out;
    EXPECT_NE(out.find("c=yes\n"), std::string::npos) << out;
    EXPECT_NE(out.find("c-process\n"), std::string::npos) << out;
    EXPECT_NE(out.find("main-folder:Untitled.brainnote\n"), std::string::npos) << out;
    EXPECT_NE(out.find("c-folder:Untitled.brainnote\n"), std::string::npos) << out;
    EXPECT_NE(out.find("c-after-own-quit=no\n"), std::string::npos) << out;
    EXPECT_NE(out.find("main-after-c-quit=yes\n"), std::string::npos) << out;
    EXPECT_NE(out.find("c-again=yes\n"), std::string::npos) << out;
    EXPECT_NE(out.find("main-exit=0\n"), std::string::npos) << out;
    EXPECT_EQ(out.find("c-left-running"), std::string::npos) << out;
    EXPECT_NE(out.find("done\n"), std::string::npos) << out;
}

// Each program opens the other's note, both running on one session bus: the main program
// and C each save their "Untitled" note by script; then C opens the main program's note
// and the main program C's, side by side, and both go on answering.
TEST(InstancePrograms, EachOpensTheNoteTheOtherSavedSideBySideOnOneBus) {
    Session run(
        "\"$XELO\" --headless > \"$LOG\" 2>&1 &\n"
        "pid=$!\n" +
        waitForProgram("Xelo", 600) +
        "\"$CLIENT\" --to Xelo $'tell application \"System Events\"\\nclick menu item \"Start Xelosound C\" of "
        "menu \"Sound\" of menu bar 1\\nend tell' >/dev/null\n" +
        waitForProgram("XelosoundC", 600) +
        "echo \"main-save=$(\"$CLIENT\" --to Xelo $'tell application \"Xelo\"\\nsave document \"Untitled\"\\nend "
        "tell')\"\n"
        "echo \"c-save=$(\"$CLIENT\" --to XelosoundC $'tell application \"XelosoundC\"\\nsave document "
        "\"Untitled\"\\nend tell')\"\n"
        "kill -TERM $pid; wait $pid\n"
        "for i in $(seq 1 300); do c_runs || break; sleep 0.1; done\n"
        "MAINNOTE=\"$HOME/Documents/Untitled.brainnote\" CNOTE=\"$HOME/Documents/XelosoundC/Untitled.brainnote\"\n"
        "ls \"$MAINNOTE\" \"$CNOTE\" | sed 's/^/saved:/'\n"
        // Side by side: C with the main program's note, the main program with C's.
        "\"$CBIN\" --headless \"$MAINNOTE\" > \"$HOME/c.out\" 2>&1 &\n"
        "cpid=$!\n"
        "\"$XELO\" --headless \"$CNOTE\" > \"$HOME/main.out\" 2>&1 &\n"
        "mpid=$!\n" +
        waitForProgram("Xelo", 600) + waitForProgram("XelosoundC", 600) +
        "echo \"both: main=$(" + running("Xelo") + ") c=$(" + running("XelosoundC") + ")\"\n"
        "kill -TERM $mpid; wait $mpid; kill -TERM $cpid 2>/dev/null; wait $cpid\n"
        "sed 's/^/c-said:/' \"$HOME/c.out\"\n"
        "sed 's/^/main-said:/' \"$HOME/main.out\"\n"
        "echo done\n");
    if (!run.ready) GTEST_SKIP() << "the programs, xelo-script or dbus-run-session are missing";
    const std::string& out = run.output;
    EXPECT_NE(out.find("main-save=0"), std::string::npos) << out;
    EXPECT_NE(out.find("c-save=0"), std::string::npos) << out;
    const std::string mainNote = (run.dir / "Documents" / "Untitled.brainnote").string();
    const std::string cNote = (run.dir / "Documents" / "XelosoundC" / "Untitled.brainnote").string();
    EXPECT_NE(out.find("saved:" + mainNote + "\n"), std::string::npos) << out;
    EXPECT_NE(out.find("saved:" + cNote + "\n"), std::string::npos) << out;
    EXPECT_NE(out.find("both: main=yes c=yes\n"), std::string::npos) << out;
    EXPECT_NE(out.find("c-said:Opened " + mainNote + "\n"), std::string::npos) << out;
    EXPECT_NE(out.find("main-said:Opened " + cNote + "\n"), std::string::npos) << out;
    EXPECT_EQ(out.find("Could not open"), std::string::npos) << out;
    EXPECT_NE(out.find("done\n"), std::string::npos) << out;
}
