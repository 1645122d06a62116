#include "desktop/acquisition/conversion.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>
#include <iterator>

int CharToInt10(int c) {
    c &= 0xFF;
    if (c >= '0' && c <= '9') return c - '0';
    if (c == '-') return -1;
    return 0;
}

int saturatingInt(double v) {
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0) return INT_MAX;
    if (v <= -2147483648.0) return INT_MIN;
    return static_cast<int>(v);
}

namespace {
// 10^p for the positions where it is exact in a double (p <= 22), as std::pow gives it; the
// documents' sample arrays are read a number at a time, and pow was most of that.
constexpr double kExactPowersOfTen[23] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                          1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
double powerOfTen(size_t p) {
    return p < std::size(kExactPowersOfTen) ? kExactPowersOfTen[p] : std::pow(10.0, static_cast<double>(p));
}

// srtToLong of the first `length` characters of s.
int32_t sumOfPositions(const char* s, size_t length) {
    if (length <= 9) {
        // Up to nine characters the sum below stays exact in an int and never saturates, so
        // it is taken from the left: an older note's samples are a few million such numbers.
        int32_t r = 0;
        bool negative = false;
        for (size_t p = 0; p < length; ++p) {
            const int digit = CharToInt10(static_cast<unsigned char>(s[p]));
            negative = negative || digit == -1;
            r = r * 10 + std::max(digit, 0);
        }
        return negative ? -r : r;
    }
    int32_t r = 0;
    int32_t sign = 1;
    for (size_t p = 0; p < length; ++p) {
        const int digit = CharToInt10(static_cast<unsigned char>(s[length - 1 - p]));
        if (digit == -1) {
            sign = -1;
        } else if (digit != 0) {
            // A zero digit adds nothing; skipping it also keeps 0 x inf (very long
            // texts) from turning the sum into NaN.
            r = saturatingInt(powerOfTen(p) * digit + r);
        }
    }
    return r * sign;
}
}  // namespace

int32_t srtToLong(const char* s) { return s ? sumOfPositions(s, std::strlen(s)) : 0; }

namespace {
// Narrowing that saturates at the largest finite float instead of leaving the range.
float toFloatSaturated(double v) {
    if (std::isnan(v)) return 0.0f;
    if (v > FLT_MAX) return FLT_MAX;
    if (v < -FLT_MAX) return -FLT_MAX;
    return static_cast<float>(v);
}
}  // namespace

float srtToFloat(const char* s) {
    if (!s) return 0.0f;
    const size_t length = std::strlen(s);
    float sum = 0.0f;
    float sign = 1.0f;
    long b = 0;
    long f = 0;
    for (size_t j = 0; j < length; ++j) {
        const int c = static_cast<unsigned char>(s[length - 1 - j]);
        if (c == '.') {
            b = static_cast<long>(j);
            f = 1;
        } else if (CharToInt10(c) == -1) {
            sign = -1.0f;
        } else if (const int digit = CharToInt10(c); digit != 0) {
            const double scaled = static_cast<double>(static_cast<float>(digit)) *
                                  std::pow(10.0, static_cast<double>(static_cast<long>(j) - f));
            sum = toFloatSaturated(scaled + static_cast<double>(sum));
        }
    }
    return toFloatSaturated(static_cast<double>(sum * sign) * std::pow(10.0, static_cast<double>(-b)));
}
