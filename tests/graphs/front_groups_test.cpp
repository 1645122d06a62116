// "XeloFrontDisplay" and "XeloRerizEreriFrontDisplay": the texts with and without open
// windows, whole points, the version rule and brain-data-only opening.
#include "desktop/settings/front_groups.h"
#include "desktop/acquisition/globals.h"
#include "desktop/document/front_state.h"
#include "desktop/document/window_state.h"
#include "tests/graphs/fixture.h"

namespace {

using Array = platform::PlistValue::Array;

platform::PlistValue document(const char* key, Array a) {
    return platform::PlistValue(platform::PlistValue::Dictionary{{key, platform::PlistValue(std::move(a))}});
}
std::string text(const Array& a, int row, int setup) {
    return *a.at(static_cast<size_t>(row * 12 + setup)).string();
}

class FrontGroups : public GraphsTest {
  protected:
    void SetUp() override {
        GraphsTest::SetUp();
        setOpenBrainDataOnlyActionX = 0;
        for (int i = 0; i < 12; ++i) {
            AMRoundBrainWindow[i] = {100.0f + i, 50.0f + i, 612.75f, 237.5f};
            RawDisplayGain[i] = 0.25f * i;
            RoundBrainMode[i] = i % 8;
        }
    }
    void TearDown() override {
        OpenRoundBrain = 0;
        GraphsTest::TearDown();
    }
};

}  // namespace

TEST_F(FrontGroups, NoWindowOpenWritesTheFixedTextsForEveryInstance) {
    OpenRoundBrain = 0;
    const Array a = settings::encodeGroup(settings::frontDisplayGroup());
    ASSERT_EQ(a.size(), 84u);
    for (int s = 0; s < 12; ++s) {
        EXPECT_EQ(text(a, 0, s), "7");
        const char* fixed[] = {"570", "237", "400", "400", "0.0", "0"};
        for (int r = 1; r <= 6; ++r) EXPECT_EQ(text(a, r, s), fixed[r - 1]) << r << "," << s;
    }
}

TEST_F(FrontGroups, OpenWindowsWriteEveryInstanceInWholePointsAndReadBack) {
    OpenRoundBrain = 1;
    const Array a = settings::encodeGroup(settings::frontDisplayGroup());
    EXPECT_EQ(text(a, 1, 3), "612");
    EXPECT_EQ(text(a, 2, 3), "237");
    EXPECT_EQ(text(a, 3, 11), "111");
    EXPECT_EQ(text(a, 5, 2), "0.500000");
    EXPECT_EQ(text(a, 6, 9), "1");
    for (auto& f : AMRoundBrainWindow) f = {};
    putXeloFrontDisplay(document("XeloFrontDisplay", a), 50115);
    EXPECT_EQ(AMRoundBrainWindow[3], (WindowFrame{103, 53, 612, 237}));
    EXPECT_FLOAT_EQ(RawDisplayGain[2], 0.5f);
    EXPECT_EQ(RoundBrainMode[9], 1);
}

TEST_F(FrontGroups, OlderFilesGiveTheFixedValuesAndBrainDataOnlyChangesNothing) {
    OpenRoundBrain = 1;
    const Array a = settings::encodeGroup(settings::frontDisplayGroup());
    putXeloFrontDisplay(document("XeloFrontDisplay", a), 50029);
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(AMRoundBrainWindow[i], (WindowFrame{400, 400, 655, 552})) << i;
        EXPECT_FLOAT_EQ(RawDisplayGain[i], 0.0f);
        EXPECT_EQ(RoundBrainMode[i], 0);
    }
    AMRoundBrainWindow[4] = {1, 2, 3, 4};
    setOpenBrainDataOnlyActionX = 1;
    putXeloFrontDisplay(document("XeloFrontDisplay", a), 50115);
    EXPECT_EQ(AMRoundBrainWindow[4], (WindowFrame{1, 2, 3, 4}));
    setOpenBrainDataOnlyActionX = 0;
    // After a decoder the setters store as given again.
    settings::frontDisplayGroup().rows[6].setI(0, 0, 5);
    EXPECT_EQ(RoundBrainMode[0], 5);
}

TEST_F(FrontGroups, TheSoundBrainTwinHasItsOwnKeyAndGlobals) {
    OpenRoundRerizEreri = 0;
    EXPECT_EQ(std::string(settings::rerizEreriFrontDisplayGroup().key), "XeloRerizEreriFrontDisplay");
    EXPECT_EQ(*getXeloRerizEreriFrontDisplay(5, 0), "0.0");
    OpenRoundRerizEreri = 1;
    AMRoundRerizEreriWindow[0] = {1, 2, 300.9f, 4};
    EXPECT_EQ(*getXeloRerizEreriFrontDisplay(1, 0), "300");
    OpenRoundRerizEreri = 0;
}
