// [monitors] The battery poll (with the lost-connection monitor and the close and reopen
// of port 1), the battery display and the noise watch.
#include <algorithm>

#include "desktop/acquisition/AMSerialPort.h"
#include "desktop/acquisition/SetPortView.h"
#include "desktop/acquisition/TypeTextHere.h"
#include "desktop/acquisition/globals.h"
#include "desktop/analysis/globals.h"
#include "desktop/shell/AMshowMS.h"
#include "platform/appkit/alert.h"
#include "platform/foundation/notification.h"

namespace {
// The poll thread waits for the window work it hands to the main thread.
void onMainAndWait(std::function<void()> fn) { platform::performOnMainThread(std::move(fn), true); }
}  // namespace

void TypeTextHere::batteryOperation() {
    if (offSerialByManualy == 1) return;
    if (setRecModeX != 0 && (openPort == 1 || openBluetooth != 0 || BLreturn < 0) && oldBluetooth == 0) {
        BLreturn = AMSerialPort::sharedAMSerialPort().sendBL();
        if (startToSave != 1) {
            if (BLreturn < 0) {
                bool monitorMissing = false;
                onMainAndWait([&monitorMissing] {
                    if (showConnectionMonitorWindow == 0 && !AMshowMS::show()) {
                        monitorMissing = true;
                        return;
                    }
                    showConnectionMonitorWindow = 1;
                    if (openBluetooth == 0) {
                        SetPortView& pane = SetPortView::sharedSetPortView();
                        pane.setoffSerialX(1);
                        pane.setonSerialX(1);
                    }
                });
                if (monitorMissing) return;
            } else if (showConnectionMonitorWindow == 1) {
                onMainAndWait([this] {
                    platform::NotificationCenter::defaultCenter().post(setCloseShowMSWindowXNotification, this);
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
            onMainAndWait([this] { showWaitBattery(); });
    };
    if (setRecModeX != 0 && openPort == 1 && oldBluetooth == 0) lowBattery();
    if (setRecModeX != 0 && openBluetooth != 0 && oldBluetooth == 0) lowBattery();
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

void TypeTextHere::selectsetNoiseCheck(platform::Control* sender) { setNoiseCheck(sender ? sender->intValue() : 0); }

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
                              "Check electrode contact and/or relocate Xelo unit from any electric device", "OK",
                              nullptr, nullptr);
}
