#include "desktop/acquisition/conversion.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>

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

int32_t srtToLong(const char* s) {
    if (!s) return 0;
    const size_t length = std::strlen(s);
    int32_t r = 0;
    int32_t sign = 1;
    for (size_t p = 0; p < length; ++p) {
        const int digit = CharToInt10(static_cast<unsigned char>(s[length - 1 - p]));
        if (digit == -1) {
            sign = -1;
        } else if (digit != 0) {
            // A zero digit adds nothing; skipping it also keeps 0 x inf (very long
            // texts) from turning the sum into NaN.
            r = saturatingInt(std::pow(10.0, static_cast<double>(p)) * digit + r);
        }
    }
    return r * sign;
}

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
