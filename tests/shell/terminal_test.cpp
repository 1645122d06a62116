// What the person at the terminal sees of a headless xelo: the short story by default,
// the log unchanged with --verbose, plain reasons and exit status 1 when nothing that
// was asked for could be opened.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/screen_run.h"
#include "tests/support/test_output.h"

namespace fs = std::filesystem;

namespace {

bool hasLine(const std::string& text, const std::string& line) {
    std::istringstream in(text);
    std::string l;
    while (std::getline(in, l))
        if (l == line) return true;
    return false;
}

// One run of xelo with its own home, log folder and no session bus, headless also where the
// developer running the tests has a display.
class Terminal : public ::testing::Test {
  protected:
    void SetUp() override {
        xelo = builtProgram();
        if (!fs::exists(xelo)) GTEST_SKIP() << "xelo is not built";
        dir = testFolder(std::string("terminal-") +
                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    }
    void TearDown() override {
        if (!dir.empty()) fs::remove_all(dir);
    }

    // Runs xelo with the arguments and returns its exit status. With `until`, once the
    // terminal shows each of those texts the program is asked to end with SIGTERM, as a person would
    // press Ctrl-C having seen it; without, it is to end by itself. Five minutes stop a hung
    // run (a loaded machine starts the sanitized program slowly). Standard output and error
    // go to out and err, or both to out when merged.
    int run(const std::string& arguments, const std::vector<std::string>& until = {}, bool merged = false) {
        const std::string command =
            "cd " + shellQuoted(dir.string()) + " && exec env HOME=" + shellQuoted(dir.string()) +
            " XDG_CONFIG_HOME=" + shellQuoted((dir / "config").string()) +
            " XDG_DATA_HOME=" + shellQuoted((dir / "data").string()) +
            " XDG_STATE_HOME=" + shellQuoted((dir / "state").string()) +
            " DBUS_SESSION_BUS_ADDRESS=" + shellQuoted("unix:path=" + (dir / "no-bus").string()) +
            " XELO_HEADLESS=1 timeout --preserve-status -s TERM 300 " + shellQuoted(xelo.string()) + " " +
            arguments + " > out" + (merged ? " 2>&1" : " 2> err");
        fs::remove(dir / "out");
        fs::remove(dir / "err");
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        int status = -1;
        if (pid < 0) return -1;
        bool ended = false;
        if (!until.empty()) {
            for (;;) {
                if (::waitpid(pid, &status, WNOHANG) == pid) {
                    ended = true;
                    break;
                }
                const std::string shown = readTextFile(dir / "out") + readTextFile(dir / "err");
                if (std::all_of(until.begin(), until.end(), [&](const std::string& text) {
                        return shown.find(text) != std::string::npos;
                    }))
                    break;
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
            if (!ended) ::kill(pid, SIGTERM);
        }
        if (!ended) ::waitpid(pid, &status, 0);
        out = readTextFile(dir / "out");
        err = readTextFile(dir / "err");
        log = readTextFile(dir / "state" / "Xelo" / "xelo.log");
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    fs::path xelo, dir;
    std::string out, err, log;
};

}  // namespace

TEST_F(Terminal, WhenNothingAskedForOpensItSaysWhyAndEndsWithStatusOne) {
    const fs::path note = dir / "missing.brainnote";
    const fs::path port = dir / "no-such-port";
    fs::create_directories(dir / "folder.brainnote");
    EXPECT_EQ(run(shellQuoted(note.string()) + " " + shellQuoted((dir / "folder.brainnote").string()) +
                  " --port " + shellQuoted(port.string())),
              1)
        << out << err;
    EXPECT_TRUE(hasLine(err, "Could not open " + note.string() + ": no such file")) << err;
    EXPECT_TRUE(hasLine(
        err, "Could not open " + (dir / "folder.brainnote").string() + ": a folder, not a brain note"))
        << err;
    EXPECT_TRUE(hasLine(err, "Could not open the device on " + port.string() + ": no such file")) << err;
    EXPECT_TRUE(hasLine(err, "Nothing that Xelo was asked to open could be opened; it ends.")) << err;
    EXPECT_TRUE(hasLine(out, "Xelo ended")) << out;
    // The errors are in the log too.
    EXPECT_NE(log.find("Could not open the device on " + port.string() + ": no such file\n"),
              std::string::npos);
}

TEST_F(Terminal, OneThingOpenedKeepsItRunningUntilAskedToEnd) {
    const fs::path note =
        fs::path(XELO_SOURCE_DIR) / "tests" / "document" / "fixtures" / "reference-50115.brainnote";
    const fs::path port = dir / "no-such-port";
    EXPECT_EQ(run(shellQuoted(note.string()) + " --port " + shellQuoted(port.string()),
                  {"Opened ", "Could not open the device"}),
              0)
        << out << err;
    EXPECT_TRUE(hasLine(out, "Opened " + note.string())) << out;
    EXPECT_TRUE(hasLine(err, "Could not open the device on " + port.string() + ": no such file")) << err;
    EXPECT_EQ(err.find("Nothing that Xelo"), std::string::npos) << err;
    EXPECT_TRUE(hasLine(out, "Xelo ended")) << out;
}

// A brain note with a recording leaves the transport playing it: the device opens but
// nothing reads it, and the terminal says so instead of a count that never moves.
TEST_F(Terminal, ADeviceOpenedBesideABrainNoteIsReportedAsNotBeingRead) {
    const fs::path note =
        fs::path(XELO_SOURCE_DIR) / "tests" / "document" / "fixtures" / "bigendian-40605.brainnote";
    EXPECT_EQ(run(shellQuoted(note.string()) + " --simulate", {"not being read"}), 0) << out << err;
    EXPECT_NE(out.find("opened: "), std::string::npos) << out;
    EXPECT_NE(out.find(" is open but not being read: the transport plays the brain note"), std::string::npos)
        << out;
    // Alone, the device is read and nothing of the kind is said (it would be said as the
    // device opens).
    EXPECT_EQ(run("--simulate", {"samples per second"}), 0) << out << err;
    EXPECT_EQ(out.find("not being read"), std::string::npos) << out;
}

TEST_F(Terminal, TheDefaultIsTheShortStoryAndVerboseAddsTheLogLinesUnchanged) {
    EXPECT_EQ(run("--simulate", {"samples per second"}), 0) << out << err;
    const std::string logPath = (dir / "state" / "Xelo" / "xelo.log").string();
    EXPECT_TRUE(hasLine(out, "Xelo 5.1.1.5: the log is in " + logPath + " (--verbose shows it here too)"))
        << out;
    EXPECT_NE(out.find("opened: 120 samples per second\n"), std::string::npos) << out;
    EXPECT_TRUE(
        hasLine(out, "Level notifications off (a brain note saved with publishing on switches them on)"))
        << out;
    EXPECT_TRUE(hasLine(out, "Xelo ended")) << out;
    EXPECT_TRUE(err.empty()) << err;
    // The program's own lines stay out of the terminal but are all in the log.
    for (const char* line :
         {"firstTimeRunAplication", "Modem initialized successfully.", "applicationWillTerminate"}) {
        EXPECT_FALSE(hasLine(out, line)) << line;
        EXPECT_TRUE(hasLine(log, line)) << line;
    }
    // Every terminal line is in the log as well.
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) EXPECT_TRUE(hasLine(log, line)) << line;
    // A pseudo-terminal has no modem lines: that is no error.
    EXPECT_EQ(log.find("Error asserting DTR"), std::string::npos) << log;
    EXPECT_NE(log.find("No modem lines on /dev/pts/"), std::string::npos) << log;

    // --verbose: the terminal shows everything the log holds, in the same order.
    EXPECT_EQ(run("--verbose --simulate", {"samples per second"}, true), 0) << out;
    EXPECT_EQ(out, log);
    EXPECT_TRUE(hasLine(out, "firstTimeRunAplication"));
    EXPECT_TRUE(hasLine(out, "Xelo 5.1.1.5: the log is in " + logPath)) << out;
}

// What saves killed mid-write left beside the program's own files goes at the next start;
// the user's files, and names that are not the program's, stay.
TEST_F(Terminal, TemporaryFilesOfSavesCutShortGoAtStart) {
    const fs::path backups = dir / "data" / "Xelo" / "XeloBackups";
    const fs::path documents = dir / "Documents";
    const fs::path preferences = dir / "config" / "Xelo";
    for (const fs::path& folder : {backups, documents, preferences}) fs::create_directories(folder);
    const fs::path leftovers[] = {backups / "CH2DATA.xelo.Ab12Cd", backups / "XeloBackupSet.q9W8e7",
                                  documents / "Untitled.brainnote.XyZ123",
                                  preferences / "Xelo Paired Phones.a1b2c3"};
    const fs::path kept[] = {backups / "CH2DATA.xelo", backups / "notes.backup1", documents / "report.backup",
                             documents / "Untitled.brainnote", documents / "photo.jpg.Ab12Cd"};
    for (const fs::path& file : leftovers) std::ofstream(file) << "cut short";
    for (const fs::path& file : kept) std::ofstream(file) << "kept";
    EXPECT_EQ(run("--simulate", {"samples per second"}), 0) << out << err;
    for (const fs::path& file : leftovers) EXPECT_FALSE(fs::exists(file)) << file;
    for (const fs::path& file : kept) EXPECT_TRUE(fs::exists(file)) << file;
    EXPECT_NE(log.find("Removed 4 temporary files that saves cut short had left"), std::string::npos) << log;
}
