#include <gtest/gtest.h>

#include "platform/foundation/log.h"
#include "platform/foundation/notification.h"

using namespace platform;

TEST(NotificationCenter, DeliversByNameAndSenderAndRemovesByOwner) {
    NotificationCenter center;
    int owner = 0, sender = 0, other = 0;
    std::vector<std::string> got;
    center.addObserver(&owner, "A", [&](const Notification& n) { got.push_back("A:" + n.name); });
    center.addObserver(&owner, "", [&](const Notification& n) { got.push_back("*:" + n.name); });
    center.addObserver(
        &owner, "B", [&](const Notification& n) { got.push_back("B:" + n.name); }, &sender);
    center.post("A");
    center.post("B", &other);
    center.post("B", &sender);
    EXPECT_EQ(got, (std::vector<std::string>{"A:A", "*:A", "*:B", "*:B", "B:B"}));
    center.removeObserver(&owner);
    got.clear();
    center.post("A");
    EXPECT_TRUE(got.empty());
}

TEST(NotificationCenter, ObserverMayRemoveItselfWhileBeingNotified) {
    NotificationCenter center;
    int a = 0, b = 0, calls = 0;
    center.addObserver(&a, "X", [&](const Notification&) {
        ++calls;
        center.removeObserver(&b);
    });
    center.addObserver(&b, "X", [&](const Notification&) { ++calls; });
    center.post("X");
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(center.observerCount("X"), 1u);
}

TEST(NotificationCenter, UserInfoTravelsWithTheNotification) {
    NotificationCenter center;
    double level = 0;
    center.addObserver(nullptr, "L",
                       [&](const Notification& n) { level = std::get<double>(n.userInfo.at("New Level")); });
    center.post("L", nullptr, {{"New Level", 3.5}});
    EXPECT_EQ(level, 3.5);
}

TEST(Log, CaptureCollectsExactTextAndBeepsCount) {
    LogCapture capture;
    int before = beepCount();
    logText("fftinit");
    logf("loopCount=%08d\n", 12);
    NSLog("Failed to load %s.nib", "AMRawwaveGraph");
    NSBeep();
    EXPECT_EQ(capture.text(), "fftinitloopCount=00000012\nFailed to load AMRawwaveGraph.nib\n");
    EXPECT_EQ(beepCount(), before + 1);
}
