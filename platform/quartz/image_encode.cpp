#include "platform/quartz/image_encode.h"

#include <jpeglib.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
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
