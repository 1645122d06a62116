// The image operations of the grab window: Lanczos scaling, blur and unsharp mask, the
// rounded rectangle and the shadowed fill of the canvas, the BMP, interlaced PNG and
// JPEG 2000 writers read back, and the transitions' ends.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/quartz/canvas2d.h"
#include "platform/quartz/image_decode.h"
#include "platform/quartz/image_encode.h"
#include "platform/quartz/image_filters.h"
#include "platform/quartz/transitions.h"

namespace {

platform::ImageRGBA solid(int w, int h, uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
    platform::ImageRGBA image(w, h);
    for (size_t i = 0; i < image.pixels.size(); i += 4) {
        image.pixels[i] = r;
        image.pixels[i + 1] = g;
        image.pixels[i + 2] = b;
        image.pixels[i + 3] = a;
    }
    return image;
}

// Columns alternate in blocks of 8: black and white.
platform::ImageRGBA stripes(int w, int h) {
    platform::ImageRGBA image(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = image.row(y) + x * 4;
            p[0] = p[1] = p[2] = (x / 8) % 2 ? 255 : 0;
            p[3] = 255;
        }
    return image;
}

}  // namespace

TEST(LanczosScale, SizesFlatColourAndTransparentEdges) {
    struct Case {
        int w, h;
        double scale, aspect;
        int outW, outH;
    };
    const Case cases[] = {{1600, 1200, 0.25, 1, 400, 300}, {100, 50, 0.333, 1, 33, 16}, {10, 10, 2, 1, 20, 20},
                          {100, 100, 0.5, 2, 100, 50},     {3, 3, 0.01, 1, 1, 1}};
    for (const Case& c : cases) {
        const auto out = platform::lanczosScale(solid(c.w, c.h, 30, 140, 220), c.scale, c.aspect);
        EXPECT_EQ(out.width, c.outW) << c.w << "x" << c.h << " by " << c.scale;
        EXPECT_EQ(out.height, c.outH);
        const auto p = out.at(out.width / 2, out.height / 2);
        EXPECT_NEAR(p[0], 30, 1);
        EXPECT_NEAR(p[1], 140, 1);
        EXPECT_NEAR(p[2], 220, 1);
    }
    EXPECT_TRUE(platform::lanczosScale(solid(10, 10, 1, 1, 1), 0, 1).empty());
    EXPECT_TRUE(platform::lanczosScale(solid(10, 10, 1, 1, 1), std::nan(""), 1).empty());
    EXPECT_TRUE(platform::lanczosScale(platform::ImageRGBA(), 0.5, 1).empty());
    // Halving stripes of 8 keeps stripes of 4, sharp in their middles.
    const auto half = platform::lanczosScale(stripes(64, 8), 0.5);
    ASSERT_EQ(half.height, 4);
    EXPECT_LT(half.at(1, 2)[0], 20);
    EXPECT_GT(half.at(5, 2)[0], 235);
    // A colour next to transparency keeps its colour (no dark fringe).
    platform::ImageRGBA island(20, 20);
    for (int y = 5; y < 15; ++y)
        for (int x = 5; x < 15; ++x) {
            uint8_t* p = island.row(y) + x * 4;
            p[0] = 250;
            p[3] = 255;
        }
    const auto small = platform::lanczosScale(island, 0.5);
    const auto edge = small.at(2, 5);
    ASSERT_GT(edge[3], 0);
    EXPECT_GT(edge[0], 230);
}

TEST(BlurAndUnsharpMask, BlurSpreadsAndUnsharpSharpens) {
    platform::ImageRGBA dot(21, 21);
    uint8_t* centre = dot.row(10) + 10 * 4;
    centre[0] = centre[1] = centre[2] = centre[3] = 255;
    const auto blurred = platform::gaussianBlur(dot, 4);
    EXPECT_LT(blurred.at(10, 10)[3], 255);
    EXPECT_GT(blurred.at(12, 10)[3], 0);
    EXPECT_GE(blurred.at(10, 10)[3], blurred.at(12, 10)[3]);
    EXPECT_EQ(platform::gaussianBlur(dot, 0).pixels, dot.pixels);

    const auto sharp = platform::unsharpMask(stripes(32, 4), 2.5, 1.0);
    // Stripes already at 0 and 255 stay there; a grey step gains contrast.
    EXPECT_EQ(sharp.at(4, 2)[0], 0);
    platform::ImageRGBA step = solid(16, 4, 100, 100, 100);
    for (int y = 0; y < 4; ++y)
        for (int x = 8; x < 16; ++x) step.row(y)[x * 4] = 150;
    const auto stepped = platform::unsharpMask(step, 2.5, 1.0);
    EXPECT_LT(stepped.at(7, 2)[0], 100);
    EXPECT_GT(stepped.at(8, 2)[0], 150);
    EXPECT_EQ(stepped.at(7, 2)[3], 255);
    EXPECT_EQ(platform::unsharpMask(step, 2.5, 0).pixels, step.pixels);
}

TEST(Canvas2DRoundedRect, RadiusIsLimitedAndAnEmptyRectAddsNothing) {
    struct Case {
        double radius;
        bool cornerFilled;
    };
    for (const Case& c : {Case{0, true}, Case{-3, true}, Case{8, false}, Case{500, false}}) {
        platform::Canvas2D canvas(60, 40);
        canvas.setFillColor(platform::Color::white());
        canvas.beginPath();
        canvas.addRoundedRect(platform::NSMakeRect(0, 0, 60, 40), c.radius);
        canvas.fillPath();
        const auto image = canvas.image();
        EXPECT_EQ(image.at(0, 0)[3] == 255, c.cornerFilled) << c.radius;
        EXPECT_EQ(image.at(30, 20)[3], 255);
        if (c.radius == 500) {
            // Semicircular ends: the middle of the left edge is on the curve, its top is not.
            EXPECT_EQ(image.at(1, 20)[3], 255);
            EXPECT_EQ(image.at(5, 2)[3], 0);
        }
    }
    platform::Canvas2D canvas(20, 20);
    canvas.setFillColor(platform::Color::white());
    canvas.beginPath();
    canvas.addRoundedRect(platform::NSMakeRect(5, 5, 0, 10), 3);
    canvas.fillPath();
    EXPECT_EQ(canvas.image().pixels, platform::ImageRGBA(20, 20).pixels);
}

TEST(Canvas2DShadow, FallsByTheOffsetBlurredUnderTheFill) {
    platform::Canvas2D canvas(60, 60);
    canvas.setFillColor(platform::Color::white());
    canvas.beginPath();
    canvas.addRect(platform::NSMakeRect(10, 30, 20, 20));
    canvas.fillPathWithShadow({6, -4}, 9, {0, 0, 0, 1.0 / 3});
    const auto image = canvas.image();  // top row first: the square spans rows 10..29
    EXPECT_EQ(image.at(20, 20), (std::array<uint8_t, 4>{255, 255, 255, 255}));
    const auto shadow = image.at(33, 32);  // right of and below the square
    EXPECT_GT(shadow[3], 10);
    EXPECT_LT(shadow[0], 10);
    EXPECT_LE(shadow[3], 86);
    EXPECT_EQ(image.at(5, 5)[3], 0);  // above and left: nothing
    EXPECT_GT(image.at(33, 32)[3], image.at(8, 8)[3]);
}

TEST(ImageWriters, BmpHeaderAndPixels) {
    platform::ImageRGBA image = solid(3, 2, 10, 20, 30);
    image.row(0)[0] = 200;  // top-left red
    auto data = platform::encodeBMP(image);
    ASSERT_TRUE(data);
    const auto b = data->span();
    ASSERT_EQ(b.size(), 54u + 2 * 12);  // rows of 9 bytes padded to 12
    EXPECT_EQ(b[0], 'B');
    EXPECT_EQ(b[1], 'M');
    EXPECT_EQ(b[2] | b[3] << 8, static_cast<int>(b.size()));
    EXPECT_EQ(b[18], 3);
    EXPECT_EQ(b[22], 2);
    EXPECT_EQ(b[28], 24);
    // Rows bottom up, BGR: the top-left pixel starts the second row.
    EXPECT_EQ(b[54 + 12 + 2], 200);
    EXPECT_EQ(b[54 + 0], 30);
    EXPECT_FALSE(platform::encodeBMP(platform::ImageRGBA()));
}

TEST(ImageWriters, InterlacedPngReadsBackExactly) {
    platform::ImageRGBA image(37, 23);
    for (size_t i = 0; i < image.pixels.size(); ++i) image.pixels[i] = static_cast<uint8_t>(i * 7 + 3);
    for (bool interlaced : {false, true}) {
        auto data = platform::encodePNG(image, interlaced);
        ASSERT_TRUE(data);
        EXPECT_EQ(data->span()[28], interlaced ? 1 : 0);
        auto back = platform::decodeImage(data->span());
        ASSERT_TRUE(back);
        EXPECT_EQ(back->pixels, image.pixels);
    }
    EXPECT_FALSE(platform::encodePNG(platform::ImageRGBA(), true));
}

TEST(ImageWriters, Jpeg2000LosslessExactLossyNearAndProgressive) {
    platform::ImageRGBA image(48, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 48; ++x) {
            uint8_t* p = image.row(y) + x * 4;
            p[0] = static_cast<uint8_t>(x * 5);
            p[1] = static_cast<uint8_t>(y * 7);
            p[2] = 128;
            p[3] = x < 24 ? 255 : 128;
        }
    auto lossless = platform::encodeJPEG2000(image, 1.0, false);
    ASSERT_TRUE(lossless);
    auto back = platform::decodeJPEG2000(lossless->span());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->pixels, image.pixels);
    for (bool progressive : {false, true}) {
        auto lossy = platform::encodeJPEG2000(image, 0.9, progressive);
        ASSERT_TRUE(lossy);
        auto near = platform::decodeJPEG2000(lossy->span());
        ASSERT_TRUE(near);
        ASSERT_EQ(near->width, 48);
        EXPECT_NEAR(near->at(20, 10)[0], 100, 12);
        EXPECT_NEAR(near->at(20, 10)[3], 255, 12);
        EXPECT_NEAR(near->at(40, 10)[3], 128, 12);
    }
    // A lower factor compresses harder (a busy picture, so the headers do not count).
    platform::ImageRGBA busy(128, 128);
    uint32_t seed = 1;
    for (auto& v : busy.pixels) {
        seed = seed * 1664525u + 1013904223u;
        v = static_cast<uint8_t>(seed >> 24);
    }
    auto exact = platform::encodeJPEG2000(busy, 1.0, false);
    auto fine = platform::encodeJPEG2000(busy, 0.9, true);
    auto coarse = platform::encodeJPEG2000(busy, 0.2, false);
    ASSERT_TRUE(exact && fine && coarse);
    EXPECT_LT(fine->span().size(), exact->span().size());
    EXPECT_LT(coarse->span().size(), fine->span().size());
    EXPECT_FALSE(platform::encodeJPEG2000(platform::ImageRGBA(), 0.5, false));
    const uint8_t junk[] = {0, 0, 0, 12, 'j', 'P', ' ', ' ', 1, 2, 3, 4, 5, 6};
    EXPECT_FALSE(platform::decodeJPEG2000(junk));
}

TEST(Transitions, EveryKindStartsAtTheInitialAndEndsAtTheTarget) {
    const auto a = solid(64, 48, 240, 20, 20);
    const auto b = solid(64, 48, 20, 20, 240);
    const auto mask = platform::makeTransitionMask(64, 48);
    const auto shading = platform::makeShadingImage(32);
    platform::TransitionInputs in;
    in.extent = platform::NSMakeRect(0, 0, 64, 48);
    in.center = {32, 24};
    in.angle = -0.7853982;
    in.mask = &mask;
    in.shading = &shading;
    in.backside = &a;
    using K = platform::TransitionKind;
    for (K kind : {K::CopyMachine, K::DisintegrateWithMask, K::Dissolve, K::Flash, K::Mod, K::PageCurl, K::Ripple,
                   K::Swipe}) {
        SCOPED_TRACE(static_cast<int>(kind));
        EXPECT_EQ(platform::transitionFrame(kind, a, b, 0, in).pixels, a.pixels);
        EXPECT_EQ(platform::transitionFrame(kind, a, b, 1, in).pixels, b.pixels);
        EXPECT_EQ(platform::transitionFrame(kind, a, b, 7, in).pixels, b.pixels);  // clamped
        EXPECT_EQ(platform::transitionFrame(kind, a, b, std::nan(""), in).pixels, a.pixels);
    }
    // A dissolve halfway is the mean.
    const auto mid = platform::transitionFrame(K::Dissolve, a, b, 0.5, in);
    EXPECT_NEAR(mid.at(10, 10)[0], 130, 1);
    // The swipe runs from the left.
    const auto swipe = platform::transitionFrame(K::Swipe, a, b, 0.5, in);
    EXPECT_EQ(swipe.at(2, 10)[2], 240);
    EXPECT_EQ(swipe.at(61, 10)[0], 240);
}
