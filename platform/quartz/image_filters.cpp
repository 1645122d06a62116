#include "platform/quartz/image_filters.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace platform {

namespace {

double luminance(const ImageRGBA& img, int x, int y) {
    const auto p = img.at(x, y);
    return (0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2]) / 255.0 * (p[3] / 255.0);
}

void put(ImageRGBA& img, int x, int y, std::array<uint8_t, 4> p) {
    uint8_t* q = &img.pixels[static_cast<size_t>((y * img.width + x) * 4)];
    for (int k = 0; k < 4; ++k) q[k] = p[static_cast<size_t>(k)];
}

uint8_t byteOf(double v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); }

// Bilinear sample, transparent outside.
std::array<uint8_t, 4> sample(const ImageRGBA& img, double x, double y) {
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const double fx = x - x0, fy = y - y0;
    std::array<uint8_t, 4> out{};
    const auto a = img.at(x0, y0), b = img.at(x0 + 1, y0), c = img.at(x0, y0 + 1), d = img.at(x0 + 1, y0 + 1);
    for (size_t k = 0; k < 4; ++k)
        out[k] = static_cast<uint8_t>(
            std::lround((a[k] * (1 - fx) + b[k] * fx) * (1 - fy) + (c[k] * (1 - fx) + d[k] * fx) * fy));
    return out;
}

}  // namespace

ImageRGBA heightFieldFromMask(const ImageRGBA& mask, double radius) {
    const int w = mask.width, h = mask.height;
    ImageRGBA out(w, h);
    if (mask.empty()) return out;
    // Distance (in pixels) to the nearest pixel outside the mask: a two-pass 3-4 chamfer.
    constexpr int kFar = std::numeric_limits<int>::max() / 4;
    std::vector<int> d(static_cast<size_t>(w) * h);
    auto at = [&](int x, int y) -> int& { return d[static_cast<size_t>(y) * w + x]; };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) at(x, y) = luminance(mask, x, y) >= 0.5 ? kFar : 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int& v = at(x, y);
            if (x > 0) v = std::min(v, at(x - 1, y) + 3);
            if (y > 0) v = std::min(v, at(x, y - 1) + 3);
            if (x > 0 && y > 0) v = std::min(v, at(x - 1, y - 1) + 4);
            if (x + 1 < w && y > 0) v = std::min(v, at(x + 1, y - 1) + 4);
        }
    for (int y = h - 1; y >= 0; --y)
        for (int x = w - 1; x >= 0; --x) {
            int& v = at(x, y);
            if (x + 1 < w) v = std::min(v, at(x + 1, y) + 3);
            if (y + 1 < h) v = std::min(v, at(x, y + 1) + 3);
            if (x + 1 < w && y + 1 < h) v = std::min(v, at(x + 1, y + 1) + 4);
            if (x > 0 && y + 1 < h) v = std::min(v, at(x - 1, y + 1) + 4);
        }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int v = at(x, y);
            double height = 0;
            if (v > 0) {
                // The chamfer counts 3 a pixel; a mask with no outside counts as far inside.
                const double t = radius > 0 ? std::min((v >= kFar ? radius : v / 3.0) / radius, 1.0) : 1.0;
                height = std::sqrt(1 - (1 - t) * (1 - t));
            }
            const uint8_t g = byteOf(height);
            put(out, x, y, {g, g, g, 255});
        }
    return out;
}

ImageRGBA twirlDistortion(const ImageRGBA& image, Point center, double radius, double angle) {
    if (radius <= 0 || image.empty()) return image;
    ImageRGBA out = image;
    // Centre in rows counted from the top, at pixel centres.
    const double cx = center.x, cy = image.height - center.y;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const double px = x + 0.5 - cx, py = y + 0.5 - cy;
            const double r = std::hypot(px, py);
            if (r >= radius) continue;
            const double t = 1 - r / radius;
            // Rows grow downwards: a turn counter-clockwise on screen is clockwise here.
            const double a = -angle * t * t;
            const double sx = cx + px * std::cos(a) - py * std::sin(a),
                         sy = cy + px * std::sin(a) + py * std::cos(a);
            put(out, x, y, sample(image, sx - 0.5, sy - 0.5));
        }
    return out;
}

ImageRGBA shadedMaterial(const ImageRGBA& heightField, const ImageRGBA& shading, double scale) {
    const int w = heightField.width, h = heightField.height;
    ImageRGBA out(w, h);
    if (heightField.empty() || shading.empty()) return out;
    auto height = [&](int x, int y) {
        x = std::clamp(x, 0, w - 1);
        y = std::clamp(y, 0, h - 1);
        return heightField.at(x, y)[0] / 255.0;
    };
    const double k = scale / 16;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (heightField.at(x, y)[0] == 0) continue;
            const double gx = (height(x + 1, y) - height(x - 1, y)) / 2;
            const double gy = (height(x, y - 1) - height(x, y + 1)) / 2;  // upwards
            double nx = -k * gx, ny = -k * gy;
            const double length = std::sqrt(nx * nx + ny * ny + 1);
            nx /= length, ny /= length;
            const double u = (0.5 + 0.5 * nx) * (shading.width - 1);
            const double v = (0.5 - 0.5 * ny) * (shading.height - 1);
            auto p = sample(shading, u, v);
            p[3] = 255;
            put(out, x, y, p);
        }
    return out;
}

}  // namespace platform
