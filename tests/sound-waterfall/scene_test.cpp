// The sound waterfall drawn offscreen at 800 x 600 from synthetic histories through its
// drawing pass: the pair at 64 and 128 columns, one channel, the coherence, the draw and
// colour modes, the underside, peak marks, each element alone, the level panel in its four
// modes, palette cycling, and the material names. Pixels are checked at screen positions
// computed from the scene's own camera; PNGs are saved for a look.
#include <GL/gl.h>
#include <GL/glu.h>

#include <array>
#include <cmath>
#include <string>

#include "desktop/acquisition/globals.h"
#include "desktop/display-kit/globals.h"
#include "desktop/display-kit/materials.h"
#include "desktop/document/window_state.h"
#include "desktop/sound-waterfall/AM2DSpectrumSoundGLView.h"
#include "desktop/sound-waterfall/color_kit.h"
#include "desktop/sound-waterfall/scene_rules_sound.h"
#include "desktop/spectrum2d/scene_kit.h"
#include "desktop/spectrum2d/scene_rules.h"
#include "platform/gl/offscreen.h"
#include "platform/quartz/canvas2d.h"
#include "tests/sound-waterfall/fixture.h"
#include "tests/support/scene_camera.h"
#include "tests/support/scene_pixels.h"
#include "tests/support/test_output.h"

namespace {

constexpr int kWidth = 800, kHeight = 600;
constexpr float kClear[4] = {0.543744f, 0.652981f, 0.897959f, 1.0f};
using scenepixels::Pixel;

// A camera looking at the history from the front, farther away for 128 columns.
DisplayArgs2D frontCamera(int selection, int columns) {
    DisplayArgs2D a;
    a.oneBrain = selection;
    const bool pair = selection <= 2;
    const float scale = columns == 128 ? 1.9f : 1.0f;
    a.sph = 90;
    a.sthet = pair ? 44.5f : 56.25f;
    a.Xposi = pair ? -2.0f : 2.0f;
    a.Yposi = pair ? -3.0f : -2.0f;
    a.sdept = (pair ? 123.75f : 80.75f) * scale;
    a.displayUnn = 3;
    a.PColor = 1;
    a.FColor = 1;
    return a;
}

class SoundSceneTest : public SoundWaterfallTest {
  protected:
    void SetUp() override {
        SoundWaterfallTest::SetUp();
        context_ = platform::gl::OffscreenContext::create(kWidth, kHeight);
        if (!context_) GTEST_SKIP() << "no offscreen OpenGL here";
        resetDrawing();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        model->mainNewaveZ();
        // A ridge across the frequencies; bands sum several bins, so heights reach about 20.
        input.mag = [](int, int bin) { return 1.0 + 0.5 * std::sin(bin / 8.0); };
        input.coh = [](int, double, int bin) { return 20.0 + bin; };
    }
    void TearDown() override {
        context_.reset();
        platform::gl::OffscreenContext::clearCurrent();
        resetDrawing();
        SampleSpeed = 120;  // the launch values
        selectXCHNXY = 0;
        SoundWaterfallTest::TearDown();
    }
    static void resetDrawing() {
        setPauseX = 0;
        ploop = 0;
        ploopStart = 0;
        SampleSpeed = 256;
        selectXCHNXY = 2;
        ShowText = 1;
        setHorizontalLineModeX = 1;
        for (auto& row : displayMode2DXSound)
            for (int& f : row) f = 0;
        setMaterialXSound = 3;
        setTopMaterialXSound = 3;
        setPeakModeXSound = 0;
        setPeakSizeXSound = 1;
        ShowPeakLineSound = 0;
        Draw2DBothsideSound = 1;
        ShowHorizontalLineSound = 0;
        PColor_valueYSound = FColor_valueYSound = 0;
        peakFASound = peakFBSound = 0;
        NoteLabelX = 0;
        izzzySound = 64.0f;
    }
    void useColumns(int columns) {
        gridZSound = columns;
        fftp512BandSound = columns == 64 ? 1 : 0;
        if (columns == 64)
            input.mag = [](int, int bin) { return 1.0 + 0.5 * std::sin(bin / 8.0); };
        else
            input.mag = [](int, int bin) { return 6.0 + 4.0 * std::sin(bin / 8.0); };
        model->initPositionZ();
    }
    // A full history of equal rows, so that frames drawn after it (each a step) stay alike.
    void fill(int selection, int steps = 130) {
        for (int i = 0; i < steps; ++i) step(selection);
    }
    platform::ImageRGBA render(const DisplayArgs2D& a, const std::string& name) {
        glViewport(0, 0, kWidth, kHeight);
        glClearColor(kClear[0], kClear[1], kClear[2], kClear[3]);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        myReshapeXnZSound(kWidth, kHeight);
        {
            const scenekit::LabelSheet labels;  // as the view draws: no label over another
            model->displayUnnZ(a);
        }
        glFinish();
        platform::ImageRGBA img = context_->readPixels();
        if (!name.empty()) platform::writePNG(img, testOutputPath("sound-waterfall", name + ".png"));
        return img;
    }
    // Screen position of a point of surface `which` (0 first, 1 second of a pair, -1 single).
    static Pixel project(const DisplayArgs2D& a, int which, double x, double y, double z) {
        const int columns = soundscene::drawnColumns();
        scenecamera::loadViewCamera(a);
        const auto c = static_cast<float>(scene2d::meshCentre(columns));
        glTranslatef(-c, -c, 0);
        float first = 0, second = 0;
        soundscene::pairDistances(a.oneBrain, columns, first, second);
        if (which == 0) glTranslatef(0, first, 0);
        if (which == 1) glTranslatef(0, second, 0);
        return scenecamera::projectOnImage(x, y, z, kWidth, kHeight);
    }
    static bool isBackground(const platform::ImageRGBA& img, Pixel p) {
        const auto c = img.at(p.x, p.y);
        return std::abs(c[0] - 139) + std::abs(c[1] - 167) + std::abs(c[2] - 229) < 6;
    }
    static int changedAround(const platform::ImageRGBA& a, const platform::ImageRGBA& b, Pixel p, int dx = 1,
                             int dy = 1) {
        return scenepixels::changedAround(a, b, p, dx, dy);
    }
    // Height of surface 0 (positZ) at a row and column, as drawn.
    float height(int row, int column) const { return model->positZ[row][column]; }

    std::unique_ptr<platform::gl::OffscreenContext> context_;
};

TEST_F(SoundSceneTest, PairAtBothColumnCountsChannelAndCoherence) {
    struct Case {
        int selection, columns;
        const char* name;
    };
    for (Case c : {Case{1, 64, "sound-pair-64"}, Case{1, 128, "sound-pair-128"}, Case{3, 64, "sound-ch1-64"},
                   Case{3, 128, "sound-ch1-128"}, Case{7, 64, "sound-coherence-64"}}) {
        useColumns(c.columns);
        fill(c.selection);
        const DisplayArgs2D a = frontCamera(c.selection, c.columns);
        const auto img = render(a, c.name);
        const int which = c.selection == 1 ? 0 : -1;
        const double mid = c.columns / 2.0;
        const double z = c.selection == 7 ? 0.5 : height(20, c.columns / 2);
        EXPECT_FALSE(isBackground(img, project(a, which, 20, mid, z))) << c.name;
        if (c.selection == 1) {
            EXPECT_FALSE(isBackground(img, project(a, 1, 20, mid, z))) << c.name;
        }
        EXPECT_TRUE(isBackground(img, {kWidth - 3, 2})) << c.name;
    }
}

TEST_F(SoundSceneTest, APairOfAnotherColumnCountStillStepsAndClears) {
    useColumns(64);
    fill(1);
    const DisplayArgs2D a = frontCamera(1, 64);
    gridZSound = 96;  // as a document may leave it
    input.requests.clear();
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glClearColor(kClear[0], kClear[1], kClear[2], kClear[3]);
    myReshapeXnZSound(kWidth, kHeight);
    model->displayUnnZ(a);
    glFinish();
    const auto img = context_->readPixels();
    EXPECT_EQ(input.requests.size(), 2u);  // the step ran for both sound inputs
    int drawn = 0;
    for (int y = 0; y < kHeight; y += 8)
        for (int x = 0; x < kWidth; x += 8) drawn += !isBackground(img, {x, y});
    EXPECT_EQ(drawn, 0);  // cleared by the pass, nothing drawn
}

TEST_F(SoundSceneTest, DrawModesAndColourModes) {
    useColumns(64);
    fill(3);
    DisplayArgs2D a = frontCamera(3, 64);
    a.oneBrain = 0;  // a pass that draws nothing
    const auto empty = render(a, "");
    a.oneBrain = 3;
    const Pixel middle = project(a, -1, 40, 32, height(40, 32));
    std::array<platform::ImageRGBA, 4> modes;
    for (int mode = 0; mode <= 3; ++mode) {
        a.displayUnn = mode;
        modes[static_cast<size_t>(mode)] = render(a, "sound-drawmode-" + std::to_string(mode));
        EXPECT_GT(changedAround(empty, modes[static_cast<size_t>(mode)], middle, 3, 3), 0) << mode;
    }
    for (int m = 1; m <= 3; ++m)
        EXPECT_GT(changedAround(modes[0], modes[static_cast<size_t>(m)], middle, 3, 3), 0) << m;
    a.displayUnn = 3;
    std::array<platform::ImageRGBA, 3> colours;
    for (int tm = 0; tm <= 2; ++tm) {
        a.texture = tm;
        colours[static_cast<size_t>(tm)] = render(a, "sound-colourmode-" + std::to_string(tm));
    }
    EXPECT_GT(scenepixels::difference(colours[0], colours[1], middle), 30);
    EXPECT_GT(scenepixels::difference(colours[0], colours[2], middle), 30);
    EXPECT_GT(scenepixels::difference(colours[1], colours[2], middle), 30);
}

TEST_F(SoundSceneTest, TheUndersideShowsOnlyWhenBothSidesAreDrawn) {
    useColumns(64);
    fill(3);
    DisplayArgs2D a = frontCamera(3, 64);
    a.sthet = 180.0f - 56.25f;  // from below
    const Pixel middle = project(a, -1, 60, 32, height(60, 32));
    Draw2DBothsideSound = 1;
    const auto both = render(a, "sound-underside-both");
    Draw2DBothsideSound = 0;
    const auto front = render(a, "sound-underside-front-only");
    EXPECT_FALSE(isBackground(both, middle));
    EXPECT_TRUE(isBackground(front, middle));
}

TEST_F(SoundSceneTest, PeakMarksOneToThreeAsTorusAndCube) {
    useColumns(64);
    fill(3);
    // Three peaks in every row: bands 20, 30, 40.
    for (int r = 0; r < 128; ++r)
        for (int k = 0; k < 3; ++k)
            PeakfftPowerSound[0][r][k] = SoundPeakGroup{30.0f, 100.0f, 20 + 10 * k, r, 30.0f};
    const DisplayArgs2D a = frontCamera(3, 64);
    const auto none = render(a, "");
    for (int shape : {1, 0}) {
        ShowText = shape;
        for (int mode = 1; mode <= 3; ++mode) {
            setPeakModeXSound = mode;
            const auto img = render(a, "sound-peaks-" + std::to_string(mode) + (shape == 1 ? "-torus" : "-cube"));
            for (int k = 0; k < 3; ++k) {
                const Pixel p = project(a, -1, 64, 63 - (20 + 10 * k), 30);
                if (k < mode)
                    EXPECT_GT(changedAround(none, img, p, 2, 2), 0) << mode << " " << k << " " << shape;
                else
                    EXPECT_EQ(changedAround(none, img, p, 2, 2), 0) << mode << " " << k << " " << shape;
            }
        }
    }
    // A coherence surface carries no marks.
    fill(7);
    setPeakModeXSound = 3;
    const DisplayArgs2D c = frontCamera(7, 64);
    const auto marks = render(c, "");
    setPeakModeXSound = 0;
    const auto plain = render(c, "");
    EXPECT_EQ(changedAround(marks, plain, project(c, -1, 64, 43, 30), 3, 3), 0);
}

// The time stamps of a pair's first surface stood at its frequency 0, all in one column down
// the middle of the pair: they stand beyond the far edge, as a single surface's do.
TEST_F(SoundSceneTest, APairsTimeStampsStandBeyondTheFarEdgeNotDownTheMiddle) {
    useColumns(64);
    fill(1);
    const DisplayArgs2D a = frontCamera(1, 64);
    render(a, "");
    const auto none = render(a, "sound-pair-time-labels-none");
    displayMode2DXSound[4][1] = 1;
    const auto on = render(a, "sound-pair-time-labels");
    displayMode2DXSound[4][1] = 0;
    int beyond = 0, middle = 0;
    for (int j : {4, 8, 12}) {
        beyond += changedAround(none, on, project(a, 0, 8.0 * j, 74 + j / 1.5, 21), 40, 8);
        middle += changedAround(none, on, project(a, 0, 8.0 * j, 0, 21), 6, 3);
    }
    EXPECT_GT(beyond, 0);
    EXPECT_EQ(middle, 0);
}

TEST_F(SoundSceneTest, EachElementAlone) {
    useColumns(64);
    fill(3);
    NoteLabelX = 1;
    for (int r = 0; r < 128; ++r) PeakfftPowerSound[0][r][0] = SoundPeakGroup{15.0f, 440.0f, 20, r, 15.0f};
    const DisplayArgs2D a = frontCamera(3, 64);
    render(a, "");  // the panel's light placement holds from the second frame on
    const auto none = render(a, "sound-elements-none");
    struct Case {
        int element;
        const char* name;
        double x, y, z;
        int dx, dy;
    };
    const Case cases[] = {
        {0, "sound-element-rulers", -1.5, 32, 0, 1, 1},  // the level boxes' floor
        {1, "sound-element-frequency-labels", -4, 32, 0, 30, 8},
        {2, "sound-element-frames", 100, -0.25, 20, 1, 1},
        {4, "sound-element-time-labels", 64, 74, 21, 40, 8},
        {5, "sound-element-time-cubes", 64, 0, 20, 1, 1},
        {6, "sound-element-floor5", 0, 0, 5, 2, 2},  // the floor's corner cube
        {7, "sound-element-floor10", 0, 0, 10, 2, 2},
        {8, "sound-element-peak-floor", 0, 0, 15, 2, 2},
        {9, "sound-element-level-labels", -1, -1, 10, 60, 8},
    };
    for (const Case& c : cases) {
        displayMode2DXSound[c.element][1] = 1;
        const auto on = render(a, c.name);
        displayMode2DXSound[c.element][1] = 0;
        EXPECT_GT(changedAround(none, on, project(a, -1, c.x, c.y, c.z), c.dx, c.dy), 0) << c.name;
    }
    // Entries other than 1 are not read; element 3 only widens element 2's minor frames.
    for (int e = 0; e < 12; ++e) displayMode2DXSound[e][0] = displayMode2DXSound[e][2] = 1;
    displayMode2DXSound[3][1] = 1;
    const auto others = render(a, "");
    int changed = 0;
    for (int y = 0; y < kHeight; y += 2)
        for (int x = 0; x < kWidth; x += 2) changed += scenepixels::difference(none, others, {x, y}) > 30;
    EXPECT_EQ(changed, 0);
}

TEST_F(SoundSceneTest, LevelPanelInItsFourModesLightsThePeakStripe) {
    useColumns(64);
    input.mag = [](int, int) { return 0.0; };  // no bars over the stripes
    fill(1);
    ShowHorizontalLineSound = 1;
    const DisplayArgs2D a = frontCamera(1, 64);
    // The middles of the Alpha and Delta stripes of the 64-band layout.
    const double alphaX = -31 + (13.1 + 4.4 / 2) * 0.75, deltaX = -31 + (4.5 + 3.7 / 2) * 0.75;
    platform::ImageRGBA previous;
    for (int mode = 0; mode <= 3; ++mode) {
        setHorizontalLineModeX = mode;
        PeakfftPowerSound[0][0][0] = SoundPeakGroup{30.0f, 10.0f, 20, 0, 30.0f};  // Alpha
        const auto alpha = render(a, "sound-panel-alpha-mode" + std::to_string(mode));
        EXPECT_EQ(peakFBSound, 3) << mode;
        PeakfftPowerSound[0][0][0] = SoundPeakGroup{30.0f, 2.0f, 20, 0, 30.0f};  // Delta
        const auto delta = render(a, "");
        EXPECT_EQ(peakFBSound, 1) << mode;
        EXPECT_GT(scenepixels::difference(alpha, delta, project(a, 0, alphaX, 30, -0.2)), 30) << mode;
        EXPECT_GT(scenepixels::difference(alpha, delta, project(a, 0, deltaX, 30, -0.2)), 30) << mode;
        // Each mode writes its own caption.
        if (mode > 0) {
            EXPECT_GT(changedAround(previous, delta, project(a, 0, -32.3, 3, 0), 80, 12), 10) << mode;
        }
        previous = delta;
    }
    // A peak of no value is a reference of 0.01; the panel's switch hides it all.
    setHorizontalLineModeX = 1;
    PeakfftPowerSound[1][0][0] = SoundPeakGroup{0.0f, 2.0f, 20, 0, 0.0f};
    const auto shown = render(a, "");
    EXPECT_FLOAT_EQ(peakAmpLRSound[1], 0.01f);
    ShowHorizontalLineSound = 0;
    const auto hidden = render(a, "");
    EXPECT_GT(scenepixels::difference(shown, hidden, project(a, 0, deltaX, 30, -0.2)), 30);
}

TEST_F(SoundSceneTest, PaletteCyclesAndTheTimeStampWaitsForTheTransport) {
    useColumns(64);
    fill(3);
    DisplayArgs2D a = frontCamera(3, 64);
    a.RunTexture = 1;
    a.texture = 0;
    PColor_valueYSound = 4;
    render(a, "");
    EXPECT_EQ(PColor_valueYSound, 5);
    EXPECT_EQ(scene2d::markPalette(0, 5, 0), 1);  // the marks follow on palette 1
    render(a, "");
    EXPECT_EQ(PColor_valueYSound, 0);
    EXPECT_EQ(FColor_valueYSound, 0);
    a.texture = 1;
    render(a, "");
    EXPECT_EQ(FColor_valueYSound, 1);
    a.RunTexture = 0;
    a.PColor = 3.7f;
    render(a, "");
    EXPECT_EQ(PColor_valueYSound, 3);

    ploop = 500;
    render(a, "");
    EXPECT_EQ(timeRecZSound[0], 500);
    setPauseX = 1;
    ploop = 900;
    render(a, "");
    EXPECT_EQ(timeRecZSound[0], 500);
    EXPECT_EQ(timeRecZSound[1], 500);
}

TEST_F(SoundSceneTest, SoundMaterialsLeaveTheStateOfTheKitsSelector) {
    struct State {
        std::array<GLfloat, 4> ambient, diffuse, specular, emission, backDiffuse;
        GLfloat shininess;
        GLboolean blend, colorMaterial;
        GLint blendSrc, blendDst, colorMaterialFace, colorMaterialParameter;
        bool operator==(const State&) const = default;
    };
    auto start = [] {
        const GLfloat grey[4] = {0.25f, 0.25f, 0.25f, 1};
        glDisable(GL_COLOR_MATERIAL);
        glColor4f(0.5f, 0.6f, 0.7f, 1.0f);
        glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, grey);
        glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, grey);
        glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, grey);
        glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, grey);
        glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 7);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glColorMaterial(GL_FRONT, GL_DIFFUSE);
        glEnable(GL_COLOR_MATERIAL);
    };
    auto read = [] {
        State s{};
        glGetMaterialfv(GL_FRONT, GL_AMBIENT, s.ambient.data());
        glGetMaterialfv(GL_FRONT, GL_DIFFUSE, s.diffuse.data());
        glGetMaterialfv(GL_FRONT, GL_SPECULAR, s.specular.data());
        glGetMaterialfv(GL_FRONT, GL_EMISSION, s.emission.data());
        glGetMaterialfv(GL_BACK, GL_DIFFUSE, s.backDiffuse.data());
        glGetMaterialfv(GL_FRONT, GL_SHININESS, &s.shininess);
        s.blend = glIsEnabled(GL_BLEND);
        s.colorMaterial = glIsEnabled(GL_COLOR_MATERIAL);
        glGetIntegerv(GL_BLEND_SRC, &s.blendSrc);
        glGetIntegerv(GL_BLEND_DST, &s.blendDst);
        glGetIntegerv(GL_COLOR_MATERIAL_FACE, &s.colorMaterialFace);
        glGetIntegerv(GL_COLOR_MATERIAL_PARAMETER, &s.colorMaterialParameter);
        return s;
    };
    for (int m = -1; m <= 13; ++m) {
        start();
        setMaterial2D(m);
        const State kit = read();
        start();
        setMaterial2DSound(m);
        EXPECT_TRUE(read() == kit) << m;
        if (m <= 0 || m >= 13) {
            EXPECT_TRUE(kit.blend && kit.colorMaterial) << m;  // left as it was
        }
        if (m >= 5 && m <= 8) {
            EXPECT_EQ(kit.blendDst, GL_ONE) << m;
        }
    }
    start();
    refraction_Bb2D();
    const State additive = read();
    start();
    refraction_Bb2DSound();
    EXPECT_TRUE(read() == additive);
}

}  // namespace
