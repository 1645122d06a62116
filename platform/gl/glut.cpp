#include "platform/gl/glut.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <GL/gl.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>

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

void torus(double r, double R, int sides, int rings, bool solid) {
    if (sides < 3 || rings < 3) return;
    // Marks are drawn by the hundred per frame: the angles are looked up, not recomputed.
    constexpr int kMaxSteps = 256;
    if (sides > kMaxSteps || rings > kMaxSteps) return;
    double ringCos[kMaxSteps + 1], ringSin[kMaxSteps + 1], sideCos[kMaxSteps + 1], sideSin[kMaxSteps + 1];
    for (int i = 0; i <= rings; ++i) {
        const double theta = 2 * M_PI * i / rings;
        ringCos[i] = std::cos(theta);
        ringSin[i] = std::sin(theta);
    }
    for (int i = 0; i <= sides; ++i) {
        const double phi = 2 * M_PI * i / sides;
        sideCos[i] = std::cos(phi);
        sideSin[i] = std::sin(phi);
    }
    auto vertex = [&](int ring, int side) {
        const double ct = ringCos[ring], st = ringSin[ring], cp = sideCos[side], sp = sideSin[side];
        glNormal3d(ct * cp, st * cp, sp);
        glVertex3d(ct * (R + r * cp), st * (R + r * cp), r * sp);
    };
    for (int ring = 0; ring < rings; ++ring) {
        glBegin(solid ? GL_QUAD_STRIP : GL_LINE_STRIP);
        for (int side = 0; side <= sides; ++side) {
            vertex(ring + 1, side);
            vertex(ring, side);
        }
        glEnd();
    }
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
void glutSwapBuffers() { glFlush(); }
void glutPostRedisplay() {}
