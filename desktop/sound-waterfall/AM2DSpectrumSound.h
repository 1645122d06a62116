#pragma once
// The sound waterfall's model: the 2D waterfall's history model (waterfall_model.h) with
// the sound profile — up to 128 columns (`gridZSound`), the sound inputs L and R (analysis
// buffers 14, 15) and their coherence as surfaces A, B, C, the EEG buffers 3 and 4 and the
// five further EEG pairs as D..J, new sound analysis asked for before each sound step, a
// logarithmic scale for the sound spectra, the 64-band sum fold of the sound spectra —
// and, after each step of a sound source, the sound brain-state counting into
// peakSoundSWfftCount / peakSoundSWcoherenceCount.
//
// Drawing: the 2D waterfall's routines (waterfall_scene.h) over this model with the sound
// look — up to 128 columns, no stereo and no step gate, the sound settings and peak ring,
// its own level boxes, frequency labels, millivolt scale and peak and time labels.
//
// Sections: [profile] [model] [band conversion] [counting] [time stamps and note names]
//           [drawing]
//
// Threads: any thread. One recursive mutex (`mutex()`) serialises steps, counts, folds and
// clears; readers of the meshes and histories on other threads hold it while they read.
#include <mutex>

#include "desktop/brainstate/sound_states.h"
#include "desktop/sound-waterfall/globals.h"
#include "desktop/spectrum2d/scene_args.h"
#include "desktop/spectrum2d/waterfall_model.h"

namespace waterfall2d {
struct SceneLook;
}

struct Sound2DProfile {
    static constexpr int kCols = 128;
    // gridZSound (64 or 128); at most the 64 bands in 64-band mode.
    static int columns();
    static bool bandMode();
    static double coherenceDivisor();
    static History2D& bandHistory(int source);
    static waterfall2d::Selection selection(int s);
    static const waterfall2d::Source& source(int n);
    // Selections 1, 3 and 4 analyse the sound spectra they show, 7 both complex spectra.
    static void request(BrainStateInput& in, int s);
    static void movePeakSlot(int slot);
    // Pair 0 is the sound pair; 1..5 the EEG pairs of the same number.
    static int inputPair(int pair);
    static double foldPower(BrainStateInput& in, int type, int band);
    // Sound L and R: 5 (log10 v + 3), not below 0, while the log flag is on, in single
    // precision; published in SoundPowerOutA / SoundPowerOutB. Other sources: v.
    static double newValue(int source, int column, double v, int logFlag);
    static void clearShared();
};

// The sound sum fold: the bins of band 0..63 (bands clamped) of a 512-point spectrum.
struct SoundBand {
    int firstBin, lastBin;
};
const SoundBand& soundBand(int band);

class AM2DSpectrumSound : public waterfall2d::Model<Sound2DProfile> {
  public:
    AM2DSpectrumSound() = default;

    // ---- model ----
    // Made on first use and kept for the process.
    static AM2DSpectrumSound& sharedAM2DSpectrumSound();
    std::recursive_mutex& mutex() { return mutex_; }

    // The step (no draw gate): `getpositionZ` with the same arguments.
    void wavenZ(int selection, int shapeC, int startFrequency, int Coherencehigh, int scallM);
    // One step of selection 1..12 (others change nothing), then the counting of the sound
    // sources it stepped: 1 → getMSoundSW 1, 3 → 3, 4 → 4, 7 → getMSoundCoherenceSW 7.
    // `shapeC` is not used; `scallM` is the log flag.
    void getpositionZ(int selection, int shapeC, int startFrequency, int Coherencehigh, int scallM);
    // Moves peak source 0..7 of PeakfftPowerSound one row down; another slot changes nothing.
    void movePeakfftPowerFV(int slot);
    // Clears heights and histories over the columns in use, the time stamps, the whole
    // sound peak history, and puts the sound display gains and level references to 1.0.
    void initPositionZ();

    // ---- band conversion ----
    // Entry `bin` of analysis buffer 0..9, 14 or 15; 0 for another buffer.
    double complexDataXB(int bin, int buffer);
    // The sum of band `band`'s bins of buffer `source` (0..8, 14, 15) into [row][band] of
    // its 64-band history (14 → A, 15 → B), row and band clamped; other sources store nothing.
    void putToM512BandComplexDataBand(int row, int band, int source);
    // The coherence fold of pair 0 (sound L-R) or 1..5 (CoherenceM2, M3, M4, M5, M6) into
    // [row][band] of the C, F, G, H, J or I 64-band history (row and band clamped): the
    // larger coherence of the band's one or two bins; another pair stores nothing.
    // `column` repeats the band.
    void putToM512BandCoherenceDataBSound(int row, int column, int band, int pair);
    // Coherence of one bin of pair 0..5 at 512 points over 20; 0 for another pair.
    double CoherenceXBSound(int bin, int pair);

    // ---- counting ----
    // Rows of the newest maxSoundBScount of the L (source 0) or R (source 1) history whose
    // value at `band` counts for `state` (0..8) of table row `row`; 0 for another source,
    // state or band.
    int fftMSoundCountFout(int band, int state, int row, int source);
    // The same over the coherence history, values divided by 0.5; source 4 only.
    int coherenceMSoundFout(int band, int state, int row, int source);
    // Levels of states 1..8 (the best band's count, 0 when none counts) of row 0 (type 1
    // or 3) and row 1 (type 1 or 4) of peakSoundSWfftCount; other types do nothing.
    void getMSoundSW(int type);
    // The same for row 4 of peakSoundSWcoherenceCount, type 7 only.
    void getMSoundCoherenceSW(int type);

    // ---- time stamps and note names ----
    // Pushes a row time stamp: entries 0 and 1 hold it, entry k (k >= 2) the older ones.
    void setupTimeNumberZ(int position);
    // Name of MIDI note 0..127 ("C-1" .. "G9") with its terminating zero, at most 8 bytes;
    // another note leaves `out` as it is. Any thread.
    static void NoteToEnames(int note, char* out);

    // ---- drawing (OpenGL, the waterfall view's context current; main thread) ----
    // What the 2D waterfalls' drawing reads for this one.
    static const waterfall2d::SceneLook& look();
    // One-time GL set-up of the scene (depth, culling, hints, light 0, the colour tables,
    // texture coordinates, smooth shading), then a clear.
    void mainNewaveZ();
    // Texture coordinates of the grid: (j / (columns - 1), i / (columns - 1)).
    void getTexCoordsZ();
    // Texture coordinates, then a redisplay request; the argument is not used.
    void setSizenZ(int size);
    // A pass starts with a step of its selection (no gate), with the log flag scallM.
    void sceneStep(const DisplayArgs2D& a);
    // One drawing pass: step, projection, camera, palettes, the surfaces of selection 1..12
    // with their elements, marks and panel, and the time stamp while the transport runs.
    // Holds the model's lock throughout.
    void displayUnnZ(const DisplayArgs2D& a);
    // One surface 0..9 with everything drawn around it, placed by the caller.
    void drawSQZ(int source, int drawS, int displayUnn, int textureMode, int towBrain, int PColor, int FColor,
                 int startFrequency, int Coherencehigh, int scallM);
    void drawSmoothShadedZ(int s, int textureMode, int towBrain, int PColor, int FColor, int Coherencehigh);
    void drawFlatShadedZ(int s);
    void drawWireframeZ(int s);
    void drawHiddenLineZ(int s);
    // Shape 1: a torus of inner radius `size` and outer radius size / 2; else a cube.
    void drawMark(int shape, float size);
    void drawHorizontalLevelMark(float size, float xp, float yp, int peakShape);
    // Light 0, and beside a pair the level panel of source 0..3.
    void DrawHorizontalLine(int source, int BrainwaveMode, int textureMode, int PColor, int FColor);
    // One level element of `kind` at (XPA, YPA, ZPA).
    void drawSQflatZ(int kind, int NuA, int textureMode, float XPA, float YPA, float ZPA, int PColor, int FColor,
                     int BrainCH, int startFrequency, int Coherencehigh, int scallM);
    // The elements of this waterfall's own: level boxes (5), frequency labels (15),
    // millivolt and degree labels (11, 21, 22), peak and time labels (13, 113, 213).
    void drawOwnFlat(int kind, int textureMode, float ZPA, int PColor, int FColor, int BrainCH, int startFrequency,
                     int Coherencehigh, int scallM);
    void drawBoxInFrequency(int t, int textureMode, float PColor, float FColor);
    void drawCharInFrequency(int unused);
    void drawFrequencyLineY(int points, int bandMode, int textureMode, int lineMode, float PColor, float FColor,
                            int startFrequency);
    void drawFrequencyLineX(int points, int bandMode, int textureMode, int lineMode, float PColor, float FColor,
                            int startFrequency);
    // Time label of row time stamp 8k at (x, y).
    void printTimeXRecZ(float x, float y, int k);
    // The 17 time stamps along the history, `beyond` the frequency edge and rising 1/rise a stamp.
    void timeStamps(float beyond, float rise);
    // Peak label of rows 4p .. 4p+3 of peak source 0 (L) or 1 (R) at (x, y).
    void printTimeRecZ(float x, float y, int p, int channel);

    float texCoordsZ[kRows][kCols][2]{};

  private:
    bscount::HistoryView countedHistory(int source) const;
    void countRow(bool coherence, int row, int source);

    std::recursive_mutex mutex_;
    bscount::StateCounter counter_;
};

// The shared model's coherence fold and lookup, for callers outside the model.
void putToM512BandCoherenceDataBSound(int row, int column, int band, int pair);
double CoherenceXBSound(int bin, int pair);

// ---- drawing primitives of the sound waterfall (OpenGL context current; main thread) ----
// Shading by mode: 0, 1 flat and unlit, 2 flat and lit, 3, 4 smooth and lit; other modes
// change nothing. Then a redisplay request.
void setDisplaynZSound(int mode);
// Records the view's size for the labels (xsizeZSound, ysizeZSound).
void myReshapeXnZSound(int width, int height);
// Text at raster position (x, y): Times Roman 10; Helvetica by the view's width (10 below
// 800, 12 below 1300, else 18).
void outputSZSound(float x, float y, const char* text);
void outputSSZSound(float x, float y, const char* text);
// A rectangle shown from both sides in the plane z = 0 (x0..x0 + w, y0..y0 + h).
void drawFloorAZSound(int noTexture, float x0, float y0, float w, float h);
void drawFloorXZSound(int plane, float x0, float a, float w, float b, float c);
// Leaves lighting and 2D texturing on and the colour yellow.
void drawLightLocationASound();
// A level-panel label of `kind` for panel row `source`, in black.
void labelfftBigXSound(float x, float y, int unused, int kind, int source);
// A level label: kinds 20..22 millivolts of source t, 30..32 degrees, in black.
void labelfftBigZSound(float x, float y, int unused, int kind, int t, int logFlag);
void powerNumberDrawZSound(float x, float y, int source, int step, int degree, int logFlag);
// One frequency marker at (0, y) under the spacing rule.
void drawSolidSphereWithColorYSound(int y, int big, int textureMode, float PColor, float FColor);
