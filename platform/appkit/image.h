#pragma once
// A plain RGBA image (8 bits per component, not premultiplied), top row first, as
// views render their drawing for the GUI and tests read pixels. Any thread.
#include <array>
#include <cstdint>
#include <vector>

namespace platform {

struct ImageRGBA {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // width * height * 4

    ImageRGBA() = default;
    ImageRGBA(int w, int h)
        : width(w), height(h), pixels(static_cast<size_t>(w > 0 && h > 0 ? w * h * 4 : 0), 0) {}
    bool empty() const { return width <= 0 || height <= 0; }
    void resize(int w, int h) {
        width = w;
        height = h;
        pixels.assign(static_cast<size_t>(w > 0 && h > 0 ? w * h * 4 : 0), 0);
    }
    // Pixel at column x, row y counted from the top.
    std::array<uint8_t, 4> at(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
        const uint8_t* p = &pixels[static_cast<size_t>((y * width + x) * 4)];
        return {p[0], p[1], p[2], p[3]};
    }
    // Pixel at column x, row y counted from the bottom (the window system's coordinates).
    std::array<uint8_t, 4> atBottomLeft(int x, int y) const { return at(x, height - 1 - y); }
    uint8_t* row(int y) { return &pixels[static_cast<size_t>(y * width * 4)]; }
};

// Draws `in` scaled to fit the w x h area at (x, y) of `out` (top-left origin), its
// proportions kept and centred, nearest pixel; the rest of the area is left alone.
void drawFitted(const ImageRGBA& in, ImageRGBA& out, int x, int y, int w, int h);

}  // namespace platform
