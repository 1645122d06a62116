// The sound instance's brain-state switch panel on the virtual clock: the shown row's codes
// and warning levels act on every row's levels, iTunes only with its blank-spaced track
// commands, gates re-opened only by another command, sliders that set only the warning.
#include "tests/instances/edition_scope.h"
#include "tests/switch-panel/fixture.h"

namespace {

const char* const kPlay = "tell application \"itunes\"\nplay\nend tell";
const char* const kPause = "tell application \"itunes\"\npause\nend tell";
const char* const kNext = "tell application \"itunes\"\n next track \nend tell";
const char* const kPrevious = "tell application \"itunes\"\n previous track \nend tell";
const char* const kBack = "tell application \"itunes\"\n back track \nend tell";

using Texts = std::vector<std::string>;

class InstanceSwitchPanelTest : public SwitchPanelTest {
  protected:
    static void code(int row, int n, int c) { brainSWX[row][bsw::BrainSWModeX + n - 1].setI(c); }
    Texts sent() const { return scripts->texts(); }
    // Constructed before the fixture's set-up opens anything.
    EditionScope edition{instances::Build::xelosoundC};
};

}  // namespace

TEST_F(InstanceSwitchPanelTest, TheShownRowsCodesActOnEveryRowsLevels) {
    BezierView& p = open();
    ASSERT_EQ(p.BrainChannel, 0);
    code(0, 2, 1);  // play when max, on row 0 only
    setLive(5, 2, 63.0f);  // a coherence pair's level at the threshold: nothing
    tick();
    EXPECT_EQ(sent(), Texts{});
    setLive(5, 2, 63.5f);
    tick(3);  // the gate holds: once
    EXPECT_EQ(sent(), Texts{kPlay});

    // A code stored on another row does nothing while row 0 is shown...
    scripts->clear();
    setLive(5, 2, 0.0f);
    code(3, 4, 3);  // pause when max, on row 3
    setLive(7, 4, 64.0f);
    tick();
    EXPECT_EQ(sent(), Texts{});
    // ...and acts on every row once that row is shown; its warning levels too.
    p.setBrainChannel(3);
    tick();
    EXPECT_EQ(sent(), Texts{kPause});
    scripts->clear();
    code(3, 4, 0);
    code(3, 6, 6);  // next over the warning level of row 3
    WarningValueBS[3][5] = 10.0f;
    WarningValueBS[9][5] = 90.0f;  // row 9's own level is not the one that counts
    setLive(9, 6, 10.0f);          // equal: nothing
    tick();
    EXPECT_EQ(sent(), Texts{});
    setLive(9, 6, 10.5f);
    tick();
    EXPECT_EQ(sent(), Texts{kNext});
}

TEST_F(InstanceSwitchPanelTest, AGateOpensOnlyByAnotherCommand) {
    BezierView& p = open();
    p.NextTrackiTune(0);
    p.NextTrackiTune(0);
    EXPECT_EQ(sent(), (Texts{kNext}));
    tick(40);  // no tick count re-opens it
    p.NextTrackiTune(0);
    EXPECT_EQ(sent(), (Texts{kNext}));
    p.PlayiTune(0);
    p.NextTrackiTune(0);
    EXPECT_EQ(sent(), (Texts{kNext, kPlay, kNext}));
    // Previous and back track are never held and open every gate; "playiTune" is printed
    // on every call, sent or held.
    scripts->clear();
    p.PlayiTune(0);
    p.PlayiTune(0);
    p.PreviousTrackiTune(0);
    p.PlayiTune(0);
    p.BackTrackiTune(0);
    p.BackTrackiTune(0);
    EXPECT_EQ(sent(), (Texts{kPlay, kPrevious, kPlay, kBack, kBack}));
    for (int g : p.playerGate) EXPECT_EQ(g, 0);
    size_t prints = 0;
    for (size_t at = log.text().find("playiTune\n"); at != std::string::npos;
         at = log.text().find("playiTune\n", at + 1))
        ++prints;
    EXPECT_EQ(prints, 4u);
    EXPECT_NE(log.text().find("BackTrackiTune\n"), std::string::npos);
}

TEST_F(InstanceSwitchPanelTest, WithScriptsOffTheGatesMoveAndNothingIsSent) {
    BezierView& p = open();
    AppleScriptON = 0;
    p.PauseiTune(0);
    EXPECT_EQ(p.playerGate[1], 1);
    p.PlayiTune(0);
    EXPECT_EQ(p.playerGate[0], 1);
    EXPECT_EQ(p.playerGate[1], 0);
    EXPECT_EQ(sent(), Texts{});
    AppleScriptON = 1;
}

TEST_F(InstanceSwitchPanelTest, ASliderOnCodeZeroSetsOnlyTheWarningLevel) {
    BezierView& p = open();
    code(0, 3, 0);
    setLive(0, 3, 12.0f);
    moveSlider(p.states[2].warningSlider, 40.0);
    EXPECT_FLOAT_EQ(WarningValueBS[0][2], 40.0f);
    EXPECT_FLOAT_EQ(peakSWfftCount[0][3][0].level, 12.0f);
    tick();
    EXPECT_DOUBLE_EQ(p.states[2].levelIndicator->warningValue(), 40.0);
    EXPECT_DOUBLE_EQ(p.states[2].levelIndicator->doubleValue(), 12.0);
}

TEST(InstanceSwitchPanelEdition, TheMainBuildKeepsItsOwnPanel) {
    {
        EditionScope c(instances::Build::xelosoundC);
        EXPECT_TRUE(eegBezierProfile().actsByShownRow);
        EXPECT_EQ(eegBezierProfile().playerChoice, nullptr);
    }
    EXPECT_EQ(&eegBezierProfile(), &mainEEGBezierProfile());
    EXPECT_FALSE(eegBezierProfile().actsByShownRow);
    EXPECT_TRUE(eegBezierProfile().warningSliderDrivesLevel);
}
