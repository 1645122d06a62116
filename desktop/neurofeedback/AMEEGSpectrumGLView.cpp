// The threshold-training view.
// Sections: [frame-rate meter] [camera presets] [set-up] [settings] [camera] [background]
//           [events] [drawing]
#include "desktop/neurofeedback/AMEEGSpectrumGLView.h"

#include <GL/gl.h>

#include "desktop/analysis/globals.h"
#include "desktop/display-kit/frame_rate.h"
#include "desktop/document/window_state.h"
#include "platform/appkit/interface.h"
#include "platform/foundation/log.h"

// ---- [frame-rate meter] ---------------------------------------------------------------------

namespace {

displaykit::FrameRateMeter& meter() {
    static displaykit::FrameRateMeter m;
    return m;
}

}  // namespace

double mtimeatNewwaveZZ() { return displaykit::FrameRateMeter::now(); }
double filteratnewwaveZ(double input, double* state) {
    return displaykit::FrameRateMeter::filter(input, state);
}
double displayFPSnewwaveZE() { return meter().frame(); }

// ---- [camera presets] -----------------------------------------------------------------------

namespace {

// Presets 0..3 of the two-element layouts (1, 2) and of the one-element layouts (3..8).
constexpr TrainingCamera kPairPresets[4] = {{90, 0, -2, -32, 126.75f},
                                            {89.75f, 44.5f, -2, -6, 108.75f},
                                            {60.25f, 52.25f, -6, 6, 106.75f},
                                            {122.25f, 52.75f, 8, 4, 110.75f}};
constexpr TrainingCamera kSinglePresets[4] = {{90, 0, -2, -32, 126.75f},
                                              {89.5f, 56.25f, 2, -2, 74.75f},
                                              {60.25f, 52.25f, 2, 6, 78.75f},
                                              {123, 51.75f, -2, 6, 78.75f}};

// Preset clear colours: black, red, green, blue, all transparent.
constexpr float kPresetClear[4][4] = {{0, 0, 0, 0}, {1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};

}  // namespace

std::optional<TrainingCamera> trainingCameraPreset(int layout, int preset) {
    if (preset < 0 || preset > 3) return std::nullopt;
    return layout == 1 || layout == 2 ? kPairPresets[preset] : kSinglePresets[preset];
}

// ---- [set-up] -------------------------------------------------------------------------------

AMEEGSpectrumGLView::AMEEGSpectrumGLView(platform::Rect frame) : OpenGLView(frame) {
    sounds.setNotificationObject(this);
}

AMEEGSpectrumGLView& AMEEGSpectrumGLView::sharedAMEEGSpectrumGLView() {
    static auto* view = new AMEEGSpectrumGLView;  // never shown, kept for the process
    return *view;
}

void AMEEGSpectrumGLView::initGL() {
    processFunc_ = false;
    viewModeX = 0;
    setDemoNumber(0);
    positionZX = 1;
    setPositionZ(1);
    sceneDisplayMode_ = 3;
    displayUnnMode = 3;
    oneBrainwave = 1;
    textureMode = 1;
    drawSW = 0;
    fftp512Band = 0;
    PColor_valueZE = FColor_valueZE = 1.0f;
}

// ---- [settings] -----------------------------------------------------------------------------

void AMEEGSpectrumGLView::setDemoNumber(int n) {
    num = n;
    if (n >= 0 && n <= 7) oneBrainwave = viewModeX = n + 1;
}

void AMEEGSpectrumGLView::setColor(int n) {
    if (n < 0 || n > 3) return;
    presetClear_ = n;
    colormodeX = 1;
    setNeedsDisplay(true);
}

void AMEEGSpectrumGLView::setDrawModeX(int mode) {
    sceneDisplayMode_ = mode;
    displayUnnMode = mode;
    if (mode == 3) textureMode = 1;
    setNeedsDisplay(true);
}

void AMEEGSpectrumGLView::setTextureModeX(int mode) {
    if (mode == 0 || mode == 1) {
        textureMode = mode;
        sceneDisplayMode_ = 3;
        displayUnnMode = 3;
    }
    setNeedsDisplay(true);
}

void AMEEGSpectrumGLView::setDrawLargeGridX(int on) { fftp512Band = on != 0 ? 1 : 0; }

void AMEEGSpectrumGLView::setleftMaxX(float v) { leftMax_value = v; }
void AMEEGSpectrumGLView::setleftMinX(float v) { leftMin_value = v; }
void AMEEGSpectrumGLView::setrightMaxX(float v) { rightMax_value = v; }
void AMEEGSpectrumGLView::setrightMinX(float v) { rightMin_value = v; }
void AMEEGSpectrumGLView::setsessionlength(int v) { sessionlength = v; }
void AMEEGSpectrumGLView::setselectProtocol(int v) { selectProtocolX = v; }
void AMEEGSpectrumGLView::setselectHemisphericMode(int v) { selectHemisphericModeX = v; }

namespace {

void setCustomEdge(int& edge, const char* name, int v) {
    edge = v;
    platform::logf(" %s = %d\n", name, v);
}

}  // namespace

void AMEEGSpectrumGLView::setCostum1LowF(int v) { setCustomEdge(Costum1LowF, "Costum1LowF", v); }
void AMEEGSpectrumGLView::setCostum2LowF(int v) { setCustomEdge(Costum2LowF, "Costum2LowF", v); }
void AMEEGSpectrumGLView::setCostum3LowF(int v) { setCustomEdge(Costum3LowF, "Costum3LowF", v); }
void AMEEGSpectrumGLView::setCostum1High(int v) { setCustomEdge(Costum1High, "Costum1High", v); }
void AMEEGSpectrumGLView::setCostum2High(int v) { setCustomEdge(Costum2High, "Costum2High", v); }
void AMEEGSpectrumGLView::setCostum3High(int v) { setCustomEdge(Costum3High, "Costum3High", v); }

// ---- [stages and sounds] ----------------------------------------------------------------------

void AMEEGSpectrumGLView::setEEGSpectrumX(int) {
    platform::loadNibNamed(neurofeedback::beginTrainingStage(true));
}
void AMEEGSpectrumGLView::setEEGSpectrum1X(int) {
    platform::loadNibNamed(neurofeedback::beginTrainingStage(false));
}
void AMEEGSpectrumGLView::setEEGSpectrumSettingX(int) {
    platform::loadNibNamed(neurofeedback::beginSetupStage());
}

// ---- [camera] -------------------------------------------------------------------------------

void AMEEGSpectrumGLView::setPositionZ(int preset) {
    positionZX = preset;
    positionZZE = preset;
    if (const auto c = trainingCameraPreset(oneBrainwave, preset)) {
        sphi = c->sphi;
        stheta = c->stheta;
        Xposition = c->Xposition;
        Yposition = c->Yposition;
        sdepth = c->sdepth;
    }
    // The frame with the new camera comes with the next drawing.
    setNeedsDisplay(true);
}

void AMEEGSpectrumGLView::setResetPositionX(int) { setPositionZ(positionZX); }

// ---- [background] ---------------------------------------------------------------------------

void AMEEGSpectrumGLView::setBackgroundColor(platform::Color c) {
    if (backgroundColor_ && *backgroundColor_ == c) return;
    backgroundColor_ = c;
    colormodeX = 0;
    for (int channel = 0; channel < 4; ++channel) getBackgroundColor(channel);
}

float AMEEGSpectrumGLView::getBackgroundColor(int channel) {
    if (channel < 0 || channel > 3) return 0.0f;
    const platform::Color c = backgroundColor_.value_or(platform::Color::clear());
    const double components[4] = {c.red, c.green, c.blue, c.alpha};
    const auto value = static_cast<float>(components[channel]);
    clear_rgbaRawX[channel] = value;
    platform::logf("EEG ColorCH = %d ColorN = %f \n ", channel, static_cast<double>(value));
    return value;
}

void AMEEGSpectrumGLView::setBackgroundColorA(int channel, float value) {
    if (channel >= 0 && channel < 4) clear_rgbaRawX[channel] = value;
    platform::logf("EEG ColorCH = %d ColorN = %f \n ", channel, static_cast<double>(value));
    // Cycles of four calls; a document hands alpha, blue, green, red, so the colour is made
    // on red.
    if (WinRawColorX > 2) {
        if (channel == 0) {
            const platform::Color c{clear_rgbaRawX[0], clear_rgbaRawX[1], clear_rgbaRawX[2],
                                    clear_rgbaRawX[3]};
            backgroundColorX = c;
            setBackgroundColor(c);
        }
        WinRawColorX = 0;
    } else {
        WinRawColorX += 1;
    }
}

// ---- [events] -------------------------------------------------------------------------------

void AMEEGSpectrumGLView::mouseUp(const platform::Event&) {
    mouse_down = 0;
    mouse_down_count = 0;
}

// ---- [drawing] ------------------------------------------------------------------------------

EEGFrameArgs AMEEGSpectrumGLView::frameArgs() const {
    EEGFrameArgs a;
    a.angle = Viwe_Angle_value;
    a.Viwe_Angle1 = Viwe_Angle1_value;
    a.Viwe_Angle2 = Viwe_Angle2_value;
    a.Viwe_Mode = Viwe_Mode_value;
    a.oneBrain = oneBrainwave;
    a.towBrain = towBrainwave;
    a.shapeC = shapeChange;
    a.sph = sphi;
    a.sthet = stheta;
    a.Xp = Xposition;
    a.Yp = Yposition;
    a.sd = sdepth;
    a.DX = downX;
    a.DY = downY;
    a.drawS = drawSW;
    a.displayUnnM = displayUnnMode;
    a.textureM = textureMode;
    a.RunT = RunTextureX;
    a.RunbyBrain = RunbyBrainswX;
    return a;
}

void AMEEGSpectrumGLView::drawRect(platform::Rect) {
    if (processFunc_) initGL();
    if (!glPrepared_) {
        glPrepared_ = true;
        glEnable(GL_DEPTH_TEST);
        glShadeModel(GL_SMOOTH);
        mainNewaveZE();
        setSizenZE(3);
    }
    setDisplaynZE(sceneDisplayMode_);
    const int width = static_cast<int>(bounds().size.width), height = static_cast<int>(bounds().size.height);
    // The aspect is shared by every view of the family: a view of another shape that drew
    // last has to be undone too.
    if (width != wwnZ || height != hhnZ ||
        (height > 0 && aspectZE != static_cast<float>(width) / static_cast<float>(height))) {
        wwnZ = width;
        hhnZ = height;
        myReshapeXnZE(width, height);
    }
    FPSXXnewwaveZE = displayFPSnewwaveZE();
    if (colormodeX == 1) {
        const float* c = kPresetClear[presetClear_];
        glClearColor(c[0], c[1], c[2], c[3]);
    } else if (backgroundColor_) {
        glClearColor(static_cast<float>(backgroundColor_->red), static_cast<float>(backgroundColor_->green),
                     static_cast<float>(backgroundColor_->blue), static_cast<float>(backgroundColor_->alpha));
    }
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (sthetaAuto == 2) stheta += 2;
    if (sthetaAuto == 1) stheta -= 2;
    if (sphiAuto == 2) sphi += 2;
    if (sphiAuto == 1) sphi -= 2;
    AMEEGSpectrum::sharedAMEEGSpectrum().displayUnnZE(frameArgs());
    glFinish();
    ++framesDrawn_;
}
