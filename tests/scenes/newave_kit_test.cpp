// The wave-mesh colour kit: palette 0 of its own, the palettes and blend tables where they
// differ from the toolkit's, the lookups' clamps, and every table against a stored reference.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "desktop/display-kit/color_ramps.h"
#include "tests/support/reference_files.h"

using namespace displaykit;
namespace fs = std::filesystem;

namespace {

class NewaveKit : public ::testing::Test {
  protected:
    void SetUp() override { reInitColorXZN(); }
    static ColorRampKit& kit() { return colorRampKit(RampKit::XN); }
};

void expectRGB(const RampColor& c, float r, float g, float b, const std::string& what) {
    EXPECT_NEAR(c[0], r, 1e-6) << what;
    EXPECT_NEAR(c[1], g, 1e-6) << what;
    EXPECT_NEAR(c[2], b, 1e-6) << what;
}

}  // namespace

TEST_F(NewaveKit, LookupsClampTheirIndexLevelAndPalette) {
    // Index + 1: -1 is entry 0, 0 entry 1, 254 and above entry 255.
    const ColorRampKit::Material minus = rampMaterialCNXN(-1, 4), zero = rampMaterialCNXN(0, 4);
    EXPECT_EQ(minus.diffuse, &kit().diffuse(4)[0]);
    EXPECT_EQ(zero.diffuse, &kit().diffuse(4)[1]);
    EXPECT_EQ(rampMaterialCNXN(254, 4).diffuse, &kit().diffuse(4)[255]);
    EXPECT_EQ(rampMaterialCNXN(1000, 4).diffuse, &kit().diffuse(4)[255]);
    EXPECT_EQ(rampMaterialCNXN(10, 4).ambient, &kit().ambient(4)[11]);
    // Palettes above 5 act as 5, below 0 as palette 0 (its own white table).
    EXPECT_EQ(rampMaterialCNXN(10, 6).diffuse, &kit().diffuse(5)[11]);
    EXPECT_EQ(rampMaterialCNXN(10, -1).diffuse, &kit().diffuse(kPaletteZeroTable)[11]);
    EXPECT_EQ(rampMaterialCBNXN(10, 101, 3).diffuse, &kit().blend(3, 11, 100));
    EXPECT_EQ(rampMaterialCBNXN(10, -5, 3).diffuse, &kit().blend(3, 11, 0));
    EXPECT_EQ(rampMaterialCBNXN(10, 50, 0).diffuse, &kit().blend(kPaletteZeroTable, 11, 50));
}

TEST_F(NewaveKit, PaletteZeroIsWhiteAtEveryValueAndLevel) {
    for (int value : {-1, 0, 100, 254}) {
        expectRGB(*rampMaterialCNXN(value, 0).diffuse, 1, 1, 1, "palette 0");
        for (int level : {0, 50, 100}) expectRGB(*rampMaterialCBNXN(value, level, 0).diffuse, 1, 1, 1, "blend 0");
    }
    // The working tables hold palette 5 after the build, as before the copy had a palette 0.
    expectRGB(kit().diffuse(0)[0], 1, 1, 0, "working = palette 5");
}

TEST_F(NewaveKit, PalettesAndBlendsWhereTheyDifferFromTheToolkit) {
    const float f65 = 1.0f / 65, f57 = 1.0f / 57;
    // Palette 2 jumps from (0, 51/65, 1) at 210 to (1, 1, 0) at 211; palettes 1 and 2 top out
    // at 44/57 blue.
    expectRGB(kit().diffuse(2)[210], 0, 51 * f65, 1, "palette 2 at 210");
    expectRGB(kit().diffuse(2)[211], 1, 1, 0, "palette 2 at 211");
    expectRGB(kit().diffuse(1)[210], 1, 51 * f65, 0, "palette 1 at 210");
    expectRGB(kit().diffuse(1)[255], 1, 1, 44 * f57, "palette 1 at 255");
    // Blend 3: palette 3 up to 251 (red 0.03 (255 - i) from 226), grey from 252.
    expectRGB(kit().blend(3, 240, 50), 15 * 0.03f, 1, 1, "blend 3 at 240");
    expectRGB(kit().blend(3, 251, 50), 4 * 0.03f, 1, 1, "blend 3 at 251");
    expectRGB(kit().blend(3, 252, 50), 0.5f, 0.5f, 0.5f, "blend 3 at 252");
    EXPECT_EQ(rampMaterialCBNXN(251, 50, 3).diffuse, &kit().blend(3, 252, 50)) << "value 251 reads entry 252";
    // Blend 1 is the ramp with blue over 166..210; twice the colour at level 100.
    expectRGB(kit().blend(1, 200, 50), 1, 0.5f, 36 * (1.0f / 90), "blend 1 at 200");
    expectRGB(kit().blend(1, 200, 100), 2, 1, 72 * (1.0f / 90), "blend 1 at 200, level 100");
    // Level 50 of blends 2, 4 and 5 is the palette; of blend 3 too, below 252.
    for (int p : {2, 3, 4, 5})
        for (int i = 0; i < 256; ++i) {
            if (p == 3 && i >= 252) continue;
            const RampColor &b = kit().blend(p, i, 50), &d = kit().diffuse(p)[i];
            for (int k = 0; k < 3; ++k) ASSERT_NEAR(b[k], d[k], 1e-6) << "palette " << p << " entry " << i;
        }
    // Alpha: ambient 0, diffuse and blend 1.
    for (int t = 1; t <= kPaletteZeroTable; ++t) {
        EXPECT_EQ(kit().ambient(t)[100][3], 0.0f) << t;
        EXPECT_EQ(kit().diffuse(t)[100][3], 1.0f) << t;
        EXPECT_EQ(kit().blend(t, 100, 30)[3], 1.0f) << t;
    }
    // Another palette number leaves the working tables as they are.
    resetColorXZN(6);
    resetColorXZN(-1);
    expectRGB(kit().diffuse(0)[0], 1, 1, 0, "unchanged");
}

TEST_F(NewaveKit, EveryTableMatchesTheReference) {
    std::ostringstream out;
    char buf[160];
    auto hash = [](const RampColor* entries, size_t count) {
        uint64_t h = 1469598103934665603ull;
        const auto* bytes = reinterpret_cast<const unsigned char*>(entries);
        for (size_t i = 0; i < count * sizeof(RampColor); ++i) h = (h ^ bytes[i]) * 1099511628211ull;
        return static_cast<unsigned long long>(h);
    };
    auto sample = [&](const RampColor& c, int at) {
        std::snprintf(buf, sizeof buf, " %d:%.9g,%.9g,%.9g,%.9g", at, c[0], c[1], c[2], c[3]);
        out << buf;
    };
    for (int t = 0; t <= kPaletteZeroTable; ++t) {
        std::snprintf(buf, sizeof buf, "diffuse %d %016llx ambient %016llx blend %016llx", t,
                      hash(kit().diffuse(t), kRampEntries), hash(kit().ambient(t), kRampEntries),
                      hash(&kit().blend(t, 0, 0), static_cast<size_t>(kRampEntries) * kBlendLevels));
        out << buf;
        for (int i : {0, 37, 94, 159, 211, 226, 255}) sample(kit().diffuse(t)[i], i);
        sample(kit().blend(t, 200, 100), 200);
        out << '\n';
    }
    expectMatchesReference(fs::path(XELO_SOURCE_DIR) / "tests/scenes/reference/newave_kit.txt", out.str(),
                           "the wave-mesh kit's tables");
}
