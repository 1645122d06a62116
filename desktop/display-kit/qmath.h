#pragma once
// Small vector, quaternion and 4 x 4 matrix routines. Every routine that produces a
// value writes it to its last argument and returns that pointer; inputs are never
// changed unless they are also the output. Single precision, with square roots, sines,
// cosines and arc cosines taken in double precision. Reentrant; any thread.
struct TQ3Vector3D {
    float x, y, z;
};
using TQ3Point3D = TQ3Vector3D;
// Scalar first.
struct TQ3Quaternion {
    float w, x, y, z;
};
// value[row][column], for row vectors (p' = p x M): the memory order OpenGL's matrix
// calls take.
struct TQ3Matrix4x4 {
    float value[4][4];
};

TQ3Vector3D* Vector3D_Scale(const TQ3Vector3D* v, float s, TQ3Vector3D* out);
// A vector shorter than FLT_EPSILON comes back unchanged.
TQ3Vector3D* Vector3D_Normalize(const TQ3Vector3D* v, TQ3Vector3D* out);
TQ3Vector3D* Vector3D_Normalize_Precise(const TQ3Vector3D* v, TQ3Vector3D* out);
TQ3Vector3D* Vector3D_Add(const TQ3Vector3D* a, const TQ3Vector3D* b, TQ3Vector3D* out);
TQ3Vector3D* Vector3D_Subtract(const TQ3Vector3D* a, const TQ3Vector3D* b, TQ3Vector3D* out);
TQ3Vector3D* Vector3D_Cross(const TQ3Vector3D* a, const TQ3Vector3D* b, TQ3Vector3D* out);
float Vector3D_Dot(const TQ3Vector3D* a, const TQ3Vector3D* b);
// A unit vector perpendicular to the unit vector v.
TQ3Vector3D* Vector3D_OrthogonalVector(const TQ3Vector3D* v, TQ3Vector3D* out);

TQ3Matrix4x4* Q3Matrix4x4_SetIdentity(TQ3Matrix4x4* m);
TQ3Quaternion* Q3Quaternion_SetIdentity(TQ3Quaternion* q);
// The conjugate: the inverse of a unit quaternion.
TQ3Quaternion* Q3Quaternion_Invert(const TQ3Quaternion* q, TQ3Quaternion* out);
// Near-unit and near-zero quaternions come back unchanged.
TQ3Quaternion* Q3Quaternion_Normalize(const TQ3Quaternion* q, TQ3Quaternion* out);
// q2 x q1: the rotation q1 followed by q2. out may be either input.
TQ3Quaternion* Q3Quaternion_Multiply(const TQ3Quaternion* q1, const TQ3Quaternion* q2, TQ3Quaternion* out);
// angle in radians; the axis is not normalised.
TQ3Quaternion* Q3Quaternion_SetRotateAboutAxis(TQ3Quaternion* q, const TQ3Vector3D* axis, float angle);
TQ3Quaternion* Q3Quaternion_SetRotateVectorToVector(TQ3Quaternion* q, const TQ3Vector3D* u,
                                                    const TQ3Vector3D* v);
TQ3Matrix4x4* Q3Matrix4x4_SetQuaternion(TQ3Matrix4x4* m, const TQ3Quaternion* q);
TQ3Quaternion* Q3Quaternion_InterpolateFast(const TQ3Quaternion* q1, const TQ3Quaternion* q2, float t,
                                            TQ3Quaternion* out);
float Q3Quaternion_Dot(const TQ3Quaternion* q1, const TQ3Quaternion* q2);
// Spherical; no sign flip toward the nearer of q2 and -q2.
TQ3Quaternion* Q3Quaternion_InterpolateLinear(const TQ3Quaternion* q1, const TQ3Quaternion* q2, float t,
                                              TQ3Quaternion* out);
TQ3Vector3D* Q3Vector3D_TransformQuaternion(const TQ3Vector3D* v, const TQ3Quaternion* q, TQ3Vector3D* out);
TQ3Point3D* Q3Point3D_TransformQuaternion(const TQ3Point3D* p, const TQ3Quaternion* q, TQ3Point3D* out);
