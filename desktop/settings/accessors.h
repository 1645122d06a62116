#pragma once
// Getter and setter templates the group tables are built from: one instantiation per
// global, so a row descriptor is a handful of function pointers. (a, b) are the instance
// and slot of settings_group.h; scalars ignore them. Private to desktop/settings.
#include <string>
#include <string_view>

#include "desktop/settings/settings_group.h"

namespace settings::access {

// A scalar int / float / text global (plain or atomic).
template <auto& G>
int scalarI(int, int) {
    return static_cast<int>(G);
}
template <auto& G>
void setScalarI(int, int, int v) {
    G = v;
}
template <auto& G>
float scalarF(int, int) {
    return static_cast<float>(G);
}
template <auto& G>
void setScalarF(int, int, float v) {
    G = v;
}
template <auto& G>
std::string scalarS(int, int) {
    return G;
}
template <auto& G>
void setScalarS(int, int, std::string_view t) {
    G = std::string(t);
}

// Entry `a` of an array global.
template <auto& A>
int arrayI(int a, int) {
    return static_cast<int>(A[a]);
}
template <auto& A>
void setArrayI(int a, int, int v) {
    A[a] = v;
}
template <auto& A>
float arrayF(int a, int) {
    return static_cast<float>(A[a]);
}
template <auto& A>
void setArrayF(int a, int, float v) {
    A[a] = v;
}
template <auto& A>
std::string arrayS(int a, int) {
    return A[a];
}
template <auto& A>
void setArrayS(int a, int, std::string_view t) {
    A[a] = std::string(t);
}

// Entry [N][a] of a table of nine (or more) arrays.
template <auto& T, int N>
int tableI(int a, int) {
    return static_cast<int>(T[N][a]);
}
template <auto& T, int N>
void setTableI(int a, int, int v) {
    T[N][a] = v;
}
template <auto& T, int N>
float tableF(int a, int) {
    return static_cast<float>(T[N][a]);
}
template <auto& T, int N>
void setTableF(int a, int, float v) {
    T[N][a] = v;
}
// Shared texts (load / store).
template <auto& T, int N>
std::string tableShared(int a, int) {
    return T[N][a].get();
}
template <auto& T, int N>
void setTableShared(int a, int, std::string_view t) {
    T[N][a].store(t);
}

// Entry `K` of an array global, as a scalar.
template <auto& A, int K>
int entryI(int, int) {
    return static_cast<int>(A[K]);
}
template <auto& A, int K>
void setEntryI(int, int, int v) {
    A[K] = v;
}

// Labelled rows of the record groups: the label, the lowest writer version read, the trace.
constexpr Row recordIntRow(const char* label, IntGetter get, IntSetter set, int gate = 0,
                           const char* trace = nullptr) {
    Row r = intCell(get, set);
    r.label = label;
    r.gate = gate;
    r.trace = trace;
    return r;
}
constexpr Row recordRealRow(const char* label, RealGetter get, RealSetter set, int gate = 0) {
    Row r = realCell(get, set);
    r.label = label;
    r.gate = gate;
    return r;
}

}  // namespace settings::access
