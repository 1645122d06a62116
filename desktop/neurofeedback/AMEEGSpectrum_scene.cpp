// The training bar scene: tables, OpenGL set-up, frame, layouts, elements and flash.
// Sections: [tables] [set-up] [frame] [elements] [flash]
#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <iterator>

#include "desktop/display-kit/color_ramps.h"
#include "desktop/display-kit/globals.h"
#include "desktop/display-kit/materials.h"
#include "desktop/document/window_state.h"
#include "desktop/neurofeedback/AMEEGSpectrum.h"
#include "desktop/spectrum2d/mesh_kit.h"
#include "desktop/spectrum2d/surface_strips.h"
#include "platform/gl/glut.h"

namespace neurofeedback {

// ---- [tables] -----------------------------------------------------------------------------

namespace {

constexpr SceneElement kElements[] = {
    {0, ElementKind::Ring, LevelSide::Left, 0, 40},   {1, ElementKind::Ring, LevelSide::Right, 0, 50},
    {2, ElementKind::Bar, LevelSide::Right, 0, 0},    {3, ElementKind::Bar, LevelSide::Left, 0, 0},
    {4, ElementKind::Bar, LevelSide::Right, 4, 0},    {5, ElementKind::Bar, LevelSide::Right, 5, 0},
    {200, ElementKind::Mark, LevelSide::Right, 2, 0}, {201, ElementKind::Mark, LevelSide::Right, 2, 0},
};

constexpr LayoutStep T(float x, float y, float z) { return {StepOp::Translate, x, y, z}; }
// T(k × a, k / 5 × -a ... ): a translation by multiples of the angle.
constexpr LayoutStep TA(float ax, float ay) { return {StepOp::Translate, 0, 0, 0, ax, ay}; }
// T(k × o, 0, 0).
constexpr LayoutStep TO(float k) { return {StepOp::Translate, 0, 0, 0, 0, 0, k}; }
constexpr LayoutStep RX(float degrees) { return {StepOp::RotateX, degrees}; }
// Rz(k × a).
constexpr LayoutStep RZ(float k) { return {StepOp::RotateZ, 0, 0, 0, k}; }
constexpr LayoutStep EL(int code) { return {StepOp::Element, 0, 0, 0, 0, 0, 0, code}; }
constexpr LayoutStep MARKS(int side) { return {StepOp::Marks, 0, 0, 0, 0, 0, 0, side}; }
constexpr int L = 0, R = 1;

constexpr LayoutStep kBothRings[] = {T(0, 42, 0),  RZ(1),         TA(1, -0.2f), TO(-1),        RX(109),
                                     T(60, 0, 0),  T(0, 0, -30),  EL(0),        T(0, 0, 30),   T(-60, 0, 0),
                                     RX(-109),     MARKS(L),      TO(1),        TA(-1, 0.2f),  RZ(-1),
                                     T(0, -42, 0), T(0, -48, 0),  RZ(-1),       TO(-1),        RX(71),
                                     T(60, 0, 0),  T(0, 20, -30), EL(1),        T(0, -20, 30), T(-60, 0, 0),
                                     RX(-71),      MARKS(R),      TO(1),        RZ(1),         T(0, 48, 0)};
constexpr LayoutStep kBothBars[] = {T(0, 42, 0),  RZ(1),        TA(1, -0.2f),   TO(-1),         T(10, 0, 30),
                                    EL(3),        MARKS(L),     T(-10, 0, -30), TO(1),          TA(-1, 0.2f),
                                    RZ(-1),       T(0, -42, 0), T(0, -48, 0),   RZ(-1),         TO(-1),
                                    T(10, 0, 30), EL(4),        MARKS(R),       T(-10, 0, -30), TO(1),
                                    RZ(1),        T(0, 48, 0)};
constexpr LayoutStep kLeftRing[] = {TO(-2),   RX(90),      T(70, 0, 0),  T(0, 0, -30), EL(0),
                                    MARKS(L), T(0, 0, 30), T(-70, 0, 0), RX(-90),      TO(2)};
constexpr LayoutStep kRightRing[] = {TO(-2), EL(1), MARKS(R), TO(2)};
constexpr LayoutStep kLeftBar[] = {TO(-2), T(10, 0, 30), EL(3), MARKS(L), T(-10, 0, -30), TO(2)};
constexpr LayoutStep kRightBar[] = {TO(-2), T(10, 0, 30), EL(4), MARKS(R), T(-10, 0, -30), TO(2)};
constexpr LayoutStep kBar2[] = {TO(-2), EL(2), TO(2)};
constexpr LayoutStep kBar5[] = {TO(-2), EL(5), TO(2)};

constexpr std::span<const LayoutStep> kLayouts[] = {kBothRings, kBothBars, kLeftRing, kRightRing,
                                                    kLeftBar,   kRightBar, kBar2,     kBar5};
static_assert(std::size(kLayouts) == 8);

}  // namespace

std::span<const SceneElement> sceneElements() { return kElements; }

const SceneElement* sceneElement(int code) {
    for (const SceneElement& e : kElements)
        if (e.code == code) return &e;
    return nullptr;
}

std::span<const LayoutStep> sceneLayout(int layout) {
    if (layout < 1 || layout > static_cast<int>(std::size(kLayouts))) return {};
    return kLayouts[layout - 1];
}

}  // namespace neurofeedback

using neurofeedback::ElementKind;
using neurofeedback::LevelSide;
using neurofeedback::StepOp;

namespace {

// The palette index of a colour mode, stepped 0..5 and round again.
void advancePalette(int colourMode) {
    float& index = colourMode == 0 ? PColor_valueZE : FColor_valueZE;
    index += 1.0f;
    if (index > 5.0f) index = 0.0f;
}

void colour(float v, int colourMode) {
    if (colourMode == 0)
        rampColorCNXZE(static_cast<int>(v), static_cast<int>(PColor_valueZE));
    else if (colourMode == 1)
        rampColorCBNXZE(static_cast<int>(v), 100, static_cast<int>(FColor_valueZE));
}

}  // namespace

// ---- [set-up] -------------------------------------------------------------------------------

AMEEGSpectrum& AMEEGSpectrum::sharedAMEEGSpectrum() {
    static AMEEGSpectrum* shared = new AMEEGSpectrum();
    return *shared;
}

void mainNewaveZE() {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glClearColor(0, 0, 0, 0);
    glPolygonOffset(1, 1);
    glEnable(GL_CULL_FACE);
    glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
    glHint(GL_POLYGON_SMOOTH_HINT, GL_NICEST);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    glEnable(GL_COLOR_MATERIAL);
    glColorMaterial(GL_FRONT, GL_DIFFUSE);
    FlashImage(0, 1);
    reInitColorXZZE();
    setSizenZE(3);
    setDisplaynZE(3);
}

void myReshapeXnZE(int width, int height) {
    aspectZE = static_cast<float>(width) / static_cast<float>(height);
    glViewport(0, 0, width, height);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glutPostRedisplay();
}

void setSizenZE(int k) {
    static constexpr int kWidths[] = {16, 32, 42, 64};
    if (k >= 0 && k < 4) gridZE = kWidths[k];
    glutPostRedisplay();
}

void setDisplaynZE(int m) {
    if (m == 0 || m == 1 || m == 2) {
        glShadeModel(GL_FLAT);
        if (m == 2)
            glEnable(GL_LIGHTING);
        else
            glDisable(GL_LIGHTING);
    } else if (m == 3 || m == 4) {
        glShadeModel(GL_SMOOTH);
        glEnable(GL_LIGHTING);
    }
    glutPostRedisplay();
}

// ---- [frame] --------------------------------------------------------------------------------

void AMEEGSpectrum::displayUnnZE(const EEGFrameArgs& f) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(64.0, aspectZE, zNearZE, zFarZE);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(f.Xp, 0, 0);
    glTranslatef(0, f.Yp, 0);
    glTranslatef(0, 0, -f.sd);
    glRotatef(-f.sthet, 1, 0, 0);
    glRotatef(f.sph, 0, 0, 1);
    const int c = (gridZE + 1) / 2 - 1;
    glTranslatef(static_cast<float>(-c), static_cast<float>(-c), 0);
    if (f.RunT != 0) advancePalette(f.textureM);

    const float a = f.angle, o = f.Viwe_Mode;
    for (const neurofeedback::LayoutStep& s : neurofeedback::sceneLayout(f.oneBrain)) {
        switch (s.op) {
            case StepOp::Translate: glTranslatef(s.x + s.ax * a + s.ox * o, s.y + s.ay * a, s.z); break;
            case StepOp::RotateX: glRotatef(s.x, 1, 0, 0); break;
            case StepOp::RotateZ: glRotatef(s.ax * a, 0, 0, 1); break;
            case StepOp::Element: drawSQZE(s.arg, f.drawS, f.displayUnnM, f.textureM, f.towBrain); break;
            case StepOp::Marks: drawMarks(s.arg, f.textureM, f.drawS, f.displayUnnM, f.towBrain); break;
        }
    }

    glTranslatef(0, -f.Yp, 0);
    glTranslatef(-f.Xp, 0, 0);
    glutSwapBuffers();
}

void AMEEGSpectrum::drawMarks(int side, int colourMode, int drawS, int displayUnnM, int towBrain) {
    const float max = side == 0 ? leftMax_value : rightMax_value;
    const float min = side == 0 ? leftMin_value : rightMin_value;
    // The element length is 5 per level unit; the marks stand a little short of it.
    constexpr float kMarkScale = 4.56f;
    FlashImage(ExceedsFlashX, colourMode);
    glTranslatef(kMarkScale * max, 0, 0);
    drawSQZE(200, drawS, displayUnnM, colourMode, towBrain);
    glTranslatef(-kMarkScale * max, 0, 0);
    FlashImage(FailstoexceedFlashX, colourMode);
    glTranslatef(kMarkScale * min, 0, 0);
    drawSQZE(201, drawS, displayUnnM, colourMode, towBrain);
    glTranslatef(-kMarkScale * min, 0, 0);
    FlashImage(0, colourMode);
}

// ---- [elements] -----------------------------------------------------------------------------

AMEEGSpectrum::Grid* AMEEGSpectrum::normalGrid(int n) {
    Grid* grids[] = {&positZE, &positBZE, &positCZE, &positDZE, &positEZE, &positFZE};
    if (n >= 0 && n < 6) return grids[n];
    if (n == 200 || n == 201) return &positCZE;
    return nullptr;
}

void AMEEGSpectrum::getFaceNormsZE(int n) {
    if (Grid* g = normalGrid(n)) meshkit::faceNormals(*g, gridZE, faceNormsZE);
}

void AMEEGSpectrum::getVertNormsZE() { meshkit::vertexNormals(faceNormsZE, gridZE, vertNormsZE); }

void AMEEGSpectrum::drawSQZE(int n, int drawS, int displayUnnM, int textureM, int towBrain) {
    getFaceNormsZE(n);
    getVertNormsZE();
    switch (displayUnnM) {
        case 0: drawWireframeZE(n); break;
        case 1: drawHiddenLineZE(n); break;
        case 2: drawFlatShadedZE(n); break;
        case 3: drawSmoothShadedZE(n, drawS, textureM, towBrain); break;
        default: break;
    }
    setMaterial2DE(setMaterialX);
}

void AMEEGSpectrum::refreshLevels() {
    if (selectHemisphericModeX == 0 || selectHemisphericModeX == 1)
        LevelCH1 = getBandData(0, selectProtocolX);
    LevelCH2 = getBandData(1, selectProtocolX);
}

void AMEEGSpectrum::drawSmoothShadedZE(int n, int, int textureM, int) {
    refreshLevels();
    const neurofeedback::SceneElement* e = neurofeedback::sceneElement(n);
    const double level = e && e->level == LevelSide::Left ? LevelCH1 : LevelCH2;
    // Five scene units per level unit, at most 100; a level that is not a number draws nothing.
    const double units = 5.0 * level;
    Level = units >= 100.0 ? 100 : (units > -1e9 ? static_cast<int>(units) : 0);
    if (!e) return;

    if (e->kind == ElementKind::Ring) {
        setMaterial2DE(3);
        colour(ColorBar_value, textureM);
        glutSolidTorus(10.0 * Level / 100.0, 40.0 * Level / 100.0, 20, e->levelRings);
        setMaterial2DE(5);
        colour(ColorBar_value, textureM);
        glTranslatef(0, 30, 0);
        glutSolidTorus(10.0, 30.0, 20, 40);
        glTranslatef(0, -30, 0);
    }
    Grid* grids[] = {&positZE, nullptr, &positCZE, nullptr, &positEZE, &positFZE};
    auto strip = [&](const Grid& h, int i, float v) {
        glBegin(GL_TRIANGLE_STRIP);
        for (int j = 0; j < gridZE; ++j) {
            colour(v, textureM);
            glNormal3fv(vertNormsZE[i][j]);
            glVertex3f(static_cast<float>(i), static_cast<float>(j), h[i][j]);
            colour(v, textureM);
            glNormal3fv(vertNormsZE[i + 1][j]);
            glVertex3f(static_cast<float>(i + 1), static_cast<float>(j), h[i + 1][j]);
        }
        glEnd();
    };
    if (e->kind == ElementKind::Mark) {
        const float v = n == 200 ? Colorrewardthreshold_value : Colorlowthreshold_value;
        for (int i = 0; i < 2; ++i) strip(positCZE, i, v);
    }
    setMaterial2DE(3);
    for (int i = 0; i < Level; ++i) {
        if (e->kind == ElementKind::Bar)
            strip(*grids[e->grid], i, ColorBar_value);
        else {
            glBegin(GL_TRIANGLE_STRIP);
            glEnd();
        }
        setMaterial2DE(2);
    }
}

// The other draw modes are the waterfall displays' strips over all 128 rows.
namespace {

strips::MeshRef mesh(const AMEEGSpectrum::Grid& h) { return {&h[0][0], kSceneRows, kSceneColumns}; }

}  // namespace

void AMEEGSpectrum::drawWireframeZE(int n) {
    if (n >= 0 && n <= 5) strips::wireframe(mesh(*normalGrid(n)), kSceneRows, gridZE);
}

void AMEEGSpectrum::drawFlatShadedZE(int n) {
    if (n < 0 || n > 5) return;
    strips::flatShaded(mesh(*normalGrid(n)), kSceneRows - 1, gridZE,
                       {&faceNormsZE[0][0][0][0], kSceneRows, kSceneColumns});
}

void AMEEGSpectrum::drawHiddenLineZE(int n) {
    if (n >= 0 && n <= 5) strips::hiddenLine(mesh(*normalGrid(n)), kSceneRows - 1, gridZE);
}

// ---- [flash] --------------------------------------------------------------------------------

void FlashImage(int on, int colourMode) {
    const bool active = (offExceedsFlashX == 0 && ExceedsFlashX != 0) ||
                        (offFailstoexceedFlashX == 0 && FailstoexceedFlashX != 0);
    DrawSpotrightX = active && on != 0 ? (DrawSpotrightX == 0 ? 1 : 0) : 0;
    const float lit[4] = {0, 0, 1, 1};
    for (int k = 0; k < 4; ++k) lightPositionZE[k] = DrawSpotrightX == 1 ? lit[k] : 0.0f;
    glLightfv(GL_LIGHT0, GL_POSITION, lightPositionZE);
    // A light at (0, 0, 0, 0) has a direction of length zero: it is left out rather than
    // handed to the renderer, which may light with it unpredictably.
    if (DrawSpotrightX == 1)
        glEnable(GL_LIGHT0);
    else
        glDisable(GL_LIGHT0);
    if (active && on != 0) advancePalette(colourMode);
}
