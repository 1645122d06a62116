#pragma once
// Builders of the FFT's fixed tables: window weights, the bit-reversal order and the
// scaled sine period. Any thread; each call returns a fresh table, empty when the letter
// is unknown, the size is out of reach or memory is short.
#include <cstdint>
#include <vector>

namespace spectral {

// Window of n weights for letter 'b' Blackman, 'm' Hamming, 'n' Hanning, 'r' rectangle,
// 't' triangle; 32767 stands for 1.0.
std::vector<int32_t> windtbl(int n, char letter);
// 2^k-entry bit-reversal table: plain (form 0) or swap form (one entry per swapped pair).
std::vector<int> brevtbl(int k, int form);
// 2^k-entry scaled sine period: entry a+i = trunc(32767 sin(pi i / a)), entry i = -that.
std::vector<int> sintbl(int k);

}  // namespace spectral
