#pragma once
// Shared set-up of the sound display tests: the sound graph windows' and views' state at its
// start values (no hand-overs pending), the main run loop on a virtual clock, no windows,
// the analysis engine's stores cleared; helpers to open windows and read pixels.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "desktop/display-kit/color_ramps.h"
#include "desktop/graphs/GraphWindowController.h"
#include "platform/appkit/image.h"
#include "platform/foundation/runloop.h"

class SoundDisplaysTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
    void advance(double seconds) { platform::RunLoop::main().advance(seconds); }
    void closeAllWindows();
    // Loads the interface file and returns the newest controller of its kind.
    GraphWindowController& open(const char* interface);
    static std::string value(GraphWindowController& c, GraphReadout r) { return c.values[r]->stringValue(); }
    static bool shown(const std::vector<platform::View*>& group);
    static bool hidden(const std::vector<platform::View*>& group);
};

void resetSoundDisplayState();

using Rgba = std::array<uint8_t, 4>;
Rgba rgba(const platform::Color& c);
Rgba rampEntry(displaykit::RampKit kit, int index);
bool colourNear(const platform::ImageRGBA& image, double x, double y, const Rgba& colour, int reach = 1,
                int tolerance = 3);
std::string describe(const platform::ImageRGBA& image, double x, double y);
