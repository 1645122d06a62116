// Picture buffers: sizes, decoding, the uncovered part, scaled pictures and copies.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "desktop/display-kit/picture_buffer.h"
#include "platform/quartz/image_decode.h"
#include "tests/display-kit/picture_fixture.h"

namespace fs = std::filesystem;

namespace {
// A buffer pixel as (alpha, red, green, blue).
std::array<int, 4> argb(GBuffer& b, int x, int y) {
    const uint8_t* p = b.pixel(x, y);
    return {p[0], p[1], p[2], p[3]};
}
void expectNear(std::array<int, 4> got, std::array<int, 4> want, int tolerance, const std::string& what) {
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(got[k], want[k], tolerance) << what << " byte " << k;
}
}  // namespace

TEST(PictureBuffers, SizesFormatsAndTheUncoveredPart) {
    struct Case {
        const char* file;
        int width, height;
        double bufferWidth, bufferHeight;
        uint32_t type;
        int tolerance;  // JPEG is lossy
    };
    const Case cases[] = {
        {"ten.png", 10, 10, 100, 100, platform::kImageTypePNG, 0},
        {"sixteen.jpg", 16, 16, 256, 256, platform::kImageTypeJPEG, 24},
        {"twentytwo.tif", 22, 22, 484, 484, platform::kImageTypeTIFF, 0},
        {"twentythree.png", 23, 23, 512, 512, platform::kImageTypePNG, 0},
        {"wide.png", 30, 10, 512, 100, platform::kImageTypePNG, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::string path = writePicture(c.file, c.width, c.height);
        GBuffer b;
        ASSERT_TRUE(b.SetImage(path));
        EXPECT_EQ(b.imageType, c.type);
        EXPECT_EQ(b.imageWidth, c.width);
        EXPECT_EQ(b.imageHeight, c.height);
        ASSERT_TRUE(b.LoadImage());
        EXPECT_TRUE(b.imageDrawn);
        EXPECT_FALSE(b.scaledToBuffer);
        EXPECT_EQ(b.bufferSize, (platform::Size{c.bufferWidth, c.bufferHeight}));
        EXPECT_EQ(b.bitsPerPixel, 32);
        EXPECT_EQ(b.bufferBytes, static_cast<int>(c.bufferWidth * c.bufferHeight * 4));
        // The picture at the top left, byte order alpha, red, green, blue...
        expectNear(argb(b, 3, 2), {255, 3, 2, 128}, c.tolerance, "pixel (3, 2)");
        expectNear(argb(b, c.width - 1, c.height - 1), {255, 255, 255, 255}, c.tolerance, "last pixel");
        // ...and nothing beyond it.
        EXPECT_EQ(argb(b, c.width, 0)[0], 0);
        EXPECT_EQ(argb(b, static_cast<int>(c.bufferWidth) - 1, static_cast<int>(c.bufferHeight) - 1)[0], 0);
    }
}

TEST(PictureBuffers, ALargePictureIsScaledIntoTheWholeBuffer) {
    GBuffer b;
    ASSERT_TRUE(b.SetImage(writePicture("large.png", 640, 480)));
    ASSERT_TRUE(b.LoadImage());
    EXPECT_TRUE(b.scaledToBuffer);
    EXPECT_EQ(b.bufferSize, (platform::Size{512, 512}));
    // Buffer (256, 256) shows picture (320, 240); nothing is left transparent.
    expectNear(argb(b, 256, 256), {255, 64, 240, 128}, 3, "middle");
    expectNear(argb(b, 0, 0), {255, 0, 0, 128}, 3, "top left");
    EXPECT_EQ(argb(b, 511, 511)[0], 255);
    // Decoding a picture of the same size again keeps the pixel buffer.
    const uint8_t* before = b.pixels.data();
    ASSERT_TRUE(b.SetImage(writePicture("large2.png", 640, 480)));
    ASSERT_TRUE(b.LoadImage());
    EXPECT_EQ(b.pixels.data(), before);
}

TEST(PictureBuffers, NamesAreResourcesOfTheImagesFolder) {
    fs::path resources = picturesFolder() / "resources";
    fs::create_directories(resources / "Images");
    fs::copy_file(writePicture("icon.png", 4, 4), resources / "Images" / "icon.png",
                  fs::copy_options::overwrite_existing);
    ::setenv("XELO_RESOURCES", resources.c_str(), 1);
    GBuffer b;
    EXPECT_TRUE(b.SetImage("icon.png"));
    EXPECT_EQ(b.fileSpec, (resources / "Images" / "icon.png").string());
    EXPECT_FALSE(b.SetImage("../icon.png"));
    EXPECT_FALSE(b.SetImage("missing.png"));
    ::unsetenv("XELO_RESOURCES");

    // A missing or unreadable picture fails without a word.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(b.SetImage((picturesFolder() / "nothing-here.png").string()));
    EXPECT_FALSE(b.LoadImage());
    std::string notPicture = (picturesFolder() / "text.png").string();
    std::ofstream(notPicture) << "not a picture";
    EXPECT_FALSE(b.SetImage(notPicture));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(PictureBuffers, CopiesExactOrScaled) {
    GBuffer source;
    ASSERT_TRUE(source.SetImage(writePicture("copy.png", 10, 10)));
    ASSERT_TRUE(source.LoadImage());
    GBuffer exact;
    source >> exact;
    EXPECT_EQ(exact.bufferSize, source.bufferSize);
    EXPECT_EQ(exact.pixels, source.pixels);

    GBuffer half;
    ASSERT_TRUE(half.Create({50, 50}, 32));
    source >> half;
    // The 10 x 10 picture now covers the top-left 5 x 5 pixels.
    expectNear(argb(half, 2, 1), {255, 4, 2, 128}, 24, "scaled pixel");
    EXPECT_EQ(argb(half, 20, 20)[0], 0);

    GBuffer none;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(none.Create({0, 10}, 32));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Log: no load buffer\n");
}
