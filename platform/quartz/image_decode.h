#pragma once
// Picture files decoded from memory: PNG (libpng), JPEG (libjpeg) and TIFF (libtiff),
// told apart by their first bytes. Any thread.
#include <cstdint>
#include <optional>
#include <span>

#include "platform/appkit/image.h"

namespace platform {

// Four-character format codes, first character in the most significant byte.
constexpr uint32_t fourCharCode(const char (&c)[5]) {
    return (static_cast<uint32_t>(static_cast<unsigned char>(c[0])) << 24) |
           (static_cast<uint32_t>(static_cast<unsigned char>(c[1])) << 16) |
           (static_cast<uint32_t>(static_cast<unsigned char>(c[2])) << 8) |
           static_cast<uint32_t>(static_cast<unsigned char>(c[3]));
}
constexpr uint32_t kImageTypePNG = fourCharCode("PNGf");
constexpr uint32_t kImageTypeJPEG = fourCharCode("JPEG");
constexpr uint32_t kImageTypeTIFF = fourCharCode("TIFF");

struct ImageInfo {
    uint32_t type = 0;  // one of the codes above
    int width = 0, height = 0;
    int depth = 0;  // bits per pixel of the picture as stored
};

// The format and size from the file's header; none for an unknown or damaged header.
std::optional<ImageInfo> readImageInfo(std::span<const uint8_t> data);
// The whole picture as straight (not premultiplied) RGBA; none when it cannot be read.
std::optional<ImageRGBA> decodeImage(std::span<const uint8_t> data);

}  // namespace platform
