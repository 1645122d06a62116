#include "desktop/scenes/AMdef_logo.h"

#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "desktop/scenes/globals.h"

namespace {

constexpr int kEdges = 8;
constexpr double kTwoPi = 2 * std::numbers::pi;

using Ring = float[kEdges][3];

// ---- ring tables ------------------------------------------------------------------------------

double ringRadius(const RingOutline& o, int i) {
    if (o.swellBase > 0) return std::pow(o.swellBase, std::sin(i * std::numbers::pi / o.modulus)) - o.swellLess;
    if (o.taperFrom >= 0 && i > o.taperFrom) return o.radius - o.taperStep * (i - o.taperFrom);
    return o.radius;
}

// Outline, sweep and normals of one ring table.
void sweep(const RingOutline& o, Ring* V, Ring* N) {
    constexpr int kMaxPoints = 49;
    float X[kMaxPoints], Y[kMaxPoints];
    for (int i = 0; i < o.points; ++i) {
        const double a = (o.angleStep * i + o.angleStart) * kTwoPi / o.angleDivisor;
        const double s = std::sin(a);
        X[i] = static_cast<float>(o.xRadius * std::cos(a));
        Y[i] = static_cast<float>(o.yRadius * (1 + s) + o.lift + (s > 0.01 ? o.lift : 0));
    }
    const int M = o.modulus;
    for (int i = 0; i < o.points; ++i) {
        const int next = (i + 1) % M, prev = (i + M - 1) % M;
        const double dx = double(X[next]) - X[prev], dy = double(Y[next]) - Y[prev];
        const double length = std::sqrt(dx * dx + dy * dy);
        const double tx = dx / length, ty = dy / length;
        const double r = ringRadius(o, i);
        for (int j = 0; j < kEdges; ++j) {
            const double c = std::cos(j * kTwoPi / kEdges), s = std::sin(j * kTwoPi / kEdges);
            V[i][j][0] = static_cast<float>(X[i] + r * ty * c);
            V[i][j][1] = static_cast<float>(Y[i] - r * tx * c);
            V[i][j][2] = static_cast<float>(std::clamp(s, -o.zc, o.zc));
        }
    }
    for (int i = 0; i < o.points; ++i) {
        const int next = (i + 1) % M, prev = (i + M - 1) % M;
        for (int j = 0; j < kEdges; ++j) {
            const float* before = V[i][(j + kEdges - 1) % kEdges];
            const float* after = V[i][(j + 1) % kEdges];
            const float a[3] = {before[0] - after[0], before[1] - after[1], before[2] - after[2]};
            const float b[3] = {V[next][j][0] - V[prev][j][0], V[next][j][1] - V[prev][j][1],
                                V[next][j][2] - V[prev][j][2]};
            N[i][j][0] = a[1] * b[2] - a[2] * b[1];
            N[i][j][1] = a[2] * b[0] - a[0] * b[2];
            N[i][j][2] = a[0] * b[1] - a[1] * b[0];
        }
    }
}

// ---- strips -----------------------------------------------------------------------------------

// One coordinate of a straight piece at facet edge j: k + s sin + c cos, plus the same
// coordinate of the small ring's vertex (or normal) at `point` when `ring` is set.
struct Term {
    float k = 0, s = 0, c = 0;
    bool ring = false;
};
using Point3 = std::array<Term, 3>;
constexpr Term ringPlus(float k) { return {k, 0, 0, true}; }
constexpr Term ringTerm = {0, 0, 0, true};

// A straight piece: a quad strip over the edges 0..7 and 0 again, each step a normal and
// two vertices; or a cap, a triangle fan of a centre (`first`) and the rim (`second`) over
// the edges 0..7 and 0 again (7..0 and 7 again when `reverse`), under one normal.
struct Piece {
    int part;
    logo::StripKind kind;
    int point;  // the small ring's point the ring terms read
    Point3 normal, first, second;
    bool reverse = false;
};

using K = logo::StripKind;
constexpr Term T(float k) { return {k, 0, 0, false}; }
constexpr Term S(float k, float s) { return {k, s, 0, false}; }
constexpr Term C(float c) { return {0, 0, c, false}; }

// clang-format off
constexpr Piece kPieces[] = {
    // p stem
    {2, K::QuadStrip, 0, {ringTerm, ringTerm, ringTerm}, {ringPlus(-4.3f), T(-1.6f), ringTerm}, {ringPlus(-4.3f), T(6.0f), ringTerm}},
    // e bar
    {3, K::QuadStrip, 12, {ringTerm, ringTerm, ringTerm}, {T(-2), ringPlus(2.55f), ringTerm}, {T(2), ringPlus(2.55f), ringTerm}},
    // n left and right stems
    {4, K::QuadStrip, 0, {ringTerm, ringTerm, ringTerm}, {ringPlus(-4.3f), T(0.2f), ringTerm}, {ringPlus(-4.3f), T(6.0f), ringTerm}},
    {4, K::QuadStrip, 0, {ringTerm, ringTerm, ringTerm}, {ringTerm, T(0.2f), ringTerm}, {ringTerm, T(3.4f), ringTerm}},
    // G upright, crossbar and cap
    {5, K::QuadStrip, 0, {S(0, 1), T(0), C(1)}, {S(4, 0.9f), S(4, 0.9f), C(0.9f)}, {S(4, 0.9f), T(0), C(0.9f)}},
    {5, K::QuadStrip, 0, {T(0), S(0, 1), C(1)}, {S(4, -0.9f), S(4, -0.9f), C(0.9f)}, {T(0), S(4, -0.9f), C(0.9f)}},
    {5, K::TriangleFan, 0, {T(-1), T(0), T(0)}, {T(0), T(4), T(0)}, {T(0), S(4, 0.9f), C(0.9f)}},
    // L upright, foot and cap
    {6, K::QuadStrip, 0, {S(0, 1), T(0), C(1)}, {S(0, 0.9f), T(9.6f), C(0.9f)}, {S(0, 0.9f), S(0.9f, 0.9f), C(0.9f)}},
    {6, K::QuadStrip, 0, {T(0), S(0, 1), C(1)}, {S(0, 0.9f), S(0.9f, 0.9f), C(0.9f)}, {T(5.6f), S(0.9f, 0.9f), C(0.9f)}},
    {6, K::TriangleFan, 0, {T(1), T(0), T(0)}, {T(5.6f), T(0.9f), T(0)}, {T(5.6f), S(0.9f, 0.9f), C(0.9f)}, true},
};
// clang-format on

// The ring strips of each part: which ring, which of its points in order, and one point
// moved in y (the e's gap, the G's raised start).
struct RingDraw {
    int part;
    LogoRing ring;
    int count;        // points drawn
    bool closes;      // then point 0 again
    int moved;        // the drawn position shifted in y (-1: none)
    float shift;      // by how much
};
// clang-format off
constexpr RingDraw kRingDraws[] = {
    {0, kRingEl, 49, false, -1, 0},
    {1, kRingO, 24, true, -1, 0},
    {2, kRingP, 16, true, -1, 0},
    {3, kRingP, 16, true, 16, -0.4f},  // the gap: the closing point 0.4 lower
    {4, kRingP, 9, false, -1, 0},      // the upper half only
    {5, kRingG, 24, false, 0, 1.2f},   // starts 1.2 above point 0
};
// clang-format on

constexpr int kStepsPerPiece = kEdges + 1;
constexpr int vertexCount() {
    int n = 0;
    for (const RingDraw& d : kRingDraws) n += kEdges * 2 * (d.count + (d.closes ? 1 : 0));
    for (const Piece& p : kPieces) n += p.kind == K::QuadStrip ? 2 * kStepsPerPiece : 1 + kStepsPerPiece;
    return n;
}
constexpr int kVertices = vertexCount();
constexpr int kStrips = kEdges * static_cast<int>(std::size(kRingDraws)) + static_cast<int>(std::size(kPieces));

struct Strips {
    logo::Vertex vertices[kVertices];
    logo::Strip strips[kStrips];
    int partFirst[logo::kParts + 1];  // strips of part k: partFirst[k] .. partFirst[k + 1]
    int vertexCount = 0, stripCount = 0;
};
Strips strips;

Ring* ringVertices(LogoRing r) {
    switch (r) {
        case kRingO: return char_O;
        case kRingP: return char_P;
        case kRingEl: return char_El;
        case kRingG: return char_G;
        default: return nullptr;
    }
}
Ring* ringNormals(LogoRing r) {
    switch (r) {
        case kRingO: return normal_O;
        case kRingP: return normal_P;
        case kRingEl: return normal_El;
        case kRingG: return normal_G;
        default: return nullptr;
    }
}

void put(const float* n, const float* v, float dy = 0) {
    logo::Vertex& out = strips.vertices[strips.vertexCount++];
    for (int a = 0; a < 3; ++a) out.normal[a] = n[a], out.position[a] = v[a];
    out.position[1] += dy;
}

void point(const Point3& p, const float* ring, int j, float* out) {
    for (int a = 0; a < 3; ++a)
        out[a] = p[a].k + p[a].s * accSIN[j] + p[a].c * accCOS[j] + (p[a].ring ? ring[a] : 0.0f);
}

void addRing(const RingDraw& d) {
    Ring* V = ringVertices(d.ring);
    Ring* N = ringNormals(d.ring);
    const int drawn = d.count + (d.closes ? 1 : 0);
    for (int j = 0; j < kEdges; ++j) {
        const int first = strips.vertexCount;
        for (int k = 0; k < drawn; ++k) {
            const int i = k < d.count ? k : 0;
            const float dy = k == d.moved ? d.shift : 0.0f;
            const int upper = (j + 1) % kEdges;
            put(N[i][upper], V[i][upper], dy);
            put(N[i][j], V[i][j], dy);
        }
        strips.strips[strips.stripCount++] = {K::QuadStrip, first, strips.vertexCount - first};
    }
}

void addPiece(const Piece& p) {
    const int first = strips.vertexCount;
    float n[3], a[3], b[3];
    if (p.kind == K::QuadStrip) {
        for (int step = 0; step < kStepsPerPiece; ++step) {
            const int j = step % kEdges;
            point(p.normal, normal_P[p.point][j], j, n);
            point(p.first, char_P[p.point][j], j, a);
            point(p.second, char_P[p.point][j], j, b);
            put(n, a);
            put(n, b);
        }
    } else {
        point(p.normal, normal_P[p.point][0], 0, n);
        point(p.first, char_P[p.point][0], 0, a);
        put(n, a);
        for (int step = 0; step < kStepsPerPiece; ++step) {
            const int j = p.reverse ? (kEdges - 1 - step + kEdges) % kEdges : step % kEdges;
            point(p.second, char_P[p.point][j], j, b);
            put(n, b);
        }
    }
    strips.strips[strips.stripCount++] = {p.kind, first, strips.vertexCount - first};
}

void buildStrips() {
    strips.vertexCount = strips.stripCount = 0;
    for (int part = 0; part < logo::kParts; ++part) {
        strips.partFirst[part] = strips.stripCount;
        for (const RingDraw& d : kRingDraws)
            if (d.part == part) addRing(d);
        for (const Piece& p : kPieces)
            if (p.part == part) addPiece(p);
    }
    strips.partFirst[logo::kParts] = strips.stripCount;
}

// ---- placing ----------------------------------------------------------------------------------

// The translation before each part; they add up along the way.
constexpr float kPartSteps[logo::kParts][2] = {{-2.8f, 0}, {-12, 4.3f}, {7.3f, 0}, {5.4f, 0},
                                               {5.4f, 0},  {7.4f, 0},   {6.8f, 0}};

void drawStrips(int part) {
    const std::span<const logo::Strip> list = logo::partStrips(part);
    if (list.empty()) return;
    // The strips are prebuilt: one interleaved array, drawn as immediate mode would draw it.
    glInterleavedArrays(GL_N3F_V3F, 0, strips.vertices);
    for (const logo::Strip& s : list)
        glDrawArrays(s.kind == K::QuadStrip ? GL_QUAD_STRIP : GL_TRIANGLE_FAN, s.first, s.count);
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
}

}  // namespace

// ---- building ---------------------------------------------------------------------------------

void def_O() { sweep(kRingOutlines[kRingO], char_O, normal_O); }

void def_P() {
    for (int j = 0; j < kEdges; ++j) {
        accCOS[j] = static_cast<float>(std::cos(j * kTwoPi / kEdges));
        accSIN[j] = static_cast<float>(std::sin(j * kTwoPi / kEdges));
    }
    sweep(kRingOutlines[kRingP], char_P, normal_P);
}

void def_El() { sweep(kRingOutlines[kRingEl], char_El, normal_El); }

void def_G() { sweep(kRingOutlines[kRingG], char_G, normal_G); }

void def_logo() {
    def_O();
    def_P();
    def_El();
    def_G();
    buildStrips();
}

// ---- scatter ----------------------------------------------------------------------------------

int rnda(int n) { return std::rand() % n; }

void randomizea() {
    // Two statements per value: the first draw is the one subtracted from.
    auto difference = [](int n) {
        const int first = rnda(n);
        const int second = rnda(n);
        return static_cast<float>(first - second);
    };
    for (int k = 0; k < logo::kParts; ++k) {
        for (float& t : TRANS[k]) t = difference(100);
        for (float& a : ROTAXIS[k]) a = difference(100);
        ROT[k] = difference(3600);
    }
}

// ---- strips -----------------------------------------------------------------------------------

std::span<const logo::Vertex> logo::vertices() {
    return {strips.vertices, static_cast<size_t>(strips.vertexCount)};
}

std::span<const logo::Strip> logo::partStrips(int part) {
    if (part < 0 || part >= kParts || strips.stripCount == 0) return {};
    return {strips.strips + strips.partFirst[part],
            static_cast<size_t>(strips.partFirst[part + 1] - strips.partFirst[part])};
}

logo::Origin logo::partOrigin(int part) {
    Origin o{0, 0};
    for (int k = 0; k <= part && k < kParts; ++k) o.x += kPartSteps[k][0], o.y += kPartSteps[k][1];
    return o;
}

logo::Scatter logo::partScatter(int part, float progress) {
    Scatter s{};
    if (part < 0 || part >= kParts) return s;
    for (int a = 0; a < 3; ++a) {
        s.offset[a] = progress * TRANS[part][a];
        s.axis[a] = ROTAXIS[part][a];
    }
    s.angle = progress * ROT[part];
    s.turns = s.axis[0] != 0 || s.axis[1] != 0 || s.axis[2] != 0;
    return s;
}

// ---- drawing ----------------------------------------------------------------------------------

void rampColora() {
    static const float difmat4a[4] = {0.425f, 0.57f, 0.664f, 1};
    static const float difamb4a[4] = {0.425f, 0.57f, 0.664f, 1};
    static const float matspec4a[4] = {0.174f, 0.174f, 0.174f, 1};
    glMaterialfv(GL_FRONT, GL_DIFFUSE, difmat4a);
    glMaterialfv(GL_FRONT, GL_AMBIENT, difamb4a);
    glMaterialfv(GL_FRONT, GL_SPECULAR, matspec4a);
    glMaterialf(GL_FRONT, GL_SHININESS, 35);
}

void draw_El() { drawStrips(0); }
void draw_O() { drawStrips(1); }
void draw_P() { drawStrips(2); }
void draw_E() { drawStrips(3); }
void draw_N() { drawStrips(4); }
void draw_G() { drawStrips(5); }
void draw_L() { drawStrips(6); }

void draw_part(int part) {
    static void (*const kDraw[logo::kParts])() = {draw_El, draw_O, draw_P, draw_E, draw_N, draw_G, draw_L};
    const logo::Scatter s = logo::partScatter(part, progressa);
    glPushMatrix();
    glTranslatef(s.offset[0], s.offset[1], s.offset[2]);
    // A zero axis has no direction to turn about.
    if (s.turns) glRotatef(s.angle, s.axis[0], s.axis[1], s.axis[2]);
    if (part >= 0 && part < logo::kParts) kDraw[part]();
    glPopMatrix();
}

void draw_logo() {
    rampColora();
    glEnable(GL_CULL_FACE);
    for (int k = 0; k < logo::kParts; ++k) {
        glTranslatef(kPartSteps[k][0], kPartSteps[k][1], 0);
        draw_part(k);
    }
}
