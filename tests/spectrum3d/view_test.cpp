// The 3D view: its selection, preset, speed, element, box and key tables without drawing,
// then its frames offscreen with the scene stood in for (set-up once, the pass marker,
// stereo viewports, hit zones, pointer steps, deferred requests, the glide).
#include <cmath>
#include <cstdlib>
#include <ctime>

#include "desktop/acquisition/globals.h"
#include "desktop/analysis/globals.h"
#include "desktop/spectrum2d/globals.h"
#include "desktop/spectrum3d/view_rules.h"
#include "platform/appkit/event.h"
#include "platform/appkit/window.h"
#include "platform/foundation/log.h"
#include "platform/foundation/notification.h"
#include "platform/gl/offscreen.h"
#include "tests/spectrum3d/view_fixture.h"
#include "tests/support/gl_projection.h"

// ---- tables ----------------------------------------------------------------------------------

TEST_F(View3DTest, SelectionsSetTheirFieldsAndCombinedOnesKeepTheViewMode) {
    AM3DSpectrumGLView view;
    struct Case {
        int n, layout, one, two, shape;
        float mode;
    };
    const Case cases[] = {{0, 0, 1, 0, 0, 16},    {1, 1, 1, 0, 1, 16},    {2, 4, 0, 0, 2, 0},
                          {5, 7, 0, 0, 5, 0},     {6, 8, 0, 0, 6, 0},     {11, 13, 0, 0, 11, 0},
                          {12, 2, 0, 0, 0, 7.5f}, {13, 3, 0, 1, 0, 7.5f}, {14, 3, 0, 1, 0, 7.5f}};
    for (const Case& c : cases) {
        view.Viwe_Mode_value = 7.5f;
        view.setDemoNumber(c.n);
        EXPECT_EQ(view.num, c.n);
        EXPECT_EQ(view.viewModeX, c.layout) << c.n;
        EXPECT_EQ(view.oneBrainwave, c.one) << c.n;
        EXPECT_EQ(view.towBrainwave, c.two) << c.n;
        EXPECT_EQ(view.shapeChange, c.shape) << c.n;
        // Preset 0 of the new layout starts a glide; combined layouts may set the view mode.
        EXPECT_EQ(view.setResetPositionXActive, 1);
        if (c.n >= 2 && c.n <= 11) {
            EXPECT_EQ(view.Viwe_Mode_value, c.mode) << c.n;
        }
    }
    EXPECT_STREQ(view3d::selection(12)->title, "1 LR Brain, Heart & Coherence");
    EXPECT_EQ(view3d::selection(14), nullptr);
}

TEST_F(View3DTest, CameraPresetsByLayoutAndMainSurfaces) {
    AM3DSpectrumGLView view;
    struct Case {
        int preset, layout, main;
        float sphiA, YpositionA, sdepthA;
        int topNO;
    };
    const Case cases[] = {
        {0, 0, 1, 90, 6, 144.1f, 0},   {0, 3, 1, 90, -40, 232, 0},        {0, 7, 0, 90, -4, 80, 0},
        {1, 0, 1, 90, -38, 155.1f, 0}, {1, 1, 1, 90, -36, 155.1f, 0},     {1, 2, 0, 90, -107, 181.1f, 1},
        {1, 3, 1, 90, -38, 442, 1},    {2, 2, 1, -5.25f, -11, 232.1f, 0}, {4, 13, 1, 270, 6, 40, 0},
    };
    for (const Case& c : cases) {
        view.viewModeX = c.layout;
        view.drawSWMain = c.main;
        view.TopNO = 1;
        view.setResetPositionX(c.preset);
        EXPECT_EQ(view.sphiA, c.sphiA) << c.preset << "/" << c.layout;
        EXPECT_EQ(view.YpositionA, c.YpositionA) << c.preset << "/" << c.layout;
        EXPECT_EQ(view.sdepthA, c.sdepthA) << c.preset << "/" << c.layout;
        EXPECT_EQ(view.TopNO, c.topNO) << c.preset << "/" << c.layout;
    }
    // Layout fields change at once where the row gives them, and stay where it keeps them.
    view.viewModeX = 3, view.drawSWMain = 0;
    view.setResetPositionX(1);
    EXPECT_EQ(view.Viwe_Angle1_value, 13.681819f);
    EXPECT_EQ(view.Viwe_ModeL_value, -5.499998f);
    view.Viwe_Angle_value = 12;
    view.viewModeX = 0, view.drawSWMain = 1;
    view.setResetPositionX(0);
    EXPECT_EQ(view.Viwe_Angle_value, 12);
    EXPECT_EQ(view.Viwe_Mode_value, 16);
    // Outside the table only TopNO changes and the glide starts towards the old targets.
    view.setResetPositionXActive = 0;
    view.TopNO = 1;
    view.setResetPositionX(5);
    EXPECT_EQ(view.TopNO, 0);
    EXPECT_EQ(view.sdepthA, 144.1f);
    EXPECT_EQ(view.setResetPositionXActive, 1);
}

TEST_F(View3DTest, SpeedAt256SamplesASecond) {
    AM3DSpectrumGLView view;
    SampleSpeed = 256;
    const int before = tploop.load();
    view.setDemoNumber2(0);
    EXPECT_EQ(tploop.load(), 8);
    EXPECT_EQ(tlongE.load(), 0);
    view.setDemoNumber2(6);
    EXPECT_EQ(tploop.load(), 256);
    EXPECT_EQ(tlongE.load(), 6);
    // Out of range: nothing changes, but the transport still hears of it.
    ploop = 777;
    EXPECT_EQ(postsOf("setTimeSliderNowNotification", [&] { view.setDemoNumber2(16); }), 1);
    EXPECT_EQ(tploop.load(), 256);
    EXPECT_EQ(tlongE.load(), 6);
    EXPECT_EQ(ploopZZZ.load(), 777);
    // The movie hears only while it follows the playback.
    EXPECT_EQ(postsOf("setMovieSpeedNotification", [&] { view.setMovieSpeed(); }), 0);
    ploopSyncX = 1;
    OpenQT = 1;
    EXPECT_EQ(postsOf("setMovieSpeedNotification", [&] { view.setMovieSpeed(); }), 1);
    ploopSyncX = 0;
    OpenQT = 0;
    tploop = before;
    tlongE = 2;
    SampleSpeed = 256;
}

TEST_F(View3DTest, ElementRowsAreWrittenBySourceAndPushedFromTheRowTheSelectionWrites) {
    AM3DSpectrumGLView view;
    for (auto& row : displayModeX)
        for (int& f : row) f = 1;
    view.setDemoNumber(4);  // "CH 3": row 2; the first selection pushes nothing
    EXPECT_TRUE(controls.columns.empty());
    view.didplayMode(0, 0);
    for (int r = 0; r < kDisplayRows3D; ++r) EXPECT_EQ(displayModeX[r][0], r == 2 ? 0 : 1) << r;
    view.setDemoNumber(0);
    view.didplayMode(3, 0);
    for (int r = 0; r < kDisplayRows3D; ++r) EXPECT_EQ(displayModeX[r][3], 0) << r;

    // A push sends the selection's row through the check boxes' setters, columns in order.
    displayModeX[2][7] = 0;
    controls.columns.clear();
    view.setDemoNumber(4);
    ASSERT_EQ(controls.columns.size(), 12u);
    for (int c = 0; c < 12; ++c) {
        EXPECT_EQ(controls.columns[c].column, c);
        EXPECT_EQ(controls.columns[c].state, displayModeX[2][c]) << c;
    }
    // "CH 1" reads its own row 0, not CH 3's row 2; 12 and 13 read row 0, not past the table.
    const struct { int selection, row; } pushes[] = {{2, 0}, {12, 0}, {13, 0}, {1, 0}, {11, 9}};
    for (auto [selection, row] : pushes) {
        displayModeX[row][7] = 5;
        controls.columns.clear();
        view.setDemoNumber(selection);
        ASSERT_EQ(controls.columns.size(), 12u) << selection;
        EXPECT_EQ(controls.columns[7].state, 5) << selection;
        displayModeX[row][7] = 1;
    }
    // Without a controller the view writes the pushed row back itself.
    setWaterfallBSControls(nullptr);
    displayModeX[3][5] = 0;
    view.setDemoNumber(5);
    EXPECT_EQ(displayModeX[3][5], 0);
}

TEST_F(View3DTest, ShowFlagsOfASelectionsRecords) {
    AM3DSpectrumGLView view;
    for (auto& row : brainSWX)
        for (int k = 0; k < 8; ++k) row[bsw::BrainSWdisplayMode + k].setI(0);
    view.setDemoNumber(0);
    view.selectedChannel = 1;
    brainSWX[1][bsw::PHX + 3].setF(42.0f);
    view.setXelochBS(3, 1);
    for (int r = 0; r < 10; ++r) EXPECT_EQ(brainSWX[r][13].i(), (r == 0 || r == 1 || r == 4) ? 1 : 0) << r;
    EXPECT_EQ(brainSWXZ[1][bsw::PHX + 3].f(), 42.0f);
    brainSWX[1][bsw::PHX + 3].setF(43.0f);
    view.setXelochBS(3, 0);
    EXPECT_EQ(brainSWXZ[1][bsw::PHX + 3].f(), 42.0f);  // no copy when hiding
    view.setDemoNumber(13);
    view.setXelochBS(0, 1);
    int shown = 0;
    for (int r = 0; r < 10; ++r) shown += brainSWX[r][10].i();
    EXPECT_EQ(shown, 8);
    view.setDemoNumber(7);
    view.setXelochBS(7, 1);
    EXPECT_EQ(brainSWX[5][17].i(), 1);
}

class BoxEditTest : public View3DTest {
  protected:
    void SetUp() override {
        View3DTest::SetUp();
        view.setDemoNumber(3);  // "CH 2": record 1
        for (int k = 0; k < 8; ++k) brainSWX[1][bsw::BrainSWdisplayMode + k].setI(k == 2 ? 1 : 0);
        view.setMoveModeX(2);
        ASSERT_EQ(view.MoveModeX, 3);
    }
    // One frame's pointer step of a drag by (dx, dy) pixels (dy upward).
    void drag(float dx, float dy) {
        view.downX = 100, view.downY = -100;
        view.mouse_pos = {100.0 + dx, -100.0 + dy};
        view.XBSposition += dx / 20;
        view.YBSposition += dy / 10;
        view.drawBSmoveRectaction();
    }
    float word(int group, int k = 2) const { return brainSWX[1][group + k].f(); }
    AM3DSpectrumGLView view;
};

TEST_F(BoxEditTest, ADragMovesTheOneShownBoxAndAnnouncesIt) {
    const float fl = word(bsw::FLX), fh = word(bsw::FHX), pl = word(bsw::PLX), ph = word(bsw::PHX);
    EXPECT_EQ(postsOf("BSwindowUpdateNotification", [&] { drag(40, 10); }), 1);
    EXPECT_FLOAT_EQ(word(bsw::FLX), fl + 2);
    EXPECT_FLOAT_EQ(word(bsw::FHX), fh + 2);
    EXPECT_FLOAT_EQ(word(bsw::PLX), pl + 1);
    EXPECT_FLOAT_EQ(word(bsw::PHX), ph + 1);
    EXPECT_EQ(brainSWXZ[1][bsw::FLX + 2].f(), word(bsw::FLX));
    // A frame without movement does nothing.
    view.mouse_pos = {static_cast<double>(view.downX), static_cast<double>(view.downY)};
    EXPECT_EQ(postsOf("BSwindowUpdateNotification", [&] { view.drawBSmoveRectaction(); }), 0);
    // Two boxes shown: no bound moves, but the snapshot and the notification still come.
    brainSWX[1][bsw::BrainSWdisplayMode + 5].setI(1);
    const float moved = word(bsw::FLX);
    brainSWXZ[1][bsw::FLX + 2].setF(0);
    EXPECT_EQ(postsOf("BSwindowUpdateNotification", [&] { drag(40, 0); }), 1);
    EXPECT_EQ(word(bsw::FLX), moved);
    EXPECT_EQ(brainSWXZ[1][bsw::FLX + 2].f(), moved);
}

TEST_F(BoxEditTest, SlidersResizeFromTheSnapshotOnceAndStopGivesTheDefaultSize) {
    view.drawBSDefaultsizeRectaction();
    EXPECT_FLOAT_EQ(word(bsw::FLX), 5.0f);
    EXPECT_FLOAT_EQ(word(bsw::FHX), 8.261f);
    EXPECT_FLOAT_EQ(word(bsw::PLX), 2.52f);
    EXPECT_FLOAT_EQ(word(bsw::PHX), 15.05f);
    view.RotateSpeedUp_value = 3;
    EXPECT_EQ(postsOf("BSwindowUpdateNotification", [&] { view.drawBSsizeRectaction(); }), 1);
    EXPECT_FLOAT_EQ(word(bsw::PHX), 18.05f);
    EXPECT_FLOAT_EQ(word(bsw::PLX), 2.52f);
    EXPECT_EQ(postsOf("BSwindowUpdateNotification", [&] { view.drawBSsizeRectaction(); }), 0);
    // Back to 0 restores the edge; left widens downwards.
    view.RotateSpeedUp_value = 0;
    view.RotateSpeedLeft_value = 1.5f;
    view.drawBSsizeRectaction();
    EXPECT_FLOAT_EQ(word(bsw::PHX), 15.05f);
    EXPECT_FLOAT_EQ(word(bsw::FLX), 3.5f);
    // Stop zeroes the sliders and gives the default size again.
    view.setAutoStopX(1);
    EXPECT_EQ(view.RotateSpeedLeft_value, 0);
    EXPECT_FLOAT_EQ(word(bsw::FLX), 5.0f);
    EXPECT_EQ(RotateSpeedLeft_valueZ[1], 0);

    // BS8 of a coherence record.
    view.setDemoNumber(8);  // record 6
    for (int k = 0; k < 8; ++k) brainSWX[6][bsw::BrainSWdisplayMode + k].setI(k == 7 ? 1 : 0);
    view.drawBSDefaultsizeRectaction();
    EXPECT_FLOAT_EQ(brainSWX[6][bsw::PLX + 7].f(), 8.6486f);
    EXPECT_FLOAT_EQ(brainSWX[6][bsw::PHX + 7].f(), 10.0f);
    EXPECT_FLOAT_EQ(brainSWX[6][bsw::FLX + 7].f(), 27.464f);
    EXPECT_FLOAT_EQ(brainSWX[6][bsw::FHX + 7].f(), 29.783f);
    // Outside box mode the stop leaves the boxes alone.
    view.setMoveModeX(0);
    brainSWX[6][bsw::FLX + 7].setF(1.0f);
    view.setAutoStopX(1);
    EXPECT_EQ(brainSWX[6][bsw::FLX + 7].f(), 1.0f);
}

TEST_F(BoxEditTest, CombinedSelectionsTouchNoRecordAndNoSavedSlider) {
    BrainSWWord before[bsw::Rows][bsw::RowWords];
    for (int r = 0; r < bsw::Rows; ++r)
        for (int w = 0; w < bsw::RowWords; ++w) before[r][w] = brainSWX[r][w];
    for (int selection : {0, 1, 12, 13}) {
        view.setDemoNumber(selection);
        view.RotateSpeedUp_value = 4;
        view.drawBSsizeRectaction();
        drag(40, 10);
        view.drawBSDefaultsizeRectaction();
        for (int r = 0; r < bsw::Rows; ++r) {
            EXPECT_EQ(RotateSpeedUp_valueZ[r], 0) << selection;
            for (int w = 0; w < bsw::RowWords; ++w)
                ASSERT_EQ(brainSWX[r][w].bits(), before[r][w].bits()) << selection;
        }
    }
    EXPECT_FALSE(view.isThisBSonlyON(0, 8));
    EXPECT_EQ(view.selectedChannel, 0);
}

TEST_F(View3DTest, KeysMoveTheCameraWithShiftTestedLast) {
    AM3DSpectrumGLView view;
    struct Case {
        uint16_t code;
        unsigned flags;
        float dx, dy, depth;
        int rotate;
    };
    using namespace platform;
    const Case cases[] = {
        {kVK_UpArrow, NSShiftKeyMask, 0, 0, -1, 0},
        {kVK_UpArrow, 0, 0, 1, 0, 0},
        {kVK_DownArrow, NSShiftKeyMask | NSCommandKeyMask, 0, 0, 1, 0},
        {kVK_LeftArrow, NSCommandKeyMask, -1, 0, 0, 0},
        {kVK_RightArrow, NSAlternateKeyMask, 1, 0, 0, 0},
        {kVK_LeftArrow, NSShiftKeyMask, 0, 0, 0, 0},
        {kVK_ANSI_Comma, 0, 0, 0, -1, 0},
        {kVK_ANSI_Period, NSControlKeyMask, 0, 0, 1, 0},
        {kVK_ANSI_K, 0, 0, 0, 0, 1},
        {kVK_ANSI_J, NSShiftKeyMask, 0, 0, 0, 1},
        {kVK_ANSI_J, 0, 0, 0, 0, 0},
        {kVK_ANSI_A, 0, 0, 0, 0, 0},
    };
    rotateX = 0;
    for (const Case& c : cases) {
        const float x = view.Xposition, y = view.Yposition, d = view.sdepth;
        platform::LogCapture log;
        view.keyDown(Event::key(EventType::KeyDown, c.code, c.flags));
        EXPECT_EQ(view.Xposition - x, c.dx) << c.code << "/" << c.flags;
        EXPECT_EQ(view.Yposition - y, c.dy) << c.code << "/" << c.flags;
        EXPECT_EQ(view.sdepth - d, c.depth) << c.code << "/" << c.flags;
        EXPECT_EQ(rotateX, c.rotate) << c.code << "/" << c.flags;
    }
    platform::LogCapture log;
    view.keyDown(Event::key(EventType::KeyDown, kVK_UpArrow, NSCommandKeyMask | NSShiftKeyMask));
    EXPECT_EQ(log.text(), "NSCommandKeyMask = 1048576\nNSShiftKeyMask = 131072\n");
    rotateX = 0;
}

TEST_F(View3DTest, BackgroundChannelRebuildsOnEveryFourthCall) {
    AM3DSpectrumGLView& shared = AM3DSpectrumGLView::sharedAM3DSpectrumGLView();
    for (int index : {3, 2, 1}) {
        shared.setBackgroundColorA(index, 0.25f * index);
        EXPECT_TRUE(controls.colours.empty());
    }
    shared.setBackgroundColorA(0, 0.1f);
    ASSERT_EQ(controls.colours.size(), 1u);
    EXPECT_FLOAT_EQ(static_cast<float>(controls.colours[0].blue), 0.5f);
    EXPECT_EQ(WinBSColor, 0);
    // An index outside 0..3 neither writes nor counts.
    shared.setBackgroundColorA(7, 0.9f);
    shared.setBackgroundColorA(-1, 0.9f);
    EXPECT_EQ(WinBSColor, 0);
    for (int i = 0; i < 4; ++i) EXPECT_NE(shared.getBackgroundColor(i), 0.9f);
    EXPECT_EQ(shared.getBackgroundColor(9), 0.0f);
    // The same colour again prints nothing.
    AM3DSpectrumGLView view;
    view.setBackgroundColor({0.1, 0.2, 0.3, 1});
    platform::LogCapture log;
    view.setBackgroundColor({0.1, 0.2, 0.3, 1});
    EXPECT_EQ(log.text(), "");
    view.setColor(0);
    EXPECT_EQ(view.colormodeX, 1);
}

TEST_F(View3DTest, ModesRotationAndRequests) {
    AM3DSpectrumGLView view;
    view.setMoveModeX(1);
    EXPECT_EQ(view.MoveModeX, 1);
    view.setMoveModeX(7);
    EXPECT_EQ(view.MoveModeX, 1);
    view.setMoveModeX(3);
    EXPECT_EQ(view.MoveModeX, 3);
    view.setTextureModeX(2);
    EXPECT_EQ(view.textureMode, 2);
    EXPECT_EQ(view.displayUnnMode, 4);
    view.setTextureModeX(5);
    EXPECT_EQ(view.textureMode, 2);
    view.setDrawModeX(3);
    EXPECT_EQ(view.textureMode, 0);
    view.setDrawModeX(1);
    EXPECT_EQ(view.displayUnnMode, 1);
    view.setAutoLeftX(0);
    EXPECT_EQ(view.sphiAuto, 2);
    EXPECT_EQ(view.sthetaAuto, 0);
    view.RotateSpeedUp_value = 3;
    view.setAutoStopX(0);
    EXPECT_EQ(view.sphiAuto, 0);
    EXPECT_EQ(view.RotateSpeedUp_value, 0);
    // The notification the controller posts leaving box mode stops a set-up view too.
    view.setAutoDownX(0);
    view.setDemoNumberB(7);
    EXPECT_EQ(setDemoNumber3B, 7);
    EXPECT_EQ(setDemoNumber3BDidChanged, 1);
    EXPECT_TRUE(controls.requestsB.empty());
    view.setDemoNumberB(12);
    EXPECT_EQ(controls.requestsB, std::vector<int>{2});
    view.viewModeX = 0, view.drawSWMain = 1;
    view.setDemoNumberB(1);
    EXPECT_EQ(view.YpositionA, -38);
}

TEST_F(View3DTest, WheelZoomsTheApertureWithinItsLimits) {
    AM3DSpectrumGLView view;
    view.scrollWheel(platform::Event{});
    EXPECT_EQ(view.camera.aperture, 0);
    EXPECT_EQ(view.overlayText("camera"), "");
    platform::Event e;
    e.deltaY = -3;
    view.scrollWheel(e);
    EXPECT_DOUBLE_EQ(view.camera.aperture, 0.1);
    EXPECT_EQ(view.overlayText("camera"),
              "Camera at (0.0, 0.0, 0.0) looking at (0.0, 0.0, 0.0) with 0.1 aperture");
    e.deltaY = -150;
    for (int i = 0; i < 40; ++i) view.scrollWheel(e);
    EXPECT_DOUBLE_EQ(view.camera.aperture, 179.9);
    e.deltaY = 400;
    view.scrollWheel(e);
    EXPECT_DOUBLE_EQ(view.camera.aperture, 0.1);
}

// The camera record's frustum, worked out by hand: aperture 90 gives a half height equal
// to the near distance; the wider side of the view keeps the height.
TEST_F(View3DTest, CameraFrustumFromTheRecord) {
    struct Case {
        const char* name;
        double z;
        int w, h;
        platform::gl::Frustum expected;
    } cases[] = {
        {"landscape, near raised to 1", 0, 200, 100, {-2, 2, -1, 1, 1, 3.5}},
        {"portrait", 0, 100, 200, {-1, 1, -2, 2, 1, 3.5}},
        {"camera 10 back", -10, 200, 100, {-13, 13, -6.5, 6.5, 6.5, 13.5}},
        {"no size yet: square", 0, 0, 0, {-1, 1, -1, 1, 1, 3.5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::gl::Camera camera;
        camera.viewPos.z = c.z;
        camera.aperture = 90;
        camera.viewWidth = c.w;
        camera.viewHeight = c.h;
        const platform::gl::Frustum f = view3d::cameraFrustum(camera, 7.0f);
        EXPECT_NEAR(f.left, c.expected.left, 1e-6);
        EXPECT_NEAR(f.right, c.expected.right, 1e-6);
        EXPECT_NEAR(f.bottom, c.expected.bottom, 1e-6);
        EXPECT_NEAR(f.top, c.expected.top, 1e-6);
        EXPECT_DOUBLE_EQ(f.zNear, c.expected.zNear);
        EXPECT_DOUBLE_EQ(f.zFar, c.expected.zFar);
    }
}

// The elapsed time of the GL error lines is the absolute time, counted from 2001.
TEST_F(View3DTest, ElapsedTimeCountsFromTheReferenceDate) {
    const double since2001 = static_cast<double>(std::time(nullptr)) - 978307200.0;
    EXPECT_NEAR(AM3DSpectrumGLView::getElapsedTime(), since2001, 2.0);
}

TEST_F(View3DTest, HitZonesCentreFirstAndStrictBounds) {
    struct Case {
        int px, py, zone;
    };
    // 800 x 600: centre (400, 300), quarters (200, 150).
    const Case cases[] = {{400, 300, 5}, {400, 150, 1}, {400, 450, 2}, {200, 300, 3}, {600, 300, 4},
                          {331, 300, 5}, {330, 300, 0}, {400, 389, 5}, {400, 390, 2}, {10, 10, 0},
                          {500, 300, 0}, {501, 300, 4}, {301, 150, 1}, {300, 150, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(view3d::hitZone(800, 600, c.px, c.py), c.zone) << c.px << "," << c.py;
}

// ---- frames ----------------------------------------------------------------------------------

class ViewFrameTest : public View3DTest {
  protected:
    void SetUp() override {
        View3DTest::SetUp();
        if (!platform::gl::offscreenAvailable()) GTEST_SKIP() << "no offscreen OpenGL here";
        view = std::make_unique<AM3DSpectrumGLView>(platform::NSMakeRect(0, 0, 801, 600));
    }
    void TearDown() override {
        view.reset();
        platform::gl::OffscreenContext::clearCurrent();
        View3DTest::TearDown();
    }
    void frame() {
        platform::ImageRGBA img;
        ASSERT_TRUE(view->renderContent(img));
    }
    std::unique_ptr<AM3DSpectrumGLView> view;
};

TEST_F(ViewFrameTest, SetUpOnceThenOneMarkerPerPassAndStereoHalves) {
    platform::LogCapture log;
    frame();
    frame();
    const std::string text = log.text();
    EXPECT_EQ(text.find("initGL 3D"), text.rfind("initGL 3D"));
    EXPECT_NE(text.find("initGL 3D"), std::string::npos);
    EXPECT_EQ(view->displayUnnMode, 3);
    EXPECT_EQ(view->Viwe_Angle_value, 35);
    ASSERT_EQ(passes.size(), 2u);
    EXPECT_EQ(passes[0].marker, 3);
    EXPECT_EQ(passes[1].viewport[2], 801);
    EXPECT_EQ(FirstOne.load(), 3);

    passes.clear();
    stereoView3D = 1;
    frame();
    ASSERT_EQ(passes.size(), 2u);
    EXPECT_EQ(passes[0].marker, 1);
    EXPECT_EQ(passes[1].marker, 0);
    // Both halves are 400 wide at 801: the last column stays uncovered.
    EXPECT_EQ(passes[0].viewport[0], 0);
    EXPECT_EQ(passes[0].viewport[2], 400);
    EXPECT_EQ(passes[1].viewport[0], 400);
    EXPECT_EQ(passes[1].viewport[2], 400);
    EXPECT_EQ(FirstOne.load(), 0);
}

TEST_F(ViewFrameTest, TheGlideLandsAfterTenPasses) {
    frame();  // set-up: selection 0, preset 0 of layout 0 with both surfaces
    for (int i = 1; i < 10; ++i) {
        EXPECT_EQ(view->setResetPositionXActive, 1) << i;
        frame();
    }
    EXPECT_EQ(view->setResetPositionXActive, 0);
    EXPECT_EQ(view->sthetaA, 43.75f);
    EXPECT_EQ(view->stheta, 43.75f);
    EXPECT_EQ(view->sdepth, 144.1f);
    // Passes 1..9 drew on the way; the glide used steps 0..9.
    EXPECT_EQ(passes.size(), 10u);
    EXPECT_FLOAT_EQ(passes[0].args.sthet, 0.0f);
    EXPECT_FLOAT_EQ(passes[5].args.sthet, 43.75f / 2);
    // In stereo each pass steps: five frames.
    view->setResetPositionX(2);
    stereoView3D = 1;
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_EQ(view->setResetPositionXActive, 0);
    EXPECT_EQ(view->sthetaA, 87.25f);
    EXPECT_EQ(view->stheta, 87.25f);
}

TEST_F(ViewFrameTest, PointerStepsAndHitZone) {
    frame();
    view->setResetPositionXActive = 0;
    view->setDemoNumber(2);  // a single source: pan step 1/8
    view->setResetPositionXActive = 0;
    view->setMoveModeX(1);
    auto press = [&](double x, double y) {
        view->mouseDown(platform::Event::mouse(platform::EventType::LeftMouseDown, {x, y}));
    };
    press(400, 300);
    const float x0 = view->Xposition, y0 = view->Yposition;
    frame();
    EXPECT_EQ(view->Xposition, x0);  // the press moves nothing
    EXPECT_EQ(show4sphere, 5);
    view->mouseDragged(platform::Event::mouse(platform::EventType::LeftMouseDragged, {408, 308}));
    frame();
    EXPECT_EQ(view->Xposition, x0 + 1);
    EXPECT_EQ(view->Yposition, y0 + 0.5f);  // upward in the view
    view->mouseUp(platform::Event::mouse(platform::EventType::LeftMouseUp, {408, 308}));
    // One-person layout: twice as fast.
    view->setDemoNumber(0);
    view->setResetPositionXActive = 0;
    press(400, 300);
    frame();
    const float x1 = view->Xposition;
    view->mouseDragged(platform::Event::mouse(platform::EventType::LeftMouseDragged, {408, 300}));
    frame();
    EXPECT_EQ(view->Xposition, x1 + 2);
    view->mouseUp(platform::Event::mouse(platform::EventType::LeftMouseUp, {408, 300}));
    // After the release the zone of the last pressed place stays.
    frame();
    EXPECT_EQ(show4sphere, 5);
    // Rotation: a quarter degree per pixel.
    view->setMoveModeX(0);
    press(100, 100);
    frame();
    const float phi = view->sphi;
    view->mouseDragged(platform::Event::mouse(platform::EventType::LeftMouseDragged, {104, 100}));
    frame();
    EXPECT_EQ(view->sphi, phi + 1);
}

TEST_F(ViewFrameTest, DeferredRequestsAreCarriedOutOnceByTheNextFrame) {
    frame();
    AM3DSpectrumGLView::sharedAM3DSpectrumGLView().setDemoNumberA(5);
    frame();
    EXPECT_EQ(view->num, 5);
    EXPECT_EQ(view->shapeChange, 5);
    EXPECT_EQ(controls.requestsA, std::vector<int>{5});
    frame();
    EXPECT_EQ(controls.requestsA, std::vector<int>{5});
    EXPECT_EQ(setDemoNumberDidChanged, 0);

    AM3DSpectrumGLView::sharedAM3DSpectrumGLView().setDemoNumberB(12);
    EXPECT_EQ(controls.requestsB, std::vector<int>{2});
    frame();
    EXPECT_EQ(controls.requestsB, (std::vector<int>{2, 2}));
    EXPECT_EQ(setDemoNumber3BDidChanged, 0);
    frame();
    EXPECT_EQ(controls.requestsB.size(), 2u);
}

TEST_F(ViewFrameTest, ReframingInPairLayoutsAndAutomaticRotation) {
    frame();
    selectXCHNX = 13;
    view->setDemoNumber(13);
    view->setResetPositionXActive = 0;
    view->setViewShowMainX(0);
    frame();
    EXPECT_EQ(view->Viwe_Mode_value, 20.166666f);  // squares only, the row of selection 13
    EXPECT_EQ(view->sdepth, 176);
    EXPECT_EQ(view->Viwe_ModeH_value, -66.666664f);
    EXPECT_EQ(view->changeSW, 0);
    // A single source only clears the flag.
    view->setDemoNumber(4);
    view->setResetPositionXActive = 0;
    view->sdepth = 3;
    view->setViewShowBrainSWX(1);
    frame();
    EXPECT_EQ(view->sdepth, 3);
    EXPECT_EQ(view->changeSW, 0);
    view->setAutoUpX(0);
    const float theta = view->stheta;
    frame();
    EXPECT_EQ(view->stheta, theta + 2);
    view->setAutoStopX(0);
    view->setRotateSpeedRightXX(1.5f);
    const float phi = view->sphi;
    frame();
    EXPECT_EQ(view->sphi, phi - 1.5f);
    selectXCHNX = 0;
}

TEST_F(ViewFrameTest, CountingWithoutAWindowIgnoresTheMarker) {
    // After a stereo frame the marker stays 0; the analysis entry still counts while no
    // 3D window is open.
    stereoView3D = 1;
    frame();
    EXPECT_EQ(FirstOne.load(), 0);
    ShowWindow3DWaterFallBS = 0;
    AM3DSpectrum::sharedAM3DSpectrum().setInput(&input);
    input.magnitudeReads = 0;
    AM3DSpectrumGLView::sharedAM3DSpectrumGLView().waven3DBSQC(0);
    EXPECT_EQ(input.magnitudeReads, 64);
    AM3DSpectrum::sharedAM3DSpectrum().setInput(nullptr);
}

// The camera record looks from (0, 0, -10) along +z with a 90 degree aperture on an
// 800 x 400 view: its look-at and frustum are in the view's matrices, and picked points
// land where the hand-worked projection puts them.
TEST_F(ViewFrameTest, TheCameraRecordsMatricesProjectPickedPointsByHand) {
    view = std::make_unique<AM3DSpectrumGLView>(platform::NSMakeRect(0, 0, 800, 400));
    frame();  // the first overlay pass records the view's size
    ASSERT_EQ(view->camera.viewWidth, 800);
    view->camera.viewPos = {0, 0, -10};
    view->camera.viewDir = {0, 0, 1};
    view->camera.viewUp = {0, 1, 0};
    view->camera.aperture = 90;
    view->updateModelView();
    view->updateProjection();
    EXPECT_EQ(view->overlayText("camera"),
              "Camera at (0.0, 0.0, -10.0) looking at (0.0, 0.0, 1.0) with 90.0 aperture");
    double mv[16], pr[16];
    ASSERT_TRUE(view->context()->runCurrent([&] {
        glGetDoublev(GL_MODELVIEW_MATRIX, mv);
        glGetDoublev(GL_PROJECTION_MATRIX, pr);
    }));
    const int vp[4] = {0, 0, 800, 400};
    struct Case {
        const char* name;
        double x, y, z;
        glprojection::WindowPoint at;
    } cases[] = {
        // The frustum spans -13..13 by -6.5..6.5 at the near plane, 6.5 in front of the
        // camera, and ends 13.5 in front; the camera's right is the scene's -x.
        {"off centre: eye (-1, 0.5, -10)", 1, 0.5, 0, {380, 210, 0.675}},
        {"centre of the near plane", 0, 0, -3.5, {400, 200, 0}},
        {"top right corner of the far plane", -27, 13.5, 3.5, {800, 400, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const glprojection::WindowPoint p = glprojection::project(mv, pr, vp, c.x, c.y, c.z);
        EXPECT_NEAR(p.x, c.at.x, 1e-4);
        EXPECT_NEAR(p.y, c.at.y, 1e-4);
        EXPECT_NEAR(p.depth, c.at.depth, 1e-6);
    }
}

// A right or middle drag only moves the recorded pointer: the camera stays, and the
// release clears the drag as the left button's does.
TEST_F(ViewFrameTest, RightAndMiddleDragsMoveOnlyThePointer) {
    platform::Window window(platform::NSMakeRect(0, 0, 400, 300));
    auto* v = window.contentView().add<AM3DSpectrumGLView>(platform::NSMakeRect(0, 0, 400, 300));
    platform::ImageRGBA img;
    ASSERT_TRUE(v->renderContent(img));
    v->setResetPositionXActive = 0;
    struct Case {
        const char* button;
        platform::EventType down, dragged, up;
    } cases[] = {
        {"right", platform::EventType::RightMouseDown, platform::EventType::RightMouseDragged,
         platform::EventType::RightMouseUp},
        {"middle", platform::EventType::OtherMouseDown, platform::EventType::OtherMouseDragged,
         platform::EventType::OtherMouseUp},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        const float phi = v->sphi, theta = v->stheta, x = v->Xposition, y = v->Yposition;
        window.sendEvent(platform::Event::mouse(c.down, {100, 100}));
        window.sendEvent(platform::Event::mouse(c.dragged, {140, 120}));
        EXPECT_EQ(v->mouse_pos.x, 140);
        EXPECT_EQ(v->mouse_pos.y, -120);
        EXPECT_EQ(v->mouse_down_count, 1u);
        EXPECT_EQ(v->mouse_down, 0);
        ASSERT_TRUE(v->renderContent(img));
        window.sendEvent(platform::Event::mouse(c.up, {140, 120}));
        EXPECT_EQ(v->mouse_down_count, 0u);
        ASSERT_TRUE(v->renderContent(img));
        EXPECT_EQ(v->sphi, phi);
        EXPECT_EQ(v->stheta, theta);
        EXPECT_EQ(v->Xposition, x);
        EXPECT_EQ(v->Yposition, y);
    }
}

// A GL error left at the end of an overlay drawing is logged once, stamped with the
// absolute time.
TEST_F(ViewFrameTest, AGlErrorIsLoggedOnceWithTheAbsoluteTime) {
    frame();
    sceneDrawStandIn() = [](const DisplayArgs3D& a) {
        glEnable(0x7fff);  // not a capability: an invalid-enum error
        return a.ImageNX;
    };
    platform::LogCapture log;
    frame();
    const std::string text = log.text();
    const std::string head = "Error: invalid enumerant (at time: ";
    const size_t at = text.find(head);
    ASSERT_NE(at, std::string::npos) << text;
    EXPECT_EQ(text.find(head, at + 1), std::string::npos) << text;
    const double stamp = std::strtod(text.c_str() + at + head.size(), nullptr);
    // Held in single precision, the stamp is good to 64 s at this size.
    EXPECT_NEAR(stamp, static_cast<double>(std::time(nullptr)) - 978307200.0, 70.0);
}
