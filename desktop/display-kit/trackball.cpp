#include "desktop/display-kit/trackball.h"

#include <algorithm>
#include <cmath>

float gRadiusTrackball = 0;
int32_t gXCenterTrackball = 0, gYCenterTrackball = 0;
float gStartPtTrackball[3] = {0, 0, 0};
float gEndPtTrackball[3] = {0, 0, 0};

namespace {
constexpr float kTol = 0.001f;
constexpr float kRad2Deg = 57.29578f;
constexpr float kDeg2Rad = static_cast<float>(3.1415926535897932 / 180.0);

float root(float x) { return static_cast<float>(std::sqrt(static_cast<double>(x))); }

// A point of the view lifted onto the sphere; outside its outline it stays in the
// outline's plane.
float lift(float x, float y) {
    float r2 = gRadiusTrackball * gRadiusTrackball;
    float d2 = x * x + y * y;
    return d2 > r2 ? 0.0f : root(r2 - x * x - y * y);
}
}  // namespace

void startTrackball(int32_t x, int32_t y, int32_t originX, int32_t originY, int32_t width, int32_t height) {
    float w = static_cast<float>(width), h = static_cast<float>(height);
    gRadiusTrackball = w > h ? 0.5f * h : 0.5f * w;
    gXCenterTrackball = static_cast<int32_t>(0.5f * w + static_cast<float>(originX));
    gYCenterTrackball = static_cast<int32_t>(0.5f * h + static_cast<float>(originY));
    float sx = static_cast<float>(x - gXCenterTrackball);
    float sy = static_cast<float>(y - gYCenterTrackball);
    gStartPtTrackball[0] = sx;
    gStartPtTrackball[1] = sy;
    gStartPtTrackball[2] = lift(sx, sy);
}

void rollToTrackball(int32_t x, int32_t y, float rot[4]) {
    const float* s = gStartPtTrackball;
    float ex = static_cast<float>(x - gXCenterTrackball);
    float ey = static_cast<float>(y - gYCenterTrackball);
    if (std::fabs(ex - s[0]) < kTol && std::fabs(ey - s[1]) < kTol) return;
    float ez = lift(ex, ey);
    gEndPtTrackball[0] = ex;
    gEndPtTrackball[1] = ey;
    gEndPtTrackball[2] = ez;
    float axis[3] = {s[1] * ez - s[2] * ey, s[2] * ex - s[0] * ez, s[0] * ey - s[1] * ex};
    float axisLength = root(axis[0] * axis[0] + axis[1] * axis[1] + axis[2] * axis[2]);
    // Points on one ray from the centre give no axis: no rotation can be told.
    if (axisLength == 0.0f || !std::isfinite(axisLength)) return;
    float ls = 1.0f / root(s[0] * s[0] + s[1] * s[1] + s[2] * s[2]);
    float le = 1.0f / root(ex * ex + ey * ey + ez * ez);
    float cosine = (s[0] * ex + s[1] * ey + s[2] * ez) * ls * le;
    float sine = axisLength * ls * le;
    rot[0] =
        static_cast<float>(std::atan2(static_cast<double>(sine), static_cast<double>(cosine))) * kRad2Deg;
    rot[1] = axis[0] / axisLength;
    rot[2] = axis[1] / axisLength;
    rot[3] = axis[2] / axisLength;
}

void rotation2Quat(const float A[4], float q[4]) {
    float half = A[0] * kDeg2Rad * 0.5f;
    float s = static_cast<float>(std::sin(static_cast<double>(half)));
    q[0] = A[1] * s;
    q[1] = A[2] * s;
    q[2] = A[3] * s;
    q[3] = static_cast<float>(std::cos(static_cast<double>(half)));
}

void addToRotationTrackball(const float dA[4], float A[4]) {
    float q0[4], q1[4];
    rotation2Quat(dA, q0);
    rotation2Quat(A, q1);
    // t = q0 x q1, so that R(t) = R(dA) R(A).
    float t[4];
    t[0] = q0[3] * q1[0] + q1[3] * q0[0] + (q0[1] * q1[2] - q0[2] * q1[1]);
    t[1] = q0[3] * q1[1] + q1[3] * q0[1] + (q0[2] * q1[0] - q0[0] * q1[2]);
    t[2] = q0[3] * q1[2] + q1[3] * q0[2] + (q0[0] * q1[1] - q0[1] * q1[0]);
    t[3] = q0[3] * q1[3] - (q0[0] * q1[0] + q0[1] * q1[1] + q0[2] * q1[2]);
    // Rounding can carry w a step past 1 (or -1), where no angle comes from it; w at 1
    // is no turn and w at -1 a whole turn, which draws the same.
    t[3] = std::clamp(t[3], -1.0f, 1.0f);
    auto noRotation = [A] {
        A[0] = 0;
        A[1] = 1;
        A[2] = 0;
        A[3] = 0;
    };
    if (std::fabs(static_cast<double>(t[3]) - 1.0) < 1e-7 || static_cast<double>(t[3]) + 1.0 < 1e-7) {
        noRotation();
        return;
    }
    float half = static_cast<float>(std::acos(static_cast<double>(t[3])));
    float sinHalf = static_cast<float>(std::sin(static_cast<double>(half)));
    if (sinHalf == 0.0f) {
        noRotation();
        return;
    }
    float f = static_cast<float>(1.0 / static_cast<double>(sinHalf));
    A[0] = 2.0f * half * kRad2Deg;
    A[1] = t[0] * f;
    A[2] = t[1] * f;
    A[3] = t[2] * f;
}
