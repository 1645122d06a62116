// The sound waterfall's view.
// Sections: [globals] [shared instance and set-up] [source and settings] [camera]
//           [background colours] [sound brain-state entry] [keys] [redraw]
#include "desktop/sound-waterfall/AM2DSpectrumSoundGLView.h"

#include <GL/gl.h>

#include <algorithm>

#include "desktop/acquisition/AMSerialPort.h"
#include "desktop/analysis/globals.h"
#include "desktop/display-kit/frame_rate.h"
#include "desktop/document/window_state.h"
#include "desktop/sound-input/sound_lists.h"
#include "desktop/sound-waterfall/AM2DSpectrumSound.h"
#include "desktop/sound-waterfall/AM2DSpectrumSoundAppController.h"
#include "desktop/sound-waterfall/globals.h"
#include "desktop/sound-waterfall/key_marks.h"
#include "platform/foundation/log.h"
#include "platform/foundation/notification.h"

// ---- [globals] ------------------------------------------------------------------------------

int SpectrumSoundLOGX = 0;
int NoteLabelX = 0;
int displayUnnModeX = 3, textureModeX = 0, RunTextureXSound = 0;
float PColor_valueX = 1.0f, FColor_valueX = 1.0f;
int StartFrequencyXXX = 0;
float clear_rgbaASound[4][12] = {};
int forGL = 0, WinColorSound = 0, smozeloopSound = 0, positionZZSound = 0;
double FPSXXnewwaveZSound = 0;
int setDemoNumber2DASound = 0, setDemoNumber2DDidChangedSound = 0;
int setDemoNumber2BSound = 0, setDemoNumber2BDidChangedSound = 0;

namespace {

// All sound waterfall views share one frame-rate meter: it measures their redraws together.
displaykit::FrameRateMeter& meter() {
    static displaykit::FrameRateMeter m;
    return m;
}

}  // namespace

// ---- [shared instance and set-up] -----------------------------------------------------------

AM2DSpectrumSoundGLView::AM2DSpectrumSoundGLView(platform::Rect frame)
    : AM2DSpectrumGLView(frame, DerivedProfile{}) {}

AM2DSpectrumSoundGLView& AM2DSpectrumSoundGLView::sharedAM2DSpectrumSoundGLView() {
    static AM2DSpectrumSoundGLView* view = new AM2DSpectrumSoundGLView;  // never shown, kept for the process
    return *view;
}

void AM2DSpectrumSoundGLView::initGL() {
    // The 2D waterfall's set-up builds the colour ramps the sound surfaces are coloured from.
    AM2DSpectrumGLView::sharedAM2DSpectrumGLView().initGL();
    glEnable(GL_DEPTH_TEST);
    glShadeModel(GL_SMOOTH);
    AM2DSpectrumSound& model = AM2DSpectrumSound::sharedAM2DSpectrumSound();
    model.mainNewaveZ();
    positionZX = 1;
    setPositionZ(1);
    setDisplaynZSound(3);
    oneBrainwave = 1;
    drawSW = 0;
    model.setSizenZ(3);
    platform::logText("initGL 2Dwaterfall Sound\n");
    setDemoNumber(num);
}

void AM2DSpectrumSoundGLView::initDisplay() {
    // The launch reset also clears the EEG waterfall's window count, which nothing has
    // raised yet at this point of the launch.
    Open3DWaterFall = 0;
    Chigh = 1;
    static constexpr int kElements[12] = {1, 1, 0, 0, 1, 1, 0, 0, 0, 1, 0, 0};
    for (int w = 0; w < 12; ++w) {
        for (int e = 0; e < 12; ++e) displayMode2DXSound[e][w] = kElements[e];
        setBackgroundColorA(3, 1.0f, w);
        setBackgroundColorA(2, 0.897959f, w);
        setBackgroundColorA(1, 0.652981f, w);
        setBackgroundColorA(0, 0.543744f, w);
        boundsWaterFallSound[w] = {400, 400, 655, 552};
    }
}

// ---- [source and settings] ----------------------------------------------------------------

void AM2DSpectrumSoundGLView::setDemoNumber(int index) {
    platform::logf("setDemoNumberAM2Dspectrum=%d\n", index);
    num = index;
    if (index >= 0 && index <= 11) oneBrainwave = index + 1;
    setPositionZ(positionZX);
}

void AM2DSpectrumSoundGLView::setDemoNumberA(int index) {
    setDemoNumber2DASound = index;
    setDemoNumber2DDidChangedSound = 1;
}

void AM2DSpectrumSoundGLView::setDemoNumberB(int mode) {
    setDemoNumber2BSound = mode;
    setDemoNumber2BDidChangedSound = 1;
    if (mode >= 0 && mode <= 3)
        setResetPositionX(mode);
    else if (mode >= 10)
        AM2DSpectrumSoundAppController::sharedAM2DSpectrumSoundAppController().setDemoNumberBto3DC(mode - 10);
}

void AM2DSpectrumSoundGLView::setDemoNumber2(int index) {
    num2 = index;
    if (soundlists::validFFTListIndex(index)) tlongESound = index;
    platform::logf("setDemoNumber %d\n", index);
    platform::logf("setDemoNumber2 tploop %d\n", index);
}

void AM2DSpectrumSoundGLView::setViewX(int variant) {
    if (variant >= 0 && variant <= 11) shapeChange = variant;
}

void AM2DSpectrumSoundGLView::setRunTextureX(int v) { RunTextureXSound = v; }

void AM2DSpectrumSoundGLView::redrawOutlet() {
    AM2DSpectrumGLView* outlet = viewA2D ? _gl2View : _glView;
    if (outlet) outlet->setNeedsDisplay(true);
}

void AM2DSpectrumSoundGLView::setDrawModeX(int mode) {
    displayUnnModeX = mode;
    if (mode == 3) redrawOutlet();
}

void AM2DSpectrumSoundGLView::setTextureModeX(int mode) {
    if (mode == 0 || mode == 1) {
        textureModeX = mode;
        // Only in this view's own context: never into whatever context is current.
        if (context()) context()->runCurrent([] { setDisplaynZSound(3); });
        displayUnnModeX = 3;
    }
    redrawOutlet();
}

void AM2DSpectrumSoundGLView::setColor() {
    colormodeX = 1;
    setNeedsDisplay(true);
}

void AM2DSpectrumSoundGLView::setPeakNumberX(int n) { setPeakModeXSound = n; }

void AM2DSpectrumSoundGLView::setPeakSizeX(int tag) {
    if (tag == 3) {
        ShowPeakLineSound = 1;
    } else if (tag >= 0 && tag <= 2) {
        setPeakSizeXSound = tag;
        ShowPeakLineSound = 0;
    }
}

void AM2DSpectrumSoundGLView::setPowerGainX(int index) {
    static constexpr int kSteps[7] = {0, 1, 5, 6, 7, 8, 9};
    if (index >= 0 && index <= 6) setGain1NumberSound = kSteps[index];
}

void AM2DSpectrumSoundGLView::setPeakMaterialX(int material) { setTopMaterialXSound = material; }
void AM2DSpectrumSoundGLView::setWaterFallMaterialX(int material) { setMaterialXSound = material; }

void AM2DSpectrumSoundGLView::setDrawSurfaceLineX(int flag) {
    gridZSound = flag != 0 ? 128 : 64;
    AM2DSpectrumSound::sharedAM2DSpectrumSound().initPositionZ();
    platform::NotificationCenter::defaultCenter().post("setFFTPointPopupNotification", this);
}

void AM2DSpectrumSoundGLView::setDrawLargeGridX(int on) { Draw2DBothsideSound = on; }

void AM2DSpectrumSoundGLView::setSpectrumSoundLOGX(int value) {
    SpectrumSoundLOGX = value;
    platform::logf("SpectrumSoundLOGX =%d  \n", value);
}

void AM2DSpectrumSoundGLView::didplayMode(int row, int window, int state) {
    Chigh = 1;
    platform::logf("Chigh = %d shapeChange =%d newNum =%d  WinodwNumber =%d state =%d \n", Chigh, shapeChange,
                   row, window, state);
}

// ---- [camera] -------------------------------------------------------------------------------

void AM2DSpectrumSoundGLView::setPositionZ(int preset) {
    positionZZSound = preset;
    AM2DSpectrumGLView::setPositionZ(preset);
}

// ---- [background colours] -------------------------------------------------------------------

float AM2DSpectrumSoundGLView::getBackgroundColor(int component, int window) const {
    return component >= 0 && component < 4 && window >= 0 && window < 12 ? clear_rgbaASound[component][window]
                                                                         : 0.0f;
}

void AM2DSpectrumSoundGLView::setBackgroundColorA(int component, float value, int window) {
    const bool inside = component >= 0 && component < 4 && window >= 0 && window < 12;
    if (inside) clear_rgbaASound[component][window] = value;
    if (WinColorSound > 2) {
        if (component == 0 && inside)
            backgroundColor_ = platform::Color{clear_rgbaASound[0][window], clear_rgbaASound[1][window],
                                               clear_rgbaASound[2][window], clear_rgbaASound[3][window]};
        WinColorSound = -1;
    }
    ++WinColorSound;
}

void AM2DSpectrumSoundGLView::setBackgroundColor(platform::Color c, int window) {
    if (backgroundColor_ && *backgroundColor_ == c) return;
    backgroundColor_ = c;
    colormodeX = 0;
    if (window >= 0 && window < 12) {
        clear_rgbaASound[0][window] = static_cast<float>(c.red);
        clear_rgbaASound[1][window] = static_cast<float>(c.green);
        clear_rgbaASound[2][window] = static_cast<float>(c.blue);
        clear_rgbaASound[3][window] = static_cast<float>(c.alpha);
    }
    platform::logf("setBackgroundColor=%d\n", WinColorSound);
}

// ---- [sound brain-state entry] --------------------------------------------------------------

void AM2DSpectrumSoundGLView::waven3DBSSoundQC(int m) {
    // Selection 3, 4 or 7 with its shape one less; start bin 0, normal coherence, linear.
    int selection = 0;
    switch (m) {
        case 0: selection = 3; break;
        case 1: selection = 4; break;
        case 4: selection = 7; break;
        default: return;
    }
    AM2DSpectrumSound::sharedAM2DSpectrumSound().wavenZ(selection, selection - 1, 0, 0, 0);
}

// ---- [keys] ---------------------------------------------------------------------------------

void AM2DSpectrumSoundGLView::getKey(int keyCode, unsigned mask) {
    cIntSound = keyCode;
    moveCamera(keyCode, mask);
}

void AM2DSpectrumSoundGLView::keyMarked(int code) {
    const char c = static_cast<char>(convertIntToASCIISound(code));
    AMSerialPort::sharedAMSerialPort().putCHtoCurrentPort(&c);
}

// ---- [redraw] -------------------------------------------------------------------------------

DisplayArgs2D AM2DSpectrumSoundGLView::displayArgs(float sph, float sthet, float x, float y, float depth) const {
    DisplayArgs2D a = AM2DSpectrumGLView::displayArgs(sph, sthet, x, y, depth);
    a.displayUnn = displayUnnModeX;
    a.texture = textureModeX;
    a.RunTexture = RunTextureXSound;
    a.PColor = PColor_valueX;
    a.FColor = FColor_valueX;
    a.startFrequency = StartFrequencyXXX;
    a.scallM = SpectrumSoundLOGX;
    return a;
}

void AM2DSpectrumSoundGLView::reshapeModel(int width, int height) { myReshapeXnZSound(width, height); }

void AM2DSpectrumSoundGLView::applyRequests() {
    if (setDemoNumber2DDidChangedSound) {
        setDemoNumber(setDemoNumber2DASound);
        AM2DSpectrumSoundAppController::sharedAM2DSpectrumSoundAppController().setDemoNumberAto3DC(
            setDemoNumber2DASound);
        setDemoNumber2DDidChangedSound = 0;
    }
    if (setDemoNumber2BDidChangedSound) {
        setDemoNumberB(setDemoNumber2BSound);
        setDemoNumber2BDidChangedSound = 0;
    }
}

void AM2DSpectrumSoundGLView::measureFrame() { FPSXXnewwaveZSound = meter().frame(); }

void AM2DSpectrumSoundGLView::setClearColor() {
    if (colormodeX == 0 && backgroundColor_) {
        glClearColor(static_cast<float>(backgroundColor_->red), static_cast<float>(backgroundColor_->green),
                     static_cast<float>(backgroundColor_->blue), static_cast<float>(backgroundColor_->alpha));
        return;
    }
    const int w = std::clamp(forGL, 0, 11);
    glClearColor(clear_rgbaASound[0][w], clear_rgbaASound[1][w], clear_rgbaASound[2][w], clear_rgbaASound[3][w]);
}

void AM2DSpectrumSoundGLView::forceCamera() {
    if (gridZSound.load() != 128) return;
    if (oneBrainwave == 1) {
        Yposition = 10;
        Xposition = -2;
        sdepth = 225;
    } else if (oneBrainwave == 3 || oneBrainwave == 4 || oneBrainwave == 7) {
        Yposition = 9;
        Xposition = 2;
        sdepth = 145.75f;
    }
}

void AM2DSpectrumSoundGLView::drawModel(const DisplayArgs2D& a) {
    AM2DSpectrumSound::sharedAM2DSpectrumSound().displayUnnZ(a);
}

int& AM2DSpectrumSoundGLView::glideStep() { return smozeloopSound; }
