// The phone and the desktop program end to end: xelo (simulated device, sending to the
// phone and publishing levels switched on from its menus by script) and pulvane as two
// processes under one private session bus, with a fresh runtime, configuration and data
// folder (the loopback service directory, no Avahi). The phone's speed slider and the Play
// button of its first touch screen's transport bar reach other programs as Xelo's levels.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/screen_run.h"
#include "tests/support/test_output.h"

namespace fs = std::filesystem;

namespace {

const std::string kBin = XELO_BINARY_DIR;

std::string valuesOf(const std::string& state, const std::string& key) {
    std::istringstream in(state);
    std::string line;
    std::string found;
    while (std::getline(in, line))
        if (line.rfind(key + " ", 0) == 0) found = line.substr(key.size() + 1);
    return found;
}

}  // namespace

TEST(PhoneEndToEnd, TheLinkOpensCarriesXelosBlocksAndThePhonesValuesAndPlayAndThePhoneListensAgainWhenXeloEnds) {
    const std::string xelo = kBin + "/desktop/app/xelo";
    const std::string pulvane = kBin + "/phone/pulvane";
    const std::string client = kBin + "/tools/xelo-script/xelo-script";
    const std::string levels = kBin + "/tools/xelo-levels/xelo-levels";
    for (const std::string& p : {xelo, pulvane, client, levels, std::string("/usr/bin/dbus-run-session")})
        if (!fs::exists(p)) GTEST_SKIP() << p << " is missing";
    const fs::path dir = testFolder("phone end to end");
    for (const char* sub : {"run", "config", "data", "state", "home"}) fs::create_directories(dir / sub);
    fs::permissions(dir / "run", fs::perms::owner_all);
    {
        std::ofstream(dir / "drive.txt") << "waitfor connected 90\n"
                                            "wait 1\n"
                                            "answer alert Continue\n"
                                            "send 0 14 200\n"
                                            "open 6\n"
                                            "wait 1\n"
                                            "bar 3\n"
                                            "wait 3\n"
                                            "dump\n"
                                            "waitfor alert Peer Disconnected!\n"
                                            "answer alert Continue\n"
                                            "waitfor listening 20\n"
                                            "dump\n"
                                            "quit\n";
    }
    const std::string menu = [](const char* item) {
        return std::string("$'tell application \"System Events\"\\nclick menu item \"") + item +
               "\" of menu \"Phone Link\" of menu item \"Phone Link\" of menu \"Window\" of menu bar item \"Window\" of "
               "menu bar 1\\nend tell'";
    }("Phone Link Window");
    // Levels reach other programs only while publishing is on (Port > Distribute ON) and the
    // second pair's frequency switch of the publish window is on.
    const auto port = [](const char* item) {
        return std::string("$'tell application \"System Events\"\\nclick menu item \"") + item +
               "\" of menu \"Port\" of menu bar item \"Port\" of menu bar 1\\nend tell'";
    };
    const auto publishSwitch = [](const char* box) {
        return std::string("$'tell application \"System Events\"\\nclick checkbox \"") + box +
               "\" of window \"Publish Levels\"\\nend tell'";
    };
    const std::string send = [](const char* item) {
        return std::string("$'tell application \"System Events\"\\nclick menu item \"") + item +
               "\" of menu \"Phone Link\" of menu item \"Phone Link\" of menu \"Window\" of menu bar item \"Window\" of "
               "menu bar 1\\nend tell'";
    }("Send Brain Rhythm to Phone");
    {
        std::ofstream script(dir / "run.sh");
        script
            << "set -u\n"
            << "D=" << shellQuoted(dir.string()) << "\n"
            << "export XDG_RUNTIME_DIR=\"$D/run\" XDG_CONFIG_HOME=\"$D/config\" XDG_DATA_HOME=\"$D/data\" "
               "XDG_STATE_HOME=\"$D/state\" HOME=\"$D/home\" XELO_SERVICE_DIRECTORY=loopback XELO_AUDIO=null "
               "XELO_HEADLESS=1\n"
            << "XELO=" << shellQuoted(xelo) << " PULVANE=" << shellQuoted(pulvane)
            << " CLIENT=" << shellQuoted(client) << " LEVELS=" << shellQuoted(levels) << "\n"
            << "\"$XELO\" --headless --simulate --verbose > \"$D/xelo.log\" 2>&1 &\n"
            << "xpid=$!\n"
            << "for i in $(seq 1 600); do grep -q 'Simulated device' \"$D/xelo.log\" && break; sleep 0.1; "
               "done\n"
            << "for i in $(seq 1 100); do r=$(\"$CLIENT\" --to Xelo " << menu
            << " 2>&1) && break; sleep 0.2; done\n"
            << "echo \"window=$r\"\n"
            << "echo \"send=$(\"$CLIENT\" --to Xelo " << send << " 2>&1)\"\n"
            << "echo \"distribute=$(\"$CLIENT\" --to Xelo " << port("Distribute ON") << " 2>&1)\"\n"
            << "echo \"setup=$(\"$CLIENT\" --to Xelo " << port("Publish Set-up...") << " 2>&1)\"\n"
            << "echo \"switch=$(\"$CLIENT\" --to Xelo " << publishSwitch("setLR2F") << " 2>&1)\"\n"
            << "echo \"switch2=$(\"$CLIENT\" --to Xelo " << publishSwitch("setLR2V") << " 2>&1)\"\n"
            << "\"$LEVELS\" --timeout 30 peak2LF > \"$D/levels.txt\" 2>&1 &\n"
            << "lpid=$!\n"
            << "\"$LEVELS\" --timeout 30 peak2LV > \"$D/commands.txt\" 2>&1 &\n"
            << "cpid=$!\n"

            << "\"$PULVANE\" --headless --connect \"$(cat /proc/sys/kernel/hostname)\" --drive "
               "\"$D/drive.txt\" --dump-state "
               "\"$D/state.txt\" > \"$D/pulvane.log\" 2>&1 &\n"
            << "ppid=$!\n"

            // Blocks arrive ten times a second once the link is up: one dump holding them is enough.
            << "for i in $(seq 1 300); do grep -q '^bYb .*[1-9]' \"$D/state.txt\" 2>/dev/null && break; "
               "sleep 0.1; "
               "done\n"
            << "cp \"$D/state.txt\" \"$D/state-connected.txt\" 2>/dev/null\n"
            << "for i in $(seq 1 150); do grep -q '^peak2LF 200$' \"$D/levels.txt\" && break; sleep 0.1; "
               "done\n"
            << "for i in $(seq 1 150); do grep -q '^peak2LV 4$' \"$D/commands.txt\" && break; sleep 0.1; "
               "done\n"
            << "kill -TERM $lpid $cpid 2>/dev/null; wait $lpid $cpid 2>/dev/null\n"
            << "kill -TERM $xpid\n"
            << "wait $xpid\n"
            << "echo \"xelo=$?\"\n"
            << "wait $ppid\n"
            << "echo \"pulvane=$?\"\n";
    }
    int status = -1;
    const std::string output = runCommand(
        "cd " + shellQuoted(dir.string()) + " && " + lsanOptionsForCommand() +
            " timeout 240 dbus-run-session -- bash " + shellQuoted((dir / "run.sh").string()) + " 2>&1",
        status);
    const std::string xeloLog = readTextFile((dir / "xelo.log").string());
    const std::string phoneLog = readTextFile((dir / "pulvane.log").string());
    const std::string connected = readTextFile((dir / "state-connected.txt").string());
    const std::string last = readTextFile((dir / "state.txt").string());
    const std::string levelLines = readTextFile((dir / "levels.txt").string());
    const std::string commandLines = readTextFile((dir / "commands.txt").string());
    const std::string trace = output + "\n--- xelo\n" + xeloLog + "\n--- pulvane\n" + phoneLog;
    EXPECT_NE(output.find("pulvane=0"), std::string::npos) << trace;
    // The desktop's blocks reached the phone.
    const std::string blocks = valuesOf(connected, "bYb");
    EXPECT_NE(blocks.find_first_not_of("0 "), std::string::npos) << connected << trace;
    EXPECT_EQ(valuesOf(connected, "connected"), "1") << connected;
    // The phone's speed slider (index 14) at 200 reached other programs as the level peak2LF.
    EXPECT_NE(("\n" + levelLines).find("\npeak2LF 200\n"), std::string::npos) << levelLines << trace;
    // Play on the touch screen's transport bar (command 4) reached them as the level peak2LV.
    EXPECT_NE(phoneLog.find("Menu click = 3"), std::string::npos) << phoneLog;
    EXPECT_NE(("\n" + commandLines).find("\npeak2LV 4\n"), std::string::npos) << commandLines << trace;
    // Xelo's end: "Peer Disconnected!", and once answered the phone listens again.
    EXPECT_EQ(phoneLog.find("timed out"), std::string::npos) << phoneLog;
    EXPECT_EQ(valuesOf(last, "listening"), "1") << last << trace;
    EXPECT_NE(last.find("Peer Disconnected!"), std::string::npos) << last;
    fs::remove_all(dir);
}
