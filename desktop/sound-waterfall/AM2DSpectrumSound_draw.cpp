// The sound waterfall's OpenGL side: its look for the 2D waterfalls' drawing, the scene's
// set-up, and the level elements of its own (level boxes, frequency labels, millivolt and
// degree labels, peak and time labels) with their text writers. Main thread, with the
// waterfall view's context current.
//
// Sections: [look] [set-up] [pass and surfaces] [own elements] [text and primitives]
#include <GL/gl.h>

#include <algorithm>
#include <mutex>

#include "desktop/analysis/globals.h"
#include "desktop/display-kit/color_ramps.h"
#include "desktop/display-kit/globals.h"
#include "desktop/document/window_state.h"
#include "desktop/sound-input/globals.h"
#include "desktop/sound-waterfall/AM2DSpectrumSound.h"
#include "desktop/sound-waterfall/AM2DSpectrumSoundGLView.h"
#include "desktop/sound-waterfall/color_kit.h"
#include "desktop/sound-waterfall/globals.h"
#include "desktop/sound-waterfall/scene_rules_sound.h"
#include "desktop/spectrum2d/AM2DSpectrum.h"
#include "desktop/spectrum2d/scene_kit.h"
#include "desktop/spectrum2d/waterfall_scene.h"
#include "platform/gl/glut.h"

namespace {
using scene2d::whole;
using Scene = waterfall2d::Scene<AM2DSpectrumSound>;

// ---- [look] ---------------------------------------------------------------------------------

int soundEdge() { return soundscene::drawnColumns(); }
int soundRate() { return mSampleRateSound.load(); }
int soundPoints() { return fftpSound.load(); }
int soundBandMode() { return fftp512BandSound.load(); }

const scenekit::Profile& soundKit() {
    static const scenekit::Profile kit{128,
                                       &rampColorCNXZ,
                                       &rampColorCBNXZ,
                                       &setMaterial2DSound,
                                       &ColorOffsetSliderX,
                                       &ColorGainSliderX,
                                       &setMaterialXSound,
                                       &selectXCHNXY,
                                       &xsizeZSound,
                                       &izzzySound,
                                       &fDisplayDSound,
                                       &soundEdge,
                                       &soundRate};
    return kit;
}

bool soundPair(int selection, float& first, float& second) {
    return soundscene::pairDistances(selection, gridZSound.load(), first, second);
}
waterfall2d::PeakView soundPeak(int slot, int row, int record) {
    if (slot < 0 || slot >= 8) return {};
    const SoundPeakGroup& r = PeakfftPowerSound[slot][std::clamp(row, 0, 127)][std::clamp(record, 0, 2)];
    return {r.value, r.hz, r.bin, r.row, r.value2};
}
// Whatever surface or window is drawn, entry 1 of each element.
void soundFlags(int, int, int (&flags)[kDisplayElements2D]) {
    for (int e = 0; e < kDisplayElements2D; ++e) flags[e] = displayMode2DXSound[e][1];
}
scene2d::Averages soundAverages() {
    return {&countloopSound[0][0], &peakAmpTotalSound[0][0], 128, fftpSound.load()};
}

}  // namespace

const waterfall2d::SceneLook& AM2DSpectrumSound::look() {
    static const waterfall2d::SceneLook look{
        soundKit(),
        &soundscene::drawnColumns,
        false,
        true,
        &aspectZSound,
        &zNearZSound,
        &zFarZSound,
        &PColor_valueYSound,
        &FColor_valueYSound,
        &Draw2DBothsideSound,
        &setTopMaterialXSound,
        &setPeakWFMaterialXZ,
        &setPeakModeXSound,
        &ShowPeakLineSound,
        &soundscene::markSize,
        &soundPair,
        &soundPeak,
        &soundFlags,
        &soundPoints,
        &soundBandMode,
        &soundRate,
        &ShowHorizontalLineSound,
        &peakFASound,
        &peakFBSound,
        peakAmpLRSound,
        &soundAverages,
        &soundscene::legendText,
    };
    return look;
}

// ---- [set-up] -------------------------------------------------------------------------------

void AM2DSpectrumSound::mainNewaveZ() {
    scenekit::sceneGLSetUp(lightPositionZSound);
    setColorXZSound();
    reInitColorXZZSound();
    reInitColorX();
    setSizenZ(3);
    setDisplaynZSound(3);
    initPositionZ();
}

void AM2DSpectrumSound::getTexCoordsZ() {
    const int cols = soundscene::drawnColumns();
    const float d = cols > 1 ? static_cast<float>(cols - 1) : 1.0f;
    for (int i = 0; i < kRows; ++i)
        for (int j = 0; j < cols; ++j) {
            texCoordsZ[i][j][0] = static_cast<float>(j) / d;
            texCoordsZ[i][j][1] = static_cast<float>(i) / d;
        }
}

void AM2DSpectrumSound::setSizenZ(int /*size*/) {
    getTexCoordsZ();
    glutPostRedisplay();
}

void setDisplaynZSound(int mode) {
    switch (mode) {
        case 0:
        case 1:
            glShadeModel(GL_FLAT);
            glDisable(GL_LIGHTING);
            break;
        case 2:
            glShadeModel(GL_FLAT);
            glEnable(GL_LIGHTING);
            break;
        case 3:
        case 4:
            glShadeModel(GL_SMOOTH);
            glEnable(GL_LIGHTING);
            break;
        default: break;
    }
    glutPostRedisplay();
}

void myReshapeXnZSound(int width, int height) {
    xsizeZSound = width;
    ysizeZSound = height;
}

// ---- [pass and surfaces] --------------------------------------------------------------------

void AM2DSpectrumSound::sceneStep(const DisplayArgs2D& a) {
    wavenZ(a.oneBrain, a.shapeC, a.startFrequency, a.Coherencehigh, a.scallM);
}

void AM2DSpectrumSound::displayUnnZ(const DisplayArgs2D& a) {
    std::lock_guard lock(mutex_);
    Scene(*this).display(a);
}

void AM2DSpectrumSound::drawSQZ(int source, int drawS, int displayUnn, int textureMode, int towBrain, int PColor,
                                int FColor, int startFrequency, int Coherencehigh, int scallM) {
    std::lock_guard lock(mutex_);
    Scene(*this).surface(source, drawS, displayUnn, textureMode, towBrain, PColor, FColor, startFrequency,
                         Coherencehigh, scallM);
}

void AM2DSpectrumSound::drawSmoothShadedZ(int s, int textureMode, int towBrain, int PColor, int FColor,
                                          int Coherencehigh) {
    Scene(*this).smoothShaded(s, textureMode, towBrain, PColor, FColor, Coherencehigh);
}
void AM2DSpectrumSound::drawFlatShadedZ(int s) { Scene(*this).flatShaded(s); }
void AM2DSpectrumSound::drawWireframeZ(int s) { Scene(*this).wireframe(s); }
void AM2DSpectrumSound::drawHiddenLineZ(int s) { Scene(*this).hiddenLine(s); }
void AM2DSpectrumSound::drawMark(int shape, float size) { Scene::mark(shape, size); }
void AM2DSpectrumSound::drawHorizontalLevelMark(float size, float xp, float yp, int peakShape) {
    Scene::levelMark(size, xp, yp, peakShape);
}
void AM2DSpectrumSound::DrawHorizontalLine(int source, int BrainwaveMode, int textureMode, int PColor,
                                           int FColor) {
    Scene(*this).panel(source, BrainwaveMode, textureMode, PColor, FColor);
}
void AM2DSpectrumSound::drawSQflatZ(int kind, int NuA, int textureMode, float XPA, float YPA, float ZPA,
                                    int PColor, int FColor, int BrainCH, int startFrequency, int Coherencehigh,
                                    int scallM) {
    Scene(*this).flatElement(kind, NuA, textureMode, XPA, YPA, ZPA, PColor, FColor, BrainCH, startFrequency,
                             Coherencehigh, scallM);
}

void AM2DSpectrumSound::drawFrequencyLineY(int points, int bandMode, int textureMode, int lineMode,
                                           float PColor, float FColor, int startFrequency) {
    scenekit::frequencyRuler(soundKit(), points, bandMode, textureMode, lineMode, PColor, FColor, startFrequency);
}

void AM2DSpectrumSound::drawFrequencyLineX(int, int, int, int, float, float, int) {
    drawFloorAZSound(0, -1, 0, 1, static_cast<float>(soundscene::drawnColumns()));
    setMaterial2DSound(setMaterialXSound);
}

void drawSolidSphereWithColorYSound(int y, int big, int textureMode, float PColor, float FColor) {
    scenekit::rulerCube(soundKit(), y, big, textureMode, PColor, FColor);
}

// ---- [own elements] -------------------------------------------------------------------------

void AM2DSpectrumSound::drawOwnFlat(int kind, int textureMode, float /*ZPA*/, int PColor, int FColor,
                                    int BrainCH, int startFrequency, int /*Coherencehigh*/, int scallM) {
    const int t = BrainCH;
    const int cols = gridZSound.load();
    // The column time labels stand beyond the far edge.
    const float o = cols == 64 ? 74.0f : (cols == 128 ? 150.0f : 0.0f);
    auto level = [&](int k) { labelfftBigZSound(0, 0, 0, k, t, scallM); };
    switch (kind) {
        case 5: drawBoxInFrequency(t, textureMode, static_cast<float>(PColor), static_cast<float>(FColor)); break;
        case 15: drawCharInFrequency(startFrequency); break;
        case 11: Scene::labelsAt({-10.0f, 0.0f, 10.0f}, 20, level); break;
        case 21: Scene::labelsAt({-10.0f, -7.5f, -5.0f}, 30, level); break;
        case 22: Scene::labelsAt({-10.0f, -5.0f, 0.0f}, 30, level); break;
        case 13:
            for (int j = 0; j <= 31; ++j)
                if (t == 0 || t == 1) printTimeRecZ(4.0f * j, 2.0f, j, t);
            timeStamps(o, 1.3f);
            break;
        case 113:
            rampColorCNXZ(whole(ColorOffsetSliderX + 100.0f), PColor);
            if (t == 1)
                for (int j = 0; j <= 31; ++j) printTimeRecZ(4.0f * j, 2.0f, j, 1);
            break;
        case 213:
            // The first surface of a pair: its row labels where kind 13 puts them, and the time
            // stamps beyond the far edge with the other surfaces' (drawn at frequency 0 they
            // stood in one column down the middle of the pair).
            for (int j = 0; j <= 31; ++j) printTimeRecZ(4.0f * j, 2.0f, j, 0);
            timeStamps(o, 1.5f);
            break;
        default: break;
    }
}

void AM2DSpectrumSound::timeStamps(float beyond, float rise) {
    // Each stamp a little further out than the one before, as the EEG waterfall's, so that
    // in a small window the stamps far down the history do not fall on one another.
    for (int j = 0; j <= 16; ++j) {
        const float y = beyond + static_cast<float>(j) / rise;
        glTranslatef(0, y, 0);
        printTimeXRecZ(8.0f * j, 0, j);
        glTranslatef(0, -y, 0);
    }
}

void AM2DSpectrumSound::drawBoxInFrequency(int t, int textureMode, float PColor, float FColor) {
    const auto cols = static_cast<float>(soundscene::drawnColumns());
    const float g = cols / 8.0f;
    const float d = t == 4 ? 2.5f : 10.0f;
    setMaterial2DSound(8);
    drawFloorAZSound(0, -3, 0, 3, cols);
    for (float z : {d, 2 * d}) {
        glTranslatef(0, 0, z);
        drawFloorAZSound(0, -1, 0, 1, cols);
        glTranslatef(0, 0, -z);
    }
    setMaterial2DSound(2);
    static constexpr double kEdges[3] = {1.0, 0.5, 1.0};
    for (int j = 0; j <= 8; ++j) {
        const auto step = static_cast<float>(8 * j);
        if (textureMode == 1)
            rampColorCNXZ(whole(ColorOffsetSliderX + step * 2.5f), whole(PColor));
        else if (textureMode == 0)
            rampColorCBNXZ(whole(ColorGainSliderX * step * 1.67f), 100, whole(FColor));
        for (int r = 0; r < 3; ++r) {
            const float z = static_cast<float>(r) * d;
            glTranslatef(0, 0, z);
            scenekit::cubeAt(-1, static_cast<float>(j) * g, kEdges[r]);
            glTranslatef(0, 0, -z);
        }
    }
    setMaterial2DSound(setMaterialXSound);
}

void AM2DSpectrumSound::drawCharInFrequency(int /*unused*/) {
    rampColorCBNXZ(100, 100, 2);
    setMaterial2DSound(2);
    const soundscene::EdgeLabels labels = soundscene::edgeLabels(gridZSound.load(), tlongESound, mSampleRateSound.load(),
                                                                 inputStartFrequency, xsizeZSound);
    if (labels.resetStart) inputStartFrequency = 0.0f;
    for (std::size_t i = 0; i < labels.count; ++i)
        outputSSZSound(labels.labels[i].x, labels.labels[i].y, labels.labels[i].text);
}

void AM2DSpectrumSound::printTimeXRecZ(float x, float y, int k) {
    char text[32];
    soundscene::timeLabelText(k, SampleSpeed.load(), text, sizeof text);
    outputSSZSound(x, y, text);
}

void AM2DSpectrumSound::printTimeRecZ(float x, float y, int p, int channel) {
    char text[64];
    if (soundscene::peakLabelText(AM2DSpectrumSoundGLView::sharedAM2DSpectrumSoundGLView().getNoteLabelX(), p,
                                  channel, text, sizeof text))
        outputSSZSound(x, y, text);
}

// ---- [text and primitives] ------------------------------------------------------------------

void outputSZSound(float x, float y, const char* text) {
    scenekit::bitmapText(GLUT_BITMAP_TIMES_ROMAN_10, x, y, text);
}
void outputSSZSound(float x, float y, const char* text) {
    scenekit::bitmapText(outputSSZFont(xsizeZSound), x, y, text);
}
void drawFloorAZSound(int noTexture, float x0, float y0, float w, float h) { drawFloorAZ(noTexture, x0, y0, w, h); }
void drawFloorXZSound(int plane, float x0, float a, float w, float b, float c) { drawFloorXZ(plane, x0, a, w, b, c); }
void drawLightLocationASound() { drawLightLocationA(); }

void labelfftBigXSound(float x, float y, int /*unused*/, int kind, int source) {
    char text[64];
    if (!soundscene::legendText(kind, source, text, sizeof text)) return;
    glPushMatrix();
    glColor3f(0.0f, 0.0f, 0.0f);
    outputSZSound(x, y, text);
    glPopMatrix();
}

void labelfftBigZSound(float x, float y, int /*unused*/, int kind, int t, int logFlag) {
    glPushMatrix();
    glColor3f(0.0f, 0.0f, 0.0f);
    if (kind >= 20 && kind <= 22)
        powerNumberDrawZSound(x - 1, y - 1, t, kind - 20, 0, logFlag);
    else if (kind >= 30 && kind <= 32)
        powerNumberDrawZSound(x - 1, y - 1, 0, kind - 30, 1, logFlag);
    glPopMatrix();
}

void powerNumberDrawZSound(float x, float y, int source, int step, int degree, int logFlag) {
    char text[48];
    if (soundscene::powerNumberText(source, step, degree, logFlag, text, sizeof text)) outputSSZSound(x, y, text);
}
