#include "desktop/shell/AMAppController.h"

#include "desktop/acquisition/globals.h"
#include "desktop/document/globals.h"
#include "desktop/output/level_publisher.h"
#include "desktop/output/output_hooks.h"
#include "desktop/output/serial_rules.h"
#include "desktop/shell/globals.h"
#include "desktop/shell/shell_hooks.h"
#include "platform/foundation/notification.h"

const char* const AMAppController::kObservedNotifications[11] = {
    "setEndofBufferNotification",
    "openMovieAndPlaywithBrainwaveNotification",
    "setOptionPort1Notification",
    "setOptionPort2Notification",
    "setOptionPort3Notification",
    "setDistributeONMenuItemXNotification",
    "setDistributeOFFMenuItemXNotification",
    "setOptionModeNotification",
    "setDistributeONXNotification",
    "setDistributeOFFXNotification",
    "setShowPulviNotifications",
};

namespace {
void call(const std::function<void()>& hook) {
    if (hook) hook();
}
}  // namespace

AMAppController& AMAppController::sharedAMAppController() {
    static AMAppController& controller = []() -> AMAppController& {
        static AMAppController instance;
        instance.init();
        return instance;
    }();
    return controller;
}

AMAppController::~AMAppController() { platform::NotificationCenter::defaultCenter().removeObserver(this); }

AMAppController& AMAppController::init() {
    // Only the first init of any instance goes on: one observer per notification.
    int first = 1;
    if (!firstTimeInitDeviceX.compare_exchange_strong(first, 0)) return *this;

    using Handler = void (AMAppController::*)();
    static constexpr Handler handlers[11] = {
        &AMAppController::EndofBufferQ,
        &AMAppController::openMovieAndPlaywithBrainwaveQ,
        &AMAppController::setOptionPort1Q,
        &AMAppController::setOptionPort2Q,
        &AMAppController::setOptionPort3Q,
        &AMAppController::DistributeONMenuItemXQ,
        &AMAppController::DistributeOFFMenuItemXQ,
        &AMAppController::setOptionModeQ,
        &AMAppController::DistributeONXQ,
        &AMAppController::DistributeOFFXQ,
        &AMAppController::DistributeShowPulviQ,
    };
    static_assert(std::size(handlers) == std::size(kObservedNotifications));
    auto& center = platform::NotificationCenter::defaultCenter();
    for (size_t i = 0; i < std::size(handlers); ++i) {
        const Handler handler = handlers[i];
        center.addObserver(this, kObservedNotifications[i],
                           [this, handler](const platform::Notification&) { (this->*handler)(); });
    }
    // Prints "openfromFileOutputPortX = 0" and sets the defaults unless a settings file
    // already supplied them.
    applyOutputDefaultsAtLaunch();
    return *this;
}

void AMAppController::setOptionPort1Q() { setOptionPortQ(1); }
void AMAppController::setOptionPort2Q() { setOptionPortQ(2); }
void AMAppController::setOptionPort3Q() { setOptionPortQ(3); }
void AMAppController::DistributeONMenuItemXQ() {
    ::setDistributeONMenuItemX();
    call(shellHooks().DistributeONMenuItemXQ);
}
void AMAppController::DistributeOFFMenuItemXQ() {
    ::setDistributeOFFMenuItemX();
    call(shellHooks().DistributeOFFMenuItemXQ);
}
void AMAppController::setONDistributePulviNotifications(platform::Control*) {
    ::setONDistributePulviNotifications();
}
void AMAppController::setOFFDistributePulviNotifications(platform::Control*) {
    ::setOFFDistributePulviNotifications();
}
void AMAppController::setShowPulviNotificationsSetup(platform::Control*) {
    ::setShowPulviNotificationsSetup();
}
void AMAppController::setOptionModeQ() { ::setOptionModeQ(); }
void AMAppController::DistributeONXQ() { ::DistributeONXQ(); }
void AMAppController::DistributeOFFXQ() { ::DistributeOFFXQ(); }
void AMAppController::DistributeShowPulviQ() { ::DistributeShowPulviQ(); }
