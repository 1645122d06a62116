// "Xelo4SoundRawDisplay", "Xelo4SoundBarDisplay" and "XeloSoundQCDisplay": the closed texts,
// the stored values of every number while one window is open, the scales' six decimals and
// the choices' gate.
#include "desktop/document/window_state.h"
#include "desktop/settings/sound_display_groups.h"
#include "tests/settings/settings_fixture.h"

namespace {
using SoundDisplayGroups = SettingsTest;
}  // namespace

TEST_F(SoundDisplayGroups, NoOpenWindowWritesTheClosedTextsForEveryNumber) {
    OpenRawwaveSound = 0;
    Open2DBarGraphSound = 0;
    RawwaveH[3] = 9.25f;
    const char* raw[] = {"12", "655", "552", "400", "400", "0.7", "1.0", "0.0", "0.0", "0", "0", "0"};
    const char* bar[] = {"8", "655", "552", "400", "400", "0", "0", "0"};
    for (int s = 0; s < 12; ++s) {
        for (int r = 0; r < 12; ++r) EXPECT_EQ(*getXelo4SoundRawDisplay(r, s), raw[r]) << r << "," << s;
        for (int r = 0; r < 8; ++r) EXPECT_EQ(*getXelo4SoundBarDisplay(r, s), bar[r]) << r << "," << s;
    }
    EXPECT_FALSE(getXelo4SoundRawDisplay(12, 0));
    EXPECT_FALSE(getXelo4SoundBarDisplay(8, 0));
    // Read back: every raw-wave number a 655 × 552 frame at (400, 400), scales 0.7 and 1.0.
    Array a = encoded(settings::soundRawDisplayGroup());
    OpenRawwaveSound = 1;
    putXelo4SoundRawDisplay(document("Xelo4SoundRawDisplay", a), kCurrentVersion);
    for (int s = 0; s < 12; ++s) {
        EXPECT_EQ(boundsRawwaveSound[s].width, 655);
        EXPECT_EQ(boundsRawwaveSound[s].y, 400);
        EXPECT_FLOAT_EQ(RawwaveH[s], 0.7f);
        EXPECT_FLOAT_EQ(RawwaveW[s], 1.0f);
        EXPECT_EQ(selectCHXXSound[s], 0);
    }
}

TEST_F(SoundDisplayGroups, OneOpenWindowWritesEveryNumberFromTheArrays) {
    Open2DBarGraphSound = 1;
    boundsBargraphSound[7] = {12.9f, 34.2f, 640.7f, 310.1f};
    selectCHSoundX[7] = 5;
    viewABarSoundX[7] = 1;
    EXPECT_EQ(*getXelo4SoundBarDisplay(1, 7), "640");
    EXPECT_EQ(*getXelo4SoundBarDisplay(3, 7), "12");
    EXPECT_EQ(*getXelo4SoundBarDisplay(5, 7), "5");
    EXPECT_EQ(*getXelo4SoundBarDisplay(7, 7), "1");
    OpenRawwaveSound = 1;
    RawwaveH[2] = 9.25f;
    EXPECT_EQ(*getXelo4SoundRawDisplay(5, 2), "9.250000");
    Array a = encoded(settings::soundRawDisplayGroup());
    RawwaveH[2] = 1;
    putXelo4SoundRawDisplay(document("Xelo4SoundRawDisplay", a), kCurrentVersion);
    EXPECT_FLOAT_EQ(RawwaveH[2], 9.25f);
    EXPECT_NE(traces().find("totalNumberOfInfoX putXelo4SoundRawDisplay =12"), std::string::npos);
}

TEST_F(SoundDisplayGroups, FilesBefore40956RestoreFramesAndScalesButNotTheChoices) {
    OpenRawwaveSound = Open2DBarGraphSound = 1;
    boundsRawwaveSound[4] = {1, 2, 600, 300};
    RawwaveW[4] = 0.5f;
    selectCHXXSound[4] = 3;
    viewAXSound[4] = 1;
    selectBCHSoundX[4] = 2;
    Array raw = encoded(settings::soundRawDisplayGroup());
    Array bar = encoded(settings::soundBarDisplayGroup());
    boundsRawwaveSound[4] = {};
    RawwaveW[4] = 1;
    for (int version : {40955, 40956}) {
        SCOPED_TRACE(version);
        selectCHXXSound[4] = viewAXSound[4] = selectBCHSoundX[4] = 9;
        putXelo4SoundRawDisplay(document("Xelo4SoundRawDisplay", raw), version);
        putXelo4SoundBarDisplay(document("Xelo4SoundBarDisplay", bar), version);
        EXPECT_EQ(boundsRawwaveSound[4].width, 600);
        EXPECT_FLOAT_EQ(RawwaveW[4], 0.5f);
        EXPECT_EQ(selectCHXXSound[4], version >= 40956 ? 3 : 0);
        EXPECT_EQ(viewAXSound[4], version >= 40956 ? 1 : 0);
        EXPECT_EQ(selectBCHSoundX[4], version >= 40956 ? 2 : 0);
    }
}

TEST_F(SoundDisplayGroups, CompositionGraphsWriteClosedTextsOrEveryNumbersValues) {
    Open3DWaterFallBSSound = 0;
    setupLineModeX[2] = 4;
    const char* closed[] = {"11", "655", "552", "400", "400", "0", "0", "0", "0", "0", "0"};
    for (int s = 0; s < 12; ++s)
        for (int r = 0; r < 11; ++r) EXPECT_EQ(*getXeloSoundQCDisplay(r, s), closed[r]) << r << "," << s;
    EXPECT_FALSE(getXeloSoundQCDisplay(11, 0));
    // Read back: every number a 655 × 552 frame at (400, 400), every choice 0.
    Array a = encoded(settings::soundQCDisplayGroup());
    ASSERT_EQ(a.size(), 132u);
    putXeloSoundQCDisplay(document("XeloSoundQCDisplay", a), kCurrentVersion);
    for (int s = 0; s < 12; ++s) {
        EXPECT_EQ(boundsWaterFallBSSound[s], (WindowFrame{400, 400, 655, 552})) << s;
        EXPECT_EQ(setupLineModeX[s], 0);
    }
    EXPECT_NE(traces().find("totalNumberOfInfoX putXeloSoundQCDisplay =11\ntotalNumberOfInfoX=11\n"),
              std::string::npos);

    // One window open: all twelve numbers from the arrays, frames truncated.
    Open3DWaterFallBSSound = 1;
    boundsWaterFallBSSound[9] = {12.9f, 34.2f, 640.7f, 310.1f};
    int* const arrays[] = {setupLineModeX, setBrainChannelX,   setFontSizeX,
                           setColorImageX, SetTopSideImageONX, QCgraphNumberX};
    for (int k = 0; k < 6; ++k) arrays[k][9] = k + 2;
    const char* open[] = {"11", "640", "310", "12", "34", "2", "3", "4", "5", "6", "7"};
    for (int r = 0; r < 11; ++r) EXPECT_EQ(*getXeloSoundQCDisplay(r, 9), open[r]) << r;
    a = encoded(settings::soundQCDisplayGroup());
    for (int k = 0; k < 6; ++k) arrays[k][9] = 0;
    boundsWaterFallBSSound[9] = {};
    putXeloSoundQCDisplay(document("XeloSoundQCDisplay", a), kCurrentVersion);
    EXPECT_EQ(boundsWaterFallBSSound[9], (WindowFrame{12, 34, 640, 310}));
    for (int k = 0; k < 6; ++k) EXPECT_EQ(arrays[k][9], k + 2) << k;
    Open3DWaterFallBSSound = 0;
}
