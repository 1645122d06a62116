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

void post(const char* symbol, double level) {
    // The program's path is quoted: a build folder may have a space in its path.
    const std::string command = std::string("'" XELO_BINARY_DIR "/tools/xelo-levels/xelo-levels' --post ") + symbol +
                                " " + std::to_string(level);
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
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
