// The 2D waterfall model's OpenGL side: the scene's one-time set-up and the four surface
// draw modes (waterfall_scene.h), nothing cached from frame to frame. Main thread, with the
// 2D view's context current.
#include <GL/gl.h>

#include "desktop/display-kit/color_ramps.h"
#include "desktop/display-kit/globals.h"
#include "desktop/display-kit/materials.h"
#include "desktop/spectrum2d/AM2DSpectrum.h"
#include "desktop/spectrum2d/scene_kit.h"
#include "desktop/spectrum2d/waterfall_scene.h"
#include "platform/gl/glut.h"

namespace {
using Scene = waterfall2d::Scene<AM2DSpectrum>;
}  // namespace

void AM2DSpectrum::mainNewaveZ() {
    scenekit::sceneGLSetUp(lightPositionZ);
    setColorXZ();
    reInitColorXZZ();
    reInitColorX();
    setSizenZ(3);
    setDisplaynZ(3);
    initPositionZ();
}

void setDisplaynZ(int code) {
    if (code == 3 || code == 4) {
        glShadeModel(GL_SMOOTH);
        glEnable(GL_LIGHTING);
    }
    glutPostRedisplay();
}

void setOtherZ(int code) {
    if (code == 1) drawFaceNormsZ = !drawFaceNormsZ;
    glutPostRedisplay();
}

void AM2DSpectrum::drawSurfaceZ(int drawMode, int s, int textureMode, int towBrain, int PColor, int FColor,
                                int Coherencehigh) {
    Scene(*this).drawSurface(drawMode, s, textureMode, towBrain, PColor, FColor, Coherencehigh);
}

void AM2DSpectrum::drawWireframeZ(int s) { Scene(*this).wireframe(s); }
void AM2DSpectrum::drawHiddenLineZ(int s) { Scene(*this).hiddenLine(s); }
void AM2DSpectrum::drawFlatShadedZ(int s) { Scene(*this).flatShaded(s); }

void AM2DSpectrum::drawSmoothShadedZ(int s, int textureMode, int towBrain, int PColor, int FColor,
                                     int Coherencehigh) {
    Scene(*this).smoothShaded(s, textureMode, towBrain, PColor, FColor, Coherencehigh);
}
