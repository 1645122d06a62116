// Colour ramps: the entries the palettes and blend colours name, the lookups' clamps,
// the copies' differences, and every table of every copy against a stored reference.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "desktop/display-kit/color_ramps.h"
#include "desktop/display-kit/globals.h"
#include "platform/quartz/canvas2d.h"
#include "tests/display-kit/gl_fixture.h"
#include "tests/support/reference_files.h"

using namespace displaykit;
namespace fs = std::filesystem;

namespace {

// A kit of its own, built from a fresh process's zero tables.
std::unique_ptr<ColorRampKit> freshKit(RampKit copy) {
    auto kit = std::make_unique<ColorRampKit>(kRampKits[static_cast<int>(copy)]);
    return kit;
}

RampColor rgb1(float r, float g, float b) { return {r, g, b, 1.0f}; }
float f(double factor) { return static_cast<float>(factor); }
// The double-precision sums: base + product, rounded once.
float sumD(double base, float product) { return static_cast<float>(base + static_cast<double>(product)); }

void expectBits(const RampColor& actual, const RampColor& expected, const std::string& what) {
    for (int k = 0; k < 4; ++k) EXPECT_EQ(actual[k], expected[k]) << what << " component " << k;
}

struct EntryCase {
    const char* what;
    RampKit kit;
    int palette;  // ramp palette 1..5
    int index;
    RampColor expected;
};

}  // namespace

TEST(ColorRamps, PaletteEntriesAsComputed) {
    const EntryCase cases[] = {
        {"palette 1 entry 0", RampKit::X, 1, 0, rgb1(0, 0, 0)},
        {"palette 1 entry 36", RampKit::X, 1, 36, rgb1(0, 0, 36 * f(1.0 / 36))},
        {"palette 1 entry 37", RampKit::X, 1, 37, rgb1(0, 0, 56 * f(1.0 / 57))},
        {"palette 1 entry 255", RampKit::X, 1, 255, rgb1(1, 1, 44 * f(1.0 / 45))},
        {"palette 3 entry 225", RampKit::X, 3, 225,
         rgb1(sumD(0.9, 30 * f(0.1 / 67)), 66 * f(1.0 / 67), 66 * f(1.0 / 67))},
        {"palette 3 entry 226", RampKit::X, 3, 226, rgb1(29 * f(0.03), 1, 1)},
        {"palette 3 entry 100 (single sum)", RampKit::X, 3, 100,
         rgb1(0.5f + 6 * f(1.0 / 130), 58 * f(1.0 / 65), 0)},
        {"palette 4 entry 0", RampKit::X, 4, 0, rgb1(0, 255 * f(1.0 / 256), 255 * f(0.9 / 256))},
        {"palette 4 entry 255", RampKit::X, 4, 255, rgb1(1, 0, 0)},
        {"palette 5 entry 0", RampKit::X, 5, 0, rgb1(1, sumD(0.7, 189 * f(0.3 / 189)), 0)},
        {"palette 5 entry 240", RampKit::X, 5, 240, rgb1(1, 15 * f(0.7 / 66), sumD(0.3, 16 * f(0.7 / 57)))},
        // The 2D kit's palettes 3, 4 and 5.
        {"2D palette 3 entry 159", RampKit::XZ, 3, 159, rgb1(sumD(0.9, 159 * f(0.1 / 67)), 0, 0)},
        {"2D palette 3 entry 226", RampKit::XZ, 3, 226, rgb1(226 * f(0.03), 1, 1)},
        {"2D palette 4 entry 0", RampKit::XZ, 4, 0, rgb1(0, 0, 0)},
        {"2D palette 4 entry 255", RampKit::XZ, 4, 255, rgb1(1, 255 * f(1.0 / 256), 255 * f(0.9 / 256))},
        {"2D palette 5 entry 190", RampKit::XZ, 5, 190, rgb1(1, 190 * f(0.7 / 66), 190 * f(0.3 / 223))},
        {"2D palette 1 = reference", RampKit::XZ, 1, 37, rgb1(0, 0, 56 * f(1.0 / 57))},
        {"EEG palette 3 = reference", RampKit::XZE, 3, 226, rgb1(29 * f(0.03), 1, 1)},
    };
    for (const EntryCase& c : cases) {
        auto kit = freshKit(c.kit);
        kit->reInitColor();
        expectBits(kit->diffuse(c.palette)[c.index], c.expected, c.what);
        // The ambient table has the same colour; its alpha was never written.
        RampColor ambient = c.expected;
        ambient[3] = 0;
        expectBits(kit->ambient(c.palette)[c.index], ambient, std::string(c.what) + " (ambient)");
    }
}

TEST(ColorRamps, BlendColoursScaleWithTheLevel) {
    struct BlendCase {
        const char* what;
        RampKit kit;
        int blendColor;
        int index;
        RampColor colour;  // at level 50
    };
    const BlendCase cases[] = {
        {"blend 1 is palette 2", RampKit::X, 1, 37, rgb1(56 * f(1.0 / 57), 0, 0)},
        {"blend 2 at 20", RampKit::X, 2, 20, rgb1(0.3f * (20 * f(1.0 / 30)), 0, 20 * f(1.0 / 30))},
        {"blend 2 at 110", RampKit::X, 2, 110, rgb1(46 * f(1.0 / 45), 0, 0)},
        {"blend 3 at 230", RampKit::X, 3, 230, rgb1(25 * f(0.9 / 26), 1, 1)},
        {"blend 3 at 253", RampKit::X, 3, 253, rgb1(0.5f, 0.5f, 0.5f)},
        {"blend 5 at 240", RampKit::X, 5, 240, rgb1(1, 15 * f(0.7 / 66), sumD(0.3, 16 * f(0.7 / 32)))},
        {"2D blend 3 at 230", RampKit::XZ, 3, 230, rgb1(230 * f(0.9 / 26), 1, 1)},
        {"2D blend 4 at 0", RampKit::XZ, 4, 0, rgb1(0, 0, 0)},
        {"EEG blend 1 at 40", RampKit::XZE, 1, 40, rgb1(0, 11 * f(1.0 / 35), 25 * f(1.0 / 35))},
        {"EEG blend 1 at 180", RampKit::XZE, 1, 180, rgb1(1, 0.5f, 16 * f(1.0 / 90))},
        {"EEG blend 2 is palette 2", RampKit::XZE, 2, 37, rgb1(56 * f(1.0 / 57), 0, 0)},
    };
    for (const BlendCase& c : cases) {
        auto kit = freshKit(c.kit);
        kit->reInitColor();
        expectBits(kit->blend(c.blendColor, c.index, 50), c.colour, std::string(c.what) + " level 50");
        expectBits(kit->blend(c.blendColor, c.index, 0), rgb1(0, 0, 0), std::string(c.what) + " level 0");
        RampColor twice = {2 * c.colour[0], 2 * c.colour[1], 2 * c.colour[2], 1};
        expectBits(kit->blend(c.blendColor, c.index, 100), twice, std::string(c.what) + " level 100");
    }
}

TEST(ColorRamps, BuildersKeepTablesForStylesOutOfRangeAndEndOnPalette5) {
    auto kit = freshKit(RampKit::X);
    kit->resetColor(2);
    RampColor before = kit->diffuse(0)[100];
    RampColor blendBefore = kit->blend(0, 100, 70);
    for (int style : {0, 6, -1}) {
        kit->resetColor(style);
        kit->resetBColor(style);
    }
    EXPECT_EQ(kit->diffuse(0)[100], before);
    EXPECT_EQ(kit->blend(0, 100, 70), blendBefore);

    kit->reInitColor();
    for (int i = 0; i < kRampEntries; ++i) {
        EXPECT_EQ(kit->diffuse(0)[i], kit->diffuse(5)[i]) << i;
        for (int level : {0, 33, 100}) EXPECT_EQ(kit->blend(0, i, level), kit->blend(5, i, level)) << i;
        // Only RGB reaches the ambient tables: their alpha stays 0 until setColor.
        EXPECT_EQ(kit->ambient(0)[i][3], 0.0f);
        EXPECT_EQ(kit->ambient(3)[i][3], 0.0f);
    }
    kit->setColor();
    EXPECT_EQ(kit->ambient(0)[7], kit->diffuse(0)[7]);
}

// ---- The OpenGL lookups -------------------------------------------------------------------

namespace {
struct Material {
    RampColor diffuse, ambient;
};
Material frontMaterial() {
    Material m;
    glGetMaterialfv(GL_FRONT, GL_DIFFUSE, m.diffuse.data());
    glGetMaterialfv(GL_FRONT, GL_AMBIENT, m.ambient.data());
    return m;
}
}  // namespace

using RampLookups = GLContextTest;

TEST_F(RampLookups, ClampIndexLevelAndType) {
    reInitColorX();
    ColorRampKit& kit = colorRampKit(RampKit::X);
    struct Case {
        const char* what;
        int index, type;
        int entry, table;
    };
    const Case ramps[] = {
        {"index -1 is entry 0", -1, 1, 0, 1},       {"index 254 is entry 255", 254, 2, 255, 2},
        {"index 255 is entry 255", 255, 2, 255, 2}, {"index 9 is entry 10", 9, 3, 10, 3},
        {"type -1 is type 0", 40, -1, 41, 0},       {"type 9 is type 5", 40, 9, 41, 5},
    };
    for (const Case& c : ramps) {
        rampColorCNX(c.index, c.type);
        Material m = frontMaterial();
        EXPECT_EQ(m.diffuse, kit.diffuse(c.table)[c.entry]) << c.what;
        EXPECT_EQ(m.ambient, kit.ambient(c.table)[c.entry]) << c.what;
    }
    rampColorNX(-7);
    EXPECT_EQ(frontMaterial().diffuse, kit.diffuse(0)[0]);

    struct Level {
        int level, entryLevel;
    };
    for (Level l : {Level{0, 0}, Level{50, 50}, Level{100, 100}, Level{150, 100}, Level{-3, 0}}) {
        rampColorCBNX(99, l.level, 4);
        Material m = frontMaterial();
        EXPECT_EQ(m.diffuse, kit.blend(4, 100, l.entryLevel)) << l.level;
        EXPECT_EQ(m.ambient, kit.blend(4, 100, l.entryLevel)) << l.level;
    }
    rampColorCBNX(10, 0, 2);
    EXPECT_EQ(frontMaterial().diffuse, rgb1(0, 0, 0));
}

TEST_F(RampLookups, TheCopiesUseTheirOwnTables) {
    reInitColorXZZ();
    reInitColorXZZE();
    rampColorCNXZ(254, 4);
    EXPECT_EQ(frontMaterial().diffuse, rgb1(1, 255 * f(1.0 / 256), 255 * f(0.9 / 256)));
    rampColorCBNXZE(39, 50, 1);
    EXPECT_EQ(frontMaterial().diffuse, rgb1(0, 11 * f(1.0 / 35), 25 * f(1.0 / 35)));
    rampColorNXZE(0);
    EXPECT_EQ(frontMaterial().diffuse, colorRampKit(RampKit::XZE).diffuse(0)[1]);
}

// ---- The Quartz lookups -------------------------------------------------------------------

namespace {
RampColor strokeOf(const platform::Canvas2D& canvas) {
    platform::Color c = canvas.strokeColor();
    return {static_cast<float>(c.red), static_cast<float>(c.green), static_cast<float>(c.blue),
            static_cast<float>(c.alpha)};
}
}  // namespace

TEST(QuartzRamps, Style5IsTheLineColourAndTheLookupsClamp) {
    // A fresh kit's style 5 is entry 0 of a zero table: (0, 0, 0, 0).
    auto fresh = freshKit(RampKit::Rawwave);
    fresh->resetColor(5);
    EXPECT_EQ(fresh->diffuse(0)[200], (RampColor{0, 0, 0, 0}));

    platform::Canvas2D canvas(4, 4);
    resetColor(1);
    ColorRampKit& raw = colorRampKit(RampKit::Rawwave);
    EXPECT_EQ(raw.diffuse(0)[37], rgb1(0, 0, 56 * f(1.0 / 57)));
    // The line colour lands in entry 0 of the second table; style 5 spreads it.
    raw.ambient(0)[0] = {0.25f, 0.5f, 0.75f, 0.5f};
    resetColor(5);
    rampColorCN(128, 0, canvas);
    EXPECT_EQ(strokeOf(canvas), (RampColor{0.25f, 0.5f, 0.75f, 0.5f}));
    resetColor(2);
    // After a palette, entry 0 keeps the alpha last stored there.
    EXPECT_EQ(raw.ambient(0)[0], (RampColor{0, 0, 0, 0.5f}));
    rampColorCN(-1, 0, canvas);
    EXPECT_EQ(strokeOf(canvas), raw.diffuse(0)[0]);
    rampColorCN(300, 0, canvas);
    EXPECT_EQ(strokeOf(canvas), raw.diffuse(0)[255]);
    resetColor(6);  // nothing
    EXPECT_EQ(raw.diffuse(0)[255], rgb1(1, 1, 44 * f(1.0 / 45)));
}

TEST(QuartzRamps, BarGraphKindsAndBlendTable) {
    platform::Canvas2D canvas(4, 4);
    resetColor2DBar(3);
    ColorRampKit& bar = colorRampKit(RampKit::Bar2D);
    const float peak[4] = {0.9f, 0.1f, 0.2f, 1.0f}, grid[4] = {0.3f, 0.3f, 0.3f, 0.6f};
    std::memcpy(PeakHoldColorX, peak, sizeof peak);
    std::memcpy(GridColorX, grid, sizeof grid);

    rampColorCN2DBar(226, 1, canvas);
    EXPECT_EQ(strokeOf(canvas), bar.diffuse(0)[226]);
    rampColorCN2DBar(10, 2, canvas);
    EXPECT_EQ(strokeOf(canvas), (RampColor{0.9f, 0.1f, 0.2f, 1.0f}));
    rampColorCN2DBar(10, 3, canvas);
    EXPECT_EQ(strokeOf(canvas), (RampColor{0.3f, 0.3f, 0.3f, 0.6f}));
    for (int kind : {0, 4, -2}) {
        rampColorCN2DBar(10, kind, canvas);
        EXPECT_EQ(strokeOf(canvas), (RampColor{0.3f, 0.3f, 0.3f, 0.6f})) << kind;
    }
    rampColorCN2DBar(999, 1, canvas);
    EXPECT_EQ(strokeOf(canvas), bar.diffuse(0)[255]);

    // The blend table is blend colour 4 whatever the argument.
    resetBColor2DBar(1);
    std::vector<RampColor> first;
    for (int i = 0; i < kRampEntries; ++i) first.push_back(bar.blend(0, i, 77));
    resetBColor2DBar(5);
    for (int i = 0; i < kRampEntries; ++i) EXPECT_EQ(bar.blend(0, i, 77), first[static_cast<size_t>(i)]);
    RampColor four = ColorRampKit::rampColor(kRampKits[0].palettes[3], 20);
    rampColorCBN2DBar(20, 50, 0, canvas);
    EXPECT_EQ(strokeOf(canvas), four);
    rampColorCBN2DBar(20, 99, 0, canvas);  // above 99 is 100
    EXPECT_EQ(strokeOf(canvas), bar.blend(0, 20, 99));
    rampColorCBN2DBar(20, 120, 0, canvas);
    EXPECT_EQ(strokeOf(canvas), bar.blend(0, 20, 100));
    rampColorCBN2DBar(-4, -4, 0, canvas);
    EXPECT_EQ(strokeOf(canvas), rgb1(0, 0, 0));
}

// ---- Every table against the reference -----------------------------------------------------

namespace {

uint64_t fnv(const RampColor* entries, size_t count) {
    uint64_t h = 1469598103934665603ull;
    const auto* bytes = reinterpret_cast<const unsigned char*>(entries);
    for (size_t i = 0; i < count * sizeof(RampColor); ++i) {
        h ^= bytes[i];
        h *= 1099511628211ull;
    }
    return h;
}

void line(std::ostream& out, const std::string& name, const RampColor* entries, size_t count,
          std::initializer_list<size_t> samples) {
    char buf[160];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(fnv(entries, count)));
    out << name << ' ' << buf;
    for (size_t s : samples) {
        const RampColor& c = entries[s];
        std::snprintf(buf, sizeof buf, " %zu:%.9g,%.9g,%.9g,%.9g", s, c[0], c[1], c[2], c[3]);
        out << buf;
    }
    out << '\n';
}

// Every table of every copy after the builds its displays run.
std::string describeAllTables() {
    std::ostringstream out;
    for (int k = 0; k < 5; ++k) {
        const KitProfile& profile = kRampKits[k];
        ColorRampKit kit(profile);
        if (profile.kind == KitKind::OpenGL) {
            kit.reInitColor();
            for (int t = 0; t <= kPalettes; ++t) {
                std::string suffix = std::string(profile.name) + " type " + std::to_string(t);
                line(out, "diffuse " + suffix, kit.diffuse(t), kRampEntries, {0, 37, 159, 226, 255});
                line(out, "ambient " + suffix, kit.ambient(t), kRampEntries, {0, 255});
                line(out, "blend " + suffix, &kit.blend(t, 0, 0),
                     static_cast<size_t>(kRampEntries) * kBlendLevels, {50, 100 * 101 + 50, 255 * 101 + 100});
            }
            continue;
        }
        for (int style = 1; style <= kPalettes; ++style) {
            if (style == kPalettes) kit.ambient(0)[0] = {0.2f, 0.4f, 0.6f, 0.8f};
            kit.resetColor(style);
            std::string suffix = std::string(profile.name) + " style " + std::to_string(style);
            line(out, "stroke " + suffix, kit.diffuse(0), kRampEntries, {0, 37, 255});
            line(out, "second " + suffix, kit.ambient(0), kRampEntries, {0, 255});
        }
        if (kit.blendTables() > 0) {
            kit.resetBColor(2);
            line(out, std::string("blend ") + profile.name, &kit.blend(0, 0, 0),
                 static_cast<size_t>(kRampEntries) * kBlendLevels, {50, 255 * 101 + 100});
        }
    }
    return out.str();
}

}  // namespace

TEST(ColorRamps, EveryTableOfEveryCopyMatchesTheReference) {
    const fs::path reference = fs::path(XELO_SOURCE_DIR) / "tests/display-kit/reference/ramp_tables.txt";
    expectMatchesReference(reference, describeAllTables(), "the tables");
}
