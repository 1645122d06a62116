// The phone link's door against peers on loopback, some presenting an address on the
// network: pairing (the question, the remembered phones), the idle peer and the flooding peer.
#include <algorithm>
#include <chrono>
#include <optional>
#include <thread>

#include "desktop/network/phone_door.h"
#include "desktop/network/phone_pairing_window.h"
#include "platform/paths/paths.h"
#include "tests/network/fixture.h"

using phonelink::kSet;

class DoorTest : public LinkTest {
  protected:
    void SetUp() override {
        LinkTest::SetUp();
        pairing.emplace(folder);
    }
    void TearDown() override {
        pairing.reset();
        LinkTest::TearDown();
    }
    std::string pairedFile() const { return pairing->pairedFile(); }
    // Lets the peer's connection reach the desktop and the question (if any) be asked.
    void settle() {
        for (int k = 0; k < 50; ++k) {
            platform::RunLoop::main().runOnce();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    std::optional<PairingFolder> pairing;
};

TEST_F(DoorTest, APhoneOnTheNetworkComesInOnlyOnceAllowedAndIsThenRemembered) {
    openWindow();
    tick(0.3);
    PhonePeer stranger;
    ASSERT_TRUE(stranger.find());
    PostCounter set1("needUpdateselectNO1imageNotification");

    // Unknown: the pairing window names the address; refused, the connection closes and the
    // link keeps listening.
    TCPServer::presentPeerAddressForTesting("192.168.1.23");
    ASSERT_TRUE(stranger.connect());
    stranger.sendRecord(16 + 1, 7, kSet);
    ASSERT_TRUE(pump([&] { return link->pairingWindow() && link->pairingWindow()->isShown(); }));
    PhonePairingWindow& asking = *link->pairingWindow();
    EXPECT_EQ(asking.addresses(), std::vector<std::string>{"192.168.1.23"});
    const auto* text = asking.window()->contentView().find<platform::TextField>("pairingText");
    ASSERT_TRUE(text);
    EXPECT_NE(text->stringValue().find("remembered as paired"), std::string::npos);
    asking.window()->contentView().find<platform::Button>("refusePhone")->performClick();
    EXPECT_TRUE(stranger.sawEnd(2.0));
    EXPECT_FALSE(link->hasStreams());
    EXPECT_NE(link->server(), nullptr) << "still listening";
    EXPECT_FALSE(asking.isShown());
    // Refused once, not asked again.
    ASSERT_TRUE(stranger.connect());
    settle();
    EXPECT_TRUE(stranger.sawEnd(2.0));
    EXPECT_FALSE(asking.isShown());
    EXPECT_EQ(count("the device at 192.168.1.23 asks to connect"), 1u);
    EXPECT_EQ(set1.count, 0) << "nothing a refused peer sent was acted on";
    EXPECT_EQ(pairedFile(), "");

    // Another address, allowed: it takes the link and is paired.
    TCPServer::presentPeerAddressForTesting("192.168.1.40");
    PhonePeer phone;
    ASSERT_TRUE(phone.connect(stranger.port()));
    ASSERT_TRUE(pump([&] { return link->pairingWindow()->isShown(); }));
    EXPECT_EQ(link->pairingWindow()->addresses(), std::vector<std::string>{"192.168.1.40"});
    link->pairingWindow()->window()->contentView().find<platform::Button>("allowPhone")->performClick();
    ASSERT_TRUE(pump([&] { return link->isOpen(); }));
    phone.sendRecord(16 + 1, 9, kSet);
    ASSERT_TRUE(pump([&] { return set1.count == 1; }));
    EXPECT_EQ(pairedFile(), "192.168.1.40\n");

    // Paired: after the peer leaves, it comes in again without a question.
    phone.close();
    ASSERT_TRUE(pump([] { return PeerDisconnected == 1; }));
    tick(0.3);
    PhonePeer again;
    ASSERT_TRUE(again.find());
    ASSERT_TRUE(again.connect());
    ASSERT_TRUE(pump([&] { return link->isOpen(); }));
    EXPECT_EQ(count("the device at 192.168.1.40 asks to connect"), 1u);
    EXPECT_TRUE(platform::Alert::shown().empty()) << "no modal question at any point";
    EXPECT_EQ(PhoneDoor::pairedPhones(), std::vector<std::string>{"192.168.1.40"});
}

TEST_F(DoorTest, APeerOnThisMachineNeedsNoPairing) {
    openWindow();
    PhonePeer peer;
    ASSERT_TRUE(connectPeer(peer));
    EXPECT_TRUE(platform::Alert::shown().empty());
    EXPECT_EQ(pairedFile(), "");
}

// A peer that sends no complete record for 30 s holds the only slot: it is let go, and the
// same tick publishes the link again.
TEST_F(DoorTest, APeerWithoutACompleteRecordFor30SecondsIsLetGo) {
    openWindow();
    tick(0.3);
    PhonePeer dripper;
    ASSERT_TRUE(connectPeer(dripper));
    PostCounter set1("needUpdateselectNO1imageNotification");
    dripper.sendRecord(16 + 1, 3, kSet);
    ASSERT_TRUE(pump([&] { return set1.count == 1; }));
    tick(25);
    dripper.sendRecord(16 + 1, 4, kSet);  // a complete record: the 30 s start again
    ASSERT_TRUE(pump([&] { return set1.count == 2; }));
    tick(25);
    EXPECT_TRUE(link->isOpen());
    // From here on a byte now and then, never a whole record.
    for (int k = 0; k < 4; ++k) {
        const uint8_t byte = 0;
        dripper.sendBytes(&byte, 1);
        settle();
        tick(2);
    }
    EXPECT_TRUE(dripper.sawEnd(2.0));
    EXPECT_FALSE(link->hasStreams());
    EXPECT_NE(link->server(), nullptr) << "the slot is free again";
    EXPECT_EQ(count("the peer at 127.0.0.1 is let go: no complete record for 30 s"), 1u);
    PhonePeer phone;
    ASSERT_TRUE(connectPeer(phone));
}

// A flood is read one budget per turn; a peer that keeps more waiting than that for half a
// second is let go, and the listener is back within a second of the flood's start. The test's
// thread plays both sides: before each turn of the virtual clock it fills the desktop's
// socket, so the peer floods however slowly the machine runs, and only the link's own
// schedule decides when it is let go.
TEST_F(DoorTest, AFloodingPeerIsLetGoAndTheListenerIsBackWithinASecond) {
    openWindow();
    tick(0.3);
    PhonePeer flooder;
    ASSERT_TRUE(connectPeer(flooder));
    PostCounter commands("needUpdateselectNO13imageNotification");
    std::vector<uint8_t> flood;
    const auto record = phonelink::makeRecord(16 + 13, 1, kSet, nullptr);
    for (int n = 0; n < 100000; ++n) flood.insert(flood.end(), record.begin(), record.end());
    size_t sent = 0;
    const auto fill = [&] { sent += flooder.sendWhatFits(flood.data() + sent, flood.size() - sent); };
    fill();
    ASSERT_GT(sent, 0u);
    ASSERT_TRUE(pump([&] { return commands.count > 0; }));
    const double start = platform::RunLoop::main().clock().now();
    double back = -1;
    while (platform::RunLoop::main().clock().now() - start < 3.0 && sent < flood.size()) {
        fill();
        tick(0.05);
        if (link->server() && !link->hasStreams()) {
            back = platform::RunLoop::main().clock().now() - start;
            break;
        }
    }
    ASSERT_GE(back, 0) << "the flooding peer still holds the link (times let go: "
                       << count("is let go: it sends records faster than the link reads them")
                       << ", listening: " << (link->server() != nullptr)
                       << ", streams: " << link->hasStreams() << ", records read: " << commands.count
                       << ", bytes sent: " << sent << " of " << flood.size() << ")";
    EXPECT_LE(back, 1.0);
    EXPECT_LT(commands.count, 100000);
    EXPECT_EQ(count("is let go: it sends records faster than the link reads them"), 1u);
    flooder.close(true);
    PhonePeer phone;
    ASSERT_TRUE(connectPeer(phone));
}

// However much a peer has queued, one main-loop turn decodes at most one read's budget of
// records, so the screen and the timers get their turns; all of it is read in the end.
TEST_F(DoorTest, AFloodIsReadOneBudgetPerMainLoopTurn) {
    openWindow();
    tick(0.3);
    PhonePeer peer;
    ASSERT_TRUE(connectPeer(peer));
    PostCounter commands("needUpdateselectNO13imageNotification");
    constexpr int kRecords = 1000;
    std::vector<uint8_t> queued;
    const auto record = phonelink::makeRecord(16 + 13, 1, kSet, nullptr);
    for (int n = 0; n < kRecords; ++n) queued.insert(queued.end(), record.begin(), record.end());
    peer.sendInBackground(std::move(queued));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));  // most of it waits at the desktop
    int turns = 0, largest = 0;
    // A deadline for a hung link only: the test waits for all of it to be read.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (commands.count < kRecords && std::chrono::steady_clock::now() < end) {
        const int before = commands.count;
        platform::RunLoop::main().runOnce();
        largest = std::max(largest, commands.count - before);
        if (commands.count > before) ++turns;
    }
    EXPECT_EQ(commands.count, kRecords);
    EXPECT_LE(largest, AMSoundControllerX::kRecordsPerReadEvent);
    EXPECT_GE(turns, kRecords / AMSoundControllerX::kRecordsPerReadEvent);
    EXPECT_TRUE(peer.waitSent());
    EXPECT_TRUE(link->isOpen()) << "a burst that is read in time is no flood";
}
