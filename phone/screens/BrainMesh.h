#pragma once
// The brain mesh: the height, velocity and force grids the OpenGL ES view draws, the spring
// and wave simulation that moves them, its ten start patterns, the four data modes that
// scroll the desktop's data block or the phone's own sound spectrum through the grid
// instead, and the colour palettes. The grids are plain process-wide arrays sized for the
// largest grid (64 × 64, row stride 64 whatever the live size), so nothing is allocated per
// frame. The mesh answers the view's set-up and per-frame calls (PulviViewDelegate).
// Main thread only.
#include <array>
#include <cstdint>

#include "phone/screens/PulviView.h"

namespace pulvane {

constexpr int kMeshSide = 64;
using MeshGrid = float[kMeshSide][kMeshSide];

// ---- The grids --------------------------------------------------------------------------------
extern float positdb[kMeshSide][kMeshSide];   // heights drawn (data modes: values 0..31)
extern float positdbB[kMeshSide][kMeshSide];  // second heights (data modes: values 32..63)
extern float positdbC[kMeshSide][kMeshSide];  // third heights (stays 0)
extern float velocdb[kMeshSide][kMeshSide], velocdbB[kMeshSide][kMeshSide], velocdbC[kMeshSide][kMeshSide];
extern float forcedb[kMeshSide][kMeshSide], forcedbB[kMeshSide][kMeshSide], forcedbC[kMeshSide][kMeshSide];
extern float texCoordsdb[kMeshSide][kMeshSide][2], texCoordsdbB[kMeshSide][kMeshSide][2],
    texCoordsdbC[kMeshSide][kMeshSide][2];

extern int griddb;             // live grid size: 16, 32, 42 or 64 (64 at load)
extern float dtdb;             // the velocity update's time step (0.004 at load)
extern int inputImageOutputX;  // image-output mode 0..13: 0..9 waves, 10..13 data
extern int ppoint;             // data-update calls since the start
extern float kTeapotScale;     // the whole scene's scale, 0.2..4 (the main screen's pinch)

// ---- Palettes: 256 entries of red, green, blue, alpha ------------------------------------------
using Palette = float[256][4];
extern float difmatAXNb[256][4];  // current palette, material copy (alpha 1)
extern float difambAXNb[256][4];  // current palette, ambient copy (the drawing screens' bars)
extern float difmatAXN0b[256][4], difmatAXN1b[256][4], difmatAXN2b[256][4], difmatAXN3b[256][4],
    difmatAXN4b[256][4], difmatAXN5b[256][4];
extern float difambAXN0b[256][4], difambAXN1b[256][4], difambAXN2b[256][4], difambAXN3b[256][4],
    difambAXN4b[256][4], difambAXN5b[256][4];
// Brightness tables: entry × level 0..100 (the current one and one per palette type).
using BrightnessTable = float[256][101][4];
extern float difmatFAXNb[256][101][4];
extern float difmatFAX0Nb[256][101][4], difmatFAX1Nb[256][101][4], difmatFAX2Nb[256][101][4],
    difmatFAX3Nb[256][101][4], difmatFAX4Nb[256][101][4], difmatFAX5Nb[256][101][4];

// ---- Inputs of the data modes owned by the record-and-play screen --------------------------------
extern float AudioPeakBuffer[64];  // recent sound peak levels
extern float audioPeakZ;           // the sound level (the view's colour offsets)

// ---- The phone's own build of the channel transform (magnitude mode) ------------------------------
struct complexDouble {
    double x, y;
};
extern complexDouble complexDataA[64];
// Its settings keep their load values on the phone: nothing writes them.
extern int fftp;            // 64
extern double scalerX;      // 1.575
extern int LOGpowerONed;    // 0
extern int SampleSpeed;     // 120
extern int DCcutONed;       // 0
extern int ACcutONed;       // 0
extern int fftp512Band;     // the 64-band switch, cleared by every data update
// The fftp real parts of data, scaled by scalerX, transformed: entries 0..fftp/2-1 hold the
// magnitudes (coh 0) or the spectrum (coh 1); the mains and DC cuts clear nothing while off.
void dofftJon(complexDouble* data, int coh, int channel);

// The tilt of the scene from an accelerometer reading: the column-major rotation that
// turns the reading's direction onto the x axis. False (no tilt) when the reading is
// shorter than 0.1 or upright (no z component: the ratio y / z has no value).
bool tiltMatrix(const std::array<double, 3>& g, float out[16]);

class BrainMesh : public PulviViewDelegate {
  public:
    // The application delegate's mesh, for the life of the process.
    static BrainMesh& shared();

    // PulviViewDelegate
    void setupView(PulviView& view) override;
    void drawView(PulviView& view) override;

    // ---- Operations the screens call ---------------------------------------------------------
    void inputImageOutputN(int mode);
    void resetColorXZNb(int type);
    void godnb();
    void stopdnb();
    void inputColormodeN(int mode) { inputColorMode = mode; }

    // ---- Steps -------------------------------------------------------------------------------
    void initGLmain2();
    void initPosition();
    void reInitColorXZNb();
    void reInitBColorXNb();
    void resetBColorXNb(int type);
    void setdSizedb(int n);
    void setSpeeddnb(int n);
    void resetdnb(int mode);
    void getTexCoordsdb();
    void drawGLmain();
    void wavednb(int channel);
    void getforcedb();
    void getvelocditydb();
    void getpositdiondb();
    void getpositionBrain(int channel);
    // The start-up values of Algorithms "start-up" without any OpenGL state (set-up's model part).
    void startUp();

    // Every grid, table and field back to its value at load (tests start clean).
    void reset();

    // ---- Fields ------------------------------------------------------------------------------
    int wavingdb = 0;
    int resetdnModedb = 0;
    int CURRENT = 0;  // never written: a reset with mode 0 keeps the stored pattern
    int displayModedb = 0;
    int drawFaceNormsdb = 0, antialiasdb = 0, envMapddb = 0;
    int ppointZ = 0;
    // The accelerometer reading the tilt follows (the application delegate's); null: none.
    const std::array<double, 3>* accel = nullptr;

    float inputX = 0, inputY = 0, inputZ = 0, inputRX = 0, inputRY = 0, inputRZ = 0, inputScale = 0;
    float inputUpdateSpeed = 0, inputOutputGain = 0;
    int inputColorMode = 0, inputWireFrame = 0, inputFFTwindowing = 0, inputFFTpoint = 0;
    char inputFFT512Band = 0, inputPortON = 0, inputUpdate = 0;
    int inputImageOutput = 0, inputSetBrainChannel = 0, inputDisplaySize = 0;
};

// The start pattern's height at (i, j) on grid g (modes above 10 count as 10, which keeps
// the height: the result is then `keep`).
float patternHeight(int mode, int i, int j, int g, float keep);

}  // namespace pulvane
