// The sound brain-state table's defaults, as the editor's buttons and the switch window
// apply them, and the editor's reload of the process-wide values.
#include "desktop/sound-displays/BezierViewSound.h"
#include "tests/sound-waterfall/fixture.h"

namespace {

class SoundTableTest : public SoundWaterfallTest {
  protected:
    void TearDown() override {
        BezierViewSound::sharedBezierViewSound().BrainChannel = 0;
        SoundWaterfallTest::TearDown();
    }
    BezierViewSound& editor = BezierViewSound::sharedBezierViewSound();
};

constexpr float kBands[8][2] = {{20, 200},    {200, 400},   {400, 800},   {800, 2000},
                                {2000, 4000}, {4000, 6000}, {6000, 8000}, {8000, 15000}};

}  // namespace

TEST_F(SoundTableTest, DefaultThisChannelByKindOfRow) {
    struct Case {
        int row;
        float low, high;
    };
    for (Case c :
         {Case{1, 2.52f, 15.05f}, Case{3, 2.52f, 15.05f}, Case{4, 8.6486f, 10.0f}, Case{9, 8.6486f, 10.0f}}) {
        SCOPED_TRACE(c.row);
        maxSoundBScount = 8;
        setmaxSoundBScountSaveX = 11;
        for (int w = 0; w < ssw::PLX; ++w) SoundSWX[c.row][w].setI(w + 100);  // action codes and the rest
        for (int w = ssw::FTLX; w < ssw::RowWords; ++w) SoundSWX[c.row][w].setF(3.0f);
        editor.BrainChannel = c.row;
        editor.SetDefaultThisChannel(0);
        for (int k = 0; k < 8; ++k) {
            EXPECT_EQ(SoundSWX[c.row][ssw::PLX + k].f(), c.low);
            EXPECT_EQ(SoundSWX[c.row][ssw::PHX + k].f(), c.high);
            EXPECT_EQ(SoundSWX[c.row][ssw::FLX + k].f(), kBands[k][0]);
            EXPECT_EQ(SoundSWX[c.row][ssw::FHX + k].f(), kBands[k][1]);
            for (int group : {ssw::FTLX, ssw::TLX, ssw::FTHX, ssw::THX})
                EXPECT_EQ(SoundSWX[c.row][group + k].f(), 0.0f);
            EXPECT_EQ(WarningValueSoundBS[c.row][k], 32.0f);
        }
        for (int w = 0; w < ssw::PLX; ++w) EXPECT_EQ(SoundSWX[c.row][w].i(), w + 100) << w;
        for (int w = 0; w < ssw::RowWords; ++w) EXPECT_EQ(SoundSWZ[w].bits(), SoundSWX[c.row][w].bits()) << w;
        EXPECT_EQ(maxSoundBScount.load(), 64);
        EXPECT_EQ(setmaxSoundBScountSaveX, 0);
        EXPECT_EQ(TargetSoundCH.load(), c.row);
        // The reload refuses the row named in the copied word 0 (100): the editor keeps its row.
        EXPECT_EQ(editor.BrainChannel, c.row);
        EXPECT_EQ(didsetReloadSW, 1);
    }
}

TEST_F(SoundTableTest, DefaultAllChannelDefaultsRowsZeroOneAndFourOnly) {
    for (int row : {2, 3, 5, 6, 7, 8, 9}) setSoundState(row, 1, 1, 2, 3, 4);
    editor.SetDefaultAllChannel(0);
    for (int row : {0, 1, 4}) EXPECT_EQ(SoundSWX[row][ssw::FHX + 7].f(), 15000.0f) << row;
    for (int row : {2, 3, 5, 6, 7, 8, 9}) {
        EXPECT_EQ(SoundSWX[row][ssw::FLX].f(), 1.0f) << row;
        EXPECT_EQ(SoundSWX[row][ssw::FHX + 7].f(), 0.0f) << row;
    }
    EXPECT_EQ(TargetSoundCH.load(), 4);
    EXPECT_EQ(editor.BrainChannel, 0);  // word 0 of the rows is 0: the editor shows row 0
}

TEST_F(SoundTableTest, ReloadTakesTheRowAndTheSavedResolution) {
    SoundSWZ[0].setI(4);
    setmaxSoundBScountSaveX = 9;
    editor.setReloadSW(0);
    EXPECT_EQ(editor.BrainChannel, 4);
    EXPECT_EQ(VSliderSound_Max_value, 10.0f);
    EXPECT_EQ(maxSoundBScount.load(), 24);
    EXPECT_FLOAT_EQ(TotalCountNormalizeSound.load(), 64.0f / 24.0f);
    SoundSWZ[0].setI(1);
    editor.setReloadSW(0);
    EXPECT_EQ(VSliderSound_Max_value, 20.0f);
}
