// The phone link window's controller against a phone peer on the loopback directory.
#include <cstring>

#include "desktop/analysis/AMFFT.h"
#include "tests/network/fixture.h"

using phonelink::kRelease;
using phonelink::kSet;

TEST_F(LinkTest, FirstOpeningPublishesTwiceAndEndsWithOneServer) {
    ASSERT_NE(openWindow(), nullptr);
    EXPECT_EQ(count("init AMSoundControllerX \n"), 1u);
    EXPECT_EQ(link->displayHeresoundName->stringValue(), "ON iPhone Auto Connection");
    pump([&] { return count("netServiceDidPublish\n") == 1; });
    tick(0.3);  // PeerDisconnected starts at 1: the first tick sets the link up again
    pump([&] { return count("netServiceDidPublish\n") == 2; });
    EXPECT_EQ(count("netServiceDidPublish\n"), 2u);
    EXPECT_EQ(PeerDisconnected, 0);
    EXPECT_EQ(entries(), 1) << "the first server went with its publication";
    EXPECT_NE(link->server(), nullptr);
    EXPECT_FALSE(senderName.empty());
    EXPECT_EQ(link->displayHereHostName->stringValue(), senderName);
    EXPECT_EQ(iPhoneConnectionMessage, "Peer Disconnected!!") << "the display shows state 0's message";
}

TEST_F(LinkTest, PeerConnectsRecordsFlowBothWaysAndTheServiceIsWithdrawn) {
    openWindow();
    tick(0.3);
    PhonePeer peer;
    ASSERT_TRUE(connectPeer(peer));
    EXPECT_EQ(iPhoneConnect, 1);
    EXPECT_EQ(link->displayHereConnectionName->stringValue(), "iPhone Connection Started!");
    EXPECT_EQ(link->server(), nullptr);
    pump([&] { return entries() == 0; });
    EXPECT_EQ(entries(), 0) << "a second phone finds no service";

    // Phone -> desktop: a press m 2, i 3, value 200.
    PostCounter press("needUpdateselectNO3imageNotification");
    PostCounter channel("needUpdateselectChannelNotification");
    ASSERT_TRUE(peer.sendRecord(16 * 2 + 3, 200, kSet));
    ASSERT_TRUE(pump([&] { return bY[2] == 200; }));
    EXPECT_EQ(press.count, 1);
    EXPECT_EQ(channel.count, 1);
    EXPECT_EQ(BSModeA, 0);
    EXPECT_EQ(BSModeB, 1);
    EXPECT_EQ(bXA[1], 35);

    // Desktop -> phone: the clamped press writer while sending is on.
    sendToIphoneX = 1;
    link->activateViewNewX(-3, 0, 300);
    auto r = peer.readRecord();
    ASSERT_TRUE(r);
    EXPECT_EQ((*r)[1], 1) << "m raised to 0, i to 1";
    EXPECT_EQ((*r)[2], 255);
    EXPECT_EQ((*r)[3], kSet);
    link->deactivateViewNew(2, 3, 200 + 256);
    r = peer.readRecord();
    ASSERT_TRUE(r);
    EXPECT_EQ((*r)[1], 35);
    EXPECT_EQ((*r)[2], 200);
    EXPECT_EQ((*r)[3], kRelease);
}

TEST_F(LinkTest, ReaderDecodesSetsReleasesBlocksAndTexts) {
    openWindow();
    PhonePeer peer;
    ASSERT_TRUE(connectPeer(peer));
    PostCounter set5("needUpdateselectNO5imageNotification");
    PostCounter set13("needUpdateselectNO13imageNotification");
    PostCounter release7("needUpdateunselectNO7imageNotification");
    PostCounter channel("needUpdateselectChannelNotification");
    uint8_t data[64];
    for (int k = 0; k < 64; ++k) data[k] = static_cast<uint8_t>(200 - k);

    // A repeated set posts once; the command channel (13) posts every time.
    for (int n = 0; n < 2; ++n) {
        peer.sendRecord(16 * 1 + 5, 40, kSet);
        peer.sendRecord(16 * 1 + 13, 7, kSet);
    }
    peer.sendRecord(16 * 1 + 7, 0, kRelease);
    ASSERT_TRUE(pump([&] { return release7.count == 1; }));
    EXPECT_EQ(set5.count, 1);
    EXPECT_EQ(set13.count, 2);
    EXPECT_EQ(buY[6], 0) << "taken by the release handler";

    // A block with m 15 is stored; a set with i 0 and m 13 only moves A and B.
    peer.sendRecord(240, 0, kSet, data);
    ASSERT_TRUE(pump([&] { return bYb[0] == 200; }));
    EXPECT_EQ(bYb[63], 137);
    EXPECT_EQ(BSModeA, 0) << "the desktop folds A 3 to 0";
    EXPECT_EQ(BSModeB, 2);
    std::fill(std::begin(bYb), std::end(bYb), 0);
    peer.sendRecord(16 * 13, 0, kSet, data);
    peer.sendRecord(16 * 1 + 5, 41, kSet);
    ASSERT_TRUE(pump([&] { return bY[4] == 41; }));
    EXPECT_EQ(bYb[0], 0);

    // A text record (m 0): B becomes -1 and the text lands in bYb.
    const int channelPosts = channel.count;
    uint8_t text[64];
    phonelink::fillTextBlock(text, "hello");
    peer.sendRecord(phonelink::kTextMSG1, 0, kSet, text);
    ASSERT_TRUE(pump([&] { return bYb[0] == 'h'; }));
    EXPECT_EQ(BSModeB, -1);
    EXPECT_EQ(BSModeBX, -1);
    EXPECT_EQ(channel.count, channelPosts + 1);
    EXPECT_EQ(bYb[63], 5);
}

TEST_F(LinkTest, RecordSplitAcrossWritesIsDecodedOnceWhenWhole) {
    openWindow();
    PhonePeer peer;
    ASSERT_TRUE(connectPeer(peer));
    PostCounter set2("needUpdateselectNO2imageNotification");
    const auto record = phonelink::makeRecord(16 * 1 + 2, 99, kSet, nullptr);
    ASSERT_TRUE(peer.sendBytes(record.data(), 30));
    for (int k = 0; k < 50; ++k) platform::RunLoop::main().runOnce();
    EXPECT_EQ(set2.count, 0);
    EXPECT_EQ(bY[1], 0);
    ASSERT_TRUE(peer.sendBytes(record.data() + 30, 38));
    ASSERT_TRUE(pump([&] { return set2.count == 1; }));
    EXPECT_EQ(bY[1], 99);
}

TEST_F(LinkTest, BlocksGoOutOnlyWhileSendingIsOn) {
    openWindow();
    tick(0.3);  // the first tick sets the link up afresh: connect after it
    PhonePeer peer;
    ASSERT_TRUE(connectPeer(peer));
    tick(0.5);
    EXPECT_FALSE(peer.readRecord(0.2)) << "sending is off";
    sendToIphoneX = 1;
    tick(0.1);
    auto r = peer.readRecord();
    ASSERT_TRUE(r) << "one spectrum block per 0.1 s tick";
    EXPECT_EQ((*r)[1], 224);
    EXPECT_EQ((*r)[3], kSet);

    // EEG spectrum mode: x(CH1, 0) + x(CH1, 1) = 300.7 -> 44.
    AMFFT::sharedAMFFT().putcomplexDoubleToBuffer(0, 0, 150.5);
    AMFFT::sharedAMFFT().putcomplexDoubleToBuffer(0, 1, 150.2);
    link->needUpdateFFTPowerIphone();
    r = peer.readRecord();
    ASSERT_TRUE(r);
    EXPECT_EQ((*r)[4], 44);

    // Band mode: a band refresh sends the band levels; the spectrum tick sends them again.
    PlaymodeX = 0;
    platform::NotificationCenter::defaultCenter().post("needUpdateMIDIbandIphoneNotification");
    r = peer.readRecord();
    ASSERT_TRUE(r);
    EXPECT_EQ((*r)[1], 224);
    const std::vector<uint8_t> bands(r->begin() + 4, r->end());
    tick(0.1);
    r = peer.readRecord();
    ASSERT_TRUE(r);
    EXPECT_EQ(std::vector<uint8_t>(r->begin() + 4, r->end()), bands);

    sendToIphoneX = 0;
    while (peer.readRecord(0.05)) {}
    tick(0.5);
    EXPECT_FALSE(peer.readRecord(0.2));
}

TEST_F(LinkTest, EndOfStreamShowsStateZeroAndTheNextTickPublishesAgain) {
    openWindow();
    tick(0.3);
    PhonePeer peer;
    ASSERT_TRUE(connectPeer(peer));
    peer.close();
    ASSERT_TRUE(pump([&] { return iPhoneConnect == 0 && PeerDisconnected == 1; }));
    EXPECT_EQ(count("stream:handleEvent:\n"), 1u);
    EXPECT_EQ(link->displayHereConnectionName->stringValue(), "Peer Disconnected!!");
    EXPECT_TRUE(platform::Alert::shown().empty()) << "auto reconnection shows no alert";
    tick(0.3);
    ASSERT_TRUE(pump([&] { return entries() == 1; }));
    PhonePeer again;
    ASSERT_TRUE(connectPeer(again)) << "the phone connects again";
}

TEST_F(LinkTest, LostPeerWithoutAutoReconnectionShowsTheAlertAndSetsUpAgain) {
    iPhoneAutoReconnect = 0;
    openWindow();
    PhonePeer peer;
    ASSERT_TRUE(connectPeer(peer));
    ASSERT_EQ(platform::Alert::shown().size(), 1u);
    EXPECT_EQ(platform::Alert::shown()[0].messageText, "Connection started!");
    peer.close();
    ASSERT_TRUE(pump([&] { return platform::Alert::shown().size() == 2; }));
    const auto& alert = platform::Alert::shown()[1];
    EXPECT_EQ(alert.messageText, "Peer Disconnected!!");
    EXPECT_EQ(alert.informativeText, " ");
    EXPECT_EQ(alert.buttons, (std::vector<std::string>{"OK", "Continue"}));
    EXPECT_EQ(PeerDisconnected, 1);
    tick(0.3);
    EXPECT_TRUE(pump([&] { return entries() == 1; }));
}

TEST_F(LinkTest, ReadFailureShowsStateTwo) {
    openWindow();
    PhonePeer peer;
    ASSERT_TRUE(connectPeer(peer));
    peer.close(/*reset=*/true);
    ASSERT_TRUE(pump([&] { return iPhoneConnect == 2; }));
    EXPECT_EQ(PeerDisconnected, 1);
    EXPECT_EQ(iPhoneConnectionMessage, "Failed reading data from peer");
    tick(0.3);
    EXPECT_TRUE(pump([&] { return entries() == 1; }));
}

TEST_F(LinkTest, NoSocketShowsStateThreeAndTheTimerDoesNotRetryUntilTheWindowOpensAgain) {
    openWindow();
    tick(0.3);
    PhonePeer peer;
    ASSERT_TRUE(connectPeer(peer));
    peer.close();
    ASSERT_TRUE(pump([&] { return PeerDisconnected == 1; }));
    platform::net::Listener::failSocketCreationForTesting(1);
    tick(0.3);
    EXPECT_EQ(iPhoneConnect, 3);
    EXPECT_EQ(iPhoneConnectionMessage, "Failed creating server");
    EXPECT_EQ(PeerDisconnected, 0) << "cleared with the failed set-up";
    EXPECT_EQ(count("Failed creating server: Error Domain=TCPServerErrorDomain Code=3"), 1u);
    tick(1.5);
    pump([] { return false; }, 0.1);
    EXPECT_EQ(entries(), 0) << "the timer tries no further set-up";

    closeWindow();
    openWindow();
    EXPECT_TRUE(pump([&] { return entries() == 1; })) << "opening the window publishes again";
}

TEST_F(LinkTest, ASecondPeerIsRefused) {
    openWindow();
    PhonePeer first, second;
    ASSERT_TRUE(first.find());
    // Both reach the listener before the desktop takes either.
    ASSERT_TRUE(first.connect());
    const bool secondConnected = second.connect(first.port());
    ASSERT_TRUE(pump([&] { return link->isOpen(); }));
    if (secondConnected) {
        EXPECT_TRUE(second.sawEnd(2.0)) << "the second connection is closed at once";
    }
    PostCounter set1("needUpdateselectNO1imageNotification");
    first.sendRecord(16 + 1, 5, kSet);
    EXPECT_TRUE(pump([&] { return set1.count == 1; }));
}

TEST_F(LinkTest, FloodOfRecordsIsReadAtMost64PerEvent) {
    openWindow();
    PhonePeer peer;
    ASSERT_TRUE(connectPeer(peer));
    PostCounter commands("needUpdateselectNO13imageNotification");
    constexpr int kRecords = 10000;
    std::vector<uint8_t> burst;
    burst.reserve(kRecords * phonelink::kRecordSize);
    for (int n = 0; n < kRecords; ++n) {
        const auto r = phonelink::makeRecord(16 + 13, n & 0xff, kSet, nullptr);
        burst.insert(burst.end(), r.begin(), r.end());
    }
    peer.sendInBackground(std::move(burst));
    int most = 0, turns = 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (commands.count < kRecords && std::chrono::steady_clock::now() < end) {
        const int before = commands.count;
        if (platform::RunLoop::main().runOnce() == 0)
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        most = std::max(most, commands.count - before);
        ++turns;
    }
    EXPECT_TRUE(peer.waitSent());
    EXPECT_EQ(commands.count, kRecords);
    EXPECT_LE(most, AMSoundControllerX::kRecordsPerReadEvent);
    EXPECT_GE(turns, kRecords / AMSoundControllerX::kRecordsPerReadEvent);
}

TEST_F(LinkTest, WritesWithoutAPeerAreDroppedSilently) {
    openWindow();
    sendToIphoneX = 1;
    tick(0.5);
    link->activateViewNew(1, 1, 1);
    EXPECT_EQ(iPhoneConnect, 0);
    EXPECT_EQ(PeerDisconnected, 0);
    EXPECT_TRUE(platform::Alert::shown().empty());
}

TEST_F(LinkTest, RawWritersSendNothingAndLogOnce) {
    openWindow();
    PhonePeer peer;
    ASSERT_TRUE(connectPeer(peer));
    link->send(1);
    link->Newsend(0x01020304);
    link->NewsendX(35, 1, 255);
    EXPECT_FALSE(peer.readRecord(0.2));
    EXPECT_LE(count("raw bytes outside a 68-byte record are not sent"), 1u);
}

TEST_F(LinkTest, ClosingTheWindowStopsBothTimersAndTheLink) {
    openWindow();
    PhonePeer peer;
    ASSERT_TRUE(connectPeer(peer));
    auto* controller = link;
    closeWindow();
    EXPECT_EQ(controller->linkTimer(), nullptr);
    EXPECT_EQ(controller->blockTimer(), nullptr);
    EXPECT_FALSE(controller->hasStreams());
    EXPECT_TRUE(peer.sawEnd(2.0));
    EXPECT_EQ(platform::RunLoop::main().timerCount(), 0u);
}

TEST_F(LinkTest, StatusDisplayAndMenuToggles) {
    openWindow();
    EXPECT_EQ(link->displayHeresoundName->stringValue(), "ON iPhone Auto Connection");
    iPhoneAutoReconnect = 0;
    platform::NotificationCenter::defaultCenter().post("needsetIphoneAutoConnectionNotification");
    EXPECT_EQ(link->displayHeresoundName->stringValue(), "OFF iPhone Auto Connection");
    EXPECT_EQ(count("needsetIphoneAutoConnection 0\n"), 1u);
    sendToIphoneY = 1;
    platform::NotificationCenter::defaultCenter().post("needSendMIDIbandIphoneNotification");
    EXPECT_EQ(sendToIphoneX.load(), 1);
}

TEST(LinkStrings, OutputCopiesAtMost511Bytes) {
    const std::string longText(600, 'a');
    EXPECT_EQ(AMSoundControllerX::outputCFStringFromC(longText.c_str()).size(), 511u);
    EXPECT_EQ(AMSoundControllerX::outputCFStringFromC("abc"), "abc");
    EXPECT_EQ(AMSoundControllerX::outputCFStringFromC(nullptr), "");
    EXPECT_EQ(AMSoundControllerX::outputCFStringFromInt(-42), "-42");
    callFromOutSide(7);
    EXPECT_EQ(needUpdataS, 7);
}
