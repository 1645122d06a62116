// The 3D scene model's mesh kit: normals, face-normal segments and texture coordinates of
// the surfaces, the one-time OpenGL set-up and the kit's switches.
#include <GL/gl.h>

#include <algorithm>

#include "desktop/brainstate/AM3DSpectrum.h"
#include "desktop/brainstate/globals.h"
#include "desktop/display-kit/color_ramps.h"
#include "desktop/display-kit/sprites.h"
#include "desktop/spectrum2d/globals.h"
#include "desktop/spectrum2d/mesh_kit.h"
#include "desktop/spectrum2d/scene_kit.h"
#include "desktop/spectrum3d/globals.h"
#include "desktop/spectrum3d/mesh_kit.h"

namespace {
int usedGrid() { return std::clamp(grid.load(std::memory_order_relaxed), 2, AM3DSpectrum::kCols); }
}  // namespace

const AM3DSpectrum::Mesh* AM3DSpectrum::surface(int s) const {
    if (s < 0) return nullptr;
    if (s < 10) return &meshes[static_cast<size_t>(s)];
    if (s < 20) return &reliefs[static_cast<size_t>(s - 10)];
    return &posit0;
}

void AM3DSpectrum::getFaceNorms(int s) {
    const Mesh* h = surface(s);
    const int g = usedGrid();
    if (h) meshkit::faceNormals(*h, g, faceNorms, g);
}

void AM3DSpectrum::getVertNorms() {
    const int g = usedGrid();
    meshkit::vertexNormals(faceNorms, g, vertNorms, g);
}

void AM3DSpectrum::getFaceNormSegs(int s) {
    const Mesh* h = surface(s);
    if (!h) return;
    const int g = usedGrid();
    for (int i = 0; i < g - 1; ++i)
        for (int j = 0; j < g - 1; ++j) {
            float p1[3], p2[3], p3[3], p4[3], c0[3], c1[3];
            setZ(p1, static_cast<float>(i), static_cast<float>(j), (*h)[i][j]);
            setZ(p2, static_cast<float>(i), static_cast<float>(j + 1), (*h)[i][j + 1]);
            setZ(p3, static_cast<float>(i + 1), static_cast<float>(j), (*h)[i + 1][j]);
            setZ(p4, static_cast<float>(i + 1), static_cast<float>(j + 1), (*h)[i + 1][j + 1]);
            addZ(c0, p3, p1);
            addZ(c0, c0, p2);
            scalDivZ(c0, 3.0f);
            addZ(c1, p3, p2);
            addZ(c1, c1, p4);
            scalDivZ(c1, 3.0f);
            copyZ(faceNormSegs[0][0][i][j], c0);
            addZ(faceNormSegs[0][1][i][j], c0, faceNorms[0][i][j]);
            copyZ(faceNormSegs[1][0][i][j], c1);
            addZ(faceNormSegs[1][1][i][j], c1, faceNorms[1][i][j]);
        }
}

void AM3DSpectrum::mainNewave() {
    AppInitAX();
    scenekit::sceneGLSetUp(lightPosition);
    reInitColorX();
    setSizen(3);
    setDisplayn(3);
    resetn(1);
}

void AM3DSpectrum::gon() {
    waving = 1;
    editing = 0;
}

void stopn() { waving = 0; }

void AM3DSpectrum::resetn(int /*shape*/) {
    if (waving != 0) stopn();
    std::lock_guard lock(mutex());
    const int g = usedGrid();
    for (int i = 0; i < g; ++i) std::fill_n(posit[i], g, 0.0f);
    fieldsChanged();
}

void setDisplayn(int code) {
    if (code == 3 || code == 4) {
        glShadeModel(GL_SMOOTH);
        glEnable(GL_LIGHTING);
    }
}

void setOther(int code) {
    if (code == 1) drawFaceNorms = !drawFaceNorms;
}

void myReshapeXn(int width, int /*height*/) { xsize = width; }
