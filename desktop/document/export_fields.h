#pragma once
// Field forms of the text export and the line buffer a data line is assembled in (not a
// public header: the export's own source files share it). Any thread; nothing allocates.
#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace exportfields {

// A data line: 128 value fields with delimiters and the longest prefix fill 1,454 bytes.
class LineBuffer {
  public:
    static constexpr int kCapacity = 4096;
    void clear() { length_ = 0; }
    int size() const { return length_; }
    const char* data() const { return bytes_; }
    void put(char c) {
        if (length_ < kCapacity) bytes_[length_++] = c;
    }
    void put(const char* text, int count) {
        count = std::min(count, kCapacity - length_);
        if (count <= 0) return;
        std::memcpy(bytes_ + length_, text, static_cast<size_t>(count));
        length_ += count;
    }
    void put(const char* text) { put(text, static_cast<int>(std::strlen(text))); }
    // Replaces the last byte (the delimiter after a line's last field) with c.
    void replaceLast(char c) {
        if (length_ > 0) bytes_[length_ - 1] = c;
    }

  private:
    char bytes_[kCapacity];
    int length_ = 0;
};

// printf's "%04d" (or "%03d" with width 3) of v, cut to its first `width` characters.
inline void putPadded(LineBuffer& line, int v, int width) {
    if (v >= 0 && v < (width == 4 ? 10000 : 1000)) {
        char digits[4];
        for (int k = width - 1; k >= 0; --k) {
            digits[k] = static_cast<char>('0' + v % 10);
            v /= 10;
        }
        line.put(digits, width);
        return;
    }
    char scratch[16];
    std::snprintf(scratch, sizeof scratch, width == 4 ? "%04d" : "%03d", v);
    line.put(scratch, width);
}

// Counter (line and sample numbers): the two halves v div 10000 and the rest, each "%04d"
// cut to four characters, high half first.
inline void putCounter(LineBuffer& line, int v) {
    const int high = v / 10000;
    putPadded(line, high, 4);
    putPadded(line, v - high * 10000, 4);
}

// Time text " %02d:%02d:%02d.%03d" of n samples at rate r (13 characters under 100 hours).
inline void putTime(LineBuffer& line, int n, int r) {
    if (r <= 0) r = 1;
    const int s = n / r;
    const long long ms = static_cast<long long>(n - s * r) * 1000 / r;
    char scratch[48];
    const int length = std::snprintf(scratch, sizeof scratch, " %02d:%02d:%02d.%03d", s / 3600,
                                     (s % 3600) / 60, s % 60, static_cast<int>(ms));
    line.put(scratch, std::min(length, static_cast<int>(sizeof scratch) - 1));
}

// Raw integer: the sample halved (toward zero), "%04d", four characters.
inline void putRawInteger(LineBuffer& line, int sample) { putPadded(line, sample / 2, 4); }

// The int a value converts to, truncating; values outside int saturate, NaN gives 0.
inline int truncatedInt(double v) {
    if (!(v == v)) return 0;
    if (v >= 2147483647.0) return INT_MAX;
    if (v <= -2147483648.0) return INT_MIN;
    return static_cast<int>(v);
}

// Spectrum integer: the value truncated to int, "%03d", three characters.
inline void putSpectrumInteger(LineBuffer& line, float v) { putPadded(line, truncatedInt(v), 3); }

// Value: "%03.8f" of v, its first ten characters (every finite value prints at least ten).
inline void putValue(LineBuffer& line, double v) {
    char scratch[400];
    if (std::isfinite(v)) {
        // Exactly printf's digits: both print the exact binary value correctly rounded.
        const auto result = std::to_chars(scratch, scratch + sizeof scratch, v, std::chars_format::fixed, 8);
        if (result.ec == std::errc()) {
            line.put(scratch, std::min(static_cast<int>(result.ptr - scratch), 10));
            return;
        }
    }
    const int length = std::snprintf(scratch, sizeof scratch, "%03.8f", v);
    line.put(scratch, std::clamp(length, 0, 10));
}

}  // namespace exportfields
