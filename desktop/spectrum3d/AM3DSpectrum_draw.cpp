// The 3D scene's surface draw modes: the four modes it shares with the 2D scene, the
// textured mode and the face normals. Smooth shading goes through client vertex arrays, the
// rest in immediate mode; nothing is kept from frame to frame. Main thread, with the 3D
// view's context current.
#include <GL/gl.h>

#include <algorithm>

#include "desktop/brainstate/AM3DSpectrum.h"
#include "desktop/brainstate/globals.h"
#include "desktop/display-kit/color_ramps.h"
#include "desktop/display-kit/globals.h"
#include "desktop/display-kit/materials.h"
#include "desktop/spectrum2d/surface_strips.h"
#include "desktop/spectrum3d/globals.h"
#include "desktop/spectrum3d/scene_rules.h"

namespace {

constexpr int kSmoothStrips = AM3DSpectrum::kRows - 1;  // whatever the mesh size

int usedGrid() { return std::clamp(grid.load(std::memory_order_relaxed), 1, AM3DSpectrum::kCols); }

strips::MeshRef meshRef(const AM3DSpectrum::Mesh* h) {
    return {h ? &(*h)[0][0] : nullptr, AM3DSpectrum::kRows, AM3DSpectrum::kCols};
}

}  // namespace

void AM3DSpectrum::drawSurface(int drawMode, int s, int textureMode, int towBrain, int shapeC, float PColor,
                               float FColor, int Coherencehigh) {
    switch (drawMode) {
        case 0: drawWireframe(s); break;
        case 1: drawHiddenLine(s); break;
        case 2: drawFlatShaded(s); break;
        case 3: drawSmoothShaded(s, textureMode, towBrain, shapeC, PColor, FColor, Coherencehigh); break;
        case 4: drawTextured(s); break;
        default: break;
    }
}

// The flat power maps (20, 21) are drawn by the smooth mode only.
void AM3DSpectrum::drawWireframe(int s) {
    strips::wireframe(meshRef(s < 20 ? surface(s) : nullptr), usedGrid(), usedGrid());
}

void AM3DSpectrum::drawHiddenLine(int s) {
    strips::hiddenLine(meshRef(s < 20 ? surface(s) : nullptr), usedGrid() - 1, usedGrid());
}

void AM3DSpectrum::drawFlatShaded(int s) {
    strips::flatShaded(meshRef(s < 20 ? surface(s) : nullptr), usedGrid() - 1, usedGrid(),
                       {&faceNorms[0][0][0][0], kRows, kCols});
}

void AM3DSpectrum::drawSmoothShaded(int s, int textureMode, int towBrain, int shapeC, float PColor,
                                    float FColor, int Coherencehigh) {
    // The flat maps lie on posit0 and take their colours from CH1 and CH2.
    const Mesh* geometry = s <= 21 ? surface(s) : nullptr;
    const Mesh* colours = s == 20 ? &posit : (s == 21 ? &positB : geometry);
    const int palette = scene3d::whole(PColor), blendPalette = scene3d::whole(FColor);
    const int cols = usedGrid();
    const strips::MeshRef mesh = meshRef(geometry);
    const strips::NormalsRef normals{&vertNorms[0][0][0], kRows, kCols};
    const strips::SmoothPass pass{mesh,         kSmoothStrips, cols, normals, DrawBothside != 0,
                                  &setMaterial, setBSMaterialX};
    strips::smoothShadedArrays(
        pass, &displaykit::isAdditiveMaterial, [&](int i, int j) -> strips::VertexMaterial {
            const scene3d::SurfaceColor c = scene3d::surfaceColor(s, textureMode, (*colours)[i][j], j, cols,
                                                                  towBrain, shapeC, Coherencehigh);
            displaykit::ColorRampKit::Material m{};
            if (c.kind == scene3d::SurfaceColor::Ramp)
                m = rampMaterialCNX(c.entry, palette);
            else if (c.kind == scene3d::SurfaceColor::Blend)
                m = rampMaterialCBNX(c.entry, c.level, blendPalette);
            else
                return {};
            return {m.diffuse->data(), m.ambient->data()};
        });
}

void AM3DSpectrum::drawTextured(int s) {
    const strips::MeshRef h = meshRef(s < 20 ? surface(s) : nullptr);
    const int g = usedGrid();
    auto point = [&](int i, int j) {
        glNormal3fv(vertNorms[i][j]);
        glTexCoord2fv(texCoords[i][j]);
        strips::vertex(h, i, j);
    };
    auto pass = [&](bool reversed) {
        for (int i = 0; i < g - 1; ++i) {
            glBegin(GL_TRIANGLE_STRIP);
            if (h)
                for (int j = 0; j < g; ++j) {
                    point(reversed ? i + 1 : i, j);
                    point(reversed ? i : i + 1, j);
                }
            glEnd();
        }
    };
    glColor3f(1.0f, 1.0f, 1.0f);
    glEnable(GL_TEXTURE_2D);
    pass(false);
    glDisable(GL_TEXTURE_2D);
    glColor3f(1.0f, 1.0f, 1.0f);
    glEnable(GL_TEXTURE_2D);
    // The underside always shows, whatever DrawBothside says.
    pass(true);
    glDisable(GL_TEXTURE_2D);
}

void AM3DSpectrum::drawFaceNormals() {
    // Segments exist for the cells 0..g-2 only: the last row and column hold what an
    // earlier, larger grid left there.
    const int g = usedGrid();
    glColor3f(1.0f, 1.0f, 1.0f);
    for (int i = 0; i < g - 1; ++i)
        for (int j = 0; j < g - 1; ++j)
            for (int t = 0; t < 2; ++t) {
                glBegin(GL_LINES);
                glVertex3fv(faceNormSegs[t][0][i][j]);
                glVertex3fv(faceNormSegs[t][1][i][j]);
                glEnd();
            }
}
