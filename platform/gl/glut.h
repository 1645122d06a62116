#pragma once
// The few GLUT facilities the displays use, without GLUT (which needs a display):
// bitmap fonts drawn with glBitmap at the current raster position, and the solid cube
// and torus. The fonts are rendered once, on first use, from the DejaVu fonts (Serif
// for Times Roman, Sans for Helvetica) at the GLUT fonts' pixel sizes.
// Call with an OpenGL context current; the glyph tables themselves are shared and
// built thread-safely.
#include <cstdint>
#include <vector>

#define GLUT_BITMAP_TIMES_ROMAN_10 ((void*)4)
#define GLUT_BITMAP_TIMES_ROMAN_24 ((void*)5)
#define GLUT_BITMAP_HELVETICA_10 ((void*)6)
#define GLUT_BITMAP_HELVETICA_12 ((void*)7)
#define GLUT_BITMAP_HELVETICA_18 ((void*)8)

void glutBitmapCharacter(void* font, int character);
// Draws every character of a NUL-terminated string; '\n' starts a new line below.
void glutBitmapString(void* font, const unsigned char* string);
// Advance width of one character, in pixels.
int glutBitmapWidth(void* font, int character);
// Sum of the advance widths of a NUL-terminated string.
int glutBitmapLength(void* font, const unsigned char* string);
// Line height in pixels.
int glutBitmapHeight(void* font);

void glutSolidCube(double size);
void glutWireCube(double size);
void glutSolidTorus(double innerRadius, double outerRadius, int sides, int rings);
void glutWireTorus(double innerRadius, double outerRadius, int sides, int rings);
// A sphere about the origin in slices (around z) and stacks (along z), with normals.
void glutSolidSphere(double radius, int slices, int stacks);
// The regular solids of GLUT's sizes, flat-shaded: tetrahedron and dodecahedron of
// radius sqrt(3), octahedron and icosahedron of radius 1.
void glutSolidTetrahedron();
void glutSolidOctahedron();
void glutSolidDodecahedron();
void glutSolidIcosahedron();
// Offscreen drawing has no buffers to swap: finishes the drawing.
void glutSwapBuffers();
// Views are redrawn by the GUI every frame; nothing to do.
void glutPostRedisplay();

namespace platform::gl {

// One glyph as glBitmap takes it: rows bottom to top, each row ceil(width/8) bytes,
// most significant bit first.
struct BitmapGlyph {
    int width = 0, height = 0;
    float xorig = 0, yorig = 0;
    float advance = 0;
    std::vector<uint8_t> bits;
};

struct BitmapFontInfo {
    const char* name;
    const char* file;  // DejaVu file name
    int pixelSize;
};

// Null for an unknown font handle. Characters outside 0..255 have no glyph.
const BitmapGlyph* bitmapGlyph(void* font, int character);
const BitmapFontInfo* bitmapFontInfo(void* font);

// Draws the string at the current raster position and advances it, with the pixels
// glutBitmapCharacter gives one character at a time. On an offscreen context, in the
// plain state labels are drawn in (no texturing, fog, alpha test, shader or clip plane;
// default depth range; the string inside the viewport) the string's glyphs are kept as
// one texture of that context and drawn as one quad, so a label drawn every frame is
// uploaded once; otherwise it falls back to glBitmap.
void bitmapString(void* font, const char* text);
// Forgets the kept string textures of a context that is going (it is current).
void forgetStringTextures(uint64_t contextId);
// A solid as glutSolidTorus or glutSolidCube draws it, as arrays about the origin:
// `vertices` normals and positions of three floats each, the quads' corners as
// `quadCorners` indices in the order it sends them, and the normal it leaves current.
// Empty (null arrays) where it draws nothing.
struct SolidArrays {
    const float* normals = nullptr;
    const float* positions = nullptr;
    const unsigned* quads = nullptr;
    int vertices = 0, quadCorners = 0;
    const float* lastNormal = nullptr;
};
// The torus of glutSolidTorus(innerRadius, outerRadius, sides, rings); valid until the
// calling thread asks for a few dozen other tori.
SolidArrays solidTorusArrays(double innerRadius, double outerRadius, int sides, int rings);
// The cube of glutSolidCube(size); valid until the calling thread asks for another.
SolidArrays solidCubeArrays(double size);
// Forgets the solid cubes' kept display lists of a context that is going (it is current).
void forgetKeptCubes(uint64_t contextId);

}  // namespace platform::gl
