// The switch panel's 0.3 s tick on the virtual clock: the rule pass over all rows, the
// player scripts with their gates and hold, and the start-speaking requests.
#include <cmath>

#include "tests/switch-panel/fixture.h"

namespace {

const char* const kPlay = "tell application \"itunes\"\nplay\nend tell";
const char* const kPause = "tell application \"itunes\"\npause\nend tell";
const char* const kNext = "tell application \"itunes\"\nnext track \nend tell";
const char* const kVlcPlay = "tell application \"VLC\"\nplay\nend tell";
const char* const kVlcStop = "tell application \"VLC\"\nstop\nend tell";
const char* const kVlcNext = "tell application \"VLC\"\nnext\nend tell";

class SwitchPanelActionsTest : public SwitchPanelTest {
  protected:
    static void code(int row, int n, int c) { brainSWX[row][bsw::BrainSWModeX + n - 1].setI(c); }
    std::vector<std::string> sent() const { return scripts->texts(); }
};

}  // namespace

TEST_F(SwitchPanelActionsTest, RulesFireOnlyStrictlyAboveTheirThreshold) {
    struct Case {
        const char* name;
        int code;
        float live, warning;
        std::vector<std::string> scripts;
    };
    const Case cases[] = {
        {"equal to the warning level", 2, 32.0f, 32.0f, {}},
        {"just above the warning level", 2, 32.01f, 32.0f, {kPlay}},
        {"not a number", 2, std::nanf(""), 32.0f, {}},
        {"max at 63", 1, 63.0f, 0.0f, {}},
        {"above max", 1, 63.5f, 100.0f, {kPlay}},
        {"pause over warning", 4, 40.0f, 32.0f, {kPause}},
        {"pause at max", 3, 64.0f, 32.0f, {kPause}},
        {"next over warning", 6, 40.0f, 32.0f, {kNext}},
        {"next at max", 5, 64.0f, 70.0f, {kNext}},
        {"code 0 does nothing", 0, 64.0f, 0.0f, {}},
        {"an unknown code does nothing", 13, 64.0f, 0.0f, {}},
        {"a negative code does nothing", -2, 64.0f, 0.0f, {}},
    };
    BezierView& p = open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scripts->clear();
        for (int& g : p.playerGate) g = 0;
        code(3, 5, c.code);  // a row the panel does not show acts too
        WarningValueBS[3][4] = c.warning;
        setLive(3, 5, c.live);
        tick();
        EXPECT_EQ(sent(), c.scripts);
        code(3, 5, 0);
    }
}

TEST_F(SwitchPanelActionsTest, TwoStatesAboveMaxInOneTickSendOnePlay) {
    open();
    code(0, 1, 1);
    code(6, 8, 1);
    setLive(0, 1, 64.0f);
    setLive(6, 8, 64.0f);
    tick();
    EXPECT_EQ(sent(), std::vector<std::string>{kPlay});
    EXPECT_NE(log.text().find("playiTune\n"), std::string::npos);
}

TEST_F(SwitchPanelActionsTest, PauseInTheSameTickClearsThePlayGate) {
    BezierView& p = open();
    code(0, 1, 1);
    code(0, 2, 3);
    setLive(0, 1, 64.0f);
    setLive(0, 2, 64.0f);
    tick();
    EXPECT_EQ(sent(), (std::vector<std::string>{kPlay, kPause}));
    EXPECT_EQ(p.playerGate[0], 0);
    EXPECT_EQ(p.playerGate[1], 1);
    tick();
    EXPECT_EQ(sent(), (std::vector<std::string>{kPlay, kPause, kPlay, kPause}));
}

TEST_F(SwitchPanelActionsTest, PlayerChoiceOtherThanZeroSpeaksToVlc) {
    BezierView& p = open();
    p.setApp->performClick();
    EXPECT_EQ(SetAppX, 1);
    for (int n : {1, 2, 3}) code(2, n, 2 * n);
    for (int n : {1, 2, 3}) setLive(2, n, 50.0f);
    tick();
    EXPECT_EQ(sent(), (std::vector<std::string>{kVlcPlay, kVlcStop, kVlcNext}));
}

TEST_F(SwitchPanelActionsTest, ACommandIsHeldForSixteenTicks) {
    open();
    code(0, 4, 2);
    tick(9);
    setLive(0, 4, 40.0f);
    tick();  // tick 10 sends
    ASSERT_EQ(scripts->count(), 1u);
    tick(15);  // ticks 11..25 hold it
    EXPECT_EQ(scripts->count(), 1u);
    EXPECT_EQ(PlayCount, 0);
    tick();  // tick 26 sends again
    EXPECT_EQ(scripts->count(), 2u);
    EXPECT_EQ(PlayCount, 1);
}

TEST_F(SwitchPanelActionsTest, ARefusedScriptLeavesTheGateSet) {
    BezierView& p = open();
    AppleScriptON = 0;  // the runner then answers -50 and runs nothing
    code(0, 1, 1);
    setLive(0, 1, 64.0f);
    tick();
    EXPECT_EQ(scripts->count(), 0u);
    EXPECT_EQ(p.playerGate[0], 1);
    EXPECT_NE(log.text().find("playiTune\n"), std::string::npos);
}

TEST_F(SwitchPanelActionsTest, SpeakingIsAskedOnceOfAnOpenSpeechWindow) {
    open();
    auto bs3 = count("didchangeStartSpeakingNotificationBS3");
    code(9, 3, 8);
    WarningValueBS[9][2] = 20.0f;
    setLive(9, 3, 30.0f);
    // No speech window for BS3: nothing posted and no flag left up.
    tick();
    EXPECT_EQ(*bs3, 0);
    EXPECT_EQ(startSpeakingBS[3].load(), 0);
    MainMenuSpeechBSwindow[3] = 1;
    tick();
    EXPECT_EQ(*bs3, 1);
    EXPECT_EQ(startSpeakingBS[3].load(), 1);
    tick(3);
    EXPECT_EQ(*bs3, 1);  // waits until the window has spoken
    startSpeakingBS[3] = 0;
    tick();
    EXPECT_EQ(*bs3, 2);
    // Codes 7, 9 and 11 use the constant 63.
    code(9, 3, 11);
    startSpeakingBS[3] = 0;
    tick();
    EXPECT_EQ(*bs3, 2);
    setLive(9, 3, 63.5f);
    tick();
    EXPECT_EQ(*bs3, 3);
    EXPECT_TRUE(scripts->texts().empty());
}

TEST_F(SwitchPanelActionsTest, TickShowsLiveValuesPostsAndReleasesTheAnalysis) {
    BezierView& p = open();
    EXPECT_EQ(stopWindFunction.load(), 1);
    p.setBrainChannel(4);
    auto storage = count(didchangeupdateDataStorageHMNotification);
    setLive(4, 6, 12.5f);
    tick();
    EXPECT_EQ(stopWindFunction.load(), 0);
    EXPECT_EQ(*storage, 1);
    EXPECT_DOUBLE_EQ(p.states[5].levelIndicator->doubleValue(), 12.5);
    EXPECT_EQ(p.states[5].liveField->stringValue(), "12.5");
    tick(2);
    EXPECT_EQ(*storage, 3);
}
