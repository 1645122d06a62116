#pragma once
// Table builders and fixed-point products of the FFT kernel. Any thread; the builders
// return a fresh table (empty when the letter is unknown or memory is short).
#include <cstdint>
#include <vector>

#include "common/spectral/tables.h"

// The builders are those of every program that carries this analysis; the ...2 forms
// serve the sound tables.
using spectral::brevtbl;
using spectral::sintbl;
using spectral::windtbl;
std::vector<int32_t> windtbl2(int n, char letter);
std::vector<int> brevtbl2(int k, int form);
std::vector<int> sintbl2(int k);

// a * b / 32768: applies a window weight b to a sample a.
inline double imulD(double a, double b) { return a * b / 32768.0; }
inline double imulD2(double a, double b) { return a * b / 32768.0; }
// (a * b) >> 15 and (a * b) >> s on a 32-bit product.
inline int imul(int a, int b) {
    return static_cast<int>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b)) >> 15;
}
inline int imuls(int a, int b, int s) {
    return static_cast<int>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b)) >> s;
}
inline int imuls2(int a, int b, int s) { return imuls(a, b, s); }

// Window letter of the analysis pane's choice 0..5.
char windowLetterForChoice(int choice);
