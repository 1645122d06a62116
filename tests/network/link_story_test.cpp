// What the terminal and the log tell of the phone link, step by step: the link advertised, a
// device on the network asking (answered in the pairing window), refused and refused again, a
// phone allowed and paired, its connection and its leaving.
#include <string>
#include <vector>

#include "desktop/network/phone_pairing_window.h"
#include "tests/network/fixture.h"
#include "tests/support/private_home.h"
#include "tests/support/temp_folder.h"

using phonelink::kSet;

namespace {

class LinkStory : public LinkTest {
  protected:
    void TearDown() override {
        TCPServer::presentPeerAddressForTesting("");
        LinkTest::TearDown();
    }
    bool told(const std::string& line) const { return log->text().find(line + "\n") != std::string::npos; }
    // Presses a button of the pairing window.
    void answer(const char* button) {
        link->pairingWindow()->window()->contentView().find<platform::Button>(button)->performClick();
    }
};

}  // namespace

TEST_F(LinkStory, TheLogTellsEachStepOfAPhonesVisit) {
    // The paired phones are kept in a home of the test's own (the link's folder must stay private).
    TempFolder place("xelo-link-story");
    PrivateHome home(place.path / "home");
    openWindow();
    tick(0.3);
    ASSERT_TRUE(pump([] { return !senderName.empty(); })) << log->text();
    EXPECT_TRUE(told("Phone link: advertised as \"" + senderName + "\"; a phone can connect now")) << log->text();

    PhonePeer stranger;
    ASSERT_TRUE(stranger.find());
    TCPServer::presentPeerAddressForTesting("192.168.1.23");
    ASSERT_TRUE(stranger.connect());
    ASSERT_TRUE(pump([&] { return link->pairingWindow() && link->pairingWindow()->isShown(); }));
    answer("refusePhone");
    EXPECT_TRUE(stranger.sawEnd(2.0));
    EXPECT_TRUE(told("Phone link: the device at 192.168.1.23 asks to connect")) << log->text();
    EXPECT_TRUE(told("Phone link: the device at 192.168.1.23 was not allowed")) << log->text();
    // Refused before: not asked again, and told once however often it tries.
    for (int attempt = 0; attempt < 2; ++attempt) {
        ASSERT_TRUE(stranger.connect());
        EXPECT_TRUE(pump([&] { return stranger.sawEnd(0.01); }));
    }
    const std::string refused = "Phone link: the device at 192.168.1.23 was refused (it was refused before)\n";
    const std::string text = log->text();
    EXPECT_NE(text.find(refused), std::string::npos) << text;
    EXPECT_EQ(text.find(refused), text.rfind(refused)) << "told more than once";

    TCPServer::presentPeerAddressForTesting("192.168.1.40");
    PhonePeer phone;
    ASSERT_TRUE(phone.connect(stranger.port()));
    ASSERT_TRUE(pump([&] { return link->pairingWindow()->isShown(); }));
    answer("allowPhone");
    ASSERT_TRUE(pump([&] { return link->isOpen(); }));
    phone.sendRecord(16 + 1, 9, kSet);
    ASSERT_TRUE(pump([&] { return told("Phone link: the phone at 192.168.1.40 is connected"); })) << log->text();
    EXPECT_TRUE(told("Phone link: the phone at 192.168.1.40 was allowed and is paired")) << log->text();

    phone.close();
    ASSERT_TRUE(pump([] { return PeerDisconnected == 1; }));
    EXPECT_TRUE(told("Phone link: the phone at 192.168.1.40 left")) << log->text();
}
