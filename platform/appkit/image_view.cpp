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
    const ImageRGBA& in = *image_;
    // Fit, never enlarge past the view; nearest pixel is enough for a preview.
    const double scale = std::min({1.0 * w / in.width, 1.0 * h / in.height});
    const int sw = std::max(1, static_cast<int>(in.width * scale));
    const int sh = std::max(1, static_cast<int>(in.height * scale));
    const int x0 = (w - sw) / 2, y0 = (h - sh) / 2;
    for (int y = 0; y < sh; ++y) {
        const int sy = std::min(in.height - 1, static_cast<int>(y / scale));
        uint8_t* o = out.row(y0 + y) + static_cast<size_t>(x0) * 4;
        for (int x = 0; x < sw; ++x, o += 4) {
            const int sx = std::min(in.width - 1, static_cast<int>(x / scale));
            const auto p = in.at(sx, sy);
            std::copy(p.begin(), p.end(), o);
        }
    }
    return true;
}

}  // namespace platform
