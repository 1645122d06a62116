#pragma once
// The letter logo's seven parts (0 the swoosh arc, 1 O, 2 p, 3 e, 4 n, 5 G, 6 L): tubes of
// eight facets swept along outlines in the x-y plane, plus straight bars and end caps, and
// the random scatter the parts fly in from. The ring tables, the scatter and the strips
// they are drawn from are process-wide (desktop/scenes/globals.h) and built without
// OpenGL; the draw functions need the logo view's GL context current.
// Main thread only.
//
// Sections: [outlines] [building] [scatter] [strips] [drawing]
#include <span>

// [outlines] One ring table: outline point i at angle a = (angleStep i + angleStart) 2 pi /
// angleDivisor lies at X = xRadius cos a, Y = yRadius (1 + sin a) + lift, lifted once more
// where sin a > 0.01 (the upper half of the ovals); its tube radius is `radius`, or
// swellBase ^ sin(i pi / modulus) - swellLess, or tapers by taperStep a point after point
// taperFrom. Neighbours along the outline are taken modulo `modulus`; the tube's front and
// back are flat at z = +-zc.
struct RingOutline {
    int points, modulus;
    double angleStep, angleStart, angleDivisor;
    double xRadius, yRadius, lift;
    double radius, swellBase, swellLess;
    int taperFrom;
    double taperStep;
    double zc;
};
enum LogoRing { kRingO, kRingP, kRingEl, kRingG, kRingCount };
// clang-format off
inline constexpr RingOutline kRingOutlines[] = {
    //  pts  mod  step  start div    X    Y    lift radius swell less taper step    zc
    {24, 24, 1.00, 0, 24, 3.80, 3.8, 0.8, 0.6, 0,   0,   -1, 0,      0.6},  // O
    {16, 16, 1.00, 0, 16, 2.15, 2.1, 0.7, 0.5, 0,   0,   -1, 0,      0.6},  // p, e, n
    {49, 48, 0.75, 6, 48, 18.0, 9.3, 0,   0,   3.5, 0.6, -1, 0,      0.8},  // swoosh arc
    {24, 24, 1.00, 0, 24, 3.80, 3.8, 0.8, 0.9, 0,   0,   18, 0.1125, 0.6},  // G
};
// clang-format on
static_assert(std::size(kRingOutlines) == kRingCount);

// [building] def_logo builds every ring table, accCOS and accSIN, and the strips (not the
// scatter); every build gives the same values.
void def_logo();
void def_O();
void def_P();  // also accCOS and accSIN
void def_El();
void def_G();

// [scatter] A new scatter into TRANS, ROTAXIS and ROT, part after part, each value the
// first of two draws minus the second: offsets and axes -99..99, angles -3599..3599.
void randomizea();
// The C library generator's next value modulo n (never seeded here).
int rnda(int n);

// [strips] What the parts are drawn from, built by def_logo.
namespace logo {

struct Vertex {
    float normal[3];
    float position[3];
};
enum class StripKind { QuadStrip, TriangleFan };
struct Strip {
    StripKind kind;
    int first, count;  // vertices of logo::vertices()
};
inline constexpr int kParts = 7;

std::span<const Vertex> vertices();
// Part 0..6's strips in drawing order; none for another part.
std::span<const Strip> partStrips(int part);

// Where draw_logo puts part k's origin (the translations add up along the way).
struct Origin {
    float x, y;
};
Origin partOrigin(int part);

// Part k's share of the scatter at fly-in position `progress`: the offset, and the turn
// about the part's axis. An axis drawn as (0, 0, 0) turns the part by nothing.
struct Scatter {
    float offset[3];
    float angle;
    float axis[3];
    bool turns;
};
Scatter partScatter(int part, float progress);

}  // namespace logo

// [drawing] The logo at its places with its material, culling back faces.
void draw_logo();
// One part (0..6) with its scatter scaled by progressa; another number draws nothing.
void draw_part(int part);
void draw_El();
void draw_O();
void draw_P();
void draw_E();
void draw_N();
void draw_G();
void draw_L();
// The logo material: diffuse and ambient (0.425, 0.57, 0.664), specular 0.174, shininess 35.
void rampColora();
