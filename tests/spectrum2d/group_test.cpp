// The settings group "Xelo4DisplayWaterfall": 13 rows of 12, round trips and short counts.
#include <string>

#include "desktop/document/settings_groups.h"
#include "desktop/settings/settings_group.h"
#include "desktop/spectrum2d/AM2DSpectrumAppController.h"
#include "tests/spectrum2d/fixture.h"

namespace {
void fillTable(int base) {
    for (int r = 0; r < 12; ++r)
        for (int c = 0; c < 12; ++c) displayMode2DX[r][c] = base + r * 12 + c;
}
}  // namespace

TEST(WaterfallGroup, RoundTripOf156Elements) {
    registerWaterfall2D();
    const SettingsGroupCodec* codec = settingsGroupCodec("Xelo4DisplayWaterfall");
    ASSERT_NE(codec, nullptr);
    fillTable(0);
    const platform::PlistValue::Array saved = codec->encode();
    ASSERT_EQ(saved.size(), 156u);
    for (int s = 0; s < 12; ++s) EXPECT_EQ(*saved[static_cast<size_t>(s)].string(), "13");
    EXPECT_EQ(*saved[12 + 5].string(), "5");
    EXPECT_EQ(*saved[3 * 12 + 5].string(), "29");  // entry [2][5]
    EXPECT_EQ(getXelo4DisplayWaterfall(0, 3), "13");
    EXPECT_EQ(getXelo4DisplayWaterfall(12, 11), "143");

    fillTable(1000);
    platform::PlistValue::Dictionary d;
    d["Xelo4DisplayWaterfall"] = platform::PlistValue(saved);
    codec->decode(platform::PlistValue(d));
    for (int r = 0; r < 12; ++r)
        for (int c = 0; c < 12; ++c) ASSERT_EQ(displayMode2DX[r][c], r * 12 + c);

    // A count of 5 restores selections 0..3 and leaves the rest.
    platform::PlistValue::Array shorter = saved;
    for (int s = 0; s < 12; ++s) shorter[static_cast<size_t>(s)] = platform::PlistValue(std::string("5"));
    fillTable(1000);
    d["Xelo4DisplayWaterfall"] = platform::PlistValue(shorter);
    codec->decode(platform::PlistValue(d));
    EXPECT_EQ(displayMode2DX[3][11], 3 * 12 + 11);
    EXPECT_EQ(displayMode2DX[4][0], 1000 + 48);
    // A larger count restores all twelve and ignores the rest.
    for (int s = 0; s < 12; ++s) shorter[static_cast<size_t>(s)] = platform::PlistValue(std::string("20"));
    fillTable(1000);
    d["Xelo4DisplayWaterfall"] = platform::PlistValue(shorter);
    codec->decode(platform::PlistValue(d));
    EXPECT_EQ(displayMode2DX[11][11], 143);
    for (auto& row : displayMode2DX)
        for (int& f : row) f = 0;
}
