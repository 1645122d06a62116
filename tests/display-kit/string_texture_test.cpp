// String textures drawn offscreen in the overlay pass, their frames, and their textures'
// lives across contexts.
#define GL_GLEXT_PROTOTYPES 1
#include "desktop/display-kit/string_texture.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <gtest/gtest.h>

#include <cmath>

#include "platform/foundation/log.h"
#include "platform/gl/offscreen.h"
#include "platform/quartz/canvas2d.h"
#include "tests/display-kit/gl_fixture.h"
#include "tests/support/test_output.h"

using namespace platform;

namespace {

const TextAttributes kLarge{"Helvetica-Bold", 24, std::nullopt};

// The pass the views draw text in: pixel projection from the top-left corner, y down.
void overlayPass(int width, int height) {
    glViewport(0, 0, width, height);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, width, height, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_TEXTURE_RECTANGLE);
    glColor4f(1, 1, 1, 1);
}

}  // namespace

using StringTextures = GLContextTest;

TEST(StringTextureFrames, DynamicFramesAreTheTextPlusTheMargins) {
    StringTexture plain(std::string("Peak 12.5 Hz"), kLarge);
    Size text = Canvas2D::attributedStringSize(plain.string());
    EXPECT_GT(text.width, 50);
    EXPECT_EQ(plain.frameSize(), (Size{text.width + 8, text.height + 4}));
    EXPECT_EQ(plain.textColor(), Color::white());
    EXPECT_EQ(plain.boxColor().alpha, 0);

    StringTexture empty(std::string(), kLarge);
    EXPECT_EQ(empty.frameSize(), (Size{8, 4}));

    // A static frame keeps its size through text and margin changes.
    plain.useStaticFrame({40, 12});
    plain.setString(std::string("a much longer text than before"), kLarge);
    plain.setMargins({1, 1});
    EXPECT_EQ(plain.frameSize(), (Size{40, 12}));
    plain.useDynamicFrame();
    EXPECT_FALSE(plain.staticFrame());
    EXPECT_GT(plain.frameSize().width, 100);
}

TEST_F(StringTextures, DrawnInTheOverlayPassTextOverBox) {
    const int W = 240, H = 80;
    context_->resize(W, H);
    overlayPass(W, H);
    StringTexture label(std::string("Xelo"), kLarge, Color::white(), Color{0, 0, 1, 1}, Color{1, 0, 0, 1});
    label.drawAtPoint({20, 10});
    ASSERT_NE(label.texName(), 0u);
    EXPECT_EQ(label.cgl_ctx(), context_->id());
    Size frame = label.frameSize();
    EXPECT_EQ(label.texSize(), (Size{std::ceil(frame.width), std::ceil(frame.height)}));
    ImageRGBA img = context_->readPixels();
    writePNG(img, testOutputPath("display-kit", "string-texture.png"));

    // The frame line on the box's edges, the blue box inside, white text within it.
    auto px = [&](int x, int y) { return img.at(x, y); };
    EXPECT_GT(px(20, 10 + 5)[0], 200);  // left frame line
    EXPECT_LT(px(20, 10 + 5)[2], 60);
    int boxBlue = 0, white = 0;
    for (int y = 11; y < 10 + static_cast<int>(frame.height) - 1; ++y)
        for (int x = 21; x < 20 + static_cast<int>(frame.width) - 1; ++x) {
            auto p = px(x, y);
            if (p[2] > 200 && p[0] < 40) ++boxBlue;
            if (p[0] > 220 && p[1] > 220 && p[2] > 220) ++white;
        }
    EXPECT_GT(boxBlue, 300);
    EXPECT_GT(white, 50);
    // Nothing outside the box.
    EXPECT_EQ(px(5, 5)[0] + px(5, 5)[1] + px(5, 5)[2], 0);
    EXPECT_EQ(px(20 + static_cast<int>(frame.width) + 3, 12)[2], 0);
    // The text reads upright: the glyphs sit in the lower part of the top margin's box,
    // and the top margin rows are box only.
    EXPECT_GT(px(25, 11)[2], 200);
    EXPECT_LT(px(25, 11)[0], 40);
}

TEST_F(StringTextures, AStaticFrameClipsTheText) {
    overlayPass(64, 64);
    StringTexture label(std::string("WWWWWWWWWW"), kLarge, Color::white(), Color{0, 0, 1, 1},
                        Color{0, 0, 0, 0});
    label.useStaticFrame({30, 20});
    label.drawAtPoint({0, 0});
    EXPECT_EQ(label.texSize(), (Size{30, 20}));
    ImageRGBA img = context_->readPixels();
    EXPECT_GT(img.at(29, 10)[2], 100);
    EXPECT_EQ(img.at(31, 10)[2], 0);
}

TEST_F(StringTextures, SettersDropTheTextureAndAnyContextDeletesIt) {
    StringTexture label(std::string("one"), kLarge);
    label.drawAtPoint({0, 0});
    unsigned first = label.texName();
    ASSERT_NE(first, 0u);
    label.useDynamicFrame();  // already dynamic: the texture stays
    EXPECT_EQ(label.texName(), first);
    label.setTextColor(Color::white());  // the same value still drops it
    EXPECT_EQ(label.texName(), 0u);
    EXPECT_FALSE(glIsTexture(first));
    label.drawAtPoint({0, 0});
    unsigned second = label.texName();
    ASSERT_NE(second, 0u);

    // Deleted in the context that made it while another is current; the other stays current.
    auto other = gl::OffscreenContext::create(8, 8);
    ASSERT_TRUE(other);
    ASSERT_EQ(gl::OffscreenContext::current(), other.get());
    label.deleteTexture();
    EXPECT_EQ(label.texName(), 0u);
    EXPECT_EQ(label.cgl_ctx(), 0u);
    EXPECT_EQ(gl::OffscreenContext::current(), other.get());
    context_->makeCurrent();
    EXPECT_FALSE(glIsTexture(second));

    // The texture made in a context that goes away goes with it.
    label.drawAtPoint({0, 0});
    EXPECT_NE(label.texName(), 0u);
    context_.reset();
    label.deleteTexture();
    EXPECT_EQ(label.texName(), 0u);
}

// Without a context nothing is drawn, and each text says so once however often it is
// drawn.
TEST(StringTextureWithoutContext, DrawsNothingAndLogsOncePerText) {
    gl::OffscreenContext::clearCurrent();
    LogCapture log;
    StringTexture label(std::string("no context"), kLarge);
    StringTexture other(std::string("another"), kLarge);
    for (int frame = 0; frame < 3; ++frame) {
        label.drawAtPoint({0, 0});
        label.drawWithBounds({{0, 0}, {10, 10}});
        other.drawAtPoint({0, 0});
    }
    EXPECT_EQ(label.texName(), 0u);
    EXPECT_GT(label.texSize().width, 0);
    EXPECT_EQ(log.text(),
              "StringTexture -genTexture: Failure to get current OpenGL context\n"
              "StringTexture -genTexture: Failure to get current OpenGL context\n");
}
