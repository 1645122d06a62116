// The port pane with pseudo-terminal ports: enumeration from a test folder into the
// table and the pop-ups, opening and closing with status texts and notifications,
// automatic detection, and the pane's start-up.
#include <fcntl.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>

#include "desktop/acquisition/globals.h"
#include "desktop/transport/port_names.h"
#include "platform/foundation/log.h"
#include "tests/support/thread_count.h"
#include "tests/transport/fixture.h"
#include "tests/transport/port_folder.h"

namespace {

bool isOpenDescriptor(int fd) { return fd >= 0 && ::fcntl(fd, F_GETFD) != -1; }

class PortPane : public TransportTest {
  protected:
    SetPortView& shared = SetPortView::sharedSetPortView();

    void SetUp() override {
        TransportTest::SetUp();
        firsttimeSetPortViw = 1;  // the launch start-up ran
        AMSerialPort::greetingTimeoutSeconds = 0.05;
    }
    void TearDown() override {
        SetPortView::sharedSetPortView().setoffSerialALL();
        TransportTest::TearDown();
    }
    // Runs an enumeration to its end and applies its pop-up changes.
    static void enumerate(SetPortView& pane, int state = 1) {
        pane.setGetINPort(state);
        pane.waitForEnumeration();
        platform::RunLoop::main().runOnce();
    }
    static std::string entry(int i) {
        return SetPortView::portTable()->strAllport[static_cast<size_t>(i)].data();
    }
    static std::string entryName(int i) {
        return SetPortView::portTable()->strAllportName[static_cast<size_t>(i)].data();
    }
};

TEST_F(PortPane, EnumerationFillsTheTableAndEveryPortPopup) {
    PortFolder folder;
    for (const char* name : {"AAA-modem", "BlueVision-SPP", "USA19QW1", "usbserial-2"}) folder.add(name);
    auto pane = SetPortView::loadInterface();
    ASSERT_NE(pane, nullptr);
    enumerate(*pane);
    EXPECT_EQ(pane->displayINPortHere->stringValue(), "total Port number : 4");
    EXPECT_EQ(entry(1), "BlueV");
    EXPECT_EQ(entryName(1), "BlueVision-SPP");
    EXPECT_EQ(entry(2), "USA19");
    EXPECT_EQ(SetPortView::portTable()->titles[4], "no port");
    const std::vector<std::string> expected{"AAA-modem", "BlueVision-SPP", "USA19QW1", "usbserial-2",
                                            "no port"};
    std::vector<platform::PopUpButton*> popups{pane->popupBxeloP};
    for (auto* p : pane->popupXeloP) popups.push_back(p);
    for (auto* p : pane->popupOutPorts) popups.push_back(p);
    ASSERT_EQ(popups.size(), 8u);
    for (auto* popup : popups) EXPECT_EQ(popup->itemTitles(), expected);

    // Choosing the second name stores index 1 and its device path.
    pane->popupBxeloP->clickItemAtIndex(1);
    EXPECT_EQ(setBxeloPNumber, 1);
    EXPECT_EQ(std::string(AutoPortONmenuName), "BlueVision-SPP");
    EXPECT_EQ(std::string(AutoPortONfullpassName), folder.devicePath("BlueVision-SPP"));
    EXPECT_EQ(oldBluetooth, 0);
    pane->popupXeloP[2]->clickItemAtIndex(2);
    EXPECT_EQ(setXelo3PNumber, 2);
    EXPECT_EQ(setXelo3Pstr, "USA19QW1");
    pane->popupOutPorts[1]->clickItemAtIndex(3);
    EXPECT_EQ(setOutPort2Number, 3);
    EXPECT_EQ(std::string(AutoSerialPortON2menuName), "usbserial-2");

    // A port unplugged: one fewer listed; the table entry past the end keeps its bytes.
    folder.remove("usbserial-2");
    enumerate(*pane);
    EXPECT_EQ(pane->popupBxeloP->numberOfItems(), 4);
    EXPECT_EQ(entry(3), "usbse");
    EXPECT_EQ(SetPortView::portTable()->titles[3], "no port");

    // A later load only refills.
    enumerate(*pane, 0);
    EXPECT_EQ(pane->popupOutPorts[2]->numberOfItems(), 4);
}

TEST_F(PortPane, ThePortInUseIsListedAndSelectedEvenWhereTheEnumerationMissesIt) {
    PortFolder folder;
    folder.add("AAA-modem");
    // The device opened on a pseudo-terminal outside the device folder, as the program's
    // --simulate and --port do it.
    platform::serial::PtyPair device;
    ASSERT_TRUE(device.open());
    const std::string path = device.slavePath();
    EXPECT_EQ(menuNameOfPath(path), path);
    EXPECT_EQ(calloutPath(path), path);
    EXPECT_EQ(menuNameOfPath(folder.devicePath("AAA-modem")), "AAA-modem");
    openPort = 1;
    setPortText(AutoPortONfullpassName, path);
    setPortText(AutoPortONmenuName, menuNameOfPath(path));
    auto pane = SetPortView::loadInterface();
    ASSERT_NE(pane, nullptr);
    enumerate(*pane);
    EXPECT_EQ(pane->popupBxeloP->itemTitles(), (std::vector<std::string>{"AAA-modem", path, "no port"}));
    EXPECT_EQ(pane->popupBxeloP->titleOfSelectedItem(), path);
    EXPECT_EQ(std::string(AutoPortONfullpassName), path);
    // Listed once, however often the list is made again.
    enumerate(*pane);
    EXPECT_EQ(pane->popupBxeloP->numberOfItems(), 3);
    openPort = 0;
}

TEST_F(PortPane, RememberedTitlesAndTheOlderUnit) {
    PortFolder folder;
    for (const char* name : {"ActiVunit", "BlueVision"}) folder.add(name);
    auto pane = SetPortView::loadInterface();
    enumerate(*pane);
    pane->popupBxeloP->clickItemAtIndex(0);
    EXPECT_EQ(oldBluetooth, 1);
    pane->popupBxeloP->clickItemAtIndex(1);
    EXPECT_EQ(oldBluetooth, 0);
    pane->setBxeloPNumberX(40);  // outside the table: not read
    EXPECT_EQ(oldBluetooth, 0);

    setPortText(AutoPortONmenuName, "");
    pane->selectBxeloWithTitle();
    EXPECT_EQ(setBxeloCFstr, "no port");
    EXPECT_EQ(pane->popupBxeloP->titleOfSelectedItem(), "no port");
    EXPECT_EQ(std::string(AutoPortONfullpassName), "");
    setPortText(AutoPortONmenuName, "gone");
    pane->selectBxeloWithTitle();
    EXPECT_EQ(setBxeloPNumber, -1);
}

TEST_F(PortPane, PortOneOpensAndClosesWithItsTextsAndNotifications) {
    PortFolder folder;
    folder.add("BlueVision-SPP");
    auto pane = SetPortView::loadInterface();
    PostRecorder posts({RecNotification, RecPauseNotification});
    setPortText(AutoPortONmenuName, "BlueVision-SPP");
    setPauseX = 1;
    TypeTextHere::sharedTypeTextHere().setPlay(1);

    folder.greet("BlueVision-SPP");
    pane->setonSerialX_->performClick();
    EXPECT_EQ(openPort, 1);
    EXPECT_TRUE(isOpenDescriptor(fileDescriptor1));
    EXPECT_EQ(pane->displayINPortHere->stringValue(), "Port 1 initialized successfully");
    EXPECT_FALSE(pane->CHON[0]->isHidden());
    EXPECT_TRUE(pane->CHOFF[0]->isHidden());
    EXPECT_EQ(setBxeloCFstr, "BlueVision-SPP");
    EXPECT_EQ(posts.count(RecNotification), 1);
    EXPECT_EQ(setRecModeX, 1) << "the transport records";
    EXPECT_EQ(setPauseX, 0);
    const std::string sent = folder.received("BlueVision-SPP");
    EXPECT_NE(sent.find("SR 120\r"), std::string::npos);
    EXPECT_NE(sent.find("FR 0.3333\r"), std::string::npos);

    pane->setonSerialX_->performClick();  // pressed twice: opened once
    EXPECT_EQ(posts.count(RecNotification), 1);

    const int fd = fileDescriptor1;
    pane->setoffSerialX_->performClick();
    EXPECT_EQ(openPort, 0);
    EXPECT_FALSE(isOpenDescriptor(fd));
    EXPECT_EQ(pane->displayINPortHere->stringValue(), "Port closed");
    EXPECT_TRUE(pane->CHON[0]->isHidden());
    EXPECT_EQ(posts.count(RecPauseNotification), 1);
    EXPECT_EQ(setPauseX, 1);
    EXPECT_EQ(offSerialByManualy, 1);

    folder.greet("BlueVision-SPP");
    pane->setonSerialX_->performClick();  // after off, on opens again
    EXPECT_EQ(openPort, 1);
    EXPECT_EQ(posts.count(RecNotification), 2);

    // Closing always pauses the transport, open or not.
    pane->setoffSerialX(1);
    pane->setoffSerialX(1);
    EXPECT_EQ(posts.count(RecPauseNotification), 3);
}

TEST_F(PortPane, AFailedOpenShowsTheFailureAndForgetsTheName) {
    PortFolder folder;
    auto pane = SetPortView::loadInterface();
    PostRecorder posts({RecNotification, RecPauseNotification});
    setPortText(AutoPortONmenuName, "missing");
    pane->setonSerialX(1);
    EXPECT_EQ(openPort, 0);
    EXPECT_EQ(fileDescriptor1, -1);
    // The close that follows the failure does not hide it.
    EXPECT_EQ(pane->displayINPortHere->stringValue(), "Could not initialize Port");
    EXPECT_EQ(setBxeloCFstr, "no port");
    EXPECT_EQ(posts.count(RecNotification), 0);
    EXPECT_EQ(posts.count(RecPauseNotification), 1);

    // A device that does not greet is closed again.
    folder.add("silent");
    setPortText(AutoPortONmenuName, "silent");
    platform::LogCapture log;
    pane->setonSerialX(1);
    EXPECT_EQ(openPort, 0);
    EXPECT_NE(log.text().find("Could not initialize modem."), std::string::npos);
    EXPECT_EQ(pane->displayINPortHere->stringValue(), "Could not initialize Port");
}

TEST_F(PortPane, ReopeningAnOpenPortClosesTheOldDescriptorFirst) {
    PortFolder folder;
    folder.add("usb-a");
    folder.add("usb-b");
    SelectDevice = 1;
    auto pane = SetPortView::loadInterface();
    PostRecorder posts({RecNotification});
    enumerate(*pane);
    setXelo1PNumber = 0;
    pane->setonSerialX(1);
    ASSERT_EQ(openPort, 1);
    const int first = fileDescriptor1;
    pane->setonSerialX(1);  // type 1 opens again while open
    EXPECT_EQ(openPort, 1);
    EXPECT_FALSE(isOpenDescriptor(first) && first != fileDescriptor1);
    EXPECT_TRUE(isOpenDescriptor(fileDescriptor1));
    EXPECT_EQ(posts.count(RecNotification), 0);

    // Port 2 restarts recording at the beginning and swaps its buttons.
    ploop = 500;
    setXelo2PNumber = 1;
    pane->setonSerial2X_->performClick();
    EXPECT_EQ(openPort2, 1);
    EXPECT_EQ(ploop, 0);
    EXPECT_EQ(pane->displayINPortHere->stringValue(), "Port 2 initialized successfully");
    EXPECT_FALSE(pane->setonSerial2X_->isEnabled());
    EXPECT_TRUE(pane->setoffSerial2X_->isEnabled());
    const int second = fileDescriptor2;
    pane->setonSerial2X(1);
    EXPECT_FALSE(isOpenDescriptor(second) && second != fileDescriptor2);

    // A failed re-open leaves the port closed, its descriptor released.
    setXelo2PNumber = 7;
    const int third = fileDescriptor2;
    pane->setonSerial2X(1);
    EXPECT_EQ(openPort2, 0);
    EXPECT_FALSE(isOpenDescriptor(third));
    EXPECT_EQ(fileDescriptor2, -1);
    EXPECT_EQ(pane->displayINPortHere->stringValue(), "Could not initialize Port");

    pane->offPortByManualy();
    EXPECT_EQ(openPort, 0);
    EXPECT_EQ(offSerialByManualy, 1);
}

// The shared pane lives for the process, so its workers end when the program ends: the
// port worker a restored output port started is joined, not left running.
TEST_F(PortPane, StoppingTheWorkersJoinsThePortWorker) {
    PortFolder folder;  // no devices: nothing is opened
    SetPortView& pane = SetPortView::sharedSetPortView();
    pane.setonSerialOutX(0);  // what a restored brain note does
    pane.waitForPortWork();
    const size_t running = threadCount();
    pane.stopWorkers();
    EXPECT_EQ(threadCount(), running - 1) << "the port worker is joined";
    EXPECT_EQ(openPort5, 0);
}

TEST_F(PortPane, ExternalPortsOpenOnThePortWorker) {
    PortFolder folder;
    folder.add("ext-a");
    auto pane = SetPortView::loadInterface();
    enumerate(*pane);
    openPort6 = 0;

    // A saved "no port" opens nothing; the waiting text stays.
    setPortText(AutoSerialPortON2menuName, "no port");
    firstTimesetonSerialOUT2X = 0;
    pane->setonSerialOut2X(0);
    pane->waitForPortWork();
    platform::RunLoop::main().runOnce();
    EXPECT_EQ(openPort6, 0);
    EXPECT_EQ(pane->displayOUTPortStatus[1]->stringValue(), "Wait for External Port 2 initialize");

    // Picked in the pop-up: looked up by its index.
    pane->popupOutPorts[1]->clickItemAtIndex(0);
    pane->onSerialOut[1]->performClick();
    pane->waitForPortWork();
    platform::RunLoop::main().runOnce();
    EXPECT_EQ(openPort6, 1);
    EXPECT_EQ(pane->displayOUTPortStatus[1]->stringValue(), "External Port 2 initialized successfully");
    EXPECT_EQ(setOutPort2str, "ext-a");
    EXPECT_FALSE(pane->onSerialOut[1]->isEnabled());
    EXPECT_FALSE(pane->popupOutPorts[1]->isEnabled());

    SerialOutPXZ = 1;
    pane->offSerialOut[1]->performClick();
    pane->waitForPortWork();
    platform::RunLoop::main().runOnce();
    EXPECT_EQ(openPort6, 0);
    EXPECT_EQ(pane->displayOUTPortStatus[1]->stringValue(), "External Port 2 closed");
    EXPECT_EQ(SerialOutPXZ, 1) << "the off button puts the output switch back";
    EXPECT_TRUE(pane->onSerialOut[1]->isEnabled());

    // Sending to port 3 switches its loop input off first.
    SerialOut3X = 1;
    pane->sendOutputField[2]->userEdit("hello");
    pane->waitForPortWork();
    EXPECT_EQ(SerialOut3X, 0);
    EXPECT_EQ(pane->displayOUTPortSent[2]->stringValue(), "hello");
    EXPECT_EQ(Output3SendTextStr.get(), "Error writing") << "port 3 is not open";
}

// The main thread only asks: the worker waits for the line, and a close asked before an
// open runs before it, so the port opens again.
TEST_F(PortPane, TheMainThreadNeverWaitsForAPort) {
    PortFolder folder;
    folder.add("ext-a");
    auto pane = SetPortView::loadInterface();
    enumerate(*pane);
    openPort6 = 0;
    pane->popupOutPorts[1]->clickItemAtIndex(0);
    pane->onSerialOut[1]->performClick();
    pane->waitForPortWork();
    platform::RunLoop::main().runOnce();
    ASSERT_EQ(openPort6, 1);
    platform::LogCapture log;

    std::mutex m;
    std::condition_variable cv;
    bool released = false;
    int waits = 0;
    SetPortView::setOffButtonWait([&](double) {
        std::unique_lock lock(m);
        ++waits;
        cv.notify_all();
        cv.wait(lock, [&] { return released; });
    });
    const auto before = std::chrono::steady_clock::now();
    pane->setoffSerialOut2X(1);
    pane->setonSerialOut2X(1);  // as a settings group re-applies the port
    pane->offSerialOut[1]->performClick();
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(500));
    {
        std::unique_lock lock(m);
        cv.wait(lock, [&] { return waits > 0; });  // the worker is held in the close
        EXPECT_EQ(openPort6, 1);
        released = true;
    }
    cv.notify_all();
    pane->waitForPortWork();
    SetPortView::setOffButtonWait([](double) {});
    platform::RunLoop::main().runOnce();
    // Closed, opened again, and closed by the off button.
    const std::string text = log.text();
    const auto opened = text.find("SerialOpenOutPort 2 fileDescriptor");
    EXPECT_NE(opened, std::string::npos) << text;
    EXPECT_EQ(text.find("SerialOpenOutPort 2", opened + 1), std::string::npos) << text;
    EXPECT_EQ(openPort6, 0);
    EXPECT_EQ(fileDescriptor6, -1);
    EXPECT_EQ(pane->displayOUTPortStatus[1]->stringValue(), "External Port 2 closed");
}

TEST_F(PortPane, LineEndChoices) {
    auto pane = SetPortView::loadInterface();
    pane->setNewLneCharP1(0);
    EXPECT_EQ(CharNewLine[0], 10);
    pane->setNewLneCharP1(2);
    EXPECT_EQ(CharNewLine[0], 10);
    pane->setNewLneCharSelect[2]->clickCellAtRow(0, 1);
    EXPECT_EQ(CharNewLine[2], 13);
}

TEST_F(PortPane, FirstInitStartsTheMachineryAndSetsTheLineEnds) {
    firsttimeSetPortViw = 0;
    CharNewLine[0] = CharNewLine[1] = CharNewLine[2] = 0;
    int defaults = 0;
    SetPortView::serialOutputHalf().applyDefaults = [&] { ++defaults; };
    platform::LogCapture log;
    shared.init();
    shared.init();
    SetPortView::serialOutputHalf() = {};
    EXPECT_EQ(firsttimeSetPortViw, 1);
    EXPECT_EQ(defaults, 1);
    EXPECT_EQ(CharNewLine[0], 13);
    EXPECT_EQ(CharNewLine[1], 13);
    EXPECT_EQ(CharNewLine[2], 10);
    EXPECT_NE(log.text().find("firsttimeSetPortViw in init "), std::string::npos);
    EXPECT_TRUE(acquisitionHooks().getLengthofTime != nullptr);
}

TEST_F(PortPane, LaterLoadsKeepThePortThreeOptionsAndClearPendingReopens) {
    PortFolder folder;
    firsttimeSetPort = 0;
    SerialOut3X = 0;
    RadiationShowToWaterFallWindowXX = 1;
    openPort2 = 1;  // already open
    openPort2Z = 1;
    auto pane = SetPortView::loadInterface();
    EXPECT_EQ(SerialOut3X, 0);
    EXPECT_EQ(pane->setRadiationShowToWaterFallWindow_->state(), 1);
    EXPECT_EQ(pane->setAutoloopInputON_->state(), 0);
    EXPECT_EQ(openPort2Z, 0);
    EXPECT_EQ(openPort2, 1);
    EXPECT_EQ(pane->popupXelochannel->numberOfItems(), 10);
    EXPECT_EQ(pane->popupNxeloP->itemTitleAtIndex(5), "InNetPort6");
    EXPECT_EQ(pane->popupFilterHCRatio->itemTitleAtIndex(1), "1/2 Default (0.1667)");
    openPort2 = 0;
    RadiationShowToWaterFallWindowXX = 0;
    SerialOut3X = 1;

    // The status tick shows the received lines, and the sent text only while sending.
    Output1SendTextStr.store("sent");
    Output2InTextStr.store("in2");
    SerialOutX = 0;
    pane->displayOUTPortSent[0]->setStringValue("old");
    pane->timerUpdate();
    EXPECT_EQ(pane->displayOUTPortSent[0]->stringValue(), "old");
    EXPECT_EQ(pane->displayINPortReceived[1]->stringValue(), "in2");
    SerialOutX = 1;
    pane->timerUpdate();
    EXPECT_EQ(pane->displayOUTPortSent[0]->stringValue(), "sent");
    SerialOutX = 0;
}

// ---- Detection ---------------------------------------------------------------------------------

struct DetectionCase {
    const char* title;
    std::vector<std::string> names;  // the folder, in sorted order
    int selectDevice;                // before
    int xelo1;                       // setXelo1PNumber before
    int expectDevice, expectConfig, expectBxelo, expectOld;
    int expectXelo1, expectXelo2;  // -1: not checked
    int expectOpen1, expectOpen2;
};

// Test lists and failure messages name the case instead of dumping its bytes.
void PrintTo(const DetectionCase& c, std::ostream* out) { *out << c.title; }

class Detection : public PortPane, public ::testing::WithParamInterface<DetectionCase> {};

TEST_P(Detection, FindsTheDeviceByItsNamePrefix) {
    const DetectionCase& c = GetParam();
    PortFolder folder;
    for (const auto& name : c.names) {
        folder.add(name);
        folder.greet(name);
    }
    SelectDevice = c.selectDevice;
    setXelo1PNumber = c.xelo1;
    DeviceConfig = 3;
    shared.setAutoPortON();
    EXPECT_EQ(SelectDevice, c.expectDevice);
    EXPECT_EQ(DeviceConfig, c.expectConfig);
    if (c.expectBxelo >= 0) {
        EXPECT_EQ(setBxeloPNumber, c.expectBxelo);
    }
    EXPECT_EQ(oldBluetooth, c.expectOld);
    if (c.expectXelo1 >= 0) {
        EXPECT_EQ(setXelo1PNumber, c.expectXelo1);
    }
    if (c.expectXelo2 >= 0) {
        EXPECT_EQ(setXelo2PNumber, c.expectXelo2);
    }
    EXPECT_EQ(openPort, c.expectOpen1);
    EXPECT_EQ(openPort2, c.expectOpen2);
    if (c.expectOpen1 && c.expectDevice == 0) {
        EXPECT_EQ(std::string(AutoPortONmenuName), c.names[static_cast<size_t>(c.expectBxelo)]);
        EXPECT_EQ(onSerialByManualy, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Detection,
    ::testing::Values(
        DetectionCase{
            "BluetoothAfterAnOtherName", {"AAA-modem", "BlueVision"}, 0, 0, 0, 1, 1, 0, -1, -1, 1, 0},
        DetectionCase{"OlderUnitFirst", {"ActiVunit", "BlueVision"}, 0, 0, 0, 1, 0, 1, -1, -1, 1, 0},
        DetectionCase{"ExactlyFiveCharacters", {"BlueV"}, 2, 0, 0, 1, 0, 0, -1, -1, 1, 0},
        DetectionCase{
            "FourCharactersOrLowerCaseNever", {"Blue", "bluevision"}, 2, 0, 2, 3, -1, 0, -1, -1, 0, 0},
        DetectionCase{"UsbDeviceTwoAdapters",
                      {"A0", "A1", "USA19x", "V3", "W4", "usbserial5"},
                      1,
                      0,
                      1,
                      1,
                      -1,
                      0,
                      2,
                      5,
                      1,
                      1},
        DetectionCase{"SecondPassWithoutABluetoothName",
                      {"A0", "A1", "A2", "usbserial3"},
                      0,
                      0,
                      1,
                      1,
                      -1,
                      0,
                      0,
                      3,
                      1,
                      1},
        DetectionCase{
            "AdaptersBelowTheStoredIndexOnly", {"USA19a", "USA28b", "Z"}, 0, 1, 0, 3, -1, 0, 1, -1, 0, 0}),
    [](const ::testing::TestParamInfo<DetectionCase>& info) { return std::string(info.param.title); });

TEST_F(PortPane, DetectionWithPortOneOpenChangesTheTypeButOpensNothing) {
    PortFolder folder;
    folder.add("BlueVision");
    SelectDevice = 2;
    DeviceConfig = 3;
    openPort = 1;
    setPortText(AutoPortONmenuName, "kept");
    shared.setAutoPortON();
    EXPECT_EQ(SelectDevice, 0);
    EXPECT_EQ(DeviceConfig, 1);
    EXPECT_EQ(std::string(AutoPortONmenuName), "kept");
    EXPECT_EQ(fileDescriptor1, -1);
    openPort = 0;
}

TEST_F(PortPane, SecondFormAlsoKnowsKeysp) {
    PortFolder folder;
    folder.add("Keyspan1");
    SelectDevice = 0;
    setXelo1PNumber = 0;
    platform::LogCapture log;
    shared.setAutoPortONX();
    EXPECT_EQ(SelectDevice, 1);
    EXPECT_EQ(setXelo1PNumber, 0);
    EXPECT_EQ(DeviceConfig, 0);
    EXPECT_EQ(openPort, 1);
    EXPECT_NE(log.text().find("inside of setAutoPortONX 1 \n"), std::string::npos);
}

}  // namespace

namespace {

TEST_F(PortPane, DetectionIgnoresPortsThatAreGone) {
    PortFolder folder;
    for (const char* name : {"A0", "A1", "A2", "BlueVision"}) folder.add(name);
    enumerate(shared);
    EXPECT_EQ(entry(3), "BlueV");
    folder.remove("BlueVision");
    SelectDevice = 2;
    DeviceConfig = 3;
    shared.setAutoPortON();
    EXPECT_EQ(entry(3), "BlueV") << "the table keeps the bytes";
    EXPECT_EQ(SelectDevice, 2) << "but the unplugged device is not detected";
    EXPECT_EQ(DeviceConfig, 3);
    EXPECT_EQ(openPort, 0);
}

}  // namespace

namespace {

TEST_F(PortPane, BluetoothButtonsOpenTheirWindowsOrReportAMissingLayout) {
    auto pane = SetPortView::loadInterface();
    {
        platform::LogCapture log;
        pane->BluetoothDeviceSelection->performClick();
        pane->ShowBluetoothName->performClick();
        EXPECT_EQ(log.text().find("Failed to load"), std::string::npos);
    }
    platform::InterfaceRegistry::shared().remove("MainMenuBluetooth");
    platform::LogCapture log;
    const int beeps = platform::beepCount();
    pane->BluetoothDeviceSelection->performClick();
    EXPECT_NE(log.text().find("Failed to load MainMenuBluetooth.nib"), std::string::npos);
    EXPECT_EQ(platform::beepCount(), beeps + 1);
    registerTransportInterfaces();
}

TEST_F(PortPane, OptionButtonsPostTheirNotifications) {
    auto pane = SetPortView::loadInterface();
    PostRecorder posts({setOptionPort1Notification, setOptionPort3Notification, setOptionModeNotification});
    pane->OptionPortSetupButton[0]->performClick();
    pane->OptionPortSetupButton[2]->performClick();
    pane->OptionOutputModeButton->performClick();
    EXPECT_EQ(posts.posted,
              (std::vector<std::string>{"setOptionPort1Notification", "setOptionPort3Notification",
                                        "setOptionModeNotification"}));
}

}  // namespace

namespace {

TEST_F(PortPane, AReadFailureWhileRecordingClosesPortOneAndAsksForAReconnect) {
    TypeTextHere::installHooks();
    // A descriptor that polls readable but fails every read.
    const int fd = ::open("/tmp", O_RDONLY | O_DIRECTORY);
    ASSERT_GE(fd, 0);
    fileDescriptor1 = fd;
    openPort = 1;
    setRecModeX = 1;
    setPauseX = 0;
    autoReONportX = 0;
    port.getFromModemNew(fd, 1);
    EXPECT_EQ(openPort, 0);
    EXPECT_EQ(fileDescriptor1, -1);
    EXPECT_FALSE(isOpenDescriptor(fd));
    EXPECT_EQ(setPauseX, 1);
    EXPECT_EQ(autoReONportX, 1);
    acquisitionHooks() = AcquisitionHooks{};
}

}  // namespace
