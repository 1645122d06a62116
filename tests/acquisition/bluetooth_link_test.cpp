#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "desktop/acquisition/RFCOMMSPPController.h"
#include "desktop/acquisition/globals.h"
#include "desktop/output/globals.h"
#include "desktop/transport/BluetoothExplorerWindow.h"
#include "platform/appkit/appkit.h"
#include "platform/foundation/log.h"
#include "platform/foundation/runloop.h"

namespace bt = platform::bluetooth;

namespace {

struct BluetoothTest : ::testing::Test {
    std::shared_ptr<bt::InProcessBackend> radio = std::make_shared<bt::InProcessBackend>(true);
    platform::VirtualClock* clock = nullptr;

    void SetUp() override {
        bt::setBackend(radio);
        registerBluetoothInterfaces();
        platform::Application::shared().reset();
        platform::Alert::clearShown();
        platform::RunLoop::main().reset();
        clock = &platform::RunLoop::main().useVirtualClock();
        openBluetooth = 0;
        speedX = 120;
        setRecModeX = 1;
        setPauseX = 0;
        rfcommChannelXXX.store(nullptr);
    }
    void TearDown() override {
        platform::RunLoop::main().reset();
        platform::RunLoop::main().setClock(platform::steadyClock());
        bt::setBackend(nullptr);
        platform::Application::shared().reset();
        platform::Alert::clearShown();
        openBluetooth = 0;
        speedX = 120;
        rfcommChannelXXX.store(nullptr);
    }

    std::shared_ptr<bt::InProcessDevice> sppDevice() {
        auto d = radio->addDevice({0x00, 0x1a, 0x7d, 0xda, 0x71, 0x13}, "BlueV-EEG", 2, 1);
        radio->setSelection(bt::kSelectorSuccess, {d});
        return d;
    }
};

}  // namespace

TEST_F(BluetoothTest, LinkOpensOnlyWhenTheChannelReportsItsOpeningAndThenSendsTheRate) {
    auto device = sppDevice();
    RFCOMMSPPController window;
    ASSERT_TRUE(platform::loadNibNamed("MainMenuBluetooth", window));
    speedX = 256;
    window.mOpenButton->performClick();
    EXPECT_EQ(radio->lastSelectorUUIDs(), (std::vector<uint16_t>{0x1101}));
    EXPECT_FALSE(window.mOpenButton->isEnabled());
    EXPECT_EQ(openBluetooth, 0);  // requested, not open yet
    auto channel = radio->lastChannel();
    ASSERT_TRUE(channel);
    EXPECT_EQ(channel->channelID(), 1);

    channel->completeOpen(bt::kSuccess);
    EXPECT_EQ(openBluetooth, 1);
    EXPECT_TRUE(window.mCloseButton->isEnabled());
    EXPECT_EQ(channel->written(), "SR 256\r");

    // The commands of the shared instance travel over the same channel.
    auto& shared = RFCOMMSPPController::sharedRFCOMMSPPController();
    shared.sendFilterBluetooth(0.3333f);
    shared.sendBLBluetooth();
    EXPECT_EQ(channel->written(), "SR 256\rFR 0.3333\rBL\r");

    window.mCloseButton->performClick();
    EXPECT_EQ(openBluetooth, 0);
    EXPECT_FALSE(window.mCloseButton->isEnabled());
    shared.sendBLBluetooth();
    EXPECT_EQ(channel->written(), "SR 256\rFR 0.3333\rBL\r");
    EXPECT_EQ(device->closeConnectionCalls(), 0);
    platform::RunLoop::main().advance(1.0);  // the device connection closes a second later
    EXPECT_EQ(device->closeConnectionCalls(), 1);
    EXPECT_TRUE(window.mOpenButton->isEnabled());
    EXPECT_EQ(window.mBluetoothDevice, nullptr);
}

TEST_F(BluetoothTest, RateSentWhileClosedIsKeptForTheNextOpening) {
    sppDevice();
    auto& shared = RFCOMMSPPController::sharedRFCOMMSPPController();
    shared.sendSampleSpeedBluetooth(256);
    EXPECT_EQ(speedX, 256);
    RFCOMMSPPController window;
    ASSERT_TRUE(platform::loadNibNamed("MainMenuBluetooth", window));
    window.openConnectionAction(nullptr);
    auto channel = radio->lastChannel();
    EXPECT_EQ(channel->written(), "");
    channel->completeOpen(bt::kSuccess);
    EXPECT_EQ(channel->written(), "SR 256\r");
    window.windowShouldClose(nullptr);
}

TEST_F(BluetoothTest, SelectionAndOpeningFailuresAreLoggedAndLeaveTheLinkClosed) {
    struct Case {
        const char* name;
        std::function<void(bt::InProcessBackend&, std::shared_ptr<bt::InProcessDevice>)> setup;
        const char* log;
    } cases[] = {
        {"no selector", [](auto& r, auto) { r.setSelectorAvailable(false); },
         "Error - unable to allocate IOBluetoothDeviceSelectorController.\n"},
        {"cancelled", [](auto& r, auto) { r.setSelection(bt::kSelectorCancelled, {}); },
         "User has cancelled the device selection.\n"},
        {"empty", [](auto& r, auto) { r.setSelection(bt::kSelectorSuccess, {}); },
         "Error - no selected device.  ***This should never happen.***\n"},
        {"no record", [](auto&, auto d) { d->setSerialPortService(false, std::nullopt); },
         "Error - no spp service in selected device.  ***This should never happen since the selector forces "
         "the "
         "user to select only devices with spp.***\n"},
        {"no channel id", [](auto&, auto d) { d->setSerialPortService(true, std::nullopt); },
         "Error - no spp service in selected device.  ***This should never happen an spp service must have "
         "an "
         "rfcomm channel id.***\n"},
        {"open fails", [](auto&, auto d) { d->setOpenRequestStatus(bt::kErrorGeneral); },
         "Error - open sequence failed.***\n"},
        {"open fails without channel",
         [](auto&, auto d) { d->setOpenRequestStatus(bt::kErrorGeneral, false); }, ""},
    };
    for (const auto& c : cases) {
        radio = std::make_shared<bt::InProcessBackend>(true);
        bt::setBackend(radio);
        auto device = sppDevice();
        c.setup(*radio, device);
        RFCOMMSPPController window;
        ASSERT_TRUE(platform::loadNibNamed("MainMenuBluetooth", window));
        platform::LogCapture log;
        window.openConnectionAction(nullptr);
        EXPECT_EQ(log.text(), c.log) << c.name;
        EXPECT_TRUE(window.mOpenButton->isEnabled()) << c.name;
        EXPECT_EQ(openBluetooth, 0) << c.name;
        EXPECT_EQ(window.mBluetoothDevice, nullptr) << c.name;
    }
}

TEST_F(BluetoothTest, FailedChannelOpenClosesTheDeviceConnectionASecondLater) {
    auto device = sppDevice();
    RFCOMMSPPController window;
    ASSERT_TRUE(platform::loadNibNamed("MainMenuBluetooth", window));
    window.openConnectionAction(nullptr);
    platform::LogCapture log;
    radio->lastChannel()->completeOpen(0x2c);
    EXPECT_EQ(log.text(), "Error - failed to open the RFCOMM channel with error 0000002c.\n");
    EXPECT_EQ(openBluetooth, 0);
    platform::RunLoop::main().advance(0.99);
    EXPECT_EQ(device->closeConnectionCalls(), 0);
    platform::RunLoop::main().advance(0.02);
    EXPECT_EQ(device->closeConnectionCalls(), 1);
    EXPECT_TRUE(window.mOpenButton->isEnabled());
}

TEST_F(BluetoothTest, ClosingTheWindowClosesChannelAndLaterTheDevice) {
    auto device = sppDevice();
    RFCOMMSPPController window;
    ASSERT_TRUE(platform::loadNibNamed("MainMenuBluetooth", window));
    window.openConnectionAction(nullptr);
    auto channel = radio->lastChannel();
    channel->completeOpen(bt::kSuccess);
    window.window->performClose();
    EXPECT_FALSE(window.window->isOpen());
    EXPECT_FALSE(channel->isOpen());
    EXPECT_EQ(openBluetooth, 0);
    EXPECT_EQ(rfcommChannelXXX.load(), nullptr);
    platform::RunLoop::main().advance(1.0);
    EXPECT_EQ(device->closeConnectionCalls(), 1);
}

TEST_F(BluetoothTest, DroppedLinkStopsCommandsAtOnce) {
    sppDevice();
    RFCOMMSPPController window;
    ASSERT_TRUE(platform::loadNibNamed("MainMenuBluetooth", window));
    window.openConnectionAction(nullptr);
    auto channel = radio->lastChannel();
    channel->completeOpen(bt::kSuccess);
    channel->drop();
    EXPECT_EQ(openBluetooth, 0);
    RFCOMMSPPController::sharedRFCOMMSPPController().sendBLBluetooth();
    EXPECT_EQ(channel->written(), "SR 120\r");
    platform::RunLoop::main().advance(1.0);
    EXPECT_TRUE(window.mOpenButton->isEnabled());
}

TEST(BluetoothClassNames, MajorAndMinorClassTables) {
    struct Case {
        int major, minor;
        const char* majorName;
        const char* minorName;
    } cases[] = {
        {4, 6, "Audio", "Headphones"},          {1, 9, "Computer", "Unclassified"},
        {1, 6, "Computer", "Wearable"},         {3, 7, "LAN Access Point", "No Service"},
        {2, 5, "Phone", "Common ISDN Access"},  {4, 18, "Audio", "Gaming Toy"},
        {5, 1, "Peripheral", "Unclassified"},   {0, 0, "Miscellaneous", "Unclassified"},
        {7, 0, "Unclassified", "Unclassified"}, {-1, -1, "Unclassified", "Unclassified"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetStringForMajorCOD(c.major), c.majorName) << c.major;
        EXPECT_EQ(GetStringForMinorCOD(c.major, c.minor), c.minorName) << c.major << "/" << c.minor;
    }
}

TEST_F(BluetoothTest, InquiryListsEachDeviceOnceWithItsTexts) {
    BluetoothExplorerWindow list;
    ASSERT_TRUE(platform::loadNibNamed("MainMenuBluetoothFind", list));
    EXPECT_TRUE(list.window->isOpen());
    EXPECT_EQ(list.cellSize.width, 329);
    list._searchButton->performClick();
    EXPECT_TRUE(list._busy);
    EXPECT_EQ(list._searchButton->title(), "Stop");
    EXPECT_EQ(list.messageText(), "Searching for Devices...");
    auto* inquiry = dynamic_cast<bt::InProcessInquiry*>(list._inquiry.get());
    ASSERT_TRUE(inquiry);

    auto headphones = radio->addDevice({0xa4, 0xb1, 0xc2, 0xd3, 0xe4, 0xf5}, "", 4, 6);
    inquiry->found(headphones);
    inquiry->found(headphones);  // reported twice: listed once
    EXPECT_EQ(list.messageText(), "Found 2 devices...");
    ASSERT_EQ(list._buttonMatrix.size(), 1u);
    EXPECT_EQ(list._buttonMatrix[0].title,
              "A4-B1-C2-D3-E4-F5 / <Name not yet known>\nMajor Class: Audio (0x04)\nMinor Class: Headphones "
              "(0x06)\n"
              "Not Connected");
    EXPECT_EQ(list._buttonMatrix[0].image, "BluetoothLogo.tiff");
    EXPECT_EQ(list._matrixView->numberOfRows(), 1);
    EXPECT_EQ(list._matrixView->textAt(0, 0), list._buttonMatrix[0].title);

    inquiry->namesStarted(1);
    EXPECT_EQ(list.messageText(), "Refreshing 1 device names...");
    headphones->setName("Cans");
    headphones->setConnected(true, 0x2a);
    headphones->setAddressReadable(false);
    inquiry->nameUpdated(headphones, 0);
    EXPECT_EQ(list.messageText(), "Refreshing 0 device names...");
    EXPECT_EQ(list._buttonMatrix[0].title,
              "COULD NOT BE RETRIEVED. / Cans\nMajor Class: Audio (0x04)\nMinor Class: Headphones (0x06)\n"
              "Connected, Connection Handle 0x002a");

    platform::LogCapture log;
    list.updateDeviceInfoInList(radio->addDevice({1, 2, 3, 4, 5, 6}, "x"));
    EXPECT_EQ(log.text(), "Nope, tag could not be found in matrix\n");

    inquiry->complete();
    EXPECT_EQ(list.messageText(), "Idle (inquiry complete).");
    EXPECT_FALSE(list._busy);
    EXPECT_EQ(list._searchButton->title(), "Search");
    EXPECT_FALSE(list._progressBar->isAnimating());

    list.clearFoundDevices(nullptr);
    EXPECT_TRUE(list._buttonMatrix.empty());
    inquiry->found(headphones);  // accepted again after clearing
    EXPECT_EQ(list._buttonMatrix.size(), 1u);
}

TEST_F(BluetoothTest, SearchButtonStopsARunningInquiry) {
    BluetoothExplorerWindow list;
    ASSERT_TRUE(platform::loadNibNamed("MainMenuBluetoothFind", list));
    list.handleSearchButton(nullptr);
    list.handleSearchButton(nullptr);
    EXPECT_FALSE(list._busy);
    EXPECT_EQ(list._inquiry, nullptr);
    EXPECT_EQ(list.messageText(), "Idle (inquiry stopped).");
    EXPECT_EQ(list.stopInquiry(), bt::kErrorNotOpen);

    radio->setInquiryStartStatus(bt::kErrorGeneral);
    list.handleSearchButton(nullptr);
    EXPECT_EQ(list.messageText(), "Idle (Search Failed).");
    EXPECT_FALSE(list._busy);

    radio->setControllerOn(false);  // no local controller: nothing happens
    radio->setInquiryStartStatus(bt::kSuccess);
    list._messageText->setStringValue("");
    list.handleSearchButton(nullptr);
    EXPECT_EQ(list.messageText(), "");
    int beeps = platform::beepCount();
    list.deviceListDoubleAction();
    EXPECT_EQ(platform::beepCount(), beeps + 1);
}

TEST_F(BluetoothTest, WithoutHardwareTheListSaysSoAndClosesWhileTheProgramGoesOn) {
    bt::setBackend(std::make_shared<bt::InProcessBackend>(false));
    BluetoothExplorerWindow list;
    platform::LogCapture log;
    ASSERT_TRUE(platform::loadNibNamed("MainMenuBluetoothFind", list));
    EXPECT_FALSE(list.window->isOpen());
    ASSERT_EQ(platform::Alert::shown().size(), 1u);
    EXPECT_EQ(platform::Alert::shown()[0].messageText, "No Bluetooth hardware found.");
    EXPECT_EQ(list.messageText(), "No Bluetooth hardware found.");
    list.handleSearchButton(nullptr);  // a late click does nothing
    EXPECT_FALSE(list._busy);
}

#include "desktop/acquisition/AMSerialPort.h"

TEST_F(BluetoothTest, PacketsAreStoredOnlyWhileRecordingAndNotPausedAndLargeOnesDropped) {
    AMSerialPort& port = AMSerialPort::sharedAMSerialPort();
    port.initMalloc(2000);
    port.recCleare();
    port.resetDecoderState();
    ploop = 0;
    DeviceConfig = 3;
    oldBluetooth = 0;
    ShowReverseWaveX = 0;
    sppDevice();
    RFCOMMSPPController window;
    ASSERT_TRUE(platform::loadNibNamed("MainMenuBluetooth", window));
    window.openConnectionAction(nullptr);
    auto channel = radio->lastChannel();
    channel->completeOpen(bt::kSuccess);

    auto records = [](int n) {
        std::string text;
        for (int i = 0; i < n; ++i) text += "400,200,100,080\r";
        return std::vector<uint8_t>(text.begin(), text.end());
    };
    channel->receive(records(1));
    EXPECT_EQ(ploop, 1);
    EXPECT_EQ(port.getIntFromBuffer(1, 0), 1024);
    EXPECT_EQ(port.getIntFromBuffer(4, 0), -768);

    setPauseX = 1;  // paused: the held index is not overwritten
    channel->receive(records(2));
    setPauseX = 0;
    setRecModeX = 0;  // playing: the recording being played stays as it is
    channel->receive(records(2));
    setRecModeX = 1;
    EXPECT_EQ(ploop, 1);
    EXPECT_EQ(port.getIntFromBuffer(1, 1), 0);

    auto big = records(64);  // 1,024 bytes: dropped
    channel->receive(big);
    EXPECT_EQ(ploop, 1);
    big.pop_back();  // 1,023 bytes: 63 whole records and one without its carriage return
    channel->receive(big);
    EXPECT_GE(ploop, 64);
    window.windowShouldClose(nullptr);
    port.resetDecoderState();
}
