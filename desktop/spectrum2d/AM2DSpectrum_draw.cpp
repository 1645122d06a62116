// The 2D waterfall model's OpenGL side: the scene's one-time set-up and the four surface
// draw modes, all in immediate mode with nothing cached. Main thread, with the 2D view's
// context current.
#include <GL/gl.h>

#include "desktop/display-kit/color_ramps.h"
#include "desktop/display-kit/globals.h"
#include "desktop/display-kit/materials.h"
#include "desktop/spectrum2d/AM2DSpectrum.h"
#include "platform/gl/glut.h"

namespace {

int drawnColumns() { return gridZ < 1 ? 1 : (gridZ > AM2DSpectrum::kCols ? AM2DSpectrum::kCols : gridZ); }

void vertex(const AM2DSpectrum::Mesh& h, int i, int j) {
    glVertex3f(static_cast<float>(i), static_cast<float>(j), h[i][j]);
}

// The 127 strips between rows i and i+1, row-i vertex first, without normals.
void plainStrips(const AM2DSpectrum::Mesh* h) {
    const int cols = drawnColumns();
    for (int i = 0; i < AM2DSpectrum::kRows - 1; ++i) {
        glBegin(GL_TRIANGLE_STRIP);
        if (h)
            for (int j = 0; j < cols; ++j) {
                vertex(*h, i, j);
                vertex(*h, i + 1, j);
            }
        glEnd();
    }
}

void applyColor(const SurfaceColor& c, int PColor, int FColor) {
    if (c.kind == SurfaceColor::Ramp)
        rampColorCNXZ(c.entry, PColor);
    else if (c.kind == SurfaceColor::Blend)
        rampColorCBNXZ(c.entry, c.level, FColor);
}

}  // namespace

void AM2DSpectrum::mainNewaveZ() {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glPolygonOffset(1.0f, 1.0f);
    glEnable(GL_CULL_FACE);
    glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
    glHint(GL_POLYGON_SMOOTH_HINT, GL_NICEST);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    glEnable(GL_COLOR_MATERIAL);
    glColorMaterial(GL_FRONT, GL_DIFFUSE);
    glLightfv(GL_LIGHT0, GL_POSITION, lightPositionZ);
    glEnable(GL_LIGHT0);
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

void AM2DSpectrum::drawWireframeZ(int s) {
    const Mesh* h = surface(s);
    const int cols = drawnColumns();
    glColor3f(1.0f, 1.0f, 1.0f);
    for (int i = 0; i < kRows; ++i) {
        glBegin(GL_LINE_STRIP);
        if (h)
            for (int j = 0; j < cols; ++j) vertex(*h, i, j);
        glEnd();
    }
    for (int j = 0; j < cols; ++j) {
        glBegin(GL_LINE_STRIP);
        if (h)
            for (int i = 0; i < kRows; ++i) vertex(*h, i, j);
        glEnd();
    }
}

void AM2DSpectrum::drawHiddenLineZ(int s) {
    const Mesh* h = surface(s);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glColor3f(0.8f, 0.2f, 0.8f);
    plainStrips(h);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glColor3f(1.0f, 1.0f, 1.0f);
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    plainStrips(h);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
}

void AM2DSpectrum::drawFlatShadedZ(int s) {
    const Mesh* h = surface(s);
    const int cols = drawnColumns();
    glEnable(GL_POLYGON_OFFSET_FILL);
    glColor3f(0.8f, 0.2f, 0.8f);
    for (int i = 0; i < kRows - 1; ++i) {
        glBegin(GL_TRIANGLE_STRIP);
        if (h) {
            vertex(*h, i, 0);
            vertex(*h, i + 1, 0);
            for (int j = 1; j < cols; ++j) {
                glNormal3fv(faceNormsZ[0][i][j - 1]);
                vertex(*h, i, j);
                glNormal3fv(faceNormsZ[1][i][j - 1]);
                vertex(*h, i + 1, j);
            }
        }
        glEnd();
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
}

void AM2DSpectrum::drawSmoothShadedZ(int s, int textureMode, int /*towBrain*/, int PColor, int FColor,
                                     int Coherencehigh) {
    const Mesh* h = surface(s);
    const int cols = drawnColumns();
    auto point = [&](int i, int j) {
        applyColor(surfaceColor2D(s, textureMode, (*h)[i][j], j, Coherencehigh), PColor, FColor);
        glNormal3fv(vertNormsZ[i][j]);
        vertex(*h, i, j);
    };
    setMaterial2D(setMaterialX);
    // The oldest strip of the last pass drawn is added onto what lies behind it.
    for (int i = 0; i < kRows - 1; ++i) {
        if (Draw2DBothside == 0 && i == kRows - 2) setMaterial2D(5);
        glBegin(GL_TRIANGLE_STRIP);
        if (h)
            for (int j = 0; j < cols; ++j) {
                point(i, j);
                point(i + 1, j);
            }
        glEnd();
    }
    if (Draw2DBothside != 0)
        for (int i = 0; i < kRows - 1; ++i) {
            if (i == kRows - 2) setMaterial2D(5);
            glBegin(GL_TRIANGLE_STRIP);
            if (h)
                for (int j = 0; j < cols; ++j) {
                    point(i + 1, j);
                    point(i, j);
                }
            glEnd();
        }
    setMaterial2D(setMaterialX);
}
