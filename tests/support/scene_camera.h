#pragma once
// The camera of the offscreen waterfall scene tests: the perspective and the move and turn the
// views draw with for their display arguments, and where a point lands on the rendered image
// through the matrices OpenGL holds at that moment.
#include <GL/gl.h>
#include <GL/glu.h>

#include "tests/support/scene_pixels.h"

namespace scenecamera {

// Loads the views' perspective and then their model-view for `a` (the 2D and 3D display
// arguments both carry the five fields), up to the mesh's own centring, which the caller adds.
template <class DisplayArgs>
void loadViewCamera(const DisplayArgs& a) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(64.0, 1.5, 1, 1000);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(a.Xposi, 0, 0);
    glTranslatef(0, a.Yposi, 0);
    glTranslatef(0, 0, -a.sdept);
    glRotatef(-a.sthet, 1, 0, 0);
    glRotatef(a.sph, 0, 0, 1);
}

// Where (x, y, z) lands through the current matrices on a width x height render, top row first.
inline scenepixels::Pixel projectOnImage(double x, double y, double z, int width, int height) {
    GLdouble mv[16], pr[16], wx, wy, wz;
    GLint vp[4] = {0, 0, width, height};
    glGetDoublev(GL_MODELVIEW_MATRIX, mv);
    glGetDoublev(GL_PROJECTION_MATRIX, pr);
    gluProject(x, y, z, mv, pr, vp, &wx, &wy, &wz);
    return {static_cast<int>(wx), height - 1 - static_cast<int>(wy)};
}

}  // namespace scenecamera
