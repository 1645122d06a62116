// [motions] The plain and T command sets over one motion state, and [panel window].
#include <chrono>
#include <mutex>
#include <thread>

#include "desktop/acquisition/AMSerialPort.h"
#include "desktop/output/VUdedadazeveAppController.h"
#include "desktop/output/globals.h"
#include "desktop/output/serial_output_edition.h"
#include "platform/appkit/window.h"
#include "platform/foundation/runloop.h"
#include "platform/foundation/work_queue.h"

using Controller = VUdedadazeveAppController;

namespace {

std::mutex waitMutex;
std::function<void(int)> waitHook;

void wait(int ms) {
    std::function<void(int)> hook;
    {
        std::lock_guard lock(waitMutex);
        hook = waitHook;
    }
    if (hook)
        hook(ms);
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void send(const char* text) { AMSerialPort::sharedAMSerialPort().sendSerialOutSLBS(text); }

void pattern(int p) {
    if (auto& hook = motionFloorHooks().resetdW) hook(p);
}
void animate() {
    if (auto& hook = motionFloorHooks().godW) hook();
}
void flash() { ButtonON = ButtonONcount.load(); }

// Presses from the rule thread, the panels and the keys run one at a time.
std::recursive_mutex& pressMutex() {
    static std::recursive_mutex m;
    return m;
}

// Presses asked on the main thread wait their turn here.
platform::WorkQueue& pressQueue() {
    static auto* queue = new platform::WorkQueue();  // lives with the process
    return *queue;
}

// The buttons a press shows off, and whether their panel is still there (checked on the
// main thread, where panels close).
struct Panel {
    std::array<platform::Button*, Controller::kMotionButtons> buttons;
    std::weak_ptr<int> alive;

    void showOff(Controller::MotionButton b) const {
        platform::Button* button = buttons[size_t(b)];
        if (!button) return;
        platform::performOnMainThread([button, alive = alive] {
            if (alive.lock()) button->setState(0);
        });
    }
};

// Front, Back, Left and Right: their state, opposite, commands in either set, the floor
// pattern and scene motion they show, and which motion still on a switch-off shows.
enum class Fallback { FlyLeftRight, None, FrontBack };
struct Direction {
    std::atomic<int>* state;
    int opposite;
    const char* on[2];   // plain set, T set
    const char* off[2];  // plain set, T set
    int pattern, mode;
    bool animateOn;
    Fallback fallback;
};
const Direction kDirections[4] = {
    {&FrontState, 1, {"color", "AHB"}, {"color", "ALB"}, 9, 2, false, Fallback::FlyLeftRight},
    {&BackState, 0, {"pi3", "AHE"}, {"pi3", "ALE"}, 6, 4, true, Fallback::None},
    {&LeftState, 3, {"pi2", "AHC"}, {"pi2", "ALC"}, 10, 1, true, Fallback::FrontBack},
    {&RightState, 2, {"pi1", "AHD"}, {"pi1", "ALD"}, 7, 3, true, Fallback::FrontBack},
};

Controller::MotionButton buttonOf(int direction, int set) {
    return Controller::MotionButton(direction + (set == 0 ? Controller::kFront : Controller::kFrontT));
}

void showMotion(int p, int mode) {
    pattern(p);
    moveModeSelect = mode;
}

// The panel's own buttons of a set; the commands may be of the other set (the motion
// device's commands on the plain buttons).
void pressDirection(int d, int set, int on, const Panel& panel, int commands) {
    const Direction& dir = kDirections[d];
    if (on != 0) {
        const Direction& opposite = kDirections[dir.opposite];
        if (opposite.state->load() != 0) {
            panel.showOff(buttonOf(dir.opposite, set));
            pressDirection(dir.opposite, set, 0, panel, commands);
            wait(100);
        }
        StopSate = 0;
        panel.showOff(set == 0 ? Controller::kStop : Controller::kResetT);
        wait(50);
        send(dir.on[commands]);
        *dir.state = 1;
        pattern(dir.pattern);
        if (dir.animateOn) animate();
        moveModeSelect = dir.mode;
        flash();
    } else {
        wait(50);
        send(dir.off[commands]);
        *dir.state = 0;
        moveModeSelect = 5;
        switch (dir.fallback) {
            case Fallback::FlyLeftRight:
                if (FlyState == 1)
                    showMotion(2, 0);
                else if (LeftState == 1)
                    showMotion(10, 1);
                else if (RightState == 1)
                    showMotion(7, 3);
                else
                    pattern(1);
                break;
            case Fallback::FrontBack:
                if (FrontState == 1)
                    showMotion(9, 2);
                else if (BackState == 1)
                    showMotion(6, 4);
                else
                    pattern(1);
                break;
            case Fallback::None: pattern(1); break;
        }
    }
    animate();
}

void pressFly() {
    wait(50);
    send("AHF50000");
    FlyState = FlyState.load() == 0 ? 1 : 0;
    if (FlyState == 1) {
        showMotion(2, 0);
        flash();
    } else {
        moveModeSelect = 5;
        pattern(1);
        if (FrontState != 0)
            showMotion(9, 2);
        else if (BackState == 1)
            showMotion(6, 4);
    }
    animate();
}

void stopAll(int set, const Panel& panel) {
    StopSate = 1;
    LeftState = FrontState = RightState = BackState = 0;
    flash();
    for (int d : {0, 2, 3, 1}) panel.showOff(buttonOf(d, set));
    panel.showOff(set == 0 ? Controller::kFly : Controller::kFlyT);
    moveModeSelect = 5;
}

void pressStop(const Panel& panel) {
    stopAll(0, panel);
    send("off");
    pattern(1);
    animate();
}

// The motion device's stop on the plain Stop button: every direction off, 0.1 s apart,
// and the flight ended when it was on.
void pressDeviceStop(const Panel& panel) {
    wait(50);
    send("ALB");
    for (const char* text : {"ALC", "ALD", "ALE"}) {
        wait(100);
        send(text);
    }
    wait(100);
    stopAll(0, panel);
    if (FlyState == 1) {
        FlyState = 0;
        wait(50);
        send("AHF50000");
    }
    pattern(1);
    animate();
}

void pressReset(const Panel& panel) {
    wait(50);
    send("ALB");
    for (const char* text : {"ALC", "ALD", "ALE"}) {
        wait(100);
        send(text);
    }
    wait(100);
    stopAll(1, panel);
    wait(50);
    send("AHF50000");
    pattern(1);
    animate();
}

void press(Controller::MotionButton b, int on, const Panel& panel) {
    std::lock_guard lock(pressMutex());
    switch (b) {
        case Controller::kFly:
        case Controller::kFlyT: pressFly(); break;
        case Controller::kStop:
            if (serialOutputEdition().motionDeviceCommands)
                pressDeviceStop(panel);
            else
                pressStop(panel);
            break;
        case Controller::kResetT: pressReset(panel); break;
        default: {
            const int set = b >= Controller::kFrontT ? 1 : 0;
            const int d = b - (set == 0 ? Controller::kFront : Controller::kFrontT);
            // Front and Back of the plain set send the motion device's commands in builds
            // that drive it.
            const bool device = set == 0 && (d == 0 || d == 1) && serialOutputEdition().motionDeviceCommands;
            pressDirection(d, set, on, panel, device ? 1 : set);
        }
    }
}

}  // namespace

void setMotionWait(std::function<void(int ms)> w) {
    std::lock_guard lock(waitMutex);
    waitHook = std::move(w);
}

MotionFloorHooks& motionFloorHooks() {
    static MotionFloorHooks hooks;
    return hooks;
}

void Controller::pressMotion(MotionButton button, int on) {
    if (button < 0 || button >= kMotionButtons) return;
    Panel panel{motionButtons, alive_};
    if (platform::isMainThread())
        pressQueue().async([button, on, panel](std::stop_token) { press(button, on, panel); });
    else
        press(button, on, panel);
}

void Controller::MotionButtonAction(MotionButton button, platform::Control* sender) {
    pressMotion(button, sender ? static_cast<int>(sender->doubleValue()) : 0);
}

void Controller::waitForPresses() { pressQueue().waitIdle(); }
void Controller::stopPresses() { pressQueue().stop(); }

// [panel window] -------------------------------------------------------------------------

void Controller::showTheWindow(platform::Window* window) {
    if (!window) return;
    if (!window->isVisible()) window->setFrame(window->frame());
    window->makeKeyAndOrderFront();
}

void Controller::awakeFromNib() {
    showTheWindow(Window);
    applySelectedChannel();
}

void Controller::timerUpdate() {
    if (_glView) _glView->setNeedsDisplay(true);
}

void Controller::windowWillClose() {
    if (timer) timer->invalidate();
    timer.reset();
}
