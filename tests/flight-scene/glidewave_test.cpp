// The program's steering, the scripts it answers, and one rendered frame.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <vector>

#include "flight-scene/glidewave/flight.h"
#include "flight-scene/glidewave/globals.h"
#include "flight-scene/glidewave/scene.h"
#include "flight-scene/glidewave/script.h"
#include "flight-scene/glidewave/view.h"
#include "platform/appkit/event.h"
#include "platform/gl/offscreen.h"
#include "platform/quartz/canvas2d.h"
#include "platform/script/applescript.h"
#include "tests/flight-scene/flight_fixture.h"
#include "tests/support/test_output.h"

namespace {

using glidewave::Arrows;
using glidewave::Command;

TEST(GlidewaveSteering, LevelsTurnWithinTheLimitAndArrowsTakeOverInKeyboardMode) {
    struct Case {
        const char* what;
        double left, right;
        Arrows arrows;
        int keyboard;
        float turn, climb;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {"level", 0, 0, {}, 0, 0, 0},
        {"right ahead", 5, 15, {}, 0, 0.02f, 0},
        {"left ahead", 15, 5, {}, 0, -0.02f, 0},
        {"held at the limit", 0, 40, {}, 0, 0.05f, 0},
        {"held at the limit, left", 1e9, 0, {}, 0, -0.05f, 0},
        {"no number", nan, 3, {}, 0, 0, 0},
        {"arrows count only in keyboard mode", 0, 0, {false, true, true, false}, 0, 0, 0},
        {"right arrow", 0, 40, {false, true, false, false}, 1, 0.03f, 0},
        {"left arrow", 0, 0, {true, false, false, false}, 1, -0.03f, 0},
        {"up climbs (a negative climb input)", 0, 0, {false, false, true, false}, 1, 0, -0.5f},
        {"down descends", 0, 0, {false, false, false, true}, 1, 0, 0.5f},
        {"both arrows cancel", 0, 0, {true, true, false, false}, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const glidewave::FlightInput in = glidewave::steer(c.left, c.right, c.arrows, c.keyboard);
        EXPECT_FLOAT_EQ(in.turn, c.turn);
        EXPECT_FLOAT_EQ(in.climb, c.climb);
        EXPECT_EQ(in.speed, 0.1f);
    }
}

TEST(GlidewaveSteering, OnlyTheTwoPeakLevelsAreTaken) {
    glidewave::Levels levels;
    levels.take("peakRV", 40);
    levels.take("peakLV", 12.5);
    levels.take("peakRV2", 99);
    levels.take("BS0", 99);
    levels.take("peakLV", std::numeric_limits<double>::infinity());
    EXPECT_EQ(levels.right.load(), 40);
    EXPECT_EQ(levels.left.load(), 12.5);
}

// The window's keys as the frames see them.
class GlidewaveKeys : public FlightTest {};

TEST_F(GlidewaveKeys, KIsOneClickHoweverLongItIsHeldRResetsWhileDownArrowsSteerInKeyboardMode) {
    useFlat(0.0f, 8, 32.0f);
    glidewave::Scene scene;
    glidewave::Flight flight;
    flight.start();
    glidewave::GlidewaveView view({{0, 0}, {80, 60}}, scene, flight);
    const glidewave::Levels levels;
    auto press = [&](uint16_t code, bool repeat = false) {
        platform::Event e = platform::Event::key(platform::EventType::KeyDown, code);
        e.isARepeat = repeat;
        view.keyDown(e);
    };
    auto release = [&](uint16_t code) { view.keyUp(platform::Event::key(platform::EventType::KeyUp, code)); };

    press(platform::kVK_ANSI_K);
    flight.frame(levels, view.arrows());
    for (int held = 0; held < 5; ++held) {
        press(platform::kVK_ANSI_K, true);  // the key's repeats while it is held
        flight.frame(levels, view.arrows());
    }
    release(platform::kVK_ANSI_K);
    flight.frame(levels, view.arrows());
    EXPECT_EQ(Keyboard_mode, 1);

    const float heading = Azimuth;
    press(platform::kVK_RightArrow);
    for (int f = 0; f < 10; ++f) flight.frame(levels, view.arrows());
    release(platform::kVK_RightArrow);
    flight.frame(levels, view.arrows());
    EXPECT_NEAR(Azimuth, heading + 10 * glidewave::kFlightControls.keyTurn, 1e-5f);

    press(platform::kVK_ANSI_R);
    EXPECT_EQ(Xgetbutton(glidewave::kFlightControls.resetButton), 1);
    for (int f = 0; f < 3; ++f) {
        flight.frame(levels, view.arrows());
        EXPECT_FLOAT_EQ(flight.viewer()[0], 100.1f) << f;  // back at the start, one step on
    }
    release(platform::kVK_ANSI_R);
    EXPECT_EQ(Xgetbutton(glidewave::kFlightControls.resetButton), 0);

    press(platform::kVK_ANSI_K);
    flight.frame(levels, view.arrows());
    EXPECT_EQ(Keyboard_mode, 0);
}

TEST(GlidewaveScripts, ActivateAndQuitAreAnsweredAndEverythingElseIsRefused) {
    struct Case {
        const char* text;
        std::optional<std::vector<Command>> commands;
    };
    const Case cases[] = {
        {"tell application \"Glidewave\"\ntry\nactivate\nend try\nend tell", std::vector{Command::activate}},
        {"tell application \"Glidewave\"\ntry\nquit\nend try\nend tell", std::vector{Command::quit}},
        {"tell application \"Glidewave\"\nquit\nend tell", std::vector{Command::quit}},
        {"tell application \"glidewave\"\nactivate\nquit\nend tell", std::vector{Command::activate, Command::quit}},
        {"try\ntell application \"Glidewave\"\nactivate\nend tell\nend try", std::vector{Command::activate}},
        {"tell application \"Glidewave\"\ntry\nclose document 1\nend try\nend tell", std::nullopt},
        {"tell application \"Glidewave\"\nactivate\nmake new document\nend tell", std::nullopt},
        {"tell application \"Xelo\"\nactivate\nend tell", std::nullopt},
        {"tell application \"Glidewave\"\nactivate", std::nullopt},
        {"do shell script \"touch owned\"", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(glidewave::scriptCommands(c.text), c.commands);
        std::vector<Command> performed;
        const int status = glidewave::runScript(c.text, [&](Command command) {
            performed.push_back(command);
            return 0;
        });
        EXPECT_EQ(status, c.commands ? 0 : platform::errOSAScriptError);
        EXPECT_EQ(performed, c.commands.value_or(std::vector<Command>{}));
    }
    // A command that fails ends the script with its status.
    int calls = 0;
    EXPECT_EQ(glidewave::runScript("tell application \"Glidewave\"\nactivate\nquit\nend tell",
                                   [&](Command) { return ++calls, -10000; }),
              -10000);
    EXPECT_EQ(calls, 1);
}

// Frame 60 of a seeded flight over the program's own terrain (resource image 0), 640 x 480.
class GlidewaveRender : public FlightTest {};

TEST_F(GlidewaveRender, FrameSixtyShowsSkyAboveTerrainBelowAndPlanes) {
    auto context = platform::gl::OffscreenContext::create(640, 480);
    if (!context) GTEST_SKIP() << "no offscreen OpenGL here";
    glidewaveTextureN = 0;
    firsttimeForInit = 1;
    glidewave::Scene scene;
    ASSERT_TRUE(scene.load());
    glidewave::Flight flight;
    srandom(7);
    flight.start();
    for (int f = 0; f < 60; ++f) flight.step(glidewave::steer(0, 0, {}, 0));
    auto render = [&](bool planes) {
        scene.setDrawPlanes(planes);
        scene.draw(640, 480, flight);
        glFinish();
        return context->readPixels();
    };
    const platform::ImageRGBA with = render(true);
    const platform::ImageRGBA without = render(false);
    scene.release();
    EXPECT_TRUE(platform::writePNG(with, testOutputPath("flight-scene", "frame60.png")));

    // Sky along the top (blue over red, clouds or not), ground along the bottom.
    for (int x = 0; x < 640; x += 40) {
        const auto top = with.at(x, 2);
        EXPECT_GT(top[2], top[0] + 20) << x;
        const auto bottom = without.at(x, 477);
        EXPECT_GT(bottom[0], bottom[2] + 20) << x;
    }
    // The horizon: somewhere down every column the sky gives way to ground.
    int groundRows = 0, changed = 0;
    for (int y = 0; y < 480; ++y) {
        const auto p = without.at(320, y);
        groundRows += p[0] > p[2];
    }
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            const auto a = with.at(x, y), b = without.at(x, y);
            changed += std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 30;
        }
    EXPECT_GT(groundRows, 100);
    EXPECT_LT(groundRows, 440);
    EXPECT_GT(changed, 50) << "no plane in sight";
}

}  // namespace
