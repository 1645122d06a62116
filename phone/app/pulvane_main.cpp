// Pulvane, the phone companion, on this machine: the phone's screen in a window of its own
// size when a display exists, or no screen at all.
//
//   pulvane [--headless] [--trace-touches] [--connect NAME] [--drive FILE] [--dump-state FILE]
//
// --headless        no window, even when a display exists
// The test hooks, of no other use (see driver.h):
// --trace-touches   logs every touch the screen takes
// --connect NAME    chooses the peer NAME in the waiting panel as soon as it is listed
// --drive FILE      runs the user steps of the script
// --dump-state FILE writes the receive tables, the selection and the last alert
//
// SIGINT and SIGTERM end the program.
#include <cstdio>
#include <cstring>
#include <string>

#include "phone/app/driver.h"
#include "phone/core/AppDelegate.h"
#include "phone/screens/AudioViewController.h"
#include "phone/screens/MainViewController.h"
#include "phone/screens/PulviView.h"
#include "phone/runtime/application.h"
#include "phone/runtime/controls.h"
#include "phone/runtime/window.h"
#include "platform/foundation/log.h"
#include "platform/foundation/runloop.h"
#include "platform/foundation/system.h"
#include "platform/gui/pixel_screen.h"

namespace {

void usage(FILE* to) { std::fprintf(to, "usage: pulvane [--headless] [--trace-touches] [--connect NAME] [--drive FILE] [--dump-state FILE]\n"); }

const char* phaseName(phone::TouchPhase p) {
    switch (p) {
        case phone::TouchPhase::Began: return "began";
        case phone::TouchPhase::Moved: return "moved";
        case phone::TouchPhase::Stationary: return "stationary";
        case phone::TouchPhase::Ended: return "ended";
        case phone::TouchPhase::Cancelled: return "cancelled";
    }
    return "";
}

// The mouse as fingers: the first finger follows the pointer; a press with Shift (or Control)
// held puts a second finger down as well, which moves as the pointer's mirror image about the
// point the press began at, so one drag pinches or spreads two fingers.
void pointerAsFingers(platform::gui::PointerPhase phase, double x, double y, unsigned modifiers) {
    static bool twoFingers = false;
    static phone::Point pivot;
    const phone::TouchPhase p = phase == platform::gui::PointerPhase::Down   ? phone::TouchPhase::Began
                                : phase == platform::gui::PointerPhase::Drag ? phone::TouchPhase::Moved
                                                                             : phone::TouchPhase::Ended;
    if (phase == platform::gui::PointerPhase::Down) {
        twoFingers = (modifiers & (platform::gui::kShiftModifier | platform::gui::kControlModifier)) != 0;
        pivot = {x, y};
    }
    phone::Screen::main().touch(0, {x, y}, p);
    if (twoFingers) phone::Screen::main().touch(1, {2 * pivot.x - x, 2 * pivot.y - y}, p);
    if (phase == platform::gui::PointerPhase::Up) twoFingers = false;
}

// The screen on the display: the mouse is the finger (two with Shift), the arrow keys tilt
// the phone.
bool runOnDisplay() {
    platform::gui::PixelScreen screen;
    screen.title = "Pulvane";
    screen.width = static_cast<int>(phone::Screen::kWidth);
    screen.height = static_cast<int>(phone::Screen::kHeight);
    screen.paint = [] { return phone::Screen::main().paint(); };
    screen.pointer = pointerAsFingers;
    screen.key = [](platform::gui::ScreenKey key) {
        phone::Accelerometer& a = phone::Accelerometer::sharedAccelerometer();
        switch (key) {
            case platform::gui::ScreenKey::Left: a.tilt(-0.1, 0); break;
            case platform::gui::ScreenKey::Right: a.tilt(0.1, 0); break;
            case platform::gui::ScreenKey::Up: a.tilt(0, 0.1); break;
            case platform::gui::ScreenKey::Down: a.tilt(0, -0.1); break;
            case platform::gui::ScreenKey::Return: phone::Screen::main().pressReturn(); break;
            case platform::gui::ScreenKey::Backspace:
                if (phone::Responder* r = phone::Screen::main().focus()) r->deleteBackward();
                break;
            default: break;
        }
    };
    screen.text = [](const std::string& text) { phone::Screen::main().typeText(text); };
    screen.focus = [](bool focused) {
        if (focused)
            phone::Application::shared().becomeActive();
        else
            phone::Application::shared().resignActive();
    };
    screen.shouldQuit = [] { return phone::Application::shared().shouldQuit(); };
    return platform::gui::runPixelScreen(screen);
}

}  // namespace

int main(int argc, char** argv) {
    bool headless = false;
    bool traceTouches = false;
    std::string connect, drive, dump;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--headless") {
            headless = true;
        } else if (arg == "--trace-touches") {
            traceTouches = true;
        } else if ((arg == "--connect" || arg == "--drive" || arg == "--dump-state") && i + 1 < argc) {
            (arg == "--connect" ? connect : arg == "--drive" ? drive : dump) = argv[++i];
        } else if (arg == "--help" || arg == "-h") {
            usage(stdout);
            return 0;
        } else {
            usage(stderr);
            return 2;
        }
    }
    // One thread waits for the termination signals: every turn of the loop asks.
    platform::blockTerminationSignals();
    platform::RunLoop::bindMainThread();
    platform::NSLog("Pulvane starts");
    if (traceTouches)
        phone::Screen::main().touchObserver = [](const phone::Touch& t) {
            platform::NSLog("Touch %s at %.0f %.0f%s", phaseName(t.phase), t.location.x, t.location.y,
                            t.finger == 0 ? "" : (" (finger " + std::to_string(t.finger + 1) + ")").c_str());
        };

    pulvane::registerMainMenu();
    pulvane::registerBrainMesh();
    pulvane::registerAudioPanel();
    std::unique_ptr<pulvane::AppDelegate> delegate = pulvane::AppDelegate::loadMainInterface();
    phone::Application::shared().finishLaunching();
    std::unique_ptr<pulvaneapp::Driver> driver;
    if (!connect.empty() || !drive.empty() || !dump.empty()) {
        driver = std::make_unique<pulvaneapp::Driver>(*delegate, connect, dump);
        if (!drive.empty() && !driver->loadScript(drive)) return 2;
        driver->start();
    }
    if (headless || !runOnDisplay()) phone::Application::shared().runHeadless();
    else phone::Application::shared().terminate();

    driver.reset();  // the last state written
    phone::Accelerometer::sharedAccelerometer().reset();
    phone::Screen::main().reset();
    delegate.reset();
    platform::NSLog("Pulvane ends");
    return 0;
}
