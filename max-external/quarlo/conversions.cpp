// Band and hertz conversions of the 64-band mode. The band grouping and the whole-hertz
// table are those of every program that counts 64 bands; the steps below 12.8 Hz are this
// library's own (9.0 Hz is band 30 here).
#include <algorithm>
#include <iterator>

#include "common/spectral/band_tables.h"
#include "max-external/include/quarlo.h"

namespace {

constexpr bands::Step kSteps[] = {
    {0.2, 0},   {0.4, 1},   {0.7, 2},   {1.0, 3},   {1.2, 4},   {1.4, 5},   {1.6, 6},   {1.8, 7},   {2.0, 8},
    {3.0, 9},   {3.1, 14},  {3.3, 15},  {3.5, 16},  {3.6, 17},  {3.9, 18},  {4.2, 19},  {4.4, 20},  {4.6, 21},
    {5.1, 22},  {5.5, 23},  {6.5, 24},  {7.0, 26},  {8.0, 27},  {8.3, 28},  {8.6, 29},  {9.0, 30},  {9.4, 31},
    {9.8, 33},  {10.0, 34}, {10.5, 35}, {11.0, 36}, {11.4, 37}, {11.8, 38}, {12.0, 39}, {12.2, 40}, {12.8, 41},
};

}  // namespace

extern "C" {

double cov512BandToFq(int i) {
    i = std::clamp(i, 0, QUAR_BANDS - 1);
    if (fftp512Band != 0) return bands::kBandTable[static_cast<size_t>(i)].hzBin * bands::kBinHz;
    if (fftp <= 0) return 0.0;
    return static_cast<double>(i) * SampleSpeed / fftp;
}

int covFFT512Band(int i) { return bands::kWholeHzBand[static_cast<size_t>(std::clamp(i, 0, 63))]; }

int covFFT512BandFtoN(double hz) { return bands::hzToBand(hz, kSteps, std::size(kSteps)); }

}  // extern "C"
