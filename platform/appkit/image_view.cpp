#include "platform/appkit/image_view.h"

#include <algorithm>
#include <cmath>

namespace platform {

bool ImageView::renderContent(ImageRGBA& out) {
    const int w = static_cast<int>(std::lround(bounds().size.width));
    const int h = static_cast<int>(std::lround(bounds().size.height));
    setNeedsDisplay(false);
    if (w <= 0 || h <= 0) return false;
    out.resize(w, h);
    const auto channel = [](double v) { return static_cast<uint8_t>(std::clamp(v, 0.0, 1.0) * 255 + 0.5); };
    const uint8_t bg[4] = {channel(background_.red), channel(background_.green), channel(background_.blue),
                           channel(background_.alpha)};
    for (size_t i = 0; i < out.pixels.size(); i += 4) std::copy(bg, bg + 4, &out.pixels[i]);
    if (!image_ || image_->empty()) return true;
    drawFitted(*image_, out, 0, 0, w, h);
    return true;
}

void drawFitted(const ImageRGBA& in, ImageRGBA& out, int x, int y, int w, int h) {
    if (in.empty() || w <= 0 || h <= 0) return;
    // Fit, never enlarge past the area; nearest pixel is enough for a preview.
    const double scale = std::min({1.0 * w / in.width, 1.0 * h / in.height});
    const int sw = std::max(1, static_cast<int>(in.width * scale));
    const int sh = std::max(1, static_cast<int>(in.height * scale));
    const int x0 = x + (w - sw) / 2, y0 = y + (h - sh) / 2;
    for (int row = 0; row < sh; ++row) {
        if (y0 + row < 0 || y0 + row >= out.height) continue;
        const int sy = std::min(in.height - 1, static_cast<int>(row / scale));
        for (int col = 0; col < sw; ++col) {
            if (x0 + col < 0 || x0 + col >= out.width) continue;
            const int sx = std::min(in.width - 1, static_cast<int>(col / scale));
            const uint8_t* p = &in.pixels[static_cast<size_t>((sy * in.width + sx) * 4)];
            std::copy(p, p + 4, out.row(y0 + row) + static_cast<size_t>(x0 + col) * 4);
        }
    }
}

}  // namespace platform
