#pragma once
// Picture files decoded from memory: PNG (libpng), JPEG (libjpeg) and TIFF (libtiff),
// told apart by their first bytes. Any thread.
#include <cstdint>
#include <optional>
#include <span>

#include "platform/appkit/image.h"
#include "platform/foundation/four_char_code.h"

namespace platform {

// Four-character format codes.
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
