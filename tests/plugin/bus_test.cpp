// The bundles in Xelo's own LV2 host on a session bus of the test's own: levels posted by
// another process (xelo-levels --post) move the factor of the bundle whose selection they
// name, and only that bundle's.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/au/au.h"
#include "tests/support/private_bus.h"
#include "tests/support/test_output.h"

using namespace platform::au;

namespace {

std::unique_ptr<Unit> make(const std::string& uri) {
    for (const auto& c : installedUnits(kAudioUnitType_Effect))
        if (c.uri == uri) return Unit::instantiate(c, 44100);
    return nullptr;
}

// One block of constant 1.0 on both inputs; the gain it came out with.
float block(Unit& unit) {
    static const std::vector<float> ones(256, 1.0f);
    const float* in[2] = {ones.data(), ones.data()};
    unit.run(in, 256);
    return unit.output(1)[255];
}

// Renders blocks until one comes out at `gain` (true) or 10 s pass; a block at `never`
// on the way fails.
bool renderUntil(Unit& unit, float gain, float never = NAN) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        const float g = block(unit);
        if (std::fabs(g - never) < 1e-5f) return false;
        if (std::fabs(g - gain) < 1e-5f) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

// Posts a level from another process as the desktop does; the level as text ("-3e38", "nan").
void postText(const char* symbol, const std::string& level) {
    // The program's path is quoted: a build folder may have a space or a quote in its path.
    const std::string command =
        shellQuoted(XELO_BINARY_DIR "/tools/xelo-levels/xelo-levels") + " --post " + symbol + " " + level;
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

void post(const char* symbol, double level) { postText(symbol, std::to_string(level)); }

// Renders blocks until one comes out at `gain` (true) or 10 s pass; every block on the way
// must be at `before` (the level posted in between changed nothing).
bool renderThrough(Unit& unit, float before, float gain) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        const float g = block(unit);
        if (std::fabs(g - gain) < 1e-5f) return true;
        if (!(std::fabs(g - before) < 1e-5f)) {
            ADD_FAILURE() << "a block came out at " << g << " on the way from " << before << " to " << gain;
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

}  // namespace

TEST(PluginBus, LevelsFromAnotherProcessMoveTheSelectedFactorOfOneBundleOnly) {
    PrivateBus bus;
    if (!bus.start()) GTEST_SKIP() << "no dbus-daemon to start a session bus with";
    setenv("LV2_PATH", XELO_LORIX_LV2_PATH, 1);
    auto first = make("urn:xelo:plugin:Lorix8");
    auto second = make("urn:xelo:plugin:Lorix8");
    auto other = make("urn:xelo:plugin:Lorix4");
    ASSERT_TRUE(first && second && other);
    for (Unit* u : {first.get(), second.get(), other.get()}) {
        u->setParameter(0, 20);  // steady: depth / 50 × gainX
        u->setParameter(1, 50);
        u->setParameter(2, u == other.get() ? 9 : 1);  // Lorix4 follows BS1V1
        u->activate();
        EXPECT_FLOAT_EQ(block(*u), 1.0f);
    }

    post("BS1V0", 15);
    EXPECT_TRUE(renderUntil(*first, 1.5f));
    EXPECT_FLOAT_EQ(block(*second), 1.5f);  // one bundle, one factor
    EXPECT_FLOAT_EQ(block(*other), 1.0f);   // another bundle keeps its own, and its selection

    // Another channel's symbol, or the right one in the wrong case, changes nothing: the
    // level posted after it arrives with the factor untouched on the way.
    post("BS1V1", 5);
    post("bs1v0", 5);
    post("BS1V0", 12);
    EXPECT_TRUE(renderUntil(*first, 1.2f, 0.5f));
    EXPECT_TRUE(renderUntil(*other, 0.5f));

    // The selection is the last rendered slice's.
    first->setParameter(2, 19);
    block(*first);
    post("peakLF", 25);
    EXPECT_TRUE(renderUntil(*first, 2.0f));
    EXPECT_FLOAT_EQ(block(*other), 0.5f);

    for (Unit* u : {first.get(), second.get(), other.get()}) u->deactivate();
}

// Any program on the session bus can post a level. The steady gain is depth / 50 x the
// factor, here the factor itself: it must stay within 0 .. 2 whatever arrives, and a level
// that is no number must change nothing.
TEST(PluginBus, HostileLevelsNeitherAmplifyNorInvertNorStopTheUnit) {
    PrivateBus bus;
    if (!bus.start()) GTEST_SKIP() << "no dbus-daemon to start a session bus with";
    setenv("LV2_PATH", XELO_LORIX_LV2_PATH, 1);
    auto unit = make("urn:xelo:plugin:Lorix8");
    ASSERT_TRUE(unit);
    unit->setParameter(0, 20);
    unit->setParameter(1, 50);
    unit->setParameter(2, 1);
    unit->activate();
    EXPECT_FLOAT_EQ(block(*unit), 1.0f);

    struct Step {
        const char* level;
        float gain;  // the factor it leaves
    };
    const Step steps[] = {{"15", 1.5f},     {"-1e6", 0.0f}, {"12", 1.2f},    {"-3e38", 0.0f}, {"13", 1.3f},
                          {"-1e300", 0.0f}, {"14", 1.4f},   {"1e300", 2.0f}, {"11", 1.1f},    {"-0", 0.0f}};
    float now = 1.0f;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.level);
        postText("BS1V0", s.level);
        EXPECT_TRUE(renderThrough(*unit, now, s.gain));
        now = s.gain;
    }
    // No number: each is ignored, so the next real level is the first change seen.
    for (const char* none : {"nan", "inf", "-inf", "-nan"}) postText("BS1V0", none);
    post("BS1V0", 16);
    EXPECT_TRUE(renderThrough(*unit, now, 1.6f));
    unit->deactivate();
}
