// The sound instances' port pane and transport with pseudo-terminal ports: the device
// selectors' layouts, opening port 1 (recording starts for the record device only), the
// port scan's 32 titles, the battery thread by device type and the recording's sampling
// mode.
#include <fcntl.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/transport/fixture.h"

#include "desktop/acquisition/globals.h"
#include "desktop/transport/AMshowMS.h"
#include "desktop/transport/port_names.h"
#include "platform/foundation/log.h"
#include "tests/instances/edition_scope.h"
#include "tests/transport/port_folder.h"
#include "tools/eeg-sim/simulator.h"

namespace {

using instances::Build;
namespace serial = platform::serial;

class InstancePortPane : public TransportTest {
  protected:
    EditionScope edition{Build::xelosoundC};
    TypeTextHere& panel = TypeTextHere::sharedTypeTextHere();

    void SetUp() override {
        TransportTest::SetUp();
        firsttimeSetPortViw = 1;
        AMSerialPort::greetingTimeoutSeconds = 0.2;
    }
    void TearDown() override {
        SetPortView::sharedSetPortView().setoffSerialALL();
        TransportTest::TearDown();
    }
    static void enumerate(SetPortView& pane) {
        pane.setGetINPort(1);
        pane.waitForEnumeration();
        platform::RunLoop::main().runOnce();
    }
};

TEST_F(InstancePortPane, DeviceSelectorsLayThePaneOutByTheDeviceRow) {
    auto pane = SetPortView::loadInterface();
    ASSERT_NE(pane, nullptr);
    struct Case {
        int tag, type;
    } cases[] = {{1, 1}, {0, 0}, {2, 2}, {3, 2}, {0, 0}, {3, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        platform::LogCapture log;
        pane->setDeviceSelect(c.tag);
        EXPECT_EQ(SelectDevice, c.type);
        EXPECT_NE(log.text().find("setDeviceSelect " + std::to_string(c.tag) + "\n"), std::string::npos);
        const bool record = c.type == 0;
        EXPECT_EQ(pane->popupBxeloP->isHidden(), !record);
        EXPECT_EQ(pane->popupXeloP[0]->isHidden(), record);
        EXPECT_EQ(pane->setsamplingF_->isHidden(), !record);
        EXPECT_EQ(pane->popupFilterHCRatio->isHidden(), !record);
        EXPECT_EQ(pane->CommentBlueTooth->isHidden(), !record);
        EXPECT_EQ(pane->CommentUSB->isHidden(), record);
        EXPECT_EQ(pane->setonSerial2X_->isHidden(), record);
        EXPECT_TRUE(pane->popupNxeloP->isHidden());
        EXPECT_FALSE(pane->setDeviceConfigSelect_->isHidden());
    }
    // Three devices, two output devices and no way to a Bluetooth link.
    EXPECT_EQ(pane->setDeviceSelect_->numberOfRows(), 3);
    EXPECT_EQ(pane->setOutDeviceSelect_->numberOfRows(), 2);
    EXPECT_TRUE(pane->BluetoothDeviceSelection->isHidden());
    EXPECT_TRUE(pane->ShowBluetoothName->isHidden());
    for (auto [tag, kept] : {std::pair{1, 1}, std::pair{2, 1}, std::pair{3, 1}, std::pair{0, 0}}) {
        pane->setOutDeviceSelect(tag);
        EXPECT_EQ(SelectOutDevice, kept) << tag;
    }
}

TEST_F(InstancePortPane, OpeningPortOneStartsRecordingForTheRecordDeviceOnly) {
    PortFolder folder;
    auto pane = SetPortView::loadInterface();
    for (int type : {0, 1, 2}) {
        SCOPED_TRACE(type);
        const std::string name = "unit" + std::to_string(type);
        folder.add(name);
        SelectDevice = type;
        samplingModeX = 0;  // 128 samples a second
        SampleSpeed = 120;
        if (type == 0) folder.greet(name);
        setPortText(AutoPortONmenuName, name);
        PostRecorder posts({RecNotification});
        pane->setonSerialX(1);
        ASSERT_EQ(openPort, 1);
        EXPECT_EQ(setBxeloCFstr, name);
        EXPECT_EQ(pane->displayINPortHere->stringValue(), "Port 1 initialized successfully");
        EXPECT_EQ(posts.count(RecNotification), type == 0 ? 1 : 0);
        // The saved sampling mode is applied: its rate goes to the device.
        EXPECT_EQ(folder.received(name).find("SR 128\r") != std::string::npos, type == 0);

        // Pressed again while open: nothing happens, whatever the device.
        const int fd = fileDescriptor1;
        pane->setonSerialX(1);
        EXPECT_EQ(fileDescriptor1, fd);
        EXPECT_EQ(posts.count(RecNotification), type == 0 ? 1 : 0);
        pane->setoffSerialX(1);
        RecNotificationActive = 0;
    }

    // A port that cannot be opened.
    SelectDevice = 0;
    setPortText(AutoPortONmenuName, "missing");
    PostRecorder posts({RecNotification});
    pane->setonSerialX(1);
    EXPECT_EQ(openPort, 0);
    EXPECT_EQ(setBxeloCFstr, "no port");
    EXPECT_TRUE(pane->CHON[0]->isHidden());
    EXPECT_FALSE(pane->CHOFF[0]->isHidden());
    EXPECT_EQ(posts.count(RecNotification), 0);
}

TEST_F(InstancePortPane, TheMultiPortDevicesFindPortOneByTheirOwnPopup) {
    PortFolder folder;
    for (const char* name : {"first", "second"}) folder.add(name);
    auto pane = SetPortView::loadInterface();
    enumerate(*pane);
    SelectDevice = 2;
    setBxeloPNumber = 0;
    setXelo1PNumber = 1;
    setAutoPortONfromPortONActionXXX = 1;
    pane->setonSerialX(1);
    ASSERT_EQ(openPort, 1);
    EXPECT_EQ(std::string(AutoPortONmenuName), "second");
    EXPECT_EQ(setAutoPortONfromPortONActionXXX, 0);
}

TEST_F(InstancePortPane, AScanOfFortyPortsListsThirtyTwo) {
    PortFolder folder;
    char name[16];
    for (int i = 0; i < 40; ++i) {
        std::snprintf(name, sizeof name, "port%02d", i);
        folder.add(name);
    }
    auto pane = SetPortView::loadInterface();
    enumerate(*pane);
    for (platform::PopUpButton* popup : {pane->popupBxeloP, pane->popupXeloP[0], pane->popupOutPorts[0]}) {
        const auto titles = popup->itemTitles();
        ASSERT_EQ(titles.size(), 32u);
        EXPECT_EQ(titles.front(), "port00");
        EXPECT_EQ(titles.back(), "port31");
    }
}

TEST_F(InstancePortPane, OnlyTheRecordDevicesBatteryIsPolled) {
    serial::PtyPair device;
    ASSERT_TRUE(device.open());
    openPort = 1;
    fileDescriptorBAK = device.slave();
    for (int type : {1, 2}) {
        SelectDevice = type;
        EXPECT_EQ(panel.autoPortPass(), 10000000) << type;
    }
    EXPECT_FALSE(serial::waitReadable(device.master(), 0.05)) << "no battery query";
    SelectDevice = 0;
    EXPECT_EQ(panel.autoPortPass(), 5000000);
    char reply[8] = {};
    ASSERT_TRUE(serial::waitReadable(device.master(), 2.0));
    EXPECT_EQ(serial::readSome(device.master(), reply, sizeof reply - 1), 3);
    EXPECT_STREQ(reply, "BL\r");

    // No low-battery alert within the first 500 recorded samples, even below the warning.
    platform::Alert::clearShown();
    firstTimeSet = 1;
    batteryMonitor = 4.0;
    ploop = 100;
    panel.batteryOperation();
    ploop = 600;
    panel.batteryOperation();
    EXPECT_TRUE(platform::Alert::shown().empty());
    ploop = 601;
    panel.batteryOperation();
    ASSERT_EQ(platform::Alert::shown().size(), 1u);
    EXPECT_EQ(platform::Alert::shown()[0].messageText, "wait for new battery");
    fileDescriptorBAK = -1;
    openPort = 0;
}

TEST_F(InstancePortPane, AFailingBatteryQueryOpensTheMonitorAndReopensThePort) {
    PortFolder folder;
    auto* line = &folder.add("recorder");
    auto device = std::make_unique<eegsim::Simulator>(line->master(), eegsim::Options{});
    device->start();
    SelectDevice = 0;
    setPortText(AutoPortONmenuName, "recorder");
    SetPortView::sharedSetPortView().setonSerialX(1);
    ASSERT_EQ(openPort, 1);

    // The device goes away and comes back under its name.
    device->stop();
    device.reset();
    line->close();
    line = &folder.replace("recorder");
    device = std::make_unique<eegsim::Simulator>(line->master(), eegsim::Options{});
    device->start();
    PostRecorder posts({RecPauseNotification, setCloseShowMSWindowXNotification});
    platform::LogCapture log;
    panel.batteryOperation();
    EXPECT_LT(panel.BLreturn, 0);
    EXPECT_EQ(showConnectionMonitorWindow, 1);
    ASSERT_NE(AMshowMS::current(), nullptr);
    EXPECT_EQ(posts.count(RecPauseNotification), 1) << "switched off ...";
    EXPECT_EQ(openPort, 1) << "... and on again";
    EXPECT_NE(log.text().find("try to off and ON " + std::to_string(panel.BLreturn.load()) + " \n"),
              std::string::npos);
    EXPECT_EQ(log.text().find("showConnectionMonitorWindow post"), std::string::npos);

    panel.batteryOperation();
    EXPECT_EQ(panel.BLreturn, 3);
    EXPECT_EQ(showConnectionMonitorWindow, 0);
    EXPECT_NE(log.text().find("showConnectionMonitorWindow post 1 \n"), std::string::npos);
    panel.batteryOperation();
    EXPECT_EQ(posts.count(setCloseShowMSWindowXNotification), 1);
    device->stop();
}

TEST_F(InstancePortPane, RecordingStartsInTheSavedModeForTheRecordDeviceElseAt120) {
    auto pane = SetPortView::loadInterface();
    for (auto [type, mode] : {std::pair{0, 0}, std::pair{1, 4}, std::pair{2, 4}}) {
        SelectDevice = type;
        samplingModeXZ = 0;
        samplingModeX = 7;
        panel.selectsetRec(nullptr);
        EXPECT_EQ(samplingModeX, mode) << type;
        EXPECT_EQ(BlueToothIOX, 0);
    }
}

TEST_F(InstancePortPane, ClosingAnOutputPortStopsTheDeviceFirst) {
    auto pane = SetPortView::loadInterface();
    ASSERT_NE(pane, nullptr);
    serial::PtyPair line;
    ASSERT_TRUE(line.open());
    AMSerialPort& sp = AMSerialPort::sharedAMSerialPort();
    ASSERT_GE(sp.OpenSerialOutPort(line.slavePath().c_str(), 0), 0);
    SerialOutX = 1;
    const std::string reply = "ok\r";
    serial::writeAll(line.master(), reply.data(), reply.size());
    platform::LogCapture log;
    pane->setoffSerialOut(0, 1);
    pane->waitForPortWork();
    platform::RunLoop::main().runOnce();
    std::string heard(16, '\0');
    ASSERT_TRUE(serial::waitReadable(line.master(), 1.0));
    heard.resize(size_t(std::max<ssize_t>(0, serial::readSome(line.master(), heard.data(), heard.size()))));
    EXPECT_EQ(heard, "AHA\r");
    EXPECT_EQ(openPort5, 0);
    EXPECT_EQ(SerialOutX, 0);
    const std::string text = log.text();
    const size_t start = text.find("start offSerialProcess1 offSerialProcess1 \n");
    const size_t sent = text.find("offSerialProcess1 after send char\n");
    const size_t closing = text.find("CloseSerialOutPort1 0 0\n");
    const size_t off = text.find("offSerialProcess1 after OFF\n");
    ASSERT_NE(off, std::string::npos) << text;
    EXPECT_TRUE(start < sent && sent < closing && closing < off) << text;
    EXPECT_NE(text.find("CloseSerialOutPort1 after close 0\n"), std::string::npos);
    EXPECT_EQ(text.find("inside closeOutport1."), std::string::npos);
    EXPECT_EQ(pane->displayOUTPortStatus[0]->stringValue(), "External Port 1 closed");
    EXPECT_FALSE(pane->offSerialOut[0]->isEnabled());
    EXPECT_TRUE(pane->onSerialOut[0]->isEnabled());
    EXPECT_TRUE(pane->popupOutPorts[0]->isEnabled());

    // Closed already: no stop command reaches the line.
    pane->setoffSerialOut(0, 1);
    pane->waitForPortWork();
    EXPECT_FALSE(serial::waitReadable(line.master(), 0.1));
}

TEST_F(InstancePortPane, Port1IsLookedUpByItsPopupOnlyAfterTheChoiceChanged) {
    PortFolder folder;
    for (const char* name : {"alpha", "beta"}) folder.add(name);
    auto pane = SetPortView::loadInterface();
    enumerate(*pane);
    pane->popupOutPorts[0]->clickItemAtIndex(1);
    EXPECT_EQ(firstTimesetonSerialOUTX, 1) << "a choice in the popup asks for the lookup";
    struct Case {
        int firstTime, state;
        const char* opened;
    } cases[] = {{0, 1, "alpha"}, {1, 1, "beta"}, {1, 0, "alpha"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.firstTime) + " " + std::to_string(c.state));
        firstTimesetonSerialOUTX = c.firstTime;
        setPortText(AutoSerialPortONmenuName, "alpha");
        platform::LogCapture log;
        pane->setonSerialOut(0, c.state);
        pane->waitForPortWork();
        platform::RunLoop::main().runOnce();
        ASSERT_EQ(openPort5, 1);
        EXPECT_NE(log.text().find("setonSerialOutX fileDescriptor5  ok\n"), std::string::npos) << log.text();
        EXPECT_EQ(log.text().find("SerialOpenOutPort"), std::string::npos);
        EXPECT_EQ(setOutPortstr, c.opened);
        EXPECT_EQ(firstTimesetonSerialOUTX, 0);
        EXPECT_FALSE(pane->onSerialOut[0]->isEnabled());
        EXPECT_TRUE(pane->offSerialOut[0]->isEnabled());
        AMSerialPort::sharedAMSerialPort().CloseSerialOutPort(-1, 0);
    }
    // A port that is not there: the field and the console say so.
    openPort5 = 0;
    firstTimesetonSerialOUTX = 0;
    setPortText(AutoSerialPortONmenuName, "gamma");
    platform::LogCapture log;
    pane->setonSerialOut(0, 1);
    pane->waitForPortWork();
    platform::RunLoop::main().runOnce();
    EXPECT_EQ(openPort5, 0);
    EXPECT_EQ(setOutPortstr, "no port");
    EXPECT_EQ(pane->displayOUTPortStatus[0]->stringValue(), "Could not initialize Port");
    EXPECT_NE(log.text().find("setonSerialOutX fileDescriptor5 not ok\n"), std::string::npos) << log.text();
}

// A failed open of the device port closes it, and the pane still says why.
TEST_F(InstancePortPane, AFailedOpenOfTheDevicePortStaysShown) {
    PortFolder folder;
    auto pane = SetPortView::loadInterface();
    SelectDevice = 0;
    setPortText(AutoPortONmenuName, "missing");
    pane->setonSerialX(1);
    EXPECT_EQ(openPort, 0);
    EXPECT_EQ(setBxeloCFstr, "no port");
    EXPECT_EQ(pane->displayINPortHere->stringValue(), "Could not initialize Port");
}

}  // namespace
