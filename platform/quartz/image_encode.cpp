#include "platform/quartz/image_encode.h"

#include <jpeglib.h>
#include <openjpeg.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace platform {

namespace {

struct JpegError {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};
void jpegFail(j_common_ptr info) { std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1); }
void jpegQuiet(j_common_ptr) {}

}  // namespace

// Compresses the image into *buffer; false when libjpeg gave up, its error exit jumping back
// here. Only plain C state lives in this frame, so the jump skips no destructor and
// clobbers no C++ object.
static bool compressJPEG(jpeg_compress_struct* cinfo, JpegError* error, const ImageRGBA& image, uint8_t* line,
                         int quality, bool progressive, unsigned char** buffer, unsigned long* size) {
    if (setjmp(error->jump) != 0) return false;
    jpeg_create_compress(cinfo);
    jpeg_mem_dest(cinfo, buffer, size);
    cinfo->image_width = static_cast<JDIMENSION>(image.width);
    cinfo->image_height = static_cast<JDIMENSION>(image.height);
    cinfo->input_components = 3;
    cinfo->in_color_space = JCS_RGB;
    jpeg_set_defaults(cinfo);
    jpeg_set_quality(cinfo, quality, TRUE);
    if (progressive) jpeg_simple_progression(cinfo);
    jpeg_start_compress(cinfo, TRUE);
    while (cinfo->next_scanline < cinfo->image_height) {
        const uint8_t* in = &image.pixels[static_cast<size_t>(cinfo->next_scanline) * image.width * 4];
        for (int x = 0; x < image.width; ++x) {
            line[static_cast<size_t>(x) * 3] = in[x * 4];
            line[static_cast<size_t>(x) * 3 + 1] = in[x * 4 + 1];
            line[static_cast<size_t>(x) * 3 + 2] = in[x * 4 + 2];
        }
        JSAMPROW row = line;
        jpeg_write_scanlines(cinfo, &row, 1);
    }
    jpeg_finish_compress(cinfo);
    return true;
}

std::optional<Data> encodeJPEG(const ImageRGBA& image, double quality, bool progressive) {
    if (image.empty()) return std::nullopt;
    jpeg_compress_struct cinfo;
    JpegError error;
    cinfo.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = jpegFail;
    error.manager.output_message = jpegQuiet;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    std::vector<uint8_t> line(static_cast<size_t>(image.width) * 3);
    std::optional<Data> result;
    if (compressJPEG(&cinfo, &error, image, line.data(), std::clamp(static_cast<int>(quality * 100 + 0.5), 1, 100),
                     progressive, &buffer, &size))
        result = Data(buffer, size);
    jpeg_destroy_compress(&cinfo);
    std::free(buffer);
    return result;
}

}  // namespace platform

// ---- PNG (interlaced), BMP, JPEG 2000 ------------------------------------------------------

namespace platform {

namespace {

void pngAppend(png_structp png, png_bytep bytes, png_size_t length) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), bytes, bytes + length);
}
void pngFlush(png_structp) {}
void pngQuietWarning(png_structp, png_const_charp) {}

}  // namespace

// libpng reports its errors by a jump back here; only plain C state lives in this frame.
static bool writePNGRows(png_structp png, png_infop info, const ImageRGBA& image, bool interlaced,
                         png_bytep* rows) {
    if (setjmp(png_jmpbuf(png)) != 0) return false;
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height), 8,
                 PNG_COLOR_TYPE_RGBA, interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // png_write_image runs the seven passes itself when interlacing is on.
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    return true;
}

std::optional<Data> encodePNG(const ImageRGBA& image, bool interlaced) {
    if (image.empty() || image.pixels.size() < static_cast<size_t>(image.width) * image.height * 4)
        return std::nullopt;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, pngQuietWarning);
    if (!png) return std::nullopt;
    png_infop info = png_create_info_struct(png);
    std::vector<uint8_t> bytes;
    std::vector<png_bytep> rows(static_cast<size_t>(image.height));
    for (int y = 0; y < image.height; ++y)
        rows[static_cast<size_t>(y)] = const_cast<png_bytep>(&image.pixels[static_cast<size_t>(y) * image.width * 4]);
    bool ok = false;
    if (info) {
        png_set_write_fn(png, &bytes, pngAppend, pngFlush);
        ok = writePNGRows(png, info, image, interlaced, rows.data());
    }
    png_destroy_write_struct(&png, info ? &info : nullptr);
    if (!ok) return std::nullopt;
    return Data(std::move(bytes));
}

std::optional<Data> encodeBMP(const ImageRGBA& image) {
    if (image.empty()) return std::nullopt;
    const size_t rowBytes = (static_cast<size_t>(image.width) * 3 + 3) & ~size_t(3);
    const size_t pixelBytes = rowBytes * static_cast<size_t>(image.height);
    const size_t headers = 14 + 40;
    std::vector<uint8_t> out(headers + pixelBytes, 0);
    auto put16 = [&](size_t at, uint32_t v) {
        out[at] = static_cast<uint8_t>(v);
        out[at + 1] = static_cast<uint8_t>(v >> 8);
    };
    auto put32 = [&](size_t at, uint32_t v) {
        for (size_t k = 0; k < 4; ++k) out[at + k] = static_cast<uint8_t>(v >> (8 * k));
    };
    out[0] = 'B';
    out[1] = 'M';
    put32(2, static_cast<uint32_t>(out.size()));
    put32(10, static_cast<uint32_t>(headers));
    put32(14, 40);
    put32(18, static_cast<uint32_t>(image.width));
    put32(22, static_cast<uint32_t>(image.height));  // positive: rows bottom up
    put16(26, 1);
    put16(28, 24);
    put32(34, static_cast<uint32_t>(pixelBytes));
    put32(38, 2835);  // 72 dots an inch
    put32(42, 2835);
    for (int y = 0; y < image.height; ++y) {
        const uint8_t* in = &image.pixels[static_cast<size_t>(image.height - 1 - y) * image.width * 4];
        uint8_t* o = &out[headers + static_cast<size_t>(y) * rowBytes];
        for (int x = 0; x < image.width; ++x) {
            o[x * 3] = in[x * 4 + 2];
            o[x * 3 + 1] = in[x * 4 + 1];
            o[x * 3 + 2] = in[x * 4];
        }
    }
    return Data(std::move(out));
}

namespace {

// An in-memory stream for the JPEG 2000 library: writes append, reads walk a span.
struct JP2Buffer {
    std::vector<uint8_t> bytes;
    size_t at = 0;
};

OPJ_SIZE_T jp2Write(void* data, OPJ_SIZE_T n, void* user) {
    auto* b = static_cast<JP2Buffer*>(user);
    const auto* p = static_cast<const uint8_t*>(data);
    if (b->at + n > b->bytes.size()) b->bytes.resize(b->at + n);
    std::memcpy(b->bytes.data() + b->at, p, n);
    b->at += n;
    return n;
}
OPJ_SIZE_T jp2Read(void* data, OPJ_SIZE_T n, void* user) {
    auto* b = static_cast<JP2Buffer*>(user);
    if (b->at >= b->bytes.size()) return static_cast<OPJ_SIZE_T>(-1);
    const size_t take = std::min<size_t>(n, b->bytes.size() - b->at);
    std::memcpy(data, b->bytes.data() + b->at, take);
    b->at += take;
    return take;
}
OPJ_OFF_T jp2Skip(OPJ_OFF_T n, void* user) {
    auto* b = static_cast<JP2Buffer*>(user);
    const auto target = static_cast<OPJ_OFF_T>(b->at) + n;
    if (target < 0) return -1;
    b->at = static_cast<size_t>(target);
    return n;
}
OPJ_BOOL jp2Seek(OPJ_OFF_T n, void* user) {
    auto* b = static_cast<JP2Buffer*>(user);
    if (n < 0) return OPJ_FALSE;
    b->at = static_cast<size_t>(n);
    return OPJ_TRUE;
}
void jp2Quiet(const char*, void*) {}

opj_stream_t* jp2Stream(JP2Buffer& buffer, bool input) {
    opj_stream_t* s = opj_stream_create(OPJ_J2K_STREAM_CHUNK_SIZE, input ? OPJ_TRUE : OPJ_FALSE);
    if (!s) return nullptr;
    opj_stream_set_user_data(s, &buffer, nullptr);
    if (input) {
        opj_stream_set_user_data_length(s, buffer.bytes.size());
        opj_stream_set_read_function(s, jp2Read);
    } else {
        opj_stream_set_write_function(s, jp2Write);
    }
    opj_stream_set_skip_function(s, jp2Skip);
    opj_stream_set_seek_function(s, jp2Seek);
    return s;
}

}  // namespace

std::optional<Data> encodeJPEG2000(const ImageRGBA& image, double quality, bool progressive) {
    if (image.empty()) return std::nullopt;
    opj_image_cmptparm_t parms[4];
    std::memset(parms, 0, sizeof parms);
    for (auto& p : parms) {
        p.dx = p.dy = 1;
        p.w = static_cast<OPJ_UINT32>(image.width);
        p.h = static_cast<OPJ_UINT32>(image.height);
        p.prec = 8;
        p.sgnd = 0;
    }
    opj_image_t* img = opj_image_create(4, parms, OPJ_CLRSPC_SRGB);
    if (!img) return std::nullopt;
    img->x0 = img->y0 = 0;
    img->x1 = static_cast<OPJ_UINT32>(image.width);
    img->y1 = static_cast<OPJ_UINT32>(image.height);
    img->comps[3].alpha = 1;
    const size_t n = static_cast<size_t>(image.width) * image.height;
    for (size_t i = 0; i < n; ++i)
        for (size_t k = 0; k < 4; ++k) img->comps[k].data[i] = image.pixels[i * 4 + k];

    opj_cparameters_t params;
    opj_set_default_encoder_parameters(&params);
    params.tcp_mct = 1;
    const bool lossless = quality >= 1;
    // Compression ratios of the layers, coarsest first: about 1:10 at a factor of 0.9.
    const double ratio = lossless ? 0 : 1 + (1 - std::clamp(quality, 0.0, 1.0)) * 99;
    if (progressive) {
        params.tcp_numlayers = 3;
        params.tcp_rates[0] = static_cast<float>(lossless ? 40 : ratio * 4);
        params.tcp_rates[1] = static_cast<float>(lossless ? 10 : ratio * 2);
        params.tcp_rates[2] = static_cast<float>(ratio);
        params.prog_order = OPJ_LRCP;
    } else {
        params.tcp_numlayers = 1;
        params.tcp_rates[0] = static_cast<float>(ratio);
    }
    params.cp_disto_alloc = 1;
    params.irreversible = lossless ? 0 : 1;
    // Fewer resolution levels than the default for small pictures.
    int levels = 1;
    while (levels < 6 && (image.width >> levels) >= 4 && (image.height >> levels) >= 4) ++levels;
    params.numresolution = levels;

    std::optional<Data> result;
    opj_codec_t* codec = opj_create_compress(OPJ_CODEC_JP2);
    JP2Buffer buffer;
    opj_stream_t* stream = codec ? jp2Stream(buffer, false) : nullptr;
    if (codec && stream) {
        opj_set_info_handler(codec, jp2Quiet, nullptr);
        opj_set_warning_handler(codec, jp2Quiet, nullptr);
        opj_set_error_handler(codec, jp2Quiet, nullptr);
        if (opj_setup_encoder(codec, &params, img) && opj_start_compress(codec, img, stream) &&
            opj_encode(codec, stream) && opj_end_compress(codec, stream))
            result = Data(std::move(buffer.bytes));
    }
    if (stream) opj_stream_destroy(stream);
    if (codec) opj_destroy_codec(codec);
    opj_image_destroy(img);
    return result;
}

std::optional<ImageRGBA> decodeJPEG2000(std::span<const uint8_t> data) {
    if (data.size() < 12) return std::nullopt;
    JP2Buffer buffer;
    buffer.bytes.assign(data.begin(), data.end());
    opj_codec_t* codec = opj_create_decompress(OPJ_CODEC_JP2);
    opj_stream_t* stream = codec ? jp2Stream(buffer, true) : nullptr;
    opj_image_t* img = nullptr;
    std::optional<ImageRGBA> out;
    if (codec && stream) {
        opj_set_info_handler(codec, jp2Quiet, nullptr);
        opj_set_warning_handler(codec, jp2Quiet, nullptr);
        opj_set_error_handler(codec, jp2Quiet, nullptr);
        opj_dparameters_t params;
        opj_set_default_decoder_parameters(&params);
        if (opj_setup_decoder(codec, &params) && opj_read_header(stream, codec, &img) &&
            opj_decode(codec, stream, img) && opj_end_decompress(codec, stream) && img->numcomps >= 3) {
            const int w = static_cast<int>(img->comps[0].w), h = static_cast<int>(img->comps[0].h);
            bool same = w > 0 && h > 0;
            for (OPJ_UINT32 k = 0; k < img->numcomps && k < 4; ++k)
                same = same && static_cast<int>(img->comps[k].w) == w && static_cast<int>(img->comps[k].h) == h &&
                       img->comps[k].prec == 8;
            if (same) {
                ImageRGBA image(w, h);
                const size_t n = static_cast<size_t>(w) * h;
                for (size_t i = 0; i < n; ++i)
                    for (size_t k = 0; k < 4; ++k)
                        image.pixels[i * 4 + k] =
                            k < img->numcomps
                                ? static_cast<uint8_t>(std::clamp(img->comps[k].data[i], 0, 255))
                                : 255;
                out = std::move(image);
            }
        }
    }
    if (img) opj_image_destroy(img);
    if (stream) opj_stream_destroy(stream);
    if (codec) opj_destroy_codec(codec);
    return out;
}

}  // namespace platform
