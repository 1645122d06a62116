// What the decoders do after storing: the device group's re-apply and port steps, the
// output groups' port-1 step and flags, the peak generator's timing.
#include <algorithm>
#include <utility>

#include "desktop/acquisition/AMSerialPort.h"
#include "desktop/acquisition/globals.h"
#include "desktop/document/globals.h"
#include "desktop/document/settings_groups.h"
#include "desktop/midi/SetMIDI.h"
#include "desktop/midi/globals.h"
#include "desktop/output/globals.h"
#include "desktop/transport/SetPortView.h"
#include "desktop/transport/hooks.h"
#include "platform/foundation/runloop.h"
#include "tests/settings/settings_fixture.h"

using namespace settings;

TEST_F(SettingsTest, DeviceGroupReappliesAndOpensTheRequestedPorts) {
    samplingModeX = 6;
    DeviceConfig = 3;
    SelectDevice = 2;
    openPort = 1;
    openPort2 = 1;
    openPort3 = 0;
    openPort5 = 1;
    Array a = encoded(deviceGroup());
    openPort = 0;   // port 1 closed since: reopened
    openPort2 = 1;  // still open: left alone
    openPort5 = 0;
    DeviceConfig = 0;
    samplingModeX = 0;
    samplingModeXZ = 0;
    putXelo4Device(document("Xelo4Device", a), kCurrentVersion);
    EXPECT_EQ(totalchannelnumberOpenTextStr, "4");
    EXPECT_EQ(calls, (std::vector<std::string>{"setsamplingF 6", "SetPreSet init", "setDeviceConfigSelect 3",
                                               "showPanelX 3", "setDeviceSelect 2", "setCalendarDate",
                                               "setonSerial1 1", "setonSerialOutX 1"}));
    EXPECT_EQ(onSerialByManualy, 1);
    EXPECT_EQ(samplingModeXZ, 6);  // the pane's selection follows the restored rate
}

// A channel configuration out of its four choices is bounded before anything counts
// channels from it.
TEST_F(SettingsTest, DeviceGroupBoundsTheChannelConfiguration) {
    const Array a = encoded(deviceGroup());
    for (auto [stored, bounded] : {std::pair<const char*, int>{"99999999999", 3},
                                   {"2147483647", 3},
                                   {"4", 3},
                                   {"-1", 0},
                                   {"-2147483648", 0},
                                   {"2", 2}}) {
        SCOPED_TRACE(stored);
        Array b = a;
        b[7] = platform::PlistValue(stored);
        calls.clear();
        putXelo4Device(document("Xelo4Device", b), kCurrentVersion);
        EXPECT_EQ(DeviceConfig, bounded);
        EXPECT_EQ(totalchannelnumberOpenTextStr, std::to_string(bounded + 1));
        EXPECT_NE(std::find(calls.begin(), calls.end(), "setDeviceConfigSelect " + std::to_string(bounded)),
                  calls.end());
    }
}

TEST_F(SettingsTest, DeviceGroupWithoutThePortSection) {
    setDeviceportsetupSaveX = 0;
    setBxeloCFstr = "ttyUSB0";
    setXelo3PNumber = 4;
    FilterHCRatioX = 0.5f;
    DeviceConfig = 2;
    Array a = encoded(deviceGroup());
    for (int r : {1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 26})
        EXPECT_EQ(text(a, r), "0") << r;
    for (int r : {18, 20, 21, 22, 23, 24, 25}) EXPECT_EQ(text(a, r), "no port") << r;
    EXPECT_EQ(text(a, 19), "0.000000");
    EXPECT_EQ(text(a, 7), "2");

    // Loaded without the port section: only the rows read always change.
    setDeviceportsetupX = 0;
    DeviceConfig = 0;
    samplingModeX = 5;
    putXelo4Device(document("Xelo4Device", a), kCurrentVersion);
    EXPECT_EQ(DeviceConfig, 2);
    EXPECT_EQ(samplingModeX, 0);
    EXPECT_FLOAT_EQ(FilterHCRatioXZ, 0.0f);
    EXPECT_FLOAT_EQ(FilterHCRatioX, 0.5f);
    EXPECT_EQ(setBxeloCFstr, "ttyUSB0");
    EXPECT_EQ(setXelo3PNumber, 4);
    EXPECT_EQ(calls,
              (std::vector<std::string>{"setsamplingF 0", "SetPreSet init", "setDeviceConfigSelect 2"}));

    // With it (a port-recording open), the same file resets the port choices.
    setOpenPortRecordingActionX = 1;
    putXelo4Device(document("Xelo4Device", a), kCurrentVersion);
    EXPECT_EQ(setBxeloCFstr, "no port");
    EXPECT_EQ(setXelo3PNumber, 0);
    EXPECT_FLOAT_EQ(FilterHCRatioX, 0.0f);
}

TEST_F(SettingsTest, OldDeviceGroupsHoldTwentyRows) {
    openPort5 = 1;
    Array a = encoded(deviceGroup());
    openPort5 = 0;
    putXelo4Device(document("Xelo4Device", a), 40604);
    EXPECT_EQ(openPort5Z, 0) << "row 26 is not read from 4.6.0.4";
    for (const auto& c : calls) EXPECT_NE(c, "setonSerialOutX 1");
    calls.clear();
    putXelo4Device(document("Xelo4Device", a), 40605);
    EXPECT_EQ(openPort5Z, 1);
    EXPECT_EQ(calls.back(), "setonSerialOutX 1");

    // A missing group changes no row, and the steps still run.
    calls.clear();
    samplingModeX = 3;
    putXelo4Device(platform::PlistValue(platform::PlistValue::Dictionary{}), kCurrentVersion);
    EXPECT_EQ(calls.front(), "setsamplingF 3");
}

TEST_F(SettingsTest, OutputGroupsReopenPortOneOnceAndKeepTheOutputSwitch) {
    SerialOutX = 1;
    Array output = encoded(outputPortGroup());
    Array motion = encoded(slOutputPortGroup());
    platform::PlistValue::Dictionary both{{"Xelo4OutputPort", platform::PlistValue(output)},
                                          {"Xelo4SLOutputPort", platform::PlistValue(motion)}};
    platform::PlistValue doc{both};
    openPort5Z = 1;
    openPort5 = 0;
    SerialOutX = 0;
    openfromFileOutputPortX = 0;
    openfromFileOutputPortPXZ = 0;
    putXelo4OutputPort(doc, kCurrentVersion);
    putXelo4SLOutputPort(doc, kCurrentVersion);
    EXPECT_EQ(calls, (std::vector<std::string>{"setoffSerialOutX 1", "setonSerialOutX 1"}));
    EXPECT_EQ(SerialOutX, 1) << "the restored switch survives the reopen";
    EXPECT_EQ(openfromFileOutputPortX, 1);
    EXPECT_EQ(openfromFileOutputPortPXZ, 1);

    // The second rule set alone (its own pass) does switch the port.
    calls.clear();
    platform::PlistValue other{
        platform::PlistValue::Dictionary{{"Xelo4SLOutputPort", platform::PlistValue(motion)}}};
    putXelo4SLOutputPort(other, kCurrentVersion);
    EXPECT_EQ(calls.size(), 2u);

    // No request, or the port already open: nothing.
    calls.clear();
    openPort5Z = 0;
    putXelo4OutputPort(doc, kCurrentVersion);
    openPort5Z = 1;
    openPort5 = 1;
    putXelo4OutputPort(doc, kCurrentVersion);
    putXelo4SLOutputPort(doc, kCurrentVersion);
    EXPECT_TRUE(calls.empty());

    // A missing group still raises the flags.
    openfromFileOutputPortX = 0;
    putXelo4OutputPort(platform::PlistValue(platform::PlistValue::Dictionary{}), kCurrentVersion);
    EXPECT_EQ(openfromFileOutputPortX, 1);
}

TEST_F(SettingsTest, OldAndNewOutputDecodersDifferOnlyInTheirTraces) {
    fill(outputPortGroup(), 1);
    Array a = encoded(outputPortGroup());
    fill(outputPortGroup(), 2);
    traces();
    putXelo4OutputPortOld(document("Xelo4OutputPort", a), 40600);
    Array viaOld = encoded(outputPortGroup());
    std::string oldTrace = traces();
    fill(outputPortGroup(), 2);
    putXelo4OutputPort(document("Xelo4OutputPort", a), 40705);
    std::string newTrace = traces();
    EXPECT_EQ(difference(encoded(outputPortGroup()), viaOld), "");
    EXPECT_NE(oldTrace.find("totalNumberOfInfo putXelo4OutputPortOld = 89\n"), std::string::npos);
    EXPECT_NE(oldTrace.find("OutportBPS[0]="), std::string::npos);
    EXPECT_EQ(oldTrace.find("DelayTimeSendStringX="), std::string::npos);
    EXPECT_NE(newTrace.find("totalNumberOfInfo putXelo4OutputPort = 89\nXeloversionNumber = 40705\n"),
              std::string::npos);
    EXPECT_NE(newTrace.find("OutportBPS0]="), std::string::npos);
    EXPECT_NE(newTrace.find("DelayTimeSendStringX="), std::string::npos);
}

TEST_F(SettingsTest, PeakTimingChoicesSetTheSendIntervalsOnTheRealGenerator) {
    resetSettingsHooks();  // the real generator
    for (int s = 0; s < kMIDISetups; ++s) SendMIDItimingX[s] = 0;
    SendMIDItimingX[4] = 6;
    SendMIDItimingX[9] = 99;  // no such choice
    Array a = encoded(peakMIDIGroup());
    tlongX[4] = 7.0;
    tlongX[9] = 3.0;
    putXelo4brainPeakMIDI(document("Xelo4brainPeakMIDI", a), kCurrentVersion);
    EXPECT_DOUBLE_EQ(tlongX[4], 0.5);
    EXPECT_DOUBLE_EQ(tlongX[9], 3.0) << "an unknown choice keeps the interval";
    EXPECT_NEAR(tlongX[0], 0.01, 1e-6);
}

// The same steps on the real port pane.
class SettingsOnThePortPane : public SettingsTest {
  protected:
    void SetUp() override {
        SettingsTest::SetUp();
        resetSettingsHooks();
        installTransportHooks();  // the real pane
        platform::RunLoop::bindMainThread();
        firstTimeRun = 0;
        SetPortView::setOffButtonWait([](double) {});
        setDeviceportsetupX = 0;
        samplingModeX = 4;
        SampleSpeed = 120;
        AMSerialPort::sharedAMSerialPort().initMalloc(432000);
    }
    void TearDown() override {
        SetPortView::sharedSetPortView().waitForPortWork();
        platform::RunLoop::main().runOnce();
        SetPortView::sharedSetPortView().setsamplingF(4);
        SettingsTest::TearDown();
    }
};

TEST_F(SettingsOnThePortPane, TheSamplingModeAndConfigurationAreReapplied) {
    samplingModeX = 6;
    DeviceConfig = 3;
    Array a = encoded(deviceGroup());
    samplingModeX = 4;
    DeviceConfig = 1;
    putXelo4Device(document("Xelo4Device", a), kCurrentVersion);
    EXPECT_EQ(SampleSpeed, 480);
    EXPECT_EQ(DeviceConfig, 3);

    // A mode outside the pane's table keeps the rate.
    a[17] = platform::PlistValue("99");
    putXelo4Device(document("Xelo4Device", a), kCurrentVersion);
    EXPECT_EQ(SampleSpeed, 480);
}

TEST_F(SettingsOnThePortPane, PortOneIsSwitchedOffAndOnAndTheOutputSwitchSurvives) {
    SerialOutX = 1;
    Array a = encoded(outputPortGroup());
    openPort5Z = 1;
    openPort5 = 0;
    SerialOutX = 0;
    putXelo4OutputPort(document("Xelo4OutputPort", a), kCurrentVersion);
    EXPECT_EQ(SerialOutX, 1);
}

// A file without the device group leaves the device alone: nothing is re-applied or
// announced in the middle of its read.
TEST_F(SettingsTest, AMissingDeviceGroupIsNotApplied) {
    registerSettingsGroups();
    XeloversionNumber = kCurrentVersion;
    samplingModeX = 3;
    DeviceConfig = 1;
    platform::PlistValue noGroups{platform::PlistValue::Dictionary{}};
    EXPECT_FALSE(applySettingsGroup("Xelo4Device", noGroups));
    EXPECT_EQ(DeviceConfig, 1);
    EXPECT_TRUE(calls.empty());
}
