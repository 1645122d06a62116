#pragma once
// The 2D waterfall model: the history model of waterfall_model.h with the EEG profile (for
// each of the ten sources CH1, CH2, coherence 1-2, CH3, CH4, coherence 3-4, 1-3, 2-4, 1-4,
// 2-3 a 128-row history in normal and in 64-band mode, the height mesh drawn from it, the
// 2D peak ring's moves, the mesh normals), and the four surface draw modes and the scene.
//
// Sections: [shared instance] [history] [64-band folding] [mesh kit] [draw modes]
//           [scene] [level panel] [flat view] [labels]
//
// Threads: main thread only, with the 2D view's OpenGL context current for the GL parts.
// That includes `initPositionZ`: the transport, the shell and the document hand their
// clears to the main loop, so a clear never meets a step halfway.
#include <array>

#include "desktop/brainstate/BrainStateInput.h"
#include "desktop/spectrum2d/globals.h"
#include "desktop/spectrum2d/scene_args.h"
#include "desktop/spectrum2d/scene_rules.h"
#include "desktop/spectrum2d/waterfall_model.h"

// What the EEG waterfall is made of (waterfall_model.h): 64 columns (`gridZ` in use), the
// ten EEG sources of the scene's tables, no requests, no scale on spectra.
struct Eeg2DProfile {
    static constexpr int kCols = k2DColumns;
    static int columns();
    static bool bandMode();
    static double coherenceDivisor();
    static History2D& bandHistory(int source);
    static scene2d::Selection selection(int s) { return scene2d::selectionSources(s); }
    static const scene2d::SourceInfo& source(int n) { return scene2d::sourceInfo(n); }
    static void request(BrainStateInput&, int) {}
    static void movePeakSlot(int slot);
    static int inputPair(int pair) { return pair; }
    static double foldPower(BrainStateInput& in, int type, int band) {
        return bands::foldPower(in, type, band);
    }
    static double newValue(int, int, double v, int) { return v; }
    static void clearShared();
};

namespace waterfall2d {
struct SceneLook;
}

class AM2DSpectrum : public waterfall2d::Model<Eeg2DProfile> {
  public:
    static constexpr int kSources = 10;

    AM2DSpectrum() = default;

    // ---- shared instance ----
    // Made on first use and kept for the process. Any thread.
    static AM2DSpectrum& sharedAM2DSpectrum();

    // ---- history ----
    // Clears heights, both history families and the time-stamp ring over columns
    // 0..gridZ-1, the whole 2D peak ring, and puts the display gains and level-panel
    // normalisers back to 1.0.
    void initPositionZ() { clearHistories(); }
    // The draw-pass gate: one step when `FirstOne2D` is 1 or 3.
    void wavenZ(int oneBrainwave, int shapeC, int startFrequency, int Coherencehigh);
    // One step for display selection 1..12 (other values change nothing): peak slots of
    // the shown channels move, then the history rows, and the newest row is read (normal
    // mode, from the start bin) or folded (64-band mode). `shapeC` is not used.
    void getpositionZ(int oneBrainwave, int /*shapeC*/, int startFrequency, int Coherencehigh) {
        stepSelection(oneBrainwave, startFrequency, Coherencehigh, 0);
    }
    // Moves rows 126..0 of `slot` of `PeakfftPower` one row down (row 127 dropped) and
    // renumbers word 3 of every row; row 0 stays. A slot outside 0..7 changes nothing.
    void movePeakfftPowerFV(int slot) { Eeg2DProfile::movePeakSlot(slot); }

    // ---- 64-band folding ----
    // Entry `bin` of spectrum buffer 0..9, 14 or 15; 0 for another type.
    double complexDataXB(int bin, int type);
    // Folds band `band` of buffer `type` into [row][band] of the 64-band history of that
    // letter (row clamped to 0..127, band to 0..63); a type outside 0..8 stores nothing.
    void putToM512BandComplexDataB(int row, int band, int type);
    // The coherence fold: pair type 0..5 into the C, F, G, H, J, I history; another type
    // stores nothing. `column` repeats the band and is not used.
    void putToM512BandCoherenceDataB(int row, int column, int band, int type);
    // Coherence of pair type 0..5 at `bin`, divisor 512, over 20 (0..5); 0 for another type.
    double CoherenceXB(int bin, int type);

    // ---- mesh kit ----
    // One-time OpenGL set-up of the 2D scene; ends with a clear.
    void mainNewaveZ();
    void gonZ();
    // Size code 0..3 -> gridZ 16, 32, 42, 64; another code leaves it.
    void setSizenZ(int code);

    // ---- draw modes (OpenGL, immediate mode) ----
    // Mode 0 wire frame, 1 hidden line, 2 flat shaded, 3 smooth shaded, else nothing.
    void drawSurfaceZ(int drawMode, int s, int textureMode, int towBrain, int PColor, int FColor,
                      int Coherencehigh);
    void drawWireframeZ(int s);
    void drawHiddenLineZ(int s);
    void drawFlatShadedZ(int s);
    void drawSmoothShadedZ(int s, int textureMode, int towBrain, int PColor, int FColor, int Coherencehigh);

    // ---- scene (OpenGL) ----
    // What the 2D waterfalls' drawing (waterfall_scene.h) reads for this one.
    static const waterfall2d::SceneLook& look();
    // The history gate a pass starts with: in record mode one row every `tploop` new
    // samples while a link is open, else a row unless paused.
    void sceneStep(const DisplayArgs2D& a);
    // One drawing pass: history gate, projection, eye, camera, palettes, the surfaces of
    // the selection with their elements, the time stamp.
    void displayUnnZ(const DisplayArgs2D& a);
    // Everything that belongs to one surface, placed by the caller; leaves the matrix as it
    // found it and the material `setMaterialX`.
    void drawSQZ(int source, int drawS, int displayUnn, int textureMode, int towBrain, int PColor, int FColor,
                 int startFrequency, int Coherencehigh);

    // ---- level panel ----
    // Shape 1: a torus of inner radius `size` and outer radius size / 2; else a cube.
    void drawMark(int shape, float size);
    void drawHorizontalLevelMark(float size, float xp, float yp, int peakShape);
    // The band-level panel of panel row 0..3 (CH1..CH4) beside a pair view.
    void DrawHorizontalLine(int row, int BrainwaveMode, int textureMode, int PColor, int FColor);

    // ---- flat view ----
    void drawFrequencyLineY(int points, int bandMode, int textureMode, int lineMode, float PColor,
                            float FColor, int startFrequency);
    void drawFrequencyLineX(int points, int bandMode, int textureMode, int lineMode, float PColor,
                            float FColor, int startFrequency);
    // One flat element of kind `kind` at (XPA, YPA, ZPA).
    void drawSQflatZ(int kind, int NuA, int textureMode, float XPA, float YPA, float ZPA, int PColor,
                     int FColor, int BrainCH, int startFrequency, int Coherencehigh);
    // The elements of this waterfall's own: the wide ruler (5), the frequency labels (15),
    // the power scales (11, 21, 22) and the time axis (13, 113, 213).
    void drawOwnFlat(int kind, int textureMode, float ZPA, int PColor, int FColor, int BrainCH,
                     int startFrequency, int Coherencehigh, int scallM);

    // ---- labels ----
    void drawFrequencyLabelZ(int points, int bandMode, int textureMode, int PColor, int FColor,
                             int startFrequency);
    void drawCharInFFTZ(int kind, int point, int textureMode, float PColor, float FColor, int startFrequency);
    // Puts `stamp` into entries 0 and 1 of `timeRecZ`, moving the older ones up.
    void setupTimeNumberZ(int stamp);
    // The event-mark character of sample ploop - back, in Times Roman 24.
    void printTimeRecZ(float x, float y, int back);
    // The time stamp of ring entry 8 x index.
    void printTimeXRecZ(float x, float y, int index);
};

// The shared model's folds, for callers outside the model (the neurofeedback band graph).
double CoherenceXB(int bin, int type);
void putToM512BandCoherenceDataB(int row, int column, int band, int type);

// Mesh kit switches of the 2D scene (OpenGL context current).
// Display code 3 or 4: smooth shading and lighting on; other codes change nothing.
void setDisplaynZ(int code);
// Code 1 flips `drawFaceNormsZ`; other codes change nothing.
void setOtherZ(int code);
// Records the view's width for the labels (`xsizeZ`).
void myReshapeXnZ(int width, int height);

// Flat-view primitives (OpenGL context current). A rectangle shown from both sides: in the
// plane at depth z (orientation non-zero) or at height z (orientation 0).
void drawFloorXZ(int orientation, float x, float y, float width, float height, float z);
// The same in the plane z = 0, after selecting the floor texture when noTexture is 0 (the
// context's display list 100, where one exists).
void drawFloorAZ(int noTexture, float x, float y, float width, float height);
// One ruler cube at (0, y, 0) under the spacing rule (always when big is 1).
void drawSolidSphereWithColorY(int y, int big, int textureMode, float pColor, float fColor);
// The level panel's light marker: leaves the colour yellow and lighting and 2D texturing on.
void drawLightLocationA();

// Text at raster position (x, y): Times Roman 10, Helvetica by the view's width (10 below
// 800 px, 12 below 1300, else 18), Helvetica 12, Times Roman 24.
void outputSZ(float x, float y, const char* text);
void outputSSZ(float x, float y, const char* text);
void outputSSSZ(float x, float y, const char* text);
void outputBig(float x, float y, const char* text);
// Font of outputSSZ for a view width.
void* outputSSZFont(int width);
// Frequency-axis and power-scale labels (kinds 0..9, 20..22, 30..32, 50..66).
void labelfftBigZ(float x, float y, float z, int kind, int channel);
// Legends and captions of the level panel (kinds 0..8, 10..13, 20..27).
void labelfftBigX(float x, float y, float z, int kind, int channel);
// One number of the power scale (angles on: the coherence angle texts).
void powerNumberDrawZ(float x, float y, int channel, int level, int angles);
