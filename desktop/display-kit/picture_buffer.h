#pragma once
// Picture buffers: a picture file read whole into memory and decoded into a 32-bit pixel
// buffer (rows top first, each pixel the bytes alpha, red, green, blue), and copies
// between buffers, pixel for pixel or scaled. Main thread; one caller at a time.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/appkit/geometry.h"

// "Log: TEXT" on standard error.
namespace Util {
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
void clamp(float& value, float low, float high);
}  // namespace Util

namespace Files {
// An absolute path names the file itself; any other path is the name of a resource in
// that folder of the program's resources. Empty when there is no such file.
std::string MakeFSSpecFromPosixPath(std::string_view path, std::string_view folder);
}  // namespace Files

class GBuffer {
  public:
    GBuffer() = default;
    virtual ~GBuffer();
    GBuffer(const GBuffer&) = delete;
    GBuffer& operator=(const GBuffer&) = delete;

    // Finds the file (absolute, or in the resources' "Images") and reads its description
    // and its bytes; the pixel buffer stays.
    bool SetImage(std::string_view path);
    // Sizes the pixel buffer (each side the square of the picture's side, at most 512)
    // and decodes the picture into it. A picture wider or taller than 512 is scaled into
    // the whole buffer; a smaller one lands at the top left. The rest is transparent.
    bool LoadImage();
    bool Create(platform::Size size, int bitsPerPixel);
    // Copies into a destination: an empty one becomes an exact copy; one with pixels
    // gets the whole picture scaled to its size.
    GBuffer& operator>>(GBuffer& destination);
    // Copies a rectangle of this buffer's pixels to a point of the destination, clipped.
    void BlitRect(GBuffer& destination, platform::Rect rect, platform::Point point);
    void ReleaseImageData();
    void ReleaseImageBuffer();
    void ResetImage(bool flag);
    void Release();

    uint32_t imageType = 0;
    std::string fileSpec;
    float imageWidth = 0, imageHeight = 0;
    int imageDepth = 0;
    int dataSize = 0;
    platform::Size bufferSize{0, 0};
    int bitsPerPixel = 0;
    int bufferBytes = 0;
    std::vector<uint8_t> pixels;
    std::vector<uint8_t> fileData;
    bool imageDrawn = false;
    // The picture was larger than the buffer and was scaled into all of it.
    bool scaledToBuffer = false;

    uint8_t* pixel(int x, int y) {
        return &pixels[static_cast<size_t>((y * static_cast<int>(bufferSize.width) + x) * 4)];
    }

  private:
    bool GetImageInfo();
    bool LoadImageData();
};
