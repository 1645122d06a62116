#include "platform/gl/solid_batch.h"

#include <GL/gl.h>

#include <algorithm>

namespace platform::gl {

namespace {
bool sameColour(const float* a, const float* b) { return a[0] == b[0] && a[1] == b[1] && a[2] == b[2]; }
void setColours(const SolidBatch::Colours& c) {
    glMaterialfv(GL_FRONT, GL_DIFFUSE, c.diffuse);
    glMaterialfv(GL_FRONT, GL_AMBIENT, c.ambient);
}
void aloneTorus(double inner, double outer, int sides, int rings) { glutSolidTorus(inner, outer, sides, rings); }
void aloneCube(double size, double, int, int) { glutSolidCube(size); }
}  // namespace

void SolidBatch::begin() {
    glGetFloatv(GL_MODELVIEW_MATRIX, modelView_);
    glGetFloatv(GL_PROJECTION_MATRIX, projection_);
    glGetIntegerv(GL_VIEWPORT, viewport_);
    lit_ = glIsEnabled(GL_LIGHTING) == GL_TRUE;
    sieve_.aim(TriangleSieve::current());
    // Under colour material the ambient (or diffuse) already follows the current colour, and
    // material calls on it are ignored: a colour array would change that.
    alone_ = glIsEnabled(GL_COLOR_MATERIAL) == GL_TRUE;
    current_ = {};
    coloured_ = colourSet_ = pending_ = false;
    draws_ = 0;
    positions_.clear();
    normals_.clear();
    colours_.clear();
    quads_.clear();
}

void SolidBatch::torus(float x, float y, float z, double inner, double outer, int sides, int rings,
                       Colours colours) {
    add(alone_ ? SolidArrays{} : solidTorusArrays(inner, outer, sides, rings), x, y, z, colours, &aloneTorus, inner,
        outer, sides, rings);
}

void SolidBatch::cube(float x, float y, float z, double size, Colours colours) {
    add(alone_ ? SolidArrays{} : solidCubeArrays(size), x, y, z, colours, &aloneCube, size, 0, 0, 0);
}

void SolidBatch::add(const SolidArrays& t, float x, float y, float z, Colours colours,
                     void (*alone)(double, double, int, int), double a, double b, int sides, int rings) {
    const Colours next = colours.diffuse ? colours : current_;
    // Unlit, the material colours show nowhere: only the last set must stay set.
    const bool coloured = lit_ && next.diffuse;
    if (alone_ || (coloured && !sameColour(next.diffuse, next.ambient))) {
        flush();
        current_ = next;
        if (colours.diffuse) setColours(colours);
        glTranslatef(x, y, z);
        alone(a, b, sides, rings);
        glTranslatef(-x, -y, -z);
        ++draws_;
        return;
    }
    if (!t.positions) return;
    if (pending_ && coloured != coloured_) flush();
    current_ = next;
    colourSet_ = colourSet_ || colours.diffuse;
    coloured_ = coloured;

    const auto base = static_cast<unsigned>(positions_.size() / 3);
    const float at[3] = {x, y, z};
    for (int v = 0; v < t.vertices; ++v)
        for (int c = 0; c < 3; ++c) positions_.push_back(t.positions[3 * v + c] + at[c]);
    normals_.insert(normals_.end(), t.normals, t.normals + 3 * t.vertices);
    if (coloured)
        for (int v = 0; v < t.vertices; ++v) colours_.insert(colours_.end(), next.diffuse, next.diffuse + 4);
    // A quad goes unless each triangle it may be split into surely draws nothing.
    sieve_.place(&positions_[3 * base], static_cast<std::size_t>(t.vertices));
    for (int q = 0; q + 3 < t.quadCorners; q += 4) {
        const unsigned* c = t.quads + q;
        if (sieve_.shows(c[0], c[1], c[2]) || sieve_.shows(c[0], c[2], c[3]) || sieve_.shows(c[0], c[1], c[3]) ||
            sieve_.shows(c[1], c[2], c[3]))
            for (int k = 0; k < 4; ++k) quads_.push_back(base + c[k]);
    }
    pending_ = true;
    std::copy(t.lastNormal, t.lastNormal + 3, lastNormal_);
    // The model view there and back in single precision is not quite the one it was: what
    // follows the run is drawn under the model view the solids one by one would leave.
    glTranslatef(x, y, z);
    glTranslatef(-x, -y, -z);
}

void SolidBatch::flush() {
    if (!pending_) return;
    pending_ = false;
    if (quads_.empty()) {
        finishRun();
        return;
    }
    GLfloat colour[4];
    GLint face = GL_FRONT, parameter = GL_AMBIENT_AND_DIFFUSE;
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, positions_.data());
    glNormalPointer(GL_FLOAT, 0, normals_.data());
    if (coloured_) {
        // A colour array leaves the current colour undefined; colour material changes its mode.
        glGetFloatv(GL_CURRENT_COLOR, colour);
        glGetIntegerv(GL_COLOR_MATERIAL_FACE, &face);
        glGetIntegerv(GL_COLOR_MATERIAL_PARAMETER, &parameter);
        glEnableClientState(GL_COLOR_ARRAY);
        glColorPointer(4, GL_FLOAT, 0, colours_.data());
        glColorMaterial(GL_FRONT, GL_AMBIENT_AND_DIFFUSE);
        glEnable(GL_COLOR_MATERIAL);
    } else {
        glDisableClientState(GL_COLOR_ARRAY);
    }
    glDrawElements(GL_QUADS, static_cast<GLsizei>(quads_.size()), GL_UNSIGNED_INT, quads_.data());
    glPopClientAttrib();
    if (coloured_) {
        glDisable(GL_COLOR_MATERIAL);
        glColorMaterial(static_cast<GLenum>(face), static_cast<GLenum>(parameter));
        glColor4fv(colour);
    }
    ++draws_;
    finishRun();
}

void SolidBatch::finishRun() {
    if (colourSet_) setColours(current_);
    glNormal3fv(lastNormal_);
    colourSet_ = coloured_ = false;
    positions_.clear();
    normals_.clear();
    colours_.clear();
    quads_.clear();
}

}  // namespace platform::gl
