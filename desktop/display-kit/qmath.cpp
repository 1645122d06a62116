#include "desktop/display-kit/qmath.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>

namespace {
float root(float x) { return static_cast<float>(std::sqrt(static_cast<double>(x))); }
// 1 - 2^-23 and 1 + 2^-23
constexpr float kBelowOne = 1.0f - FLT_EPSILON;
constexpr float kAboveOne = 1.0f + FLT_EPSILON;
}  // namespace

TQ3Vector3D* Vector3D_Scale(const TQ3Vector3D* v, float s, TQ3Vector3D* out) {
    *out = {v->x * s, v->y * s, v->z * s};
    return out;
}

TQ3Vector3D* Vector3D_Normalize(const TQ3Vector3D* v, TQ3Vector3D* out) {
    float len = root(v->x * v->x + v->y * v->y + v->z * v->z);
    if (len < FLT_EPSILON) {
        *out = *v;
        return out;
    }
    *out = {v->x / len, v->y / len, v->z / len};
    return out;
}

TQ3Vector3D* Vector3D_Normalize_Precise(const TQ3Vector3D* v, TQ3Vector3D* out) {
    return Vector3D_Normalize(v, out);
}

TQ3Vector3D* Vector3D_Add(const TQ3Vector3D* a, const TQ3Vector3D* b, TQ3Vector3D* out) {
    *out = {a->x + b->x, a->y + b->y, a->z + b->z};
    return out;
}

TQ3Vector3D* Vector3D_Subtract(const TQ3Vector3D* a, const TQ3Vector3D* b, TQ3Vector3D* out) {
    *out = {a->x - b->x, a->y - b->y, a->z - b->z};
    return out;
}

TQ3Vector3D* Vector3D_Cross(const TQ3Vector3D* a, const TQ3Vector3D* b, TQ3Vector3D* out) {
    const TQ3Vector3D u = *a, v = *b;
    *out = {u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
    return out;
}

float Vector3D_Dot(const TQ3Vector3D* a, const TQ3Vector3D* b) {
    return a->x * b->x + a->y * b->y + a->z * b->z;
}

TQ3Vector3D* Vector3D_OrthogonalVector(const TQ3Vector3D* v, TQ3Vector3D* out) {
    // The axis of the smallest component; x wins ties, then y.
    TQ3Vector3D e = {1, 0, 0};
    float smallest = std::fabs(v->x);
    if (std::fabs(v->y) < smallest) {
        smallest = std::fabs(v->y);
        e = {0, 1, 0};
    }
    if (std::fabs(v->z) < smallest) e = {0, 0, 1};
    TQ3Vector3D scaled, w;
    Vector3D_Scale(v, Vector3D_Dot(v, &e), &scaled);
    Vector3D_Subtract(&scaled, &e, &w);
    return Vector3D_Normalize(&w, out);
}

TQ3Matrix4x4* Q3Matrix4x4_SetIdentity(TQ3Matrix4x4* m) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) m->value[r][c] = r == c ? 1.0f : 0.0f;
    return m;
}

TQ3Quaternion* Q3Quaternion_SetIdentity(TQ3Quaternion* q) {
    *q = {1, 0, 0, 0};
    return q;
}

TQ3Quaternion* Q3Quaternion_Invert(const TQ3Quaternion* q, TQ3Quaternion* out) {
    *out = {q->w, -q->x, -q->y, -q->z};
    return out;
}

TQ3Quaternion* Q3Quaternion_Normalize(const TQ3Quaternion* q, TQ3Quaternion* out) {
    float n = q->w * q->w + q->x * q->x + q->y * q->y + q->z * q->z;
    if (n < FLT_EPSILON || (n > kBelowOne && n < kAboveOne)) {
        *out = *q;
        return out;
    }
    float f = static_cast<float>(1.0 / std::sqrt(static_cast<double>(n)));
    *out = {q->w * f, q->x * f, q->y * f, q->z * f};
    return out;
}

TQ3Quaternion* Q3Quaternion_Multiply(const TQ3Quaternion* q1, const TQ3Quaternion* q2, TQ3Quaternion* out) {
    const TQ3Quaternion a = *q2, b = *q1;  // a x b
    *out = {a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z, a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
            a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z, a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x};
    return out;
}

TQ3Quaternion* Q3Quaternion_SetRotateAboutAxis(TQ3Quaternion* q, const TQ3Vector3D* axis, float angle) {
    double half = static_cast<double>(angle) / 2;
    float s = static_cast<float>(std::sin(half));
    *q = {static_cast<float>(std::cos(half)), axis->x * s, axis->y * s, axis->z * s};
    return q;
}

TQ3Quaternion* Q3Quaternion_SetRotateVectorToVector(TQ3Quaternion* q, const TQ3Vector3D* u,
                                                    const TQ3Vector3D* v) {
    TQ3Vector3D h, n;
    Vector3D_Add(u, v, &h);
    if (root(Vector3D_Dot(&h, &h)) < FLT_EPSILON)
        Vector3D_OrthogonalVector(v, &h);
    else
        h = *Vector3D_Normalize(&h, &n);
    TQ3Vector3D axis;
    Vector3D_Cross(&h, v, &axis);
    *q = {Vector3D_Dot(&h, v), axis.x, axis.y, axis.z};
    return q;
}

TQ3Matrix4x4* Q3Matrix4x4_SetQuaternion(TQ3Matrix4x4* m, const TQ3Quaternion* q) {
    const float w = q->w, x = q->x, y = q->y, z = q->z;
    const float rows[4][4] = {
        {1 - 2 * y * y - 2 * z * z, 2 * x * y + 2 * w * z, 2 * x * z - 2 * w * y, 0},
        {2 * x * y - 2 * w * z, 1 - 2 * x * x - 2 * z * z, 2 * y * z + 2 * w * x, 0},
        {2 * x * z + 2 * w * y, 2 * y * z - 2 * w * x, 1 - 2 * x * x - 2 * y * y, 0},
        {0, 0, 0, 1},
    };
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) m->value[r][c] = rows[r][c];
    return m;
}

TQ3Quaternion* Q3Quaternion_InterpolateFast(const TQ3Quaternion* q1, const TQ3Quaternion* q2, float t,
                                            TQ3Quaternion* out) {
    TQ3Quaternion mix = {q1->w + (q2->w - q1->w) * t, q1->x + (q2->x - q1->x) * t,
                         q1->y + (q2->y - q1->y) * t, q1->z + (q2->z - q1->z) * t};
    return Q3Quaternion_Normalize(&mix, out);
}

float Q3Quaternion_Dot(const TQ3Quaternion* q1, const TQ3Quaternion* q2) {
    return q1->w * q2->w + q1->x * q2->x + q1->y * q2->y + q1->z * q2->z;
}

TQ3Quaternion* Q3Quaternion_InterpolateLinear(const TQ3Quaternion* q1, const TQ3Quaternion* q2, float t,
                                              TQ3Quaternion* out) {
    float c = Q3Quaternion_Dot(q1, q2);
    if (c <= -kBelowOne || c >= kBelowOne) {
        *out = t <= 0.5f ? *q1 : *q2;
        return out;
    }
    double theta = std::acos(static_cast<double>(c));
    float k = static_cast<float>(1.0 / std::sin(theta));
    float a = k * static_cast<float>(std::sin(static_cast<double>(1.0f - t) * theta));
    float b = k * static_cast<float>(std::sin(static_cast<double>(t) * theta));
    const TQ3Quaternion p = *q1, r = *q2;
    *out = {p.w * a + r.w * b, p.x * a + r.x * b, p.y * a + r.y * b, p.z * a + r.z * b};
    return out;
}

TQ3Vector3D* Q3Vector3D_TransformQuaternion(const TQ3Vector3D* v, const TQ3Quaternion* q, TQ3Vector3D* out) {
    const TQ3Quaternion pure = {0, v->x, v->y, v->z};
    TQ3Quaternion conj, tmp, res;
    Q3Quaternion_Invert(q, &conj);
    Q3Quaternion_Multiply(&pure, q, &tmp);     // q x (0, v)
    Q3Quaternion_Multiply(&conj, &tmp, &res);  // (q x (0, v)) x conj(q)
    *out = {res.x, res.y, res.z};
    return out;
}

TQ3Point3D* Q3Point3D_TransformQuaternion(const TQ3Point3D* p, const TQ3Quaternion* q, TQ3Point3D* out) {
    return Q3Vector3D_TransformQuaternion(p, q, out);
}
