#pragma once
// The rules of the 2D waterfall scene that need no OpenGL: which surfaces a selection
// shows, when the history steps, where the composition puts its elements, peaks and
// band lines, the level panel's strips, bars and averages, the ruler marks, the
// frequency labels offered, the key-code characters and the time-stamp text. The
// drawing code follows these; tests check them as tables. Main thread (they read the
// process-wide settings as they stand).
#include <cstddef>

namespace scene2d {

// Truncation toward zero, as a C cast, that a huge or undefined value cannot make
// undefined: colour entries and texts come from heights and gains of any size.
int whole(double v);

// ---- selections and sources ---------------------------------------------------------------

// Sources (ten-source order) of display selection 1..12: the pair views 1 and 2 show two.
struct Selection {
    int first = -1, second = -1;
    bool pair() const { return second >= 0; }
};
// No source for a selection outside 1..12.
Selection selectionSources(int oneBrain);

// How each of the ten sources is read and shown.
struct SourceInfo {
    bool coherence;
    int type;      // spectrum buffer and power fold type, or coherence pair type
    int peakSlot;  // 2D peak-ring slot of a channel, -1 for a pair
    int channel;   // channel index: 0..3 CH1..CH4, 4..9 the pairs 1-2, 3-4, 1-3, 2-4, 1-4, 2-3
};
constexpr int kSources = 10;
// Source 0..9 (clamped).
const SourceInfo& sourceInfo(int source);
// The `displayMode2DX` row and channel index of a source in the single layout (row =
// channel + 2) or the two-brain layout (rows 0 and 1 for sources 0, 1 and 3, 4).
struct SourceRow {
    int row, channel;
};
SourceRow sourceRow(int source, int towBrain);

// ---- scene pass ---------------------------------------------------------------------------

// Record-mode pacing of the history gate. `step`: call the gate; `mark`: set tploopAA to
// ploop. Outside record mode every pass calls the gate unless paused.
struct GateRule {
    bool step = false, mark = false;
};
GateRule historyGate(bool recording, int ploop, int lastMark, int tploop, bool linkOpen, bool paused);
// Centring of a mesh of gridZ columns: translate by (-c, -c, 0).
int meshCentre(int gridZ);
// x of the eye for pass marker 1 (left) and 0 (right); other markers see from the origin.
bool stereoEye(int firstOne, int eyeDistance, float& eyeX);
// Camera preset 0 top, 1 front, 2 right, 3 left of the pair layout (selections 1 and 2)
// or the single one: turn, tilt, x, y, distance; the reset table differs in x 0 for
// preset 0 and distance 115.75 for the pair's preset 1. False for another preset.
struct CameraPreset {
    float sphi, stheta, x, y, depth;
};
bool cameraPreset(int preset, bool pair, bool reset, CameraPreset& out);

// ---- per-source composition ---------------------------------------------------------------

// Element flag columns of `displayMode2DX` (and of the 3D `displayModeX`, which adds two).
enum Column : int {
    kFrequencyLine = 0,
    kFrequencyLabel = 1,
    kTimeLine = 2,
    kWideMinorLine = 3,
    kTimeLabel = 4,
    kTimeCube = 5,
    kFloor5 = 6,
    kFloor10 = 7,
    kPeakFloor = 8,
    kPowerLabel = 9,
};

struct FlatElement {
    int kind;
    float height;
};
constexpr std::size_t kMaxElements = 32;
// The flat elements of one source in drawing order, switched by row `flags` of
// `displayMode2DX` (channel list for channel indexes 0..3, coherence list otherwise).
std::size_t sourceElements(int source, int towBrain, const int* flags, int Coherencehigh,
                           FlatElement (&out)[kMaxElements]);
// The level floors and amplitude labels of a channel (none for a pair), drawn after the marks.
std::size_t sourceFloors(int source, int towBrain, const int* flags, float peakPower, FlatElement (&out)[4]);
// y of a peak mark in bin (or band) `bin` from start bin `startFrequency` on a mesh of
// `columns` columns; false when the mark is skipped (power at most 0.2, y not in
// (-1, columns]).
bool peakMarkY(int startFrequency, int bin, float power, float& y, int columns = 64);
// Mark edge for setPeakSizeX: 1 -> 1.5, 2 -> 1.0, else 2.0.
float peakMarkSize(int peakSize);
// Palette of the peak marks and of the level panel: PColor + 1 (texture 0), FColor + 1
// (texture 1), else 0; 6 becomes 1.
int markPalette(int textureMode, int PColor, int FColor);
// Band lines are drawn from the normal start, in 64-band mode or at the five rate and
// size pairs whose bins are 120/256 Hz wide.
bool bandLinesShown(int startFrequency, int bandMode, int sampleSpeed, int points);

// ---- level panel --------------------------------------------------------------------------

constexpr int kBandStrips = 8;  // codes 0..7 (Eye .. Gamma); code 8 (AC) has no strip
struct BandStrip {
    float low, high;     // peak interval: low < F <= high (Eye: 0 <= F <= 1)
    float start, width;  // in units of 0.75
    bool shown;          // the 64-band layout has no BetaM
};
const BandStrip& bandStrip(int code, bool bandMode);
// Whether strip `code` holds a strongest-peak frequency.
bool stripHolds(int code, bool bandMode, float hz);
// Band code 0..8 of a strongest-peak frequency; 0 when it lies in no interval.
int peakBandOf(float hz, bool bandMode);
// Level bar of panel row 0..3 at peak power V: from y, of the given height.
void levelBar(int row, float power, double& y, double& height);
// Running sums of the level panel: count[row * stride + band] and total[...] for rows
// 0..3 and bands 0..63, and the FFT size whose double length past the recording start
// starts them.
struct Averages {
    int* count;
    double* total;
    int stride;
    int fftPoints;
};
// The 2D waterfall's sums (countloop, peakAmpTotal, fftp).
Averages eegAverages();
// The averaged value of (row, band, v), adding v to the running sums while the recording
// has more than 2 x fftp samples past its start and the transport runs.
double averagedValue(int row, int band, double v);
double averagedValue(const Averages& a, int row, int band, double v);
// Clears the running sums in modes 2 and 3 while fewer than 2 x fftp samples lie past the start.
void resetAveragesIfEarly(int mode);
void resetAveragesIfEarly(const Averages& a, int mode);

// ---- rulers and labels --------------------------------------------------------------------

// Bins per hertz of a ruler or label pass: (points / 128) / (sampleSpeed / 2 / columns).
float binsPerHz(int points, int sampleSpeed, int columns = 64);
// Spacing of ruler cubes and labels: 6 for the pair layouts, else 4; doubled below 700 px.
float labelSpacing(int selection, int viewWidth);
constexpr std::size_t kMaxRulerMarks = 32;
// y of the ruler marks in drawing order, at the 2D waterfall's rate and 64 columns, or at
// a rate and column count of the caller's.
std::size_t rulerMarks(int points, int bandMode, int startFrequency, int (&out)[kMaxRulerMarks]);
std::size_t rulerMarks(int points, int bandMode, int startFrequency, int (&out)[kMaxRulerMarks],
                       int sampleSpeed, int columns);
struct LabelOffer {
    int kind, point;
};
constexpr std::size_t kMaxLabels = 32;
// The frequency labels offered to the spacing rule, in order. Label 1 ("2") stands at
// `label1Hz` hertz: 1 in the 2D scene, 2 in the 3D scene.
std::size_t frequencyLabels(int points, int bandMode, int startFrequency, LabelOffer (&out)[kMaxLabels],
                            int label1Hz = 1);

// Whether a frequency label passes the spacing rule: at least `spacing` below the last
// drawn one, "Hz" always, and "2" always from the normal start at 120 samples/s.
bool labelPasses(float last, float spacing, int kind, int point, int startFrequency);

// "hh:mm:ss.mmm" of a sample index at a sample rate.
void timeStampText(int samples, int sampleSpeed, char* out, std::size_t size);
// Display gain of channel index 0..3 (others clamped), as the power scale reads it.
float channelGain(int channel);
// Text of a power-scale number (level 0..2; angles: the coherence angle texts); false
// when the level has none.
bool powerNumberText(int channel, int level, int angles, char* out, std::size_t size);
// Text of a level-panel legend or caption of labelfftBigX; false for a kind without one.
bool legendText(int kind, int channel, char* out, std::size_t size);

}  // namespace scene2d

// Character of a key marker (modifier code x 1000 + Mac key code); 0 when it has none.
int convertIntToASCII(int code);

namespace scene2d {
// Character of Mac virtual key code `keyCode` on the US layout, without or with shift; 0
// for a key without one.
int keyCharacter(int keyCode, bool shifted);
}  // namespace scene2d
