#pragma once
// Puts the transport, the port pane and the acquisition values into a known state, with a
// virtual wall clock, a fixed calendar and a counting MIDI shut-down; worker threads are
// not started and the panes' interfaces are registered.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "desktop/acquisition/AMSerialPort.h"
#include "desktop/acquisition/globals.h"
#include "desktop/acquisition/hooks.h"
#include "desktop/brainstate/globals.h"
#include "desktop/document/globals.h"
#include "desktop/document/window_state.h"
#include "desktop/output/globals.h"
#include "desktop/spectrum2d/globals.h"
#include "desktop/transport/SetPortView.h"
#include "desktop/transport/TypeTextHere.h"
#include "desktop/transport/port_names.h"
#include "platform/appkit/alert.h"
#include "platform/appkit/interface.h"
#include "platform/foundation/clock.h"
#include "platform/foundation/notification.h"
#include "platform/foundation/runloop.h"
#include "platform/serial/serial.h"

// Records the names of the notifications posted while it lives.
class PostRecorder {
  public:
    explicit PostRecorder(std::vector<std::string> names) {
        for (auto& name : names)
            platform::NotificationCenter::defaultCenter().addObserver(
                this, name, [this](const platform::Notification& n) { posted.push_back(n.name); });
    }
    ~PostRecorder() { platform::NotificationCenter::defaultCenter().removeObserver(this); }
    int count(const std::string& name) const {
        int n = 0;
        for (auto& p : posted) n += p == name;
        return n;
    }
    std::vector<std::string> posted;
};

class TransportTest : public ::testing::Test {
  protected:
    std::shared_ptr<platform::VirtualClock> wall = std::make_shared<platform::VirtualClock>(1000.0);
    std::atomic<int> midiShutDowns{0};
    AMSerialPort& port = AMSerialPort::sharedAMSerialPort();

    void SetUp() override {
        platform::RunLoop::bindMainThread();
        platform::RunLoop::main().reset();
        firstTimeRun = 0;  // no worker threads in these tests
        acquisitionHooks() = AcquisitionHooks{};
        TypeTextHere::setWallClock(wall);
        TypeTextHere::setCalendar([] {
            std::tm tm{};
            tm.tm_year = 126;  // 2026
            tm.tm_mon = 11;
            tm.tm_mday = 17;
            tm.tm_wday = 4;
            tm.tm_hour = 17;
            tm.tm_min = 30;
            tm.tm_sec = 6;
            return tm;
        });
        TypeTextHere::setMidiShutDown([this] { ++midiShutDowns; });
        SetPortView::setOffButtonWait([](double) {});
        platform::Alert::clearShown();
        platform::Alert::resetAnswerPolicy();
        registerTransportInterfaces();
        resetValues();
    }

    void TearDown() override {
        platform::RunLoop::main().runOnce();
        platform::serial::setDeviceFolderForTesting("");
        TypeTextHere::setMidiShutDown(nullptr);
        resetValues();
    }

    static void resetValues() {
        setNoPortAccess = 0;
        SelectDevice = 0;
        DeviceConfig = 1;
        samplingModeX = 4;
        samplingModeXZ = 4;
        SampleSpeed = 120;
        MaxTimeActionX = 4;
        FilterHCRatioX = 0.3333f;
        setTextcutOffFrequncyA = 40.0f;
        tlongE = 2;
        tploop = 4;
        openPort = openPort2 = openPort3 = openPort4 = 0;
        openBluetooth = 0;
        oldBluetooth = 0;
        fileDescriptor1 = fileDescriptor2 = fileDescriptor3 = fileDescriptor4 = -1;
        fileDescriptorBAK = -1;
        setRecModeX = 1;
        setRecX = 1;
        setPlayX = 0;
        setPauseX = 0;
        setLoopModeX = 0;
        ploop = 0;
        ploopStart = 0;
        ploopZZZ = 0;
        recordedEnd = 0;  // nothing recorded: play ends at the buffer end
        setupSlider = 1;
        needupdatePloop = 1;
        setRecordingmodeX = 0;
        StartTimeDouble = PauseTimeDouble = PlayTimeDouble = waitTime = TimeSlider = 0.0;
        RecNotificationActive = PauseNotificationActive = PlayNotificationActive = 0;
        gotoStartAndRecNotificationActive = gotoStartAndPlayNotificationActive = 0;
        ploopSyncX = 0;
        OpenQT = 0;
        offSerialByManualy = onSerialByManualy = 0;
        autoReONportX = 0;  // a test that lost its device leaves a reconnect asked for
        TypeTextHere::sharedTypeTextHere().BLreturn = 0;
        showConnectionMonitorWindow = 0;
        firstTimeSet = 1;
        setNoiseCheckX = 0;
        noiseCount = 0;
        WarningValue = 5.2f;
        batteryMonitor = 0.0;
        setAutoPortONfromPortONActionXXX = 0;
        setPortText(AutoPortONmenuName, "");
        setBxeloCFstr = "no port";
        setBxeloPNumber = 0;
        setXelo1PNumber = setXelo2PNumber = 0;
        AMSerialPort::greetingTimeoutSeconds = 1.0;
        AMSerialPort::sharedAMSerialPort().initMalloc(432000);
    }
};
