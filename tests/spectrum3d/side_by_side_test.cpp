// The 2D and the 3D waterfall in windows of their own through the offscreen GUI, their
// histories stepping on every frame: frames whose views render side by side, each lane on a
// thread of its own, show the same pictures as frames that render them one after another.
#include <cmath>
#include <memory>
#include <vector>

#include "platform/appkit/appkit.h"
#include "platform/gl/opengl_view.h"
#include "platform/gui/gui.h"
#include "platform/quartz/canvas2d.h"
#include "tests/spectrum2d/window_fixture.h"
#include "tests/spectrum3d/window_fixture.h"
#include "tests/support/offscreen_gui.h"
#include "tests/support/test_output.h"

namespace {

using platform::NSMakeRect;

// A spectrum and coherence that move with every step: each model reads its own input.
void moving(FakeInput& in) {
    in.mag = [&in](int type, int bin) {
        return 2.0 + std::sin(0.05 * in.magnitudeReads / 64 + 0.3 * bin + type) * 1.5;
    };
    in.coh = [&in](int pair, double, int bin) { return 50.0 + 40.0 * std::cos(0.02 * in.coherenceReads + bin + pair); };
}

class SideBySideTest : public OffscreenGuiFixture {
  protected:
    SideBySideTest() : OffscreenGuiFixture(840, 420) {}
    void SetUp() override {
        OffscreenGuiFixture::SetUp();
        AM2DSpectrum::sharedAM2DSpectrum().setInput(&input2D);
        AM3DSpectrum::sharedAM3DSpectrum().setInput(&input3D);
    }
    void TearDown() override {
        platform::gl::setSerialViews(false);
        OffscreenGuiFixture::TearDown();
        AM2DSpectrum::sharedAM2DSpectrum().setInput(nullptr);
        AM3DSpectrum::sharedAM3DSpectrum().setInput(nullptr);
        resetWaterfallWindowGlobals();
        resetWaterfallBSWindowGlobals();
    }

    // The screen of each of `frames` frames from the same start, rendered as `serial` says.
    std::vector<platform::ImageRGBA> run(bool serial, int frames) {
        resetWaterfallWindowGlobals();
        resetWaterfallBSWindowGlobals();
        initbrainSWX();
        setWaterfallBSControls(&controls);
        setRecX = 0;  // playback: both histories step on every frame
        input2D = {};
        input3D = {};
        moving(input2D);
        moving(input3D);
        platform::gl::setSerialViews(serial);
        platform::Window left(NSMakeRect(10, 40, 400, 340), platform::NSTitledWindowMask, "Waterfall Window");
        platform::Window right(NSMakeRect(430, 40, 400, 340), platform::NSTitledWindowMask, "WaterfallBS Window");
        auto* flat = left.contentView().add<AM2DSpectrumGLView>(NSMakeRect(0, 0, 400, 300));
        auto* deep = right.contentView().add<AM3DSpectrumGLView>(NSMakeRect(0, 0, 400, 300));
        left.orderFront();
        right.orderFront();
        std::vector<platform::ImageRGBA> shots;
        for (int i = 0; i < frames; ++i) {
            flat->setNeedsDisplay(true);
            deep->setNeedsDisplay(true);
            gui->frame();
            shots.push_back(gui->screenshot());
            // From the second frame on, each in a lane of its own.
            if (i == 0) {
                EXPECT_NE(flat->renderLane(), nullptr);
                EXPECT_NE(deep->renderLane(), nullptr);
                EXPECT_NE(flat->renderLane(), deep->renderLane());
            }
        }
        setWaterfallBSControls(nullptr);
        return shots;
    }

    FakeInput input2D, input3D;
    RecordingControls controls;
};

}  // namespace

TEST_F(SideBySideTest, TheWaterfallsRenderedSideBySideShowWhatTheyShowOneAfterAnother) {
    // Past the camera glides of both views' first frames.
    constexpr int kFrames = 14;
    // The first run leaves what the process keeps from run to run (the colour kits, the loaded
    // model, the text textures' fonts) as every later run finds it.
    run(true, kFrames);
    const std::vector<platform::ImageRGBA> serial = run(true, kFrames);
    const std::vector<platform::ImageRGBA> parallel = run(false, kFrames);
    ASSERT_EQ(serial.size(), parallel.size());
    EXPECT_NE(serial[kFrames - 2].pixels, serial[kFrames - 1].pixels) << "the histories stood still";
    const auto folder = testOutputFolder("spectrum3d");
    platform::writePNG(parallel.back(), (folder / "side_by_side.png").string());
    for (int i = 0; i < kFrames; ++i)
        if (serial[static_cast<size_t>(i)].pixels != parallel[static_cast<size_t>(i)].pixels) {
            platform::writePNG(serial[static_cast<size_t>(i)], (folder / "side_by_side_serial.png").string());
            platform::writePNG(parallel[static_cast<size_t>(i)], (folder / "side_by_side_parallel.png").string());
            ADD_FAILURE() << "frame " << i << " differs (both pictures in " << folder << ")";
            break;
        }
}
