// The program entry of every build: the main program and the three sound instances run the
// same entry with their own edition (desktop/instances), chosen before anything else runs.
//
//   xelo [--headless] [--verbose] [--simulate [--signal HZ[:UV],...] | --port PATH] [BRAIN-NOTE ...]
//
// --headless   no windows, even when a display exists
// --verbose    the log on the terminal too (it always goes to xelo.log in the state folder);
//              so does a run driven by a GUI script (XELO_GUI_SCRIPT)
// --simulate   serves the simulated acquisition device on a pseudo-terminal and reads it
//              as the device port, for a first look without a device
// --signal     the simulated channels CH1, CH2, ... carry a sine of that frequency (peak
//              amplitude UV µV, 4 if not given) instead of resting EEG, as eeg-sim's option
// --port PATH  reads the acquisition device on PATH
// Brain notes named on the command line open at launch (the launch by document); recorded
// data of the older versions (.xelo, .dat, .data) goes into the recording.
// xelosoundA, xelosoundB and xelosoundC take the same options.
//
// The terminal shows the short story (the device and its rate, the samples taken, levels
// on or off, what failed and why); the log file holds the program's own lines unchanged.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "desktop/app/entry.h"

#include "desktop/acquisition/AMSerialPort.h"
#include "desktop/acquisition/globals.h"
#include "desktop/acquisition/position.h"
#include "desktop/document/recent_documents.h"
#include "desktop/editor/editor_interfaces.h"
#include "desktop/instances/edition.h"
#include "desktop/instances/profile.h"
#include "desktop/output/globals.h"
#include "desktop/output/level_publisher.h"
#include "desktop/settings/groups.h"
#include "desktop/shell/application.h"
#include "desktop/shell/launch_windows.h"
#include "desktop/shell/stand_in_menu.h"
#include "desktop/sound-control/CAPlayThroughController.h"
#include "desktop/transport/port_names.h"
#include "platform/appkit/window.h"
#include "platform/dnc/dnc.h"
#include "platform/foundation/bundle.h"
#include "platform/foundation/log.h"
#include "platform/foundation/runloop.h"
#include "platform/gui/gui.h"
#include "platform/paths/paths.h"
#include "platform/print/cups_backend.h"
#include "platform/serial/serial.h"
#include "tools/eeg-sim/simulator.h"

namespace {

struct Device {
    std::unique_ptr<platform::serial::PtyPair> pty;
    std::unique_ptr<eegsim::Simulator> simulator;
    std::shared_ptr<platform::Timer> report;
    std::shared_ptr<platform::Timer> levelsWatch;  // also watches whether the device is read
    std::string opened;                            // the device path once it opened
};

void usage() {
    const std::string program(instances::currentProfile().programName);
    std::fprintf(stderr,
                 "usage: %s [--headless] [--verbose] [--simulate [--signal HZ[:UV],...] | --port PATH] "
                 "[BRAIN-NOTE ...]\n",
                 program.c_str());
}

// "Xelo 5.1.1.5", "XelosoundC 5.0.7.3".
std::string nameAndVersion() {
    const instances::InstanceProfile& p = instances::currentProfile();
    return std::string(p.applicationName) + " " + std::string(p.versionText);
}

// What the port pane does when the user opens the device port.
bool openDevicePort(const std::string& path) {
    AMSerialPort& port = AMSerialPort::sharedAMSerialPort();
    const int fd = port.SerialOpenPort(path.c_str());
    if (fd < 0) {
        std::string why = platform::serial::whyCannotOpen(path);
        if (why.empty()) why = "the device did not answer";
        platform::tellUserError("Could not open the device on %s: %s", path.c_str(), why.c_str());
        return false;
    }
    fileDescriptor1 = fd;
    openPort = 1;
    // The port pane lists and selects the port in use by these names.
    setPortText(bsdPathX, path);
    setPortText(AutoPortONfullpassName, path);
    setPortText(AutoPortONmenuName, menuNameOfPath(path));
    setBxeloCFstr = AutoPortONmenuName;
    platform::tellUser("Device on %s opened: %d samples per second", path.c_str(), SampleSpeed.load());
    return true;
}

// Tells the terminal whether levels are published, at launch and whenever that changes
// (a brain note's settings or a script can switch them).
void tellLevels(int& told) {
    const int on = PublishAllX.load() != 0 ? 1 : 0;
    if (on == told) return;
    told = on;
    if (!on)
        platform::tellUser(
            "Level notifications off (a brain note saved with publishing on switches them on)");
    else if (platform::DistributedNotificationCenter::defaultCenter().isBus())
        platform::tellUser("Level notifications on, on the session bus");
    else
        platform::tellUser("Level notifications on, inside this program only: there is no session bus");
}

// Tells the terminal when the open device is not being read: only record mode reads it,
// and a brain note that opens leaves the transport playing the note. Quiet while it reads
// as it should, and once again when reading starts after such a line.
void tellReading(int& told, const std::string& path) {
    if (path.empty() || openPort.load() != 1) return;
    const int reading = setRecModeX.load() != 0 ? 1 : 0;
    if (reading == told) return;
    if (!reading)
        platform::tellUser(
            "The device on %s is open but not being read: the transport plays the brain note (a "
            "preference file named instead of the note leaves it recording)",
            path.c_str());
    else if (told == 0)
        platform::tellUser("The device on %s is being read", path.c_str());
    told = reading;
}

// The log goes to xelo.log in the state folder (a sound instance's to its own program's name,
// xelosoundC.log); the terminal keeps the short story.
void startLog(bool verbose) {
    const std::filesystem::path log =
        platform::paths::stateFolder() / (std::string(instances::currentProfile().programName) + ".log");
    if (platform::logToFile(log, verbose)) {
        platform::tellUser("%s: the log is in %s%s", nameAndVersion().c_str(), log.c_str(),
                           verbose ? "" : " (--verbose shows it here too)");
    } else {
        platform::tellUserError("Cannot write the log file %s; the log stays on the terminal", log.c_str());
    }
}

}  // namespace

int runProgram(int argc, char** argv, instances::Build build) {
    instances::chooseEdition(instances::editionOf(build));
    LaunchOptions options;
    bool simulate = false;
    bool verbose = false;
    eegsim::Options simulated;
    std::string portPath;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--verbose") {
            verbose = true;
        } else if (arg == "--simulate") {
            simulate = true;
        } else if (arg == "--signal" && i + 1 < argc) {
            if (!eegsim::parseSignal(argv[++i], &simulated.signal)) {
                usage();
                return 2;
            }
        } else if (arg == "--port" && i + 1 < argc) {
            portPath = argv[++i];
        } else if (arg == "--help" || arg == "-h") {
            usage();
            return 0;
        } else if (!arg.empty() && arg[0] == '-') {
            usage();
            return 2;
        } else {
            options.documents.push_back(arg);
        }
    }
    // A run driven by a GUI script (the screen tests) shows the whole log, as --verbose.
    if (const char* script = std::getenv("XELO_GUI_SCRIPT"); script && *script) verbose = true;
    startLog(verbose);
    // File > Open Recent lists what earlier runs opened and saved too.
    // Each program keeps its own list.
    const bool instance = instances::currentProfile().isInstance();
    RecentDocuments::shared().keepIn(
        platform::paths::stateFolder() /
        (instance ? "RecentDocuments-" + std::string(instances::currentProfile().applicationName)
                  : std::string("RecentDocuments")));
    platform::NSLog("%s", nameAndVersion().c_str());
    platform::NSLog("Resources in %s", platform::resourceFolder().c_str());
    settings::registerSettingsGroups();
    platform::print::chooseBackendAtStart();

    Device device;
    LaunchWindows launchWindows;
    int levelsTold = -1;
    int readingTold = -1;
    options.afterLaunch = [&]() -> OpenTally {
        tellLevels(levelsTold);
        device.levelsWatch = platform::RunLoop::main().scheduleTimer(1.0, true, [&] {
            tellLevels(levelsTold);
            tellReading(readingTold, device.opened);
        });
        if (simulate) {
            device.pty = std::make_unique<platform::serial::PtyPair>();
            if (!device.pty->open()) {
                platform::tellUserError("No pseudo-terminal for the device simulator: %s",
                                        std::strerror(errno));
                return {1, 0};
            }
            device.simulator = std::make_unique<eegsim::Simulator>(device.pty->master(), simulated);
            device.simulator->start();
            portPath = device.pty->slavePath();
            platform::tellUser("Simulated device on %s", portPath.c_str());
        }
        if (portPath.empty()) return {};
        if (!openDevicePort(portPath)) return {1, 0};
        device.opened = portPath;
        tellReading(readingTold, device.opened);
        // A line every five seconds shows the acquisition going on without windows.
        device.report = platform::RunLoop::main().scheduleTimer(
            5.0, true, [] { platform::tellUser("%s", position::progressLine().c_str()); });
        return {1, 1};
    };
    options.afterTermination = [&] {
        if (device.report) device.report->invalidate();
        if (device.levelsWatch) device.levelsWatch->invalidate();
        if (device.simulator) device.simulator->stop();
    };
    // Shows the windows while a display exists; without one the program runs headless.
    options.runWindows = [&launchWindows, &options] {
        // A lost X server ends the program as a quit does: the workers stop, the device
        // closes, then it exits.
        platform::gui::setDisplayLostAction([&options] {
            terminateApplication();
            if (options.afterTermination) options.afterTermination();
            platform::tellUser("%s ended", std::string(instances::currentProfile().applicationName).c_str());
        });
        return platform::gui::runIfDisplay([&launchWindows, &options] {
            launchWindows.show();
            // A sound instance's control window keeps its own place, now for the real screen.
            placeSoundMonitorsForScreen();
            // The windows the launch opened before the screen was known (the raw-wave window
            // in front of the note) are laid out with the launch windows.
            // The graph windows bring themselves forward on their first ticks: once they have,
            // the same windows are laid out again, so the device pane ends in front of them.
            auto others = [&launchWindows] {
                const std::vector<platform::Window*> launch = launchWindows.windows();
                std::vector<platform::Window*> out;
                for (platform::Window* w : platform::Application::shared().visibleWindows())
                    if (std::find(launch.begin(), launch.end(), w) == launch.end() && !isSoundMonitorWindow(w))
                        out.push_back(w);
                // The raw wave first, below the control panel; the note then at the top right.
                std::stable_sort(out.begin(), out.end(), [](platform::Window* a, platform::Window* b) {
                    return a->title() == "Rawwave Window" && b->title() != "Rawwave Window";
                });
                return out;
            };
            // A control window keeps its place unless the layout covers its title bar (a
            // screen narrower than the instances' origins are made for).
            auto monitors = [] {
                std::vector<platform::Window*> out;
                for (platform::Window* w : platform::Application::shared().visibleWindows())
                    if (isSoundMonitorWindow(w)) out.push_back(w);
                return out;
            };
            // Windows a note named on the command line opened stand where the note keeps them,
            // moved only where the launch windows cover their title bars.
            // A sound instance's windows are placed by the instance itself (its note window
            // among them): they keep those places, moved only the shortest way clear.
            const bool instance = instances::currentProfile().isInstance();
            const bool byDocument = !options.documents.empty() || instance;
            auto keepers = [monitors, others, byDocument] {
                std::vector<platform::Window*> out = monitors();
                if (byDocument)
                    for (platform::Window* w : others()) out.push_back(w);
                return out;
            };
            const std::vector<platform::Window*> first =
                byDocument ? std::vector<platform::Window*>{} : others();
            launchWindows.arrange(first, 8, keepers(), instance);
            platform::RunLoop::main().scheduleTimer(
                0.3, false, [&launchWindows, others, keepers, first, byDocument, instance] {
                    if (launchWindows.windows().size() == 2 && (byDocument || others() == first))
                        launchWindows.arrange(first, 8, keepers(), instance);
                });
            // The main menu's window list keeps the launch windows.
            installStandInMenu([&launchWindows] { return launchWindows.windows(); });
            installBrainNoteMenus(platform::Application::shared().mainMenu());
        });
    };
    options.quitWindows = [] { platform::gui::quit(); };
    return runApplication(options);
}
