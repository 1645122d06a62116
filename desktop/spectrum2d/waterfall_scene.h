#pragma once
// The drawing the 2D waterfalls are made of: the EEG waterfall (AM2DSpectrum) and the
// sound waterfall (AM2DSpectrumSound) run these routines over their own model, each with a
// look (SceneLook) that says what differs: the columns, the settings and tables read, the
// peak ring, the pair placement, the mark sizes, the panel's texts. One drawing pass (step,
// projection, camera, palettes, surfaces, time stamp), the composition of one surface
// (surface, level elements, peak marks, level panel, floors), the four surface modes, the
// level panel and the level elements both waterfalls draw alike.
//
// A model M used here provides, besides waterfall_model.h's members:
//   static const SceneLook& look()
//   void sceneStep(const DisplayArgs2D&)      the history step a pass starts with
//   void setupTimeNumberZ(int)                 the time stamp a running pass ends with
//   void drawOwnFlat(kind, textureMode, level, P, F, row, start, Coherencehigh, scallM)
//                                              the level elements of its own (kinds 5, 11,
//                                              13, 15, 21, 22, 113, 213)
// Immediate mode, but for the smooth surfaces of the known colour kits (client vertex
// arrays, the same pixels). Main thread, with the drawing view's context current.
#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cstddef>

#include "desktop/acquisition/globals.h"
#include "desktop/display-kit/color_ramps.h"
#include "desktop/display-kit/globals.h"
#include "desktop/display-kit/mark_torus.h"
#include "desktop/display-kit/materials.h"
#include "desktop/spectrum2d/globals.h"
#include "desktop/spectrum2d/scene_args.h"
#include "desktop/spectrum2d/scene_kit.h"
#include "desktop/spectrum2d/scene_rules.h"
#include "desktop/spectrum2d/surface_strips.h"
#include "platform/gl/glut.h"

// Flat-view primitives of the 2D scenes (defined with the EEG waterfall's flat view).
void drawFloorAZ(int noTexture, float x, float y, float width, float height);
void drawLightLocationA();

namespace waterfall2d {

// One record of a peak ring, whichever ring it comes from.
struct PeakView {
    float value = 0, hz = 0;
    int bin = 0, row = 0;
    float value2 = 0;
};

struct SceneLook {
    const scenekit::Profile& kit;  // colour and material kit, settings, ruler state, edge
    int (*columns)();              // columns drawn and centred
    bool stereo;                   // passes may be the eyes of a stereo pair
    bool clears;                   // a pass clears colour and depth after its step
    const float *aspect, *zNear, *zFar;
    int *paletteP, *paletteF;  // the palettes the pass hands the surfaces
    const int* bothSides;      // smooth surfaces show their underside too
    const int* topMaterial;    // material of the peak marks
    const int* elementMaterial;  // material the level elements start from; null: the surface's
    const int* peakMode;         // peaks marked per row, 0..3
    const int* showPeakLine;     // a strip through each row's strongest peak
    float (*markSize)();         // edge of a first peak mark
    // Offsets along y of the two surfaces of pair selection 1 or 2; false: none drawn.
    bool (*pairDistances)(int selection, float& first, float& second);
    PeakView (*peak)(int slot, int row, int record);
    // Element switches of a source (scene2d::Column order).
    void (*elementFlags)(int source, int towBrain, int (&flags)[kDisplayElements2D]);
    int (*fftPoints)();
    int (*bandMode)();
    int (*sampleRate)();
    // Level panel.
    const int* showPanel;
    int *peakFA, *peakFB;  // band of the second and of the first surface's strongest peak
    float* peakAmpLR;      // reference level of rows 0..3
    scene2d::Averages (*averages)();
    bool (*legend)(int kind, int row, char* out, std::size_t size);
};

template <class M>
class Scene {
  public:
    explicit Scene(M& model) : m_(model), look_(M::look()), kit_(look_.kit) {}

    // ---- drawing pass ----
    void display(const DisplayArgs2D& a) {
        m_.sceneStep(a);
        if (look_.clears) glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        gluPerspective(64.0, *look_.aspect, *look_.zNear, *look_.zFar);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();

        float eyeX = 0;
        if (look_.stereo && scene2d::stereoEye(FirstOne2D, StereoEyeDistance, eyeX))
            gluLookAt(eyeX, 8, 20, 0, 8, 0, 0, 1, 0);

        glTranslatef(a.Xposi, 0, 0);
        glTranslatef(0, a.Yposi, 0);
        glTranslatef(0, 0, -a.sdept);
        glRotatef(-a.sthet, 1, 0, 0);
        glRotatef(a.sph, 0, 0, 1);
        const auto c = static_cast<float>(scene2d::meshCentre(look_.columns()));
        glTranslatef(-c, -c, 0);

        int& P = *look_.paletteP;
        int& F = *look_.paletteF;
        auto next = [](int p) { return p + 1 > 5 ? 0 : p + 1; };
        if (a.RunTexture == 0) {
            P = scene2d::whole(a.PColor);
            F = scene2d::whole(a.FColor);
        } else if (a.texture == 0) {
            P = next(P);
        } else if (a.texture == 1) {
            F = next(F);
        }

        const scene2d::Selection sel = scene2d::selectionSources(a.oneBrain);
        auto draw = [&](int source, int pair) {
            surface(source, a.drawS, a.displayUnn, a.texture, pair, P, F, a.startFrequency, a.Coherencehigh,
                    a.scallM);
        };
        const float angle = a.displayUnnZ, v = a.Viwe_Mode;
        float d1 = 0, d2 = 0;
        if (sel.pair()) {
            if (look_.pairDistances(a.oneBrain, d1, d2)) {
                glPushMatrix();
                glTranslatef(0, d1, 0);
                glRotatef(angle, 0, 0, 1);
                glTranslatef(-v, 0, 0);
                draw(sel.first, 1);
                glPopMatrix();
                glPushMatrix();
                glTranslatef(0, d2, 0);
                glRotatef(-angle, 0, 0, 1);
                glTranslatef(-v, 0, 0);
                draw(sel.second, 1);
                glPopMatrix();
            }
        } else if (sel.first >= 0) {
            glTranslatef(-2 * v, 0, 0);
            draw(sel.first, 0);
            glTranslatef(2 * v, 0, 0);
        }

        glTranslatef(0, -a.Yposi, 0);
        glTranslatef(-a.Xposi, 0, 0);
        if (setPauseX.load() == 0) m_.setupTimeNumberZ(ploop.load());
        glutSwapBuffers();
    }

    // ---- one surface with its elements, marks and panel ----
    void surface(int source, int /*drawS*/, int displayUnn, int textureMode, int towBrain, int PColor, int FColor,
                 int startFrequency, int Coherencehigh, int scallM) {
        if (source < 0 || source >= M::kSources) return;
        const int markRamp = scene2d::markPalette(textureMode, PColor, FColor);
        int flags[kDisplayElements2D] = {};
        look_.elementFlags(source, towBrain, flags);
        const int row = scene2d::sourceInfo(source).channel;
        const int cols = look_.columns();

        m_.getFaceNormsZ(source);
        m_.getVertNormsZ();
        drawSurface(displayUnn, source, textureMode, towBrain, PColor, FColor, Coherencehigh);
        if (look_.elementMaterial) kit_.material(*look_.elementMaterial);

        auto flat = [&](const scene2d::FlatElement& e) {
            flatElement(e.kind, 0, textureMode, 0, 0, e.height, PColor, FColor, row, startFrequency, Coherencehigh,
                        scallM);
        };
        scene2d::FlatElement elements[scene2d::kMaxElements];
        const std::size_t n = scene2d::sourceElements(source, towBrain, flags, Coherencehigh, elements);
        for (std::size_t i = 0; i < n; ++i) flat(elements[i]);

        kit_.material(*look_.topMaterial);
        const float size = look_.markSize();
        const int slot = scene2d::sourceInfo(source).peakSlot;
        if (*look_.peakMode >= 1 && slot >= 0) {
            static constexpr double kShrink[3] = {1.0, 0.8, 0.6};
            const int peaks = std::min(*look_.peakMode, 3);
            // The marks between two peak lines go as one draw.
            platform::gl::SolidBatch& marks = m_.solids;
            const displaykit::ColorRampKit* ramps = displaykit::kitOfEntryPoints(kit_.ramp, kit_.blend);
            marks.begin();
            for (int i = 0; i < M::kRows; ++i)
                for (int k = 0; k < peaks; ++k) {
                    const PeakView rec = look_.peak(slot, i, k);
                    const float power = rec.value2;
                    float y = 0;
                    if (!scene2d::peakMarkY(startFrequency, rec.bin, power, y, cols)) continue;
                    const int entry = textureMode == 0 ? scene2d::whole(power * 5.0f + *kit_.colorOffset)
                                                       : scene2d::whole(*kit_.colorGain * y);
                    platform::gl::SolidBatch::Colours colours;
                    if ((textureMode == 0 || textureMode == 1) && !ramps) {
                        // Colours of a kit that cannot be looked up are set as they come.
                        marks.end();
                        if (textureMode == 0)
                            kit_.ramp(entry, markRamp);
                        else
                            kit_.blend(entry, 100, markRamp);
                        marks.begin();
                    } else if (textureMode == 0 || textureMode == 1) {
                        const displaykit::ColorRampKit::Material m = textureMode == 0
                                                                         ? ramps->rampMaterial(entry, markRamp)
                                                                         : ramps->blendMaterial(entry, 100, markRamp);
                        colours = {m.diffuse->data(), m.ambient->data()};
                    }
                    const auto r = static_cast<float>(rec.row);
                    displaykit::peakMark(marks, ShowText, r, y, power, static_cast<float>(size * kShrink[k]),
                                         colours);
                    if (k == 0 && *look_.showPeakLine != 0) {
                        marks.end();
                        glTranslatef(r, 0, power);
                        flatElement(16, 0, textureMode, 0, 0, 0, PColor, FColor, row, startFrequency, Coherencehigh,
                                    scallM);
                        glTranslatef(-r, 0, -power);
                        marks.begin();
                    }
                }
            marks.end();
        }

        if (scene2d::bandLinesShown(startFrequency, look_.bandMode(), look_.sampleRate(), look_.fftPoints()))
            panel(row, towBrain, textureMode, PColor, FColor);

        scene2d::FlatElement floors[4];
        const float peakPower = row <= 3 ? look_.peak(row, 0, 0).value2 : 0.0f;
        const std::size_t fl = scene2d::sourceFloors(source, towBrain, flags, peakPower, floors);
        for (std::size_t i = 0; i < fl; ++i) flat(floors[i]);
        kit_.material(*kit_.surfaceMaterial);
    }

    // ---- surface modes ----
    // Mode 0 wire frame, 1 hidden line, 2 flat shaded, 3 smooth shaded, else nothing.
    void drawSurface(int mode, int s, int textureMode, int towBrain, int PColor, int FColor, int Coherencehigh) {
        switch (mode) {
            case 0: wireframe(s); break;
            case 1: hiddenLine(s); break;
            case 2: flatShaded(s); break;
            case 3: smoothShaded(s, textureMode, towBrain, PColor, FColor, Coherencehigh); break;
            default: break;
        }
    }
    void wireframe(int s) { strips::wireframe(mesh(s), M::kRows, look_.columns()); }
    void hiddenLine(int s) { strips::hiddenLine(mesh(s), M::kRows - 1, look_.columns()); }
    void flatShaded(int s) {
        strips::flatShaded(mesh(s), M::kRows - 1, look_.columns(),
                           {&m_.faceNormsZ[0][0][0][0], M::kRows, M::kCols});
    }
    void smoothShaded(int s, int textureMode, int /*towBrain*/, int PColor, int FColor, int Coherencehigh) {
        const auto* h = m_.surface(s);
        const strips::MeshRef meshRef = mesh(s);
        const strips::NormalsRef normals{&m_.vertNormsZ[0][0][0], M::kRows, M::kCols};
        const int cols = look_.columns();
        const strips::SmoothPass pass{meshRef, M::kRows - 1, cols, normals, *look_.bothSides != 0, kit_.material,
                                      *kit_.surfaceMaterial};
        // Where the kit's material pairs can be looked up, the surface goes as arrays with
        // the same pixels (one draw instead of a call per vertex and colour).
        if (const displaykit::ColorRampKit* ramps = displaykit::kitOfEntryPoints(kit_.ramp, kit_.blend)) {
            strips::smoothShadedArrays(
                pass, &displaykit::isAdditiveMaterial, [&](int i, int j) -> strips::VertexMaterial {
                    const SurfaceColor c = surfaceColor2D(s, textureMode, (*h)[i][j], j, Coherencehigh, cols);
                    displaykit::ColorRampKit::Material m{};
                    if (c.kind == SurfaceColor::Ramp)
                        m = ramps->rampMaterial(c.entry, PColor);
                    else if (c.kind == SurfaceColor::Blend)
                        m = ramps->blendMaterial(c.entry, c.level, FColor);
                    else
                        return {};
                    return {m.diffuse->data(), m.ambient->data()};
                });
            return;
        }
        strips::smoothShaded(pass, [&](int i, int j) {
            const SurfaceColor c = surfaceColor2D(s, textureMode, (*h)[i][j], j, Coherencehigh, cols);
            if (c.kind == SurfaceColor::Ramp)
                kit_.ramp(c.entry, PColor);
            else if (c.kind == SurfaceColor::Blend)
                kit_.blend(c.entry, c.level, FColor);
        });
    }

    // ---- marks ----
    // Shape 1: a torus of inner radius `size` and outer radius size / 2 (up to 12 sides and
    // rings, fewer where it is small on screen); else a cube.
    static void mark(int shape, float size) {
        if (shape == 1)
            displaykit::solidMarkTorus(size, size / 2.0, 12);
        else
            glutSolidCube(size);
    }
    static void levelMark(float size, float xp, float yp, int peakShape) {
        glTranslatef(xp + 0.3f, yp, 0);
        if (peakShape == 1)
            mark(ShowText, size);
        else
            glutSolidCube(size);
        glTranslatef(-xp - 0.3f, -yp, 0);
    }

    // ---- level panel of panel row 0..3 beside a pair view ----
    void panel(int row, int BrainwaveMode, int textureMode, int PColor, int FColor) {
        // Colour mode (0 and 1 swap) and palette.
        const int colourMode = textureMode == 0 ? 1 : (textureMode == 1 ? 0 : textureMode);
        int palette = colourMode == 0 ? PColor + 1 : (colourMode == 1 ? FColor + 1 : 0);
        if (palette > 5) palette = 1;
        lightPosition[0] = -15.0f;
        lightPosition[1] = 25.0f;
        lightPosition[2] = 70.0f;
        lightPosition[3] = 1.0f;
        const bool left = row == 0 || row == 2;
        if (left) {
            glLightfv(GL_LIGHT0, GL_POSITION, lightPosition);
            drawLightLocationA();
        }
        if (BrainwaveMode == 0 || *look_.showPanel == 0 || row < 0 || row > 3) return;
        const bool bands = look_.bandMode() != 0;
        auto material = kit_.material;

        // The strongest peak of the row.
        const PeakView peak = look_.peak(row, 0, 0);
        const float V = peak.value, F = peak.hz;
        float H = peak.value2;

        // Band strips, the one holding the peak lit.
        glTranslatef(-31.0f, 0.0f, -0.2f);
        int peakBand = 0;
        for (int code = 0; code < scene2d::kBandStrips; ++code) {
            const scene2d::BandStrip& s = scene2d::bandStrip(code, bands);
            if (!s.shown) continue;
            material(8);
            if (scene2d::stripHolds(code, bands, F)) {
                material(6);
                peakBand = code;
            }
            const float y = left ? -4.5f : (code == 0 ? 4.5f : 7.5f);
            const float height = left ? (code == 0 ? 64.0f : 60.5f) : (code == 0 ? 64.0f : 61.0f);
            drawFloorAZ(0, s.start * 0.75f, y, s.width * 0.75f, height);
        }
        material(8);
        if (F > 45.0f && F <= 65.0f) {
            material(2);
            peakBand = 8;
        }
        // Level bar.
        double barY = 0, barHeight = 0;
        scene2d::levelBar(row, V, barY, barHeight);
        drawFloorAZ(0, 22.5f, static_cast<float>(barY), 0.75f, static_cast<float>(barHeight));
        glTranslatef(31.0f, 0.0f, 0.2f);
        (left ? *look_.peakFB : *look_.peakFA) = peakBand;
        material(2);

        // Averages and reference.
        const int mode = setHorizontalLineModeX;
        const scene2d::Averages averages = look_.averages();
        scene2d::resetAveragesIfEarly(averages, mode);
        float* reference = look_.peakAmpLR;
        if (H == 0.0f) H = 0.01f;
        reference[row] = H;
        if (mode == 3) {
            reference[row] = 0.01f;
            for (int i = 0; i < 64; ++i) {
                const double v = scene2d::averagedValue(averages, row, i, 2.0 * bandValue(row, i));
                if (v > reference[row]) reference[row] = static_cast<float>(v);
            }
        }

        // Bars, and under the first surface's the band labels and marks.
        const int pairFirst = row < 2 ? 0 : 2;
        for (int i = 0; i < 64; ++i) {
            for (int k = 0; k < 4; ++k)
                if (reference[k] == 0.0f) reference[k] = 0.01f;
            const double pairMax = std::max(reference[pairFirst], reference[pairFirst + 1]);
            double L = 2.0 * bandValue(row, i);
            if (mode == 1) L = L / pairMax * 20.0;
            if (mode == 2) L = scene2d::averagedValue(averages, row, i, L);
            if (mode == 3) L = scene2d::averagedValue(averages, row, i, L) / pairMax * 40.0;
            if (colourMode == 0)
                kit_.ramp(scene2d::whole(*kit_.colorOffset + 2.0f * static_cast<float>(64 - i)), palette);
            else if (colourMode == 1)
                kit_.blend(scene2d::whole(*kit_.colorGain * static_cast<float>(i) * 1.67f), 100, palette);
            const float x = static_cast<float>(i) / 3.0f - 31.0f;
            glTranslatef(x, 0, 0);
            const auto length = static_cast<float>(std::min(L, 50.0));
            drawFloorAZ(0, 0, left ? -4.5f : 68.5f - length, 0.5f, length);
            if (left) bandMarks(i, bands);
            glTranslatef(-x, 0, 0);
        }

        // Scale labels and caption.
        glTranslatef(-30.3f, 0, 0);
        const bool relative = mode == 1 || mode == 3;
        const int low = relative ? 12 : 10;
        legend(-2, left ? 17.0f : 50.0f, low, row);
        legend(-2, left ? 37.0f : 30.0f, low + 1, row);
        if (left && mode >= 0 && mode <= 3) legend(-2, 3, 20 + 2 * mode + row / 2, row);
        glTranslatef(30.3f, 0, 0);
    }

    // ---- level elements ----
    void flatElement(int kind, int /*NuA*/, int textureMode, float XPA, float YPA, float ZPA, int PColor, int FColor,
                     int BrainCH, int startFrequency, int Coherencehigh, int scallM) {
        glTranslatef(XPA, YPA, ZPA);
        kit_.material(8);
        const auto pc = static_cast<float>(PColor), fc = static_cast<float>(FColor);
        const auto rows = static_cast<float>(kit_.rows), edge = static_cast<float>(kit_.edge());
        switch (kind) {
            case 1:
                drawFloorAZ(0, 0, 0, rows, edge);
                kit_.material(2);
                scenekit::levelColor(kit_, ZPA, 10, PColor);
                scenekit::cubeAt(0, 0, 1.0);
                scenekit::cubeAt(rows, 0, 1.0);
                scenekit::cubeAt(rows, edge, 1.0);
                scenekit::cubeAt(0, edge, 1.0);
                break;
            case 3: scenekit::levelFrame(kit_, 0.5f, 1.0, false, ZPA, PColor, &m_.solids); break;
            case 4: scenekit::levelFrame(kit_, 0.25f, 0.5, false, ZPA, PColor, &m_.solids); break;
            case 14: scenekit::levelFrame(kit_, 1.0f, 0.5, true, ZPA, PColor, &m_.solids); break;
            case 23:
            case 24:
                kit_.material(2);
                scenekit::levelColor(kit_, ZPA, Coherencehigh == 1 ? 10 : 5, PColor);
                scenekit::timeCubes(kit_, kind == 23 ? 1.0 : 0.5, &m_.solids);
                break;
            case 123:
            case 124:
                kit_.material(2);
                scenekit::levelColor(kit_, ZPA, Coherencehigh == 1 ? 20 : 40, PColor);
                scenekit::timeCubes(kit_, kind == 123 ? 1.0 : 0.5, &m_.solids);
                break;
            case 6:
                scenekit::frequencyRuler(kit_, look_.fftPoints(), look_.bandMode(), textureMode, 0, pc, fc,
                                         startFrequency, &m_.solids);
                break;
            case 16:
                drawFloorAZ(0, -1, 0, 1, edge);
                kit_.material(*kit_.surfaceMaterial);
                break;
            default:
                m_.drawOwnFlat(kind, textureMode, ZPA, PColor, FColor, BrainCH, startFrequency, Coherencehigh,
                               scallM);
                break;
        }
        kit_.material(*kit_.surfaceMaterial);
        glTranslatef(-XPA, -YPA, -ZPA);
    }

    // Labels of a level element at the three heights `offsets` above its level.
    template <class Label>
    static void labelsAt(const float (&offsets)[3], int firstKind, Label&& label) {
        for (int k = 0; k < 3; ++k) {
            glTranslatef(0, 0, offsets[k]);
            label(firstKind + k);
            glTranslatef(0, 0, -offsets[k]);
        }
    }

  private:
    strips::MeshRef mesh(int s) const {
        const auto* h = m_.surface(s);
        return {h ? &(*h)[0][0] : nullptr, M::kRows, M::kCols};
    }
    // The newest value (row 0) of column `band` of panel row 0..3's history (A, B, D, E).
    double bandValue(int row, int band) const {
        static constexpr int kHistory[4] = {0, 1, 3, 4};
        const int h = kHistory[row];
        using P = typename M::ProfileType;
        return P::bandMode() ? P::bandHistory(h)[0][band] : m_.histories[static_cast<std::size_t>(h)][0][band];
    }
    void legend(float x, float y, int kind, int row) const {
        char text[64];
        if (!look_.legend(kind, row, text, sizeof text)) return;
        glPushMatrix();
        glColor3f(0.0f, 0.0f, 0.0f);
        scenekit::bitmapText(GLUT_BITMAP_TIMES_ROMAN_10, x, y, text);
        glPopMatrix();
    }
    // Band labels and marks at column i of the panel (first surface only).
    void bandMarks(int i, bool bands) const {
        struct BandColumn {
            int column, bandColumn;  // -1: the band has no column in that layout
            float labelX;
            float bigX, bigXBand, smallX, smallXBand;
        };
        static constexpr BandColumn kBandColumns[9] = {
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
        for (int code = 0; code <= 8; ++code) {
            const BandColumn& b = kBandColumns[code];
            if ((bands ? b.bandColumn : b.column) != i) continue;
            const float bigX = bands ? b.bigXBand : b.bigX, smallX = bands ? b.smallXBand : b.smallX;
            const float bottomY = code == 0 ? -60.0f : (code == 8 ? -57.0f : -55.0f);
            const float topY = (code == 0 || code == 8) ? 58.0f : 55.0f;
            legend(b.labelX, bottomY, code, 0);
            levelMark(1.0f, bigX, -45.5f, *look_.peakFA == code ? 1 : 0);
            levelMark(0.5f, smallX, -25.8f, 0);
            legend(b.labelX, topY, code, 0);
            levelMark(1.0f, bigX, 35.5f, *look_.peakFB == code ? 1 : 0);
            levelMark(0.5f, smallX, 15.8f, 0);
        }
    }

    M& m_;
    const SceneLook& look_;
    const scenekit::Profile& kit_;
};

}  // namespace waterfall2d
