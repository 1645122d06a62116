// The 2D waterfall model's OpenGL side: the scene's one-time set-up and the four surface
// draw modes, all in immediate mode with nothing cached. Main thread, with the 2D view's
// context current.
#include <GL/gl.h>

#include "desktop/display-kit/color_ramps.h"
#include "desktop/display-kit/globals.h"
#include "desktop/display-kit/materials.h"
#include "desktop/spectrum2d/AM2DSpectrum.h"
#include "desktop/spectrum2d/scene_kit.h"
#include "desktop/spectrum2d/surface_strips.h"
#include "platform/gl/glut.h"

namespace {

int drawnColumns() { return gridZ < 1 ? 1 : (gridZ > AM2DSpectrum::kCols ? AM2DSpectrum::kCols : gridZ); }

strips::MeshRef meshRef(const AM2DSpectrum::Mesh* h) {
    return {h ? &(*h)[0][0] : nullptr, AM2DSpectrum::kRows, AM2DSpectrum::kCols};
}

void applyColor(const SurfaceColor& c, int PColor, int FColor) {
    if (c.kind == SurfaceColor::Ramp)
        rampColorCNXZ(c.entry, PColor);
    else if (c.kind == SurfaceColor::Blend)
        rampColorCBNXZ(c.entry, c.level, FColor);
}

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
    switch (drawMode) {
        case 0: drawWireframeZ(s); break;
        case 1: drawHiddenLineZ(s); break;
        case 2: drawFlatShadedZ(s); break;
        case 3: drawSmoothShadedZ(s, textureMode, towBrain, PColor, FColor, Coherencehigh); break;
        default: break;
    }
}

void AM2DSpectrum::drawWireframeZ(int s) { strips::wireframe(meshRef(surface(s)), kRows, drawnColumns()); }

void AM2DSpectrum::drawHiddenLineZ(int s) {
    strips::hiddenLine(meshRef(surface(s)), kRows - 1, drawnColumns());
}

void AM2DSpectrum::drawFlatShadedZ(int s) {
    strips::flatShaded(meshRef(surface(s)), kRows - 1, drawnColumns(),
                       {&faceNormsZ[0][0][0][0], kRows, kCols});
}

void AM2DSpectrum::drawSmoothShadedZ(int s, int textureMode, int /*towBrain*/, int PColor, int FColor,
                                     int Coherencehigh) {
    const Mesh* h = surface(s);
    const strips::MeshRef mesh = meshRef(h);
    const strips::NormalsRef normals{&vertNormsZ[0][0][0], kRows, kCols};
    const strips::SmoothPass pass{mesh,           kRows - 1,   drawnColumns(), normals, Draw2DBothside != 0,
                                  &setMaterial2D, setMaterialX};
    strips::smoothShaded(pass, [&](int i, int j) {
        applyColor(surfaceColor2D(s, textureMode, (*h)[i][j], j, Coherencehigh), PColor, FColor);
    });
}
