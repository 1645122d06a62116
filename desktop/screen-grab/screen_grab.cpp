#include "desktop/screen-grab/screen_grab.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/appkit/pasteboard.h"
#include "platform/quartz/drawing_export.h"
#include "platform/quartz/image_decode.h"

bool grabToPasteboard(platform::capture::CaptureKind kind, bool silent) {
    auto image = platform::capture::screenCapture().capture(kind, silent);
    if (!image || image->empty()) return false;
    auto tiff = platform::tiffOfImage(image->width, image->height, image->pixels);
    if (!tiff) return false;
    auto& board = platform::Pasteboard::generalPasteboard();
    board.declareTypes({platform::NSTIFFPboardType});
    board.setData(*tiff, platform::NSTIFFPboardType);
    return true;
}

std::optional<platform::ImageRGBA> imageFromPasteboard() {
    // The first picture type the pasteboard holds, in the image class's order.
    auto& board = platform::Pasteboard::generalPasteboard();
    for (const char* type : platform::kImagePboardTypes) {
        auto data = board.dataForType(type);
        if (data && !data->empty()) return platform::decodeImage(data->span());
    }
    return std::nullopt;
}

std::optional<platform::ImageRGBA> cropToScreenRect(const platform::ImageRGBA& image, const float rect[4]) {
    for (int k = 0; k < 4; ++k)
        if (!std::isfinite(rect[k])) return std::nullopt;
    // Edges in whole pixels, limited to the image before they become integers.
    auto edge = [](double v, int limit) { return static_cast<int>(std::clamp(v, 0.0, static_cast<double>(limit))); };
    const int x0 = edge(std::floor(rect[0]), image.width);
    const int x1 = edge(std::ceil(static_cast<double>(rect[0]) + rect[2]), image.width);
    // Screen rectangles count from the bottom; image rows from the top.
    const int y0 = image.height - edge(std::ceil(static_cast<double>(rect[1]) + rect[3]), image.height);
    const int y1 = image.height - edge(std::floor(rect[1]), image.height);
    if (x1 <= x0 || y1 <= y0) return std::nullopt;
    platform::ImageRGBA out(x1 - x0, y1 - y0);
    for (int y = y0; y < y1; ++y)
        std::memcpy(out.row(y - y0), &image.pixels[(static_cast<size_t>(y) * image.width + x0) * 4],
                    static_cast<size_t>(x1 - x0) * 4);
    return out;
}
