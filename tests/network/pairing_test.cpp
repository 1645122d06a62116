// The question about a device on the network that asks for the phone link, while the link
// and its levels go on: peers on loopback that present network addresses, the pairing window
// answered through its buttons, the levels the link publishes recorded.
#include <functional>
#include <optional>

#include "desktop/network/phone_door.h"
#include "desktop/network/phone_pairing_window.h"
#include "platform/appkit/controls.h"
#include "tests/network/panel_fixture.h"

using phonelink::kSet;

namespace {

platform::Button* button(PhonePairingWindow& w, const char* identifier) {
    return w.window()->contentView().find<platform::Button>(identifier);
}

platform::TableView* table(PhonePairingWindow& w) {
    return w.window()->contentView().find<platform::TableView>("askingPhones");
}

std::vector<std::string> rows(PhonePairingWindow& w) {
    std::vector<std::string> out;
    platform::TableView* t = table(w);
    for (int r = 0; t && r < t->numberOfRows(); ++r) out.push_back(t->textAt(0, r));
    return out;
}

}  // namespace

class PairingTest : public PanelTest {
  protected:
    void SetUp() override {
        PanelTest::SetUp();
        pairing.emplace(folder);
    }
    void TearDown() override {
        pairing.reset();
        PanelTest::TearDown();
    }
    // Connects the peer to the link as a device at the address, and waits until the desktop
    // has taken the connection in: asked about it or let it in, or what `done` waits for.
    bool connectAs(PhonePeer& peer, const std::string& address, int port,
                   std::function<bool()> done = nullptr) {
        TCPServer::presentPeerAddressForTesting(address);
        const size_t asked = count("the device at " + address + " asks to connect");
        const size_t waiting = link->waitingConnections();
        if (!done)
            done = [&] {
                return count("the device at " + address + " asks to connect") > asked ||
                       link->waitingConnections() != waiting || link->hasStreams();
            };
        const bool seen = peer.connect(port) && pump(done);
        TCPServer::presentPeerAddressForTesting("");
        return seen;
    }
    std::string pairedFile() const { return pairing->pairedFile(); }

    std::optional<PairingFolder> pairing;
};

// The stranger's question waits in a window of its own; meanwhile a phone on this machine
// takes the link, its values publish their levels, the block timer sends and a phone that
// goes silent is let go after 30 s, as when nobody asks.
TEST_F(PairingTest, AStrangersQuestionWaitsWhileTheLinkAndItsLevelsGoOn) {
    ASSERT_TRUE(openWindow());
    tick(0.3);
    PhonePeer stranger;
    ASSERT_TRUE(stranger.find());
    ASSERT_TRUE(connectAs(stranger, "192.168.1.23", stranger.port()));
    ASSERT_NE(link->pairingWindow(), nullptr);
    PhonePairingWindow& asking = *link->pairingWindow();
    EXPECT_TRUE(asking.isShown());
    EXPECT_EQ(asking.window()->title(), "Phone Pairing");
    EXPECT_EQ(rows(asking), std::vector<std::string>{"192.168.1.23"});
    EXPECT_FALSE(asking.window()->isKeyWindow()) << "a Return typed meanwhile must answer nothing";
    EXPECT_TRUE(platform::Alert::shown().empty()) << "no modal question";
    EXPECT_FALSE(link->hasStreams());
    EXPECT_NE(link->server(), nullptr) << "still listening";

    sendToIphoneX = 1;
    PhonePeer phone;
    ASSERT_TRUE(phone.connect(stranger.port()));
    ASSERT_TRUE(pump([&] { return link->isOpen(); }));
    ASSERT_TRUE(phone.sendRecord(16 + 14, 200, kSet));
    ASSERT_TRUE(phone.sendRecord(16 + 13, 4, kSet));
    ASSERT_TRUE(pump([&] { return levels.of("peak2LV") == std::vector<double>{4}; }));
    EXPECT_EQ(levels.of("peak2LF"), std::vector<double>{200});
    tick(0.1);
    const auto block = phone.readRecord(2.0);
    ASSERT_TRUE(block);
    EXPECT_EQ((*block)[1], phonelink::kBlockMSG1);

    tick(31);
    EXPECT_TRUE(phone.sawEnd(2.0));
    EXPECT_EQ(count("the peer at 127.0.0.1 is let go: no complete record for 30 s"), 1u);
    EXPECT_EQ(rows(asking), std::vector<std::string>{"192.168.1.23"}) << "the question still waits";
    EXPECT_TRUE(platform::Alert::shown().empty());

    // Answered at last: the stranger takes the free link and is paired.
    tick(0.3);
    ASSERT_NE(link->server(), nullptr);
    button(asking, "allowPhone")->performClick();
    ASSERT_TRUE(pump([&] { return link->isOpen(); }));
    EXPECT_FALSE(asking.isShown());
    EXPECT_EQ(pairedFile(), "192.168.1.23\n");
    EXPECT_EQ(count("the phone at 192.168.1.23 was allowed and is paired"), 1u);
    EXPECT_EQ(count("the phone at 192.168.1.23 is connected"), 1u);
    ASSERT_TRUE(stranger.sendRecord(16 + 14, 90, kSet));
    ASSERT_TRUE(pump([&] { return levels.of("peak2LF").size() == 2; }));
    EXPECT_EQ(levels.of("peak2LF").back(), 90);
}

// One address asks once however often it connects meanwhile, keeping its newest connection;
// many addresses make one list; an answer is about the row chosen; beyond the list's room
// devices are turned away.
TEST_F(PairingTest, AddressesAskOnceAndManyMakeOneList) {
    ASSERT_TRUE(openWindow());
    tick(0.3);
    PhonePeer first;
    ASSERT_TRUE(first.find());
    const int port = first.port();
    ASSERT_TRUE(connectAs(first, "192.168.1.10", port));
    // The older connection gives way to the newer.
    PhonePeer again, third;
    ASSERT_TRUE(connectAs(again, "192.168.1.10", port, [&] { return first.sawEnd(0.01); }));
    ASSERT_TRUE(connectAs(third, "192.168.1.10", port, [&] { return again.sawEnd(0.01); }));
    EXPECT_EQ(link->waitingConnections(), 1u);
    EXPECT_EQ(count("the device at 192.168.1.10 asks to connect"), 1u);
    PhonePairingWindow& asking = *link->pairingWindow();
    EXPECT_EQ(rows(asking), std::vector<std::string>{"192.168.1.10"});

    std::vector<std::unique_ptr<PhonePeer>> others;
    std::vector<std::string> expected{"192.168.1.10"};
    for (int k = 11; k < 11 + int(PhoneDoor::kMaxQuestions) - 1; ++k) {
        others.push_back(std::make_unique<PhonePeer>());
        const std::string address = "192.168.1." + std::to_string(k);
        ASSERT_TRUE(connectAs(*others.back(), address, port));
        expected.push_back(address);
    }
    EXPECT_EQ(rows(asking), expected);
    EXPECT_EQ(link->waitingConnections(), PhoneDoor::kMaxQuestions);
    EXPECT_EQ(platform::Application::shared().windowWithTitle("Phone Pairing"), asking.window());
    // The list is full: one more is turned away and said so.
    PhonePeer late;
    TCPServer::presentPeerAddressForTesting("192.168.1.99");
    ASSERT_TRUE(late.connect(port));
    EXPECT_TRUE(pump([&] { return late.sawEnd(0.01); }));
    TCPServer::presentPeerAddressForTesting("");
    EXPECT_EQ(count("the device at 192.168.1.99 is turned away"), 1u);
    EXPECT_EQ(rows(asking).size(), PhoneDoor::kMaxQuestions);

    // Refusing the chosen row: its connection closes, the others wait on, and it is not asked again.
    table(asking)->clickRow(1);
    button(asking, "refusePhone")->performClick();
    EXPECT_TRUE(others[0]->sawEnd(2.0));
    EXPECT_EQ(rows(asking).size(), PhoneDoor::kMaxQuestions - 1);
    EXPECT_EQ(rows(asking)[0], "192.168.1.10");
    PhonePeer refusedAgain;
    TCPServer::presentPeerAddressForTesting("192.168.1.11");
    ASSERT_TRUE(refusedAgain.connect(port));
    EXPECT_TRUE(pump([&] { return refusedAgain.sawEnd(0.01); }));
    TCPServer::presentPeerAddressForTesting("");
    EXPECT_EQ(count("the device at 192.168.1.11 asks to connect"), 1u);

    // Allowing the row now chosen takes its newest connection.
    table(asking)->clickRow(0);
    button(asking, "allowPhone")->performClick();
    ASSERT_TRUE(pump([&] { return link->isOpen(); }));
    ASSERT_TRUE(third.sendRecord(16 + 14, 77, kSet));
    ASSERT_TRUE(pump([&] { return levels.of("peak2LF") == std::vector<double>{77}; }));
    EXPECT_EQ(pairedFile(), "192.168.1.10\n");

    // Closing the window answers the rest no; nothing else was paired.
    const size_t left = rows(asking).size();
    EXPECT_EQ(left, PhoneDoor::kMaxQuestions - 2);
    asking.window()->performClose();
    EXPECT_FALSE(asking.isShown());
    EXPECT_TRUE(link->door().questions().empty());
    EXPECT_EQ(link->waitingConnections(), 0u);
    for (size_t k = 1; k < others.size(); ++k) EXPECT_TRUE(others[k]->sawEnd(2.0)) << k;
    EXPECT_EQ(count("was not allowed"), left + 1);
    EXPECT_EQ(pairedFile(), "192.168.1.10\n");
    EXPECT_TRUE(platform::Alert::shown().empty());
}

// An allowed device whose link is taken meanwhile is paired, and comes in without a question
// when it connects again; closing the link window drops the questions with it.
TEST_F(PairingTest, AnAllowedDeviceFindingTheLinkTakenComesInNextTime) {
    ASSERT_TRUE(openWindow());
    tick(0.3);
    PhonePeer asker, local;
    ASSERT_TRUE(asker.find());
    const int port = asker.port();
    ASSERT_TRUE(connectAs(asker, "10.0.0.5", port));
    ASSERT_TRUE(local.connect(port));
    ASSERT_TRUE(pump([&] { return link->isOpen(); }));
    PhonePairingWindow& asking = *link->pairingWindow();
    button(asking, "allowPhone")->performClick();
    EXPECT_TRUE(asker.sawEnd(2.0));
    EXPECT_EQ(pairedFile(), "10.0.0.5\n");
    local.close();
    ASSERT_TRUE(pump([] { return PeerDisconnected == 1; }));
    tick(0.3);
    PhonePeer back;
    ASSERT_TRUE(back.find());
    ASSERT_TRUE(connectAs(back, "10.0.0.5", back.port()));
    ASSERT_TRUE(pump([&] { return link->isOpen(); }));
    EXPECT_EQ(count("the device at 10.0.0.5 asks to connect"), 1u);
    back.close();
    ASSERT_TRUE(pump([] { return PeerDisconnected == 1; }));
    EXPECT_EQ(count("the phone at 10.0.0.5 left"), 1u);

    tick(0.3);
    PhonePeer stranger;
    ASSERT_TRUE(stranger.find());
    ASSERT_TRUE(connectAs(stranger, "10.0.0.6", stranger.port()));
    EXPECT_TRUE(asking.isShown());
    closeWindow();
    EXPECT_FALSE(asking.isShown());
    EXPECT_TRUE(stranger.sawEnd(2.0));
}
