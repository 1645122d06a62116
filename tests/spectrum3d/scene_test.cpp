// The 3D scene drawn offscreen at 800 x 600 with the 3D view's set-up values, from
// synthetic surfaces and brain states (the transport paused, so no step moves them):
// the layouts of selections 0, 12 and 13, the mesh origins of selection 13, a single
// source with its squares, the marker spheres of the top view and the textured mode.
// Pixels are checked at screen positions computed from the scene's own camera; PNGs are
// saved for a look.
#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "desktop/acquisition/globals.h"
#include "desktop/display-kit/globals.h"
#include "desktop/display-kit/sprites.h"
#include "desktop/spectrum2d/scene_rules.h"
#include "desktop/spectrum3d/mesh_kit.h"
#include "desktop/spectrum3d/scene.h"
#include "desktop/spectrum3d/scene_rules.h"
#include "platform/gl/offscreen.h"
#include "platform/quartz/canvas2d.h"
#include "tests/spectrum3d/fixture.h"
#include "tests/support/gl_projection.h"
#include "tests/support/scene_camera.h"
#include "tests/support/scene_pixels.h"
#include "tests/support/test_output.h"

namespace {

constexpr int kWidth = 800, kHeight = 600;
constexpr float kClear[4] = {0.587626f, 0.559185f, 0.841837f, 1.0f};

using scenepixels::Pixel;

// The view's set-up values and camera preset 0 of the selection's layout.
DisplayArgs3D setUp(int selection) {
    DisplayArgs3D a;
    a.displayUnnAngle = 35;
    a.Viwe_Angle1 = a.Viwe_Angle2 = 35;
    a.displayUnn = 3;
    a.PColor = a.FColor = 1;
    a.drawS = 1;
    a.drawM = 1;
    a.Coherencehigh = 1;
    a.sph = 90;
    if (selection <= 1) {
        a.oneBrain = 1, a.shapeC = selection;
        a.Viwe_Mode = 16, a.sthet = 43.75f, a.Yposi = 6, a.sdept = 144.1f;
    } else if (selection <= 11) {
        a.shapeC = selection;
        a.sthet = 56, a.Xposi = 1, a.Yposi = -4, a.sdept = 80;
    } else if (selection == 12) {
        a.sph = 89.75f, a.sthet = 57.25f, a.Yposi = -28, a.sdept = 232.1f;
        a.displayUnnAngle = 0, a.Viwe_Mode = 24.833334f, a.Viwe_ModeH = -50, a.Viwe_ModeL = 17.833334f;
    } else {
        a.towBrain = 1;
        a.Viwe_Mode = 16, a.sthet = 45.25f, a.Yposi = -40, a.sdept = 232;
    }
    return a;
}

class SceneTest : public Waterfall3DTest {
  protected:
    void SetUp() override {
        Waterfall3DTest::SetUp();
        context_ = platform::gl::OffscreenContext::create(kWidth, kHeight);
        if (!context_) GTEST_SKIP() << "no offscreen OpenGL here";
        setRecX = 0;
        setPauseX = 1;  // nothing steps: the surfaces stay as the test made them
        SampleSpeed = 120;
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        model->mainNewave();
        model->gon();
        // Gentle ridges, a different height on each surface.
        for (int m = 0; m < 10; ++m)
            for (int i = 0; i < 64; ++i)
                for (int j = 0; j < 64; ++j) {
                    model->meshes[m][i][j] = 1.0f + 0.5f * std::sin(j / 6.0f + m) + 0.02f * i;
                    model->reliefs[m][i][j] = 0.6f + 0.3f * std::cos(i / 5.0f);
                }
        for (auto& row : model->posit0)
            for (float& h : row) h = 0.1f;
    }
    void TearDown() override {
        if (context_) {
            textureInitXAX();
            context_.reset();
        }
        platform::gl::OffscreenContext::clearCurrent();
        setRecX = 1;
        setPauseX = 0;
        Waterfall3DTest::TearDown();
    }
    // The fixture's model, or `drawn`.
    platform::ImageRGBA render(const DisplayArgs3D& a, const std::string& name, int firstOne = 3,
                               AM3DSpectrum* drawn = nullptr) {
        glViewport(0, 0, kWidth, kHeight);
        glClearColor(kClear[0], kClear[1], kClear[2], kClear[3]);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        myReshapeXn(kWidth, kHeight);
        FirstOne = firstOne;
        (drawn ? drawn : model.get())->displayUnn(a);
        glFinish();
        platform::ImageRGBA img = context_->readPixels();
        if (!name.empty()) platform::writePNG(img, testOutputPath("spectrum3d", name + ".png"));
        return img;
    }
    // Screen position of (x, y, z) of a surface whose mesh origin, in the scene's centred
    // frame, is `origin` (no turn).
    static Pixel project(const DisplayArgs3D& a, const float (&origin)[3], double x, double y, double z) {
        scenecamera::loadViewCamera(a);
        glTranslatef(-31, -31, 0);
        glTranslatef(origin[0], origin[1], origin[2]);
        return scenecamera::projectOnImage(x, y, z, kWidth, kHeight);
    }
    static int difference(const platform::ImageRGBA& a, const platform::ImageRGBA& b, Pixel p) {
        return scenepixels::difference(a, b, p);
    }
    static int changedAround(const platform::ImageRGBA& a, const platform::ImageRGBA& b, Pixel p, int d) {
        return scenepixels::changedAround(a, b, p, d, d);
    }
    static int changed(const platform::ImageRGBA& a, const platform::ImageRGBA& b) {
        int n = 0;
        for (int y = 0; y < kHeight; y += 2)
            for (int x = 0; x < kWidth; x += 2) n += difference(a, b, {x, y}) > 30;
        return n;
    }
    static bool isBackground(const platform::ImageRGBA& img, Pixel p) {
        const auto c = img.at(p.x, p.y);
        return std::abs(c[0] - 150) + std::abs(c[1] - 143) + std::abs(c[2] - 215) < 8;
    }
    std::unique_ptr<platform::gl::OffscreenContext> context_;
};

}  // namespace

TEST_F(SceneTest, PairViewDrawsThreeSlotsAndTheFlatMapsOnTheirFlag) {
    for (auto& row : displayModeX) row[0] = row[1] = 1;
    const DisplayArgs3D a = setUp(0);
    const auto off = render(a, "scene-selection0");
    displayModeX[0][11] = 1;
    const auto on = render(a, "scene-selection0-flat-power");
    // Slot 2 stands at depth L - 55 shifted by -2V; the maps 70 to either side of it.
    const float map20[3] = {-32, 70, -55}, map21[3] = {-32, -70, -55}, slot2[3] = {-32, 0, -55};
    EXPECT_GT(changedAround(off, on, project(a, map20, 32, 32, 0.1), 3), 0);
    EXPECT_GT(changedAround(off, on, project(a, map21, 32, 32, 0.1), 3), 0);
    EXPECT_EQ(changedAround(off, on, project(a, slot2, 20, 20, 1), 3), 0);
    EXPECT_FALSE(isBackground(off, project(a, slot2, 20, 20, 1)));
}

TEST_F(SceneTest, FullAndFourChannelScenes) {
    for (auto& row : displayModeX)
        for (int c : {0, 1, 5, 9, 11}) row[c] = 1;
    const auto twelve = render(setUp(12), "scene-selection12");
    const auto thirteen = render(setUp(13), "scene-selection13");
    EXPECT_GT(changed(twelve, thirteen), 1000);
    for (const auto* img : {&twelve, &thirteen}) {
        int drawn = 0;
        for (int y = 0; y < kHeight; y += 4)
            for (int x = 0; x < kWidth; x += 4) drawn += !isBackground(*img, {x, y});
        EXPECT_GT(drawn, 2000);
    }
}

TEST_F(SceneTest, FourChannelMeshOriginsThroughProjectedCorners) {
    DisplayArgs3D a = setUp(13);
    a.displayUnnAngle = a.Viwe_Angle1 = a.Viwe_Angle2 = 0;
    a.Viwe_Mode = 16;
    a.Viwe_ModeH = a.Viwe_ModeL = 0;
    a.drawS = 0;
    const auto base = render(a, "");
    struct Origin {
        int slot;
        float at[3];
    };
    const Origin origins[] = {
        {0, {0, 33.75f, 20}},  {1, {0, -32, 20}},   {2, {-32, 0, -55}},  {8, {-32, 110, -55}},
        {9, {-32, -110, -55}}, {3, {16, 32, 110}},  {4, {16, -32, 110}}, {5, {32, 0, 75}},
        {6, {16, 105, 47}},    {7, {16, -105, 47}},
    };
    for (const Origin& o : origins) {
        // A block raised near the mesh's corner (4, 4) shows where the origin is.
        auto& mesh = model->meshes[o.slot];
        float saved[6][6];
        for (int i = 0; i < 6; ++i)
            for (int j = 0; j < 6; ++j) saved[i][j] = mesh[2 + i][2 + j], mesh[2 + i][2 + j] = 12.0f;
        const auto raised = render(a, o.slot == 8 ? "scene-origin-slot8" : "");
        for (int i = 0; i < 6; ++i)
            for (int j = 0; j < 6; ++j) mesh[2 + i][2 + j] = saved[i][j];
        EXPECT_GT(changedAround(base, raised, project(a, o.at, 4.5, 4.5, 12), 2), 0) << "slot " << o.slot;
        // The opposite corner of the same mesh is as it was.
        EXPECT_EQ(changedAround(base, raised, project(a, o.at, 60, 60, 1.5), 1), 0) << "slot " << o.slot;
    }
}

TEST_F(SceneTest, SingleSourceSquaresAndTheFlashingOne) {
    const DisplayArgs3D a = setUp(2);  // CH 1
    for (int k = 1; k <= 8; ++k) {
        static constexpr float kLow[8] = {0.29f, 1.957f, 5, 8.333f, 12.246f, 15.87f, 20.072f, 31};
        static constexpr float kHigh[8] = {1.667f, 4.855f, 8.261f, 12.101f, 15.652f, 19.928f, 30, 50};
        setState(0, k, kLow[k - 1], kHigh[k - 1], 2.52f, 15.05f);
    }
    const auto hidden = render(a, "scene-ch1-no-squares");
    for (int n = 0; n < 8; ++n) brainSWX[0][bsw::BrainSWdisplayMode + n].setI(1);
    model->setONFlashBSdisplay(3, 0);
    const auto shown = render(a, "scene-ch1-squares");
    const int steps = flushC2;
    render(a, "");
    EXPECT_EQ(flushC2, steps + 1);  // one flashing square per frame
    EXPECT_EQ(brainSWX[0][bsw::BrainSWdisplayMode + 3].i(), 2);
    EXPECT_EQ(flushC[3], 2);
    EXPECT_EQ(flushC[2], 0);
    // The top face of BS4 (8.333 .. 12.101 Hz, 2.1333 columns a hertz) over the history.
    const float origin[3] = {0, 0, 0};
    const double y = 64 - ((8.333 + 12.101) / 2 * 2.1333333 + 1);
    EXPECT_GT(changedAround(hidden, shown, project(a, origin, 32, y, 15.05), 3), 0);
}

TEST_F(SceneTest, MarkerSpheresOnlyNearTheTopPreset) {
    DisplayArgs3D a = setUp(13);
    show4sphere = 0;
    const auto plain = render(a, "");
    show4sphere = 5;
    const auto spheres = render(a, "scene-top-spheres");
    EXPECT_GT(changed(plain, spheres), 500);
    a.sph = 96;  // one unit outside
    show4sphere = 0;
    const auto turnedPlain = render(a, "");
    show4sphere = 5;
    const auto turned = render(a, "");
    EXPECT_EQ(changed(turnedPlain, turned), 0);
}

TEST_F(SceneTest, TexturedSurfacesShowTheChosenPicture) {
    const std::string paths[2] = {testOutputPath("spectrum3d", "texture-white.png"),
                                  testOutputPath("spectrum3d", "texture-black.png")};
    for (int k = 0; k < 2; ++k) {
        platform::ImageRGBA pic(256, 256);
        for (size_t i = 0; i < pic.pixels.size(); i += 4) {
            const uint8_t v = k == 0 ? 255 : 0;
            pic.pixels[i] = pic.pixels[i + 1] = pic.pixels[i + 2] = v;
            pic.pixels[i + 3] = 255;
        }
        platform::writePNG(pic, paths[k]);
        std::memset(outCHARM[k], 0, sizeof outCHARM[k]);
        std::memcpy(outCHARM[k], paths[k].data(), paths[k].size());
        ASSERT_EQ(ImageInitMXAX(k), 1);
    }
    DisplayArgs3D a = setUp(2);
    a.displayUnn = 4;
    a.texture = 2;
    a.maxImageNX = 2;
    a.Color_Map = 1;
    const auto black = render(a, "scene-textured-black");
    EXPECT_EQ(ImageNZ, 1);
    a.Color_Map = 7;  // lowered to the last picture
    EXPECT_EQ(model->displayUnn(a), 1);
    a.Color_Map = 0;
    const auto white = render(a, "scene-textured-white");
    EXPECT_EQ(ImageNZ, 0);
    EXPECT_GT(changed(black, white), 5000);
    // Run on: one image a pass, wrapping after the last.
    a.RunTexture = 1;
    a.ImageNX = 0;
    int seen[4];
    for (int& s : seen) s = a.ImageNX = model->displayUnn(a);
    EXPECT_EQ(seen[0], 1);
    EXPECT_EQ(seen[1], 0);
    EXPECT_EQ(seen[2], 1);
}

TEST_F(SceneTest, StereoFrameStepsOnTheLeftEyeOnly) {
    setPauseX = 0;
    setRecX = 0;
    const DisplayArgs3D a = setUp(2);
    input.magnitudeReads = 0;
    render(a, "", 1);
    const int left = input.magnitudeReads;
    EXPECT_GT(left, 0);
    render(a, "", 0);
    EXPECT_EQ(input.magnitudeReads, left);
    render(a, "", 3);
    EXPECT_EQ(input.magnitudeReads, 2 * left);
}

// The scene's own camera for a single source with no turn, no shift and no depth: a 64
// degree perspective at 1.5 wide, the mesh centred (31, 31 back to the origin) and, in a
// stereo pass, an eye at -1 (left, marker 1) or +1 (right, marker 0) of (0, 8, 20) looking
// at (0, 8, 0). Worked by hand with f = cot 32 deg = 1.6003345:
// - the point looked at, mesh (31, 39, 0), is the centre of either eye's picture;
// - mesh (31, 39, -20) lies 20 behind it: for the left eye at eye coordinates
//   (-20 / sqrt 401, 0, -801 / sqrt 401), so x = 400 (1 - f / 1.5 x 0.998752 / 40.00003)
//   = 389.344; the right eye sees it mirrored at 410.656;
// - in a mono pass there is no eye: mesh (31, 39, -20) is at (0, 8, -20), so
//   y = 300 (1 + f x 8 / 20) = 492.040.
TEST_F(SceneTest, TheStereoPairSeesPickedPointsWhereTheyAreWorkedOutByHand) {
    DisplayArgs3D a = setUp(2);
    a.sph = a.sthet = a.Xposi = a.Yposi = a.sdept = 0;
    const int vp[4] = {0, 0, kWidth, kHeight};
    struct Case {
        const char* pass;
        int marker;
        double x, y, z;
        double atX, atY;
    } cases[] = {
        {"left eye, the point looked at", 1, 31, 39, 0, 400, 300},
        {"right eye, the point looked at", 0, 31, 39, 0, 400, 300},
        {"left eye, 20 behind", 1, 31, 39, -20, 389.344, 300},
        {"right eye, 20 behind", 0, 31, 39, -20, 410.656, 300},
        {"mono, 20 behind", 3, 31, 39, -20, 400, 492.040},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pass);
        render(a, "", c.marker);
        double mv[16], pr[16];
        glGetDoublev(GL_MODELVIEW_MATRIX, mv);
        glGetDoublev(GL_PROJECTION_MATRIX, pr);
        const glprojection::WindowPoint p = glprojection::project(mv, pr, vp, c.x, c.y, c.z);
        EXPECT_NEAR(p.x, c.atX, 0.01);
        EXPECT_NEAR(p.y, c.atY, 0.01);
    }
}

// The EEG channels' peak ring shows on the EEG model's CH 1 (marks along the history, the
// floor at the peak) and nowhere on the sound model's L, whose source has no ring.
TEST_F(SceneTest, TheEEGPeaksShowOnlyOnTheEEGSurfaces) {
    AM3DSpectrum sound(kSoundBrainStates);
    sound.setInput(&input);
    sound.mainNewave();
    sound.gon();
    for (int m = 0; m < 10; ++m)
        for (int i = 0; i < 64; ++i)
            for (int j = 0; j < 64; ++j) {
                sound.meshes[m][i][j] = model->meshes[m][i][j];
                sound.reliefs[m][i][j] = model->reliefs[m][i][j];
            }
    const DisplayArgs3D a = setUp(2);  // CH 1, or L
    setPeakWFModeX = 3;
    displayModeX[0][scene2d::kPeakFloor] = 1;
    auto ring = [](float power) {
        for (int r = 0; r < 64; ++r)
            for (int k = 0; k < 3; ++k) {
                PeakRecord& p = PeakfftPowerFV[0][r][k];
                p.value = p.value2 = power - static_cast<float>(k);
                p.hz = 10.0f;
                p.bin = 20 + 5 * k;
                p.row = r;
            }
    };
    struct Case {
        const char* what;
        AM3DSpectrum* drawn;
        bool changes;
    };
    const Case cases[] = {{"EEG", model.get(), true}, {"sound", &sound, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ring(0.0f);
        const auto without = render(a, "", 3, c.drawn);
        ring(6.0f);
        const auto with = render(a, std::string("scene-peaks-") + c.what, 3, c.drawn);
        if (c.changes)
            EXPECT_GT(changed(without, with), 50);
        else
            EXPECT_EQ(changed(without, with), 0);
    }
}
