// Trackball rotations and the vector, quaternion and matrix routines.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>

#include "desktop/display-kit/qmath.h"
#include "desktop/display-kit/trackball.h"

namespace {
constexpr double kAngle = 1e-3;  // degrees
constexpr double kComponent = 1e-6;

void expectRotation(const float got[4], std::array<double, 4> want, const std::string& what) {
    EXPECT_NEAR(got[0], want[0], kAngle) << what;
    for (int k = 1; k < 4; ++k) EXPECT_NEAR(got[k], want[k], kComponent) << what << " axis " << k;
}
bool finite(const float r[4]) {
    for (int k = 0; k < 4; ++k)
        if (!std::isfinite(r[k])) return false;
    return true;
}
}  // namespace

TEST(Trackball, ComposingRotations) {
    const double third = 1 / std::sqrt(3.0);
    struct Case {
        const char* what;
        std::array<float, 4> dA, A;
        std::array<double, 4> result;
    };
    const Case cases[] = {
        {"two zero rotations", {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 1, 0, 0}},
        {"one axis adds up", {60, 0, 0, 1}, {30, 0, 0, 1}, {90, 0, 0, 1}},
        {"x then y", {90, 0, 1, 0}, {90, 1, 0, 0}, {120, third, third, -third}},
        {"a turn and its undoing", {-45, 0, 1, 0}, {45, 0, 1, 0}, {0, 1, 0, 0}},
        {"two half turns make a whole one", {180, 0, 0, 1}, {180, 0, 0, 1}, {0, 1, 0, 0}},
    };
    for (const Case& c : cases) {
        float A[4] = {c.A[0], c.A[1], c.A[2], c.A[3]};
        addToRotationTrackball(c.dA.data(), A);
        expectRotation(A, c.result, c.what);
    }
}

TEST(Trackball, ComposingNeverGivesNaN) {
    // Products whose w rounds past 1 or to -1, and unnormalised axes.
    const std::array<float, 4> rotations[] = {{0.0001f, 1, 0, 0}, {359.9999f, 0, 1, 0}, {360, 0, 0, 1},
                                              {720, 1, 1, 1},     {1e-7f, 0, 0, 1},     {180, 0, 0, 1}};
    for (const auto& a : rotations)
        for (const auto& b : rotations) {
            float A[4] = {a[0], a[1], a[2], a[3]};
            addToRotationTrackball(b.data(), A);
            EXPECT_TRUE(finite(A)) << a[0] << " with " << b[0];
        }
}

TEST(Trackball, DraggingOnTheSphere) {
    struct Case {
        const char* what;
        int x, y;
        std::array<double, 4> result;
    };
    const Case cases[] = {
        {"right", 60, 50, {11.537, 0, 1, 0}},
        {"up", 50, 60, {11.537, -1, 0, 0}},
    };
    for (const Case& c : cases) {
        startTrackball(50, 50, 0, 0, 100, 100);
        float rot[4] = {0, 0, 0, 0};
        rollToTrackball(c.x, c.y, rot);
        EXPECT_NEAR(rot[0], c.result[0], 0.001) << c.what;
        for (int k = 1; k < 4; ++k) EXPECT_NEAR(rot[k], c.result[k], kComponent) << c.what;
    }
    // No move, or a move along one ray from the centre outside the sphere: rot stays.
    for (auto [sx, sy, ex, ey] : {std::array<int, 4>{50, 50, 50, 50}, std::array<int, 4>{150, 50, 170, 50}}) {
        startTrackball(sx, sy, 0, 0, 100, 100);
        float rot[4] = {7, 0, 0, 1};
        rollToTrackball(ex, ey, rot);
        EXPECT_EQ(rot[0], 7);
        EXPECT_EQ(rot[3], 1);
    }
    // A wide view uses half its height; a point outside the outline stays in its plane.
    startTrackball(160, 50, 0, 0, 200, 100);
    EXPECT_EQ(gRadiusTrackball, 50);
    EXPECT_EQ(gXCenterTrackball, 100);
    EXPECT_EQ(gStartPtTrackball[0], 60);
    EXPECT_EQ(gStartPtTrackball[2], 0);
}

TEST(QuaternionMaths, Cases) {
    TQ3Quaternion q;
    EXPECT_EQ(Q3Quaternion_Normalize(&(q = {1, 0, 0, 0}), &q)->w, 1);
    TQ3Quaternion two = {2, 0, 0, 0}, out;
    Q3Quaternion_Normalize(&two, &out);
    EXPECT_EQ(out.w, 1);
    TQ3Quaternion zero = {0, 0, 0, 0};
    Q3Quaternion_Normalize(&zero, &out);
    EXPECT_EQ(out.w, 0);

    TQ3Vector3D tiny = {1e-8f, 0, 0}, v;
    Vector3D_Normalize(&tiny, &v);
    EXPECT_EQ(v.x, 1e-8f);
    TQ3Vector3D z = {0, 0, 1};
    Vector3D_OrthogonalVector(&z, &v);
    EXPECT_NEAR(v.x, -1, kComponent);
    EXPECT_NEAR(v.y, 0, kComponent);
    EXPECT_NEAR(v.z, 0, kComponent);

    // Spherical interpolation: opposite ends pick a side; other pairs meet their ends.
    TQ3Quaternion q1, q2, negative;
    TQ3Vector3D axisZ = {0, 0, 1}, axisX = {1, 0, 0};
    Q3Quaternion_SetRotateAboutAxis(&q1, &axisZ, 0.5f);
    negative = {-q1.w, -q1.x, -q1.y, -q1.z};
    Q3Quaternion_InterpolateLinear(&q1, &negative, 0.5f, &out);
    EXPECT_EQ(out.w, q1.w);
    Q3Quaternion_InterpolateLinear(&q1, &negative, 0.6f, &out);
    EXPECT_EQ(out.w, negative.w);
    Q3Quaternion_SetRotateAboutAxis(&q2, &axisX, 1.0f);
    Q3Quaternion_InterpolateLinear(&q1, &q2, 0.0f, &out);
    EXPECT_NEAR(out.w, q1.w, kComponent);
    EXPECT_NEAR(out.z, q1.z, kComponent);
    Q3Quaternion_InterpolateLinear(&q1, &q2, 1.0f, &out);
    EXPECT_NEAR(out.w, q2.w, kComponent);
    EXPECT_NEAR(out.x, q2.x, kComponent);

    // Multiplying in place gives what a separate output gives.
    TQ3Quaternion separate, inPlace1 = q1, inPlace2 = q2;
    Q3Quaternion_Multiply(&q1, &q2, &separate);
    Q3Quaternion_Multiply(&inPlace1, &q2, &inPlace1);
    Q3Quaternion_Multiply(&q1, &inPlace2, &inPlace2);
    for (const TQ3Quaternion* r : {&inPlace1, &inPlace2}) {
        EXPECT_EQ(r->w, separate.w);
        EXPECT_EQ(r->x, separate.x);
        EXPECT_EQ(r->z, separate.z);
    }

    // A quarter turn about z takes x to y.
    TQ3Quaternion quarter;
    Q3Quaternion_SetRotateAboutAxis(&quarter, &axisZ, static_cast<float>(M_PI / 2));
    TQ3Vector3D x = {1, 0, 0}, turned;
    Q3Vector3D_TransformQuaternion(&x, &quarter, &turned);
    EXPECT_NEAR(turned.x, 0, kComponent);
    EXPECT_NEAR(turned.y, 1, kComponent);
    EXPECT_NEAR(turned.z, 0, kComponent);
    // The same turn as a matrix, for row vectors: row 0 is the image of x.
    TQ3Matrix4x4 m;
    Q3Matrix4x4_SetQuaternion(&m, &quarter);
    EXPECT_NEAR(m.value[0][0], 0, kComponent);
    EXPECT_NEAR(m.value[0][1], 1, kComponent);
    EXPECT_NEAR(m.value[1][0], -1, kComponent);
    EXPECT_EQ(m.value[3][3], 1);

    // Vector to vector: the same vector is no rotation; opposite ones a half turn.
    TQ3Quaternion r;
    Q3Quaternion_SetRotateVectorToVector(&r, &x, &x);
    EXPECT_NEAR(r.w, 1, kComponent);
    TQ3Vector3D minusX = {-1, 0, 0};
    Q3Quaternion_SetRotateVectorToVector(&r, &minusX, &x);
    EXPECT_NEAR(r.w, 0, kComponent);
    Q3Vector3D_TransformQuaternion(&minusX, &r, &turned);
    EXPECT_NEAR(turned.x, 1, kComponent);

    TQ3Matrix4x4 identity;
    Q3Matrix4x4_SetIdentity(&identity);
    EXPECT_EQ(identity.value[2][2], 1);
    EXPECT_EQ(identity.value[2][3], 0);
}
