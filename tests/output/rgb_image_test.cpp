// The SGI image reader: verbatim and run-length rows, channel counts, and malformed files
// that must give no image.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "desktop/output/rgb_image.h"
#include "tests/support/test_output.h"

namespace {

using Bytes = std::vector<uint8_t>;

void put16(Bytes& b, size_t at, unsigned v) {
    b[at] = uint8_t(v >> 8);
    b[at + 1] = uint8_t(v);
}
void append32(Bytes& b, uint32_t v) {
    for (int k = 0; k < 4; ++k) b.push_back(uint8_t(v >> (24 - 8 * k)));
}

Bytes header(bool runLength, unsigned x, unsigned y, unsigned z) {
    Bytes b(512, 0);
    put16(b, 0, 474);
    put16(b, 2, runLength ? 0x0101 : 0x0001);
    put16(b, 4, 3);
    put16(b, 6, x);
    put16(b, 8, y);
    put16(b, 10, z);
    return b;
}

Bytes verbatim(unsigned x, unsigned y, unsigned z, const Bytes& rows) {
    // The rows are copied into room made first: GCC 12 at -O3 takes an insert at the end of
    // the header for a write past it (-Warray-bounds).
    Bytes b = header(false, x, y, z);
    const size_t headerSize = b.size();
    b.resize(headerSize + rows.size());
    std::copy(rows.begin(), rows.end(), b.begin() + static_cast<std::ptrdiff_t>(headerSize));
    return b;
}

// A run-length file whose rows (index y + z * ysize) are the given packets; starts and
// lengths may be overridden per row.
Bytes runLength(unsigned x, unsigned y, unsigned z, const std::vector<Bytes>& rows,
                std::vector<std::pair<uint32_t, uint32_t>> overrides = {}) {
    Bytes b = header(true, x, y, z);
    uint32_t at = uint32_t(512 + 8 * rows.size());
    std::vector<uint32_t> starts, lengths;
    for (const Bytes& r : rows) {
        starts.push_back(at);
        lengths.push_back(uint32_t(r.size()));
        at += uint32_t(r.size());
    }
    for (size_t i = 0; i < overrides.size(); ++i)
        starts[i] = overrides[i].first, lengths[i] = overrides[i].second;
    for (uint32_t s : starts) append32(b, s);
    for (uint32_t l : lengths) append32(b, l);
    for (const Bytes& r : rows) b.insert(b.end(), r.begin(), r.end());
    return b;
}

Bytes read(const Bytes& file, int& w, int& h) { return read_rgb_texture_bytes(file, &w, &h); }

}  // namespace

TEST(RGBImage, VerbatimRowsInterleaveIntoRGB) {
    int w = 0, h = 0;
    const Bytes pixels = read(verbatim(2, 2, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}), w, h);
    EXPECT_EQ(w, 2);
    EXPECT_EQ(h, 2);
    EXPECT_EQ(pixels, (Bytes{0x01, 0x05, 0x09, 0x02, 0x06, 0x0A, 0x03, 0x07, 0x0B, 0x04, 0x08, 0x0C}));
}

TEST(RGBImage, RunLengthPacketsCopyAndRepeat) {
    const Bytes row{0x83, 0x11, 0x22, 0x33, 0x02, 0x44, 0x00};
    auto image = ImageOpenBytes(runLength(5, 1, 3, {row, row, row}));
    ASSERT_TRUE(image);
    unsigned char out[5];
    EXPECT_TRUE(ImageGetRow(*image, out, 0, 1));
    EXPECT_EQ(Bytes(out, out + 5), (Bytes{0x11, 0x22, 0x33, 0x44, 0x44}));
    ImageClose(std::move(image));
}

TEST(RGBImage, ChannelCounts) {
    int w = 0, h = 0;
    EXPECT_TRUE(read(verbatim(3, 1, 1, {1, 2, 3}), w, h).empty()) << "one channel: none";
    EXPECT_EQ(w, 3) << "the size is stored all the same";
    EXPECT_EQ(h, 1);
    const Bytes three = read(verbatim(2, 1, 3, {1, 2, 3, 4, 5, 6}), w, h);
    const Bytes four = read(verbatim(2, 1, 4, {1, 2, 3, 4, 5, 6, 7, 8}), w, h);
    EXPECT_EQ(four, three);
    EXPECT_TRUE(read(verbatim(1, 1, 2, {1, 2}), w, h).empty());
}

TEST(RGBImage, MalformedFilesGiveNoImage) {
    const Bytes ok{0x82, 1, 2, 0};
    struct Case {
        const char* what;
        Bytes file;
    };
    const Case cases[] = {
        {"shorter than a header", Bytes(11, 0)},
        {"zero width", verbatim(0, 2, 3, {})},
        {"zero height", verbatim(2, 0, 3, {})},
        {"huge, with no pixels behind", verbatim(65535, 65535, 3, {1, 2, 3})},
        {"verbatim rows cut short", verbatim(2, 2, 3, {1, 2, 3, 4, 5})},
        {"tables past the end", Bytes(header(true, 2, 2, 3))},
        {"row start outside the file", runLength(2, 1, 3, {ok, ok, ok}, {{999999, 4}})},
        {"row length past the end", runLength(2, 1, 3, {ok, ok, ok}, {{536, 4000}})},
        {"row longer than the row buffer", runLength(1, 1, 3, {Bytes(300, 0x01), ok, ok})},
        {"decodes past the width", runLength(2, 1, 3, {{0x03, 7, 0}, ok, ok})},
        {"copy packet past the row's bytes", runLength(2, 1, 3, {{0x82, 7}, ok, ok})},
    };
    for (const Case& c : cases) {
        int w = -1, h = -1;
        EXPECT_TRUE(read(c.file, w, h).empty()) << c.what;
    }
    int w = 0, h = 0;
    EXPECT_EQ(read(runLength(2, 1, 3, {ok, ok, ok}), w, h), (Bytes{1, 1, 1, 2, 2, 2}))
        << "the good one reads";
}

TEST(RGBImage, FilesByPath) {
    int w = 0, h = 0;
    EXPECT_TRUE(read_rgb_texture("/nonexistent/spheremap.rgb", &w, &h).empty());
    EXPECT_FALSE(ImageOpen("/nonexistent/spheremap.rgb"));
    const std::string path = testOutputPath("output", "tiny.rgb");
    const Bytes file = verbatim(1, 1, 3, {7, 8, 9});
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
    EXPECT_EQ(read_rgb_texture(path.c_str(), &w, &h), (Bytes{7, 8, 9}));
    // The floor image the build writes.
    const std::filesystem::path floor =
        std::filesystem::path(XELO_BINARY_DIR) / "resources" / "spheremap.rgb";
    if (std::filesystem::exists(floor)) {
        const Bytes pixels = read_rgb_texture(floor.c_str(), &w, &h);
        EXPECT_EQ(w, 128);
        EXPECT_EQ(h, 128);
        EXPECT_EQ(pixels.size(), 128u * 128 * 3);
        auto image = ImageOpen(floor.c_str());
        ASSERT_TRUE(image);
        EXPECT_TRUE(image->runLength());
    }
}
