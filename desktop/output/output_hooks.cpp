#include "desktop/output/output_hooks.h"

#include <string>

#include "desktop/acquisition/AMInputStream.h"
#include "desktop/acquisition/AMSerialPort.h"
#include "desktop/acquisition/globals.h"
#include "desktop/output/VUdedadazeveAppController.h"
#include "desktop/output/globals.h"
#include "desktop/output/level_notification.h"
#include "desktop/output/level_publisher.h"
#include "desktop/output/serial_output.h"
#include "desktop/output/serial_rules.h"
#include "platform/foundation/log.h"
#include "platform/foundation/notification.h"
#include "platform/serial/serial.h"

void installOutputHooks() {
    auto& hooks = AMInputStream::sharedAMInputStream().hooks;
    hooks.addXelo = [] { AMObserver::sharedAMObserver().addXelo(); };
    hooks.needupdateNotification = [] { needupdateNotification(); };
    hooks.setDistributeTiming = [] { return setDistributeTiming(); };
    // The engine runs only when its lines have somewhere to go.
    hooks.needupdateSerialOutNotification = [] {
        if (serialOutRouteOpen()) needupdateSerialOutNotification();
    };
    hooks.getSerialOutputTiming = [] { return getSerialOutputTiming(); };
    hooks.motionNeedupdateSerialOutNotification = [] {
        VUdedadazeveAppController::sharedVUdedadazeveAppController().needupdateSerialOutNotification();
    };
    hooks.motionGetSerialOutputTiming = [] {
        return VUdedadazeveAppController::sharedVUdedadazeveAppController().getSerialOutputTiming();
    };
    hooks.inSerialOutBS = [] { AMSerialPort::sharedAMSerialPort().inSerialOutBS(); };
    hooks.inSerialOut2BS = [] { AMSerialPort::sharedAMSerialPort().inSerialOut2BS(); };
    hooks.inSerialOut3BS = [] { AMSerialPort::sharedAMSerialPort().inSerialOut3BS(); };

    setDevicePortAccess({
        [] { return openPort.load() == 1 && fileDescriptor1.load() >= 0; },
        [](const void* bytes, size_t size) {
            return platform::serial::writeAll(fileDescriptor1.load(), bytes, size);
        },
    });
}

void installOutputObservers() {
    static const bool installed = [] {
        static const int token = 0;
        auto& center = platform::NotificationCenter::defaultCenter();
        for (int port = 1; port <= 3; ++port)
            center.addObserver(&token, "setOptionPort" + std::to_string(port) + "Notification",
                               [port](const platform::Notification&) { setOptionPortQ(port); });
        center.addObserver(&token, "setOptionModeNotification",
                           [](const platform::Notification&) { setOptionModeQ(); });
        center.addObserver(&token, "setShowPulviNotifications",
                           [](const platform::Notification&) { DistributeShowPulviQ(); });
        installLevelPublisherObservers();
        return true;
    }();
    (void)installed;
}

void applyOutputDefaultsAtLaunch() {
    if (openfromFileOutputPortX != 0) return;
    platform::logf("openfromFileOutputPortX = %d\n", openfromFileOutputPortX.load());
    SerialOutX = 0;
    setSerialOutputON(0);
    setOptionOutputData6bit(0);
    setOptionOutputData7bit(0);
    setOptionOutputData8bit(1);
    setOptionOutputFormat(3, 2);
    setOptionBrainRhythmFormat(1, 0);
    for (int p = 0; p < 3; ++p) {
        OutportBPS[p] = 2;
        OutportParity[p] = 0;
        OutportDatabit[p] = 2;
        OutportCTSflowControl[p] = 0;
    }
    DelayTimeSendStringX = 0;
    resetLevelPublisher();
    applySerialRuleDefaults();
}
