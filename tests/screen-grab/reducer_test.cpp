// The image reducer: scale factor and output size, the filter chain and its notices, the
// crop of region auto-saves, the rendered border and shadow read by pixel, and the count
// of reducer windows.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "desktop/screen-grab/globals.h"
#include "desktop/screen-grab/ImageReducer.h"
#include "platform/appkit/window.h"
#include "platform/quartz/canvas2d.h"
#include "platform/quartz/image_decode.h"
#include "tests/support/test_output.h"
#include "tests/screen-grab/fixture.h"

namespace {

struct SizeCase {
    const char* name;
    int width, height;  // 0: no input
    bool scales, shadow;
    float scale;
    int outWide, outHigh;
};
void PrintTo(const SizeCase& c, std::ostream* out) { *out << c.name; }

const SizeCase kSizes[] = {
    {"LargeScaledToTheWidth", 1600, 1200, true, false, 0.25f, 400, 300},
    {"LargeScaledWithShadowMargins", 1600, 1200, true, true, 0.25f, 415, 313},
    // 559 x (400 / 559) is 400.00003 in float: still 400 wide, within the largest width.
    {"ScaledAHairAboveTheWidthIsTheWidth", 559, 100, true, true, 400.0f / 559.0f, 415, 85},
    {"TallScaledToTheHeight", 500, 4000, true, false, 0.1f, 50, 400},
    {"SmallNeverEnlarged", 200, 100, true, false, 1.0f, 200, 100},
    {"ScalingOffKeepsTheSize", 1600, 1200, false, false, 1.0f, 1600, 1200},
    {"ScalingOffWithShadow", 1600, 1200, false, true, 1.0f, 1615, 1213},
    {"NoInput", 0, 0, true, false, 1.0f, 0, 0},
    {"NoInputWithShadow", 0, 0, true, true, 1.0f, 15, 13},
};

class ReducerSizes : public ::testing::TestWithParam<SizeCase> {};

}  // namespace

TEST_P(ReducerSizes, ScaleFactorAndOutputSize) {
    const SizeCase& c = GetParam();
    ImageReducer r;
    r.setScalesImage(c.scales);
    r.setAddsShadow(c.shadow);
    if (c.width == 500) r.setMaxPixelsHigh(400);
    if (c.width > 0) r.setInputImage(solid(c.width, c.height, 10, 120, 200));
    EXPECT_FLOAT_EQ(r.scaleFactor(), c.scale);
    EXPECT_EQ(r.outputPixelsWide(), c.outWide);
    EXPECT_EQ(r.outputPixelsHigh(), c.outHigh);
    if (c.width == 0) {
        EXPECT_FALSE(r.outputCIImage());
        EXPECT_FALSE(r.outputBitmapImageRep());
        EXPECT_FALSE(r.outputImage());
        return;
    }
    // The reduced picture is the scaled size, and a flat colour stays flat.
    const auto& out = r.outputCIImage();
    ASSERT_TRUE(out);
    EXPECT_EQ(out->width, static_cast<int>(std::floor(c.width * c.scale)));
    EXPECT_EQ(out->height, static_cast<int>(std::floor(c.height * c.scale)));
    const auto mid = out->at(out->width / 2, out->height / 2);
    EXPECT_NEAR(mid[0], 10, 1);
    EXPECT_NEAR(mid[1], 120, 1);
    EXPECT_NEAR(mid[2], 200, 1);
    auto bitmap = r.outputBitmapImageRep();
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(bitmap->width, c.outWide);
    EXPECT_EQ(bitmap->height, c.outHigh);
}

INSTANTIATE_TEST_SUITE_P(Reducer, ReducerSizes, ::testing::ValuesIn(kSizes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ImageReducer, StartsAsSpecifiedAndCountsItselfAndResetsTheSelection) {
    showImageReducerWindow = 3;
    SelectSizeR[0] = 40;
    SelectSizeR[2] = 7;
    ImageReducer r;
    EXPECT_EQ(showImageReducerWindow, 4);
    EXPECT_EQ((std::vector<float>(SelectSizeR, SelectSizeR + 4)), (std::vector<float>{0, 0, 500, 500}));
    EXPECT_FALSE(r.scalesImage());
    EXPECT_EQ(r.maxPixelsWide(), 400);
    EXPECT_EQ(r.maxPixelsHigh(), 1000);
    EXPECT_FALSE(r.sharpensImage());
    EXPECT_TRUE(r.drawBorder());
    EXPECT_EQ(r.borderCornerRadius(), 0.0f);
    EXPECT_EQ(r.borderThickness(), 2.0f);
    EXPECT_EQ(r.borderColor(), platform::Color::white());
    EXPECT_TRUE(r.addsShadow());
    EXPECT_EQ(r.shadow().offsetWidth, 6.0);
    EXPECT_EQ(r.shadow().offsetHeight, -4.0);
    EXPECT_EQ(r.shadow().shadowBlurRadius, 9.0);
    showImageReducerWindow = 0;
}

TEST(ImageReducer, ChainFollowsTheSwitchesAndEveryChangeIsAnnounced) {
    ImageReducer r;
    std::vector<std::string> heard;
    r.addObserver(&heard, [&heard](ImageReducer&, std::string_view key) { heard.emplace_back(key); });
    r.setInputImage(solid(80, 60, 1, 2, 3));
    EXPECT_TRUE(r.filterChain().empty());
    r.setSharpensImage(true);  // sharpening without scaling works on the input itself
    EXPECT_EQ(r.filterChain(), std::vector<ImageReducer::Filter>{ImageReducer::Filter::UnsharpMask});
    r.setScalesImage(true);
    EXPECT_EQ(r.filterChain(),
              (std::vector<ImageReducer::Filter>{ImageReducer::Filter::Scale, ImageReducer::Filter::UnsharpMask}));
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "outputCIImage"), 3);

    // The value already held rebuilds nothing and announces nothing.
    const int rebuilds = r.rebuildCount();
    heard.clear();
    r.setScalesImage(true);
    r.setMaxPixelsWide(400);
    r.setBorderThickness(2.0f);
    r.setBorderColor(platform::Color::white());
    r.setAddsShadow(true);
    r.setShadowBlurRadius(9.0);
    r.setUnsharpMaskRadius(r.unsharpMaskFilter().inputRadius);
    r.setInputBitmapImageRep(r.inputBitmapImageRep());
    EXPECT_EQ(r.rebuildCount(), rebuilds);
    EXPECT_TRUE(heard.empty());
    // Floats compare by value: not-a-number is a change every time.
    r.setBorderCornerRadius(std::nanf(""));
    r.setBorderCornerRadius(std::nanf(""));
    EXPECT_EQ(r.rebuildCount(), rebuilds + 2);
    // The shadow and the filters' own parameters rebuild too.
    r.setShadowBlurRadius(3.0);
    r.setUnsharpMaskIntensity(1.5);
    EXPECT_EQ(r.rebuildCount(), rebuilds + 4);
    EXPECT_EQ(r.outputPixelsWide(), 80 + 6 + 3);
    r.removeObserver(&heard);
}

TEST(ImageReducer, SharpeningRaisesTheContrastAtAnEdge) {
    platform::ImageRGBA edge = solid(40, 20, 80, 80, 80);
    for (int y = 0; y < 20; ++y)
        for (int x = 20; x < 40; ++x) edge.row(y)[x * 4] = edge.row(y)[x * 4 + 1] = edge.row(y)[x * 4 + 2] = 160;
    ImageReducer r;
    r.setInputImage(edge);
    r.setSharpensImage(true);
    r.setUnsharpMaskIntensity(1.0);
    const auto& out = r.outputCIImage();
    ASSERT_TRUE(out);
    EXPECT_LT(out->at(19, 10)[0], 80);   // the dark side darker
    EXPECT_GT(out->at(20, 10)[0], 160);  // the light side lighter
    EXPECT_EQ(out->at(2, 10)[0], 80);    // away from the edge nothing moves
}

namespace {
// A picture whose red channel is the row counted from the bottom and green the column.
platform::ImageRGBA ramp(int w, int h) {
    platform::ImageRGBA image(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = image.row(y) + x * 4;
            p[0] = static_cast<uint8_t>((h - 1 - y) % 256);
            p[1] = static_cast<uint8_t>(x % 256);
            p[3] = 255;
        }
    return image;
}
struct FlagsGuard {
    FlagsGuard(int stop, int pause, int region) {
        TimerStop = stop;
        TimerPause = pause;
        AutoSaveWindowImage = region;
    }
    ~FlagsGuard() {
        TimerStop = 1;
        TimerPause = 1;
        AutoSaveWindowImage = 0;
    }
};
}  // namespace

TEST(ImageReducer, RegionAutoSaveCropsToTheSelectionAndOtherModesTakeTheWhole) {
    struct Case {
        int stop, pause, region;
        std::vector<float> rect;  // empty: as a new reducer leaves it
        int width, height;        // 0: no image
        int bottomRow, leftColumn;
    };
    const Case cases[] = {
        {0, 0, 1, {}, 500, 500, 0, 0},                   // unmoved frame: the bottom-left 500 x 500
        {0, 0, 1, {100, 50, 200, 100}, 200, 100, 50, 100},
        {0, 0, 1, {1200, 700, 300, 300}, 80, 100, 700, 1200},  // reaching outside: cut to the image
        {0, 0, 1, {2000, 0, 100, 100}, 0, 0, 0, 0},            // nothing on the image: no image
        {0, 0, 0, {100, 50, 200, 100}, 1280, 800, 0, 0},       // whole screen auto-save
        {1, 0, 1, {100, 50, 200, 100}, 1280, 800, 0, 0},       // stopped
        {0, 1, 1, {100, 50, 200, 100}, 1280, 800, 0, 0},       // paused
    };
    const platform::ImageRGBA screen = ramp(1280, 800);
    for (const Case& c : cases) {
        ImageReducer r;
        if (!c.rect.empty()) std::copy(c.rect.begin(), c.rect.end(), SelectSizeR);
        FlagsGuard flags(c.stop, c.pause, c.region);
        r.setInputImage(screen);
        SCOPED_TRACE(c.width);
        if (c.width == 0) {
            EXPECT_FALSE(r.inputBitmapImageRep());
            continue;
        }
        ASSERT_TRUE(r.inputBitmapImageRep());
        const platform::ImageRGBA& in = *r.inputBitmapImageRep();
        EXPECT_EQ(in.width, c.width);
        EXPECT_EQ(in.height, c.height);
        EXPECT_EQ(in.atBottomLeft(0, 0)[0], c.bottomRow % 256);
        EXPECT_EQ(in.atBottomLeft(0, 0)[1], c.leftColumn % 256);
    }
    showImageReducerWindow = 0;
}

TEST(ImageReducer, RendersTheBorderInsideAndTheShadowBelowRight) {
    const platform::ImageRGBA red = solid(40, 30, 220, 20, 20);
    ImageReducer r;
    r.setInputImage(red);
    r.setAddsShadow(false);
    auto out = r.outputBitmapImageRep();
    ASSERT_TRUE(out);
    platform::writePNG(*out, testOutputPath("video", "reducer-border.png"));
    ASSERT_EQ(out->width, 40);
    // A border 2 wide lies inside, inset by 1: the two outer columns white, then the image.
    EXPECT_EQ(out->at(0, 15), (std::array<uint8_t, 4>{255, 255, 255, 255}));
    EXPECT_EQ(out->at(1, 15), (std::array<uint8_t, 4>{255, 255, 255, 255}));
    EXPECT_EQ(out->at(2, 15), (std::array<uint8_t, 4>{220, 20, 20, 255}));
    EXPECT_EQ(out->at(39, 29), (std::array<uint8_t, 4>{255, 255, 255, 255}));
    EXPECT_EQ((std::vector<float>(imageDestinationRectX, imageDestinationRectX + 4)),
              (std::vector<float>{0, 0, 70, 90}));

    // A radius above half the shorter side rounds the ends whole: the corners are clear.
    r.setBorderCornerRadius(1000);
    out = r.outputBitmapImageRep();
    ASSERT_TRUE(out);
    EXPECT_EQ(out->at(0, 0)[3], 0);
    EXPECT_EQ(out->at(39, 29)[3], 0);
    EXPECT_EQ(out->at(20, 15), (std::array<uint8_t, 4>{220, 20, 20, 255}));

    // With the shadow the image keeps the top left and the shadow falls right and down.
    r.setBorderCornerRadius(0);
    r.setDrawBorder(false);
    r.setAddsShadow(true);
    out = r.outputBitmapImageRep();
    ASSERT_TRUE(out);
    platform::writePNG(*out, testOutputPath("video", "reducer-shadow.png"));
    ASSERT_EQ(out->width, 55);
    ASSERT_EQ(out->height, 43);
    EXPECT_EQ(out->at(0, 0), (std::array<uint8_t, 4>{220, 20, 20, 255}));
    const auto shade = out->at(43, 20);  // right of the image, inside the shadow
    EXPECT_GT(shade[3], 20);
    EXPECT_LT(shade[0], 30);
    EXPECT_EQ(out->at(54, 0)[3], 0);              // above the shadow, right of the image
    EXPECT_GT(out->at(20, 32)[3], out->at(20, 42)[3]);  // fading downwards
    EXPECT_EQ((std::vector<float>(imageDestinationRectX, imageDestinationRectX + 4)),
              (std::vector<float>{0, 13, 70, 90}));

    // The output as a PNG file reads back pixel for pixel.
    auto png = platform::encodePNG(*out);
    ASSERT_TRUE(png);
    auto back = platform::decodeImage(png->span());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->pixels, out->pixels);
    showImageReducerWindow = 0;
}

TEST(ImageReducer, EachClosedWindowCountsOffOnceAndNeverBelowZero) {
    showImageReducerWindow = 0;
    ImageReducer r;
    EXPECT_EQ(showImageReducerWindow, 1);
    platform::Window w(platform::NSMakeRect(0, 0, 200, 100), platform::NSTitledWindowMask, "Imaging and Save");
    w.willClose = [&r](platform::Window&) { r.windowWillClose(); };
    r.windowB = &w;
    w.makeKeyAndOrderFront();
    // The close action and the will-close notice it raises count one close once.
    r.closeXWindowB(nullptr);
    EXPECT_FALSE(w.isOpen());
    EXPECT_EQ(showImageReducerWindow, 0);
    r.closeXWindowB(nullptr);
    EXPECT_EQ(showImageReducerWindow, 0);
    // A reducer without a window counts itself off; the count stays at 0.
    ImageReducer loose;
    showImageReducerWindow = 0;
    loose.closeXWindowB();
    EXPECT_EQ(showImageReducerWindow, 0);
}
