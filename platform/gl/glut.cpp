#define GL_GLEXT_PROTOTYPES 1
#include "platform/gl/glut.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/foundation/log.h"
#include "platform/paths/paths.h"

namespace platform::gl {

namespace {

constexpr BitmapFontInfo kFonts[] = {
    {"Times Roman 10", "DejaVuSerif.ttf", 10}, {"Times Roman 24", "DejaVuSerif.ttf", 24},
    {"Helvetica 10", "DejaVuSans.ttf", 10},    {"Helvetica 12", "DejaVuSans.ttf", 12},
    {"Helvetica 18", "DejaVuSans.ttf", 18},
};
constexpr int kFirstHandle = 4;
static_assert(std::size(kFonts) == 5, "one entry per GLUT bitmap font handle 4..8");

int fontIndex(void* font) {
    auto handle = reinterpret_cast<intptr_t>(font);
    if (handle < kFirstHandle || handle >= kFirstHandle + static_cast<intptr_t>(std::size(kFonts))) return -1;
    return static_cast<int>(handle - kFirstHandle);
}

struct Font {
    std::once_flag built;
    std::array<BitmapGlyph, 256> glyphs;
    int lineHeight = 0;
};

std::array<Font, std::size(kFonts)>& fonts() {
    static std::array<Font, std::size(kFonts)> all;
    return all;
}

void build(Font& font, const BitmapFontInfo& info) {
    font.lineHeight = info.pixelSize + info.pixelSize / 4;
    std::string path = platform::paths::fontFile(info.file);
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    if (path.empty() || FT_Init_FreeType(&library) != 0 ||
        FT_New_Face(library, path.c_str(), 0, &face) != 0) {
        NSLog("OpenGL: font %s not found; bitmap text is blank", info.file);
        if (library) FT_Done_FreeType(library);
        // Blank glyphs that still advance, so layouts stay sensible.
        for (auto& g : font.glyphs) g.advance = static_cast<float>(info.pixelSize / 2);
        return;
    }
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(info.pixelSize));
    if (face->size) font.lineHeight = static_cast<int>((face->size->metrics.height + 32) >> 6);
    for (int c = 0; c < 256; ++c) {
        BitmapGlyph& g = font.glyphs[static_cast<size_t>(c)];
        if (c < 32 || (c >= 127 && c < 160)) continue;  // control characters draw nothing
        // Latin-1 codes are the same code points in Unicode.
        if (FT_Load_Char(face, static_cast<FT_ULong>(c),
                         FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME) != 0)
            continue;
        FT_GlyphSlot slot = face->glyph;
        const FT_Bitmap& bm = slot->bitmap;
        g.width = static_cast<int>(bm.width);
        g.height = static_cast<int>(bm.rows);
        g.xorig = static_cast<float>(-slot->bitmap_left);
        g.yorig = static_cast<float>(g.height - slot->bitmap_top);
        g.advance = static_cast<float>((slot->advance.x + 32) >> 6);
        int rowBytes = (g.width + 7) / 8;
        g.bits.assign(static_cast<size_t>(rowBytes * g.height), 0);
        for (int row = 0; row < g.height; ++row) {
            const unsigned char* src = bm.buffer + row * bm.pitch;
            uint8_t* dst = &g.bits[static_cast<size_t>((g.height - 1 - row) * rowBytes)];
            if (bm.pixel_mode == FT_PIXEL_MODE_MONO) {
                std::copy(src, src + rowBytes, dst);
            } else {  // grey: threshold at half
                for (int x = 0; x < g.width; ++x)
                    if (src[x] >= 128) dst[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
            }
        }
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
}

Font* fontFor(void* handle) {
    int index = fontIndex(handle);
    if (index < 0) return nullptr;
    Font& font = fonts()[static_cast<size_t>(index)];
    std::call_once(font.built, [&] { build(font, kFonts[static_cast<size_t>(index)]); });
    return &font;
}

}  // namespace

const BitmapGlyph* bitmapGlyph(void* font, int character) {
    Font* f = fontFor(font);
    if (!f || character < 0 || character > 255) return nullptr;
    return &f->glyphs[static_cast<size_t>(character)];
}

const BitmapFontInfo* bitmapFontInfo(void* font) {
    int index = fontIndex(font);
    return index < 0 ? nullptr : &kFonts[static_cast<size_t>(index)];
}

}  // namespace platform::gl

using platform::gl::bitmapGlyph;
using platform::gl::BitmapGlyph;

void glutBitmapCharacter(void* font, int character) {
    const BitmapGlyph* g = bitmapGlyph(font, character);
    if (!g) return;
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_UNPACK_SWAP_BYTES, GL_FALSE);
    glPixelStorei(GL_UNPACK_LSB_FIRST, GL_FALSE);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glBitmap(g->width, g->height, g->xorig, g->yorig, g->advance, 0.0f,
             g->bits.empty() ? nullptr : g->bits.data());
    glPopClientAttrib();
}

void glutBitmapString(void* font, const unsigned char* string) {
    if (!string || !platform::gl::bitmapFontInfo(font)) return;
    int x = 0;
    int lineHeight = glutBitmapHeight(font);
    for (const unsigned char* p = string; *p; ++p) {
        if (*p == '\n') {
            glBitmap(0, 0, 0, 0, static_cast<float>(-x), static_cast<float>(-lineHeight), nullptr);
            x = 0;
            continue;
        }
        glutBitmapCharacter(font, *p);
        x += glutBitmapWidth(font, *p);
    }
}

int glutBitmapWidth(void* font, int character) {
    const BitmapGlyph* g = bitmapGlyph(font, character);
    return g ? static_cast<int>(g->advance) : 0;
}

int glutBitmapLength(void* font, const unsigned char* string) {
    if (!string) return 0;
    int n = 0;
    for (const unsigned char* p = string; *p; ++p) n += glutBitmapWidth(font, *p);
    return n;
}

int glutBitmapHeight(void* font) {
    bitmapGlyph(font, ' ');  // builds the font
    int index =
        platform::gl::bitmapFontInfo(font) ? static_cast<int>(reinterpret_cast<intptr_t>(font) - 4) : -1;
    if (index < 0) return 0;
    return platform::gl::fonts()[static_cast<size_t>(index)].lineHeight;
}

namespace {

void cube(double size, GLenum mode) {
    const double s = size / 2;
    static const GLfloat normals[6][3] = {{1, 0, 0},  {0, 1, 0}, {-1, 0, 0},
                                          {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    static const int faces[6][4] = {{1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7},
                                    {0, 1, 5, 4}, {4, 5, 6, 7}, {0, 3, 2, 1}};
    const double v[8][3] = {{-s, -s, -s}, {s, -s, -s}, {s, s, -s}, {-s, s, -s},
                            {-s, -s, s},  {s, -s, s},  {s, s, s},  {-s, s, s}};
    for (int f = 0; f < 6; ++f) {
        glBegin(mode);
        glNormal3fv(normals[f]);
        for (int i = 0; i < 4; ++i) glVertex3dv(v[faces[f][i]]);
        glEnd();
    }
}

// A torus's points (ring, side) for ring 0..rings and side 0..sides, normals and positions
// in single precision as OpenGL takes the double-precision calls; the quads of its strips
// as indices.
struct TorusMesh {
    double r = 0, R = 0;
    int sides = 0, rings = 0;
    std::vector<GLfloat> normals, positions;
    std::vector<GLuint> quads;
};

void torusMesh(TorusMesh& m) {
    const int sides = m.sides, rings = m.rings;
    for (int ring = 0; ring <= rings; ++ring) {
        const double theta = 2 * M_PI * ring / rings, ct = std::cos(theta), st = std::sin(theta);
        for (int side = 0; side <= sides; ++side) {
            const double phi = 2 * M_PI * side / sides, cp = std::cos(phi), sp = std::sin(phi);
            for (double v : {ct * cp, st * cp, sp}) m.normals.push_back(static_cast<GLfloat>(v));
            for (double v : {ct * (m.R + m.r * cp), st * (m.R + m.r * cp), m.r * sp})
                m.positions.push_back(static_cast<GLfloat>(v));
        }
    }
    // Ring r's strip sends (r + 1, side), (r, side) for each side; its quad between sides s
    // and s + 1 is the polygon (r + 1, s), (r, s), (r, s + 1), (r + 1, s + 1), given here
    // from its third strip vertex on, which is how a quad strip's quad is split into the
    // same two triangles.
    auto at = [&](int ring, int side) { return static_cast<GLuint>(ring * (sides + 1) + side); };
    for (int ring = 0; ring < rings; ++ring)
        for (int side = 0; side < sides; ++side)
            for (GLuint v : {at(ring + 1, side + 1), at(ring + 1, side), at(ring, side), at(ring, side + 1)})
                m.quads.push_back(v);
}

// Marks are drawn by the hundred per frame in a few sizes: their meshes are kept (the last
// few sizes) and drawn from client arrays, one call a torus.
const TorusMesh& cachedTorus(double r, double R, int sides, int rings) {
    static thread_local std::array<TorusMesh, 8> cache;
    static thread_local size_t next = 0;
    for (const TorusMesh& m : cache)
        if (m.sides == sides && m.rings == rings && m.r == r && m.R == R) return m;
    TorusMesh& m = cache[next];
    next = (next + 1) % cache.size();
    m = TorusMesh{r, R, sides, rings, {}, {}, {}};
    torusMesh(m);
    return m;
}

void torus(double r, double R, int sides, int rings, bool solid) {
    if (sides < 3 || rings < 3) return;
    constexpr int kMaxSteps = 256;
    if (sides > kMaxSteps || rings > kMaxSteps) return;
    const TorusMesh& m = cachedTorus(r, R, sides, rings);
    auto point = [&](int ring, int side) {
        const size_t v = 3 * static_cast<size_t>(ring * (sides + 1) + side);
        glNormal3fv(&m.normals[v]);
        glVertex3fv(&m.positions[v]);
    };
    if (!solid) {
        for (int ring = 0; ring < rings; ++ring) {
            glBegin(GL_LINE_STRIP);
            for (int side = 0; side <= sides; ++side) {
                point(ring + 1, side);
                point(ring, side);
            }
            glEnd();
        }
        return;
    }
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, m.positions.data());
    glNormalPointer(GL_FLOAT, 0, m.normals.data());
    glDrawElements(GL_QUADS, static_cast<GLsizei>(m.quads.size()), GL_UNSIGNED_INT, m.quads.data());
    glPopClientAttrib();
    // The current normal is the last vertex's, as after sending the strips one by one.
    const size_t last =
        3 * static_cast<size_t>(rings - 1) * static_cast<size_t>(sides + 1) + 3 * static_cast<size_t>(sides);
    glNormal3fv(&m.normals[last]);
}

}  // namespace

void glutSolidCube(double size) { cube(size, GL_QUADS); }
void glutWireCube(double size) { cube(size, GL_LINE_LOOP); }
void glutSolidTorus(double innerRadius, double outerRadius, int sides, int rings) {
    torus(innerRadius, outerRadius, sides, rings, true);
}
void glutWireTorus(double innerRadius, double outerRadius, int sides, int rings) {
    torus(innerRadius, outerRadius, sides, rings, false);
}
namespace {

using Vec = std::array<double, 3>;
Vec sub(const Vec& a, const Vec& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
Vec cross(const Vec& a, const Vec& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
double dot(const Vec& a, const Vec& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
Vec scaled(const Vec& a, double s) { return {a[0] * s, a[1] * s, a[2] * s}; }

// A convex solid about the origin: vertices and faces counter-clockwise from outside.
struct Polyhedron {
    std::vector<Vec> vertices;
    std::vector<std::vector<int>> faces;

    // Faces of a triangle-faced solid: the vertex triples whose edges all have the edge length.
    static Polyhedron triangles(std::vector<Vec> vertices, double edge) {
        Polyhedron p{std::move(vertices), {}};
        const int n = static_cast<int>(p.vertices.size());
        auto isEdge = [&](int a, int b) {
            const Vec d = sub(p.vertices[size_t(a)], p.vertices[size_t(b)]);
            return std::fabs(std::sqrt(dot(d, d)) - edge) < 1e-6;
        };
        for (int a = 0; a < n; ++a)
            for (int b = a + 1; b < n; ++b)
                for (int c = b + 1; c < n; ++c)
                    if (isEdge(a, b) && isEdge(b, c) && isEdge(a, c)) p.faces.push_back({a, b, c});
        p.orient();
        return p;
    }
    void orient() {
        for (auto& f : faces) {
            const Vec& a = vertices[size_t(f[0])];
            const Vec n = cross(sub(vertices[size_t(f[1])], a), sub(vertices[size_t(f[2])], a));
            if (dot(n, a) < 0) std::reverse(f.begin(), f.end());
        }
    }
    void draw(GLenum mode) const {
        for (const auto& f : faces) {
            Vec centre{0, 0, 0};
            for (int v : f)
                for (int k = 0; k < 3; ++k) centre[k] += vertices[size_t(v)][k];
            const double length = std::sqrt(dot(centre, centre));
            glBegin(mode);
            if (length > 0) glNormal3d(centre[0] / length, centre[1] / length, centre[2] / length);
            for (int v : f) glVertex3dv(vertices[size_t(v)].data());
            glEnd();
        }
    }
};

const Polyhedron& tetrahedron() {
    static const Polyhedron p =
        Polyhedron::triangles({{1, 1, 1}, {1, -1, -1}, {-1, 1, -1}, {-1, -1, 1}}, 2 * std::sqrt(2.0));
    return p;
}

const Polyhedron& octahedron() {
    static const Polyhedron p = Polyhedron::triangles(
        {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}}, std::sqrt(2.0));
    return p;
}

const Polyhedron& icosahedron() {
    static const Polyhedron p = [] {
        const double phi = (1 + std::sqrt(5.0)) / 2, r = std::sqrt(1 + phi * phi);
        std::vector<Vec> v;
        for (double s : {-1.0, 1.0})
            for (double t : {-phi, phi}) {
                v.push_back(scaled({0, s, t}, 1 / r));
                v.push_back(scaled({s, t, 0}, 1 / r));
                v.push_back(scaled({t, 0, s}, 1 / r));
            }
        return Polyhedron::triangles(std::move(v), 2 / r);
    }();
    return p;
}

// The dual of the icosahedron: a vertex at each of its face centres, a pentagon around
// each of its vertices.
const Polyhedron& dodecahedron() {
    static const Polyhedron p = [] {
        const Polyhedron& ico = icosahedron();
        Polyhedron d;
        for (const auto& f : ico.faces) {
            Vec c{0, 0, 0};
            for (int v : f)
                for (int k = 0; k < 3; ++k) c[k] += ico.vertices[size_t(v)][k];
            d.vertices.push_back(scaled(c, std::sqrt(3.0) / std::sqrt(dot(c, c))));
        }
        for (size_t v = 0; v < ico.vertices.size(); ++v) {
            const Vec& axis = ico.vertices[v];
            std::vector<int> ring;
            for (size_t f = 0; f < ico.faces.size(); ++f)
                if (std::find(ico.faces[f].begin(), ico.faces[f].end(), int(v)) != ico.faces[f].end())
                    ring.push_back(int(f));
            // Counter-clockwise about the axis seen from outside.
            const Vec u =
                sub(d.vertices[size_t(ring[0])], scaled(axis, dot(d.vertices[size_t(ring[0])], axis)));
            const Vec w = cross(axis, u);
            std::sort(ring.begin(), ring.end(), [&](int a, int b) {
                const Vec& pa = d.vertices[size_t(a)];
                const Vec& pb = d.vertices[size_t(b)];
                return std::atan2(dot(pa, w), dot(pa, u)) < std::atan2(dot(pb, w), dot(pb, u));
            });
            d.faces.push_back(ring);
        }
        d.orient();
        return d;
    }();
    return p;
}

}  // namespace

void glutSolidSphere(double radius, int slices, int stacks) {
    if (slices < 2 || stacks < 2 || slices > 1024 || stacks > 1024) return;
    for (int i = 0; i < stacks; ++i) {
        const double z0 = std::cos(M_PI * i / stacks), r0 = std::sin(M_PI * i / stacks);
        const double z1 = std::cos(M_PI * (i + 1) / stacks), r1 = std::sin(M_PI * (i + 1) / stacks);
        glBegin(GL_QUAD_STRIP);
        for (int j = 0; j <= slices; ++j) {
            const double a = 2 * M_PI * j / slices, c = std::cos(a), s = std::sin(a);
            glNormal3d(c * r0, s * r0, z0);
            glVertex3d(radius * c * r0, radius * s * r0, radius * z0);
            glNormal3d(c * r1, s * r1, z1);
            glVertex3d(radius * c * r1, radius * s * r1, radius * z1);
        }
        glEnd();
    }
}

void glutSolidTetrahedron() { tetrahedron().draw(GL_TRIANGLES); }
void glutSolidOctahedron() { octahedron().draw(GL_TRIANGLES); }
void glutSolidDodecahedron() { dodecahedron().draw(GL_POLYGON); }
void glutSolidIcosahedron() { icosahedron().draw(GL_TRIANGLES); }

void glutSwapBuffers() { glFlush(); }
void glutPostRedisplay() {}
