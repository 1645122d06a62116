#include "platform/quartz/image_filters.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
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

// ---- Lanczos scale, blur, unsharp mask ---------------------------------------------------

namespace platform {

namespace {

constexpr double kLanczosLobes = 3;

double sinc(double x) {
    if (std::fabs(x) < 1e-9) return 1;
    const double px = std::numbers::pi * x;
    return std::sin(px) / px;
}
double lanczos(double x) { return std::fabs(x) < kLanczosLobes ? sinc(x) * sinc(x / kLanczosLobes) : 0; }

// Premultiplied floats, four per pixel.
std::vector<float> premultiplied(const ImageRGBA& image) {
    std::vector<float> out(image.pixels.size());
    for (size_t i = 0; i + 3 < image.pixels.size(); i += 4) {
        const float a = image.pixels[i + 3] / 255.0f;
        for (size_t k = 0; k < 3; ++k) out[i + k] = image.pixels[i + k] / 255.0f * a;
        out[i + 3] = a;
    }
    return out;
}

ImageRGBA straight(const std::vector<float>& p, int w, int h) {
    ImageRGBA out(w, h);
    for (size_t i = 0; i + 3 < p.size() && i + 3 < out.pixels.size(); i += 4) {
        const float a = std::clamp(p[i + 3], 0.0f, 1.0f);
        for (size_t k = 0; k < 3; ++k) {
            const float c = a > 0 ? std::clamp(p[i + k] / a, 0.0f, 1.0f) : 0.0f;
            out.pixels[i + k] = static_cast<uint8_t>(std::lround(c * 255));
        }
        out.pixels[i + 3] = static_cast<uint8_t>(std::lround(a * 255));
    }
    return out;
}

// One pass of a separable resampling along x (rows) from `inW` to `outW` columns. The
// weights of each output column are computed once and shared by every row.
std::vector<float> resampleRows(const std::vector<float>& in, int inW, int h, int outW, double scale) {
    const double support = scale < 1 ? kLanczosLobes / scale : kLanczosLobes;
    const double stretch = scale < 1 ? scale : 1.0;
    struct Tap {
        int first;
        std::vector<float> weights;
    };
    std::vector<Tap> taps(static_cast<size_t>(outW));
    for (int x = 0; x < outW; ++x) {
        const double centre = (x + 0.5) / scale - 0.5;
        const int first = std::max(0, static_cast<int>(std::floor(centre - support)) + 1);
        const int last = std::min(inW - 1, static_cast<int>(std::ceil(centre + support)) - 1);
        Tap& t = taps[static_cast<size_t>(x)];
        t.first = first;
        double sum = 0;
        for (int s = first; s <= last; ++s) {
            const double w = lanczos((s - centre) * stretch);
            t.weights.push_back(static_cast<float>(w));
            sum += w;
        }
        if (t.weights.empty()) {
            t.first = std::clamp(static_cast<int>(std::lround(centre)), 0, inW - 1);
            t.weights.push_back(1.0f);
            sum = 1;
        }
        for (float& w : t.weights) w = static_cast<float>(w / sum);
    }
    std::vector<float> out(static_cast<size_t>(outW) * h * 4, 0.0f);
    for (int y = 0; y < h; ++y) {
        const float* row = &in[static_cast<size_t>(y) * inW * 4];
        float* o = &out[static_cast<size_t>(y) * outW * 4];
        for (int x = 0; x < outW; ++x) {
            const Tap& t = taps[static_cast<size_t>(x)];
            float acc[4] = {0, 0, 0, 0};
            for (size_t i = 0; i < t.weights.size(); ++i) {
                const float* p = row + static_cast<size_t>(t.first + static_cast<int>(i)) * 4;
                for (int k = 0; k < 4; ++k) acc[k] += p[k] * t.weights[i];
            }
            for (int k = 0; k < 4; ++k) o[x * 4 + k] = acc[k];
        }
    }
    return out;
}

std::vector<float> transpose(const std::vector<float>& in, int w, int h) {
    std::vector<float> out(in.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int k = 0; k < 4; ++k)
                out[(static_cast<size_t>(x) * h + y) * 4 + static_cast<size_t>(k)] =
                    in[(static_cast<size_t>(y) * w + x) * 4 + static_cast<size_t>(k)];
    return out;
}

// A separable Gaussian over premultiplied floats: outside the image counts as transparent,
// or, with extendEdges, as the nearest edge pixel.
std::vector<float> blurred(const std::vector<float>& in, int w, int h, double sigma, bool extendEdges = false) {
    const int reach = static_cast<int>(std::ceil(sigma * 3));
    std::vector<float> kernel(static_cast<size_t>(2 * reach + 1));
    double sum = 0;
    for (int i = -reach; i <= reach; ++i) {
        const double v = std::exp(-(i * i) / (2 * sigma * sigma));
        kernel[static_cast<size_t>(i + reach)] = static_cast<float>(v);
        sum += v;
    }
    for (float& k : kernel) k = static_cast<float>(k / sum);
    auto pass = [&](const std::vector<float>& src, int width, int height) {
        std::vector<float> dst(src.size(), 0.0f);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                float acc[4] = {0, 0, 0, 0};
                for (int i = -reach; i <= reach; ++i) {
                    int sx = x + i;
                    if (sx < 0 || sx >= width) {
                        if (!extendEdges) continue;
                        sx = std::clamp(sx, 0, width - 1);
                    }
                    const float kv = kernel[static_cast<size_t>(i + reach)];
                    const float* p = &src[(static_cast<size_t>(y) * width + sx) * 4];
                    for (int k = 0; k < 4; ++k) acc[k] += p[k] * kv;
                }
                float* o = &dst[(static_cast<size_t>(y) * width + x) * 4];
                for (int k = 0; k < 4; ++k) o[k] = acc[k];
            }
        return dst;
    };
    auto rows = pass(in, w, h);
    auto cols = pass(transpose(rows, w, h), h, w);
    return transpose(cols, h, w);
}

}  // namespace

ImageRGBA lanczosScale(const ImageRGBA& image, double scale, double aspectRatio) {
    if (image.empty() || !(scale > 0) || !(aspectRatio > 0)) return {};
    const double sx = scale * aspectRatio, sy = scale;
    const int outW = std::max(1, static_cast<int>(std::floor(image.width * sx)));
    const int outH = std::max(1, static_cast<int>(std::floor(image.height * sy)));
    if (outW == image.width && outH == image.height && sx == 1 && sy == 1) return image;
    auto p = premultiplied(image);
    auto rows = resampleRows(p, image.width, image.height, outW, sx);
    auto cols = resampleRows(transpose(rows, outW, image.height), image.height, outW, outH, sy);
    return straight(transpose(cols, outH, outW), outW, outH);
}

ImageRGBA gaussianBlur(const ImageRGBA& image, double radius) {
    if (image.empty() || !(radius > 0)) return image;
    return straight(blurred(premultiplied(image), image.width, image.height, radius / 2), image.width,
                    image.height);
}

ImageRGBA unsharpMask(const ImageRGBA& image, double radius, double intensity) {
    if (image.empty() || !(radius > 0) || intensity == 0) return image;
    const auto p = premultiplied(image);
    // The picture's own edge pixels stand beyond it, so its border is not brightened.
    const auto b = blurred(p, image.width, image.height, radius / 2, true);
    std::vector<float> out(p.size());
    for (size_t i = 0; i + 3 < p.size(); i += 4) {
        const float a = p[i + 3];
        for (size_t k = 0; k < 3; ++k)
            out[i + k] = std::clamp(p[i + k] + static_cast<float>(intensity) * (p[i + k] - b[i + k]), 0.0f, a);
        out[i + 3] = a;
    }
    return straight(out, image.width, image.height);
}

}  // namespace platform
