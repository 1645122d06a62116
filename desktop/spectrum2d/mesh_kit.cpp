#include "desktop/spectrum2d/mesh_kit.h"

#include <cmath>

void copyZ(float* dst, const float* a) {
    dst[0] = a[0];
    dst[1] = a[1];
    dst[2] = a[2];
}

void subZ(float* dst, const float* a, const float* b) {
    dst[0] = a[0] - b[0];
    dst[1] = a[1] - b[1];
    dst[2] = a[2] - b[2];
}

void addZ(float* dst, const float* a, const float* b) {
    dst[0] = a[0] + b[0];
    dst[1] = a[1] + b[1];
    dst[2] = a[2] + b[2];
}

void scalDivZ(float* v, float s) {
    v[0] /= s;
    v[1] /= s;
    v[2] /= s;
}

void crossZ(float* dst, const float* a, const float* b) {
    // Written to a temporary first, so dst may be one of the arguments.
    const float x = a[1] * b[2] - b[1] * a[2];
    const float y = a[2] * b[0] - b[2] * a[0];
    const float z = a[0] * b[1] - b[0] * a[1];
    setZ(dst, x, y, z);
}

void normZ(float* v) { scalDivZ(v, std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2])); }

void setZ(float* v, float x, float y, float z) {
    v[0] = x;
    v[1] = y;
    v[2] = z;
}
