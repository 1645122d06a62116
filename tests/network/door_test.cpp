// The phone link's door against peers on loopback, some presenting an address on the
// network: pairing (the sheet, the remembered phones), the idle peer and the flooding peer.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <thread>

#include "desktop/network/phone_door.h"
#include "platform/paths/paths.h"
#include "tests/network/fixture.h"

using phonelink::kSet;

class DoorTest : public LinkTest {
  protected:
    void SetUp() override {
        LinkTest::SetUp();
        const char* old = std::getenv("XDG_CONFIG_HOME");
        savedConfig = old ? std::optional<std::string>(old) : std::nullopt;
        ::setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
    }
    void TearDown() override {
        TCPServer::presentPeerAddressForTesting("");
        if (savedConfig)
            ::setenv("XDG_CONFIG_HOME", savedConfig->c_str(), 1);
        else
            ::unsetenv("XDG_CONFIG_HOME");
        LinkTest::TearDown();
    }
    // Answers every sheet with the button of that title, and keeps what it asked.
    void answer(const std::string& button) {
        platform::Alert::setAnswerPolicy([button](const platform::Alert& a) {
            const auto buttons = a.buttons();
            return static_cast<int>(std::find(buttons.begin(), buttons.end(), button) - buttons.begin());
        });
    }
    std::string pairedFile() const {
        std::ifstream in(folder / "config" / "Xelo" / PhoneDoor::kPairedPhonesFile);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Lets the peer's connection reach the desktop and the question (if any) be asked.
    void settle() {
        for (int k = 0; k < 50; ++k) {
            platform::RunLoop::main().runOnce();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    std::optional<std::string> savedConfig;
};

TEST_F(DoorTest, APhoneOnTheNetworkComesInOnlyOnceAllowedAndIsThenRemembered) {
    openWindow();
    tick(0.3);
    PhonePeer stranger;
    ASSERT_TRUE(stranger.find());
    PostCounter set1("needUpdateselectNO1imageNotification");

    // Unknown: the sheet names the address; refused (its first button), the connection closes
    // and the link keeps listening.
    TCPServer::presentPeerAddressForTesting("192.168.1.23");
    ASSERT_TRUE(stranger.connect());
    stranger.sendRecord(16 + 1, 7, kSet);
    ASSERT_TRUE(pump([] { return platform::Alert::shown().size() == 1; }));
    const auto& sheet = platform::Alert::shown()[0];
    EXPECT_EQ(sheet.messageText, "Allow the phone at 192.168.1.23 to connect?");
    EXPECT_NE(sheet.informativeText.find("192.168.1.23"), std::string::npos);
    EXPECT_EQ(sheet.buttons, (std::vector<std::string>{"Don't Allow", "Allow"}));
    EXPECT_TRUE(stranger.sawEnd(2.0));
    EXPECT_FALSE(link->hasStreams());
    EXPECT_NE(link->server(), nullptr) << "still listening";
    // Refused once, not asked again.
    ASSERT_TRUE(stranger.connect());
    settle();
    EXPECT_TRUE(stranger.sawEnd(2.0));
    EXPECT_EQ(platform::Alert::shown().size(), 1u);
    EXPECT_EQ(set1.count, 0) << "nothing a refused peer sent was acted on";
    EXPECT_EQ(pairedFile(), "");

    // Another address, allowed: it takes the link and is paired.
    answer("Allow");
    TCPServer::presentPeerAddressForTesting("192.168.1.40");
    PhonePeer phone;
    ASSERT_TRUE(phone.connect(stranger.port()));
    ASSERT_TRUE(pump([&] { return link->isOpen(); }));
    EXPECT_EQ(platform::Alert::shown().size(), 2u);
    EXPECT_EQ(platform::Alert::shown()[1].messageText, "Allow the phone at 192.168.1.40 to connect?");
    phone.sendRecord(16 + 1, 9, kSet);
    ASSERT_TRUE(pump([&] { return set1.count == 1; }));
    EXPECT_EQ(pairedFile(), "192.168.1.40\n");

    // Paired: after the peer leaves, it comes in again without a question.
    phone.close();
    ASSERT_TRUE(pump([] { return PeerDisconnected == 1; }));
    tick(0.3);
    PhonePeer again;
    ASSERT_TRUE(again.find());
    platform::Alert::resetAnswerPolicy();
    ASSERT_TRUE(again.connect());
    ASSERT_TRUE(pump([&] { return link->isOpen(); }));
    EXPECT_EQ(platform::Alert::shown().size(), 2u);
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
// second is let go, and the listener is back within a second of the flood's start.
TEST_F(DoorTest, AFloodingPeerIsLetGoAndTheListenerIsBackWithinASecond) {
    openWindow();
    tick(0.3);
    PhonePeer flooder;
    ASSERT_TRUE(connectPeer(flooder));
    PostCounter commands("needUpdateselectNO13imageNotification");
    std::vector<uint8_t> flood;
    const auto record = phonelink::makeRecord(16 + 13, 1, kSet, nullptr);
    for (int n = 0; n < 100000; ++n) flood.insert(flood.end(), record.begin(), record.end());
    flooder.sendInBackground(std::move(flood));
    ASSERT_TRUE(pump([&] { return commands.count > 0; }));
    const double start = platform::RunLoop::main().clock().now();
    double back = -1;
    while (platform::RunLoop::main().clock().now() - start < 3.0) {
        // The peer floods only while it keeps the desktop's socket full; on a loaded machine
        // its writing thread can fall behind the virtual clock, so each turn first waits, in
        // real time and without turning the run loop, for the socket to be full again.
        const auto wait = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        while (flooder.sending() && flooder.unsent() == 0 && std::chrono::steady_clock::now() < wait)
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        tick(0.05);
        if (link->server() && !link->hasStreams()) {
            back = platform::RunLoop::main().clock().now() - start;
            break;
        }
    }
    ASSERT_GE(back, 0) << "the flooding peer still holds the link (times let go: "
                       << count("is let go: it sends records faster than the link reads them")
                       << ", listening: " << (link->server() != nullptr) << ", streams: " << link->hasStreams()
                       << ", records read: " << commands.count << ", still sending: " << flooder.sending() << ")";
    EXPECT_LE(back, 1.0);
    EXPECT_LT(commands.count, 100000);
    EXPECT_EQ(count("is let go: it sends records faster than the link reads them"), 1u);
    flooder.close(true);
    flooder.waitSent();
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
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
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
