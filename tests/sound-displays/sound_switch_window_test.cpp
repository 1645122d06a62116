// The sound switch window's life and its 0.3 s tick on the virtual clock: the opening with
// its defaults and place below the sound monitor, the live levels of the shown row, the rule
// pass over every row by that row's own codes with one-shot iTunes scripts, the start-
// speaking posts to open speech windows only, the speech windows' opening and closing
// scripts, and the close by notification.
#include "tests/sound-displays/sound_switch_fixture.h"

namespace {

const char* const kPlay = "tell application \"itunes\"\nplay\nend tell";
const char* const kPause = "tell application \"itunes\"\npause\nend tell";
const char* const kNext = "tell application \"itunes\"\n next track \nend tell";

class SoundSwitchWindowTest : public SoundSwitchTest {
  protected:
    static void code(int row, int n, int c) { SoundSWX[row][ssw::BrainSWModeX + n - 1].setI(c); }
    std::vector<std::string> sent() const { return scripts->texts(); }
    // A window on row 2, whose step counts nothing, so the levels stay as a test sets them.
    BezierView& openOnRowTwo() {
        BezierView& p = open();
        p.setBrainChannel(2);
        return p;
    }
};

}  // namespace

TEST_F(SoundSwitchWindowTest, AFreshLaunchOpensDefaultedBelowTheMonitor) {
    boundsSoundMonitorControlWindow = {100, 900, 636, 90};
    BezierView& p = open();
    ASSERT_NE(p.BSWindow, nullptr);
    EXPECT_TRUE(p.BSWindow->isVisible());
    EXPECT_EQ(p.BSWindow->title(), "Sound Brain-State Switch Panel");
    EXPECT_EQ(p.BSWindow->frame(), platform::NSMakeRect(100, 145, 639, 670));
    EXPECT_EQ(boundsSoundBSMixer[2], 639.0f);
    for (int row : {0, 1, 4}) EXPECT_EQ(SoundSWX[row][ssw::FHX + 7].f(), 15000.0f) << row;
    EXPECT_EQ(SoundSWX[2][ssw::FHX + 7].f(), 0.0f);
    EXPECT_EQ(WarningValueSoundBS[4][7], 32.0f);
    EXPECT_EQ(p.BrainChannel, 0);
    EXPECT_EQ(didsetReloadSW, 1);
    EXPECT_EQ(stopWindFunction.load(), 0);
    EXPECT_EQ(MainSoundScreenwidth, 1280);
    for (const char* line : {" MainSoundScreenwidth= 1280\n", " setSoundBSMaxVsliderSaveX= 1\n",
                             " setSoundBSMaxFsliderSaveX= 0\n"})
        EXPECT_NE(log.text().find(line), std::string::npos) << line;
    ASSERT_NE(p.timer, nullptr);
    EXPECT_TRUE(p.timer->isValid());
}

TEST_F(SoundSwitchWindowTest, ALoadedTableStaysWhenTheWindowOpens) {
    for (int row : {0, 1, 4}) SoundSWX[row][ssw::PLX].setF(1.25f);
    SoundSWX[1][ssw::BrainSWModeX].setI(5);
    SoundSWZ[0].setI(1);
    documentHooks().reloadSoundSW();  // what the reader does after "Xelo4SoundBS"
    BezierView& p = open();
    for (int row : {0, 1, 4}) EXPECT_EQ(SoundSWX[row][ssw::PLX].f(), 1.25f) << row;
    EXPECT_EQ(SoundSWX[0][ssw::FHX].f(), 0.0f);
    EXPECT_EQ(p.BrainChannel, 1);
    EXPECT_EQ(p.states[0].actionPopup->indexOfSelectedItem(), 5);
}

TEST_F(SoundSwitchWindowTest, TheTickShowsTheShownRowsLevels) {
    BezierView& p = open();
    // Row 2 is never counted: it shows what its counts hold (zero) while other rows are busy.
    setLive(0, 3, 50.0f);
    p.setBrainChannel(2);
    tick();
    for (const BSStateControls& s : p.states) {
        EXPECT_EQ(s.levelIndicator->doubleValue(), 0.0);
        EXPECT_EQ(s.liveField->stringValue(), "0");
    }
    // Row 4 shows the coherence counts, fresh from the step; the power table's row 4,
    // which nothing counts, is not what it shows.
    for (int n = 1; n <= 8; ++n) peakSoundSWfftCount[4][n][0].level = 7.0f;
    p.setBrainChannel(4);
    tick();
    for (int n = 1; n <= 8; ++n) {
        const float level = peakSoundSWcoherenceCount[4][n][0].level;
        EXPECT_EQ(p.states[n - 1].levelIndicator->doubleValue(), level) << n;
        EXPECT_NE(level, 7.0f);
    }
    // The warning marks follow the shown row.
    WarningValueSoundBS[4][2] = 21.0f;
    tick();
    EXPECT_EQ(p.states[2].levelIndicator->warningValue(), 21.0);
}

TEST_F(SoundSwitchWindowTest, RulesFireStrictlyAboveTheirThresholdOncePerCommand) {
    struct Case {
        const char* name;
        int code;
        float live, warning;
        std::vector<std::string> scripts;
    };
    const Case cases[] = {
        {"play when max at 64", 1, 64.0f, 0.0f, {kPlay}},
        {"max needs more than 63", 1, 63.0f, 0.0f, {}},
        {"pause over warning 32 at 33", 4, 33.0f, 32.0f, {kPause}},
        {"pause over warning 32 at 32", 4, 32.0f, 32.0f, {}},
        {"play over warning", 2, 40.0f, 32.0f, {kPlay}},
        {"pause when max", 3, 64.0f, 70.0f, {kPause}},
        {"next when max", 5, 64.0f, 0.0f, {kNext}},
        {"next over warning", 6, 10.0f, 9.0f, {kNext}},
        {"code 0 does nothing", 0, 64.0f, 0.0f, {}},
        {"an unknown code does nothing", 13, 64.0f, 0.0f, {}},
    };
    BezierView& p = openOnRowTwo();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scripts->clear();
        for (int& g : p.playerGate) g = 0;
        code(0, 1, c.code);
        WarningValueSoundBS[0][0] = c.warning;
        setLive(0, 1, c.live);
        tick();
        EXPECT_EQ(sent(), c.scripts);
        // A level that stays over its threshold sends nothing more.
        tick(3);
        EXPECT_EQ(sent(), c.scripts);
    }
}

TEST_F(SoundSwitchWindowTest, APlayRunsAgainOnlyAfterAnotherCommandRan) {
    openOnRowTwo();
    code(0, 1, 1);
    setLive(0, 1, 64.0f);
    tick(5);  // no hold: the gate stays shut as long as nothing else runs
    EXPECT_EQ(sent(), std::vector<std::string>{kPlay});
    code(1, 2, 4);
    WarningValueSoundBS[1][1] = 10.0f;
    setLive(1, 2, 20.0f);
    tick();
    EXPECT_EQ(sent(), (std::vector<std::string>{kPlay, kPause}));
    // The pause opened the play gate and the play the pause gate: both run each tick now.
    tick();
    EXPECT_EQ(sent(), (std::vector<std::string>{kPlay, kPause, kPlay, kPause}));
    EXPECT_EQ(log.text().find("playiTune"), std::string::npos);
}

TEST_F(SoundSwitchWindowTest, EachRowActsByItsOwnCodesAndWarningLevels) {
    BezierView& p = openOnRowTwo();
    // The shown row 2 plays at any level over 0; rows 0 and 1 carry no codes.
    code(2, 1, 2);
    WarningValueSoundBS[2][0] = 0.0f;
    setLive(0, 1, 64.0f);
    setLive(1, 1, 64.0f);
    tick();
    EXPECT_TRUE(sent().empty());
    // Row 1's own pause with its own warning level fires on row 1's level only.
    code(1, 1, 4);
    WarningValueSoundBS[1][0] = 50.0f;
    setLive(1, 1, 40.0f);
    tick();
    EXPECT_TRUE(sent().empty());
    setLive(1, 1, 51.0f);
    tick();
    EXPECT_EQ(sent(), std::vector<std::string>{kPause});
    EXPECT_EQ(p.BrainChannel, 2);
}

TEST_F(SoundSwitchWindowTest, WhenMaxMeansEveryCountedRowAtACoarserResolution) {
    BezierView& p = openOnRowTwo();
    p.setBSMAxTotalCount(8);  // 32 rows
    ASSERT_EQ(maxSoundBScount.load(), 32);
    code(0, 1, 1);
    setLive(0, 1, 31.0f);
    tick();
    EXPECT_TRUE(sent().empty());
    setLive(0, 1, 32.0f);
    tick();
    EXPECT_EQ(sent(), std::vector<std::string>{kPlay});
}

TEST_F(SoundSwitchWindowTest, SpeechIsAskedOnceUntilItEndsAndOnlyOfAnOpenWindow) {
    openOnRowTwo();
    auto posts = count("didchangeStartSpeakingNotificationBS3sound");
    code(0, 3, 8);
    WarningValueSoundBS[0][2] = 32.0f;
    setLive(0, 3, 40.0f);
    // Window 3 closed: no post, and no flag that nothing would lower.
    tick(2);
    EXPECT_EQ(*posts, 0);
    EXPECT_EQ(startSpeakingBSsound[3].load(), 0);
    MainMenuSpeechBSsoundwindow[3] = 1;
    tick();
    EXPECT_EQ(*posts, 1);
    EXPECT_EQ(startSpeakingBSsound[3].load(), 1);
    tick(3);
    EXPECT_EQ(*posts, 1);
    startSpeakingBSsound[3] = 0;  // the speech window finished speaking
    tick();
    EXPECT_EQ(*posts, 2);
    // Code 7 speaks when max; a level of 64 is over the 63 of the full resolution.
    startSpeakingBSsound[3] = 0;
    code(0, 3, 7);
    setLive(0, 3, 63.0f);
    tick();
    EXPECT_EQ(*posts, 2);
    setLive(0, 3, 64.0f);
    tick();
    EXPECT_EQ(*posts, 3);
    EXPECT_TRUE(sent().empty());
}

TEST_F(SoundSwitchWindowTest, SpeechWindowsOpenInOrderAndCloseByTheirTitles) {
    int built = 0;
    for (int n = 1; n <= 3; ++n)
        platform::InterfaceRegistry::shared().add("MainMenuSpeechBS" + std::to_string(n) + "sound",
                                                  [&built] { ++built; });
    BezierView& p = open();
    p.OpenSpeech(nullptr);
    EXPECT_EQ(built, 3);
    for (int n = 1; n <= 8; ++n) EXPECT_EQ(MainMenuSpeechBSsoundwindow[n], n <= 3 ? 1 : 0) << n;
    EXPECT_NE(log.text().find("Failed to load MainMenuSpeech.nib"), std::string::npos);
    EXPECT_NE(log.text().find("MainMenuSpeechBS8soundwindow 0\n"), std::string::npos);
    MainMenuSpeechBSsoundwindow[6] = 1;
    p.RePositionSpeech(nullptr);
    std::vector<std::string> expected;
    for (int n : {1, 2, 3, 6})
        expected.push_back(
            "tell application \"Xelo\"\ntry\nclose the window \"RerizEreri BS Mixer Speech Synthesizer "
            "Window " +
            std::to_string(n) + "\"\nend try\nend tell");
    EXPECT_EQ(sent(), expected);
    for (int n = 1; n <= 8; ++n) EXPECT_EQ(MainMenuSpeechBSsoundwindow[n], 0) << n;
    for (int n = 1; n <= 3; ++n)
        platform::InterfaceRegistry::shared().remove("MainMenuSpeechBS" + std::to_string(n) + "sound");
}

TEST_F(SoundSwitchWindowTest, TheCloseNotificationClosesTheWindowAndStopsTheTick) {
    BezierView& p = open();
    platform::Window* w = p.BSWindow;
    w->setFrame(platform::NSMakeRect(30, 40, 639, 670));
    EXPECT_EQ(boundsSoundBSMixer[0], 30.0f);
    auto timer = p.timer;
    platform::NotificationCenter::defaultCenter().post(SoundBSMixerCloseWindowNotification);
    EXPECT_FALSE(w->isOpen());
    EXPECT_FALSE(timer->isValid());
    advance(0.01);
    EXPECT_TRUE(openSoundSwitchWindows().empty());
    // The shared instance and a second window are separate from the EEG panels.
    EXPECT_TRUE(openSwitchPanels().empty());
}
