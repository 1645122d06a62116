// The document commands over and over while the simulated device records: File > New, Save
// Brain Note, Save As..., the note opened again from File > Open Recent, and closed, through
// the program's own script interface. Under the address sanitizer a use of freed memory by a
// worker thread (the recording, the analysis, the auto-saves) ends the program, and the run
// fails; a few of these runs side by side are how such faults are hunted.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/screen_run.h"
#include "tests/support/test_output.h"

namespace {

namespace fs = std::filesystem;

// One statement to the program, by xelo-script, printed as NAME=REPLY.
std::string send(const std::string& name, const std::string& application, const std::string& statement) {
    return "echo \"" + name + "=$(\"$CLIENT\" $'tell application \"" + application + "\"\\n" + statement +
           "\\nend tell')\"\n";
}

std::string menuClick(const std::string& name, const std::string& path) {
    return send(name, "System Events", "click menu item " + path + " of menu bar 1");
}

}  // namespace

TEST(DocumentStress, DocumentCommandsWhileRecordingLeaveNoFaultBehind) {
    const std::string xelo = std::string(XELO_BINARY_DIR) + "/desktop/app/xelo";
    const std::string client = std::string(XELO_BINARY_DIR) + "/tools/xelo-script/xelo-script";
    if (!fs::exists(xelo) || !fs::exists(client) || !programInstalled("dbus-run-session"))
        GTEST_SKIP() << "xelo, xelo-script or dbus-run-session is missing";
    const fs::path dir = testFolder("stress");
    const std::string log = (dir / "xelo.log").string();
    constexpr int kRounds = 12;
    std::string round =
        menuClick("new", "\"New\" of menu \"File\"") + send("save", "Xelo", "save document 1") +
        menuClick("saveas", "\"Save As...\" of menu \"File\"") +
        // The note saved last heads the recent list under its file name.
        "name=$(head -n 1 \"$XDG_STATE_HOME/Xelo/RecentDocuments\" 2>/dev/null)\n"
        "name=${name##*/}\n"
        R"sh(open=$(printf 'tell application "System Events"\nclick menu item "%s" of menu "Open Recent" )sh"
        R"sh(of menu item "Open Recent" of menu "File" of menu bar 1\nend tell' "$name"))sh"
        "\n"
        R"sh(echo "open $name=$("$CLIENT" "$open")")sh"
        "\n" +
        send("close", "Xelo", "close document 1");
    {
        std::ofstream out(dir / "run.sh");
        out << "export HOME=" << shellQuoted(dir.string())
            << " XDG_CONFIG_HOME=" << shellQuoted((dir / "config").string())
            << " XDG_DATA_HOME=" << shellQuoted((dir / "data").string())
            << " XDG_STATE_HOME=" << shellQuoted((dir / "state").string()) << "\n"
            << "CLIENT=" << shellQuoted(client) << " LOG=" << shellQuoted(log) << "\n"
            << lsanOptionsForCommand() << " " << shellQuoted(xelo)
            << " --headless --verbose --simulate > \"$LOG\" 2>&1 &\n"
            << "pid=$!\n"
            << "for i in $(seq 1 300); do grep -q 'Recorded ' \"$LOG\" && break; sleep 0.1; done\n"
            << "for round in $(seq 1 " << kRounds << "); do\n"
            << round << "done\n"
            << send("quit", "Xelo", "quit") << "wait $pid\necho \"exit=$?\"\n";
    }
    int status = -1;
    const std::string output = runCommand(
        "timeout 240 dbus-run-session -- bash " + shellQuoted((dir / "run.sh").string()) + " 2>&1", status);
    const std::string programLog = readTextFile(log);
    EXPECT_EQ(status, 0) << output;
    EXPECT_NE(output.find("exit=0\n"), std::string::npos) << output << programLog;
    EXPECT_EQ(programLog.find("AddressSanitizer"), std::string::npos) << programLog;
    EXPECT_EQ(programLog.find("runtime error"), std::string::npos) << programLog;
    for (const char* reply : {"new=0", "save=0", "saveas=0", ".brainnote=0", "close=0"})
        EXPECT_NE(output.find(reply), std::string::npos) << reply << "\n" << output;
    EXPECT_EQ(output.find("=-"), std::string::npos) << "a command failed:\n" << output;
    fs::remove_all(dir);
}

// The same commands on a screen, with the note windows, the panels and the launch windows
// drawing meanwhile: each round a new note, Save As..., the saved note opened with Open...
// (then recording again), and its window closed.
TEST(DocumentStress, DocumentCommandsOnScreenWhileRecordingLeaveNoFaultBehind) {
    if (!xvfbInstalled()) GTEST_SKIP() << "Xvfb is not available";
    const fs::path dir = testOutputFolder("document") / ("screen-stress-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    constexpr int kRounds = 6;
    std::string commands = "frames 10\n";
    for (int r = 0; r < kRounds; ++r) {
        const std::string name = "stress" + std::to_string(r);
        const std::string path = (dir / name).string();
        commands += "menu \"File\" \"New\"\nframes 3\nmenu \"File\" \"Save As...\"\nanswer 1 \"" + path +
                    "\"\nframes 3\nmenu \"File\" \"Open...\"\nanswer 1 \"" + path +
                    // The opened note plays; recording again, the next save keeps all of it.
                    ".brainnote\"\nframes 3\nmenu \"Transport\" \"Record\"\nframes 2\nclose \"" +
                    name + "\"\nframes 2\nnote round-" + std::to_string(r) + "\n";
    }
    commands += "quit\n";
    int status = -1;
    const std::string output = runXeloOnScreen(dir.string(), "stress", 1024, 768, commands, "--simulate", status, 240);
    EXPECT_EQ(status, 0) << output;
    EXPECT_NE(output.find("GUI: note round-" + std::to_string(kRounds - 1)), std::string::npos) << output;
    EXPECT_EQ(output.find("AddressSanitizer"), std::string::npos) << output;
    EXPECT_EQ(output.find("runtime error"), std::string::npos) << output;
    for (int r = 0; r < kRounds; ++r)
        EXPECT_NE(output.find("Opened " + (dir / ("stress" + std::to_string(r) + ".brainnote")).string()),
                  std::string::npos)
            << r;
    fs::remove_all(dir);
}
