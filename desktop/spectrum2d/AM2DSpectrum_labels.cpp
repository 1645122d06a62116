// Text in the 2D scene: bitmap fonts at raster positions in scene coordinates, the
// frequency axis with its spacing rule, the power scale, the level panel's legends and
// the time axis (event-mark characters and the time-stamp ring). Main thread, with the
// 2D view's context current.
#include <GL/gl.h>

#include <cmath>
#include <cstdio>

#include "desktop/acquisition/AMSerialPort.h"
#include "desktop/acquisition/globals.h"
#include "desktop/analysis/globals.h"
#include "desktop/display-kit/color_ramps.h"
#include "desktop/display-kit/globals.h"
#include "desktop/display-kit/materials.h"
#include "desktop/document/window_state.h"
#include "desktop/spectrum2d/AM2DSpectrum.h"
#include "desktop/spectrum2d/scene_kit.h"
#include "desktop/spectrum2d/scene_rules.h"
#include "platform/gl/glut.h"

namespace {
using scene2d::whole;

void output(void* font, float x, float y, const char* text) { scenekit::bitmapText(font, x, y, text); }

}  // namespace

// ---- text routines ---------------------------------------------------------------------------

void outputSZ(float x, float y, const char* text) { output(GLUT_BITMAP_TIMES_ROMAN_10, x, y, text); }
void* outputSSZFont(int width) {
    if (width < 800) return GLUT_BITMAP_HELVETICA_10;
    return width < 1300 ? GLUT_BITMAP_HELVETICA_12 : GLUT_BITMAP_HELVETICA_18;
}
void outputSSZ(float x, float y, const char* text) { output(outputSSZFont(xsizeZ), x, y, text); }
void outputSSSZ(float x, float y, const char* text) { output(GLUT_BITMAP_HELVETICA_12, x, y, text); }
void outputBig(float x, float y, const char* text) { output(GLUT_BITMAP_TIMES_ROMAN_24, x, y, text); }

// ---- frequency axis and power scale --------------------------------------------------------

void powerNumberDrawZ(float x, float y, int channel, int level, int angles) {
    char text[48];
    if (scene2d::powerNumberText(channel, level, angles, text, sizeof text)) outputSSZ(x, y, text);
}

void labelfftBigZ(float x, float y, float /*z*/, int kind, int channel) {
    using scenekit::BandLabel;
    static constexpr BandLabel kBandLabels[10] = {
        {"0", 0, "Eye", -3, -3, 0},     {"2", -1, "Delta", -3, -4, -2}, {"4", 0, "Theta", -3, -4, -2.4f},
        {"8", 0, "Alpha", -3, -3, -1},  {"12", 1, "BetaL", -3, -1, 0},  {"15", 1, "BetaM", -3, -1, -1},
        {"20", 1, "BetaH", -3, -1, -4}, {"30", 1, "Gamma", -3, -2, 0},  {"45", 1, "AC", -3, -2, -4},
        {"60", 1, "Hz", -1, -2, -2},
    };
    glPushMatrix();
    glColor3f(0.0f, 0.0f, 0.0f);
    const bool bands = fftp512Band.load() != 0;
    if (kind >= 0 && kind <= 9) {
        const BandLabel& l = kBandLabels[kind];
        if (kind != 9 || bands) output(GLUT_BITMAP_HELVETICA_18, x, y + l.numberDy, l.number);
        float nameDy = bands ? l.bandDy : l.normalDy;
        if (kind == 9 && !bands && SampleSpeed.load() != 120) nameDy = -4;
        outputSSZ(x + l.nameDx, y + nameDy, l.name);
    } else if (kind >= 50 && kind <= 66) {
        output(GLUT_BITMAP_HELVETICA_18, x, y, scenekit::kHighFrequencyNumbers[kind - 50]);
    } else if (kind >= 20 && kind <= 22) {
        powerNumberDrawZ(x - 1, y - 1, channel, kind - 20, 0);
    } else if (kind >= 30 && kind <= 32) {
        powerNumberDrawZ(x - 1, y - 1, channel, kind - 30, 1);
    }
    glPopMatrix();
}

void labelfftBigX(float x, float y, float /*z*/, int kind, int channel) {
    char text[64];
    if (!scene2d::legendText(kind, channel, text, sizeof text)) return;
    glPushMatrix();
    glColor3f(0.0f, 0.0f, 0.0f);
    outputSZ(x, y, text);
    glPopMatrix();
}

void AM2DSpectrum::drawFrequencyLabelZ(int points, int bandMode, int textureMode, int PColor, int FColor,
                                       int startFrequency) {
    fDisplayD = scene2d::labelSpacing(selectXCHNXY, xsizeZ);
    setMaterial2D(2);
    scene2d::LabelOffer offers[scene2d::kMaxLabels];
    const std::size_t n = scene2d::frequencyLabels(points, bandMode, startFrequency, offers);
    for (std::size_t i = 0; i < n; ++i)
        drawCharInFFTZ(offers[i].kind, offers[i].point, textureMode, static_cast<float>(PColor),
                       static_cast<float>(FColor), startFrequency);
    setMaterial2D(setMaterialX);
    izz = 64.0f + fDisplayD;
}

void AM2DSpectrum::drawCharInFFTZ(int kind, int point, int textureMode, float PColor, float FColor,
                                  int startFrequency) {
    if (!scene2d::labelPasses(izz, fDisplayD, kind, point, startFrequency)) return;
    const float fromTop = static_cast<float>(64 - point);
    if (textureMode == 1) {
        rampColorCNXZ(whole(ColorOffsetSliderX + fromTop * 2.5f), whole(PColor));
    } else if (textureMode == 0) {
        int palette = whole(FColor) + 1;
        if (palette > 5) palette = 1;
        rampColorCBNXZ(whole(ColorGainSliderX * fromTop * 1.67f), 100, palette);
    }
    labelfftBigZ(-3.0f, static_cast<float>(point), 0.0f, kind, 0);
    izz = static_cast<float>(point);
}

// ---- time axis ------------------------------------------------------------------------------

void AM2DSpectrum::setupTimeNumberZ(int stamp) {
    timeRecZ[0] = stamp;
    for (int k = 127; k >= 0; --k) timeRecZ[k + 1] = timeRecZ[k];
}

void AM2DSpectrum::printTimeRecZ(float x, float y, int back) {
    const int mark = AMSerialPort::sharedAMSerialPort().getIntFromBuffer(0, ploop.load() - back);
    const int c = convertIntToASCII(mark);
    // A space (the marker channel's empty value) shows nothing; skip its bitmap.
    if (c == 0 || c == ' ') return;
    const char text[2] = {static_cast<char>(c), 0};
    outputBig(x, y, text);
}

void AM2DSpectrum::printTimeXRecZ(float x, float y, int index) {
    if (index < 0 || index > 16) return;
    char text[32];
    scene2d::timeStampText(timeRecZ[8 * index], SampleSpeed.load(), text, sizeof text);
    outputSSZ(x, y, text);
}
