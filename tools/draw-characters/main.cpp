// Draws the speaking characters "CropCircle" and "CropCircle0" .. "CropCircle8": a round
// face inside rings of a crop circle, each character with its own colour and ring
// pattern, and for each the frames of its four expressions and its description.
//
//   xelo_draw_characters FOLDER
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/foundation/plist.h"
#include "platform/quartz/canvas2d.h"

using platform::Canvas2D;
using platform::Color;
using platform::NSMakeRect;
using platform::PlistValue;

namespace {

constexpr int kSize = 128;
constexpr double kPi = 3.14159265358979;

struct Look {
    Color face;
    Color ring;
    int rings;   // concentric rings around the face
    int petals;  // small circles on the outer ring
};

// One look per character: "CropCircle" first, then 0..8.
const Look kLooks[] = {
    {{0.96, 0.83, 0.45, 1}, {0.35, 0.55, 0.25, 1}, 2, 6},
    {{0.85, 0.90, 0.95, 1}, {0.30, 0.40, 0.60, 1}, 1, 0},
    {{0.95, 0.75, 0.60, 1}, {0.55, 0.30, 0.20, 1}, 2, 3},
    {{0.80, 0.92, 0.70, 1}, {0.25, 0.50, 0.20, 1}, 3, 4},
    {{0.90, 0.80, 0.95, 1}, {0.45, 0.25, 0.55, 1}, 2, 5},
    {{0.75, 0.88, 0.92, 1}, {0.15, 0.45, 0.55, 1}, 3, 6},
    {{0.98, 0.90, 0.55, 1}, {0.60, 0.45, 0.10, 1}, 1, 7},
    {{0.92, 0.70, 0.70, 1}, {0.55, 0.15, 0.20, 1}, 2, 8},
    {{0.80, 0.85, 0.80, 1}, {0.20, 0.35, 0.30, 1}, 3, 9},
    {{0.88, 0.88, 0.98, 1}, {0.20, 0.20, 0.50, 1}, 2, 12},
};
static_assert(std::size(kLooks) == 10);

enum class Eyes { Open, Closed, Blink };
enum class Mouth { Rest, Small, Consonant, Vowel, WideVowel };

void drawFace(Canvas2D& c, const Look& look, Eyes eyes, Mouth mouth, bool snore) {
    const double mid = kSize / 2.0;
    // The crop circle: rings and the small circles on the outer ring.
    c.setStrokeColor(look.ring);
    c.setLineWidth(3);
    for (int r = 0; r < look.rings; ++r) {
        const double radius = 61 - r * 6;
        c.strokeEllipseInRect(NSMakeRect(mid - radius, mid - radius, 2 * radius, 2 * radius));
    }
    c.setFillColor(look.ring);
    for (int p = 0; p < look.petals; ++p) {
        const double a = 2 * kPi * p / look.petals + kPi / 2;
        c.fillEllipseInRect(NSMakeRect(mid + 61 * std::cos(a) - 4, mid + 61 * std::sin(a) - 4, 8, 8));
    }
    // The face.
    c.setFillColor(look.face);
    c.fillEllipseInRect(NSMakeRect(mid - 42, mid - 42, 84, 84));
    c.setStrokeColor({0.2, 0.2, 0.2, 1});
    c.setLineWidth(2);
    c.strokeEllipseInRect(NSMakeRect(mid - 42, mid - 42, 84, 84));
    // Eyes.
    c.setFillColor({0.15, 0.15, 0.15, 1});
    for (int side : {-1, 1}) {
        const double x = mid + side * 15;
        const double y = mid + 12;
        if (eyes == Eyes::Open)
            c.fillEllipseInRect(NSMakeRect(x - 5, y - 6, 10, 12));
        else
            c.strokeLine(x - 6, y - (eyes == Eyes::Closed ? 2 : 0), x + 6,
                         y - (eyes == Eyes::Closed ? 2 : 0));
    }
    // Mouth.
    const double my = mid - 18;
    switch (mouth) {
        case Mouth::Rest: c.strokeLine(mid - 12, my, mid + 12, my); break;
        case Mouth::Small: c.strokeLine(mid - 6, my, mid + 6, my); break;
        case Mouth::Consonant:
            c.setFillColor({0.45, 0.1, 0.1, 1});
            c.fillEllipseInRect(NSMakeRect(mid - 12, my - 3, 24, 7));
            c.strokeEllipseInRect(NSMakeRect(mid - 12, my - 3, 24, 7));
            break;
        case Mouth::Vowel:
        case Mouth::WideVowel: {
            const double h = mouth == Mouth::Vowel ? 14 : 20;
            c.setFillColor({0.45, 0.1, 0.1, 1});
            c.fillEllipseInRect(NSMakeRect(mid - 10, my - h / 2, 20, h));
            c.strokeEllipseInRect(NSMakeRect(mid - 10, my - h / 2, 20, h));
            break;
        }
    }
    if (snore) {
        c.setFillColor(look.ring);
        c.selectFont("Sans-Bold", 16);
        c.showTextAtPoint(mid + 30, mid + 34, "z");
        c.selectFont("Sans-Bold", 11);
        c.showTextAtPoint(mid + 42, mid + 46, "z");
    }
}

PlistValue frame(const std::string& file, const char* seconds) {
    PlistValue::Dictionary d;
    d["FrameImageFileName"] = PlistValue(file);
    d["FrameDuration"] = PlistValue(seconds);
    return PlistValue(d);
}

bool drawCharacter(const std::filesystem::path& folder, const std::string& name, const Look& look) {
    struct Image {
        const char* suffix;
        Eyes eyes;
        Mouth mouth;
        bool snore;
    };
    const Image images[] = {
        {"Sleep1", Eyes::Closed, Mouth::Small, false},      {"Sleep2", Eyes::Closed, Mouth::Small, true},
        {"Idle", Eyes::Open, Mouth::Rest, false},           {"Blink", Eyes::Blink, Mouth::Rest, false},
        {"Consonant", Eyes::Open, Mouth::Consonant, false}, {"Vowel", Eyes::Open, Mouth::Vowel, false},
        {"VowelWide", Eyes::Open, Mouth::WideVowel, false},
    };
    for (const auto& image : images) {
        Canvas2D c(kSize, kSize);
        drawFace(c, look, image.eyes, image.mouth, image.snore);
        if (!c.writePNG((folder / (name + image.suffix + ".png")).string())) return false;
    }
    auto file = [&](const char* suffix) { return name + suffix + ".png"; };
    PlistValue::Dictionary d;
    d["ExpressionIdentifierSleep"] =
        PlistValue(PlistValue::Array{frame(file("Sleep1"), "0.8"), frame(file("Sleep2"), "0.8")});
    d["ExpressionIdentifierIdle"] =
        PlistValue(PlistValue::Array{frame(file("Idle"), "2.5"), frame(file("Blink"), "0.15")});
    d["ExpressionIdentifierConsonant"] = PlistValue(PlistValue::Array{frame(file("Consonant"), "0.2")});
    d["ExpressionIdentifierVowel"] =
        PlistValue(PlistValue::Array{frame(file("Vowel"), "0.12"), frame(file("VowelWide"), "0.12")});
    std::ofstream out(folder / (name + ".plist"));
    out << writePlist(PlistValue(d));
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    for (int i = 0; i < 10; ++i) {
        const std::string name = i == 0 ? "CropCircle" : "CropCircle" + std::to_string(i - 1);
        if (!drawCharacter(folder, name, kLooks[i])) {
            std::fprintf(stderr, "cannot write %s\n", name.c_str());
            return 1;
        }
    }
    return 0;
}
