// Image texture sprites in an offscreen context: textures and their mip levels, the
// quads the slots draw (read back through OpenGL feedback), the state a draw leaves,
// refusals and replaced slots.
#define GL_GLEXT_PROTOTYPES 1
#include "desktop/display-kit/sprites.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "desktop/acquisition/globals.h"
#include "desktop/display-kit/globals.h"
#include "platform/quartz/canvas2d.h"
#include "tests/display-kit/gl_fixture.h"
#include "tests/display-kit/picture_fixture.h"
#include "tests/support/test_output.h"

namespace {

struct Vertex {
    float x, y, s, t;
    float color[4];
};

// Everything drawn, as window coordinates that equal object coordinates (-1000..1000).
std::vector<Vertex> feedback(const std::function<void()>& draw) {
    glViewport(0, 0, 2000, 2000);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-1000, 1000, -1000, 1000, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    std::vector<GLfloat> buffer(1 << 14);
    glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D_COLOR_TEXTURE, buffer.data());
    glRenderMode(GL_FEEDBACK);
    draw();
    GLint n = glRenderMode(GL_RENDER);
    std::vector<Vertex> out;
    for (GLint i = 0; i < n;) {
        GLint token = static_cast<GLint>(buffer[static_cast<size_t>(i++)]);
        if (token != GL_POLYGON_TOKEN) break;
        GLint count = static_cast<GLint>(buffer[static_cast<size_t>(i++)]);
        for (GLint v = 0; v < count; ++v, i += 11) {
            const GLfloat* f = &buffer[static_cast<size_t>(i)];
            out.push_back({f[0] - 1000, f[1] - 1000, f[7], f[8], {f[3], f[4], f[5], f[6]}});
        }
    }
    return out;
}

struct Extent {
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f, minS = 1e9f, maxS = -1e9f, minT = 1e9f,
          maxT = -1e9f;
};
Extent extent(const std::vector<Vertex>& vs) {
    Extent e;
    for (const Vertex& v : vs) {
        e.minX = std::min(e.minX, v.x), e.maxX = std::max(e.maxX, v.x);
        e.minY = std::min(e.minY, v.y), e.maxY = std::max(e.maxY, v.y);
        e.minS = std::min(e.minS, v.s), e.maxS = std::max(e.maxS, v.s);
        e.minT = std::min(e.minT, v.t), e.maxT = std::max(e.maxT, v.t);
    }
    return e;
}

void setRow(int row, const std::string& path) {
    std::memset(outCHARM[row], 0, sizeof outCHARM[row]);
    std::memcpy(outCHARM[row], path.data(), std::min(path.size(), sizeof outCHARM[row] - 1));
}

class Sprites : public GLContextTest {
  protected:
    void SetUp() override {
        GLContextTest::SetUp();
        if (!context_) return;
        AppInit();
        AppInitAX();
    }
    void TearDown() override {
        textureInitX();
        textureInitXAX();
        GLContextTest::TearDown();
    }
};

}  // namespace

TEST_F(Sprites, SlotQuadsCoverTheirPictures) {
    struct Case {
        const char* file;
        int width, height;
        Extent expected;
    };
    const Case cases[] = {
        // A large picture is scaled into its buffer: its quad shows all of it.
        {"quad640.png", 640, 480, {-320, 320, -240, 240, 0, 1, 0, 1}},
        {"quad16.png", 16, 16, {-8, 8, -8, 8, 0, 0.0625f, 0, 0.0625f}},
        // 101 wide: -50.5 and 50.5 truncated toward zero.
        {"quad101.png", 101, 20, {-50, 50, -10, 10, 0, 101.0f / 512, 0, 20.0f / 400}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        setRow(3, writePicture(c.file, c.width, c.height));
        EXPECT_EQ(ImageInitMX(3), 1);
        auto vertices = feedback([] { setRender(3); });
        ASSERT_FALSE(vertices.empty());  // one quad, as a polygon or two triangles
        Extent e = extent(vertices);
        EXPECT_FLOAT_EQ(e.minX, c.expected.minX);
        EXPECT_FLOAT_EQ(e.maxX, c.expected.maxX);
        EXPECT_FLOAT_EQ(e.minY, c.expected.minY);
        EXPECT_FLOAT_EQ(e.maxY, c.expected.maxY);
        EXPECT_NEAR(e.minS, c.expected.minS, 1e-6);
        EXPECT_NEAR(e.maxS, c.expected.maxS, 1e-6);
        EXPECT_NEAR(e.minT, c.expected.minT, 1e-6);
        EXPECT_NEAR(e.maxT, c.expected.maxT, 1e-6);
        for (const Vertex& v : vertices) EXPECT_EQ(v.color[3], 1.0f);
    }
}

TEST_F(Sprites, MipLevelsAreHalvedToOnePixel) {
    struct Case {
        const char* file;
        int width, height;
        int maxLevel;
        std::vector<std::pair<int, int>> levels;
    };
    const Case cases[] = {
        {"mip10.png", 10, 10, 6, {{100, 100}, {50, 50}, {25, 25}, {12, 12}, {6, 6}, {3, 3}, {1, 1}}},
        {"mip30x10.png",
         30,
         10,
         9,
         {{512, 100}, {256, 50}, {128, 25}, {64, 12}, {32, 6}, {16, 3}, {8, 1}, {4, 1}, {2, 1}, {1, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        setRow(0, writePicture(c.file, c.width, c.height));
        ImageInitMX(0);
        GLBuffer* buffer = shadow_app.slot(0)->buffer;
        ASSERT_TRUE(buffer && buffer->textureReady);
        glBindTexture(GL_TEXTURE_2D, buffer->textureName);
        GLint maxLevel = -1, minFilter = 0;
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, &maxLevel);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
        EXPECT_EQ(maxLevel, c.maxLevel);
        EXPECT_EQ(minFilter, GL_LINEAR_MIPMAP_LINEAR);
        for (size_t level = 0; level < c.levels.size(); ++level) {
            GLint w = 0, h = 0;
            glGetTexLevelParameteriv(GL_TEXTURE_2D, static_cast<GLint>(level), GL_TEXTURE_WIDTH, &w);
            glGetTexLevelParameteriv(GL_TEXTURE_2D, static_cast<GLint>(level), GL_TEXTURE_HEIGHT, &h);
            EXPECT_EQ(std::pair(w, h), c.levels[level]) << "level " << level;
        }
    }
}

TEST_F(Sprites, DrawingASlotLeavesItsTextureBoundLightingOffAndWhite) {
    setRow(7, writePicture("state.png", 16, 16));
    ImageInitMXAX(7);
    glColor4f(0.2f, 0.3f, 0.4f, 0.5f);
    glEnable(GL_LIGHTING);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(5, 6, 0);
    setRenderAX(7);
    GLint bound = 0, depth = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(static_cast<unsigned>(bound), shadow_appAX.slot(7)->buffer->textureName);
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
    GLfloat color[4];
    glGetFloatv(GL_CURRENT_COLOR, color);
    EXPECT_EQ(color[0], 1.0f);
    EXPECT_EQ(color[3], 1.0f);
    GLfloat matrix[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, matrix);
    EXPECT_EQ(matrix[12], 5.0f);  // pushed and popped
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
    EXPECT_EQ(depth, 1);
    // What InitGL set up.
    GLint src = 0, func = 0;
    glGetIntegerv(GL_BLEND_SRC, &src);
    glGetIntegerv(GL_DEPTH_FUNC, &func);
    EXPECT_EQ(src, GL_SRC_ALPHA);
    EXPECT_EQ(func, GL_LESS);
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_TRUE(glIsEnabled(GL_LIGHT0));
}

TEST_F(Sprites, NothingIsDrawnForClearColoursEmptySlotsOrMissingPictures) {
    setRow(1, writePicture("clear.png", 16, 16));
    ImageInitMX(1);
    shadow_app.slot(1)->info.renderDef.color = RGBA(kClearColor);
    EXPECT_TRUE(feedback([] { setRender(1); }).empty());
    EXPECT_TRUE(feedback([] { setRender(2); }).empty());  // empty slot
    setRow(2, (picturesFolder() / "no-such-picture.png").string());
    EXPECT_EQ(ImageInitMX(2), 1);  // the slot gets a sprite that draws nothing
    ASSERT_NE(shadow_app.slot(2), nullptr);
    EXPECT_TRUE(feedback([] { setRender(2); }).empty());
}

TEST_F(Sprites, OutOfRangeSlotsRowsAndLongPathsAreRefused) {
    struct Case {
        const char* what;
        std::function<int()> load;
    };
    std::string longPath = "/" + std::string(300, 'a') + ".png";
    const Case cases[] = {
        {"slot 1000", [] { return ImageInitMX(1000); }},
        {"slot -1", [] { return ImageInitMXAX(-1); }},
        {"row 256", [] { return ImageInitMX(256); }},
        {"a long path",
         [&] {
             setRow(4, longPath);
             return ImageInitMX(4);
         }},
    };
    for (const Case& c : cases) {
        testing::internal::CaptureStderr();
        EXPECT_EQ(c.load(), 0) << c.what;
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << c.what << ": " << err;
        EXPECT_EQ(err.rfind("Log: ", 0), 0u) << c.what;
    }
    EXPECT_EQ(shadow_app.slot(4), nullptr);
    testing::internal::CaptureStderr();
    setRender(1000);
    EXPECT_NE(testing::internal::GetCapturedStderr(), "");
}

TEST_F(Sprites, AReplacedSlotLetsGoOfItsBufferAndTexture) {
    setRow(5, writePicture("replace.png", 16, 16));
    const int before = blitter.list.count;
    ImageInitMX(5);
    unsigned first = shadow_app.slot(5)->buffer->textureName;
    ASSERT_TRUE(glIsTexture(first));
    for (int i = 0; i < 5; ++i) ImageInitMX(5);
    EXPECT_EQ(blitter.list.count, before + 1);
    EXPECT_FALSE(glIsTexture(first));
    textureInitX();
    EXPECT_EQ(blitter.list.count, before);

    // The single-picture load takes outCHAR into slot 0 and draws it.
    std::string single = writePicture("single.png", 16, 16);
    outCHAR.store(single);
    auto vertices = feedback([] { textureInitReadS(); });
    EXPECT_FALSE(vertices.empty());
    ASSERT_NE(shadow_app.slot(0), nullptr);
}

TEST_F(Sprites, ATexturedSpriteOnScreen) {
    const int W = 256, H = 192;
    context_->resize(W, H);
    setRow(0, writePicture("look.png", 64, 48));
    ImageInitMX(0);
    glViewport(0, 0, W, H);
    glClearColor(0.1f, 0.1f, 0.1f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-W / 2, W / 2, -H / 2, H / 2, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glScalef(3, 3, 1);
    // The picture's first row at the top, as the scenes show it.
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glScalef(1, -1, 1);
    setRender(0);
    platform::ImageRGBA img = context_->readPixels();
    platform::writePNG(img, testOutputPath("display-kit", "sprite.png"));
    // The picture's pattern: red grows to the right, green downward, blue 128.
    auto left = img.at(W / 2 - 80, H / 2), right = img.at(W / 2 + 80, H / 2);
    EXPECT_LT(left[0], right[0]);
    EXPECT_NEAR(left[2], 128, 4);
    auto top = img.at(W / 2, H / 2 - 60), bottom = img.at(W / 2, H / 2 + 60);
    EXPECT_LT(top[1], bottom[1]);
}
