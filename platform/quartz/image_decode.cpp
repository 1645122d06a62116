#include "platform/quartz/image_decode.h"

#include "platform/quartz/canvas2d.h"

#include "platform/quartz/tiff_memory.h"

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>
#include <png.h>
#include <tiffio.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace platform {

namespace {

// Pictures larger than this many pixels a side are refused before anything is allocated.
constexpr uint32_t kMaxSide = 16384;

bool isPNG(std::span<const uint8_t> d) { return d.size() >= 8 && png_sig_cmp(d.data(), 0, 8) == 0; }
bool isJPEG(std::span<const uint8_t> d) {
    return d.size() >= 3 && d[0] == 0xFF && d[1] == 0xD8 && d[2] == 0xFF;
}
bool isTIFF(std::span<const uint8_t> d) {
    return d.size() >= 4 && ((d[0] == 'I' && d[1] == 'I' && d[2] == 42 && d[3] == 0) ||
                             (d[0] == 'M' && d[1] == 'M' && d[2] == 0 && d[3] == 42));
}

// ---- PNG ----

struct PngReader {
    std::span<const uint8_t> data;
    size_t at = 0;
};

void pngRead(png_structp png, png_bytep out, png_size_t n) {
    auto* r = static_cast<PngReader*>(png_get_io_ptr(png));
    if (r->at + n > r->data.size()) png_error(png, "truncated");
    std::memcpy(out, r->data.data() + r->at, n);
    r->at += n;
}
void pngQuiet(png_structp, png_const_charp) {}

// The image and the row table live outside the part a decoding error jumps out of, so
// nothing is skipped on the way out.
std::optional<ImageRGBA> pngDecode(std::span<const uint8_t> data, ImageInfo* info) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, pngQuiet);
    if (!png) return std::nullopt;
    png_infop pi = png_create_info_struct(png);
    PngReader reader{data};
    ImageRGBA image;
    std::vector<png_bytep> rows;
    bool ok = false;
    if (pi && setjmp(png_jmpbuf(png)) == 0) {
        png_set_read_fn(png, &reader, pngRead);
        png_read_info(png, pi);
        png_uint_32 w = png_get_image_width(png, pi), h = png_get_image_height(png, pi);
        int bits = png_get_bit_depth(png, pi), channels = png_get_channels(png, pi);
        if (w == 0 || h == 0 || w > kMaxSide || h > kMaxSide) png_error(png, "size");
        if (info) {
            *info = {kImageTypePNG, static_cast<int>(w), static_cast<int>(h), bits * channels};
        } else {
            png_set_expand(png);
            png_set_strip_16(png);
            png_set_gray_to_rgb(png);
            png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
            png_set_interlace_handling(png);
            png_read_update_info(png, pi);
            image.resize(static_cast<int>(w), static_cast<int>(h));
            rows.resize(h);
            for (png_uint_32 y = 0; y < h; ++y) rows[y] = image.row(static_cast<int>(y));
            png_read_image(png, rows.data());
        }
        ok = true;
    }
    png_destroy_read_struct(&png, pi ? &pi : nullptr, nullptr);
    if (!ok) return std::nullopt;
    return image;
}

// ---- JPEG ----

struct JpegError {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};
void jpegFail(j_common_ptr info) { std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1); }
void jpegQuiet(j_common_ptr) {}

std::optional<ImageRGBA> jpegDecode(std::span<const uint8_t> data, ImageInfo* info) {
    jpeg_decompress_struct cinfo;
    JpegError error;
    cinfo.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = jpegFail;
    error.manager.output_message = jpegQuiet;
    ImageRGBA image;
    std::vector<uint8_t> line;
    bool ok = false;
    if (setjmp(error.jump) == 0) {
        jpeg_create_decompress(&cinfo);
        jpeg_mem_src(&cinfo, data.data(), static_cast<unsigned long>(data.size()));
        jpeg_read_header(&cinfo, TRUE);
        if (cinfo.image_width == 0 || cinfo.image_height == 0 || cinfo.image_width > kMaxSide ||
            cinfo.image_height > kMaxSide)
            jpegFail(reinterpret_cast<j_common_ptr>(&cinfo));
        if (info) {
            *info = {kImageTypeJPEG, static_cast<int>(cinfo.image_width),
                     static_cast<int>(cinfo.image_height), 8 * cinfo.num_components};
        } else {
            cinfo.out_color_space = JCS_RGB;
            jpeg_start_decompress(&cinfo);
            image.resize(static_cast<int>(cinfo.output_width), static_cast<int>(cinfo.output_height));
            line.resize(static_cast<size_t>(cinfo.output_width) * 3);
            while (cinfo.output_scanline < cinfo.output_height) {
                int y = static_cast<int>(cinfo.output_scanline);
                JSAMPROW row = line.data();
                jpeg_read_scanlines(&cinfo, &row, 1);
                uint8_t* o = image.row(y);
                for (size_t x = 0; x < cinfo.output_width; ++x, o += 4) {
                    o[0] = line[x * 3];
                    o[1] = line[x * 3 + 1];
                    o[2] = line[x * 3 + 2];
                    o[3] = 255;
                }
            }
            jpeg_finish_decompress(&cinfo);
        }
        ok = true;
    }
    jpeg_destroy_decompress(&cinfo);
    if (!ok) return std::nullopt;
    return image;
}

// ---- TIFF ----

std::optional<ImageRGBA> tiffDecode(std::span<const uint8_t> data, ImageInfo* info) {
    TIFFSetErrorHandler(nullptr);
    TIFFSetWarningHandler(nullptr);
    TiffMemoryFile file;
    file.bytes.assign(data.begin(), data.end());
    TIFF* tif = openTiffInMemory(file, "r");
    if (!tif) return std::nullopt;
    uint32_t w = 0, h = 0;
    uint16_t bits = 0, samples = 1;
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &w);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &h);
    TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &samples);
    std::optional<ImageRGBA> out;
    if (w > 0 && h > 0 && w <= kMaxSide && h <= kMaxSide) {
        if (info) {
            *info = {kImageTypeTIFF, static_cast<int>(w), static_cast<int>(h), bits * samples};
            out = ImageRGBA();
        } else {
            std::vector<uint32_t> raster(static_cast<size_t>(w) * h);
            if (TIFFReadRGBAImageOriented(tif, w, h, raster.data(), ORIENTATION_TOPLEFT, 0)) {
                ImageRGBA image(static_cast<int>(w), static_cast<int>(h));
                for (size_t i = 0; i < raster.size(); ++i) {
                    uint32_t p = raster[i];
                    uint8_t a = static_cast<uint8_t>(TIFFGetA(p));
                    uint8_t* o = &image.pixels[i * 4];
                    // libtiff hands colour premultiplied by alpha.
                    auto straight = [a](uint32_t c) {
                        return static_cast<uint8_t>(a == 0 ? 0
                                                           : std::min<uint32_t>(255, (c * 255 + a / 2) / a));
                    };
                    o[0] = straight(TIFFGetR(p));
                    o[1] = straight(TIFFGetG(p));
                    o[2] = straight(TIFFGetB(p));
                    o[3] = a;
                }
                out = std::move(image);
            }
        }
    }
    TIFFClose(tif);
    return out;
}

std::optional<ImageRGBA> decode(std::span<const uint8_t> data, ImageInfo* info) {
    if (isPNG(data)) return pngDecode(data, info);
    if (isJPEG(data)) return jpegDecode(data, info);
    if (isTIFF(data)) return tiffDecode(data, info);
    return std::nullopt;
}

}  // namespace

std::optional<ImageInfo> readImageInfo(std::span<const uint8_t> data) {
    ImageInfo info;
    if (!decode(data, &info) || info.type == 0) return std::nullopt;
    return info;
}

std::optional<ImageRGBA> decodeImage(std::span<const uint8_t> data) { return decode(data, nullptr); }

std::optional<Data> encodePNG(const ImageRGBA& image) {
    if (image.empty() || image.pixels.size() < static_cast<size_t>(image.width) * image.height * 4)
        return std::nullopt;
    png_image out;
    std::memset(&out, 0, sizeof out);
    out.version = PNG_IMAGE_VERSION;
    out.width = static_cast<png_uint_32>(image.width);
    out.height = static_cast<png_uint_32>(image.height);
    out.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&out, nullptr, &size, 0, image.pixels.data(), 0, nullptr))
        return std::nullopt;
    std::vector<uint8_t> bytes(size);
    if (!png_image_write_to_memory(&out, bytes.data(), &size, 0, image.pixels.data(), 0, nullptr))
        return std::nullopt;
    bytes.resize(size);
    return Data(std::move(bytes));
}

}  // namespace platform
