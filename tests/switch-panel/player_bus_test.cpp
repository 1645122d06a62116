// The whole program on a private session bus of its own: xelo reads the simulated device
// headless and plays a brain note holding a 10 Hz sine whose BS4 plays when over its
// warning level; the panel is opened through the menus by event script, and a fake
// outside player counts the Play commands that reach it through MPRIS.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "desktop/acquisition/AMSerialPort.h"
#include "desktop/acquisition/globals.h"
#include "desktop/brainstate/globals.h"
#include "desktop/document/document.h"
#include "desktop/document/format.h"
#include "desktop/document/hooks.h"
#include "desktop/settings/groups.h"
#include "tests/support/private_bus.h"
#include "tests/support/screen_run.h"
#include "tests/support/sine_recording.h"
#include "tests/support/test_output.h"
#include "tests/switch-panel/fake_player.h"

namespace fs = std::filesystem;

namespace {

std::string menuClick(const std::vector<std::string>& path) {
    std::string s = "tell application \"System Events\"\nclick menu item \"" + path.back() + "\"";
    for (size_t i = path.size() - 1; i-- > 0;) {
        s += " of menu \"" + path[i] + "\"";
        if (i > 0) s += " of menu item \"" + path[i] + "\"";
    }
    return s + " of menu bar 1\nend tell";
}

}  // namespace

TEST(SwitchPanelPlayerBus, BS4OfATenHertzSineSendsOnePlayPerHold) {
    if (!fs::exists("/usr/bin/dbus-daemon")) GTEST_SKIP() << "dbus-daemon is not installed";
    const std::string xelo = std::string(XELO_BINARY_DIR) + "/desktop/app/xelo";
    const std::string client = std::string(XELO_BINARY_DIR) + "/tools/xelo-script/xelo-script";
    if (!fs::exists(xelo) || !fs::exists(client)) GTEST_SKIP() << "xelo and xelo-script are not built";
    const fs::path dir = testFolder("player");
    fs::create_directories(dir / "backups");

    // The brain note: BS4 of CH 1 plays when over its warning level.
    settings::registerSettingsGroups();
    documentHooks().backupsFolder = [&] { return (dir / "backups").string(); };
    documentHooks().preferencesFolder = [&] { return dir.string(); };
    initbrainSWX();
    brainSWX[0][bsw::BrainSWModeX + 3].setI(2);
    WarningValueBS[0][3] = 8.0f;  // passed once nine of the counted rows hold BS4
    // The sine, which the program plays when it opens the note.
    recordTenHertzMinute();
    // A brain note by its own extension (a ".xelo" file is an older version's recorded data).
    const std::string note = (dir / "play.brainnote").string();
    {
        Xelo4DrawDocument document;
        DocumentError error;
        ASSERT_TRUE(document.saveToFile(note, Xelo4DrawDocumentType, &error)) << error.localizedFailureReason;
    }

    PrivateBus bus;
    ASSERT_TRUE(bus.start());
    auto player = FakeMprisPlayer::start("org.mpris.MediaPlayer2.fakeplayer");
    ASSERT_NE(player, nullptr);

    const std::string log = (dir / "xelo.log").string();
    const std::string script = (dir / "run.sh").string();
    auto send = [&](const std::string& text) {
        std::string quoted;
        for (char c : text)
            quoted += c == '\n' ? std::string("\\n") : c == '\'' ? std::string("\\'") : std::string(1, c);
        return shellQuoted(client) + " $'" + quoted + "'\n";
    };
    {
        std::ofstream out(script);
        out << "export HOME=" << shellQuoted(dir.string()) << " XDG_CONFIG_HOME='" << dir.string()
            << "/config' XDG_DATA_HOME='" << dir.string() << "/data'\n"
            << shellQuoted(xelo) << " --headless --verbose --simulate " << shellQuoted(note) << " > "
            << shellQuoted(log) << " 2>&1 &\n"
            << "pid=$!\n"
            << "for i in $(seq 1 150); do grep -q 'Recorded ' " << shellQuoted(log)
            << " && break; sleep 0.1; done\n"
            << send(menuClick({"Window", "Other Windows", "Brain-State Switch Panel"})) << "sleep 20\n"
            << send("tell application \"Xelo\"\nquit\nend tell") << "wait $pid\n"
            << "echo \"exit=$?\"\n";
    }
    int status = -1;
    const std::string output = runCommand("timeout 90 bash " + shellQuoted(script) + " 2>&1", status);
    const std::string xeloLog = readTextFile(log);
    SCOPED_TRACE(output + xeloLog);
    EXPECT_NE(output.find("exit=0\n"), std::string::npos);
    EXPECT_NE(xeloLog.find("playiTune"), std::string::npos);

    // The level climbs a row a tick (about 3 s to pass 8); then each Play is held for 16
    // ticks (4.8 s): over 20 s at least two, at most five, never closer.
    const auto calls = player->calls();
    int plays = 0;
    std::chrono::steady_clock::time_point last{};
    for (const auto& c : calls) {
        if (c.method != "Play") continue;
        if (plays > 0) {
            EXPECT_GE(std::chrono::duration<double>(c.at - last).count(), 4.5);
        }
        last = c.at;
        ++plays;
    }
    EXPECT_GE(plays, 2);
    EXPECT_LE(plays, 5);
    player.reset();
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
    fs::remove_all(dir);
}
