#include "tests/support/tone_file.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

void writeToneFile(const std::filesystem::path& path, double hz, double seconds, int amplitude) {
    writeToneFile(path, hz, seconds, amplitude, amplitude);
}

void writeToneFile(const std::filesystem::path& path, double hz, double seconds, int amplitude, int toAmplitude) {
    constexpr int kRate = 44100;
    const auto frames = static_cast<uint32_t>(std::lround(seconds * kRate));
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    u32(36 + frames * 4);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(2);
    u32(kRate);
    u32(kRate * 4);
    u16(4);
    u16(16);
    out.write("data", 4);
    u32(frames * 4);
    for (uint32_t i = 0; i < frames; ++i) {
        const double level = amplitude + (toAmplitude - amplitude) * static_cast<double>(i) / std::max(frames, 1u);
        const auto s = static_cast<int16_t>(std::lround(level * std::sin(2 * M_PI * hz * i / kRate)));
        u16(static_cast<uint16_t>(s));
        u16(static_cast<uint16_t>(s));
    }
}
