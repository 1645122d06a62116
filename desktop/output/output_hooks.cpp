#include "desktop/output/output_hooks.h"

#include "desktop/acquisition/AMInputStream.h"
#include "desktop/acquisition/AMSerialPort.h"
#include "desktop/acquisition/globals.h"
#include "desktop/output/level_notification.h"
#include "desktop/output/level_publisher.h"
#include "desktop/output/serial_output.h"
#include "desktop/output/serial_rules.h"
#include "platform/serial/serial.h"

void installOutputHooks() {
    auto& hooks = AMInputStream::sharedAMInputStream().hooks;
    hooks.addXelo = [] { AMObserver::sharedAMObserver().addXelo(); };
    hooks.needupdateNotification = [] { needupdateNotification(); };
    hooks.setDistributeTiming = [] { return setDistributeTiming(); };
    // The thread treats an open device port as a target; rule lines go there only when
    // the user allowed it, so the engine runs only when its lines have somewhere to go.
    hooks.needupdateSerialOutNotification = [] {
        if (serialOutRouteOpen()) needupdateSerialOutNotification();
    };
    hooks.getSerialOutputTiming = [] { return getSerialOutputTiming(); };
    hooks.inSerialOutBS = [] { AMSerialPort::sharedAMSerialPort().inSerialOutBS(); };
    hooks.inSerialOut2BS = [] { AMSerialPort::sharedAMSerialPort().inSerialOut2BS(); };
    hooks.inSerialOut3BS = [] { AMSerialPort::sharedAMSerialPort().inSerialOut3BS(); };

    setDevicePortAccess({
        [] { return openPort.load() == 1 && fileDescriptor1.load() >= 0; },
        [](const void* bytes, size_t size) { return platform::serial::writeAll(fileDescriptor1.load(), bytes, size); },
        // Record mode: the device's command stream belongs to the acquisition.
        [] { return setRecModeX.load() != 0; },
    });
}
