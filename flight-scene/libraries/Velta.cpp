// The viewer's and the flock's flight. Arithmetic is in float except where a step widens
// to double and stores the result back as float; the casts mark those steps, so a seeded
// run gives the same poses bit for bit.
#include "flight-scene/libraries/Velta.h"

#include <cmath>
#include <cstdlib>
#include <numbers>

float X, Y, Z;
float Azimuth;
float SpeedGlide;
int Keyboard_mode;
int _frame = 0;
float SpeedDisplay, SpeedExternal;
paper_plane flock[kFlockSize];

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kPlaneStep = 0.08;

// random() scaled to 0 .. n: the float quotient rounds up to 1.0 for the very largest
// generator outputs, which then give n itself.
int rand_n(int n) { return static_cast<int>(static_cast<float>(random()) / 2147483648.0f * static_cast<float>(n)); }

// Member i's height above the ground it holds.
double heldHeight(double ground, int i) { return ground + 2.0 * i / 20.0 + 0.3; }

// The cell index of a scaled coordinate: its whole part, held inside 0 .. GridDim - 2 so
// that positions off either edge extend the edge cell's plane (NaN takes the last cell).
int cellOf(float scaled) {
    const int last = GridDim - 2;
    if (!(scaled < static_cast<float>(last))) return last;
    if (scaled < 0.0f) return 0;
    return static_cast<int>(scaled);
}

}  // namespace

float terrain_height(float x, float y) {
    if (!A || GridDim < 2) return 0.0f;
    const float xs = x / XYScale;
    const float ys = y / XYScale;
    const int xi = cellOf(xs);
    const int yi = cellOf(ys);
    const float dx = xs - static_cast<float>(xi);
    const float dy = ys - static_cast<float>(yi);
    const int g = GridDim;
    const float z00 = A[xi * g + yi];
    const float z10 = A[(xi + 1) * g + yi];
    const float z01 = A[xi * g + yi + 1];
    const float z11 = A[(xi + 1) * g + yi + 1];
    const float z1 = z00 + (z10 - z00) * dx;
    const float z2 = z01 + (z11 - z01) * dx;
    return static_cast<float>(((1.0 - static_cast<double>(dy)) * z1 + static_cast<double>(dy) * z2) * ScaleZ);
}

void init_positions() {
    X = 100;
    Y = 100;
    Z = 1.5f;
    for (int i = 0; i < kFlockSize; ++i) {
        paper_plane& m = flock[i];
        m.PX = static_cast<float>(rand_n(20) + 100 - 10);
        m.PY = static_cast<float>(rand_n(20) + 100 - 10);
        const float t = terrain_height(m.PX, m.PY);
        const float g = t > 0 ? t : 0.0f;
        m.PZ = static_cast<float>(heldHeight(g, i));
        m.Pazimuth = static_cast<float>(rand_n(256) / 128.0 * kPi);
    }
    SpeedGlide = 0.1f;
    Azimuth = static_cast<float>(kPi / 2);
}

void fly(perfobj_t* viewer_pos, float SpeedGlideAX_value, float xposAX_value, float yposAX_value) {
    if (++_frame >= 1000) {
        _frame = 0;
        init_positions();
    }
    if (Xgetbutton(1)) init_positions();
    if (Xgetbutton(3)) Keyboard_mode = Keyboard_mode == 0 ? 1 : 0;

    SpeedGlide = SpeedGlideAX_value;
    Azimuth += xposAX_value;
    X = static_cast<float>(X + static_cast<double>(SpeedGlide) * std::cos(kPi / 2 - Azimuth));
    Y = static_cast<float>(Y + static_cast<double>(SpeedGlide) * std::sin(kPi / 2 - Azimuth));
    Z = Z - SpeedGlide * yposAX_value;

    // The floor is taken where the move ended, before the walls pull the viewer back.
    const float t = terrain_height(X, Y);
    if (static_cast<double>(t) + 0.4 > Z) Z = static_cast<float>(t + 0.4);
    if (X < 1) X = 1;
    if (X > 200) X = 200;
    if (Y < 1) Y = 1;
    if (Y > 200) Y = 200;
    if (Z > 20) Z = 20;

    // The flight goes on without a pose to hand back: a renderer that has none yet (or
    // gives a pose object without its data) gets nothing written.
    if (!viewer_pos || !viewer_pos->vdata) return;
    float* v = viewer_pos->vdata;
    v[0] = X;
    v[1] = Y;
    v[2] = Z;
    v[3] = Azimuth;
}

void fly_paper_planes(perfobj_t* paper_plane_pos) {
    for (int i = 0; i < kFlockSize; ++i) {
        paper_plane& m = flock[i];
        if (m.Pcount == 0 && rand_n(50) == 1) {
            m.Pcount = rand_n(100);
            m.Pturn_rate = static_cast<float>(rand_n(100) / 10000.0);
            m.Pdirection = rand_n(3) - 1;
        }
        if (m.Pcount > 0) {
            m.Proll = m.Proll + m.Pturn_rate * static_cast<float>(m.Pdirection);
            m.Pcount -= 1;
        } else {
            m.Proll = static_cast<float>(0.95 * m.Proll);
        }
        m.Pazimuth = static_cast<float>(m.Pazimuth - 0.05 * m.Proll);

        const float t = terrain_height(m.PX, m.PY);
        const float g = t > 0 ? t : 0.0f;
        const double target = heldHeight(g, i);
        m.PZv = static_cast<float>(m.PZv - 0.01 * (m.PZ - target) - 0.04 * m.PZv);

        // Tested on where the plane was before this frame's move.
        if (m.PX < 1 || m.PX > 198 || m.PY < 1 || m.PY > 198) m.Pazimuth = static_cast<float>(m.Pazimuth + kPi);
        m.PX = static_cast<float>(m.PX + kPlaneStep * std::cos(static_cast<double>(m.Pazimuth)));
        m.PY = static_cast<float>(m.PY + kPlaneStep * std::sin(static_cast<double>(m.Pazimuth)));
        m.PZ = m.PZ + m.PZv;
    }
    if (!paper_plane_pos) return;
    for (int i = 0; i < kFlockSize; ++i) {
        const paper_plane& m = flock[i];
        float* v = paper_plane_pos[i].vdata;
        if (!v) continue;
        v[0] = m.PX;
        v[1] = m.PY;
        v[2] = m.PZ;
        v[3] = static_cast<float>(m.Pazimuth * 180.0 / kPi);
        v[4] = m.PZv * -500;
        v[5] = static_cast<float>(m.Proll * 180.0 / kPi);
    }
}
