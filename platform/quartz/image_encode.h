#pragma once
// Encoding images for image files. Any thread.
#include <optional>
#include <span>

#include "platform/appkit/image.h"
#include "platform/foundation/data.h"

namespace platform {

// JPEG of an RGBA image (alpha dropped); quality 0..1 as a compression factor, progressive
// scans when asked. Nothing for an empty image.
std::optional<Data> encodeJPEG(const ImageRGBA& image, double quality, bool progressive);

}  // namespace platform

namespace platform {

// PNG of an RGBA image (8-bit RGBA, straight alpha); with `interlaced` the rows are stored
// in the seven passes of Adam7, so a reader can show a coarse picture early. Nothing for an
// empty image.
std::optional<Data> encodePNG(const ImageRGBA& image, bool interlaced);

// A Windows bitmap: 24 bits a pixel, rows bottom up, each padded to four bytes; alpha is
// dropped. Nothing for an empty image.
std::optional<Data> encodeBMP(const ImageRGBA& image);

// A JPEG 2000 file (JP2) of an RGBA image, alpha kept as a fourth component. Quality 0..1
// as a compression factor (1 and above: lossless); progressive stores three quality
// layers, so a reader can stop early with a coarser picture. Nothing for an empty image.
std::optional<Data> encodeJPEG2000(const ImageRGBA& image, double quality, bool progressive);
// A JP2 file read back (three or four components of 8 bits); none when it cannot be read.
std::optional<ImageRGBA> decodeJPEG2000(std::span<const uint8_t> data);

}  // namespace platform
