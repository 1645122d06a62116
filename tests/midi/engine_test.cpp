// The send engine's 1 ms tick runs only while a generator has something to send.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "desktop/acquisition/globals.h"
#include "desktop/midi/generator_engine.h"
#include "desktop/midi/globals.h"
#include "platform/foundation/runloop.h"

namespace {

// Waits until `done` holds (a minute at most: a deadline for a hung engine only).
template <class F>
bool eventually(F done) {
    for (int k = 0; k < 12000 && !done(); ++k) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return done();
}

}  // namespace

TEST(MIDISendEngine, SendThreadSleepsWhileIdleAndWakesWithTheWindowTimer) {
    auto& main = platform::RunLoop::main();
    main.reset();
    main.useVirtualClock();
    std::atomic<bool> busy{true};
    std::atomic<int> ticks{0}, windowTicks{0};
    MIDISendEngine engine;
    engine.start([&] { ++windowTicks; }, [&] { ++ticks; }, [&] { return busy.load(); });
    ASSERT_TRUE(eventually([&] { return ticks > 5; }));
    EXPECT_TRUE(engine.sending());

    busy = false;
    ASSERT_TRUE(eventually([&] { return !engine.sending(); }));
    const int idle = ticks;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(ticks, idle) << "no tick while there is nothing to send";
    main.advance(0.11);  // the window timer finds nothing to wake for
    EXPECT_EQ(windowTicks, 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(ticks, idle);

    busy = true;
    main.advance(0.11);
    EXPECT_EQ(windowTicks, 2);
    ASSERT_TRUE(eventually([&] { return ticks > idle + 5; }));
    EXPECT_TRUE(engine.sending());
    engine.stop();
    EXPECT_FALSE(engine.sending());
    main.reset();
}

// Busy while a set-up sends, or while the transport switch still owes its step: a held
// transport one shutdown (needOff 1), a running one the re-arming tick (needOff 0).
TEST(MIDISendEngine, BusyWhileASetUpIsOnOrTheTransportOwesAStep) {
    std::atomic<int> on[4] = {0, 0, 0, 0};
    std::atomic<int> needOff{0};
    struct Case {
        int setUpOn;  // -1: none
        int needOff, paused;
        bool busy;
    } cases[] = {
        {-1, 1, 0, false}, {-1, 0, 1, false}, {-1, 0, 0, true}, {-1, 1, 1, true},
        {2, 1, 0, true},   {3, 0, 1, true},   {0, 1, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "on " << c.setUpOn << " needOff " << c.needOff << " paused " << c.paused);
        for (auto& s : on) s = 0;
        if (c.setUpOn >= 0) on[c.setUpOn] = 1;
        needOff = c.needOff;
        setPauseX = c.paused;
        EXPECT_EQ(sendTickBusy(on, needOff), c.busy);
    }
    setPauseX = 0;
}
