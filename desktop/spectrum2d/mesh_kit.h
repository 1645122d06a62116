#pragma once
// The height-mesh kit of the waterfall displays: the small vector functions and the face
// and vertex normals of a mesh whose point (i, j) is (i, j, h[i][j]). Each cell between
// rows i, i+1 and columns j, j+1 is split into the triangles (i, j), (i+1, j), (i, j+1)
// (set 0) and (i+1, j), (i, j+1), (i+1, j+1) (set 1); both face normals point to +z.
// The kit is written once for any mesh size, so the 3D display's meshes use it too.
// Pure arithmetic: any thread, no allocation.

#include <cmath>

// Vectors of three floats; the first argument receives the result. Inline: the meshes'
// normals are recomputed for every surface of every frame.
inline void setZ(float* v, float x, float y, float z) {
    v[0] = x;
    v[1] = y;
    v[2] = z;
}
inline void copyZ(float* dst, const float* a) {
    dst[0] = a[0];
    dst[1] = a[1];
    dst[2] = a[2];
}
inline void subZ(float* dst, const float* a, const float* b) {
    dst[0] = a[0] - b[0];
    dst[1] = a[1] - b[1];
    dst[2] = a[2] - b[2];
}
inline void addZ(float* dst, const float* a, const float* b) {
    dst[0] = a[0] + b[0];
    dst[1] = a[1] + b[1];
    dst[2] = a[2] + b[2];
}
inline void scalDivZ(float* v, float s) {
    v[0] /= s;
    v[1] /= s;
    v[2] /= s;
}
inline void crossZ(float* dst, const float* a, const float* b) {
    // Written to a temporary first, so dst may be one of the arguments.
    const float x = a[1] * b[2] - b[1] * a[2];
    const float y = a[2] * b[0] - b[2] * a[0];
    const float z = a[0] * b[1] - b[0] * a[1];
    setZ(dst, x, y, z);
}
inline void normZ(float* v) { scalDivZ(v, std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2])); }

namespace meshkit {

// Face normals of rows 0..usedRows-2 and columns 0..used-2; other cells keep their values.
// The 2D meshes use every row, the square 3D meshes as many rows as columns.
template <int Rows, int Cols>
void faceNormals(const float (&h)[Rows][Cols], int used, float (&face)[2][Rows][Cols][3],
                 int usedRows = Rows) {
    for (int i = 0; i < usedRows - 1; ++i)
        for (int j = 0; j < used - 1; ++j) {
            float p1[3], p2[3], p3[3], p4[3], a[3], b[3], c[3], n[3];
            setZ(p1, static_cast<float>(i), static_cast<float>(j), h[i][j]);
            setZ(p2, static_cast<float>(i), static_cast<float>(j + 1), h[i][j + 1]);
            setZ(p3, static_cast<float>(i + 1), static_cast<float>(j), h[i + 1][j]);
            setZ(p4, static_cast<float>(i + 1), static_cast<float>(j + 1), h[i + 1][j + 1]);
            subZ(a, p2, p1);
            subZ(b, p2, p3);
            subZ(c, p2, p4);
            crossZ(n, a, b);
            normZ(n);
            copyZ(face[0][i][j], n);
            crossZ(n, b, c);
            normZ(n);
            copyZ(face[1][i][j], n);
        }
}

// Vertex normals of rows 0..usedRows-1 and columns 0..used-1: the normalised sum of the up
// to six triangles that share the point (fewer at the border).
template <int Rows, int Cols>
void vertexNormals(const float (&face)[2][Rows][Cols][3], int used, float (&vert)[Rows][Cols][3],
                   int usedRows = Rows) {
    for (int i = 0; i < usedRows; ++i)
        for (int j = 0; j < used; ++j) {
            float s[3];
            setZ(s, 0.0f, 0.0f, 0.0f);
            if (j < used - 1 && i < usedRows - 1) addZ(s, s, face[0][i][j]);
            if (j < used - 1 && i > 0) {
                addZ(s, s, face[0][i - 1][j]);
                addZ(s, s, face[1][i - 1][j]);
            }
            if (j > 0 && i < usedRows - 1) {
                addZ(s, s, face[0][i][j - 1]);
                addZ(s, s, face[1][i][j - 1]);
            }
            if (j > 0 && i > 0) addZ(s, s, face[1][i - 1][j - 1]);
            normZ(s);
            copyZ(vert[i][j], s);
        }
}

}  // namespace meshkit
