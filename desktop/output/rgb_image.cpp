#include "desktop/output/rgb_image.h"

#include <bit>
#include <cstring>
#include <fstream>
#include <iterator>
#include <new>

#include "platform/foundation/log.h"

namespace {

constexpr size_t kHeaderBytes = 512;

uint16_t be16(const uint8_t* p) { return uint16_t(p[0] << 8 | p[1]); }

bool readFile(const char* name, std::vector<uint8_t>& out) {
    if (!name) return false;
    std::ifstream in(name, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// Decodes one run-length row into out (xsize samples); false when a packet runs past
// the row's bytes or past xsize.
bool decodeRow(const uint8_t* in, size_t length, unsigned char* out, size_t xsize) {
    size_t i = 0, o = 0;
    while (i < length) {
        const uint8_t c = in[i++];
        const size_t n = c & 0x7F;
        if (n == 0) return true;
        if (o + n > xsize) return false;
        if (c & 0x80) {
            if (i + n > length) return false;
            std::memcpy(out + o, in + i, n);
            i += n;
        } else {
            if (i >= length) return false;
            std::memset(out + o, in[i++], n);
        }
        o += n;
    }
    return true;  // the row's bytes ended without a zero packet
}

}  // namespace

void ConvertShort(unsigned short* array, size_t length) {
    if constexpr (std::endian::native == std::endian::little)
        for (size_t i = 0; i < length; ++i) array[i] = uint16_t(array[i] >> 8 | array[i] << 8);
}

void ConvertUint(uint32_t* array, size_t length) {
    if constexpr (std::endian::native == std::endian::little)
        for (size_t i = 0; i < length; ++i) {
            const uint32_t v = array[i];
            array[i] = (v >> 24) | ((v >> 8) & 0xFF00u) | ((v << 8) & 0xFF0000u) | (v << 24);
        }
}

std::unique_ptr<ImageRec> ImageOpenBytes(std::vector<uint8_t> bytes) {
    if (bytes.size() < 12) return nullptr;
    try {
        auto image = std::make_unique<ImageRec>();
        const uint8_t* h = bytes.data();
        image->imagic = be16(h);
        image->type = be16(h + 2);
        image->dim = be16(h + 4);
        image->xsize = be16(h + 6);
        image->ysize = be16(h + 8);
        image->zsize = be16(h + 10);
        image->file = std::move(bytes);
        image->tmp.assign(size_t(image->xsize) * 256, 0);
        if (image->runLength()) {
            const size_t rows = size_t(image->ysize) * image->zsize;
            image->rleEnd = kHeaderBytes + rows * 8;
            if (image->file.size() < image->rleEnd) return nullptr;
            // An image of no rows has no row tables to read.
            if (rows > 0) {
                image->rowStart.resize(rows);
                image->rowSize.resize(rows);
                std::memcpy(image->rowStart.data(), image->file.data() + kHeaderBytes, rows * 4);
                std::memcpy(image->rowSize.data(), image->file.data() + kHeaderBytes + rows * 4, rows * 4);
                ConvertUint(image->rowStart.data(), rows);
                ConvertUint(image->rowSize.data(), rows);
            }
        }
        return image;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

std::unique_ptr<ImageRec> ImageOpen(const char* fileName) {
    std::vector<uint8_t> bytes;
    try {
        if (!readFile(fileName, bytes)) return nullptr;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    return ImageOpenBytes(std::move(bytes));
}

bool ImageGetRow(ImageRec& image, unsigned char* buf, int y, int z) {
    const size_t xsize = image.xsize;
    if (xsize > 0) std::memset(buf, 0, xsize);
    if (y < 0 || z < 0 || y >= image.ysize || z >= image.zsize) return false;
    const size_t r = size_t(y) + size_t(z) * image.ysize;
    const size_t size = image.file.size();
    if (image.runLength()) {
        const size_t start = image.rowStart[r], length = image.rowSize[r];
        if (length > image.tmp.size() || start > size || length > size - start) return false;
        if (length > 0) std::memcpy(image.tmp.data(), image.file.data() + start, length);
        return decodeRow(image.tmp.data(), length, buf, xsize);
    }
    const size_t start = kHeaderBytes + r * xsize;
    if (start > size || xsize > size - start) return false;
    if (xsize > 0) std::memcpy(buf, image.file.data() + start, xsize);
    return true;
}

void ImageClose(std::unique_ptr<ImageRec> image) { image.reset(); }

void rgbtorgb(const unsigned char* r, const unsigned char* g, const unsigned char* b, unsigned char* l,
              int n) {
    for (int i = 0; i < n; ++i) {
        l[0] = r[i];
        l[1] = g[i];
        l[2] = b[i];
        l += 3;
    }
}

namespace {

std::vector<unsigned char> readRGB(std::unique_ptr<ImageRec> image, int* width, int* height) {
    if (!image) return {};
    *width = image->xsize;
    *height = image->ysize;
    if (image->zsize != 3 && image->zsize != 4) return {};
    const size_t w = image->xsize, h = image->ysize;
    if (w == 0 || h == 0 || w * h > kMaxImagePixels) return {};
    platform::logf("width = %d\n", *width);
    try {
        std::vector<unsigned char> pixels(w * h * 3);
        std::vector<unsigned char> r(w), g(w), b(w), a(w);
        for (size_t y = 0; y < h; ++y) {
            const int line = int(y);
            bool ok = ImageGetRow(*image, r.data(), line, 0) && ImageGetRow(*image, g.data(), line, 1) &&
                      ImageGetRow(*image, b.data(), line, 2);
            if (ok && image->zsize == 4) ok = ImageGetRow(*image, a.data(), line, 3);  // read, not used
            if (!ok) return {};
            rgbtorgb(r.data(), g.data(), b.data(), pixels.data() + y * w * 3, int(w));
        }
        return pixels;
    } catch (const std::bad_alloc&) {
        return {};
    }
}

}  // namespace

std::vector<unsigned char> read_rgb_texture(const char* name, int* width, int* height) {
    return readRGB(ImageOpen(name), width, height);
}

std::vector<unsigned char> read_rgb_texture_bytes(std::vector<uint8_t> bytes, int* width, int* height) {
    return readRGB(ImageOpenBytes(std::move(bytes)), width, height);
}
