// The flat view of the 2D scene: floors, level frames, time cubes, frequency rulers and
// the label sets, one element kind at a time, and the primitives they share. Main thread,
// with the 2D view's context current.
#include <GL/gl.h>

#include <cmath>
#include <utility>

#include "desktop/acquisition/globals.h"
#include "desktop/analysis/globals.h"
#include "desktop/display-kit/color_ramps.h"
#include "desktop/display-kit/globals.h"
#include "desktop/display-kit/materials.h"
#include "desktop/document/window_state.h"
#include "desktop/spectrum2d/AM2DSpectrum.h"
#include "desktop/spectrum2d/scene_kit.h"
#include "desktop/spectrum2d/scene_rules.h"
#include "desktop/spectrum2d/waterfall_scene.h"
#include "platform/gl/glut.h"

namespace {
using scene2d::whole;

const scenekit::Profile& kit() { return scenekit::profile(scenekit::Scene::Waterfall2D); }

void labelsAt(const float (&offsets)[3], int firstKind, int channel) {
    for (int k = 0; k < 3; ++k) {
        glTranslatef(0, 0, offsets[k]);
        labelfftBigZ(0, 0, 0, firstKind + k, channel);
        glTranslatef(0, 0, -offsets[k]);
    }
}

// The 17 time stamps along the history, rising by 1/rise per stamp from `base`.
void timeStamps(AM2DSpectrum& model, double rise, double base) {
    for (int i = 0; i <= 16; ++i) {
        const float x = 8.0f * i, y = static_cast<float>(i / rise + base);
        glTranslatef(x, y, 0);
        model.printTimeXRecZ(0, 0, i);
        glTranslatef(-x, -y, 0);
    }
}

}  // namespace

// ---- primitives -----------------------------------------------------------------------------

void drawFloorXZ(int orientation, float x, float y, float width, float height, float z) {
    float corners[4][3];
    const float xs[4] = {x, x + width, x + width, x};
    const float ys[4] = {y, y, y + height, y + height};
    for (int i = 0; i < 4; ++i) {
        corners[i][0] = xs[i];
        corners[i][1] = orientation != 0 ? ys[i] : z;
        corners[i][2] = orientation != 0 ? z : ys[i];
    }
    static constexpr float kTex[4][2] = {{0, 0}, {0, 2}, {2, 2}, {2, 0}};
    glBegin(GL_QUADS);
    glNormal3f(0, 1, 0);
    for (int i = 0; i < 4; ++i) {
        glTexCoord2fv(kTex[i]);
        glVertex3fv(corners[i]);
    }
    glEnd();
    glBegin(GL_QUADS);
    glNormal3f(0, 1, 0);
    for (int i = 3; i >= 0; --i) {
        glTexCoord2fv(kTex[i]);
        glVertex3fv(corners[i]);
    }
    glEnd();
}

void drawFloorAZ(int noTexture, float x, float y, float width, float height) {
    // Nothing here makes a floor texture: a context that holds display list 100 shows it.
    if (noTexture == 0 && glIsList(100)) glCallList(100);
    drawFloorXZ(1, x, y, width, height, 0);
}

void drawSolidSphereWithColorY(int y, int big, int textureMode, float pColor, float fColor) {
    scenekit::rulerCube(kit(), y, big, textureMode, pColor, fColor);
}

// ---- rulers ---------------------------------------------------------------------------------

void AM2DSpectrum::drawFrequencyLineY(int points, int bandMode, int textureMode, int lineMode, float PColor,
                                      float FColor, int startFrequency) {
    scenekit::frequencyRuler(kit(), points, bandMode, textureMode, lineMode, PColor, FColor, startFrequency,
                             &solids);
}

void AM2DSpectrum::drawFrequencyLineX(int, int, int, int lineMode, float, float, int) {
    if (lineMode != 0)
        drawFloorAZ(0, -3, 0, 3, 64);
    else
        drawFloorAZ(0, -1, 0, 1, 64);
    setMaterial2D(setMaterialX);
}

// ---- elements -------------------------------------------------------------------------------

void AM2DSpectrum::drawSQflatZ(int kind, int NuA, int textureMode, float XPA, float YPA, float ZPA, int PColor,
                               int FColor, int BrainCH, int startFrequency, int Coherencehigh) {
    waterfall2d::Scene<AM2DSpectrum>(*this).flatElement(kind, NuA, textureMode, XPA, YPA, ZPA, PColor, FColor,
                                                        BrainCH, startFrequency, Coherencehigh, 0);
}

void AM2DSpectrum::drawOwnFlat(int kind, int textureMode, float /*ZPA*/, int PColor, int FColor, int BrainCH,
                               int startFrequency, int /*Coherencehigh*/, int /*scallM*/) {
    const float pc = static_cast<float>(PColor), fc = static_cast<float>(FColor);
    switch (kind) {
        case 5:
            drawFrequencyLineY(fftp.load(), fftp512Band.load(), textureMode, 1, pc, fc, startFrequency);
            break;
        case 15:
            drawFrequencyLabelZ(fftp.load(), fftp512Band.load(), textureMode, PColor, FColor, startFrequency);
            break;
        case 11: labelsAt({-10.0f, 0.0f, 10.0f}, 20, BrainCH); break;
        case 21: labelsAt({-10.0f, -7.5f, -5.0f}, 30, BrainCH); break;
        case 22: labelsAt({-10.0f, -5.0f, 0.0f}, 30, BrainCH); break;
        case 13:
        case 113:
            if (kind == 113) rampColorCNXZ(whole(100.0f + ColorOffsetSliderX), PColor);
            for (int i = 0; i <= 512; ++i) printTimeRecZ(5.0f + 0.25f * i, -2.0f, i);
            if (kind == 13) timeStamps(*this, 1.3, 69.0);
            break;
        case 213: timeStamps(*this, 1.5, 74.0); break;
        default: break;
    }
}
