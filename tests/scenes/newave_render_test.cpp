// The wave-mesh scene drawn offscreen: the five draw modes, a picture the media browser
// loaded before the first draw textures the sheet, a slot without a picture leaves it white,
// and a drag turns the tube. PNGs are saved in the test's output folder. Skips without OpenGL.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "desktop/display-kit/globals.h"
#include "desktop/display-kit/sprites.h"
#include "desktop/scenes/AMnewave.h"
#include "desktop/scenes/AMnewaveAppController.h"
#include "desktop/scenes/AMnewaveGLView.h"
#include "desktop/scenes/globals.h"
#include "platform/appkit/event.h"
#include "platform/appkit/interface.h"
#include "platform/appkit/window.h"
#include "platform/foundation/runloop.h"
#include "platform/gl/offscreen.h"
#include "platform/quartz/canvas2d.h"
#include "tests/support/test_output.h"

namespace {

class NewaveRender : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!platform::gl::offscreenAvailable()) GTEST_SKIP() << "no offscreen OpenGL";
        wwdn = hhdn = 0;
        maxImageN = 1;
        imagePositionN = 0;
    }
    void TearDown() override {
        AMnewaveGLView::inTextureContext([] { textureInitX(); });
        std::memset(outCHARM[0], 0, sizeof outCHARM[0]);
        maxImageN = 1;
    }
    static platform::ImageRGBA frame(AMnewaveGLView& v) {
        platform::ImageRGBA image;
        EXPECT_TRUE(v.renderContent(image));
        return image;
    }
    static void save(const platform::ImageRGBA& image, const std::string& name) {
        EXPECT_TRUE(platform::writePNG(image, testOutputPath("scenes", name)));
    }
    // Pixels that are not the black background.
    static int drawn(const platform::ImageRGBA& image) {
        int n = 0;
        for (int y = 0; y < image.height; y += 2)
            for (int x = 0; x < image.width; x += 2) {
                const auto p = image.at(x, y);
                n += p[0] + p[1] + p[2] > 30;
            }
        return n;
    }
    // Pixels where red clearly leads.
    static int reddish(const platform::ImageRGBA& image) {
        int n = 0;
        for (int y = 0; y < image.height; y += 2)
            for (int x = 0; x < image.width; x += 2) {
                const auto p = image.at(x, y);
                n += p[0] > 120 && p[1] < 80 && p[2] < 80;
            }
        return n;
    }
};

}  // namespace

TEST_F(NewaveRender, EveryDrawModeDrawsTheTube) {
    AMnewaveGLView view(platform::NSMakeRect(0, 0, 400, 300));
    frame(view);  // the set-up: textured, flat sheet
    AMnewave::sharedAMnewave().resetdn(2);
    AMnewave::sharedAMnewave().godn();
    static const char* kNames[] = {"wireframe", "hidden-line", "flat", "smooth", "textured"};
    platform::ImageRGBA images[5];
    for (int mode = 0; mode <= 4; ++mode) {
        view.setDrawModeX(mode);
        if (mode == 3) view.setTextureModeX(0);
        images[mode] = frame(view);
        save(images[mode], std::string("newave-") + kNames[mode] + ".png");
        EXPECT_GT(drawn(images[mode]), 500) << kNames[mode];
    }
    EXPECT_NE(images[0].pixels, images[3].pixels);
    // The palette ramp colours the smooth sheet: not all grey.
    int coloured = 0;
    for (int y = 0; y < 300; y += 3)
        for (int x = 0; x < 400; x += 3) {
            const auto p = images[3].at(x, y);
            coloured += std::abs(p[0] - p[2]) > 40 || std::abs(p[1] - p[2]) > 40;
        }
    EXPECT_GT(coloured, 100);
}

TEST_F(NewaveRender, APictureLoadedBeforeTheFirstDrawTexturesTheSheet) {
    platform::ImageRGBA red(512, 512);  // the engine's largest buffer: the picture fills it
    for (size_t i = 0; i < red.pixels.size(); i += 4) red.pixels[i] = red.pixels[i + 3] = 255;
    const std::string path = testOutputPath("scenes", "newave-red-picture.png");
    ASSERT_TRUE(platform::writePNG(red, path));
    std::memset(outCHARM[0], 0, sizeof outCHARM[0]);
    std::memcpy(outCHARM[0], path.data(), path.size());
    // As the media browser does: the window first, then the pictures, then the first draw.
    AMnewaveGLView view(platform::NSMakeRect(0, 0, 400, 300));
    AMnewaveGLView::inTextureContext([] {
        textureInitX();
        ImageInitMX(0);
        setRender(0);
    });
    maxImageN = 1;
    const platform::ImageRGBA textured = frame(view);
    save(textured, "newave-textured-picture.png");
    EXPECT_GT(reddish(textured), 500) << "the set-up kept the picture";
    // A slot below the count without a picture: the sheet untextured.
    AMnewaveGLView::inTextureContext([] { textureInitX(); });
    view.maxImageNXopen = 2;
    view.setColor_Map_value(1);
    const platform::ImageRGBA white = frame(view);
    save(white, "newave-no-picture.png");
    EXPECT_LT(reddish(white), 50);
    EXPECT_GT(drawn(white), 500);
}

// Opened before any picture was loaded, the window showed its Texture mode as a blank
// white shape that never moved: it takes the program's own pictures as its first image set
// and starts from a shape that ripples.
TEST_F(NewaveRender, AWindowOpenedWithoutPicturesShowsTheProgramsOwnAndMoves) {
    platform::RunLoop::bindMainThread();
    AMnewaveGLView::inTextureContext([] { textureInitX(); });
    registerWaveMeshInterface();
    ASSERT_TRUE(platform::loadNibNamed("AMnewave"));
    ASSERT_GT(openWaveMeshWindowCount(), 0u);
    AMnewaveAppController* c = openWaveMeshWindow(openWaveMeshWindowCount() - 1);
    EXPECT_EQ(maxImageN, 5);
    EXPECT_NE(shadow_app.slot(0), nullptr);
    AMnewaveGLView& view = *c->_glView;
    const platform::ImageRGBA first = frame(view);
    save(first, "newave-own-pictures.png");
    EXPECT_TRUE(AMnewave::sharedAMnewave().waving());
    EXPECT_EQ(AMnewave::sharedAMnewave().pattern(), 2);
    // Coloured, not the white of a sheet without its picture.
    int coloured = 0;
    for (int y = 0; y < first.height; y += 2)
        for (int x = 0; x < first.width; x += 2) {
            const auto p = first.at(x, y);
            const int hi = std::max({p[0], p[1], p[2]}), lo = std::min({p[0], p[1], p[2]});
            coloured += hi - lo > 40;
        }
    EXPECT_GT(coloured, 500);
    platform::ImageRGBA later;
    for (int i = 0; i < 10; ++i) later = frame(view);
    int moved = 0;
    for (size_t i = 0; i < first.pixels.size(); i += 4) moved += first.pixels[i] != later.pixels[i];
    EXPECT_GT(moved, 500) << "the sheet stood still";
    c->Window->close();
    platform::RunLoop::main().advance(0.1);
}

TEST_F(NewaveRender, ADragTurnsShiftsOrMovesTheTube) {
    AMnewaveGLView view(platform::NSMakeRect(0, 0, 400, 300));
    frame(view);
    const float sphi = view.sphi, stheta = view.stheta;
    auto at = [](double x, double y) {
        platform::Event e;
        e.locationInWindow = {x, y};
        return e;
    };
    view.mouseDown(at(100, 100));
    frame(view);
    for (int x = 110; x <= 140; x += 10) {
        view.mouseDragged(at(x, 100));
        frame(view);
    }
    view.mouseUp(at(140, 100));
    frame(view);
    EXPECT_FLOAT_EQ(view.sphi, sphi + 10) << "40 points right turn it 10 degrees";
    EXPECT_FLOAT_EQ(view.stheta, stheta);
    view.setMoveModeX(2);
    const float depth = view.sdepth;
    view.mouseDown(at(100, 100));
    frame(view);
    view.mouseDragged(at(100, 60));
    frame(view);
    view.mouseUp(at(100, 60));
    EXPECT_FLOAT_EQ(view.sdepth, depth - 4) << "40 points down, a tenth of it in depth";
    EXPECT_FLOAT_EQ(view.sphi, sphi + 10);
}
