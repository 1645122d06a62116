// The display link: its period follows the display it is made for (60 Hz without one), a
// mask naming no active display makes none, and its thread calls the output once per
// period with a later output time until stopped.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/gl/display_link.h"
#include "platform/gl/displays.h"

using namespace platform::gl;

namespace {

struct FakeDisplays {
    FakeDisplays() {
        setDisplaySource([] {
            DisplayDescription a;
            a.displayID = 7;
            a.displayMask = 1;
            a.bounds = {{0, 0}, {1280, 800}};
            a.mode = {{"RefreshRate", 75}};
            DisplayDescription b;
            b.displayID = 9;
            b.displayMask = 2;
            b.bounds = {{1280, 0}, {1024, 768}};
            return std::optional<std::vector<DisplayDescription>>({a, b});
        });
    }
    ~FakeDisplays() { setDisplaySource({}); }
};

}  // namespace

TEST(DisplayLink, FollowsTheRefreshOfItsDisplayAndSixtyHertzWithoutOne) {
    int error = 1;
    auto bare = DisplayLink::createWithDisplays(0, error);
    ASSERT_TRUE(bare);
    EXPECT_EQ(error, 0);
    EXPECT_EQ(bare->currentDisplay(), 0u);
    EXPECT_DOUBLE_EQ(bare->refreshPeriod(), 1.0 / 60);

    FakeDisplays displays;
    EXPECT_EQ(mainDisplayID(), 7u);
    auto link = DisplayLink::createWithDisplays(1 | 2, error);
    ASSERT_TRUE(link);
    EXPECT_EQ(link->currentDisplay(), 7u);
    EXPECT_DOUBLE_EQ(link->refreshPeriod(), 1.0 / 75);
    // The second display tells no rate: 60 Hz.
    EXPECT_TRUE(link->setCurrentDisplay(9));
    EXPECT_DOUBLE_EQ(link->refreshPeriod(), 1.0 / 60);
    EXPECT_FALSE(link->setCurrentDisplay(3));
    EXPECT_EQ(link->currentDisplay(), 9u);
    EXPECT_EQ(displayContaining({{1300, 100}, {200, 100}}), 9u);
    EXPECT_EQ(displayContaining({{-500, -500}, {10, 10}}), 7u);

    EXPECT_FALSE(DisplayLink::createWithDisplays(4, error));
    EXPECT_NE(error, 0);
}

TEST(DisplayLink, CallsItsOutputOnItsThreadUntilStopped) {
    int error = 0;
    auto link = DisplayLink::createWithDisplays(0, error);
    ASSERT_TRUE(link);
    EXPECT_FALSE(link->start());  // no output yet
    std::atomic<int> calls{0};
    std::atomic<bool> later{true};
    std::atomic<bool> elsewhere{true};
    const auto caller = std::this_thread::get_id();
    link->setOutputCallback([&](const DisplayTime& now, const DisplayTime& out) {
        if (out.seconds <= now.seconds || out.frame != now.frame + 1) later = false;
        if (std::this_thread::get_id() == caller) elsewhere = false;
        ++calls;
        return 0;
    });
    ASSERT_TRUE(link->start());
    EXPECT_TRUE(link->isRunning());
    EXPECT_FALSE(link->start());
    while (calls < 3) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    link->stop();
    EXPECT_FALSE(link->isRunning());
    const int stopped = calls;
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
    EXPECT_EQ(calls, stopped);
    EXPECT_TRUE(later);
    EXPECT_TRUE(elsewhere);
}
