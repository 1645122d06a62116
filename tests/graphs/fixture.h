#pragma once
// Shared set-up of the graph tests: the graph windows' and views' process-wide state at its
// start values, the main run loop on a virtual clock, no windows, the analysis engine's store
// cleared; and helpers that read colours out of drawn canvases.
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>

#include "desktop/display-kit/color_ramps.h"
#include "platform/appkit/geometry.h"
#include "platform/appkit/image.h"
#include "platform/foundation/runloop.h"

class GraphsTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Runs the main run loop's timers for `seconds` of virtual time.
    void advance(double seconds) { platform::RunLoop::main().advance(seconds); }
    // Closes every open window (their controllers go at the next turn).
    void closeAllWindows();

    platform::VirtualClock* clock = nullptr;
};

// Every graph global back to its start value.
void resetGraphState();

using Rgba = std::array<uint8_t, 4>;
Rgba rgba(const platform::Color& c);
Rgba rampEntry(displaykit::RampKit kit, int index);
// Whether a pixel within `reach` of (x, y) (bottom-left origin) has the colour, each
// component within `tolerance`.
bool colourNear(const platform::ImageRGBA& image, double x, double y, const Rgba& colour, int reach = 1,
                int tolerance = 3);
std::string describe(const platform::ImageRGBA& image, double x, double y);
