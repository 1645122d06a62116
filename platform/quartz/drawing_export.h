#pragma once
// PDF and TIFF of a drawing, made off screen (Cairo for PDF, libtiff for TIFF). Any thread.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "platform/foundation/data.h"

namespace platform {

// A one-page PDF of width x height points. `paint` (may be empty) draws on the page through
// the Cairo context it is handed (as a void*, so callers need no Cairo headers); the
// page's origin is its top left corner.
Data pdfOfPage(double width, double height, const std::function<void(void* cairoContext)>& paint = {});

// A TIFF image of width x height pixels from non-premultiplied RGBA rows, top row first
// (8 bits per sample, 4 samples, LZW). Nothing when the size is empty or the pixels too few.
std::optional<Data> tiffOfImage(int width, int height, std::span<const uint8_t> rgba);

// Reads back the size and pixels of a TIFF made above (tests and tools).
struct DecodedImage {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
};
std::optional<DecodedImage> decodeTiff(const Data& tiff);

}  // namespace platform
