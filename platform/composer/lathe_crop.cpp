// "LatheCrop3Server": a vessel turned on a lathe. Eight rings stacked from foot to rim take
// their radii from "BS1" .. "BS8"; meridians join them. "RotationX" tilts the vessel towards
// the viewer, "RotationY" turns it about its axis, "RotationZ" rolls it in the picture
// (128, 128, 0 stand it upright). The band values are listed on the left and the link's
// status text runs along the bottom.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "platform/composer/composition.h"

namespace platform::composer {

namespace {

constexpr int kRings = 8;
constexpr int kMeridians = 24;
constexpr double kPi = std::numbers::pi;
// The view looks a little down on the vessel, so an upright one shows its rings as ellipses.
constexpr double kViewTilt = 0.35;

// Ring colours, foot (BS1) to rim (BS8): the band colours from slow to fast rhythms.
constexpr Color kRingColors[kRings] = {
    {0.55, 0.35, 0.95, 1}, {0.35, 0.45, 1.00, 1}, {0.25, 0.75, 0.95, 1}, {0.30, 0.85, 0.55, 1},
    {0.70, 0.90, 0.30, 1}, {0.98, 0.80, 0.25, 1}, {1.00, 0.55, 0.25, 1}, {0.95, 0.30, 0.35, 1},
};

struct Vec {
    double x, y, z;
};

// Turns a point by the three rotations and the fixed view tilt (x right, y up, z to the viewer).
Vec turn(Vec p, double tiltX, double spinY, double rollZ) {
    const double cy = std::cos(spinY), sy = std::sin(spinY);
    p = {cy * p.x + sy * p.z, p.y, -sy * p.x + cy * p.z};
    const double tx = tiltX + kViewTilt;
    const double cx = std::cos(tx), sx = std::sin(tx);
    p = {p.x, cx * p.y - sx * p.z, sx * p.y + cx * p.z};
    const double cz = std::cos(rollZ), sz = std::sin(rollZ);
    return {cz * p.x - sz * p.y, sz * p.x + cz * p.y, p.z};
}

class LatheCrop3Server final : public Composition {
  public:
    LatheCrop3Server() : Composition("LatheCrop3Server") {}

    void render(Canvas2D& canvas) const override {
        const double w = canvas.width(), h = canvas.height();
        canvas.setFillColor({0.04, 0.05, 0.12, 1});
        canvas.fillRect({{0, 0}, {w, h}});

        const double tilt = (number("RotationX", 128) - 128) / 255.0 * kPi;
        const double spin = (number("RotationY", 128) - 128) / 255.0 * 2 * kPi;
        const double roll = number("RotationZ") / 255.0 * 2 * kPi;
        const double cx = w * 0.58, cy = h * 0.52;
        const double size = std::min(w * 0.6, h * 0.62);
        std::array<double, kRings> bands{};
        for (int k = 0; k < kRings; ++k) {
            char key[4];
            std::snprintf(key, sizeof key, "BS%d", k + 1);
            bands[static_cast<size_t>(k)] = std::clamp(number(key), 0.0, 1.5);
        }

        // Projected points of every ring and meridian, with their depth.
        std::array<std::array<Vec, kMeridians>, kRings> points{};
        for (int k = 0; k < kRings; ++k) {
            const double radius = 0.08 + 0.32 * bands[static_cast<size_t>(k)];
            const double height = (static_cast<double>(k) / (kRings - 1) - 0.5) * 0.9;
            for (int m = 0; m < kMeridians; ++m) {
                const double a = 2 * kPi * m / kMeridians;
                const Vec p = turn({radius * std::cos(a), height, radius * std::sin(a)}, tilt, spin, roll);
                points[static_cast<size_t>(k)][static_cast<size_t>(m)] = {cx + p.x * size, cy + p.y * size,
                                                                          p.z};
            }
        }
        auto shade = [](Color c, double depth) {
            const double f = std::clamp(0.55 + depth * 1.2, 0.25, 1.0);
            return Color{c.red * f, c.green * f, c.blue * f, 1};
        };
        // Meridians first, then the rings over them, each segment shaded by its depth.
        canvas.setLineWidth(1);
        for (int m = 0; m < kMeridians; ++m)
            for (int k = 0; k + 1 < kRings; ++k) {
                const Vec& a = points[static_cast<size_t>(k)][static_cast<size_t>(m)];
                const Vec& b = points[static_cast<size_t>(k + 1)][static_cast<size_t>(m)];
                canvas.setStrokeColor(shade({0.75, 0.78, 0.85, 1}, (a.z + b.z) / 2));
                canvas.strokeLine(a.x, a.y, b.x, b.y);
            }
        canvas.setLineWidth(2.5);
        for (int k = 0; k < kRings; ++k)
            for (int m = 0; m < kMeridians; ++m) {
                const Vec& a = points[static_cast<size_t>(k)][static_cast<size_t>(m)];
                const Vec& b = points[static_cast<size_t>(k)][static_cast<size_t>((m + 1) % kMeridians)];
                canvas.setStrokeColor(shade(kRingColors[k], (a.z + b.z) / 2));
                canvas.strokeLine(a.x, a.y, b.x, b.y);
            }

        // The band values, rim at the top as in the picture.
        canvas.selectFont("Sans", std::max(9.0, h / 40));
        const double line = std::max(12.0, h / 26);
        for (int k = kRings - 1; k >= 0; --k) {
            char text[32];
            std::snprintf(text, sizeof text, "BS%d  %.3f", k + 1, bands[static_cast<size_t>(k)]);
            canvas.setFillColor(kRingColors[k]);
            canvas.showTextAtPoint(12, h * 0.2 + line * k, text);
        }
        char rotation[64];
        std::snprintf(rotation, sizeof rotation, "X %.0f  Y %.0f  Z %.0f", number("RotationX", 128),
                      number("RotationY", 128), number("RotationZ"));
        canvas.setFillColor({0.85, 0.85, 0.9, 1});
        canvas.showTextAtPoint(12, h * 0.2 - line * 1.5, rotation);
        canvas.selectFont("Sans", std::max(11.0, h / 30));
        canvas.setFillColor({0.95, 0.95, 0.75, 1});
        canvas.showTextAtPoint(12, 12, text("iPhoneConnection"));
    }
};

}  // namespace

std::unique_ptr<Composition> makeLatheCrop3Server() { return std::make_unique<LatheCrop3Server>(); }

}  // namespace platform::composer
