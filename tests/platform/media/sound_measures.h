#pragma once
// Measures of captured interleaved stereo sound.
#include <cmath>
#include <vector>

inline double rms(const std::vector<float>& s) {
    double sum = 0;
    for (float v : s) sum += double{v} * v;
    return s.empty() ? 0 : std::sqrt(sum / static_cast<double>(s.size()));
}

// Rising zero crossings of the left channel a second.
inline double toneHz(const std::vector<float>& s, double rate) {
    int rises = 0;
    for (size_t i = 2; i < s.size(); i += 2)
        if (s[i - 2] < 0 && s[i] >= 0) ++rises;
    return rises / (static_cast<double>(s.size() / 2) / rate);
}
