// "Xelo4Display" and "Xelo4DisplayColor" with the display options bound and the graph views'
// background channels in place: exact texts, trace lines, the four-call order.
#include "desktop/settings/display_groups.h"
#include "desktop/display-kit/globals.h"
#include "desktop/graphs/AM2DBarGraphView.h"
#include "desktop/graphs/AMRawwaveGraphView.h"
#include "desktop/graphs/globals.h"
#include "desktop/graphs/install.h"
#include "desktop/settings/color_channels.h"
#include "tests/graphs/fixture.h"

namespace {

using Array = platform::PlistValue::Array;

platform::PlistValue document(const char* key, Array a) {
    return platform::PlistValue(platform::PlistValue::Dictionary{{key, platform::PlistValue(std::move(a))}});
}
Array array(std::initializer_list<const char*> texts) {
    Array a;
    for (const char* t : texts) a.emplace_back(t);
    return a;
}

std::string& traced() {
    static std::string text;
    return text;
}

class DisplayGroups : public GraphsTest {
  protected:
    void SetUp() override {
        GraphsTest::SetUp();
        installGraphs();
        resetFourCallColors();
        installGraphViewColors();
        traced().clear();
        settings::setTraceSink([](const std::string& t) { traced() += t; });
    }
    void TearDown() override {
        settings::setTraceSink(nullptr);
        GraphsTest::TearDown();
    }
};

}  // namespace

TEST_F(DisplayGroups, DisplayOptionsRoundTripWithTheirTextsAndTraces) {
    PeakHoldSize2DBarX = 10.0;
    GridColorY[2] = 0.25f;
    ShowText = 0;
    GridSize2DBarX = 5;
    setHorizontalLineModeX = 3;
    const Array saved = settings::encodeGroup(settings::displayGroup());
    ASSERT_EQ(saved.size(), 57u);
    EXPECT_EQ(*saved[0].string(), "57");
    EXPECT_EQ(*saved[23].string(), "10.000000");
    EXPECT_EQ(*saved[18].string(), "0.250000");
    EXPECT_EQ(*saved[25].string(), "5");
    EXPECT_EQ(*saved[56].string(), "3");
    PeakHoldSize2DBarX = 2;
    GridColorY[2] = 0;
    ShowText = 1;
    GridSize2DBarX = 20;
    setHorizontalLineModeX = 0;
    putXelo4Display(document("Xelo4Display", saved), 50115);
    EXPECT_DOUBLE_EQ(PeakHoldSize2DBarX, 10.0);
    EXPECT_FLOAT_EQ(GridColorY[2], 0.25f);
    EXPECT_EQ(ShowText, 0);
    EXPECT_EQ(GridSize2DBarX, 5);
    EXPECT_EQ(setHorizontalLineModeX, 3);
    const std::string& t = traced();
    EXPECT_EQ(t.rfind("totalNumberOfInfoX putXelo4Display =57\ntotalNumberOfInfoX=57\nDrawBothside=", 0), 0u)
        << t;
    for (const char* line :
         {"\nsetDCNumber=0\n", "\nGridColorXX1=", "\nGridColorY2=0.250000\n", "\nPeakHoldColorX=0\n",
          "\nPeakHoldSizeX=0\n", "\nPeakHoldSizeX=10.000000\n", "\nsetHorizontalLineModeX=3\n"})
        EXPECT_NE(t.find(line), std::string::npos) << line;
}

TEST_F(DisplayGroups, AShortCountKeepsTheLaterRows) {
    setPeakHoldModeX = 3;
    setColorGainAnimationX = 2;
    Array a = settings::encodeGroup(settings::displayGroup());
    a[0] = platform::PlistValue("30");
    a[29] = platform::PlistValue("12.5");
    a[41] = platform::PlistValue("0");
    a[42] = platform::PlistValue("0");
    putXelo4Display(document("Xelo4Display", a), 50115);
    EXPECT_FLOAT_EQ(ColorOffsetSliderX, 12.5f);
    EXPECT_EQ(setPeakHoldModeX, 3);
    EXPECT_EQ(setColorGainAnimationX, 2);
}

TEST_F(DisplayGroups, ColoursTravelAsAlphaBlueGreenRedPerView) {
    auto& raw = AMRawwaveGraphView::sharedAMRawwaveGraphView();
    auto& bar = AM2DBarGraphView::sharedAM2DBarGraphView();
    raw.restartBackgroundCount();
    bar.restartBackgroundCount();
    for (auto [i, v] : {std::pair{3, 1.0f}, {2, 0.75f}, {1, 0.5f}, {0, 0.25f}})
        raw.setBackgroundColorA_ColorV(i, v);
    const Array saved = settings::encodeGroup(settings::displayColorGroup());
    ASSERT_EQ(saved.size(), 17u);
    EXPECT_EQ(*saved[0].string(), "17");
    EXPECT_EQ(*saved[13].string(), "1.000000");
    EXPECT_EQ(*saved[14].string(), "0.750000");
    EXPECT_EQ(*saved[15].string(), "0.500000");
    EXPECT_EQ(*saved[16].string(), "0.250000");

    // Opaque red for the 2D spectrum (a stand-in until its view exists), a colour for the bar
    // graph: each view takes it with its own fourth call.
    Array a = saved;
    const char* rows[] = {"1.0", "0.0", "0.0", "1.0", "1.0", "0.1", "0.2", "0.3",
                          "1.0", "0.6", "0.7", "0.8", "0.5", "0.4", "0.3", "0.2"};
    for (int r = 0; r < 16; ++r) a[static_cast<size_t>(r + 1)] = platform::PlistValue(rows[r]);
    needUpdateColorB = needUpdateColorA = 0;
    putXelo4DisplayColor(document("Xelo4DisplayColor", a), 50115);
    EXPECT_EQ(traced(), "totalNumberOfInfoX putXelo4DisplayColor=17\ntotalNumberOfInfoX=17\n");
    EXPECT_FLOAT_EQ(fourCallColor(ColorView::Spectrum2D).get(0), 1.0f);
    EXPECT_FLOAT_EQ(fourCallColor(ColorView::Spectrum2D).get(3), 1.0f);
    ASSERT_TRUE(bar.backgroundColor());
    EXPECT_FLOAT_EQ(static_cast<float>(bar.backgroundColor()->red), 0.8f);
    EXPECT_FLOAT_EQ(static_cast<float>(bar.backgroundColor()->blue), 0.6f);
    EXPECT_EQ(needUpdateColorB, 1);
    EXPECT_EQ(needUpdateColorA, 1);
    EXPECT_FLOAT_EQ(static_cast<float>(raw.backgroundColor()->alpha), 0.5f);
    // Saving right after loading gives the same texts back.
    const Array again = settings::encodeGroup(settings::displayColorGroup());
    for (int r = 1; r < 17; ++r) {
        char expected[32];
        std::snprintf(expected, sizeof expected, "%f", std::stod(rows[r - 1]));
        EXPECT_EQ(*again[static_cast<size_t>(r)].string(), expected) << r;
    }
}

TEST_F(DisplayGroups, ABlockCutShortLeavesTheNextViewInStep) {
    auto& bar = AM2DBarGraphView::sharedAM2DBarGraphView();
    auto& raw = AMRawwaveGraphView::sharedAMRawwaveGraphView();
    // A count of 11 stops the bar graph's block after two calls.
    putXelo4DisplayColor(
        document("Xelo4DisplayColor", array({"11", "1", "0", "0", "1", "1", "0", "0", "1", "1", "0.5"})),
        50115);
    needUpdateColorA = 0;
    const auto before = bar.backgroundColor();
    // A later complete block for the views, as the next document brings it.
    Array full = settings::encodeGroup(settings::displayColorGroup());
    full[9] = platform::PlistValue("1.0");
    full[10] = platform::PlistValue("0.25");
    full[11] = platform::PlistValue("0.25");
    full[12] = platform::PlistValue("0.25");
    full[16] = platform::PlistValue("0.9");
    putXelo4DisplayColor(document("Xelo4DisplayColor", full), 50115);
    ASSERT_TRUE(bar.backgroundColor());
    EXPECT_NE(bar.backgroundColor(), before);
    EXPECT_FLOAT_EQ(static_cast<float>(bar.backgroundColor()->red), 0.25f);
    EXPECT_FLOAT_EQ(static_cast<float>(raw.backgroundColor()->red), 0.9f);
    EXPECT_EQ(needUpdateColorA, 1);
}
