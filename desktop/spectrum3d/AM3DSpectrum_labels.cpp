// Text in the 3D scene: bitmap fonts at raster positions in scene coordinates, the
// frequency axis with its spacing rule, the power scale, the source names and the
// time-stamp ring with its absolute and relative times. Main thread, with the 3D view's
// context current.
#include <GL/gl.h>

#include <cstdio>

#include "desktop/acquisition/globals.h"
#include "desktop/analysis/globals.h"
#include "desktop/brainstate/globals.h"
#include "desktop/display-kit/color_ramps.h"
#include "desktop/display-kit/globals.h"
#include "desktop/display-kit/materials.h"
#include "desktop/document/window_state.h"
#include "desktop/spectrum2d/scene_kit.h"
#include "desktop/spectrum3d/globals.h"
#include "desktop/spectrum3d/scene.h"
#include "desktop/spectrum3d/scene_rules.h"
#include "platform/gl/glut.h"

namespace {
using scene3d::whole;

void output(void* font, float x, float y, const char* text) { scenekit::bitmapText(font, x, y, text); }

}  // namespace

// ---- text routines ---------------------------------------------------------------------------

void outputSS(float x, float y, const char* text) { output(GLUT_BITMAP_HELVETICA_12, x, y, text); }
void outputSSS(float x, float y, const char* text) { output(GLUT_BITMAP_HELVETICA_12, x, y, text); }
void outputSSSS(float x, float y, const char* text) { output(GLUT_BITMAP_TIMES_ROMAN_24, x, y, text); }
void outputSSSSS(float x, float y, const char* text) { output(GLUT_BITMAP_HELVETICA_18, x, y, text); }

// ---- frequency axis and power scale --------------------------------------------------------

void powerNumberDraw(float x, float y, int channel, int level, int angles) {
    char text[48];
    if (scene3d::powerNumberText(channel, level, angles, text, sizeof text)) outputSS(x, y, text);
}

void labelfftBig(float x, float y, float /*z*/, int kind, int channel) {
    using scenekit::BandLabel;
    static constexpr BandLabel kBandLabels[10] = {
        {"0", 0, "E", -1, -4, -2},     {"2", 0, "D", -1, -4, -2},  {"4", 0, "T", -1, -4, -2},
        {"8", 0, "A", -1, -4, -2},     {"13", 1, "L", -1, -2, -2}, {"16", 1, "M", -1, -2, -2},
        {"21", 1, "H", -1, -2, -4},    {"30", -1, "G", -1, 0, -4}, {"40", 1, "AC", -1, -2, -14},
        {nullptr, 0, "Hz", 0, -1, -4},
    };
    void* numberFont = selectXCHNX > 1 ? GLUT_BITMAP_HELVETICA_18 : GLUT_BITMAP_HELVETICA_10;
    glPushMatrix();
    glColor3f(0.0f, 0.0f, 0.0f);
    if (kind >= 0 && kind <= 9) {
        const BandLabel& l = kBandLabels[kind];
        if (l.number) output(numberFont, x, y + l.numberDy, l.number);
        outputSS(x + l.nameDx, y + (fftp512Band.load() != 0 ? l.bandDy : l.normalDy), l.name);
    } else if (kind >= 50 && kind <= 66) {
        output(numberFont, x, y, scenekit::kHighFrequencyNumbers[kind - 50]);
    } else if (kind >= 20 && kind <= 22) {
        powerNumberDraw(x - 1, y - 1, channel, kind - 20, 0);
    } else if (kind >= 30 && kind <= 32) {
        powerNumberDraw(x - 1, y - 1, channel, kind - 30, 1);
    } else if (kind == 100) {
        outputSSS(x - 1, y - 1, " ");
    }
    glPopMatrix();
}

void labelSphereBig(float x, float y, float z, int kind) {
    const char* text = scene3d::sphereLabel(kind);
    if (!text) return;
    glTranslatef(x, y, z);
    glPushMatrix();
    rampColorCNX(0, 1);
    outputSSSS(0, 0, text);
    rampColorCNX(150, 1);
    if (kind == 4)
        outputSSSS(0.3f, 0.8f, text);
    else
        outputSSSS(0.1f, 0.5f, text);
    glPopMatrix();
    glTranslatef(-x, -y, -z);
}

void AM3DSpectrum::drawFrequencyLabel(int points, int bandMode, int textureMode, float PColor, float FColor,
                                      int startFrequency) {
    fDisplayDA = scene2d::labelSpacing(selectXCHNX, xsize);
    setMaterial(2);
    scene2d::LabelOffer offers[scene2d::kMaxLabels];
    const std::size_t n = scene2d::frequencyLabels(points, bandMode, startFrequency, offers, 2);
    for (std::size_t i = 0; i < n; ++i)
        drawCharInFFT(offers[i].kind, offers[i].point, textureMode, PColor, FColor);
    setMaterial(setBSMaterialX);
    izzz = 64.0f + fDisplayDA;
}

void drawCharInFFT(int kind, int point, int textureMode, float PColor, float FColor) {
    if (!(izzz >= static_cast<float>(point) + fDisplayDA || kind == 9)) return;
    const auto fromTop = static_cast<float>(64 - point);
    if (textureMode == 0)
        rampColorCNX(whole(ColorOffsetBSMixSliderX + fromTop * 2.5f), whole(PColor));
    else if (textureMode == 1)
        rampColorCBNX(whole(ColorGainBSMixSliderX * fromTop), 100, whole(FColor));
    labelfftBig(-3.0f, static_cast<float>(point), 0.0f, kind, 0);
    izzz = static_cast<float>(point);
}

// ---- time axis ------------------------------------------------------------------------------

void AM3DSpectrum::setupTimeNumber(int stamp) {
    timeRec[0] = stamp;
    for (int k = 64; k >= 0; --k) timeRec[k + 1] = timeRec[k];
}

void AM3DSpectrum::printTimeRec(float x, float y, int index) {
    if (index < 0 || index > 8) return;
    char text[32];
    scene2d::timeStampText(timeRec[8 * index], SampleSpeed.load(), text, sizeof text);
    outputSS(x, y, text);
}

void AM3DSpectrum::printTimeXRec(float x, float y, int index) {
    if (index < 0 || index > 8) return;
    char text[32];
    scene3d::relativeTimeText(timeRec[0], timeRec[8 * index], SampleSpeed.load(), text, sizeof text);
    outputSS(x, y, text);
}
