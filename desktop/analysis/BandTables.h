#pragma once
// The 64-band mode's tables (common/spectral/band_tables.h) and this program's own
// conversion steps from hertz to band.
#include "common/spectral/band_tables.h"

namespace bands {

// Steps of this program's Hz -> band conversion up to 12.8 Hz.
constexpr Step kFineSteps[] = {
    {0.2, 0},   {0.4, 1},   {0.7, 2},   {1.0, 3},   {1.2, 4},   {1.4, 5},  {1.6, 6},   {1.7, 7},   {1.8, 8},
    {1.9, 9},   {2.2, 10},  {2.4, 11},  {2.6, 12},  {2.9, 13},  {3.1, 14}, {3.2, 15},  {3.3, 16},  {3.5, 17},
    {3.7, 18},  {3.9, 19},  {4.4, 20},  {4.6, 21},  {5.1, 22},  {5.5, 23}, {6.0, 24},  {6.5, 25},  {7.0, 26},
    {7.3, 27},  {7.6, 28},  {7.9, 29},  {8.5, 30},  {9.0, 31},  {9.5, 33}, {10.0, 34}, {10.5, 35}, {11.0, 36},
    {11.4, 37}, {11.8, 38}, {12.0, 39}, {12.2, 40}, {12.8, 41},
};

}  // namespace bands
