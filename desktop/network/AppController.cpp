#include "desktop/network/AppController.h"

#include <iterator>

#include "desktop/acquisition/globals.h"
#include "desktop/network/globals.h"
#include "desktop/network/hooks.h"
#include "platform/appkit/controls.h"
#include "platform/appkit/interface.h"
#include "platform/appkit/window.h"
#include "platform/composer/composition.h"
#include "platform/foundation/log.h"
#include "platform/foundation/notification.h"
#include "platform/foundation/runloop.h"
#include "platform/paths/paths.h"

using platform::NotificationCenter;

namespace {

std::unique_ptr<AppController>& slot() {
    static std::unique_ptr<AppController> controller;
    return controller;
}

constexpr const char* kPhoneLinkInterface = "AMDrawerSoundXz";
constexpr const char* kShowServerWindow = "showServerWindowNotification";

// The start values: BS1..BS8, then X, Y, Z. BS4 starts low on purpose.
constexpr float kStartValues[11] = {128, 128, 180, 1, 180, 180, 180, 180, 128, 128, 0};
float* const kInputGlobals[11] = {&EyedeltaLSlider_valueX, &EyedeltaHSlider_valueX, &ThetaLSlider_valueX,
                                  &ThetaHSlider_valueX,    &AlphaLSlider_valueX,    &AlphaHSlider_valueX,
                                  &BetaLSlider_valueX,     &BetaHSlider_valueX,     &XSlider_valueX,
                                  &YSlider_valueX,         &ZSlider_valueX};
constexpr const char* kInputKeys[11] = {"BS1", "BS2", "BS3",       "BS4",       "BS5",      "BS6",
                                        "BS7", "BS8", "RotationX", "RotationY", "RotationZ"};
static_assert(std::size(kStartValues) == std::size(kInputKeys));

bool loadPhoneLink() {
    if (platform::InterfaceRegistry::shared().load(kPhoneLinkInterface)) return true;
    platform::NSLog("Failed to load %s.nib", kPhoneLinkInterface);
    return false;
}

void buildWindow(AppController& c) {
    using platform::NSMakeRect;
    c.window = std::make_unique<platform::Window>(
        NSMakeRect(80, 120, 640, 520),
        platform::NSTitledWindowMask | platform::NSClosableWindowMask | platform::NSMiniaturizableWindowMask |
            platform::NSResizableWindowMask,
        AppController::kWindowTitle);
    auto& content = c.window->contentView();
    c.qcView = content.add<platform::composer::CompositionView>(NSMakeRect(0, 44, 640, 476));
    c.qcView->setIdentifier("qcView");
    struct ButtonRow {
        const char* title;
        void (AppController::*action)(platform::Control*);
        const char* id;
    };
    const ButtonRow buttons[] = {
        {"Start Phone Link", &AppController::needStartServer, "needStartServer"},
        {"Show Phone Link", &AppController::changeColorToBlue, "changeColorToBlue"},
        {"New Phone Link Window", &AppController::openROzIvediServer, "openROzIvediServer"},
    };
    double x = 12;
    for (const ButtonRow& b : buttons) {
        auto* button = content.add<platform::Button>(NSMakeRect(x, 10, 190, 26), b.title);
        button->setIdentifier(b.id);
        button->setAction(&c, b.action);
        x += 204;
    }
    c.window->didBecomeKey = [&c](platform::Window&) { c.windowDidBecomeKey(); };
    c.window->willClose = [&c](platform::Window&) { c.windowWillClose(); };
}

}  // namespace

AppController::AppController() = default;

AppController::~AppController() { NotificationCenter::defaultCenter().removeObserver(this); }

void AppController::registerInterface() {
    platform::InterfaceRegistry::shared().add(kInterfaceName, [] {
        if (AppController* open = slot().get(); open && open->window && open->window->isOpen()) {
            open->window->makeKeyAndOrderFront();
            return;
        }
        auto controller = std::make_unique<AppController>();
        buildWindow(*controller);
        // A closed window's controller may still be on the stack: let it go at the next turn.
        if (auto old = std::move(slot()))
            platform::RunLoop::main().perform([o = std::shared_ptr<AppController>(std::move(old))] {});
        slot() = std::move(controller);
        slot()->awakeFromNib();
        slot()->window->makeKeyAndOrderFront();
    });
}

AppController* AppController::showPhoneServer() {
    if (!platform::loadNibNamed(kInterfaceName)) return nullptr;
    return slot().get();
}

AppController* AppController::current() { return slot().get(); }

void AppController::awakeFromNib() {
    stopWindFunction.store(1);
    const auto file = platform::paths::resourcePath("LatheCrop3Server", "qtz", "Compositions");
    if (!qcView || !file || !qcView->loadCompositionFromFile(file->string()))
        platform::NSLog("Could not load composition");
    platform::NSLog("awakeFromNib");
    NotificationCenter::defaultCenter().addObserver(
        this, "needUpdateQCimageNotification",
        [this](const platform::Notification&) { needUpdateQCimage(); });
    stopWindFunction.store(0);
}

void AppController::windowDidBecomeKey() {
    platform::logText("windowDidBecomeKey: ");
    if (firsttimeOpenServer != 1) return;
    StartServer();
    firsttimeOpenServer = 0;
    NotificationCenter::defaultCenter().post(kShowServerWindow, this);
}

void AppController::windowWillClose() {
    NotificationCenter::defaultCenter().removeObserver(this);
    // The program ends here, asking about its documents as the Quit command does.
    if (auto& terminate = networkHooks().terminate) terminate();
}

void AppController::changeColorToBlue(platform::Control*) {
    NotificationCenter::defaultCenter().post(kShowServerWindow, this);
}

void AppController::StartServer() {
    if (!loadPhoneLink()) return;
    for (size_t i = 0; i < std::size(kStartValues); ++i) *kInputGlobals[i] = kStartValues[i];
    setNumericInputs();
    if (qcView) qcView->setValue("iPhoneConnection", std::string("wait iPhoneConnect"));
}

void AppController::needStartServer(platform::Control*) {
    if (firsttimeOpenServer != 1) return;
    if (loadPhoneLink()) firsttimeOpenServer = 0;
}

void AppController::openROzIvediServer(platform::Control*) { loadPhoneLink(); }

void AppController::setNumericInputs() {
    if (!qcView) return;
    for (size_t i = 0; i < std::size(kInputKeys); ++i) {
        const double v = *kInputGlobals[i];
        // The bands reach the composition as 0..1, the rotations as they stand.
        qcView->setValue(kInputKeys[i], i < 8 ? v / 255.0 : v);
    }
}

void AppController::updateQCimage() {
    setNumericInputs();
    if (qcView) qcView->setValue("iPhoneConnection", iPhoneConnectionMessage);
}
