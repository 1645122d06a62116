#include "tests/display-kit/picture_fixture.h"

#include <cstdio>

#include <jpeglib.h>

#include <fstream>

#include "platform/quartz/canvas2d.h"
#include "platform/quartz/drawing_export.h"
#include "tests/support/test_output.h"

platform::ImageRGBA patternImage(int width, int height) {
    platform::ImageRGBA img(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t* p = img.row(y) + x * 4;
            p[0] = static_cast<uint8_t>(x);
            p[1] = static_cast<uint8_t>(y);
            p[2] = 128;
            p[3] = 255;
        }
    uint8_t* corner = img.row(height - 1) + (width - 1) * 4;
    corner[0] = corner[1] = corner[2] = 255;
    return img;
}

std::filesystem::path picturesFolder() { return testOutputFolder("display-kit/pictures"); }

namespace {
void writeJPEG(const platform::ImageRGBA& img, const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return;
    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, f);
    cinfo.image_width = static_cast<JDIMENSION>(img.width);
    cinfo.image_height = static_cast<JDIMENSION>(img.height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 95, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<uint8_t> line(static_cast<size_t>(img.width) * 3);
    for (int y = 0; y < img.height; ++y) {
        const uint8_t* in = &img.pixels[static_cast<size_t>(y * img.width * 4)];
        for (int x = 0; x < img.width; ++x)
            for (int k = 0; k < 3; ++k) line[static_cast<size_t>(x * 3 + k)] = in[x * 4 + k];
        JSAMPROW row = line.data();
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::fclose(f);
}
}  // namespace

std::string writePicture(const std::string& name, int width, int height) {
    std::string path = (picturesFolder() / name).string();
    platform::ImageRGBA img = patternImage(width, height);
    std::string ext = std::filesystem::path(name).extension().string();
    if (ext == ".jpg") {
        writeJPEG(img, path);
    } else if (ext == ".tif") {
        auto tiff = platform::tiffOfImage(width, height, img.pixels);
        if (tiff)
            std::ofstream(path, std::ios::binary)
                .write(reinterpret_cast<const char*>(tiff->bytes()),
                       static_cast<std::streamsize>(tiff->length()));
    } else {
        platform::writePNG(img, path);
    }
    return path;
}
