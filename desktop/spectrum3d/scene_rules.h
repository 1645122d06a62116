#pragma once
// The rules of the 3D waterfall scene that need no OpenGL: which slots a selection draws
// and where, which channel a slot shows, the smooth surfaces' colour rule, the element
// lists, the brain-state squares' edges and depths, the flash bookkeeping, the mark sizes
// and the time texts. The drawing code follows these; tests check them as tables. Main
// thread (they read the process-wide settings as they stand).
#include <cstddef>

#include "desktop/spectrum2d/scene_rules.h"

namespace scene3d {

using scene2d::FlatElement;
using scene2d::whole;

// ---- layout -------------------------------------------------------------------------------

// Slot of the single layout for selection code shapeC 2..11; -1 otherwise.
int singleSlot(int shapeC);
// The single layout: shapeC 2..11 without the two-brain flag; everything else is a scene.
bool singleLayout(int shapeC, int towBrain);
// Channel index (0..3 CH1..CH4, 4..9 the pairs 1-2, 3-4, 1-3, 2-4, 1-4, 2-3) a slot shows
// in a layout; -1 for slots 20, 21 and combinations the scene never makes.
int slotChannel(int slot, int shapeC, int towBrain);
// "CH 1" .. "Coherence 2-3" of channel index 0..9; "" otherwise.
const char* sourceName(int channel);
constexpr bool isCoherenceChannel(int channel) { return channel >= 4 && channel <= 9; }

// Placement parameters of the scene layout (W the x offset unit).
struct SceneLayout {
    float W;
    float shift01, depth01;   // slots 0 and 1
    float depth2, depthStep;  // slot 2 and everything after it
    float depth34, shift34;   // slots 3 and 4
    float depth5;
    float depth67, y67;  // slots 6 and 7
};
SceneLayout sceneLayout(float V, float H, float L, bool top);
// The slots a selection draws, in drawing order (20 and 21 with the flat-power flag).
constexpr std::size_t kMaxSlots = 12;
std::size_t selectionSlots(int oneBrain, int towBrain, int shapeC, bool flatPower, int (&out)[kMaxSlots]);
// The top-view camera the marker spheres and the two-brain labels need.
bool nearTopPreset(float sph, float sthet, float Xposi, float Yposi);

// ---- surfaces -----------------------------------------------------------------------------

// How the smooth-shaded surfaces colour one vertex.
struct SurfaceColor {
    enum Kind { None, Ramp, Blend } kind = None;
    int entry = 0;  // before the kit adds 1 and clamps
    int level = 0;
};
// The colour rule of source s (0..21) for texture mode 0 or 1 at height h in mesh column
// `column` of a mesh of `columns` columns; other modes send no colour.
SurfaceColor surfaceColor(int s, int textureMode, float h, int column, int columns, int towBrain, int shapeC,
                          int Coherencehigh);

// ---- composition --------------------------------------------------------------------------

// Flat elements of a channel index in drawing order under row `flags` of `displayModeX`.
std::size_t sourceElements(int channel, const int* flags, int Coherencehigh,
                           FlatElement (&out)[scene2d::kMaxElements]);
// Level floors of a channel (none for a pair): peak floor, 5, 10.
std::size_t sourceFloors(int channel, const int* flags, float peakPower, FlatElement (&out)[3]);
// Edge of the companion's brain-state marks for setBSPeakSizeX (0, 3, 4 -> 2.0, 1 -> 1.5,
// 2 -> 1.0, other 1.0); of the main peak marks for setPeakWFSizeX (the same, other values
// keeping `previous`).
float companionMarkSize(int size);
float peakMarkSize(int size, float previous);
// First drawn history row of the main peak marks: 1 in the combined layouts.
int firstMarkedRow(int shapeC);

// Flash bookkeeping of one drawn surface of channel index `channel` (-1: none).
void flashBookkeeping(int channel);

// Depth along time of a brain-state square of epoch code `epoch`.
int epochDepth(int epoch);
// One square of state n (0..7) of channel index `channel`.
struct Square {
    bool shown = false;
    int flash = 0, epoch = 0;
    float f1 = 0, f2 = 0, a1 = 0, a2 = 0;
};
Square squareOf(int channel, int n, int startFrequency);
// The faces of a square's box: two levels and two walls, as drawFloorX arguments.
struct Face {
    int orientation;
    float x, y, width, height, z;
};
void boxFaces(int epoch, float f1, float f2, float a1, float a2, Face (&out)[4]);

// ---- labels -------------------------------------------------------------------------------

// "-hh:mm:ss.mmm", "-mm:ss.mmm" or "-ss.mmm": how long before the newest stamp `stamp` was
// taken (0 when it is newer).
void relativeTimeText(int newest, int stamp, int sampleSpeed, char* out, std::size_t size);
// Text of a source-name label of kind 0..9; null otherwise.
const char* sphereLabel(int kind);
// Text of a power-scale number of channel (above 3 read as 2).
bool powerNumberText(int channel, int level, int angles, char* out, std::size_t size);

}  // namespace scene3d

// The corrected frequency edge of a square for the FFT mode in force.
float frequencyAjustForDisplay(float x);
