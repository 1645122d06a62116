// The battery poll against the simulated device (reading, lost connection with its
// monitor window, close and reopen), the battery display, the low-battery alert and the
// noise watch.
#include <chrono>
#include <thread>

#include "tests/transport/fixture.h"

#include "desktop/transport/port_names.h"
#include "tests/transport/port_folder.h"

#include "desktop/acquisition/globals.h"
#include "desktop/analysis/globals.h"
#include "desktop/transport/AMshowMS.h"
#include "desktop/screen-grab/globals.h"
#include "platform/foundation/log.h"
#include "tools/eeg-sim/simulator.h"

namespace {

using platform::Alert;

class Monitors : public TransportTest {
  protected:
    TypeTextHere& shared = TypeTextHere::sharedTypeTextHere();

    void SetUp() override {
        TransportTest::SetUp();
        firsttimeSetPortViw = 1;
        AMSerialPort::greetingTimeoutSeconds = 2.0;
        for (PeakSlot* p : {peakFFTA, peakFFTB, peakFFTD, peakFFTE}) {
            p[0].value = 0.0f;
            p[0].hz = 10.0f;
        }
    }
    void TearDown() override {
        SetPortView::sharedSetPortView().setoffSerialALL();
        TransportTest::TearDown();
    }
    static constexpr const char* kDevice = "BlueVision-SPP";
    // The simulated device answering on the line.
    static std::unique_ptr<eegsim::Simulator> plugIn(platform::serial::PtyPair& line) {
        auto device = std::make_unique<eegsim::Simulator>(line.master(), eegsim::Options{});
        device->start();
        return device;
    }
    // Port 1 opened by the pane under the device's name, as the port pop-up leaves it.
    static void openPortOne() {
        setPortText(AutoPortONmenuName, kDevice);
        SetPortView::sharedSetPortView().setonSerialX(1);
    }
    // Reads the device until the battery reading arrives (the simulator answers at once; a
    // minute is a deadline for a hung one only).
    bool waitForBattery(double volts) {
        for (int i = 0; i < 12000 && batteryMonitor != volts; ++i) {
            if (fileDescriptor1 >= 0) port.getFromModem(fileDescriptor1, 0);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return batteryMonitor == volts;
    }
};

TEST_F(Monitors, BatteryPollReadsTheDeviceAndALostConnectionIsReopened) {
    PortFolder folder;
    auto* pty = &folder.add(kDevice);
    auto device = plugIn(*pty);
    openPortOne();
    ASSERT_EQ(openPort, 1);
    ASSERT_EQ(setRecModeX, 1);

    // The device answers "bl 400\r": 16.0 V.
    shared.batteryOperation();
    EXPECT_EQ(shared.BLreturn, 3);
    ASSERT_TRUE(waitForBattery(16.0));
    ploop = 10;
    auto panel = TypeTextHere::loadInterface();
    panel->showBattery(false);
    EXPECT_EQ(panel->displayHereBattery->stringValue(), "16");
    EXPECT_DOUBLE_EQ(panel->BatteryValue->doubleValue(), 16.0);

    // The device goes away: the request cannot be written. The monitor opens, and port 1 is
    // closed and opened again, which finds the device back under its name.
    device->stop();
    device.reset();
    PostRecorder posts({RecNotification, RecPauseNotification});
    const int lost = fileDescriptor1;
    pty->close();
    pty = &folder.replace(kDevice);
    device = plugIn(*pty);
    shared.batteryOperation();
    EXPECT_LT(shared.BLreturn, 0);
    EXPECT_EQ(showConnectionMonitorWindow, 1);
    ASSERT_NE(AMshowMS::current(), nullptr);
    EXPECT_EQ(AMshowMS::current()->DisnnectMS->stringValue(), "Disconnection occurred !");
    EXPECT_TRUE(AMshowMS::current()->progressIndicator->isAnimating());
    EXPECT_EQ(posts.count(RecPauseNotification), 1);
    EXPECT_EQ(posts.count(RecNotification), 1);
    EXPECT_EQ(openPort, 1);
    EXPECT_NE(fileDescriptor1, -1);
    (void)lost;

    // The next poll gets through: the monitor shows the reconnection and closes.
    shared.batteryOperation();
    EXPECT_EQ(shared.BLreturn, 3);
    EXPECT_EQ(showConnectionMonitorWindow, 0);
    EXPECT_EQ(AMshowMS::current()->DisnnectMS->stringValue(), "Re connected.");
    EXPECT_FALSE(AMshowMS::current()->window->isOpen());
    device->stop();
}

// The device stays away for a while: a reopen that fails leaves port 1 closed, and a
// request to a closed port writes nothing. That is no answer: the monitor stays and each
// poll, sooner than the battery poll's 5 s, tries the same name again until the device
// is back.
TEST_F(Monitors, AReopenThatFailsKeepsTheMonitorAndTriesAgainUntilTheDeviceIsBack) {
    PortFolder folder;
    auto* pty = &folder.add(kDevice);
    auto device = plugIn(*pty);
    openPortOne();
    ASSERT_EQ(openPort, 1);
    shared.BLreturn = 0;
    autoReONportX = 0;

    device.reset();
    folder.remove(kDevice);
    PostRecorder posts({RecNotification, setCloseShowMSWindowXNotification});
    platform::LogCapture log;
    const std::string attempt = "Error opening serial port " + folder.devicePath(kDevice);
    for (int poll = 1; poll <= 3; ++poll) {
        SCOPED_TRACE(poll);
        shared.batteryOperation();
        EXPECT_LT(shared.BLreturn, 0);
        EXPECT_EQ(openPort, 0);
        EXPECT_EQ(showConnectionMonitorWindow, 1);
        size_t attempts = 0;
        for (size_t at = log.text().find(attempt); at != std::string::npos;
             at = log.text().find(attempt, at + 1))
            ++attempts;
        EXPECT_EQ(attempts, static_cast<size_t>(poll)) << "each poll tries the same path again";
    }
    EXPECT_EQ(posts.count(setCloseShowMSWindowXNotification), 0);
    EXPECT_EQ(posts.count(RecNotification), 0);
    EXPECT_EQ(shared.autoPortPass(), TypeTextHere::kReconnectPollMicros);
    EXPECT_EQ(std::string(AutoPortONmenuName), kDevice) << "the name is kept for the retries";

    pty = &folder.add(kDevice);
    device = plugIn(*pty);
    shared.batteryOperation();  // reopens
    EXPECT_EQ(openPort, 1);
    EXPECT_EQ(posts.count(RecNotification), 1);
    shared.batteryOperation();  // the device answers
    EXPECT_EQ(shared.BLreturn, 3);
    EXPECT_EQ(showConnectionMonitorWindow, 0);
    EXPECT_EQ(posts.count(setCloseShowMSWindowXNotification), 1);
    EXPECT_EQ(shared.autoPortPass(), 5000000);
    device->stop();
}

// A device that hangs up is noticed by the read that finds the line at its end, not five
// seconds later by the battery request: port 1 closes, the samples stay, the log and the
// terminal say so, and the next poll reopens the port under the same name.
TEST_F(Monitors, AHangUpIsADisconnectAtOnceAndThePollReopensThePort) {
    TypeTextHere::installHooks();
    PortFolder folder;
    auto* pty = &folder.add(kDevice);
    auto device = plugIn(*pty);
    openPortOne();
    ASSERT_EQ(openPort, 1);
    setPauseX = 0;
    autoReONportX = 0;
    const int before = ploop;

    device.reset();
    pty->close();  // the far end hangs up
    platform::LogCapture log;
    for (int i = 0; i < 20 && openPort == 1; ++i) port.getFromPortNew();
    EXPECT_EQ(openPort, 0);
    EXPECT_EQ(fileDescriptor1, -1);
    EXPECT_EQ(autoReONportX, 1);
    EXPECT_EQ(setPauseX, 1);
    EXPECT_GE(ploop, before) << "the samples taken are kept";
    EXPECT_NE(log.text().find("device disconnected"), std::string::npos) << log.text();

    pty = &folder.replace(kDevice);
    device = plugIn(*pty);
    shared.BLreturn = 3;  // the last request before the hang-up got through
    shared.batteryOperation();
    EXPECT_EQ(openPort, 1) << log.text();
    EXPECT_EQ(showConnectionMonitorWindow, 1);
    shared.batteryOperation();
    EXPECT_EQ(shared.BLreturn, 3);
    EXPECT_EQ(autoReONportX, 0);
    EXPECT_EQ(showConnectionMonitorWindow, 0);
    acquisitionHooks() = AcquisitionHooks{};
    device->stop();
}

TEST_F(Monitors, NothingIsPolledWhileThePortsWereClosedByHandOrForTheOlderUnit) {
    openPort = 1;
    SelectDevice = 0;
    fileDescriptorBAK = -1;
    offSerialByManualy = 1;
    shared.BLreturn = 0;
    shared.batteryOperation();
    EXPECT_EQ(shared.BLreturn, 0);
    offSerialByManualy = 0;
    oldBluetooth = 1;
    shared.batteryOperation();
    EXPECT_EQ(shared.BLreturn, 0);
    oldBluetooth = 0;
    openPort = 0;
}

TEST_F(Monitors, AMissingMonitorLayoutIsReportedAndEndsThePoll) {
    platform::InterfaceRegistry::shared().remove("AMshowMSxxx");
    openPort = 1;
    fileDescriptorBAK = -1;  // the request fails
    platform::LogCapture log;
    const int beeps = platform::beepCount();
    shared.batteryOperation();
    EXPECT_NE(log.text().find("Failed to load MainshowMS.nib"), std::string::npos);
    EXPECT_EQ(platform::beepCount(), beeps + 1);
    EXPECT_EQ(showConnectionMonitorWindow, 0);
    EXPECT_EQ(openPort, 1) << "the poll ended before closing the port";
    openPort = 0;
    registerTransportInterfaces();
}

TEST_F(Monitors, LowBatteryAlertAfterFiveHundredSamples) {
    platform::serial::PtyPair device;
    ASSERT_TRUE(device.open());
    openPort = 1;
    fileDescriptorBAK = device.slave();  // the battery request reaches the device
    for (double reading : {5.0, 5.2}) {
        SCOPED_TRACE(reading);
        Alert::clearShown();
        firstTimeSet = 1;
        batteryMonitor = reading;
        ploop = 1000;
        shared.batteryOperation();
        EXPECT_EQ(ploopA, 1000);
        EXPECT_TRUE(Alert::shown().empty());
        ploop = 1501;
        shared.batteryOperation();
        const bool alerted = !Alert::shown().empty();
        EXPECT_EQ(alerted, reading < 5.2);
        if (alerted) {
            EXPECT_EQ(Alert::shown()[0].messageText, "wait for new battery");
            EXPECT_EQ(Alert::shown()[0].informativeText, "Battery low");
        }
    }
    fileDescriptorBAK = -1;
    openPort = 0;
}

TEST_F(Monitors, BatteryDisplay) {
    auto panel = TypeTextHere::loadInterface();
    struct Case {
        double reading;
        bool start;
        const char* shown;
    };
    ploop = 50;
    for (Case c :
         {Case{3.5, false, "0"}, Case{3.5, true, "3.5"}, Case{25.0, false, "20"}, Case{0.5, true, "0"}}) {
        batteryMonitor = c.reading;
        panel->showBattery(c.start);
        EXPECT_EQ(panel->displayHereBattery->stringValue(), c.shown) << c.reading << " " << c.start;
    }
    // The older unit reads its battery from the marker channel.
    oldBluetooth = 1;
    port.putIntToBuffer(0, 0, 2048);
    port.putIntToBuffer(0, 49, 1024);
    panel->showBattery(true);
    EXPECT_EQ(panel->displayHereBattery->stringValue(), "10");
    panel->showBattery(false);
    EXPECT_EQ(panel->displayHereBattery->stringValue(), "5");
    port.recCleare();
}

TEST_F(Monitors, NoiseCheck) {
    auto panel = TypeTextHere::loadInterface();
    setNoiseCheckX = 1;
    struct Case {
        float value, hz;
        int noise;
        const char* shown;
    };
    for (Case c : {Case{150, 50, 1, "150"}, Case{80, 50, 0, "80"}, Case{150, 62, 0, "0"},
                   Case{150, 0, 1, "150"}, Case{150, 2, 0, "0"}, Case{101, 48.5f, 1, "101"}}) {
        SCOPED_TRACE(c.hz);
        peakFFTD[0].value = c.value;
        peakFFTD[0].hz = c.hz;
        EXPECT_EQ(panel->noiseCheck(), c.noise);
        EXPECT_EQ(panel->displayHereNoiseValue->stringValue(), c.shown);
    }
    // The largest in-band peak of any channel is shown.
    peakFFTA[0].value = 90;
    peakFFTA[0].hz = 1;
    peakFFTE[0].value = 120;
    peakFFTE[0].hz = 60;
    EXPECT_EQ(panel->noiseCheck(), 1);
    EXPECT_EQ(panel->displayHereNoiseValue->stringValue(), "120");
    setNoiseCheckX = 0;
    EXPECT_EQ(panel->noiseCheck(), 0);
}

TEST_F(Monitors, NoiseWatchSwitchesTheHighCutAndAlertsAtMostEvery31Ticks) {
    auto panel = TypeTextHere::loadInterface();
    setTextcutOffFrequncyA = 40.0f;
    panel->setNoiseCheckButton->performClick();
    EXPECT_EQ(setNoiseCheckX, 1);
    EXPECT_FLOAT_EQ(setTextcutOffFrequncyA, 60.0f);

    peakFFTB[0].value = 500;
    peakFFTB[0].hz = 50;
    Alert::clearShown();
    for (int tick = 0; tick < 64; ++tick) panel->timerUpdate();
    int noiseAlerts = 0;
    for (const auto& a : Alert::shown())
        noiseAlerts += a.messageText == "Too high AC (50/60 Hz) and/or DC noise";
    EXPECT_EQ(noiseAlerts, 2);
    EXPECT_EQ(Alert::shown().back().informativeText,
              "Check electrode contact and/or relocate Xelo unit from any electric device");
    EXPECT_FALSE(panel->setNoiseCheckButton->isHidden()) << "left as it is while the watch is on";

    panel->setNoiseCheckButton->performClick();
    EXPECT_EQ(setNoiseCheckX, 0);
    EXPECT_FLOAT_EQ(setTextcutOffFrequncyA, 40.0f);
    panel->timerUpdate();
    EXPECT_FALSE(panel->setNoiseCheckButton->isHidden());
    setTextcutOffFrequncyA = 55.0f;
    panel->timerUpdate();
    EXPECT_TRUE(panel->setNoiseCheckButton->isHidden());
}

// The poll sleeps five seconds between battery requests; a disconnect the reader notices
// in between is taken up at once.
TEST_F(Monitors, ThePollTakesUpADisconnectWithoutWaitingForItsNextRound) {
    PortFolder folder;
    auto* pty = &folder.add(kDevice);
    auto device = plugIn(*pty);
    openPortOne();
    ASSERT_EQ(openPort, 1);
    shared.BLreturn = 0;
    autoReONportX = 0;
    auto pumpUntil = [](double seconds, auto done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done() && std::chrono::steady_clock::now() < end) {
            platform::RunLoop::main().runOnce();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return done();
    };
    std::jthread poll([&](std::stop_token token) { shared.runAutoPortThread(token); });
    ASSERT_TRUE(pumpUntil(3.0, [&] { return shared.BLreturn == 3; }));

    // What the reader does when the line hangs up.
    SetPortView::sharedSetPortView().setoffSerialX(1);
    autoReONportX = 1;
    const auto lost = std::chrono::steady_clock::now();
    EXPECT_TRUE(pumpUntil(3.0, [] { return showConnectionMonitorWindow == 1; }));
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - lost).count(), 1.0);
    poll.request_stop();
    poll.join();
    device->stop();
}

TEST_F(Monitors, ThePollThreadStopsWhileWaitingForTheMainThread) {
    SelectDevice = 0;
    openPort = 1;
    fileDescriptorBAK = -1;  // the request fails: the poll hands the reconnect to the main thread
    std::atomic<bool> returned{false};
    std::jthread poll([&](std::stop_token token) {
        shared.runAutoPortThread(token);
        returned = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // the main loop is not run meanwhile
    EXPECT_FALSE(returned);
    poll.request_stop();
    poll.join();
    EXPECT_TRUE(returned);
    openPort = 0;
}

TEST_F(Monitors, BatteryPollLoopPacesByDeviceType) {
    SelectDevice = 1;
    EXPECT_EQ(shared.autoPortPass(), 10000000);
    SelectDevice = 3;
    EXPECT_EQ(shared.autoPortPass(), 5000000);
}

}  // namespace

namespace {

TEST_F(Monitors, ASilentDeviceOpensOneMonitorAndAMenuRecordingPausesItsCamera) {
    PostRecorder camera({setStartRecordVideoandBrainwaveNotification});
    startRecordVideoandBrainwaveByMenuXXX = 1;
    SampleSpeed = 240;
    ploop = 120;
    for (int poll = 0; poll < 3; ++poll) {
        openPort = 1;
        fileDescriptorBAK = -1;  // every request fails; every reopen fails too
        shared.batteryOperation();
    }
    AMshowMS* monitor = AMshowMS::current();
    ASSERT_NE(monitor, nullptr);
    EXPECT_EQ(camera.posted.size(), 1u) << "one monitor, one pause of the camera";
    EXPECT_EQ(monitor->TimepointMS->stringValue(), " 00:00:00.500");
    EXPECT_TRUE(monitor->setCloseWinodw->isHidden());

    // Closed by hand while the device is still away: the next poll opens a new one.
    monitor->window->performClose();
    EXPECT_EQ(showConnectionMonitorWindow, 0);
    EXPECT_EQ(camera.posted.size(), 1u);
    openPort = 1;
    shared.batteryOperation();
    EXPECT_NE(AMshowMS::current(), monitor);
    EXPECT_EQ(camera.posted.size(), 2u);

    // The device answers: the recording time of the opening is shown again, the camera resumes.
    ploop = 9999;
    platform::serial::PtyPair device;
    ASSERT_TRUE(device.open());
    openPort = 1;
    fileDescriptorBAK = device.slave();
    shared.batteryOperation();
    EXPECT_EQ(AMshowMS::current()->TimepointMS->stringValue(), " 00:00:00.500");
    EXPECT_FALSE(AMshowMS::current()->setCloseWinodw->isHidden());
    EXPECT_EQ(camera.posted.size(), 3u);
    EXPECT_EQ(showConnectionMonitorWindow, 0);
    startRecordVideoandBrainwaveByMenuXXX = 0;
    fileDescriptorBAK = -1;
    openPort = 0;
}

TEST_F(Monitors, TheMonitorStampsTheTimeMovesTheCaptureFrameAndARecordingNotFromTheMenuKeepsItsCamera) {
    PostRecorder camera({setStartRecordVideoandBrainwaveNotification});
    startRecordVideoandBrainwaveByMenuXXX = 0;
    SampleSpeed = 120;
    ploop = 450123;
    platform::LogCapture log;
    openPort = 1;
    fileDescriptorBAK = -1;
    shared.batteryOperation();
    AMshowMS* monitor = AMshowMS::current();
    ASSERT_NE(monitor, nullptr);
    EXPECT_EQ(monitor->TimepointMS->stringValue(), " 01:02:31.025");
    EXPECT_EQ(monitor->PauseStartMS->stringValue(), "  Pause at :");
    EXPECT_EQ(monitor->WaitingMS->stringValue(), "Waiting for re connection :");

    // Moving or resizing the window makes its frame the capture rectangle.
    monitor->window->setFrameOrigin({30, 40});
    EXPECT_EQ((std::vector<float>(SelectSizeR, SelectSizeR + 4)), (std::vector<float>{30, 40, 320, 150}));
    monitor->window->setFrame(platform::NSMakeRect(30, 40, 360, 170));
    EXPECT_EQ((std::vector<float>(SelectSizeR, SelectSizeR + 4)), (std::vector<float>{30, 40, 360, 170}));

    // The close button closes it with its trace; no camera was told anything.
    monitor->closeWindowXXX(nullptr);
    EXPECT_FALSE(monitor->window->isOpen());
    EXPECT_EQ(showConnectionMonitorWindow, 0);
    EXPECT_NE(log.text().find("closeXWindow AMshowMS\n"), std::string::npos) << log.text();
    EXPECT_NE(log.text().find("dealloc AMshowMS\n"), std::string::npos) << log.text();
    EXPECT_TRUE(camera.posted.empty());
    fileDescriptorBAK = -1;
    openPort = 0;
}

}  // namespace
