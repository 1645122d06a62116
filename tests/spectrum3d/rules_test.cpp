// The 3D scene's rules without OpenGL: layouts and slot channels, the smooth surfaces'
// colour table, element lists, squares, flash bookkeeping, mark sizes and time texts.
#include <cstring>
#include <string>

#include "desktop/spectrum3d/scene.h"
#include "desktop/spectrum3d/scene_rules.h"
#include "tests/spectrum3d/fixture.h"

namespace {

using RulesTest = Waterfall3DTest;

std::vector<int> slotsOf(int oneBrain, int towBrain, int shapeC, bool flatPower) {
    int out[scene3d::kMaxSlots];
    const std::size_t n = scene3d::selectionSlots(oneBrain, towBrain, shapeC, flatPower, out);
    return {out, out + n};
}

}  // namespace

TEST_F(RulesTest, SelectionsDrawTheirSlots) {
    using V = std::vector<int>;
    EXPECT_EQ(slotsOf(1, 0, 0, false), (V{0, 1, 2}));                      // selection 0
    EXPECT_EQ(slotsOf(1, 0, 0, true), (V{0, 1, 2, 20, 21}));               // with the flat power maps
    EXPECT_EQ(slotsOf(1, 0, 1, true), (V{0, 1, 2, 20, 21}));               // selection 1
    EXPECT_EQ(slotsOf(0, 0, 0, true), (V{0, 1, 2, 20, 21, 3, 4, 5}));      // 12
    EXPECT_EQ(slotsOf(0, 1, 0, true), (V{0, 1, 2, 8, 9, 3, 4, 5, 6, 7}));  // 13: never the maps
    EXPECT_EQ(slotsOf(0, 0, 6, true), (V{2}));                             // coherence 1-2 alone
    EXPECT_EQ(slotsOf(0, 0, 4, false), (V{3}));                            // CH3 alone
}

TEST_F(RulesTest, SlotChannelsPerLayout) {
    struct Case {
        int slot, shapeC, towBrain, channel;
    };
    const Case cases[] = {
        {0, 2, 0, 0}, {1, 3, 0, 1}, {3, 4, 0, 2}, {9, 11, 0, 9},  {0, 11, 0, -1},  // single
        {0, 0, 0, 0}, {2, 0, 0, 4}, {3, 0, 0, 6}, {4, 0, 0, 9},   {5, 0, 0, 2},    // 12
        {3, 0, 1, 2}, {4, 0, 1, 3}, {5, 0, 1, 5}, {8, 0, 1, 8},   {9, 0, 1, 9},    // 13
        {0, 1, 0, 2}, {1, 1, 0, 3}, {2, 1, 0, 5}, {20, 0, 0, -1}, {21, 1, 0, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(scene3d::slotChannel(c.slot, c.shapeC, c.towBrain), c.channel)
            << c.slot << " " << c.shapeC << " " << c.towBrain;
    EXPECT_STREQ(scene3d::sourceName(5), "Coherence 3-4");
    EXPECT_STREQ(scene3d::sourceName(10), "");
}

TEST_F(RulesTest, SmoothColourTableRows) {
    // Height 0.5: k 10 -> entry 40, k 20 -> 45, k 40 -> 55; level A 95, level B 10.
    struct Case {
        int s, towBrain, shapeC, high, entry, level;
    };
    const Case cases[] = {
        {0, 0, 0, 1, 40, 95},  {0, 0, 6, 1, 40, 10},  {20, 0, 7, 1, 40, 10}, {1, 1, 3, 1, 40, 95},
        {21, 0, 0, 1, 40, 95}, {2, 0, 0, 1, 45, 10},  {2, 0, 0, 0, 55, 10},  {3, 1, 0, 1, 40, 95},
        {4, 0, 1, 1, 40, 10},  {3, 0, 0, 1, 45, 10},  {5, 0, 0, 1, 40, 95},  {5, 0, 1, 1, 45, 95},
        {5, 1, 0, 1, 45, 10},  {5, 1, 1, 1, 40, 10},  {6, 0, 0, 1, 45, 95},  {9, 1, 0, 0, 55, 10},
        {10, 0, 0, 1, 40, 95}, {14, 1, 0, 1, 40, 95}, {12, 0, 0, 1, 40, 10}, {15, 0, 0, 1, 40, 95},
        {19, 1, 0, 1, 40, 10},
    };
    for (const Case& c : cases) {
        const auto ramp = scene3d::surfaceColor(c.s, 0, 0.5f, 10, 64, c.towBrain, c.shapeC, c.high);
        EXPECT_EQ(ramp.kind, scene3d::SurfaceColor::Ramp);
        EXPECT_EQ(ramp.entry, c.entry) << "source " << c.s << " T " << c.towBrain << " S " << c.shapeC;
        const auto blend = scene3d::surfaceColor(c.s, 1, 0.5f, 10, 64, c.towBrain, c.shapeC, c.high);
        EXPECT_EQ(blend.kind, scene3d::SurfaceColor::Blend);
        EXPECT_EQ(blend.entry, 99) << "1.88 x (63 - 10)";
        EXPECT_EQ(blend.level, c.level) << "source " << c.s << " T " << c.towBrain << " S " << c.shapeC;
    }
    EXPECT_EQ(scene3d::surfaceColor(3, 2, 0.5f, 10, 64, 0, 0, 1).kind, scene3d::SurfaceColor::None);
    EXPECT_EQ(scene3d::surfaceColor(30, 0, 0.5f, 10, 64, 0, 0, 1).kind, scene3d::SurfaceColor::None);
    // A column of a 32-column mesh counts from its own last column.
    EXPECT_EQ(scene3d::surfaceColor(0, 1, 0.5f, 0, 32, 0, 0, 1).entry, 58);
}

TEST_F(RulesTest, FrequencyCorrectionByTransformSize) {
    struct Case {
        int points, band;
        float x, expected;
    };
    const Case cases[] = {
        {512, 0, 2, 3},    {512, 0, 5, 5},    {512, 0, 12, 14},      {512, 0, 1, 1},
        {100, 0, 2, 0},    {100, 0, 5, 0},    {100, 0, 12, 0},       {128, 0, 49, 50},
        {128, 0, 50, 50},  {256, 0, 30, 31},  {1024, 0, 1.5f, 2.5f}, {2048, 0, 5, 7},
        {2048, 0, 20, 20}, {8192, 0, 19, 20}, {256, 1, 5, 6},        {512, 1, 1, 1},
    };
    for (const Case& c : cases) {
        fftp = c.points;
        fftp512Band = c.band;
        EXPECT_FLOAT_EQ(frequencyAjustForDisplay(c.x), c.expected) << c.points << " " << c.band << " " << c.x;
    }
}

TEST_F(RulesTest, SquareDepthsAndFaces) {
    const int depths[] = {64, 60, 56, 48, 40, 32, 24, 16, 8, 4, 2, 1};
    for (int e = 0; e < 12; ++e) EXPECT_EQ(scene3d::epochDepth(e), depths[e]);
    EXPECT_EQ(scene3d::epochDepth(12), 64);
    EXPECT_EQ(scene3d::epochDepth(-1), 64);
    scene3d::Face f[4];
    scene3d::boxFaces(3, 10, 14, 2, 6, f);
    EXPECT_EQ(f[0].width, 48);
    EXPECT_FLOAT_EQ(f[0].y, 50);
    EXPECT_FLOAT_EQ(f[0].height, 4);
    EXPECT_FLOAT_EQ(f[0].z, 6);
    EXPECT_FLOAT_EQ(f[1].z, 2);
    EXPECT_EQ(f[2].orientation, 0);
    EXPECT_FLOAT_EQ(f[2].y, 2);
    EXPECT_FLOAT_EQ(f[2].height, 4);
    EXPECT_FLOAT_EQ(f[2].z, 50);
    EXPECT_FLOAT_EQ(f[3].z, 54);
    // Edges the wrong way round give negative extents and still make four faces.
    scene3d::boxFaces(0, 14, 10, 6, 2, f);
    EXPECT_FLOAT_EQ(f[0].height, -4);
    EXPECT_FLOAT_EQ(f[2].height, -4);
}

TEST_F(RulesTest, SquareEdgesFromTheBrainStateRecord) {
    // 256 points at 120 samples/s: 2.1333 columns per hertz.
    setState(1, 4, 8.0f, 12.0f, 2.0f, 10.0f, 3);
    displayGainX[1] = 2.0f;
    brainSWX[1][bsw::BrainSWdisplayMode + 3].setI(1);
    scene3d::Square q = scene3d::squareOf(1, 3, 0);
    ASSERT_TRUE(q.shown);
    EXPECT_EQ(q.flash, 0);
    EXPECT_EQ(q.epoch, 3);
    EXPECT_NEAR(q.f1, 8 * 2.1333333 + 1, 1e-4);
    EXPECT_NEAR(q.f2, 12 * 2.1333333 + 1, 1e-4);
    EXPECT_FLOAT_EQ(q.a1, 4.0f);  // CH2 levels scale by its display gain
    EXPECT_FLOAT_EQ(q.a2, 20.0f);
    // A start bin above the low edge hides it; so does a show flag of 0.
    EXPECT_FALSE(scene3d::squareOf(1, 3, 20).shown);
    brainSWX[1][bsw::BrainSWdisplayMode + 3].setI(2);
    EXPECT_EQ(scene3d::squareOf(1, 3, 0).flash, 2);
    brainSWX[1][bsw::BrainSWdisplayMode + 3].setI(0);
    EXPECT_FALSE(scene3d::squareOf(1, 3, 0).shown);
    // Coherence levels scale by 0.5; 64-band edges come from the band of each frequency.
    setState(6, 1, 8.0f, 12.0f, 4.0f, 8.0f);
    brainSWX[6][bsw::BrainSWdisplayMode].setI(1);
    fftp512Band = 1;
    q = scene3d::squareOf(6, 0, 0);
    ASSERT_TRUE(q.shown);
    EXPECT_FLOAT_EQ(q.a1, 2.0f);
    EXPECT_FLOAT_EQ(q.a2, 4.0f);
    EXPECT_FLOAT_EQ(q.f1, static_cast<float>(covFFT512BandFtoN(8.0) + 1));
    EXPECT_FLOAT_EQ(q.f2, static_cast<float>(covFFT512BandFtoN(12.0) + 1));
    EXPECT_FALSE(scene3d::squareOf(10, 0, 0).shown);
    EXPECT_FALSE(scene3d::squareOf(6, 8, 0).shown);
}

TEST_F(RulesTest, FlashWordsOnAndOff) {
    auto words = [](int row) {
        std::vector<int> w;
        for (int n = 0; n < 8; ++n) w.push_back(brainSWX[row][bsw::BrainSWdisplayMode + n].i());
        return w;
    };
    model->setONFlashBSdisplay(3, 5);
    scene3d::flashBookkeeping(4);  // another surface: nothing
    EXPECT_EQ(words(5), std::vector<int>(8, 0));
    scene3d::flashBookkeeping(5);
    EXPECT_EQ(words(5), (std::vector<int>{1, 1, 1, 2, 1, 1, 1, 1}));
    // The off request settles the channel at the next surface drawn and ends the flash.
    model->setOffFlashBSdisplay(3, 5);
    scene3d::flashBookkeeping(0);
    EXPECT_EQ(words(5), std::vector<int>(8, 1));
    EXPECT_EQ(OffFlashBS, 0);
    EXPECT_EQ(BrainCHXX, 10);
    scene3d::flashBookkeeping(5);
    EXPECT_EQ(words(5), std::vector<int>(8, 1));
    // The canvas's channel -1 names no record.
    model->setONFlashBSdisplay(0, -1);
    scene3d::flashBookkeeping(-1);
    model->setOffFlashBSdisplay(0, -1);
    scene3d::flashBookkeeping(-1);
    EXPECT_EQ(OffFlashBS, 1);
}

TEST_F(RulesTest, ElementListsOfChannelsAndPairs) {
    int flags[12] = {1, 1, 1, 0, 1, 1, 1, 1, 1, 1, 0, 0};
    scene2d::FlatElement e[scene2d::kMaxElements];
    std::size_t n = scene3d::sourceElements(0, flags, 1, e);
    std::string kinds;
    for (std::size_t i = 0; i < n; ++i)
        kinds += std::to_string(e[i].kind) + "@" + std::to_string(int(e[i].height)) + " ";
    EXPECT_EQ(
        kinds,
        "5@0 15@0 6@10 6@20 3@0 4@2 4@4 4@6 4@8 3@10 4@12 4@14 4@16 4@18 3@20 13@21 23@0 24@2 24@4 24@6 "
        "24@8 23@10 24@12 24@14 24@16 24@18 23@20 11@10 ");
    // Pairs: the 2D coherence list with the low-scale power labels on both scales.
    n = scene3d::sourceElements(4, flags, 1, e);
    ASSERT_GT(n, 0u);
    EXPECT_EQ(e[n - 1].kind, 21);
    n = scene3d::sourceElements(4, flags, 0, e);
    EXPECT_EQ(e[n - 1].kind, 21);
    scene2d::FlatElement floors[3];
    ASSERT_EQ(scene3d::sourceFloors(2, flags, 7.5f, floors), 3u);
    EXPECT_FLOAT_EQ(floors[0].height, 7.5f);
    EXPECT_FLOAT_EQ(floors[2].height, 10);
    EXPECT_EQ(scene3d::sourceFloors(4, flags, 7.5f, floors), 0u);
}

TEST_F(RulesTest, MarkSizesAndMarkedRows) {
    const float expected[] = {2.0f, 1.5f, 1.0f, 2.0f, 2.0f};
    for (int s = 0; s < 5; ++s) {
        EXPECT_FLOAT_EQ(scene3d::companionMarkSize(s), expected[s]);
        EXPECT_FLOAT_EQ(scene3d::peakMarkSize(s, 7.0f), expected[s]);
    }
    EXPECT_FLOAT_EQ(scene3d::companionMarkSize(9), 1.0f);
    EXPECT_FLOAT_EQ(scene3d::peakMarkSize(9, 1.5f), 1.5f);
    EXPECT_EQ(scene3d::firstMarkedRow(0), 1);
    EXPECT_EQ(scene3d::firstMarkedRow(1), 1);
    EXPECT_EQ(scene3d::firstMarkedRow(5), 0);
}

TEST_F(RulesTest, RelativeTimeTexts) {
    struct Case {
        int age;
        const char* text;
    };
    for (const Case& c : {Case{640, "-2.500"}, Case{19264, "-1:15.250"}, Case{953216, "-1:02:03.500"},
                          Case{0, "00.000"}, Case{-50, "00.000"}}) {
        char text[32];
        scene3d::relativeTimeText(1000000, 1000000 - c.age, 256, text, sizeof text);
        EXPECT_STREQ(text, c.text) << c.age;
    }
}

TEST_F(RulesTest, TimeRingAndTopPreset) {
    for (int stamp = 1; stamp <= 70; ++stamp) model->setupTimeNumber(stamp);
    EXPECT_EQ(timeRec[0], 70);
    EXPECT_EQ(timeRec[1], 70);
    EXPECT_EQ(timeRec[9], 62);
    EXPECT_EQ(timeRec[65], 6);
    EXPECT_TRUE(scene3d::nearTopPreset(90, 45.25f, 0, -40));
    EXPECT_TRUE(scene3d::nearTopPreset(95, 50.25f, 5, -35));
    EXPECT_FALSE(scene3d::nearTopPreset(96, 45.25f, 0, -40));
    EXPECT_FALSE(scene3d::nearTopPreset(90, 45.25f, 0, -34));
    EXPECT_STREQ(scene3d::sphereLabel(4), "Coherence CH 1 & CH 2");
    EXPECT_EQ(scene3d::sphereLabel(10), nullptr);
}
