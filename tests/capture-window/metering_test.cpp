// The level meters: the scale's twins, track placement, bar ends and clamps, clip lights and
// their states over partial drawings, equal updates, clicks, and both orientations' pixels.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "desktop/capture/MeteringView.h"
#include "platform/appkit/event.h"
#include "platform/quartz/canvas2d.h"
#include "tests/support/test_output.h"

namespace {

struct Pixel {
    int r, g, b;
};
Pixel at(const platform::ImageRGBA& image, int x, int yFromBottom) {
    const int y = image.height - 1 - yFromBottom;
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(image.width) + static_cast<size_t>(x)) * 4;
    return {image.pixels[i], image.pixels[i + 1], image.pixels[i + 2]};
}
bool isGreen(Pixel p) { return p.g > 150 && p.r < 60 && p.b < 60; }
bool isUnlit(Pixel p) { return std::abs(p.r - 102) < 6 && std::abs(p.g - 102) < 6; }
bool isRed(Pixel p) { return p.r > 230 && p.g < 30; }
bool isHeldRed(Pixel p) { return std::abs(p.r - 191) < 6 && std::abs(p.g - 46) < 6; }

platform::ImageRGBA render(MeteringView& v) {
    platform::ImageRGBA image;
    v.renderContent(image);
    return image;
}

}  // namespace

TEST(Metering, ScaleTwinsAndTrackPlacement) {
    EXPECT_NEAR(dbamp(-60), 0.001, 1e-12);
    EXPECT_NEAR(ampdb(2.0), 6.0206, 1e-4);
    HorizontalMeteringView v(platform::NSMakeRect(0, 0, 100, 27));
    v.setMinDB(-60);
    EXPECT_NEAR(v.minValue(), 0.001, 1e-12);
    v.setMaxValue(2.0);
    EXPECT_NEAR(v.maxDB(), 6.02, 0.01);
    v.setNumChannels(1);
    EXPECT_EQ(v.firstTrackOffset(), 8.0f);
    MeteringView tall(platform::NSMakeRect(0, 0, 27, 100));
    tall.setNumChannels(1);
    EXPECT_EQ(tall.firstTrackOffset(), 8.0f);
}

TEST(Metering, BarEndsClipsAndTheirStates) {
    HorizontalMeteringView v(platform::NSMakeRect(0, 0, 100, 27));
    v.setNumChannels(2);
    v.setHasClipIndicator(true);
    render(v);
    const float zero[4] = {0, -100, -std::numeric_limits<float>::max(), -std::numeric_limits<float>::max()};
    v.updateMeters(zero);
    EXPECT_EQ(v.meterValues()[0], 90.0f) << "0 dB reaches L - 10";
    EXPECT_EQ(v.meterValues()[2], 0.0f) << "no level: an empty bar";
    EXPECT_EQ(v.clipValues(), (std::vector<int>{0, 0})) << "0 dB is not above the maximum";
    render(v);
    // A peak above the maximum lights its own track.
    const float peak[4] = {-20, -10, -20, 3};
    v.updateMeters(peak);
    EXPECT_EQ(v.clipValues(), (std::vector<int>{0, 1}));
    auto image = render(v);
    const int lightX = 100 + 3 - 8 + 2, track1 = static_cast<int>(v.firstTrackOffset()) + 14 + 5;
    EXPECT_TRUE(isRed(at(image, lightX, track1)));
    EXPECT_EQ(v.clipValues()[1], 2);
    for (int i = 0; i < 8; ++i) {
        v.updateMeters(peak);  // equal values: nothing moves but the light's counting
        image = render(v);
    }
    EXPECT_EQ(v.clipValues()[1], 2) << "a new clip in every update keeps it fresh";
    const float low[4] = {-20, -10, -20, -10};
    for (int i = 0; i < 8; ++i) {
        v.updateMeters(low);
        image = render(v);
        EXPECT_TRUE(isRed(at(image, lightX, track1))) << i;
    }
    EXPECT_EQ(v.clipValues()[1], 10);
    v.updateMeters(low);
    image = render(v);
    EXPECT_EQ(v.clipValues()[1], 11);
    EXPECT_TRUE(isHeldRed(at(image, lightX, track1)));
    v.updateMeters(low);
    render(v);
    EXPECT_EQ(v.lastPaints(), 0) << "equal updates repaint nothing once the light is held";

    // A click outside the lights redraws fully and clears nothing; on the light it clears.
    platform::Event click;
    click.locationInWindow = {5, 5};
    v.mouseDown(click);
    EXPECT_FALSE(v.drawsOnlyMeters());
    EXPECT_EQ(v.clipValues()[1], 11);
    click.locationInWindow = {95, static_cast<double>(track1)};
    v.mouseDown(click);
    EXPECT_EQ(v.clipValues()[1], 0);
    image = render(v);
    EXPECT_TRUE(isUnlit(at(image, lightX, track1)));
}

TEST(Metering, BothOrientationsDrawTheirBars) {
    struct Case {
        const char* name;
        bool horizontal;
    };
    for (const Case& k : {Case{"horizontal", true}, Case{"vertical", false}}) {
        SCOPED_TRACE(k.name);
        std::unique_ptr<MeteringView> v;
        if (k.horizontal)
            v = std::make_unique<HorizontalMeteringView>(platform::NSMakeRect(0, 0, 120, 27));
        else
            v = std::make_unique<MeteringView>(platform::NSMakeRect(0, 0, 27, 120));
        v->setNumChannels(1);
        v->setHasClipIndicator(true);
        const float half[2] = {static_cast<float>(ampdb(0.5)), -200};
        v->updateMeters(half);
        v->setDirty(true);
        const auto image = render(*v);
        ASSERT_EQ(image.width, k.horizontal ? 120 : 27);
        auto p = [&](int along, int acrossPx) { return k.horizontal ? at(image, along, acrossPx) : at(image, acrossPx, along); };
        const int mid = static_cast<int>(v->firstTrackOffset()) + 5;
        EXPECT_TRUE(isGreen(p(30, mid))) << "lit below half";
        EXPECT_TRUE(isUnlit(p(90, mid))) << "unlit above half";
        EXPECT_TRUE(isUnlit(p(120 + 3 - 8 + 2, mid))) << "the clip light off";
        platform::Canvas2D out(image.width, image.height);
        out.drawImage(platform::NSMakeRect(0, 0, image.width, image.height), image);
        out.writePNG(testOutputPath("capture-window", std::string("meter-") + k.name + ".png"));
    }
}
