// The OpenGL capability report: panels of fake records, and the comparison with the
// displays and renderers the system describes.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstring>

#include "desktop/display-kit/gl_caps.h"
#include "platform/gl/displays.h"
#include "platform/quartz/canvas2d.h"
#include "tests/display-kit/gl_fixture.h"
#include "tests/support/test_output.h"

using namespace platform;
using platform::gl::DisplayDescription;
using platform::gl::RendererDescription;

namespace {

OpenGLCapsRecord record(uint32_t id, int32_t renderer) {
    OpenGLCapsRecord r;
    r.displayID = id;
    r.displayMask = 1u << (id - 1);
    r.width = 1280;
    r.height = 800;
    r.originX = static_cast<int32_t>((id - 1) * 1280);
    r.depth = 32;
    r.refresh = 60;
    r.vram = 256 * 1048576;
    r.textureRAM = 200 * 1048576 + 5;
    r.rendererID = renderer;
    r.textureUnits = 8;
    r.maxTextureSize = 8192;
    r.max3DTextureSize = 2048;
    r.maxCubeMapTextureSize = 8192;
    r.maxRectTextureSize = 8192;
    return r;
}

DisplayDescription display(const OpenGLCapsRecord& r) {
    return {r.displayID,
            r.displayMask,
            {{static_cast<double>(r.originX), static_cast<double>(r.originY)},
             {static_cast<double>(r.width), static_cast<double>(r.height)}},
            {{"BitsPerPixel", 32}, {"RefreshRate", 59.94}}};
}

// The system as the test describes it.
struct FakeSystem {
    std::optional<std::vector<DisplayDescription>> displays;
    std::optional<std::vector<RendererDescription>> renderers;
    FakeSystem() {
        gl::setDisplaySource([this] { return displays; });
        gl::setRendererSource([this](uint32_t) { return renderers; });
    }
    ~FakeSystem() {
        gl::setDisplaySource({});
        gl::setRendererSource({});
    }
};

}  // namespace

TEST(CapsDictionary, NumbersByKey) {
    gl::ModeDictionary mode{{"BitsPerPixel", 32}, {"RefreshRate", 59.94}, {"Big", 1e12}};
    EXPECT_EQ(_getDictLong(mode, "BitsPerPixel"), 32);
    EXPECT_EQ(_getDictLong(mode, "RefreshRate"), -1);  // not a whole number
    EXPECT_EQ(_getDictLong(mode, "Big"), -1);
    EXPECT_EQ(_getDictLong(mode, "Missing"), -1);
    EXPECT_DOUBLE_EQ(_getDictDouble(mode, "RefreshRate"), 59.94);
    EXPECT_DOUBLE_EQ(_getDictDouble(mode, "Missing"), -1.0);
}

TEST(CapsChanged, ComparesDisplaysModesAndTheFirstAcceleratedRenderer) {
    FakeSystem system;
    const OpenGLCapsRecord base[2] = {record(1, 77), record(2, 77)};
    auto live = [&] {
        system.displays = std::vector<DisplayDescription>{display(base[0]), display(base[1])};
        system.renderers =
            std::vector<RendererDescription>{{5, false, 0}, {77, true, 256 * 1048576}, {9, true, 1}};
    };
    struct Case {
        const char* what;
        void (*change)(FakeSystem&);
        int expected;
    };
    const Case cases[] = {
        {"the same system", [](FakeSystem&) {}, 0},
        {"a display added", [](FakeSystem& s) { s.displays->push_back(s.displays->front()); }, 1},
        {"a display removed", [](FakeSystem& s) { s.displays->pop_back(); }, 1},
        {"the order changed", [](FakeSystem& s) { std::swap((*s.displays)[0], (*s.displays)[1]); }, 1},
        {"a new size", [](FakeSystem& s) { (*s.displays)[1].bounds.size.width = 1024; }, 1},
        {"a moved display", [](FakeSystem& s) { (*s.displays)[1].bounds.origin.y = 10; }, 1},
        {"a new depth", [](FakeSystem& s) { (*s.displays)[0].mode["BitsPerPixel"] = 16; }, 1},
        {"a new refresh rate", [](FakeSystem& s) { (*s.displays)[0].mode["RefreshRate"] = 75; }, 1},
        {"refresh rounding", [](FakeSystem& s) { (*s.displays)[0].mode["RefreshRate"] = 60.4; }, 0},
        {"no refresh rate", [](FakeSystem& s) { (*s.displays)[0].mode.erase("RefreshRate"); }, 1},
        {"another renderer", [](FakeSystem& s) { (*s.renderers)[1].rendererID = 78; }, 1},
        {"other video memory", [](FakeSystem& s) { (*s.renderers)[1].videoMemory = 1; }, 1},
        {"a software renderer changed", [](FakeSystem& s) { (*s.renderers)[0].rendererID = 6; }, 0},
        {"a later accelerated one changed", [](FakeSystem& s) { (*s.renderers)[2].videoMemory = 2; }, 0},
        {"the renderer query fails", [](FakeSystem& s) { s.renderers.reset(); }, 0},
        {"the display query fails", [](FakeSystem& s) { s.displays.reset(); }, 1},
    };
    for (const Case& c : cases) {
        live();
        c.change(system);
        EXPECT_EQ(HaveOpenGLCapsChanged(base, 2), c.expected) << c.what;
    }
    live();
    EXPECT_EQ(HaveOpenGLCapsChanged(nullptr, 0), 1);
    EXPECT_EQ(HaveOpenGLCapsChanged(base, 0), 1);
    system.displays = std::vector<DisplayDescription>{};
    EXPECT_EQ(HaveOpenGLCapsChanged(base, 0), 0);
}

TEST(CapsChanged, WithoutAScreenThereAreNoDisplays) {
    const OpenGLCapsRecord none[1] = {};
    EXPECT_EQ(HaveOpenGLCapsChanged(none, 0), 0);
    EXPECT_EQ(HaveOpenGLCapsChanged(none, 1), 1);
    CheckOpenGLCaps();  // fills nothing
}

using CapsPanels = GLContextTest;

TEST_F(CapsPanels, OnePanelPerRecordInTheTopRightCorner) {
    OpenGLCapsRecord records[2] = {record(1, 77), record(2, 91)};
    records[1].vram = 1048575;  // under a megabyte
    records[1].textureRAM = 3 * 1048576;
    for (int f : {49, 2, 43, 87}) records[0].featureFlags[f] = 1;
    initCapsTexture(records, 2);
    ASSERT_TRUE(capsTextures);
    ASSERT_EQ(capsTextures->size(), 2u);
    const std::string& first = (*capsTextures)[0]->string().string();
    EXPECT_EQ(first,
              "OpenGL Capabilities:\n  Max VRAM- 256 MB (200 MB free)"
              "\n  Max Texture Size- 1D/2D: 8192, 3D: 2048, Cube: 8192, Rect: 8192 (8 texture units)"
              "\n Features:"
              "\n  Packed Pixels (GL_APPLE_packed_pixels or OpenGL 1.2+)"
              "\n  BGRA Texture Support (GL_EXT_bgra or OpenGL 1.2+)"
              "\n  Texture Rectangle (GL_EXT_texture_rectangle)"
              "\n  Raster Position Clipping (GL_IBM_rasterpos_clip)");
    const std::string& second = (*capsTextures)[1]->string().string();
    EXPECT_NE(second.find("Max VRAM- 0 MB (3 MB free)"), std::string::npos);
    EXPECT_EQ(second.substr(second.size() - 10), " Features:");
    EXPECT_EQ((*capsTextures)[0]->boxColor(), (Color{0.4, 0.4, 0.0, 0.4}));

    const int W = 520, H = 240;
    context_->resize(W, H);
    glViewport(0, 0, W, H);
    glClearColor(0.1f, 0.1f, 0.3f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, W, H, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_TEXTURE_RECTANGLE);
    glColor4f(1, 1, 1, 1);
    drawCaps(records, 2, 77, static_cast<float>(W));
    ImageRGBA img = context_->readPixels();
    writePNG(img, testOutputPath("display-kit", "caps-panel.png"));
    // The olive frame's top-right corner 10 units from the top and right edges.
    auto frame = img.at(W - 11, 10);
    EXPECT_GT(frame[0], 150);
    EXPECT_GT(frame[1], 150);
    EXPECT_LT(frame[2], 120);
    auto outside = img.at(W - 5, 5);
    EXPECT_LT(outside[0], 40);
    // A renderer no record has draws nothing more.
    drawCaps(records, 2, 5, static_cast<float>(W));
    initCapsTexture(records, 0);
    EXPECT_TRUE(capsTextures->empty());
    drawCaps(records, 2, 77, static_cast<float>(W));  // records beyond the panels draw nothing
}
