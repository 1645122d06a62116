// The 2D waterfall's OpenGL surface.
// Sections: [globals] [shared instance and set-up] [settings] [camera] [background]
//           [events] [drawing] [profile] [redraw]
#include "desktop/spectrum2d/AM2DSpectrumGLView.h"

#include <GL/gl.h>

#include <cmath>
#include <iterator>

#include "desktop/acquisition/AMSerialPort.h"
#include "desktop/acquisition/globals.h"
#include "desktop/analysis/globals.h"
#include "desktop/brainstate/globals.h"
#include "desktop/display-kit/frame_rate.h"
#include "desktop/display-kit/pane_hooks.h"
#include "desktop/document/window_state.h"
#include "desktop/network/globals.h"
#include "desktop/spectrum2d/AM2DSpectrumAppController.h"
#include "desktop/spectrum2d/scene_kit.h"
#include "desktop/spectrum2d/scene_rules.h"
#include "platform/foundation/log.h"
#include "platform/foundation/notification.h"

// ---- [globals] ------------------------------------------------------------------------------

float clear_rgbaA[4] = {0, 0, 0, 0};
int WinColor = 0;
int stereoView = 0;
int smozeloop = 0;
int setDemoNumber2DA = 0, setDemoNumber2DDidChanged = 0;
int setDemoNumber2B = 0, setDemoNumber2BDidChanged = 0;
int setdisplayStateFirstTime = 0;
int cInt = 0;
double FPSXXnewwaveZ = 0;

namespace {

// All 2D surfaces share one frame-rate meter.
displaykit::FrameRateMeter& meter() {
    static displaykit::FrameRateMeter m;
    return m;
}

// History speed index -> samples between rows, in units of SampleSpeed / 120.
constexpr int kSpeedFactor[16] = {4, 4, 4, 16, 32, 64, 128, 128, 128, 128, 128, 128, 128, 128, 128, 128};

// Set while setDrawModeX and setTextureModeX hand a mode to a connected surface, so that
// the two cannot ask each other without end.
bool exchangingModes = false;

}  // namespace

// ---- [shared instance and set-up] -------------------------------------------------------------

AM2DSpectrumGLView::AM2DSpectrumGLView(platform::Rect frame) : OpenGLView(frame) {
    platform::logText("initWithFrame\n");
    setdisplayStateFirstTime = 0;
}

AM2DSpectrumGLView::AM2DSpectrumGLView(platform::Rect frame, DerivedProfile) : OpenGLView(frame) {
    platform::logText("initWithFrame\n");
}

AM2DSpectrumGLView& AM2DSpectrumGLView::sharedAM2DSpectrumGLView() {
    static AM2DSpectrumGLView* view = new AM2DSpectrumGLView;  // never shown, kept for the process
    return *view;
}

void AM2DSpectrumGLView::initGL() {
    glEnable(GL_DEPTH_TEST);
    glShadeModel(GL_SMOOTH);
    AM2DSpectrum& model = AM2DSpectrum::sharedAM2DSpectrum();
    model.mainNewaveZ();
    model.gonZ();
    positionZX = 1;
    setPositionZ(1);
    setTextureModeX(0);
    setDisplaynZ(3);
    displayUnnMode = 3;
    oneBrainwave = 1;
    drawSW = 0;
    model.setSizenZ(3);
    PColor_value = FColor_value = 1.0f;
    platform::logText("initGL 2Dwaterfall\n");
    setDemoNumber(num);
}

void AM2DSpectrumGLView::initDisplay() {
    for (auto& row : displayMode2DX)
        for (int c = 0; c < kDisplayElements2D; ++c)
            row[c] = (c <= 1 || c == 4 || c == 5 || c == 9 || c == 11) ? 1 : 0;
    setBackgroundColorA(3, 1.0f);
    setBackgroundColorA(2, 0.897959f);
    setBackgroundColorA(1, 0.652981f);
    setBackgroundColorA(0, 0.543744f);
}

// ---- [settings] -----------------------------------------------------------------------------

void AM2DSpectrumGLView::setDemoNumber(int n) {
    platform::logf("setDemoNumberAM2Dspectrum=%d\n", n);
    num = n;
    if (n >= 0 && n <= 11) oneBrainwave = n + 1;
    setViewX(num);
    setPositionZ(positionZX);
    // A selection outside the 12-row table has no element row to push.
    if (setdisplayStateFirstTime == 1 && n >= 0 && n <= 11) setdisplayState(num);
    setdisplayStateFirstTime = 1;
}

void AM2DSpectrumGLView::setDemoNumber2(int s) {
    num2 = s;
    platform::logf("setDemoNumber %d\n", s);
    const int a = SampleSpeed.load() / 120;
    if (s >= 0 && s <= 15) {
        tlongE = s;
        tploop = a * kSpeedFactor[s];
    }
    platform::logf("setDemoNumber2 tploop %d\n", tploop.load());
    setMovieSpeed();
}

void AM2DSpectrumGLView::setMovieSpeed() {
    ploopZZZ = ploop.load();
    platform::logf("setMovieSpeed = %d", ploopZZZ.load());
    auto& center = platform::NotificationCenter::defaultCenter();
    if (ploopSyncX.load() != 0 && OpenQT.load() > 0) center.post("setMovieSpeedNotification", this);
    center.post("setTimeSliderNowNotification", this);
}

void AM2DSpectrumGLView::setDemoNumberA(int n) {
    setDemoNumber2DA = n;
    setDemoNumber2DDidChanged = 1;
}

void AM2DSpectrumGLView::setDemoNumberB(int n) {
    setDemoNumber2B = n;
    setDemoNumber2BDidChanged = 1;
    if (n <= 3)
        setResetPositionX(n);
    else if (n >= 10)
        AM2DSpectrumAppController::sharedAM2DSpectrumAppController().setDemoNumberBto3DC(n - 10);
}

void AM2DSpectrumGLView::setViewX(int v) {
    if (v >= 0 && v <= 11) shapeChange = v;
}

void AM2DSpectrumGLView::didplayMode(int column, int state) {
    if (column == 11) Chigh = state;
    if (shapeChange >= 0 && shapeChange <= 11 && column >= 0 && column < kDisplayElements2D)
        displayMode2DX[shapeChange][column] = state;
}

void AM2DSpectrumGLView::setdisplayState(int row) {
    if (row < 0 || row > 11) return;
    AM2DSpectrumAppController::sharedAM2DSpectrumAppController().setElementRow(displayMode2DX[row]);
}

void AM2DSpectrumGLView::setDrawModeX(int mode) {
    displayUnnMode = mode;
    AM2DSpectrumGLView* other = viewA2D ? _gl2View : _glView;
    if (mode == 3 && other && !exchangingModes) {
        exchangingModes = true;
        other->setTextureModeX(0);
        exchangingModes = false;
        other->setNeedsDisplay(true);
    }
}

void AM2DSpectrumGLView::setTextureModeX(int mode) {
    AM2DSpectrumGLView* other = viewA2D ? _gl2View : _glView;
    if (mode == 0 || mode == 1) {
        textureMode = mode;
        // Only in this view's own context: never into whatever context is current.
        if (context()) context()->runCurrent([] { setDisplaynZ(3); });
        displayUnnMode = 3;
        if (other && !exchangingModes) {
            exchangingModes = true;
            other->setDrawModeX(3);
            exchangingModes = false;
        }
    }
    if (other) other->setNeedsDisplay(true);
}

void AM2DSpectrumGLView::setDrawSurfaceLineX(int) { setOtherZ(1); }

void AM2DSpectrumGLView::setDrawLargeGridX(int on) {
    fftp512Band = on != 0 ? 1 : 0;
    if (auto& hook = paneHooks().setFFTpoint) hook(on != 0 ? 2 : 1);
}

// ---- [camera] ---------------------------------------------------------------------------------

void AM2DSpectrumGLView::setTargets(int p, bool reset) {
    scene2d::CameraPreset c{};
    if (!scene2d::cameraPreset(p, oneBrainwave == 1 || oneBrainwave == 2, reset, c)) return;
    sphiA = c.sphi;
    sthetaA = c.stheta;
    XpositionA = c.x;
    YpositionA = c.y;
    sdepthA = c.depth;
}

void AM2DSpectrumGLView::setPositionZ(int p) {
    positionZX = p;
    setTargets(p, false);
    setResetPositionXActive = 1;
}

void AM2DSpectrumGLView::setResetPositionX(int p) {
    positionZX = p;
    setTargets(p, true);
    // The extra draw runs in this view's own context, made current for it; a view that
    // has none yet (the shared instance) skips it.
    if (context()) {
        const DisplayArgs2D a = displayArgs(sphiA, sthetaA, XpositionA, YpositionA, sdepthA);
        context()->runCurrent([this, &a] { drawModel(a); });
    }
    setResetPositionXActive = 1;
}

// ---- [background] -----------------------------------------------------------------------------

void AM2DSpectrumGLView::setBackgroundColor(platform::Color c) {
    if (backgroundColor_ && *backgroundColor_ == c) return;
    backgroundColor_ = c;
    colormodeX = 0;
    clear_rgbaA[0] = static_cast<float>(c.red);
    clear_rgbaA[1] = static_cast<float>(c.green);
    clear_rgbaA[2] = static_cast<float>(c.blue);
    clear_rgbaA[3] = static_cast<float>(c.alpha);
    platform::logf("setBackgroundColor=%d\n", WinColor);
}

void AM2DSpectrumGLView::setBackgroundColorA(int index, float value) {
    if (index >= 0 && index < 4) clear_rgbaA[index] = value;
    // Blocks of four calls, red last: the fourth call completes the colour.
    if (WinColor > 2) {
        if (index == 0) {
            backgroundColor_ =
                platform::Color{clear_rgbaA[0], clear_rgbaA[1], clear_rgbaA[2], clear_rgbaA[3]};
            AM2DSpectrumAppController::sharedAM2DSpectrumAppController().setBackgroundColorWellA(
                *backgroundColor_);
        }
        WinColor = 0;
    } else {
        WinColor += 1;
    }
}

float AM2DSpectrumGLView::getBackgroundColor(int index) const {
    return index >= 0 && index < 4 ? clear_rgbaA[index] : 0.0f;
}

// ---- [events] ---------------------------------------------------------------------------------

void AM2DSpectrumGLView::keyDown(const platform::Event& e) {
    int b = 0;
    unsigned mask = 0;
    struct Modifier {
        unsigned mask;
        int code;
        const char* line;
    };
    static constexpr Modifier kModifiers[] = {
        {platform::NSCommandKeyMask, 2, "NSCommandKeyMask = %d\n"},
        {platform::NSControlKeyMask, 3, "NSControlKeyMask = %d\n"},
        {platform::NSAlternateKeyMask, 4, "NSAlternateKeyMask = %d\n"},
        {platform::NSShiftKeyMask, 1, "NSShiftKeyMask = %d\n"},
    };
    for (const Modifier& m : kModifiers)
        if (e.modifierFlags & m.mask) {
            platform::logf(m.line, static_cast<int>(m.mask));
            b = m.code;
            mask = m.mask;
        }
    getKey(e.keyCode, mask);
    const int code = b * 1000 + e.keyCode;
    AMSerialPort::sharedAMSerialPort().putIntToBuffer(0, ploop.load(), code);
    keyMarked(code);
}

void AM2DSpectrumGLView::keyUp(const platform::Event& e) {
    struct Modifier {
        unsigned mask;
        const char* line;
    };
    static constexpr Modifier kModifiers[] = {
        {platform::NSCommandKeyMask, "NSCommandKeyMask = %d\n"},
        {platform::NSControlKeyMask, "NSControlKeyMask = %d\n"},
        {platform::NSAlternateKeyMask, "NSAlternateKeyMask = %d\n"},
        {platform::NSShiftKeyMask, "NSShiftKeyMask = %d\n"},
    };
    for (const Modifier& m : kModifiers)
        if (e.modifierFlags & m.mask) platform::logf(m.line, static_cast<int>(m.mask));
}

void AM2DSpectrumGLView::getKey(int keyCode, unsigned mask) {
    cInt = keyCode;
    moveCamera(keyCode, mask);
}

void AM2DSpectrumGLView::moveCamera(int keyCode, unsigned mask) {
    if (mask == platform::NSShiftKeyMask) {
        if (keyCode == platform::kVK_DownArrow) sdepth += 1;
        if (keyCode == platform::kVK_UpArrow) sdepth -= 1;
        return;
    }
    if (keyCode == platform::kVK_LeftArrow) Xposition -= 1;
    if (keyCode == platform::kVK_RightArrow) Xposition += 1;
    if (keyCode == platform::kVK_DownArrow) Yposition -= 1;
    if (keyCode == platform::kVK_UpArrow) Yposition += 1;
}

void AM2DSpectrumGLView::mouseDown(const platform::Event& e) {
    mouse_down = 1;
    mouseDragged(e);
}

void AM2DSpectrumGLView::mouseDragged(const platform::Event& e) {
    const platform::Point p = convertFromWindow(e.locationInWindow);
    mouse_pos = {p.x, -p.y};
    ++mouse_down_count;
}

void AM2DSpectrumGLView::mouseUp(const platform::Event&) {
    mouse_down = 0;
    mouse_down_count = 0;
}

void AM2DSpectrumGLView::magnifyWithEvent() { platform::logText("magnifyWithEvent\n"); }
void AM2DSpectrumGLView::rotateWithEvent() { platform::logText("rotateWithEvent\n"); }
void AM2DSpectrumGLView::swipeWithEvent() { platform::logText("swipeWithEvent\n"); }

// ---- [drawing] --------------------------------------------------------------------------------

DisplayArgs2D AM2DSpectrumGLView::displayArgs(float sph, float sthet, float x, float y, float depth) const {
    DisplayArgs2D a;
    a.oneBrain = oneBrainwave;
    a.towBrain = 0;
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
    a.PColor = PColor_value;
    a.FColor = FColor_value;
    a.startFrequency = StartFrequencyXX;
    a.Coherencehigh = Chigh;
    return a;
}

void AM2DSpectrumGLView::drawPass() {
    int& step = glideStep();
    if (setResetPositionXActive == 0) {
        drawModel(displayArgs(sphi, stheta, Xposition, Yposition, sdepth));
        return;
    }
    if (step <= 9) {
        const int s = step;
        auto glide = [s](float c, float target) {
            return static_cast<float>(c + (static_cast<double>(target) - c) / 10.0 * s);
        };
        drawModel(displayArgs(glide(sphi, sphiA), glide(stheta, sthetaA), glide(Xposition, XpositionA),
                              glide(Yposition, YpositionA), glide(sdepth, sdepthA)));
        ++step;
    } else {
        drawModel(displayArgs(sphi, stheta, Xposition, Yposition, sdepth));
    }
    if (step == 10) {
        setResetPositionXActive = 0;
        step = 0;
        sphi = sphiA;
        stheta = sthetaA;
        Xposition = XpositionA;
        Yposition = YpositionA;
        sdepth = sdepthA;
    }
}

// ---- [profile] of the 2D waterfall ----------------------------------------------------------

void AM2DSpectrumGLView::reshapeModel(int width, int height) { myReshapeXnZ(width, height); }

void AM2DSpectrumGLView::applyRequests() {
    if (setDemoNumber2DDidChanged) {
        setDemoNumber(setDemoNumber2DA);
        AM2DSpectrumAppController::sharedAM2DSpectrumAppController().setDemoNumberAto3DC(setDemoNumber2DA);
        setDemoNumber2DDidChanged = 0;
    }
    if (setDemoNumber2BDidChanged) {
        setDemoNumberB(setDemoNumber2B);
        setDemoNumber2BDidChanged = 0;
    }
}

void AM2DSpectrumGLView::measureFrame() { FPSXXnewwaveZ = meter().frame(); }

void AM2DSpectrumGLView::setClearColor() {
    if (colormodeX != 0 || !backgroundColor_)
        glClearColor(clear_rgbaA[0], clear_rgbaA[1], clear_rgbaA[2], clear_rgbaA[3]);
    else
        glClearColor(static_cast<float>(backgroundColor_->red), static_cast<float>(backgroundColor_->green),
                     static_cast<float>(backgroundColor_->blue), static_cast<float>(backgroundColor_->alpha));
}

bool AM2DSpectrumGLView::stereo() const { return stereoView != 0; }

void AM2DSpectrumGLView::beforePasses() {
    Chigh = 1;
    FirstOne2D = stereo() ? 1 : 3;
}

void AM2DSpectrumGLView::drawModel(const DisplayArgs2D& a) { AM2DSpectrum::sharedAM2DSpectrum().displayUnnZ(a); }

int& AM2DSpectrumGLView::glideStep() { return smozeloop; }

// ---- [redraw] -------------------------------------------------------------------------------

void AM2DSpectrumGLView::prepareContent() { applyRequests(); }

const void* AM2DSpectrumGLView::renderLane() const {
    static const char lane = 0;
    return initialised ? &lane : nullptr;
}

void AM2DSpectrumGLView::drawRect(platform::Rect) {
    const double width = bounds().size.width, height = bounds().size.height;
    reshapeModel(static_cast<int>(width), static_cast<int>(height));
    glShadeModel(GL_SMOOTH);
    glViewport(0, 0, static_cast<int>(width), static_cast<int>(height));
    if (!initialised) {
        initialised = true;
        initGL();
    }
    measureFrame();
    setClearColor();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const scenekit::LabelSheet labels;
    const bool two = stereo();
    const int half = static_cast<int>(width / 2.0);
    if (two) glViewport(0, 0, half, static_cast<int>(height));

    // Mouse rotation: a quarter degree per point dragged since the previous redraw.
    if (mouse_down) {
        if (mouse_down_count <= 1) {
            downX = static_cast<int>(mouse_pos.x);
            downY = static_cast<int>(mouse_pos.y);
        }
        sphi += static_cast<float>((mouse_pos.x - downX) / 4);
        stheta += static_cast<float>((downY - mouse_pos.y) / 4);
        downX = static_cast<int>(mouse_pos.x);
        downY = static_cast<int>(mouse_pos.y);
    }
    forceCamera();
    // The phone's rotation and band values drive the camera while it says so.
    if (XYZiPhoneX == 1 || XYZiPhoneX == 3) {
        sphi = XSlider_valueX - 122 + 90;
        stheta = static_cast<float>(YSlider_valueX - 122 + 44.5);
    }
    if (ABCiPhoneX == 1 || ABCiPhoneX == 3) {
        Yposition = static_cast<float>((128.0 - EyedeltaLSlider_valueX) / 2.0 - 3.0);
        Xposition = static_cast<float>((EyedeltaHSlider_valueX - 128.0) / 2.0 - 2.0);
        sdepth = static_cast<float>(ThetaLSlider_valueX - 128.0 + 123.75);
    }
    beforePasses();
    drawPass();
    if (two) {
        glViewport(half, 0, half, static_cast<int>(height));
        FirstOne2D = 0;
        drawPass();
    }
    glFinish();
}
