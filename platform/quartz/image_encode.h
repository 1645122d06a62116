#pragma once
// Encoding images for image files. Any thread.
#include <optional>

#include "platform/appkit/image.h"
#include "platform/foundation/data.h"

namespace platform {

// JPEG of an RGBA image (alpha dropped); quality 0..1 as a compression factor, progressive
// scans when asked. Nothing for an empty image.
std::optional<Data> encodeJPEG(const ImageRGBA& image, double quality, bool progressive);

}  // namespace platform
