// Players following the brain, on count tables the tests fill (acquisition paused, so the
// brain-state step leaves them as set): the rhythm band of a frequency, the three choice
// rules on the block arithmetic, the brain-driven rate and volume, the sources and stored
// values that no table holds, and when the tick's timer runs.
#include <cmath>
#include <limits>

#include "desktop/brainstate/globals.h"
#include "platform/foundation/quickdraw_random.h"
#include "tests/sound-players/window_fixture.h"

namespace {

using namespace soundcontrol;

class Brain : public SoundPlayerWindowTest {
  protected:
    void SetUp() override {
        SoundPlayerWindowTest::SetUp();
        clearCounts();
        setPauseX = 1;
    }
    void TearDown() override {
        setPauseX = 0;
        clearCounts();
        platform::quickDrawRandom().setSeed(1);
        SoundPlayerWindowTest::TearDown();
    }
    static void clearCounts() {
        for (auto* table : {&peakSWfftCount, &peakSWcoherenceCount})
            for (auto& row : *table)
                for (auto& state : row)
                    for (BSCountRecord& r : state) r.level = r.hz = 0.0f;
    }
    // Place 0 of state s of source row r, in the table the row belongs to.
    static void setCount(int r, int s, float level, float hz = 0.0f) {
        BSCountRecord& rec = r < 4 ? peakSWfftCount[r][s][0] : peakSWcoherenceCount[r][s][0];
        rec.level = level;
        rec.hz = hz;
    }
    // n short tones (tone k at 200 k Hz) in a folder of their own.
    static std::vector<std::string> rows(int n) {
        std::vector<std::string> out;
        for (int k = 1; k <= n; ++k) out.push_back(tone(k, 0.3, "Rows"));
        return out;
    }
    static std::vector<int> bandBoxes(const AMSoundController& p) {
        std::vector<int> on;
        for (int k = 0; k < kBands; ++k)
            if (p.outlet.switchBox[kFirstBandBox + k]->state() != 0) on.push_back(k);
        return on;
    }
    static void choose(AMSoundController& p) {
        p.movieStop = 1;
        p.MovieSoundSelect();
    }
};

TEST_F(Brain, ARhythmChoiceOpensTheRowOfTheBandOfThePeak) {
    AMSoundController& p = openFolder(rows(8));
    p.setUseBSON(1);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        float hz;
        int band;
    } cases[] = {{2.0f, 1}, {1.99f, 0}, {12.0f, 4}, {30.0f, 7}, {39.99f, 7}, {40.0f, 0},
                 {0.0f, 0}, {nan, 0},   {6.0f, 2},  {-3.0f, 0}, {15.0f, 5},  {20.0f, 6}};
    for (const auto& c : cases) {
        setCount(0, 0, 10.0f, c.hz);
        p.BSpeakFrequencyZ = -1;  // the last band differs, so the choice changes band
        log.clear();
        choose(p);
        EXPECT_EQ(p.BSpeakFrequencyZ, c.band) << c.hz;
        EXPECT_EQ(p.selectedRowX, c.band) << c.hz;
        EXPECT_EQ(p.fileName, "tone" + std::to_string(c.band + 1) + ".wav") << c.hz;
        EXPECT_EQ(bandBoxes(p), std::vector<int>{c.band}) << c.hz;
        EXPECT_EQ(p.switchMirror(kFirstBandBox + c.band), 1);
        EXPECT_NE(log.text().find("BSpeakFrequencyZ!=BSpeakFrequency\n"), std::string::npos);
        EXPECT_EQ(p.movieStop, 0);
    }
}

TEST_F(Brain, TheSameBandAgainRestartsTheRowQuietlyAndKeepsTheBoxes) {
    AMSoundController& p = openFolder(rows(8));
    p.setUseBSON(1);
    // The first choice of a new player finds Eye, its start band: no change.
    log.clear();
    choose(p);
    EXPECT_EQ(log.text().find("BSpeakFrequencyZ!="), std::string::npos);
    EXPECT_EQ(p.selectedRowX, 0);
    EXPECT_TRUE(bandBoxes(p).empty());

    setCount(0, 0, 10.0f, 10.0f);
    choose(p);
    EXPECT_EQ(p.selectedRowX, 3);
    const auto first = p.gMovie;
    platform::RunLoop::main().advance(0.1);
    log.clear();
    choose(p);
    EXPECT_EQ(log.text().find("BSpeakFrequencyZ!="), std::string::npos);
    EXPECT_EQ(p.selectedRowX, 3);
    EXPECT_EQ(bandBoxes(p), std::vector<int>{3});
    // The same sound again, a new start.
    EXPECT_NE(p.gMovie, first);
    EXPECT_EQ(p.fileName, "tone4.wav");
    EXPECT_TRUE(p.gMovie->isPlaying());
    EXPECT_LT(p.gMovie->time(), 30);
}

TEST_F(Brain, ABandRowCountsFromTheCurrentBlock) {
    AMSoundController& p = openFolder(rows(20));
    SoundBlockX = 2;
    PlaySoundBlockX = 2;
    p.setUseBSON(1);
    p.ThetaLSlider_value = 2.7f;
    setCount(0, 0, 10.0f, 6.0f);
    choose(p);
    EXPECT_EQ(p.selectedRowX, 12);
    EXPECT_EQ(p.fileName, "tone13.wav");
    EXPECT_EQ(bandBoxes(p), std::vector<int>{2});
}

TEST_F(Brain, AutoNextWalksThroughTheCurrentBlock) {
    {
        AMSoundController& p = openFolder(rows(10));
        p.setSelectSoundNumber(1);
        p.selectedRowX = 9;
        choose(p);
        EXPECT_EQ(p.selectedRowX, 0);
        // A click on row 5 opens it; the next tick goes on to row 6.
        p.outlet.soundName->selectRow(5);
        p.tableViewSelectionDidChange(5);
        EXPECT_EQ(p.movieStop, 1);
        p.MovieSoundSelect();
        EXPECT_EQ(p.selectedRowX, 6);
        EXPECT_EQ(p.fileName, "tone7.wav");
    }
    AMSoundController& p = openFolder(rows(20));
    SoundBlockX = 2;
    PlaySoundBlockX = 2;
    p.setSelectSoundNumber(1);
    const struct { int from, to; } cases[] = {{3, 4}, {9, 10}, {10, 11}, {19, 10}, {25, 10}};
    for (const auto& c : cases) {
        p.selectedRowX = c.from;
        choose(p);
        EXPECT_EQ(p.selectedRowX, c.to) << c.from;
    }
}

TEST_F(Brain, RandomSelectDrawsWithinTheCurrentBlock) {
    AMSoundController& p = openFolder(rows(16));
    SoundBlockX = 4;
    PlaySoundBlockX = 3;
    p.setSelectSoundNumber(2);
    platform::quickDrawRandom().setSeed(4242);
    std::vector<int> drawn;
    for (int i = 0; i < 60; ++i) {
        choose(p);
        drawn.push_back(p.selectedRowX);
    }
    for (int k = 8; k <= 11; ++k) EXPECT_NE(std::find(drawn.begin(), drawn.end(), k), drawn.end()) << k;
    for (int row : drawn) EXPECT_TRUE(row >= 8 && row <= 11) << row;
    // The same seed draws the same rows.
    platform::quickDrawRandom().setSeed(4242);
    for (int i = 0; i < 60; ++i) {
        choose(p);
        EXPECT_EQ(p.selectedRowX, drawn[static_cast<size_t>(i)]);
    }
    // One row a block: always the block's base; none (3 rows, 4 blocks): row 0.
    for (const auto& [blocks, block, rowsInList, row] : {std::tuple{16, 2, 16, 1}, std::tuple{4, 3, 3, 0}}) {
        SoundBlockX = blocks;
        PlaySoundBlockX = block;
        p.RowsCountX = rowsInList;
        for (int i = 0; i < 5; ++i) {
            choose(p);
            EXPECT_EQ(p.selectedRowX, row);
        }
    }
}

TEST_F(Brain, RandomSelectOnASingleFileRestartsIt) {
    AMSoundController& p = openFile(rows(2)[1]);
    p.setSelectSoundNumber(2);
    platform::RunLoop::main().advance(0.1);
    const auto before = p.gMovie;
    choose(p);
    EXPECT_NE(p.gMovie, before);
    EXPECT_TRUE(p.gMovie && p.gMovie->isPlaying());
    EXPECT_NEAR(toneHzOf(play(0.1)), 400, 15);
}

TEST_F(Brain, NoRuleOnMakesNoChoiceButTheNameFollows) {
    AMSoundController& p = openFolder(rows(4));
    EXPECT_EQ(p.outlet.displayHeresoundName->stringValue(), "tone1.wav");
    const auto movie = p.gMovie;
    choose(p);
    EXPECT_EQ(p.movieStop, 1);
    EXPECT_EQ(p.gMovie, movie);
    p.fileName = "renamed";
    p.MovieSoundSelect();
    EXPECT_EQ(p.outlet.displayHeresoundName->stringValue(), "renamed");
}

TEST_F(Brain, TheRateFollowsTheSpeedSourceLessTheOffset) {
    AMSoundController& p = openFolder(rows(2));
    p.setSpeedBrainNumber(5);
    p.setSpeedPFCNumber(3);
    p.setSpeedControl(1);
    const struct {
        float level, offset, rate;
    } cases[] = {{32, 32, 0.01f}, {0, 32, -1.0f}, {96, 32, 2.0f}, {96, 64, 1.0f}, {48, 32, 0.5f}};
    for (const auto& c : cases) {
        setCount(5, 3, c.level);
        p.SpeedSlider_value = c.offset;
        p.MovieSpeedControl();
        EXPECT_FLOAT_EQ(p.outlet.movieViewObject->rate(), c.rate) << c.level << " " << c.offset;
        EXPECT_FLOAT_EQ(p.RateField()->floatValue(), c.rate);
        EXPECT_FLOAT_EQ(p.gMovie->rate(), c.rate);
    }
    // Off: the rate stays what it was set to last, 1.0 by the switch itself.
    p.setSpeedControl(0);
    setCount(5, 3, 0);
    p.MovieSpeedControl();
    EXPECT_FLOAT_EQ(p.outlet.movieViewObject->rate(), 1.0f);
}

TEST_F(Brain, TheVolumeFollowsTheVolumeSourceTimesTheGainUpTo128) {
    AMSoundController& p = openFolder(rows(2));
    p.setVolumeBrainNumber(2);
    p.setVolumePFCNumber(8);
    p.setVolumeControl(1);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        float level, gain;
        int volume;
    } cases[] = {{40, 2, 80},    {100, 2, 128}, {0, 2, 0},         {nan, 2, 0},
                 {20.9f, 1, 20}, {-10, 2, -20}, {-1e9f, 2, -32768}};
    for (const auto& c : cases) {
        setCount(2, 8, c.level);
        p.VolumeSlider_value = c.gain;
        p.MovieSoundVolumeControl();
        EXPECT_EQ(p.gMovie->volume(), c.volume) << c.level;
        EXPECT_EQ(p.ploopField()->stringValue(), std::to_string(c.volume));
    }
}

TEST_F(Brain, ASourceNoTableHoldsLeavesRateVolumeAndRowAlone) {
    AMSoundController& p = openFolder(rows(8));
    p.setSpeedControl(1);
    p.setVolumeControl(1);
    p.setUseBSON(1);
    setCount(0, 0, 64.0f, 25.0f);
    p.timerUpdate();  // a choice is due: row 6; rate 1.0, volume 128
    ASSERT_EQ(p.selectedRowX, 6);
    for (auto source : {&AMSoundController::setSpeedBrainNumberX, &AMSoundController::setVolumeBrainNumberX,
                        &AMSoundController::setRerizEreriNumberX})
        p.*source = 12;
    setCount(0, 0, 10.0f, 10.0f);
    p.timerUpdate();
    EXPECT_FLOAT_EQ(p.outlet.movieViewObject->rate(), 1.0f);
    EXPECT_EQ(p.gMovie->volume(), 128);
    // A due choice opens the row it had again.
    p.movieStop = 1;
    p.MovieSoundSelect();
    EXPECT_EQ(p.selectedRowX, 6);
    EXPECT_EQ(p.BSpeakFrequencyZ, 6);
    EXPECT_EQ(p.fileName, "tone7.wav");
    // A state past BS8 still lies in the tables (BS9..11 stay zero).
    p.setSpeedBrainNumberX = 0;
    p.setSpeedPFCNumberX = 11;
    p.MovieSpeedControl();
    EXPECT_FLOAT_EQ(p.outlet.movieViewObject->rate(), -1.0f);
    p.setSpeedPFCNumberX = 12;
    p.setSpeedBrainNumberX = -1;
    p.MovieSpeedControl();
    EXPECT_FLOAT_EQ(p.outlet.movieViewObject->rate(), -1.0f);
}

TEST_F(Brain, ABlockCountBelowOneCountsAsOne) {
    AMSoundController& p = openFolder(rows(10));
    SoundBlockX = 0;
    p.setSelectSoundNumber(1);
    p.selectedRowX = 9;
    choose(p);
    EXPECT_EQ(p.selectedRowX, 0);
    p.setSelectSoundNumber(2);
    choose(p);
    EXPECT_TRUE(p.selectedRowX >= 0 && p.selectedRowX <= 9);
    p.setBetaHSlider(6.5f);
    EXPECT_EQ(p.selectedRowX, 6);
    SoundBlockX = -3;
    EXPECT_EQ(p.rowsPerBlock(), 10);
    EXPECT_EQ(SoundBlockX, -3);
}

TEST_F(Brain, APopupIndexOutsideItsItemsSelectsNoneAndKeepsTheNumber) {
    AMSoundController& p = openFolder(rows(2));
    for (int k = 0; k < kPopups; ++k) {
        p.setPopupNumber(k, 15);
        EXPECT_EQ(p.popupNumber(k), 15) << kPopupTable[k].outlet;
        EXPECT_EQ(p.popupOutlet(k)->indexOfSelectedItem(), -1) << kPopupTable[k].outlet;
    }
    p.setPopupNumber(SoundPFC, 4);
    EXPECT_EQ(p.outlet.SoundPFC->titleOfSelectedItem(), "BS4");
}

TEST_F(Brain, TheTickRunsOnlyWhileItHasSomethingToDo) {
    AMSoundController& p = openFolder(rows(4));
    EXPECT_FALSE(p.hasTimer());
    EXPECT_FALSE(AMSoundController::sharedAMSoundController().hasTimer());
    const struct {
        void (AMSoundController::*set)(int);
        int on;
    } drivers[] = {{&AMSoundController::setSpeedControl, 1},
                   {&AMSoundController::setVolumeControl, 1},
                   {&AMSoundController::setUseBSON, 1},
                   {&AMSoundController::setSelectSoundNumber, 1},
                   {&AMSoundController::setSelectSoundNumber, 2}};
    for (const auto& d : drivers) {
        (p.*d.set)(d.on);
        EXPECT_TRUE(p.hasTimer());
        (p.*d.set)(0);
        p.setVolumeTimeSpeedControl(0);
        EXPECT_FALSE(p.hasTimer());
    }
    // Selection mode 3 and the state-only switches drive nothing.
    p.setSelectSoundNumber(3);
    p.setTimeControl(1);
    p.setRateON(1);
    EXPECT_FALSE(p.hasTimer());
    // Driven, the timer makes the choice: "Auto Next" after the first sound.
    p.setSelectSoundNumber(1);
    platform::RunLoop::main().advance(0.02);
    EXPECT_EQ(p.selectedRowX, 1);
    EXPECT_EQ(p.movieStop, 0);
    closePlayer(p);
}

}  // namespace
