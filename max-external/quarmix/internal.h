#pragma once
// Helpers the Quarmix sources share (not part of the C interface).
#include <climits>
#include <cmath>
#include <cstdint>

#include "max-external/include/quarmix.h"

namespace quarmix {

// A size the fixed arrays hold and the real transform takes: a power of two from 4 to 8192.
inline bool validPoints(int n) { return n >= 4 && n <= QUAR_MAX_POINTS && (n & (n - 1)) == 0; }

// A double as an int, truncated towards zero and held at the int's limits (NaN is 0), so
// a large sample times a gain cannot overflow.
inline int saturateInt(double v) {
    if (std::isnan(v)) return 0;
    if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (v <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(v);
}

// A ring slot or count the host may have set to anything, held inside the ring.
inline int ringCount(int count) { return count > QUAR_RING_SLOTS ? QUAR_RING_SLOTS : count; }
inline int ringSlot(int slot) { return slot < 0 || slot >= QUAR_RING_SLOTS ? 0 : slot; }

// Gain table value / 4 of a gain index.
double gainFactor(int index);
// Sample `index` of a host buffer: 0 for a null buffer and, once the host named its
// length, for an index outside it.
inline int32_t sampleAt(const int32_t* buffer, int64_t index) {
    if (buffer == nullptr || index < 0) return 0;
    if (recBufferLength > 0 && index >= recBufferLength) return 0;
    return buffer[index];
}
// First sample of the window ending just before ppoint.
inline int64_t windowStart(int32_t ppoint, int n) {
    return ppoint < n ? 0 : static_cast<int64_t>(ppoint) - n;
}
// The window weights when the current table has fftp entries (null otherwise).
const int32_t* currentWindow();
// The three running maxima of bins lo..hi-1 of a magnitude spectrum, scanned upwards
// (select 2) or downwards (1): a value above the first maximum replaces it, else above
// the second, else above the third; a replaced maximum is not moved down, and among equal
// values the bin scanned first stays.
void scanPeaks(const complexDouble* spectrum, int lo, int hi, int select, float best[3], int bin[3]);
// RealFFT on zero-based data (2n doubles).
void realTransform(double* data, int n, int coh);

}  // namespace quarmix
