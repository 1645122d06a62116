// Writes the floor image of the motion status scene: a 128 x 128 sphere map (a lit ball
// of water-blue tones over a darker ring, rippled) as an SGI image with three channels
// and run-length encoded rows, big-endian.
//
// Usage: xelo-make-spheremap OUTPUT.rgb
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

constexpr int kSize = 128;

void put16(std::vector<uint8_t>& out, size_t at, unsigned v) {
    out[at] = uint8_t(v >> 8);
    out[at + 1] = uint8_t(v);
}
void put32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
    for (int k = 0; k < 4; ++k) out[at + size_t(k)] = uint8_t(v >> (24 - 8 * k));
}

// Packets of at most 127: runs of three or more repeat, the rest is copied; a zero ends.
std::vector<uint8_t> encodeRow(const std::vector<uint8_t>& row) {
    std::vector<uint8_t> out;
    size_t i = 0;
    while (i < row.size()) {
        size_t run = 1;
        while (i + run < row.size() && row[i + run] == row[i] && run < 127) ++run;
        if (run >= 3) {
            out.push_back(uint8_t(run));
            out.push_back(row[i]);
            i += run;
            continue;
        }
        size_t start = i, count = 0;
        while (i < row.size() && count < 127) {
            if (i + 2 < row.size() && row[i] == row[i + 1] && row[i] == row[i + 2]) break;
            ++i;
            ++count;
        }
        out.push_back(uint8_t(0x80 | count));
        out.insert(out.end(), row.begin() + long(start), row.begin() + long(start + count));
    }
    out.push_back(0);
    return out;
}

uint8_t channel(int x, int y, int z) {
    const double u = (x + 0.5) / kSize * 2 - 1, v = (y + 0.5) / kSize * 2 - 1;
    const double r = std::sqrt(u * u + v * v);
    const double ripple = 0.5 + 0.5 * std::sin(18 * r + 3 * u);
    double light = r < 1 ? std::sqrt(1 - r * r) : 0.15;
    light = 0.25 + 0.75 * light * (0.8 + 0.2 * ripple);
    static constexpr double kTone[3] = {0.35, 0.65, 0.95};  // water blue
    const double c = light * kTone[z] + (z == 2 ? 0.05 : 0);
    return uint8_t(std::lround(255 * (c > 1 ? 1 : c)));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.rgb\n", argv[0]);
        return 2;
    }
    constexpr int kChannels = 3, kRows = kSize * kChannels;
    std::vector<std::vector<uint8_t>> rows;
    for (int z = 0; z < kChannels; ++z)
        for (int y = 0; y < kSize; ++y) {
            std::vector<uint8_t> row(kSize);
            for (int x = 0; x < kSize; ++x) row[size_t(x)] = channel(x, y, z);
            rows.push_back(encodeRow(row));
        }
    std::vector<uint8_t> file(512 + 8 * kRows, 0);
    put16(file, 0, 474);     // magic
    put16(file, 2, 0x0101);  // run-length, one byte per channel
    put16(file, 4, 3);       // dimensions
    put16(file, 6, kSize);
    put16(file, 8, kSize);
    put16(file, 10, kChannels);
    for (int r = 0; r < kRows; ++r) {
        put32(file, 512 + 4 * size_t(r), uint32_t(file.size()));
        put32(file, 512 + 4 * size_t(kRows + r), uint32_t(rows[size_t(r)].size()));
        file.insert(file.end(), rows[size_t(r)].begin(), rows[size_t(r)].end());
    }
    FILE* f = std::fopen(argv[1], "wb");
    if (!f || std::fwrite(file.data(), 1, file.size(), f) != file.size() || std::fclose(f) != 0) {
        std::perror(argv[1]);
        return 1;
    }
    return 0;
}
