// The sound waterfall's settings groups: round trips of the 240, 17 and 204 elements, the
// texts of a closed window, the version gate of the choices, the rows that are never
// applied and a colour group cut short.
#include <gtest/gtest.h>

#include <string>

#include "desktop/document/globals.h"
#include "desktop/document/settings_groups.h"
#include "desktop/document/window_state.h"
#include "desktop/settings/color_channels.h"
#include "desktop/sound-waterfall/AM2DSpectrumSoundAppController.h"
#include "desktop/sound-waterfall/AM2DSpectrumSoundGLView.h"
#include "desktop/sound-waterfall/globals.h"
#include "desktop/sound-waterfall/sound_waterfall_groups.h"

namespace {

std::string at(const platform::PlistValue::Array& a, int row, int setup, int setups = 12) {
    const auto* s = a[static_cast<size_t>(row * setups + setup)].string();
    return s ? *s : "<none>";
}

platform::PlistValue documentWith(const char* key, const platform::PlistValue::Array& a) {
    platform::PlistValue::Dictionary d;
    d[key] = platform::PlistValue(a);
    return platform::PlistValue(d);
}

class SoundWaterfallGroups : public ::testing::Test {
  protected:
    void SetUp() override {
        static const bool registered = [] {
            registerSoundWaterfallGroups();
            return true;
        }();
        (void)registered;
        clean();
    }
    void TearDown() override { clean(); }
    static void clean() {
        for (auto& row : displayMode2DXSound) std::fill(std::begin(row), std::end(row), 0);
        for (auto& f : boundsWaterFallSound) f = {400, 400, 655, 552};
        for (int* a : {selectXCHNXYSound, selectBXCHNXYSound, viewA2DXSound}) std::fill(a, a + 12, 0);
        for (auto& row : clear_rgbaASound) std::fill(std::begin(row), std::end(row), 0.0f);
        Open3DWaterFallSound = 0;
        WinColorSound = 0;
        displayUnnModeX = 3;
        PColor_valueX = 1.0f;
        StartFrequencyXXX = 0;
        resetFourCallColors();
    }
};

TEST_F(SoundWaterfallGroups, WindowDisplayRoundTripClosedTextsAndTheChoicesGate) {
    const SettingsGroupCodec* codec = settingsGroupCodec("Xelo4SoundWindowDisplay");
    ASSERT_NE(codec, nullptr);
    // Closed: the frame and the choices in their fixed texts, the elements as they are.
    displayMode2DXSound[2][3] = 1;
    selectXCHNXYSound[3] = 6;
    platform::PlistValue::Array closed = codec->encode();
    ASSERT_EQ(closed.size(), 240u);
    EXPECT_EQ(at(closed, 0, 7), "20");
    EXPECT_EQ(at(closed, 3, 3), "1");
    const char* closedTexts[] = {"655", "552", "400", "400", "0", "0", "0"};
    for (int r = 13; r <= 19; ++r) EXPECT_EQ(at(closed, r, 3), closedTexts[r - 13]) << r;

    Open3DWaterFallSound = 2;
    boundsWaterFallSound[3] = {30.9f, 40, 655.7f, 300};
    viewA2DXSound[3] = 1;
    selectBXCHNXYSound[3] = 4;
    const platform::PlistValue::Array saved = codec->encode();
    EXPECT_EQ(at(saved, 13, 3), "655") << "whole points";
    EXPECT_EQ(at(saved, 15, 3), "30");
    EXPECT_EQ(at(saved, 17, 3), "6");
    EXPECT_EQ(at(saved, 19, 3), "1");

    struct Case {
        int version;
        int choice;
    };
    for (const Case& c : {Case{40956, 6}, Case{40955, 0}}) {
        clean();
        XeloversionNumber = c.version;
        codec->decode(documentWith("Xelo4SoundWindowDisplay", saved));
        EXPECT_EQ(displayMode2DXSound[2][3], 1) << c.version;
        EXPECT_EQ(boundsWaterFallSound[3].width, 655) << c.version;
        EXPECT_EQ(boundsWaterFallSound[3].x, 30) << c.version;
        EXPECT_EQ(selectXCHNXYSound[3], c.choice) << c.version;
        EXPECT_EQ(selectBXCHNXYSound[3], c.choice == 0 ? 0 : 4) << c.version;
        EXPECT_EQ(viewA2DXSound[3], c.choice == 0 ? 0 : 1) << c.version;
    }
}

TEST_F(SoundWaterfallGroups, SharedSettingsRoundTrip) {
    const SettingsGroupCodec* codec = settingsGroupCodec("Xelo4SoundWaterfallWindow");
    ASSERT_NE(codec, nullptr);
    displayUnnModeX = 1;
    PColor_valueX = 2.5f;
    StartFrequencyXXX = 11;
    const platform::PlistValue::Array saved = codec->encode();
    ASSERT_EQ(saved.size(), 17u);
    EXPECT_EQ(at(saved, 0, 0, 1), "17");
    EXPECT_EQ(at(saved, 9, 0, 1), "1");
    EXPECT_EQ(at(saved, 11, 0, 1), "2.500000");
    EXPECT_EQ(at(saved, 14, 0, 1), "11");
    clean();
    codec->decode(documentWith("Xelo4SoundWaterfallWindow", saved));
    EXPECT_EQ(displayUnnModeX, 1);
    EXPECT_FLOAT_EQ(PColor_valueX, 2.5f);
    EXPECT_EQ(StartFrequencyXXX, 11);
}

TEST_F(SoundWaterfallGroups, ColoursOfTheThreeViewsAndACutShortArray) {
    const SettingsGroupCodec* codec = settingsGroupCodec("Xelo4SoundWindowDisplayColor");
    ASSERT_NE(codec, nullptr);
    clear_rgbaASound[2][5] = 0.897959f;
    fourCallColor(ColorView::SoundBargraph).setAt(0, 0.25f, 4);
    const platform::PlistValue::Array saved = codec->encode();
    ASSERT_EQ(saved.size(), 204u);
    EXPECT_EQ(at(saved, 0, 0), "17");
    EXPECT_EQ(at(saved, 2, 5), "0.897959") << "row 2: blue";
    for (int r = 5; r <= 8; ++r) EXPECT_EQ(at(saved, r, 9), "1.0") << r;
    EXPECT_EQ(at(saved, 12, 4), "0.250000") << "row 12: the bar graph's red";

    // Rows 5..8 are never applied, whatever they hold.
    platform::PlistValue::Array changed = saved;
    for (int r = 5; r <= 8; ++r)
        for (int s = 0; s < 12; ++s) changed[static_cast<size_t>(r * 12 + s)] = platform::PlistValue(std::string("0.5"));
    clean();
    codec->decode(documentWith("Xelo4SoundWindowDisplayColor", changed));
    EXPECT_FLOAT_EQ(clear_rgbaASound[2][5], 0.897959f);
    EXPECT_FLOAT_EQ(fourCallColor(ColorView::SoundBargraph).getAt(0, 4), 0.25f);

    // Cut short in the waterfall's block: the next colour write starts a block of four.
    platform::PlistValue::Array shorter(saved.begin(), saved.begin() + 2 * 12 + 5);
    codec->decode(documentWith("Xelo4SoundWindowDisplayColor", shorter));
    EXPECT_EQ(WinColorSound, 0);
}

}  // namespace
