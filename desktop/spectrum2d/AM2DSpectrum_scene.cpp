// The 2D scene: one drawing pass (gate, projection, eye, camera, palettes, surfaces, time
// stamp), the composition of one surface with its elements and peak marks, and the
// band-level panel beside a pair view. Main thread, with the 2D view's context current.
//
// Sections: [scene pass] [composition] [marks] [level panel]
#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>

#include "desktop/acquisition/globals.h"
#include "desktop/analysis/globals.h"
#include "desktop/brainstate/globals.h"
#include "desktop/display-kit/color_ramps.h"
#include "desktop/display-kit/globals.h"
#include "desktop/display-kit/materials.h"
#include "desktop/spectrum2d/AM2DSpectrum.h"
#include "desktop/spectrum2d/scene_rules.h"
#include "desktop/spectrum2d/waterfall_scene.h"
#include "platform/gl/glut.h"

namespace {

bool eegPair(int /*selection*/, float& first, float& second) {
    first = 34;
    second = -40;
    return true;
}
waterfall2d::PeakView eegPeak(int slot, int row, int record) {
    if (slot < 0 || slot >= kPeakSlots) return {};
    const PeakRecord& r = PeakfftPower[slot][std::clamp(row, 0, 127)][std::clamp(record, 0, 2)];
    return {r.value, r.hz, r.bin, r.row, r.value2};
}
void eegFlags(int source, int towBrain, int (&flags)[kDisplayElements2D]) {
    const int* row = displayMode2DX[scene2d::sourceRow(source, towBrain).row];
    std::copy(row, row + kDisplayElements2D, flags);
}
float eegMarkSize() { return scene2d::peakMarkSize(setPeakSizeX); }
int eegColumns() { return std::clamp(gridZ, 1, AM2DSpectrum::kCols); }
int eegPoints() { return fftp.load(); }
int eegBandMode() { return fftp512Band.load(); }

using Scene = waterfall2d::Scene<AM2DSpectrum>;

}  // namespace

const waterfall2d::SceneLook& AM2DSpectrum::look() {
    static const waterfall2d::SceneLook look{
        scenekit::profile(scenekit::Scene::Waterfall2D),
        &eegColumns,
        true,
        false,
        &aspectZ,
        &zNearZ,
        &zFarZ,
        &PColor_valueY,
        &FColor_valueY,
        &Draw2DBothside,
        &setTopMaterialX,
        nullptr,
        &setPeakModeX,
        &ShowPeakLine,
        &eegMarkSize,
        &eegPair,
        &eegPeak,
        &eegFlags,
        &eegPoints,
        &eegBandMode,
        &scenekit::eegSampleRate,
        &ShowHorizontalLine,
        &peakFA,
        &peakFB,
        peakAmpLR,
        &scene2d::eegAverages,
        &scene2d::legendText,
    };
    return look;
}

void myReshapeXnZ(int width, int /*height*/) { xsizeZ = width; }

// ---- [scene pass] ---------------------------------------------------------------------------

void AM2DSpectrum::sceneStep(const DisplayArgs2D& a) {
    // In record mode one row every `tploop` new samples while a link is open.
    const scene2d::GateRule gate =
        scene2d::historyGate(setRecX.load() != 0, ploop.load(), tploopAA.load(), tploop.load(),
                             openPort.load() != 0 || openBluetooth.load() != 0, setPauseX.load() != 0);
    if (gate.step) wavenZ(a.oneBrain, a.shapeC, a.startFrequency, a.Coherencehigh);
    if (gate.mark) tploopAA = ploop.load();
}

void AM2DSpectrum::displayUnnZ(const DisplayArgs2D& a) { Scene(*this).display(a); }

// ---- [composition] --------------------------------------------------------------------------

void AM2DSpectrum::drawSQZ(int source, int drawS, int displayUnn, int textureMode, int towBrain, int PColor,
                           int FColor, int startFrequency, int Coherencehigh) {
    Scene(*this).surface(source, drawS, displayUnn, textureMode, towBrain, PColor, FColor, startFrequency,
                         Coherencehigh, 0);
}

// ---- [marks] --------------------------------------------------------------------------------

void AM2DSpectrum::drawMark(int shape, float size) { Scene::mark(shape, size); }

void AM2DSpectrum::drawHorizontalLevelMark(float size, float xp, float yp, int peakShape) {
    Scene::levelMark(size, xp, yp, peakShape);
}

void drawLightLocationA() {
    glPushMatrix();
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glColor3f(1.0f, 1.0f, 0.0f);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_LIGHTING);
    glPopMatrix();
}

// ---- [level panel] --------------------------------------------------------------------------

void AM2DSpectrum::DrawHorizontalLine(int row, int BrainwaveMode, int textureMode, int PColor, int FColor) {
    Scene(*this).panel(row, BrainwaveMode, textureMode, PColor, FColor);
}
