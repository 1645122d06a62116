#include "platform/quartz/transitions.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace platform {

namespace {

using Pixel = std::array<double, 4>;  // straight RGBA, 0..1

Pixel read(const ImageRGBA& img, int x, int y) {
    const auto p = img.at(x, y);
    return {p[0] / 255.0, p[1] / 255.0, p[2] / 255.0, p[3] / 255.0};
}

Pixel mix(const Pixel& a, const Pixel& b, double t) {
    Pixel out{};
    for (size_t k = 0; k < 4; ++k) out[k] = a[k] + (b[k] - a[k]) * t;
    return out;
}

Pixel lit(const Pixel& p, double light) {
    Pixel out = p;
    for (size_t k = 0; k < 3; ++k) out[k] = std::clamp(p[k] * light, 0.0, 1.0);
    return out;
}

double smooth(double edge0, double edge1, double x) {
    if (edge1 == edge0) return x < edge0 ? 0 : 1;
    const double t = std::clamp((x - edge0) / (edge1 - edge0), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

double luminance(const Pixel& p) { return 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2]; }

// The shading image's brightness at a fraction 0..1 across its middle row (1 without one).
double shade(const ImageRGBA* shading, double across) {
    if (!shading || shading->empty()) return 1;
    const int x = std::clamp(static_cast<int>(across * (shading->width - 1)), 0, shading->width - 1);
    return 0.4 + 1.2 * luminance(read(*shading, x, shading->height / 2));
}

}  // namespace

ImageRGBA transitionFrame(TransitionKind kind, const ImageRGBA& initial, const ImageRGBA& target, double time,
                          const TransitionInputs& in) {
    const double t = std::clamp(std::isnan(time) ? 0.0 : time, 0.0, 1.0);
    ImageRGBA out(initial.width, initial.height);
    if (initial.empty()) return out;
    const double ex = in.extent.origin.x, ey = in.extent.origin.y;
    const double ew = in.extent.size.width > 0 ? in.extent.size.width : initial.width;
    const double eh = in.extent.size.height > 0 ? in.extent.size.height : initial.height;
    const double cx = in.center.x, cy = in.center.y;
    // Farthest distance from the centre to a corner of the extent.
    double farthest = 1;
    for (double px : {ex, ex + ew})
        for (double py : {ey, ey + eh}) farthest = std::max(farthest, std::hypot(px - cx, py - cy));
    // PageCurl: the fold travels along u over the extent's projection onto it.
    const double ux = std::cos(in.angle), uy = std::sin(in.angle);
    double sMin = 1e300, sMax = -1e300;
    for (double px : {ex, ex + ew})
        for (double py : {ey, ey + eh}) {
            sMin = std::min(sMin, px * ux + py * uy);
            sMax = std::max(sMax, px * ux + py * uy);
        }
    const double sSpan = std::max(1e-9, sMax - sMin);

    for (int row = 0; row < initial.height; ++row) {
        const double y = initial.height - 1 - row + 0.5;  // bottom-left coordinates
        for (int col = 0; col < initial.width; ++col) {
            const double x = col + 0.5;
            const Pixel a = read(initial, col, row);
            const Pixel b = read(target, col, row);
            Pixel p = a;
            switch (kind) {
                case TransitionKind::Dissolve: p = mix(a, b, t); break;
                case TransitionKind::Swipe: {
                    const double soft = 0.1 * ew;
                    const double edge = ex - soft + t * (ew + soft);
                    p = mix(a, b, 1 - smooth(edge, edge + soft, x));
                    break;
                }
                case TransitionKind::CopyMachine: {
                    const double bar = 0.06 * ew;
                    const double edge = ex + t * (ew + bar) - bar;
                    p = x < edge ? b : a;
                    if (x >= edge && x < edge + bar) {
                        const double glow = std::sin((x - edge) / bar * std::numbers::pi);
                        p = mix(p, Pixel{0.6, 0.8, 1.0, 1.0}, 0.7 * glow);
                    }
                    break;
                }
                case TransitionKind::DisintegrateWithMask: {
                    if (!in.mask || in.mask->empty()) {
                        p = mix(a, b, t);
                        break;
                    }
                    const double m = luminance(read(*in.mask, col, row)) * read(*in.mask, col, row)[3];
                    const double soft = 0.08;
                    p = mix(a, b, std::clamp((t * (1 + soft) - m) / soft, 0.0, 1.0));
                    break;
                }
                case TransitionKind::Flash: {
                    const double d = std::hypot(x - cx, y - cy) / farthest;
                    const double strength = std::max(0.0, 1 - std::fabs(t - 0.5) * 4) * (1 - 0.5 * d);
                    p = mix(t < 0.5 ? a : b, Pixel{1, 1, 1, 1}, strength);
                    break;
                }
                case TransitionKind::Mod: {
                    const double d = std::hypot(x - cx, y - cy);
                    const double turn = std::atan2(y - cy, x - cx);
                    double cell = d / 40 + 0.25 * std::sin(turn * 6);
                    cell -= std::floor(cell);
                    const double soft = 0.1;
                    p = mix(a, b, std::clamp((t * (1 + soft) - cell) / soft, 0.0, 1.0));
                    break;
                }
                case TransitionKind::PageCurl: {
                    const double s = (x * ux + y * uy - sMin) / sSpan;  // 0..1 across
                    const double band = 0.15;
                    const double line = 1 - t * (1 + band);
                    if (s >= line + band) {
                        p = b;
                    } else if (s > line) {
                        const double across = (s - line) / band;
                        const Pixel back = in.backside ? read(*in.backside, col, row) : a;
                        Pixel grey = back;
                        const double l = luminance(back);
                        for (size_t k = 0; k < 3; ++k) grey[k] = 0.6 * l + 0.4 * back[k];
                        p = lit(grey, shade(in.shading, across));
                    }
                    break;
                }
                case TransitionKind::Ripple: {
                    const double width = std::max(20.0, 0.15 * farthest);
                    const double radius = t * (farthest + width + 1);
                    const double d = std::hypot(x - cx, y - cy);
                    if (d < radius - width) {
                        p = b;
                    } else if (d <= radius) {
                        const double across = (radius - d) / width;
                        // The wave pulls its pixels along the radius.
                        const double pull = std::sin(across * std::numbers::pi) * 6;
                        const double scale = d > 0 ? (d - pull) / d : 1;
                        const int sx = static_cast<int>(cx + (x - cx) * scale);
                        const int sy = initial.height - 1 - static_cast<int>(cy + (y - cy) * scale);
                        const Pixel wa = read(initial, sx, sy), wb = read(target, sx, sy);
                        p = lit(mix(wa, wb, across), shade(in.shading, across));
                    }
                    break;
                }
            }
            uint8_t* o = out.row(row) + col * 4;
            for (size_t k = 0; k < 4; ++k)
                o[k] = static_cast<uint8_t>(std::lround(std::clamp(p[k], 0.0, 1.0) * 255));
        }
    }
    return out;
}

ImageRGBA makeShadingImage(int size) {
    ImageRGBA out(size, size);
    const double c = size / 2.0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const double dx = (x + 0.5 - c) / c, dy = (y + 0.5 - c) / c;
            const double r = std::hypot(dx, dy);
            // A highlight up and to the left, the rim dark.
            const double hl = std::exp(-(std::pow(dx + 0.35, 2) + std::pow(dy + 0.35, 2)) * 6);
            const double v = std::clamp((1 - r) * 0.55 + hl * 0.6, 0.0, 1.0);
            uint8_t* o = out.row(y) + x * 4;
            o[0] = o[1] = o[2] = static_cast<uint8_t>(std::lround(v * 255));
            o[3] = r <= 1 ? 255 : 0;
        }
    return out;
}

ImageRGBA makeTransitionMask(int width, int height) {
    ImageRGBA out(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const double u = x / 17.0, v = y / 13.0;
            double n = 0.5 + 0.22 * std::sin(u * 1.7 + std::sin(v * 0.9) * 2) + 0.18 * std::sin(v * 2.3 + u * 0.6) +
                       0.1 * std::sin((u + v) * 4.1);
            n = std::clamp(n, 0.0, 1.0);
            uint8_t* o = out.row(y) + x * 4;
            o[0] = o[1] = o[2] = static_cast<uint8_t>(std::lround(n * 255));
            o[3] = 255;
        }
    return out;
}

}  // namespace platform
