// The 3D waterfall's OpenGL view: set-up, frame, settings and colours (its brain-state
// entries are in desktop/brainstate/AM3DSpectrumGLView.cpp, box editing and events in
// AM3DSpectrumGLView_boxes.cpp, the overlays in AM3DSpectrumGLView_overlay.cpp).
// Sections: [controls] [set-up] [frame] [selection and layout] [camera] [drawing settings]
//           [speed] [colours]
#include "desktop/brainstate/AM3DSpectrumGLView.h"

#include <GL/gl.h>

#include "desktop/acquisition/globals.h"
#include "desktop/analysis/globals.h"
#include "desktop/brainstate/AM3DSpectrum.h"
#include "desktop/display-kit/frame_rate.h"
#include "desktop/display-kit/globals.h"
#include "desktop/display-kit/materials.h"
#include "desktop/display-kit/model_loader.h"
#include "desktop/display-kit/pane_hooks.h"
#include "desktop/display-kit/sprites.h"
#include "desktop/display-kit/window_edition.h"
#include "desktop/document/window_state.h"
#include "desktop/network/globals.h"
#include "desktop/spectrum2d/globals.h"
#include "desktop/spectrum2d/scene_kit.h"
#include "desktop/spectrum3d/globals.h"
#include "desktop/spectrum3d/mesh_kit.h"
#include "desktop/spectrum3d/scene.h"
#include "desktop/spectrum3d/view_controls.h"
#include "desktop/spectrum3d/view_rules.h"
#include "platform/appkit/interface.h"
#include "platform/foundation/log.h"
#include "platform/foundation/notification.h"

// ---- [controls] -------------------------------------------------------------------------------

namespace {
WaterfallBSControls* installedControls = nullptr;

// The view's own frame-rate meter.
displaykit::FrameRateMeter& meter() {
    static displaykit::FrameRateMeter m;
    return m;
}
}  // namespace

std::function<int(const DisplayArgs3D&)>& sceneDrawStandIn() {
    static std::function<int(const DisplayArgs3D&)> standIn;
    return standIn;
}

WaterfallBSControls* waterfallBSControls() { return installedControls; }
void setWaterfallBSControls(WaterfallBSControls* controls) { installedControls = controls; }

int getMaxOpen() {
    int loaded = 0;
    for (int n = 0; n < kSpriteSlots; ++n)
        if (shadow_appAX.slot(n)) ++loaded;
    return loaded > 0 ? loaded : 1;
}

// ---- [set-up] ---------------------------------------------------------------------------------

void AM3DSpectrumGLView::initGL() {
    maxImageNXopen = getMaxOpen();
    glEnable(GL_DEPTH_TEST);
    glShadeModel(GL_SMOOTH);
    model().mainNewave();
    model().gon();
    setViewShowBrainSWX(1);
    setViewShowMainX(1);
    setResetPositionX(0);
    AM3DSpectrumGLView* chosen = viewA3D ? _gl3View : _glView;
    if (!chosen) chosen = this;
    chosen->setDrawModeX(3);
    chosen->setTextureModeX(0);
    displayUnnMode = 3;
    PColor_value = FColor_value = 1.0f;
    Color_Map_value = Dynamic_Texture_value = 0;
    Viwe_Angle_value = 35;
    Viwe_Mode_value = 16;
    ImageNXopen = 0;
    setDemoNumber(num);
    drawText();
    platform::NotificationCenter::defaultCenter().addObserver(
        this, "setAutoStopXNotification", [this](const platform::Notification&) { setAutoStopX(1); });
    // A sound instance has no 3-D model.
    if (windowEdition().eegModel) AM3dsloader::sharedAM3dsloader().init();
    platform::logText("initGL 3D\n");
}

void AM3DSpectrumGLView::initDisplay() {
    for (auto& row : displayModeX)
        for (int c = 0; c < kDisplayElements3D; ++c) row[c] = (c <= 1 || c == 5 || c == 9 || c == 11) ? 1 : 0;
    setBackgroundColorA(3, 1.0f);
    setBackgroundColorA(2, 0.841837f);
    setBackgroundColorA(1, 0.559185f);
    setBackgroundColorA(0, 0.587626f);
    platform::logText("initDisplay 3D\n");
}

// ---- [layout fields] ------------------------------------------------------------------------

namespace {
void keepOrSet(float& field, float v) {
    if (!view3d::isKept(v)) field = v;
}
}  // namespace

template <class Row>
void AM3DSpectrumGLView::setLayout(const Row& r) {
    keepOrSet(Viwe_Angle_value, r.angle);
    keepOrSet(Viwe_Angle1_value, r.angle1);
    keepOrSet(Viwe_Angle2_value, r.angle2);
    keepOrSet(Viwe_Mode_value, r.mode);
    keepOrSet(Viwe_ModeH_value, r.modeH);
    keepOrSet(Viwe_ModeL_value, r.modeL);
}

// ---- [frame] ----------------------------------------------------------------------------------

void AM3DSpectrumGLView::prepareContent() {
    if (setDemoNumberDidChanged) {
        setDemoNumber(::setDemoNumberA);
        if (WaterfallBSControls* c = waterfallBSControls()) c->setDemoNumberAto3DBSC(::setDemoNumberA);
        setDemoNumberDidChanged = 0;
    }
    if (setDemoNumber3BDidChanged) {
        setDemoNumberB(setDemoNumber3B);
        setDemoNumber3BDidChanged = 0;
    }
}

const void* AM3DSpectrumGLView::renderLane() const {
    const bool onMain = !initialised || MoveModeX == 3 || sceneDrawStandIn();
    return onMain ? nullptr : &AM3DSpectrum::sharedAM3DSpectrum();
}

void AM3DSpectrumGLView::drawRect(platform::Rect dirty) {
    const int w = static_cast<int>(dirty.size.width), h = static_cast<int>(dirty.size.height);
    myReshapeXn(w, h);
    const double width = bounds().size.width, height = bounds().size.height;
    glShadeModel(GL_SMOOTH);
    glViewport(0, 0, static_cast<int>(width), static_cast<int>(height));
    if (!initialised) {
        initialised = true;
        initGL();
    }
    FPSXXnewwave = meter().frame();
    if (colormodeX != 0)
        glClearColor(clear_rgbaB[0], clear_rgbaB[1], clear_rgbaB[2], clear_rgbaB[3]);
    else if (hasBackground_)
        glClearColor(static_cast<float>(background_.red), static_cast<float>(background_.green),
                     static_cast<float>(background_.blue), static_cast<float>(background_.alpha));
    else
        glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const scenekit::LabelSheet labels;
    const int half = static_cast<int>(width / 2.0);
    if (stereoView3D) glViewport(0, 0, half, static_cast<int>(height));

    if (mouse_down) {
        const float x = static_cast<float>(mouse_pos.x), y = static_cast<float>(mouse_pos.y);
        if (mouse_down_count <= 1) {
            downX = static_cast<int>(x);
            downY = static_cast<int>(y);
        }
        if (MoveModeX == 0) {
            sphi += (x - downX) / 4;
            stheta += (downY - y) / 4;
        } else if (MoveModeX == 1) {
            const float s = (oneBrainwave == 1 || towBrainwave == 1 || viewModeX == 2) ? 0.25f : 0.125f;
            Xposition += (x - downX) * s;
            Yposition += (downY - y) * s / 2;
        } else if (MoveModeX == 3) {
            XBSposition += (x - downX) / 20;
            YBSposition += (downY - y) / 10;
            drawBSmoveRectaction();
        }
        downX = static_cast<int>(x);
        downY = static_cast<int>(y);
    }
    if (MoveModeX == 3) drawBSsizeRectaction();
    show4sphere = view3d::hitZone(w, h, downX, -downY);

    FirstOne = stereoView3D ? 1 : 3;
    drawContent();
    if (stereoView3D) {
        glViewport(half, 0, half, static_cast<int>(height));
        FirstOne = 0;
        drawContent();
    }
    glFlush();
    glFinish();
    ++framesDrawn_;
}

void AM3DSpectrumGLView::drawScene(float sph, float sthet, float x, float y, float depth) {
    DisplayArgs3D a;
    a.displayUnnAngle = Viwe_Angle_value;
    a.Viwe_Angle1 = Viwe_Angle1_value;
    a.Viwe_Angle2 = Viwe_Angle2_value;
    a.Viwe_Mode = Viwe_Mode_value;
    a.Viwe_ModeH = Viwe_ModeH_value;
    a.Viwe_ModeL = Viwe_ModeL_value;
    a.oneBrain = oneBrainwave;
    a.towBrain = towBrainwave;
    a.shapeC = shapeChange;
    a.sph = sph;
    a.sthet = sthet;
    a.Xposi = x;
    a.Yposi = y;
    a.sdept = depth;
    a.DX = downX;
    a.DY = downY;
    a.drawS = drawSW;
    a.displayUnn = displayUnnMode;
    a.texture = textureMode;
    a.RunTexture = RunTextureX;
    a.RunbyBrainsw = RunbyBrainswX;
    a.Env = EnvMode;
    a.EnvModeC = EnvModeChanged;
    a.ImageNX = ImageNXopen;
    a.maxImageNX = maxImageNXopen;
    a.PColor = PColor_value;
    a.FColor = FColor_value;
    a.Color_Map = Color_Map_value;
    a.Dynamic_Texture = Dynamic_Texture_value;
    a.drawM = drawSWMain;
    a.TopNON = TopNO;
    a.startFrequency = StartFrequencyXX;
    a.Coherencehigh = 1;
    if (const auto& standIn = sceneDrawStandIn())
        ImageNXopen = standIn(a);
    else
        ImageNXopen = model().displayUnn(a);
}

void AM3DSpectrumGLView::drawContent() {
    if (windowEdition().eegModel) AM3dsloader::sharedAM3dsloader()._drawGL();
    if (changeSW && (shapeChange == 0 || shapeChange == 1)) {
        if (const view3d::Reframe* r = view3d::reframe(selectXCHNX, drawSWMain, drawSW)) {
            setLayout(*r);
            keepOrSet(sdepth, r->sdepth);
            keepOrSet(Yposition, r->Yposition);
        }
    }
    changeSW = 0;
    if (XYZiPhoneX == 2 || XYZiPhoneX == 4) {
        sphi = XSlider_valueX - 122 + 90;
        stheta = static_cast<float>(YSlider_valueX - 122 + 43.75);
    }
    if (ABCiPhoneX == 2 || ABCiPhoneX == 4) {
        Yposition = static_cast<float>(6 + (128.0 - EyedeltaLSlider_valueX) / 2.0);
        Xposition = static_cast<float>((EyedeltaHSlider_valueX - 128.0) / 2.0);
        sdepth = static_cast<float>(ThetaLSlider_valueX - 128.0 + 144.1);
    }
    const bool autoTurn = sthetaAuto == 1 || sthetaAuto == 2 || sphiAuto == 1 || sphiAuto == 2;
    if (autoTurn) {
        if (sthetaAuto == 2) stheta += 2;
        if (sthetaAuto == 1) stheta -= 2;
        if (sphiAuto == 2) sphi += 2;
        if (sphiAuto == 1) sphi -= 2;
    } else if (sthetaAuto == 0 && sphiAuto == 0 && MoveModeX != 3) {
        if (RotateSpeedUp_value > 0) stheta += RotateSpeedUp_value;
        if (RotateSpeedDown_value > 0) stheta -= RotateSpeedDown_value;
        if (RotateSpeedLeft_value > 0) sphi += RotateSpeedLeft_value;
        if (RotateSpeedRight_value > 0) sphi -= RotateSpeedRight_value;
    }
    if (setResetPositionXActive) {
        if (smozeloopBS <= 9) {
            auto glide = [](float v, float target) {
                return static_cast<float>(v + (static_cast<double>(target) - v) / 10.0 * smozeloopBS);
            };
            drawScene(glide(sphi, sphiA), glide(stheta, sthetaA), glide(Xposition, XpositionA),
                      glide(Yposition, YpositionA), glide(sdepth, sdepthA));
            ++smozeloopBS;
        }
        if (smozeloopBS == 10) {
            setResetPositionXActive = 0;
            smozeloopBS = 0;
            sphi = sphiA, stheta = sthetaA, Xposition = XpositionA, Yposition = YpositionA, sdepth = sdepthA;
        }
    } else {
        drawScene(sphi, stheta, Xposition, Yposition, sdepth);
    }
    if (EnvModeChanged == 1) EnvModeChanged = 0;
    glPushMatrix();
    overlayBlocks();
    glPopMatrix();
}

// ---- [selection and layout] -------------------------------------------------------------------

void AM3DSpectrumGLView::setDemoNumber(int n) {
    num = n;
    if (const view3d::Selection* s = view3d::selection(n)) {
        viewModeX = s->viewModeX;
        oneBrainwave = s->oneBrainwave;
        towBrainwave = s->towBrainwave;
        shapeChange = s->shapeChange;
        if (!view3d::isKept(s->viweMode)) Viwe_Mode_value = s->viweMode;
    }
    model().initPosition();
    setResetPositionX(0);
    if (setdisplayStateFirstTimeBS == 1) setdisplayState(n);
    setdisplayStateFirstTimeBS = 1;
    platform::logf("3D setDemoNumber %d\n", n);
}

void AM3DSpectrumGLView::setDemoNumberA(int n) {
    ::setDemoNumberA = n;
    setDemoNumberDidChanged = 1;
}

void AM3DSpectrumGLView::setViewX(int x) {
    struct Layout {
        int one, two, shape;
    };
    static constexpr Layout kLayouts[4] = {{1, 0, 0}, {1, 0, 1}, {0, 0, 0}, {0, 1, 0}};
    if (x >= 0 && x <= 3) {
        viewModeX = x;
        oneBrainwave = kLayouts[x].one, towBrainwave = kLayouts[x].two, shapeChange = kLayouts[x].shape;
    } else if (x >= 4 && x <= 11) {
        viewModeX = x;
        oneBrainwave = 0, towBrainwave = 0, shapeChange = x - 2;
    }
}

void AM3DSpectrumGLView::setdisplayState(int n) {
    // The row the selection writes: a combined display's is row 0 (rows 12 and 13 do not exist).
    const int row = view3d::elementRowOfSelection(n);
    if (row < 0) return;
    int values[kDisplayElements3D];
    for (int c = 0; c < kDisplayElements3D; ++c) values[c] = displayModeX[row][c];
    WaterfallBSControls* target = controls ? controls : waterfallBSControls();
    for (int c = 0; c < kDisplayElements3D; ++c) {
        if (target)
            target->setElementColumn(c, values[c]);
        else
            didplayMode(c, values[c]);
    }
}

void AM3DSpectrumGLView::didplayMode(int column, int state) {
    if (column < 0 || column >= kDisplayElements3D) return;
    if (shapeChange == 0 || shapeChange == 1) {
        for (auto& row : displayModeX) row[column] = state;
    } else if (shapeChange >= 2 && shapeChange <= 11) {
        displayModeX[shapeChange - 2][column] = state;
    }
}

// ---- [camera] ---------------------------------------------------------------------------------

void AM3DSpectrumGLView::setResetPositionX(int p) {
    platform::logf("viewModeX = %d state = %d  drawSWMain = %d \n", viewModeX, p, drawSWMain);
    TopNO = 0;
    if (const view3d::Preset* r = view3d::preset(p, viewModeX, drawSWMain)) {
        sphiA = r->sphiA, sthetaA = r->sthetaA, XpositionA = r->XpositionA, YpositionA = r->YpositionA;
        sdepthA = r->sdepthA;
        setLayout(*r);
        TopNO = r->TopNO;
    }
    setResetPositionXActive = 1;
}

void AM3DSpectrumGLView::setDemoNumberB(int b) {
    setDemoNumber3B = b;
    setDemoNumber3BDidChanged = 1;
    if (b <= 4)
        setResetPositionX(b);
    else if (b > 9)
        if (WaterfallBSControls* c = waterfallBSControls()) c->setDemoNumberBto3DBSC(b - 10);
    platform::logf("setResetPositionX %d", b);
}

void AM3DSpectrumGLView::setViewModeXX(float v) {
    Viwe_Mode_value = v;
    platform::logf("Viwe_Mode_value = %f\n", static_cast<double>(v));
}

void AM3DSpectrumGLView::setAutoStopX(int) {
    sthetaAuto = sphiAuto = 0;
    RotateSpeedUp_value = RotateSpeedDown_value = RotateSpeedLeft_value = RotateSpeedRight_value = 0;
    drawBSDefaultsizeRectaction();
}

void AM3DSpectrumGLView::setMoveModeX(int m) {
    if (m == 0 || m == 1) MoveModeX = m;
    if (m == 2 || m == 3) MoveModeX = 3;
}

// ---- [drawing settings] -----------------------------------------------------------------------

namespace {
// The scene's shading switch, only in this view's own context (never whatever is current).
void shadingIn(AM3DSpectrumGLView& view, int code) {
    if (view.context()) view.context()->runCurrent([code] { setDisplayn(code); });
}
}  // namespace

void AM3DSpectrumGLView::setDrawModeX(int d) {
    displayUnnMode = d;
    if (d == 3) {
        textureMode = 0;
        shadingIn(*this, 3);
    } else if (d == 4) {
        textureMode = 2;
        shadingIn(*this, 4);
    }
    platform::logf("setDrawModeX =%d \n", d);
    if (AM3DSpectrumGLView* outlet = viewA3D ? _gl3View : _glView) outlet->setNeedsDisplay(true);
}

void AM3DSpectrumGLView::setTextureModeX(int t) {
    if (t == 0 || t == 1) {
        textureMode = t;
        shadingIn(*this, 3);
        displayUnnMode = 3;
    } else if (t == 2 || t == 3) {
        textureMode = t;
        shadingIn(*this, 4);
        displayUnnMode = 4;
    }
    if (AM3DSpectrumGLView* outlet = viewA3D ? _gl3View : _glView) outlet->setNeedsDisplay(true);
}

void AM3DSpectrumGLView::setDisplaynX(int d) { shadingIn(*this, d); }

void AM3DSpectrumGLView::setDrawSurfaceLineX(int) { setOther(1); }

void AM3DSpectrumGLView::setDrawLargeGridX(int v) {
    fftp512Band = v != 0 ? 1 : 0;
    if (auto& hook = paneHooks().setFFTpoint) hook(v != 0 ? 2 : 1);
}

void AM3DSpectrumGLView::setimagePositionX(int v) { imagePosition = v; }

void AM3DSpectrumGLView::setLoadTextuerX(int) { platform::loadNibNamed("MainMenuB"); }

// ---- [speed] ----------------------------------------------------------------------------------

void AM3DSpectrumGLView::setDemoNumber2(int i) {
    num2 = i;
    platform::logf("setDemoNumber %d\n", i);
    const int rows = view3d::tploopOfSpeed(i, SampleSpeed.load());
    if (rows >= 0) {
        tlongE = i;
        tploop = rows;
    }
    platform::logf("tploop %d\n", tploop.load());
    setMovieSpeed();
}

void AM3DSpectrumGLView::setMovieSpeed() {
    ploopZZZ = ploop.load();
    auto& center = platform::NotificationCenter::defaultCenter();
    if (ploopSyncX.load() != 0 && OpenQT.load() > 0) center.post("setMovieSpeedNotification", this);
    center.post("setTimeSliderNowNotification", this);
}

// ---- [colours] --------------------------------------------------------------------------------

void AM3DSpectrumGLView::setColor(int) {
    colormodeX = 1;
    setNeedsDisplay(true);
}

float AM3DSpectrumGLView::getBackgroundColor(int index) const {
    return index >= 0 && index < 4 ? clear_rgbaB[index] : 0.0f;
}

void AM3DSpectrumGLView::setBackgroundColorA(int index, float value) {
    // Only the four components exist: any other index changes nothing, not even the count.
    if (index < 0 || index > 3) return;
    clear_rgbaB[index] = value;
    if (WinBSColor > 2) {
        if (index == 0) {
            background_ = platform::Color{clear_rgbaB[0], clear_rgbaB[1], clear_rgbaB[2], clear_rgbaB[3]};
            hasBackground_ = true;
            if (WaterfallBSControls* c = waterfallBSControls()) c->setBackgroundColorWellA(background_);
        }
        WinBSColor = 0;
    } else {
        WinBSColor += 1;
    }
}

void AM3DSpectrumGLView::setBackgroundColor(platform::Color c) {
    if (hasBackground_ && background_ == c) return;
    background_ = c;
    hasBackground_ = true;
    colormodeX = 0;
    clear_rgbaB[0] = static_cast<float>(c.red);
    clear_rgbaB[1] = static_cast<float>(c.green);
    clear_rgbaB[2] = static_cast<float>(c.blue);
    clear_rgbaB[3] = static_cast<float>(c.alpha);
    platform::logf("setBackgroundBSColor=%d\n", WinBSColor);
}
