#include "desktop/display-kit/picture_buffer.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <fstream>
#include <new>

#include "platform/paths/paths.h"
#include "platform/quartz/canvas2d.h"
#include "platform/quartz/image_decode.h"

namespace {
constexpr int kLargestSide = 512;

// Buffer pixels (alpha, red, green, blue) to and from straight RGBA images.
platform::ImageRGBA toImage(const GBuffer& b) {
    platform::ImageRGBA image(static_cast<int>(b.bufferSize.width), static_cast<int>(b.bufferSize.height));
    for (size_t i = 0; i + 3 < image.pixels.size() && i + 3 < b.pixels.size(); i += 4) {
        image.pixels[i] = b.pixels[i + 1];
        image.pixels[i + 1] = b.pixels[i + 2];
        image.pixels[i + 2] = b.pixels[i + 3];
        image.pixels[i + 3] = b.pixels[i];
    }
    return image;
}
void fromImage(const platform::ImageRGBA& image, int atX, int atY, GBuffer& b) {
    int w = static_cast<int>(b.bufferSize.width), h = static_cast<int>(b.bufferSize.height);
    for (int y = 0; y < image.height && atY + y < h; ++y)
        for (int x = 0; x < image.width && atX + x < w; ++x) {
            const uint8_t* in = &image.pixels[static_cast<size_t>((y * image.width + x) * 4)];
            uint8_t* out = b.pixel(atX + x, atY + y);
            out[0] = in[3];
            out[1] = in[0];
            out[2] = in[1];
            out[3] = in[2];
        }
}
}  // namespace

namespace Util {
void log(const char* format, ...) {
    char text[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    std::fprintf(stderr, "Log: %s\n", text);
}
void clamp(float& value, float low, float high) { value = std::clamp(value, low, high); }
}  // namespace Util

namespace Files {
std::string MakeFSSpecFromPosixPath(std::string_view path, std::string_view folder) {
    if (path.empty()) return {};
    if (path.front() == '/') {
        std::error_code ec;
        return std::filesystem::is_regular_file(std::filesystem::path(path), ec) ? std::string(path)
                                                                                 : std::string();
    }
    auto found = platform::paths::resourcePath(path, "", folder);
    return found ? found->string() : std::string();
}
}  // namespace Files

GBuffer::~GBuffer() { Release(); }

bool GBuffer::SetImage(std::string_view path) {
    ResetImage(false);
    fileSpec = Files::MakeFSSpecFromPosixPath(path, "Images");
    // The bytes first: the description is read from them.
    if (!fileSpec.empty() && LoadImageData() && GetImageInfo()) return true;
    // No picture: nothing of an earlier one is described any longer.
    imageWidth = imageHeight = 0;
    imageDepth = 0;
    imageType = 0;
    return false;
}

bool GBuffer::GetImageInfo() {
    auto info = platform::readImageInfo(fileData);
    if (!info) return false;
    imageWidth = static_cast<float>(info->width);
    imageHeight = static_cast<float>(info->height);
    imageDepth = info->depth;
    imageType = info->type;
    return true;
}

bool GBuffer::LoadImageData() {
    std::ifstream in(fileSpec, std::ios::binary | std::ios::ate);
    if (!in) return false;
    std::streamoff length = in.tellg();
    if (length < 0 || length > (1 << 30)) return false;
    in.seekg(0);
    try {
        fileData.resize(static_cast<size_t>(length));
    } catch (const std::bad_alloc&) {
        fileData.clear();
        return false;
    }
    if (!in.read(reinterpret_cast<char*>(fileData.data()), length)) {
        fileData.clear();
        return false;
    }
    dataSize = static_cast<int>(length);
    return true;
}

bool GBuffer::LoadImage() {
    // No picture described: nothing to size or draw.
    if (imageWidth <= 0 || imageHeight <= 0) return false;
    auto side = [](float s) {
        long n = std::clamp(static_cast<long>(s), 0L, static_cast<long>(kLargestSide));
        return static_cast<double>(std::min(n * n, static_cast<long>(kLargestSide)));
    };
    platform::Size target{side(imageWidth), side(imageHeight)};
    if (pixels.empty() || bufferSize != target || bitsPerPixel != 32) {
        ReleaseImageBuffer();
        if (!Create(target, 32)) return false;
    }
    if (fileData.empty() && !LoadImageData()) return false;
    auto picture = platform::decodeImage(fileData);
    std::fill(pixels.begin(), pixels.end(), 0);  // uncovered parts stay transparent
    imageDrawn = false;
    if (!picture) return false;
    scaledToBuffer = picture->width > kLargestSide || picture->height > kLargestSide;
    if (scaledToBuffer)
        fromImage(
            platform::scaleImage(*picture, static_cast<int>(target.width), static_cast<int>(target.height)),
            0, 0, *this);
    else
        fromImage(*picture, 0, 0, *this);
    imageDrawn = true;
    return true;
}

bool GBuffer::Create(platform::Size size, int bits) {
    long w = static_cast<long>(size.width), h = static_cast<long>(size.height);
    long bytes = w * (bits / 8) * h;
    if (w <= 0 || h <= 0 || bits <= 0 || bytes <= 0 || bytes > (1L << 30)) {
        Util::log("no load buffer");
        return false;
    }
    try {
        pixels.assign(static_cast<size_t>(bytes), 0);
    } catch (const std::bad_alloc&) {
        pixels.clear();
        Util::log("no load buffer");
        return false;
    }
    bufferBytes = static_cast<int>(bytes);
    bufferSize = {static_cast<double>(w), static_cast<double>(h)};
    bitsPerPixel = bits;
    return true;
}

GBuffer& GBuffer::operator>>(GBuffer& destination) {
    if (pixels.empty()) return *this;
    if (destination.pixels.empty()) {
        if (destination.Create(bufferSize, bitsPerPixel)) BlitRect(destination, {{0, 0}, bufferSize}, {0, 0});
        return *this;
    }
    fromImage(platform::scaleImage(toImage(*this), static_cast<int>(destination.bufferSize.width),
                                   static_cast<int>(destination.bufferSize.height)),
              0, 0, destination);
    return *this;
}

void GBuffer::BlitRect(GBuffer& destination, platform::Rect rect, platform::Point point) {
    int sx = static_cast<int>(rect.origin.x), sy = static_cast<int>(rect.origin.y);
    int w = static_cast<int>(rect.size.width), h = static_cast<int>(rect.size.height);
    int dx = static_cast<int>(point.x), dy = static_cast<int>(point.y);
    int sw = static_cast<int>(bufferSize.width), sh = static_cast<int>(bufferSize.height);
    int dw = static_cast<int>(destination.bufferSize.width),
        dh = static_cast<int>(destination.bufferSize.height);
    if (pixels.empty() || destination.pixels.empty()) return;
    for (int y = 0; y < h; ++y) {
        if (sy + y < 0 || sy + y >= sh || dy + y < 0 || dy + y >= dh) continue;
        for (int x = 0; x < w; ++x) {
            if (sx + x < 0 || sx + x >= sw || dx + x < 0 || dx + x >= dw) continue;
            std::copy_n(pixel(sx + x, sy + y), 4, destination.pixel(dx + x, dy + y));
        }
    }
}

void GBuffer::ReleaseImageData() {
    fileData.clear();
    fileData.shrink_to_fit();
}

void GBuffer::ReleaseImageBuffer() {
    pixels.clear();
    pixels.shrink_to_fit();
    imageDrawn = false;
}

void GBuffer::ResetImage(bool flag) {
    ReleaseImageData();
    if (flag) ReleaseImageBuffer();
}

void GBuffer::Release() { ResetImage(true); }
