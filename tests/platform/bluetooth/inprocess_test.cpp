#include <gtest/gtest.h>

#include "platform/bluetooth/bluetooth.h"

namespace bt = platform::bluetooth;

namespace {
struct Recorder : bt::ChannelDelegate {
    std::vector<std::string> events;
    void rfcommChannelOpenComplete(bt::RFCOMMChannel*, int status) override {
        events.push_back("open " + std::to_string(status));
    }
    void rfcommChannelData(bt::RFCOMMChannel*, const uint8_t* d, size_t n) override {
        events.push_back("data " + std::string(d, d + n));
    }
    void rfcommChannelClosed(bt::RFCOMMChannel*) override { events.push_back("closed"); }
};
}  // namespace

TEST(InProcessBluetooth, ChannelEventsWritesAndClosing) {
    bt::InProcessBackend radio;
    auto device = radio.addDevice({1, 2, 3, 4, 5, 6}, "dev");
    Recorder recorder;
    std::shared_ptr<bt::RFCOMMChannel> channel;
    ASSERT_EQ(device->openRFCOMMChannelAsync(channel, 3, &recorder), bt::kSuccess);
    EXPECT_NE(channel->writeSync("x", 1), bt::kSuccess);  // not open yet
    auto in = radio.lastChannel();
    in->receive({'a'});  // nothing arrives before the opening
    in->completeOpen(bt::kSuccess);
    EXPECT_EQ(channel->writeSync("SR 120\r", 7), bt::kSuccess);
    in->receive({'h', 'i'});
    EXPECT_EQ(channel->closeChannel(), bt::kSuccess);
    EXPECT_NE(channel->closeChannel(), bt::kSuccess);
    in->drop();  // already closed: no second event
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"open 0", "data hi", "closed"}));
    EXPECT_EQ(in->written(), "SR 120\r");
    EXPECT_TRUE(device->isConnected());
    EXPECT_EQ(device->closeConnection(), bt::kSuccess);
    EXPECT_FALSE(device->isConnected());
}

TEST(InProcessBluetooth, BackendWithoutHardwareIsTheFallback) {
    bt::setBackend(std::make_shared<bt::InProcessBackend>(false));
    EXPECT_FALSE(bt::backend().hardwareAvailable());
    EXPECT_FALSE(bt::backend().localControllerAvailable());
    bt::setBackend(nullptr);
    // Chosen again on the next use: this machine has no controller in CI.
    if (!bt::machineHasController()) {
        EXPECT_FALSE(bt::backend().hardwareAvailable());
    }
    bt::setBackend(nullptr);
}
