#pragma once
// Fixed tables of the 64-band mode: the 256 bins of a 512-point spectrum folded into
// 64 uneven bands over 0..60 Hz, and whole hertz to band. Every program that shows or
// counts 64 bands reads them here.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

namespace bands {

constexpr int kBands = 64;
constexpr double kBinHz = 0.234375;  // bin width of the 512-point spectrum at 120 samples/s

struct Band {
    int firstBin;  // power group: bins firstBin..lastBin, the largest magnitude wins
    int lastBin;
    int cohBin1;  // coherence: the larger of one or two sampled bins
    int cohBin2;  // -1 when the band samples one bin
    int hzBin;    // the bin whose frequency labels the band
};

// Bands 11 and 19 repeat the bins of bands 10 and 18; several coherence bins fall in a
// neighbouring band's power group. Both are how stored data were made: kept as they are.
constexpr std::array<Band, kBands> kBandTable{{
    {0, 0, 0, -1, 0},          {1, 1, 1, -1, 1},          {2, 2, 2, -1, 2},
    {3, 3, 3, -1, 3},          {4, 4, 4, -1, 4},          {5, 5, 5, -1, 5},
    {6, 6, 6, -1, 6},          {7, 7, 7, -1, 7},          {8, 8, 8, -1, 8},
    {9, 9, 9, -1, 9},          {10, 10, 10, -1, 10},      {10, 10, 10, -1, 10},
    {11, 11, 11, -1, 11},      {12, 12, 12, -1, 12},      {13, 13, 13, -1, 13},
    {14, 14, 14, -1, 14},      {15, 15, 15, -1, 15},      {16, 16, 16, -1, 16},
    {17, 17, 17, -1, 17},      {17, 17, 17, -1, 17},      {18, 18, 18, -1, 18},
    {19, 19, 19, -1, 19},      {20, 21, 20, -1, 20},      {22, 23, 22, -1, 22},
    {24, 25, 24, -1, 24},      {26, 27, 26, -1, 26},      {28, 29, 28, -1, 28},
    {30, 31, 30, -1, 30},      {32, 32, 32, -1, 32},      {33, 33, 33, -1, 33},
    {34, 34, 34, -1, 34},      {35, 36, 35, -1, 35},      {37, 38, 37, -1, 37},
    {39, 40, 39, -1, 39},      {41, 42, 41, -1, 41},      {43, 44, 43, -1, 43},
    {45, 46, 45, -1, 45},      {47, 48, 47, -1, 47},      {49, 50, 49, -1, 49},
    {51, 51, 51, -1, 51},      {52, 56, 52, 54, 52},      {57, 62, 57, 59, 57},
    {63, 68, 64, 65, 63},      {69, 73, 69, 71, 69},      {74, 79, 74, 76, 74},
    {80, 85, 80, 82, 80},      {86, 91, 86, 88, 86},      {92, 97, 92, 90, 92},
    {98, 105, 98, 100, 98},    {106, 106, 106, -1, 106},  {107, 115, 107, 111, 107},
    {116, 124, 116, 120, 116}, {125, 133, 125, 128, 125}, {134, 142, 134, 138, 134},
    {143, 151, 143, 147, 143}, {152, 161, 150, 156, 152}, {162, 171, 162, 160, 162},
    {172, 181, 171, -1, 172},  {182, 191, 182, -1, 182},  {192, 192, 192, -1, 192},
    {193, 207, 193, -1, 193},  {208, 223, 208, -1, 208},  {224, 252, 213, -1, 224},
    {253, 255, 255, -1, 255},
}};

// Whole hertz 0..63 -> band.
constexpr std::array<int, 64> kWholeHzBand{
    0,  4,  9,  14, 17, 23, 25, 27, 30, 33, 35, 37, 39, 41, 41, 42, 43, 44, 44, 45, 46, 47,
    47, 48, 49, 50, 51, 51, 51, 52, 52, 53, 53, 54, 54, 55, 55, 55, 56, 56, 57, 57, 58, 58,
    59, 59, 59, 60, 60, 61, 61, 61, 62, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63,
};

// A step of a conversion from hertz to band: a frequency up to and including `upTo` (and
// above the previous step) gives `band`.
struct Step {
    double upTo;
    int band;
};

// Hertz (held to 0..60; NaN is 0) to band: by the first of `count` steps that takes it,
// above the last step by the whole part of the frequency (12 Hz giving band 40).
inline int hzToBand(double hz, const Step* steps, size_t count) {
    if (std::isnan(hz) || hz < 0.0) hz = 0.0;
    hz = std::min(hz, 60.0);
    for (size_t k = 0; k < count; ++k)
        if (hz <= steps[k].upTo) return steps[k].band;
    const int whole = static_cast<int>(hz);
    return whole == 12 ? 40 : kWholeHzBand[static_cast<size_t>(std::clamp(whole, 0, 63))];
}

}  // namespace bands
