// The flat view of the 3D scene: floors, level frames, time cubes, frequency rulers, the
// label sets and the brain-state squares, one element kind at a time. Main thread, with
// the 3D view's context current.
#include <GL/gl.h>

#include <utility>

#include "desktop/analysis/globals.h"
#include "desktop/display-kit/color_ramps.h"
#include "desktop/display-kit/globals.h"
#include "desktop/display-kit/mark_torus.h"
#include "desktop/display-kit/materials.h"
#include "desktop/spectrum2d/AM2DSpectrum.h"
#include "desktop/spectrum2d/scene_kit.h"
#include "desktop/spectrum3d/globals.h"
#include "desktop/spectrum3d/scene.h"
#include "desktop/spectrum3d/scene_rules.h"
#include "platform/gl/glut.h"

namespace {
using scene3d::whole;

const scenekit::Profile& kit() { return scenekit::profile(scenekit::Scene::Waterfall3D); }

void labelsAt(const float (&offsets)[3], int firstKind, int channel) {
    for (int k = 0; k < 3; ++k) {
        glTranslatef(0, 0, offsets[k]);
        labelfftBig(0, 0, 0, firstKind + k, channel);
        glTranslatef(0, 0, -offsets[k]);
    }
}

// A floor of 64 rows from x0 with cubes at its corners.
void floorWithCorners(float x0, float height, int palette) {
    setMaterial(8);
    drawFloorA(0, x0, 0, 64 - x0, 64);
    setMaterial(2);
    scenekit::levelColor(kit(), height, 10, palette);
    for (const auto& c : {std::pair{x0, 0.0f}, {64.0f, 0.0f}, {64.0f, 64.0f}, {x0, 64.0f}})
        scenekit::cubeAt(c.first, c.second, 1.0);
}

}  // namespace

// ---- primitives -----------------------------------------------------------------------------

void drawFloorX(int orientation, float x, float y, float width, float height, float z) {
    drawFloorXZ(orientation, x, y, width, height, z);
}

void drawFloorA(int noTexture, float x, float y, float width, float height) {
    drawFloorAZ(noTexture, x, y, width, height);
}

void drawSolidSphereWithColor(int y, int big, int textureMode, float pColor, float fColor) {
    scenekit::rulerCube(kit(), y, big, textureMode, pColor, fColor);
}

void AM3DSpectrum::drawMark(int shape, float size) {
    if (shape == 1)
        displaykit::solidMarkTorus(size, size / 2.0, 12);
    else
        glutSolidCube(size);
}

void AM3DSpectrum::drawFrequencyLine(int points, int bandMode, int textureMode, int lineMode, float PColor,
                                     float FColor, int startFrequency) {
    scenekit::frequencyRuler(kit(), points, bandMode, textureMode, lineMode, PColor, FColor, startFrequency,
                             &solids_);
}

// ---- brain-state squares --------------------------------------------------------------------

void drawSQBS(int flash, int epoch, float f1, float f2, float a1, float a2) {
    if (flash > 0) {
        if (++flushC2 > 64) flushC2 = 0;
        setMaterial(4);
        rampColorCBNX(whole(ColorGainBSMixSliderX * static_cast<float>(flushC2)), 100, 1);
    } else {
        setMaterial(8);
    }
    drawBSA(epoch, f1, f2, a1, a2);
    setMaterial(setBSMaterialX);
}

void drawBSA(int epoch, float f1, float f2, float a1, float a2) {
    scene3d::Face faces[4];
    scene3d::boxFaces(epoch, f1, f2, a1, a2, faces);
    for (const scene3d::Face& f : faces) drawFloorX(f.orientation, f.x, f.y, f.width, f.height, f.z);
}

// ---- elements -------------------------------------------------------------------------------

void AM3DSpectrum::drawSQflat(int kind, int /*NuA*/, int textureMode, float XPA, float YPA, float ZPA,
                              float PColor, float FColor, int BrainCH, int startFrequency,
                              int Coherencehigh) {
    const int palette = whole(PColor);
    auto levelColor = [&](double k) { scenekit::levelColor(kit(), ZPA, k, palette); };
    glTranslatef(XPA, YPA, ZPA);
    setMaterial(8);
    switch (kind) {
        case 1: floorWithCorners(0, ZPA, palette); break;
        case 2: floorWithCorners(10, ZPA, palette); break;
        case 3: scenekit::levelFrame(kit(), 0.5f, 1.0, false, ZPA, palette, &solids_); break;
        case 4: scenekit::levelFrame(kit(), 0.25f, 0.5, false, ZPA, palette, &solids_); break;
        case 14: scenekit::levelFrame(kit(), 1.0f, 0.5, true, ZPA, palette, &solids_); break;
        case 23:
        case 24:
            setMaterial(2);
            levelColor(Coherencehigh == 1 ? 10 : 5);
            scenekit::timeCubes(kit(), kind == 23 ? 1.0 : 0.5, &solids_);
            break;
        case 123:
        case 124:
            setMaterial(2);
            levelColor(Coherencehigh == 1 ? 20 : 40);
            scenekit::timeCubes(kit(), kind == 123 ? 1.0 : 0.5, &solids_);
            break;
        case 5:
        case 6:
            drawFrequencyLine(fftp.load(), fftp512Band.load(), textureMode, kind == 5 ? 1 : 0, PColor, FColor,
                              startFrequency);
            break;
        case 15:
            drawFrequencyLabel(fftp.load(), fftp512Band.load(), textureMode, PColor, FColor, startFrequency);
            break;
        case 11:
            setMaterial(2);
            levelColor(10);
            labelsAt({-10.0f, 0.0f, 10.0f}, 20, BrainCH);
            break;
        case 12:
            setMaterial(2);
            levelColor(10);
            labelfftBig(0, 0, 0, 100, BrainCH);
            break;
        case 21:
            setMaterial(2);
            levelColor(10);
            labelsAt({-10.0f, -5.0f, 0.0f}, 30, BrainCH);
            break;
        case 13:
            setMaterial(2);
            rampColorCNX(whole(100.0f + ColorOffsetBSMixSliderX), palette);
            for (int i = 0; i <= 8; ++i) printTimeRec(8.0f * i, 2, i);
            rampColorCNX(whole(30.0f + ColorOffsetBSMixSliderX), palette);
            for (int i = 0; i <= 8; ++i) printTimeXRec(8.0f * i, 69, i);
            break;
        default: break;  // 16, 22, 113, 213: not drawn in 3D
    }
    setMaterial(setBSMaterialX);
    glTranslatef(-XPA, -YPA, -ZPA);
}
