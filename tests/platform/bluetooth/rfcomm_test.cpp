#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/bluetooth/bluetooth.h"
#include "platform/foundation/runloop.h"
#include "platform/serial/serial.h"
#include "tests/support/test_output.h"

namespace bt = platform::bluetooth;
namespace serial = platform::serial;

namespace {

struct Recorder : bt::ChannelDelegate, bt::InquiryDelegate {
    std::vector<std::string> events;
    void rfcommChannelOpenComplete(bt::RFCOMMChannel*, int status) override {
        events.push_back("open " + std::to_string(status));
    }
    void rfcommChannelData(bt::RFCOMMChannel*, const uint8_t* d, size_t n) override {
        events.push_back("data " + std::string(d, d + n));
    }
    void rfcommChannelClosed(bt::RFCOMMChannel*) override { events.push_back("closed"); }
    void deviceInquiryStarted(bt::Inquiry*) override { events.push_back("started"); }
    void deviceInquiryDeviceFound(bt::Inquiry*, std::shared_ptr<bt::Device> d) override {
        events.push_back("found " + d->name());
    }
    void deviceInquiryUpdatingDeviceNamesStarted(bt::Inquiry*, int) override {}
    void deviceInquiryDeviceNameUpdated(bt::Inquiry*, std::shared_ptr<bt::Device>, int) override {}
    void deviceInquiryComplete(bt::Inquiry*, int, bool aborted) override {
        events.push_back(aborted ? "stopped" : "complete");
    }
};

// Runs the main loop until the condition holds (the reader thread hands events over).
bool runMainUntil(const std::function<bool()>& done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done() && std::chrono::steady_clock::now() < until) platform::RunLoop::main().runOnce(1u, 0.02);
    return done();
}

struct RFCOMMBackendTest : ::testing::Test {
    std::filesystem::path folder = testFolder() / "rfcomm";
    serial::PtyPair pty;
    void SetUp() override {
        platform::RunLoop::main().reset();
        ASSERT_TRUE(pty.open());
        std::filesystem::create_directories(folder);
        std::filesystem::create_symlink(pty.slavePath(), folder / "rfcomm0");
        std::filesystem::create_symlink("/dev/null", folder / "ttyUSB0");  // not an RFCOMM device
        serial::setDeviceFolderForTesting(folder.string());
    }
    void TearDown() override {
        serial::setDeviceFolderForTesting("");
        bt::setRFCOMMDeviceChooser(nullptr);
        std::filesystem::remove_all(folder);
        platform::RunLoop::main().reset();
    }
};

}  // namespace

TEST_F(RFCOMMBackendTest, SelectedSerialDeviceCarriesChannelEventsAndWrites) {
    auto backend = bt::makeRFCOMMBackend(true);
    std::vector<std::string> offered;
    bt::setRFCOMMDeviceChooser([&](const std::vector<std::string>& names) {
        offered = names;
        return 0;
    });
    auto selector = backend->makeDeviceSelector();
    selector->addAllowedUUID(bt::kSerialPortServiceUUID16);
    ASSERT_EQ(selector->runModal(), bt::kSelectorSuccess);
    EXPECT_EQ(offered, (std::vector<std::string>{"rfcomm0"}));
    auto device = selector->getResults().at(0);
    auto service = device->serviceRFCOMMChannel(bt::kSerialPortServiceUUID16);
    ASSERT_TRUE(service.hasRecord && service.channelID);

    Recorder recorder;
    std::shared_ptr<bt::RFCOMMChannel> channel;
    ASSERT_EQ(device->openRFCOMMChannelAsync(channel, *service.channelID, &recorder), bt::kSuccess);
    ASSERT_TRUE(runMainUntil([&] { return !recorder.events.empty(); }));
    EXPECT_EQ(recorder.events[0], "open 0");

    serial::writeAll(pty.master(), "400,200,100,080\r", 16);
    ASSERT_TRUE(runMainUntil([&] { return recorder.events.size() >= 2; }));
    EXPECT_EQ(recorder.events[1], "data 400,200,100,080\r");

    EXPECT_EQ(channel->writeSync("SR 120\r", 7), bt::kSuccess);
    char buffer[16] = {};
    ASSERT_TRUE(serial::waitReadable(pty.master(), 5.0));
    EXPECT_EQ(serial::readSome(pty.master(), buffer, sizeof buffer), 7);
    EXPECT_STREQ(buffer, "SR 120\r");

    EXPECT_EQ(channel->closeChannel(), bt::kSuccess);
    EXPECT_EQ(recorder.events.back(), "closed");
    EXPECT_NE(channel->writeSync("BL\r", 3), bt::kSuccess);
}

TEST_F(RFCOMMBackendTest, CancelledSelectionAndInquiryOfTheBoundDevices) {
    auto backend = bt::makeRFCOMMBackend(true);
    bt::setRFCOMMDeviceChooser([](const std::vector<std::string>&) { return -1; });
    EXPECT_EQ(backend->makeDeviceSelector()->runModal(), bt::kSelectorCancelled);

    Recorder recorder;
    auto inquiry = backend->makeInquiry(&recorder);
    ASSERT_EQ(inquiry->start(), bt::kSuccess);
    ASSERT_TRUE(runMainUntil([&] { return recorder.events.size() >= 3; }));
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"started", "found rfcomm0", "complete"}));
    EXPECT_EQ(inquiry->foundDevices().size(), 1u);
    EXPECT_EQ(inquiry->stop(), bt::kErrorNotOpen);
}

TEST_F(RFCOMMBackendTest, ALinkThatGoesAwayReportsItsClosing) {
    auto backend = bt::makeRFCOMMBackend(true);
    auto selector = backend->makeDeviceSelector();
    ASSERT_EQ(selector->runModal(), bt::kSelectorSuccess);  // the default takes the first device
    Recorder recorder;
    std::shared_ptr<bt::RFCOMMChannel> channel;
    selector->getResults().at(0)->openRFCOMMChannelAsync(channel, 1, &recorder);
    ASSERT_TRUE(runMainUntil([&] { return !recorder.events.empty(); }));
    pty.close();  // hang-up
    ASSERT_TRUE(runMainUntil([&] { return recorder.events.back() == "closed"; }));
    EXPECT_FALSE(channel->isOpen());
    EXPECT_EQ(channel->closeChannel(), bt::kErrorNotOpen);
}
