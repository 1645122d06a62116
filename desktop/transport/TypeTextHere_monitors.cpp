// [monitors] The battery poll (with the lost-connection monitor and the close and reopen
// of port 1), the battery display and the noise watch.
#include <algorithm>
#include <chrono>
#include <future>

#include "desktop/acquisition/AMSerialPort.h"
#include "desktop/acquisition/AMSerialPort_port.h"
#include "desktop/acquisition/globals.h"
#include "desktop/acquisition/serial_layer.h"
#include "desktop/analysis/globals.h"
#include "desktop/transport/AMshowMS.h"
#include "desktop/transport/SetPortView.h"
#include "desktop/transport/TypeTextHere.h"
#include "platform/appkit/alert.h"
#include "platform/foundation/log.h"
#include "platform/foundation/notification.h"
#include "platform/foundation/runloop.h"

namespace {

// The stop request of the battery poll thread running on this thread (none elsewhere).
thread_local std::stop_token pollToken;

// The poll thread waits for the window work it hands to the main thread, but not past a
// stop request: a main thread that is stopping the workers no longer runs its loop. The
// work owns everything it uses, so it may still run after the poll stopped waiting.
void onMainAndWait(std::function<void()> fn) {
    if (platform::isMainThread()) {
        fn();
        return;
    }
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> finished = done->get_future();
    platform::RunLoop::main().perform([fn = std::move(fn), done] {
        fn();
        done->set_value();
    });
    while (finished.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready)
        if (pollToken.stop_requested()) return;
}

}  // namespace

void TypeTextHere::setPollStopToken(std::stop_token token) { pollToken = std::move(token); }

void TypeTextHere::batteryOperation() {
    if (offSerialByManualy == 1) return;
    // A disconnect the reader noticed asks for the reopen at once, as a failed request does.
    const bool reopenAsked = autoReONportX != 0 && openPort != 1 && !bluetoothLinkOpen();
    if (setRecModeX != 0 && (openPort == 1 || bluetoothLinkOpen() || BLreturn < 0 || reopenAsked) &&
        oldBluetooth == 0) {
        const bool failing = BLreturn < 0 || reopenAsked;
        BLreturn = AMSerialPort::sharedAMSerialPort().sendBL();
        // A port that is still closed writes nothing: that is no answer from the device, so
        // the monitor stays and the reopen is tried again.
        if (failing && BLreturn == 0 && openPort != 1 && !bluetoothLinkOpen()) BLreturn = -1;
        if (BLreturn < 0 && !failing) reportDeviceDisconnected();
        if (BLreturn > 0) autoReONportX = 0;
        if (startToSave != 1) {
            if (BLreturn < 0) {
                auto monitorMissing = std::make_shared<std::atomic<bool>>(false);
                onMainAndWait([monitorMissing, answer = BLreturn.load()] {
                    if (showConnectionMonitorWindow == 0 && !AMshowMS::show()) {
                        *monitorMissing = true;
                        return;
                    }
                    showConnectionMonitorWindow = 1;
                    platform::logf("try to off and ON %d \n", answer);
                    if (!bluetoothLinkOpen()) {
                        SetPortView& pane = SetPortView::sharedSetPortView();
                        pane.setoffSerialX(1);
                        pane.setonSerialX(1);
                        if (openPort == 1)
                            platform::tellUser("Device reopened on %s: recording goes on",
                                               static_cast<const char*>(AutoPortONfullpassName));
                    }
                });
                if (*monitorMissing) return;
            } else if (showConnectionMonitorWindow == 1) {
                platform::logf("showConnectionMonitorWindow post %d \n", showConnectionMonitorWindow.load());
                onMainAndWait([this, alive = std::weak_ptr<int>(alive_)] {
                    if (alive.lock())
                        platform::NotificationCenter::defaultCenter().post(setCloseShowMSWindowXNotification,
                                                                           this);
                });
                showConnectionMonitorWindow = 0;
            }
        }
    }
    auto lowBattery = [this] {
        if (firstTimeSet != 0) {
            ploopA = ploop.load();
            firstTimeSet = 0;
        }
        if (SelectDevice == 0 && ploop > ploopA + 500 &&
            static_cast<double>(WarningValue.load()) > batteryMonitor.load())
            onMainAndWait([this, alive = std::weak_ptr<int>(alive_)] {
                if (alive.lock()) showWaitBattery();
            });
    };
    if (setRecModeX != 0 && openPort == 1 && oldBluetooth == 0) lowBattery();
    if (setRecModeX != 0 && bluetoothLinkOpen() && oldBluetooth == 0) lowBattery();
}

void TypeTextHere::showWaitBattery() {
    if (offSerialByManualy == 1) return;
    platform::NSRunAlertPanel("wait for new battery", "Battery low", "OK", nullptr, nullptr);
}

void TypeTextHere::showBattery(bool start) {
    float v = 0.0f;
    if (oldBluetooth == 1) {
        // The older unit reports its battery in the marker channel.
        const int index = start ? 0 : ploop - 1;
        const float raw = static_cast<float>(AMSerialPort::sharedAMSerialPort().getIntFromBuffer(0, index));
        v = raw / 409.6f * 2.0f;
        if (!(v > 1.0f)) v = 0.0f;
    } else {
        v = static_cast<float>(batteryMonitor.load());
        if (!(v > (start ? 1.0f : 4.0f))) v = 0.0f;
    }
    if (v > 20.0f) v = 20.0f;
    if (displayHereBattery) displayHereBattery->setFloatValue(v);
    if (BatteryValue) BatteryValue->setFloatValue(v);
}

void TypeTextHere::setbatteryWarningLevel(float level) {
    if (BatteryWarningValue) {
        BatteryWarningValue->setWarningValue(level);
        BatteryWarningValue->setFloatValue(level);
    }
    redisplay();
}

void TypeTextHere::sendWarningValue(platform::Control* sender) {
    if (!sender) return;
    const float value = sender->floatValue();
    if (displayHereWarningValue) displayHereWarningValue->setFloatValue(value);
    WarningValue = value;
    setbatteryWarningLevel(value);
    setLevelIndicator();
}

void TypeTextHere::setLevelIndicator() {
    if (BatteryValue) BatteryValue->setWarningValue(WarningValue.load());
}

void TypeTextHere::selectsetNoiseCheck(platform::Control* sender) {
    setNoiseCheck(sender ? sender->intValue() : 0);
}

void TypeTextHere::setNoiseCheck(int on) {
    if (setNoiseCheckButton) setNoiseCheckButton->setState(on);
    setNoiseCheckX = on;
    // Mains peaks only reach the spectra above the display high-cut.
    if (on != 0) {
        setTextcutOffFrequncyX = setTextcutOffFrequncyA.load();
        SetPortView::sharedSetPortView().setTextcutOffFrequncy(60.0f);
    } else {
        SetPortView::sharedSetPortView().setTextcutOffFrequncy(setTextcutOffFrequncyX.load());
    }
}

int TypeTextHere::noiseCheck() {
    if (setNoiseCheckX == 0) return 0;
    const PeakSlot* const peaks[4] = {peakFFTA, peakFFTB, peakFFTD, peakFFTE};
    bool noise = false;
    float level = 0.0f;
    for (const PeakSlot* peak : peaks) {
        const float v = peak[0].value.load(std::memory_order_relaxed);
        const float f = peak[0].hz.load(std::memory_order_relaxed);
        const bool mains = f > 48.0f && f < 62.0f;
        const bool dc = f >= 0.0f && f < 2.0f;
        if ((mains || dc) && v > 100.0f) noise = true;
        if ((mains || dc) && v > level) level = v;
    }
    if (displayHereNoiseValue) displayHereNoiseValue->setFloatValue(level);
    setNoiseLevelIndicator(level);
    return noise ? 1 : 0;
}

void TypeTextHere::sendNoiseValue(platform::Control* sender) {
    if (!sender) return;
    if (displayHereNoiseValue) displayHereNoiseValue->setStringValue(sender->stringValue());
    setNoiseLevelIndicator(sender->floatValue());
}

void TypeTextHere::setNoiseLevelIndicator(float value) {
    if (NoiseValue) NoiseValue->setFloatValue(value);
}

void TypeTextHere::showTooManyNoise() {
    platform::NSRunAlertPanel("Too high AC (50/60 Hz) and/or DC noise",
                              "Check electrode contact and/or relocate Xelo unit from any electric device",
                              "OK", nullptr, nullptr);
}
