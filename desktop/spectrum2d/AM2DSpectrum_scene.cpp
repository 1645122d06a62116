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
#include "platform/gl/glut.h"

namespace {
using scene2d::whole;

// The next palette of a cycle 0..5.
int nextPalette(int p) { return p + 1 > 5 ? 0 : p + 1; }

}  // namespace

void myReshapeXnZ(int width, int /*height*/) { xsizeZ = width; }

// ---- [scene pass] ---------------------------------------------------------------------------

void AM2DSpectrum::displayUnnZ(const DisplayArgs2D& a) {
    // 1. History gate: in record mode one row every `tploop` new samples while a link is open.
    const bool paused = setPauseX.load() != 0;
    const scene2d::GateRule gate =
        scene2d::historyGate(setRecX.load() != 0, ploop.load(), tploopAA.load(), tploop.load(),
                             openPort.load() != 0 || openBluetooth.load() != 0, paused);
    if (gate.step) wavenZ(a.oneBrain, a.shapeC, a.startFrequency, a.Coherencehigh);
    if (gate.mark) tploopAA = ploop.load();

    // 2. Projection.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(64.0, aspectZ, zNearZ, zFarZ);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();

    // 3. Eye of a stereo pass.
    float eyeX = 0;
    if (scene2d::stereoEye(FirstOne2D, StereoEyeDistance, eyeX)) gluLookAt(eyeX, 8, 20, 0, 8, 0, 0, 1, 0);

    // 4. Camera; 5. centring.
    glTranslatef(a.Xposi, 0, 0);
    glTranslatef(0, a.Yposi, 0);
    glTranslatef(0, 0, -a.sdept);
    glRotatef(-a.sthet, 1, 0, 0);
    glRotatef(a.sph, 0, 0, 1);
    const float c = static_cast<float>(scene2d::meshCentre(gridZ));
    glTranslatef(-c, -c, 0);

    // 6. Palettes.
    if (a.RunTexture == 0) {
        PColor_valueY = whole(a.PColor);
        FColor_valueY = whole(a.FColor);
    } else if (a.texture == 0) {
        PColor_valueY = nextPalette(PColor_valueY);
    } else if (a.texture == 1) {
        FColor_valueY = nextPalette(FColor_valueY);
    }

    // 7. Surfaces.
    const scene2d::Selection sel = scene2d::selectionSources(a.oneBrain);
    auto draw = [&](int source, int towBrain) {
        drawSQZ(source, a.drawS, a.displayUnn, a.texture, towBrain, PColor_valueY, FColor_valueY,
                a.startFrequency, a.Coherencehigh);
    };
    const float angle = a.displayUnnZ, v = a.Viwe_Mode;
    if (sel.pair()) {
        glPushMatrix();
        glTranslatef(0, 34, 0);
        glRotatef(angle, 0, 0, 1);
        glTranslatef(-v, 0, 0);
        draw(sel.first, 1);
        glPopMatrix();
        glPushMatrix();
        glTranslatef(0, -40, 0);
        glRotatef(-angle, 0, 0, 1);
        glTranslatef(-v, 0, 0);
        draw(sel.second, 1);
        glPopMatrix();
    } else if (sel.first >= 0) {
        glTranslatef(-2 * v, 0, 0);
        draw(sel.first, 0);
        glTranslatef(2 * v, 0, 0);
    }

    // 8. Undo the camera shift; 9. time stamp; 10. present.
    glTranslatef(0, -a.Yposi, 0);
    glTranslatef(-a.Xposi, 0, 0);
    if (!paused) setupTimeNumberZ(ploop.load());
    glutSwapBuffers();
}

// ---- [composition] --------------------------------------------------------------------------

void AM2DSpectrum::drawSQZ(int source, int /*drawS*/, int displayUnn, int textureMode, int towBrain,
                           int PColor, int FColor, int startFrequency, int Coherencehigh) {
    if (source < 0 || source >= kSources) return;
    const int markRamp = scene2d::markPalette(textureMode, PColor, FColor);
    const scene2d::SourceRow place = scene2d::sourceRow(source, towBrain);
    const int* flags = displayMode2DX[place.row];
    const int channel = place.channel;

    getFaceNormsZ(source);
    getVertNormsZ();
    drawSurfaceZ(displayUnn, source, textureMode, towBrain, PColor, FColor, Coherencehigh);

    auto flat = [&](const scene2d::FlatElement& e) {
        drawSQflatZ(e.kind, 0, textureMode, 0, 0, e.height, PColor, FColor, channel, startFrequency,
                    Coherencehigh);
    };
    scene2d::FlatElement elements[scene2d::kMaxElements];
    const std::size_t n = scene2d::sourceElements(source, towBrain, flags, Coherencehigh, elements);
    for (std::size_t i = 0; i < n; ++i) flat(elements[i]);

    setMaterial2D(setTopMaterialX);
    const float size = scene2d::peakMarkSize(setPeakSizeX);
    const int slot = scene2d::sourceInfo(source).peakSlot;
    if (setPeakModeX >= 1 && slot >= 0) {
        static constexpr double kShrink[3] = {1.0, 0.8, 0.6};
        const int peaks = std::min(setPeakModeX, 3);
        for (int i = 0; i < kRows; ++i)
            for (int k = 0; k < peaks; ++k) {
                const PeakRecord& rec = PeakfftPower[slot][i][k];
                const float power = rec.value2;
                float y = 0;
                if (!scene2d::peakMarkY(startFrequency, rec.bin, power, y)) continue;
                if (textureMode == 0)
                    rampColorCNXZ(whole(power * 5.0f + ColorOffsetSliderX), markRamp);
                else if (textureMode == 1)
                    rampColorCBNXZ(whole(ColorGainSliderX * y), 100, markRamp);
                const float row = static_cast<float>(rec.row.load());
                glTranslatef(row, y, power);
                drawMark(ShowText, static_cast<float>(size * kShrink[k]));
                glTranslatef(-row, -y, -power);
                if (k == 0 && ShowPeakLine != 0) {
                    glTranslatef(row, 0, power);
                    drawSQflatZ(16, 0, textureMode, 0, 0, 0, PColor, FColor, channel, startFrequency,
                                Coherencehigh);
                    glTranslatef(-row, 0, -power);
                }
            }
    }

    if (scene2d::bandLinesShown(startFrequency, fftp512Band.load(), SampleSpeed.load(), fftp.load()))
        DrawHorizontalLine(channel, towBrain, textureMode, PColor, FColor);

    scene2d::FlatElement floors[4];
    const float peakPower = channel <= 3 ? PeakfftPower[channel][0][0].value2.load() : 0.0f;
    const std::size_t m = scene2d::sourceFloors(source, towBrain, flags, peakPower, floors);
    for (std::size_t i = 0; i < m; ++i) flat(floors[i]);
    setMaterial2D(setMaterialX);
}

// ---- [marks] --------------------------------------------------------------------------------

void AM2DSpectrum::drawMark(int shape, float size) {
    if (shape == 1)
        glutSolidTorus(size, size / 2.0, 12, 12);
    else
        glutSolidCube(size);
}

void AM2DSpectrum::drawHorizontalLevelMark(float size, float xp, float yp, int peakShape) {
    glTranslatef(xp + 0.3f, yp, 0);
    if (peakShape == 1)
        drawMark(ShowText, size);
    else
        glutSolidCube(size);
    glTranslatef(-xp - 0.3f, -yp, 0);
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

namespace {

// Label columns of the bands in the normal and the 64-band layout, and the x offsets of
// a band's legend and of its big and small level marks (normal / 64-band).
struct BandColumn {
    int column, bandColumn;  // -1: the band has no column in that layout
    float labelX;
    float bigX, bigXBand, smallX, smallXBand;
};
constexpr BandColumn kBandColumns[9] = {
    {0, 3, 0, 0, 0, 0, 0},
    {4, 13, -0.1f, 0, 0, 0, 0},
    {11, 22, 0, 0, 0, 0, 0},
    {20, 33, 0, 0, 0, 0, 0},
    {29, 42, 0, 0.4f, 0, 0.2f, 0},
    {38, -1, 0, 0.5f, 0.5f, 0.3f, 0.3f},
    {50, 46, 0.2f, 0.5f, 0.5f, 0.4f, 0.4f},
    {62, 56, -0.3f, 0, 0, 0, 0},
    {63, 58, 1.5f, 1.6f, 1.6f, 1.5f, 1.5f},
};

// The newest band value (row 0) of panel row 0..3.
double bandValue(const AM2DSpectrum& model, int row, int band) {
    static constexpr int kHistory[4] = {0, 1, 3, 4};  // A, B, D, E
    const int h = kHistory[row];
    return fftp512Band.load() != 0 ? bandHistories2D[h][0][band]
                                   : model.histories[static_cast<size_t>(h)][0][band];
}

}  // namespace

void AM2DSpectrum::DrawHorizontalLine(int row, int BrainwaveMode, int textureMode, int PColor, int FColor) {
    // 1. Colour mode (0 and 1 swap) and palette.
    const int colourMode = textureMode == 0 ? 1 : (textureMode == 1 ? 0 : textureMode);
    int palette = colourMode == 0 ? PColor + 1 : (colourMode == 1 ? FColor + 1 : 0);
    if (palette > 5) palette = 1;
    // 2. Light.
    lightPosition[0] = -15.0f;
    lightPosition[1] = 25.0f;
    lightPosition[2] = 70.0f;
    lightPosition[3] = 1.0f;
    const bool left = row == 0 || row == 2;
    if (left) {
        glLightfv(GL_LIGHT0, GL_POSITION, lightPosition);
        drawLightLocationA();
    }
    // 3. Only beside a pair view, when the panel is switched on.
    if (BrainwaveMode == 0 || ShowHorizontalLine == 0 || row < 0 || row > 3) return;
    const bool bands = fftp512Band.load() != 0;

    // 4. The strongest peak of the row.
    const PeakRecord& peak = PeakfftPower[row][0][0];
    const float V = peak.value, F = peak.hz;
    float H = peak.value2;

    // 5, 6. Band strips, the one holding the peak lit.
    glTranslatef(-31.0f, 0.0f, -0.2f);
    int peakBand = 0;
    for (int code = 0; code < scene2d::kBandStrips; ++code) {
        const scene2d::BandStrip& s = scene2d::bandStrip(code, bands);
        if (!s.shown) continue;
        setMaterial2D(8);
        if (scene2d::stripHolds(code, bands, F)) {
            setMaterial2D(6);
            peakBand = code;
        }
        const float y = left ? -4.5f : (code == 0 ? 4.5f : 7.5f);
        const float height = left ? (code == 0 ? 64.0f : 60.5f) : (code == 0 ? 64.0f : 61.0f);
        drawFloorAZ(0, s.start * 0.75f, y, s.width * 0.75f, height);
    }
    setMaterial2D(8);
    if (F > 45.0f && F <= 65.0f) {
        setMaterial2D(2);
        peakBand = 8;
    }
    // 7. Level bar.
    double barY = 0, barHeight = 0;
    scene2d::levelBar(row, V, barY, barHeight);
    drawFloorAZ(0, 22.5f, static_cast<float>(barY), 0.75f, static_cast<float>(barHeight));
    // 8.
    glTranslatef(31.0f, 0.0f, 0.2f);
    (left ? peakFB : peakFA) = peakBand;
    setMaterial2D(2);

    // 9, 10. Averages and normaliser.
    const int mode = setHorizontalLineModeX;
    scene2d::resetAveragesIfEarly(mode);
    if (H == 0.0f) H = 0.01f;
    peakAmpLR[row] = H;
    if (mode == 3) {
        peakAmpLR[row] = 0.01f;
        for (int i = 0; i < 64; ++i) {
            const double v = scene2d::averagedValue(row, i, 2.0 * bandValue(*this, row, i));
            if (v > peakAmpLR[row]) peakAmpLR[row] = static_cast<float>(v);
        }
    }

    // 11. Bars.
    const int pairFirst = row < 2 ? 0 : 2;
    for (int i = 0; i < 64; ++i) {
        for (float& p : peakAmpLR)
            if (p == 0.0f) p = 0.01f;
        const double pairMax = std::max(peakAmpLR[pairFirst], peakAmpLR[pairFirst + 1]);
        double L = 2.0 * bandValue(*this, row, i);
        if (mode == 1) L = L / pairMax * 20.0;
        if (mode == 2) L = scene2d::averagedValue(row, i, L);
        if (mode == 3) L = scene2d::averagedValue(row, i, L) / pairMax * 40.0;
        if (colourMode == 0)
            rampColorCNXZ(whole(ColorOffsetSliderX + 2.0f * static_cast<float>(64 - i)), palette);
        else if (colourMode == 1)
            rampColorCBNXZ(whole(ColorGainSliderX * static_cast<float>(i) * 1.67f), 100, palette);
        const float x = static_cast<float>(i) / 3.0f - 31.0f;
        glTranslatef(x, 0, 0);
        const float length = static_cast<float>(std::min(L, 50.0));
        drawFloorAZ(0, 0, left ? -4.5f : 68.5f - length, 0.5f, length);
        if (left)
            for (int code = 0; code <= 8; ++code) {
                const BandColumn& b = kBandColumns[code];
                if ((bands ? b.bandColumn : b.column) != i) continue;
                const float bigX = bands ? b.bigXBand : b.bigX, smallX = bands ? b.smallXBand : b.smallX;
                const float bottomY = code == 0 ? -60.0f : (code == 8 ? -57.0f : -55.0f);
                const float topY = (code == 0 || code == 8) ? 58.0f : 55.0f;
                labelfftBigX(b.labelX, bottomY, 0, code, 0);
                drawHorizontalLevelMark(1.0f, bigX, -45.5f, peakFA == code ? 1 : 0);
                drawHorizontalLevelMark(0.5f, smallX, -25.8f, 0);
                labelfftBigX(b.labelX, topY, 0, code, 0);
                drawHorizontalLevelMark(1.0f, bigX, 35.5f, peakFB == code ? 1 : 0);
                drawHorizontalLevelMark(0.5f, smallX, 15.8f, 0);
            }
        glTranslatef(-x, 0, 0);
    }

    // 13. Scale labels and caption.
    glTranslatef(-30.3f, 0, 0);
    const bool relative = mode == 1 || mode == 3;
    const int low = relative ? 12 : 10;
    labelfftBigX(-2, left ? 17.0f : 50.0f, 0, low, row);
    labelfftBigX(-2, left ? 37.0f : 30.0f, 0, low + 1, row);
    if (left && mode >= 0 && mode <= 3) labelfftBigX(-2, 3, 0, 20 + 2 * mode + row / 2, row);
    glTranslatef(30.3f, 0, 0);
}
