#pragma once
// The training bar scene: one frame per redraw of a training view, holding for each trained
// hemisphere a level element (a ring or a flat bar sized by the protocol band level) and
// two threshold marks, with the flash light and the palette animation the session asks
// for. Drawing an element in the smooth-shaded mode also refreshes the two band levels
// LevelCH1 and LevelCH2 that the session compares with its thresholds.
//
// The eight layouts and the element kinds are tables (layout steps, element rows); the
// scene object walks them. The same object answers the band-level queries of the training
// family (band_levels.h). Main thread only, with the drawing view's OpenGL context current.
//
// Sections: [frame arguments] [scene object] [plain functions] [tables]
#include <span>

#include "desktop/neurofeedback/band_levels.h"
#include "desktop/neurofeedback/globals.h"

// ---- [frame arguments] ------------------------------------------------------------------
// In the order of the frame message; the fields the scene does not read are carried only.
struct EEGFrameArgs {
    float angle = 0;                         // a, degrees
    float Viwe_Angle1 = 0, Viwe_Angle2 = 0;  // not read
    float Viwe_Mode = 0;                     // offset o
    int oneBrain = 1;                        // layout 1..8
    int towBrain = 0, shapeC = 0;
    float sph = 0, sthet = 0, Xp = 0, Yp = 0, sd = 0;  // camera
    int DX = 0, DY = 0;
    int drawS = 0;
    int displayUnnM = 3;  // draw mode 0..3
    int textureM = 1;     // colour mode 0 or 1
    int RunT = 0;         // palette animation, 0 off
    int RunbyBrain = 0;
};

// ---- [scene object] ---------------------------------------------------------------------
class AMEEGSpectrum : public neurofeedback::ProtocolBandLevels {
  public:
    using Grid = float[kSceneRows][kSceneColumns];
    static AMEEGSpectrum& sharedAMEEGSpectrum();

    // One frame (displayUnnZE:Viwe_Angle1:...:RunbyBrain:).
    void displayUnnZE(const EEGFrameArgs& a);
    // One element by draw mode, then the kit material setMaterialX.
    void drawSQZE(int n, int drawS, int displayUnnM, int textureM, int towBrain);
    void drawSmoothShadedZE(int n, int drawS, int textureM, int towBrainwaveM);
    void drawWireframeZE(int n);
    void drawHiddenLineZE(int n);
    void drawFlatShadedZE(int n);
    // Face normals of element n's grid; vertex normals from the face normals.
    void getFaceNormsZE(int n);
    void getVertNormsZE();
    // The level step of a smooth-shaded element: LevelCH1 (hemisphere modes 0 and 1) and
    // LevelCH2 from the current protocol. A view that cannot draw runs it from its tick.
    void refreshLevels();

    // The height grids (zero: nothing in the system writes them) and their normals.
    Grid positZE{}, positBZE{}, positCZE{}, positDZE{}, positEZE{}, positFZE{};
    float faceNormsZE[2][kSceneRows][kSceneColumns][3]{};
    float vertNormsZE[kSceneRows][kSceneColumns][3]{};

  private:
    AMEEGSpectrum() : ProtocolBandLevels(neurofeedback::trainingProfile()) {}
    void drawMarks(int side, int colourMode, int drawS, int displayUnnM, int towBrain);
    // The grid of element n in the draw modes other than smooth shading (marks: positCZE).
    Grid* normalGrid(int n);
};

// ---- [plain functions] ------------------------------------------------------------------
void mainNewaveZE();
void myReshapeXnZE(int width, int height);
void setSizenZE(int k);
void setDisplaynZE(int m);
void FlashImage(int on, int colourMode);

// ---- [tables] ---------------------------------------------------------------------------
namespace neurofeedback {

// What an element is in the smooth-shaded mode.
enum class ElementKind : unsigned char { Ring, Bar, Mark };
enum class LevelSide : unsigned char { Left, Right };
struct SceneElement {
    int code;
    ElementKind kind;
    LevelSide level;  // LevelCH1 or LevelCH2 gives its length
    int grid;         // smooth-shaded bar grid: 0 positZE, 4 positEZE, 5 positFZE, 2 positCZE (marks)
    int levelRings;   // rings of a ring's level torus
};
std::span<const SceneElement> sceneElements();
const SceneElement* sceneElement(int code);

// One step of a layout: a translation, a rotation, an element or a set of marks. Each
// number is base + angle × perAngle + offset × perOffset.
enum class StepOp : unsigned char { Translate, RotateX, RotateZ, Element, Marks };
struct LayoutStep {
    StepOp op;
    float x = 0, y = 0, z = 0;  // translation, or rotation angle in x
    float ax = 0, ay = 0;       // per unit of angle (x, y; rotation: x)
    float ox = 0;               // per unit of offset (x)
    int arg = 0;                // element code, or marks side 0 left, 1 right
};
// Layouts 1..8 at index 0..7.
std::span<const LayoutStep> sceneLayout(int layout);

}  // namespace neurofeedback
