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
#include <unordered_map>
#include <vector>

#include "platform/foundation/log.h"
#include "platform/gl/offscreen.h"
#include "platform/paths/paths.h"

namespace {
// What is kept per context, by context id; contexts are only used on the thread they are
// current on, the map itself is guarded. Never destroyed: contexts may go at exit.
template <class Kept>
struct PerContext {
    static std::mutex& mutex() {
        static std::mutex m;
        return m;
    }
    static std::unordered_map<uint64_t, Kept>& map() {
        static auto* kept = new std::unordered_map<uint64_t, Kept>();
        return *kept;
    }
    // A context is going (it is current): `release` gives back its GL objects.
    template <class Release>
    static void forget(uint64_t contextId, Release release) {
        std::lock_guard lock(mutex());
        auto it = map().find(contextId);
        if (it == map().end()) return;
        release(it->second);
        map().erase(it);
    }
};
}  // namespace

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

namespace platform::gl {

namespace {

// One string's glyphs as glBitmap would place them from a raster position at a whole
// pixel: an alpha mask whose lower left corner is (x, y) from that pixel.
struct StringTexture {
    GLuint name = 0;
    int x = 0, y = 0, width = 0, height = 0;
    float advance = 0;
    uint64_t lastUse = 0;
};

struct StringCache {
    std::unordered_map<std::string, StringTexture> strings;  // font handle byte + text
    uint64_t uses = 0;
};

using StringCaches = PerContext<StringCache>;

// Labels that change every frame (times, values) must not pile up: past this many, the
// half used longest ago goes.
constexpr size_t kMaxStrings = 512;

void evictOldest(StringCache& cache) {
    std::vector<uint64_t> uses;
    uses.reserve(cache.strings.size());
    for (const auto& [key, t] : cache.strings) uses.push_back(t.lastUse);
    std::nth_element(uses.begin(), uses.begin() + static_cast<long>(uses.size() / 2), uses.end());
    const uint64_t median = uses[uses.size() / 2];
    for (auto it = cache.strings.begin(); it != cache.strings.end();) {
        if (it->second.lastUse <= median) {
            glDeleteTextures(1, &it->second.name);
            it = cache.strings.erase(it);
        } else {
            ++it;
        }
    }
}

StringTexture makeStringTexture(void* font, const char* text) {
    StringTexture t;
    // Each glyph's corner is floor(raster - origin); advances and origins are whole
    // pixels, so from a whole-pixel raster position every corner is exact.
    int minX = 0, minY = 0, maxX = 0, maxY = 0;
    bool any = false;
    float pen = 0;
    for (const char* c = text; *c; ++c) {
        const BitmapGlyph* g = bitmapGlyph(font, static_cast<unsigned char>(*c));
        if (g->width > 0 && g->height > 0) {
            const int gx = static_cast<int>(pen - g->xorig), gy = static_cast<int>(-g->yorig);
            minX = any ? std::min(minX, gx) : gx;
            minY = any ? std::min(minY, gy) : gy;
            maxX = any ? std::max(maxX, gx + g->width) : gx + g->width;
            maxY = any ? std::max(maxY, gy + g->height) : gy + g->height;
            any = true;
        }
        pen += g->advance;
    }
    t.advance = pen;
    if (!any) return t;
    t.x = minX;
    t.y = minY;
    t.width = maxX - minX;
    t.height = maxY - minY;
    // Overlapping glyphs are one fragment, as in the driver's bitmap batch.
    std::vector<uint8_t> mask(static_cast<size_t>(t.width * t.height), 0);
    pen = 0;
    for (const char* c = text; *c; ++c) {
        const BitmapGlyph* g = bitmapGlyph(font, static_cast<unsigned char>(*c));
        const int gx = static_cast<int>(pen - g->xorig) - minX, gy = static_cast<int>(-g->yorig) - minY;
        const int rowBytes = (g->width + 7) / 8;
        for (int row = 0; row < g->height; ++row)
            for (int col = 0; col < g->width; ++col)
                if (g->bits[static_cast<size_t>(row * rowBytes + col / 8)] & (0x80 >> (col % 8)))
                    mask[static_cast<size_t>((gy + row) * t.width + gx + col)] = 255;
        pen += g->advance;
    }
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glGenTextures(1, &t.name);
    glBindTexture(GL_TEXTURE_2D, t.name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    GLint unpackBuffer = 0;
    glGetIntegerv(GL_PIXEL_UNPACK_BUFFER_BINDING, &unpackBuffer);
    if (unpackBuffer) glBindBuffer(GL_PIXEL_UNPACK_BUFFER, 0);
    glPixelStorei(GL_UNPACK_SWAP_BYTES, GL_FALSE);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_ALPHA8, t.width, t.height, 0, GL_ALPHA, GL_UNSIGNED_BYTE, mask.data());
    if (unpackBuffer) glBindBuffer(GL_PIXEL_UNPACK_BUFFER, static_cast<GLuint>(unpackBuffer));
    glPopClientAttrib();
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
    return t;
}

// Whether a quad drawn with the texture unit, alpha test and identity matrices gives the
// fragments glBitmap would: nothing else may act on them.
bool plainState() {
    GLint renderMode = 0, program = 0, unit = 0;
    glGetIntegerv(GL_RENDER_MODE, &renderMode);
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    glGetIntegerv(GL_ACTIVE_TEXTURE, &unit);
    if (renderMode != GL_RENDER || program != 0 || unit != GL_TEXTURE0) return false;
    // Texturing from an image-less texture (the default one) leaves fragments as they are.
    if (glIsEnabled(GL_TEXTURE_2D)) {
        GLint width = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
        if (width != 0) return false;
    }
    static constexpr GLenum kOff[] = {
        GL_TEXTURE_1D,    GL_TEXTURE_3D,    GL_TEXTURE_CUBE_MAP, GL_TEXTURE_GEN_S,
        GL_TEXTURE_GEN_T, GL_TEXTURE_GEN_R, GL_TEXTURE_GEN_Q,    GL_FOG,
        GL_ALPHA_TEST,    GL_COLOR_SUM,     GL_POLYGON_STIPPLE,  GL_FRAGMENT_PROGRAM_ARB,
        GL_CLIP_PLANE0,   GL_CLIP_PLANE1,   GL_CLIP_PLANE2,      GL_CLIP_PLANE3,
        GL_CLIP_PLANE4,   GL_CLIP_PLANE5};
    for (GLenum cap : kOff)
        if (glIsEnabled(cap)) return false;
    GLint colorControl = 0;
    glGetIntegerv(GL_LIGHT_MODEL_COLOR_CONTROL, &colorControl);
    if (colorControl != GL_SINGLE_COLOR && glIsEnabled(GL_LIGHTING)) return false;
    GLfloat range[2] = {};
    glGetFloatv(GL_DEPTH_RANGE, range);
    return range[0] == 0.0f && range[1] == 1.0f;
}

// Turns a capability to the wanted state, saying whether it was changed.
bool setCap(GLenum cap, bool on) {
    if ((glIsEnabled(cap) != GL_FALSE) == on) return false;
    if (on)
        glEnable(cap);
    else
        glDisable(cap);
    return true;
}

void restoreCap(GLenum cap, bool changed) {
    if (!changed) return;
    if (glIsEnabled(cap))
        glDisable(cap);
    else
        glEnable(cap);
}

// Draws the kept string as glBitmap would: fragments at the raster position's depth and
// colour where the mask is set; the vertex pipeline's state is left as it was.
void drawStringTexture(const StringTexture& t, const float raster[4], const float color[4],
                       const GLint viewport[4]) {
    const int x0 = static_cast<int>(std::floor(raster[0])) + t.x;
    const int y0 = static_cast<int>(std::floor(raster[1])) + t.y;
    const auto ndc = [](int v, int origin, int size) {
        return static_cast<float>(v - origin) / static_cast<float>(size) * 2.0f - 1.0f;
    };
    const float left = ndc(x0, viewport[0], viewport[2]), right = ndc(x0 + t.width, viewport[0], viewport[2]);
    const float bottom = ndc(y0, viewport[1], viewport[3]),
                top = ndc(y0 + t.height, viewport[1], viewport[3]);
    // The depth the driver's own bitmap quad is given.
    const float z = raster[2] * 2.0f - 1.0f;

    GLint matrixMode = 0, bound = 0, envMode = 0, alphaFunc = 0, polygonMode[2] = {};
    GLint combine[9] = {};
    static constexpr GLenum kCombine[9] = {GL_COMBINE_RGB,   GL_SOURCE0_RGB,    GL_OPERAND0_RGB,
                                           GL_COMBINE_ALPHA, GL_SOURCE0_ALPHA,  GL_OPERAND0_ALPHA,
                                           GL_SOURCE1_ALPHA, GL_OPERAND1_ALPHA, GL_ALPHA_SCALE};
    static constexpr GLint kWanted[9] = {GL_REPLACE,  GL_CONSTANT,  GL_SRC_COLOR,
                                         GL_MODULATE, GL_CONSTANT,  GL_SRC_ALPHA,
                                         GL_TEXTURE,  GL_SRC_ALPHA, 1};
    GLfloat envColor[4] = {}, alphaRef = 0, texCoord[4] = {}, rgbScale = 1;
    glGetIntegerv(GL_MATRIX_MODE, &matrixMode);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &envMode);
    for (int i = 0; i < 9; ++i) glGetTexEnviv(GL_TEXTURE_ENV, kCombine[i], &combine[i]);
    glGetTexEnvfv(GL_TEXTURE_ENV, GL_RGB_SCALE, &rgbScale);
    glGetTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, envColor);
    glGetIntegerv(GL_ALPHA_TEST_FUNC, &alphaFunc);
    glGetFloatv(GL_ALPHA_TEST_REF, &alphaRef);
    glGetIntegerv(GL_POLYGON_MODE, polygonMode);
    glGetFloatv(GL_CURRENT_TEXTURE_COORDS, texCoord);

    const bool cull = setCap(GL_CULL_FACE, false), offset = setCap(GL_POLYGON_OFFSET_FILL, false),
               smooth = setCap(GL_POLYGON_SMOOTH, false);
    const bool texture = setCap(GL_TEXTURE_2D, true);
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, 0.0f);
    if (polygonMode[0] != GL_FILL || polygonMode[1] != GL_FILL) glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glBindTexture(GL_TEXTURE_2D, t.name);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
    for (int i = 0; i < 9; ++i)
        if (combine[i] != kWanted[i]) glTexEnvi(GL_TEXTURE_ENV, kCombine[i], kWanted[i]);
    if (rgbScale != 1.0f) glTexEnvf(GL_TEXTURE_ENV, GL_RGB_SCALE, 1.0f);
    glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, color);
    glMatrixMode(GL_TEXTURE);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();

    glBegin(GL_TRIANGLE_STRIP);
    glTexCoord2f(0, 0);
    glVertex3f(left, bottom, z);
    glTexCoord2f(1, 0);
    glVertex3f(right, bottom, z);
    glTexCoord2f(0, 1);
    glVertex3f(left, top, z);
    glTexCoord2f(1, 1);
    glVertex3f(right, top, z);
    glEnd();

    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_TEXTURE);
    glPopMatrix();
    glMatrixMode(static_cast<GLenum>(matrixMode));
    glTexCoord4fv(texCoord);
    glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, envColor);
    if (rgbScale != 1.0f) glTexEnvf(GL_TEXTURE_ENV, GL_RGB_SCALE, rgbScale);
    for (int i = 0; i < 9; ++i)
        if (combine[i] != kWanted[i]) glTexEnvi(GL_TEXTURE_ENV, kCombine[i], combine[i]);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, envMode);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
    if (polygonMode[0] != GL_FILL || polygonMode[1] != GL_FILL) {
        glPolygonMode(GL_FRONT, static_cast<GLenum>(polygonMode[0]));
        glPolygonMode(GL_BACK, static_cast<GLenum>(polygonMode[1]));
    }
    glAlphaFunc(static_cast<GLenum>(alphaFunc), alphaRef);
    glDisable(GL_ALPHA_TEST);
    restoreCap(GL_TEXTURE_2D, texture);
    restoreCap(GL_POLYGON_SMOOTH, smooth);
    restoreCap(GL_POLYGON_OFFSET_FILL, offset);
    restoreCap(GL_CULL_FACE, cull);
}

bool drawKeptString(void* font, const char* text) {
    OffscreenContext* context = OffscreenContext::current();
    if (!context) return false;
    GLint valid = 0;
    glGetIntegerv(GL_CURRENT_RASTER_POSITION_VALID, &valid);
    if (!valid) return true;  // glBitmap draws nothing and leaves the raster position
    float raster[4] = {}, color[4] = {};
    glGetFloatv(GL_CURRENT_RASTER_POSITION, raster);
    glGetFloatv(GL_CURRENT_RASTER_COLOR, color);
    if (color[3] <= 0.0f || !plainState()) return false;

    std::lock_guard lock(StringCaches::mutex());
    StringCache& cache = StringCaches::map()[context->id()];
    std::string key(1, static_cast<char>(reinterpret_cast<intptr_t>(font)));
    key += text;
    auto it = cache.strings.find(key);
    if (it == cache.strings.end()) {
        if (cache.strings.size() >= kMaxStrings) evictOldest(cache);
        it = cache.strings.emplace(std::move(key), makeStringTexture(font, text)).first;
    }
    StringTexture& t = it->second;
    t.lastUse = ++cache.uses;
    if (t.width > 0) {
        GLint viewport[4] = {};
        glGetIntegerv(GL_VIEWPORT, viewport);
        const int x0 = static_cast<int>(std::floor(raster[0])) + t.x;
        const int y0 = static_cast<int>(std::floor(raster[1])) + t.y;
        // A quad is cut at the viewport, glBitmap's fragments only at the framebuffer: one
        // crossing the viewport's edge is drawn in a viewport over any framebuffer, whose
        // size (a power of two) keeps its corners exact.
        if (x0 >= viewport[0] && y0 >= viewport[1] && x0 + t.width <= viewport[0] + viewport[2] &&
            y0 + t.height <= viewport[1] + viewport[3]) {
            drawStringTexture(t, raster, color, viewport);
        } else {
            GLint most[2] = {};
            glGetIntegerv(GL_MAX_VIEWPORT_DIMS, most);
            GLint side = 1;
            while (side * 2 <= std::min(most[0], most[1])) side *= 2;
            const GLint whole[4] = {0, 0, side, side};
            glViewport(0, 0, side, side);
            drawStringTexture(t, raster, color, whole);
            glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
        }
    }
    glBitmap(0, 0, 0, 0, t.advance, 0, nullptr);
    return true;
}

}  // namespace

void bitmapString(void* font, const char* text) {
    if (!text || !bitmapFontInfo(font)) return;
    if (drawKeptString(font, text)) return;
    for (const char* c = text; *c; ++c) glutBitmapCharacter(font, static_cast<unsigned char>(*c));
}

void forgetStringTextures(uint64_t contextId) {
    StringCaches::forget(contextId, [](StringCache& cache) {
        for (auto& [key, t] : cache.strings)
            if (t.name) glDeleteTextures(1, &t.name);
    });
}

}  // namespace platform::gl

namespace {

// The cube's 24 face corners in the order drawn: corner(k, face normal, position).
template <class Corner>
void cubeCorners(double size, Corner&& corner) {
    const double s = size / 2;
    static const GLfloat normals[6][3] = {{1, 0, 0},  {0, 1, 0}, {-1, 0, 0},
                                          {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    static const int faces[6][4] = {{1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7},
                                    {0, 1, 5, 4}, {4, 5, 6, 7}, {0, 3, 2, 1}};
    const double v[8][3] = {{-s, -s, -s}, {s, -s, -s}, {s, s, -s}, {-s, s, -s},
                            {-s, -s, s},  {s, -s, s},  {s, s, s},  {-s, s, s}};
    for (int f = 0; f < 6; ++f)
        for (int i = 0; i < 4; ++i) corner(4 * f + i, normals[f], v[faces[f][i]]);
}

void cube(double size, GLenum mode) {
    // Quads are separate primitives within one glBegin: the six faces go as one.
    const bool together = mode == GL_QUADS;
    if (together) glBegin(mode);
    cubeCorners(size, [&](int k, const GLfloat* normal, const double* corner) {
        if (k % 4 == 0) {
            if (!together) {
                if (k > 0) glEnd();
                glBegin(mode);
            }
            glNormal3fv(normal);
        }
        glVertex3dv(corner);
    });
    glEnd();
}

// Solid cubes come by the thousand a frame in a few sizes. On an offscreen context each
// size's faces are kept as a display list, which the driver holds as a buffer of its own
// and draws without taking the vertices again; the list leaves the current normal as the
// faces sent one by one do. Per context; the map itself is guarded, as contexts may be
// current on other threads.
struct CubeLists {
    std::vector<std::pair<double, GLuint>> sizes;
};
// Sizes that change every frame would pile lists up: past this many, cubes of a new size
// are sent face by face.
constexpr size_t kMaxCubeLists = 32;

using KeptCubes = PerContext<CubeLists>;

GLuint keptCube(uint64_t contextId, double size) {
    std::lock_guard lock(KeptCubes::mutex());
    CubeLists& kept = KeptCubes::map()[contextId];
    for (const auto& [s, list] : kept.sizes)
        if (s == size) return list;
    if (kept.sizes.size() >= kMaxCubeLists) return 0;
    const GLuint list = glGenLists(1);
    if (!list) return 0;
    glNewList(list, GL_COMPILE);
    cube(size, GL_QUADS);
    glEndList();
    kept.sizes.emplace_back(size, list);
    return list;
}

void solidCube(double size) {
    const platform::gl::OffscreenContext* context = platform::gl::OffscreenContext::current();
    // A list cannot be made while the caller is making one; its list takes the faces.
    GLint compiling = 0;
    if (context) glGetIntegerv(GL_LIST_INDEX, &compiling);
    const GLuint list = context && !compiling ? keptCube(context->id(), size) : 0;
    if (list)
        glCallList(list);
    else
        cube(size, GL_QUADS);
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

// Marks are drawn by the hundred per frame in a few sizes, each in a few step counts (fewer
// where small on screen): their meshes are kept (the last few dozen) and drawn from client
// arrays, one call a torus.
const TorusMesh& cachedTorus(double r, double R, int sides, int rings) {
    static thread_local std::array<TorusMesh, 64> cache;
    static thread_local size_t next = 0;
    for (const TorusMesh& m : cache)
        if (m.sides == sides && m.rings == rings && m.r == r && m.R == R) return m;
    TorusMesh& m = cache[next];
    next = (next + 1) % cache.size();
    m = TorusMesh{r, R, sides, rings, {}, {}, {}};
    torusMesh(m);
    return m;
}

bool torusDrawn(int sides, int rings) {
    constexpr int kMaxSteps = 256;
    return sides >= 3 && rings >= 3 && sides <= kMaxSteps && rings <= kMaxSteps;
}

void torus(double r, double R, int sides, int rings, bool solid) {
    if (!torusDrawn(sides, rings)) return;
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

namespace platform::gl {
SolidArrays solidTorusArrays(double innerRadius, double outerRadius, int sides, int rings) {
    if (!torusDrawn(sides, rings)) return {};
    const TorusMesh& m = cachedTorus(innerRadius, outerRadius, sides, rings);
    // The last vertex sent: ring rings - 1's strip ends on (ring, sides).
    const size_t last = 3 * (static_cast<size_t>(rings - 1) * static_cast<size_t>(sides + 1) + static_cast<size_t>(sides));
    return {m.normals.data(), m.positions.data(), m.quads.data(), static_cast<int>(m.positions.size() / 3),
            static_cast<int>(m.quads.size()), &m.normals[last]};
}

SolidArrays solidCubeArrays(double size) {
    struct Arrays {
        double size = -1;
        GLfloat normals[24][3], positions[24][3];
        unsigned quads[24];
    };
    static thread_local Arrays a;
    if (a.size != size) {
        a.size = size;
        cubeCorners(size, [&](int k, const GLfloat* normal, const double* corner) {
            for (int c = 0; c < 3; ++c) {
                a.normals[k][c] = normal[c];
                a.positions[k][c] = static_cast<GLfloat>(corner[c]);
            }
            a.quads[k] = static_cast<unsigned>(k);
        });
    }
    return {&a.normals[0][0], &a.positions[0][0], a.quads, 24, 24, &a.normals[23][0]};
}

void forgetKeptCubes(uint64_t contextId) {
    KeptCubes::forget(contextId, [](CubeLists& kept) {
        for (const auto& [size, list] : kept.sizes) glDeleteLists(list, 1);
    });
}
}  // namespace platform::gl

void glutSolidCube(double size) { solidCube(size); }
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
