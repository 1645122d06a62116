// What the phone's values do on the desktop: the set and release handlers, the command
// channel, the music player's scripts and gates, the throttled peak and the brain-state
// refresh.
#include <algorithm>
#include <chrono>
#include <condition_variable>

#include "desktop/acquisition/globals.h"
#include "desktop/brainstate/globals.h"
#include "desktop/output/globals.h"
#include "platform/appkit/controls.h"
#include "tests/network/panel_fixture.h"

using C = AMSoundControllerX;

TEST_F(PanelTest, BandValuesAreDividedByTheGainOnTheWayInAndMultipliedOnTheWayOut) {
    ASSERT_TRUE(openWindow());
    link->setUseBSON(0);
    ASSERT_EQ(BSoutGain, 0.25f);
    set(1, 200);
    EXPECT_EQ(link->panel.bandSliders[0]->doubleValue(), 800.0);
    EXPECT_EQ(EyedeltaLSlider_valueX, 800.0f);
    EXPECT_EQ(link->EyedeltaLSlider_value, 800.0f);
    EXPECT_EQ(link->frameState(1), 1);

    // The user moves another slider to 800: its link value is 200, and it alone is framed.
    link->panel.bandSliders[4]->setDoubleValue(800);
    link->bandSliderAction(5, link->panel.bandSliders[4]);
    EXPECT_EQ(bY[4], 200);
    EXPECT_EQ(AlphaLSlider_valueX, 800.0f);
    for (int k = 1; k <= 8; ++k) EXPECT_EQ(link->frameState(k), k == 5 ? 1 : 0) << "band " << k;
}

TEST_F(PanelTest, BandLevelsArePublishedByModeAndRow) {
    ASSERT_TRUE(openWindow());
    struct Case {
        int bandMode, A, B, band;
        const char* symbol;  // "" publishes nothing
    };
    const Case cases[] = {
        {2, 0, 1, 3, ""},      {3, 0, 1, 3, "BS3V1"}, {5, 1, 2, 8, "BS8V6"}, {3, 1, 2, 8, "BS8V6"},
        {3, 1, -1, 8, ""},     {3, 0, 4, 2, ""},      {3, 1, 5, 1, "BS1V9"}, {4, 1, 6, 1, ""},
        {3, 2, 2, 4, "BS4V2"},  // a row group above 1 counts as 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.bandMode << " A " << c.A << " B " << c.B);
        ABCiPhoneX = c.bandMode;
        BSModeA = c.A;
        BSModeB = c.B;
        levels.clear();
        set(c.band, 77);
        EXPECT_EQ(link->bandValue(c.band), 77.0f) << "the slider moves in every mode";
        const auto all = levels.levels();
        if (*c.symbol) {
            ASSERT_EQ(all.size(), 1u);
            EXPECT_EQ(all[0].first, c.symbol);
            EXPECT_EQ(all[0].second, 77.0);
        } else {
            EXPECT_TRUE(all.empty());
        }
        bY[c.band - 1] = 0;
    }
}

// What three records from a peer did while the terminal said levels were off: a band level,
// a peak and command 83 (the music player's volume control on). Each now goes out only as
// the publisher's own switches let it.
TEST_F(PanelTest, TheLinksLevelsAndCommandsFollowThePublishingSwitches) {
    ASSERT_TRUE(openWindow());
    auto fromThePhone = [&] {
        ABCiPhoneX = 3;
        BSModeA = 0;
        BSModeB = 1;  // row 1: band 1 is "BS1V1"
        set(1, 40);
        set(9, 50);
        set(13, 83);
        tick(0.5);  // the peak's turn comes
    };
    struct Case {
        const char* what;
        void (*switches)();
        std::vector<std::string> posted;
        int volumeControl;
    };
    const Case cases[] = {
        {"publishing off", [] { switchPublishing(0); }, {}, 0},
        {"publishing on, the peak and row 1's BS1 switches off",
         [] {
             switchPublishing(1);
             LRVX = 0;
             BSXA[1][1] = 0;
         },
         {"peak2LV"},
         1},
        {"everything on", [] { switchPublishing(1); }, {"BS1V1", "peak2LV", "peakLV"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        link->setVolumeControl(0);
        c.switches();
        levels.clear();
        fromThePhone();
        std::vector<std::string> posted;
        for (const auto& [symbol, level] : levels.levels()) posted.push_back(symbol);
        std::sort(posted.begin(), posted.end());
        EXPECT_EQ(posted, c.posted);
        EXPECT_EQ(SoundControlX, c.volumeControl);
        EXPECT_EQ(link->bandValue(1), 40.0f) << "the panel moves whatever is published";
    }
}

TEST_F(PanelTest, AReleaseSwitchesItsFrameButtonOffOnce) {
    ASSERT_TRUE(openWindow());
    set(4, 10);
    EXPECT_EQ(link->frameState(4), 1);
    EXPECT_EQ(link->panel.frameButtons[3]->state(), 1);
    release(4);
    EXPECT_EQ(link->frameState(4), 0);
    EXPECT_EQ(buY[3], 0);
    // A second release finds the button off; one the handler has already taken does nothing.
    link->setFrameButton(4, 1);
    platform::NotificationCenter::defaultCenter().post(phonelink::kUnselectNotificationNames[3], this);
    EXPECT_EQ(link->frameState(4), 1) << "no release pending";
    release(12);  // releases of 9..15 do nothing
    EXPECT_EQ(buY[11], 1);
}

TEST_F(PanelTest, ARepeatedRotationMovesOnceAndPublishesOnlyInItsModes) {
    ASSERT_TRUE(openWindow());
    XYZiPhoneX = 2;
    set(10, 100);
    EXPECT_EQ(link->panel.rotationSliders[0]->doubleValue(), 100.0);
    EXPECT_EQ(XSlider_valueX, 100.0f);
    EXPECT_EQ(bYXbak, 100);
    EXPECT_TRUE(levels.of("peakRV").empty());
    link->setXSlider(50);  // moved by hand meanwhile
    set(10, 100);
    EXPECT_EQ(link->panel.rotationSliders[0]->doubleValue(), 50.0) << "the same value again moves nothing";

    XYZiPhoneX = 3;
    set(11, 30);
    set(12, 240);
    EXPECT_EQ(YSlider_valueX, 30.0f);
    EXPECT_EQ(ZSlider_valueX, 240.0f);
    EXPECT_EQ(levels.of("peakLF"), std::vector<double>{30});
    EXPECT_EQ(levels.of("peakRF"), std::vector<double>{240});

    // The panel's own rotation slider publishes whatever the mode and leaves the back-up alone.
    XYZiPhoneX = 0;
    link->panel.rotationSliders[2]->setDoubleValue(12.7);
    link->rotationSliderAction(C::Rotation::Z, link->panel.rotationSliders[2]);
    EXPECT_EQ(bY[11], 12);
    EXPECT_EQ(levels.of("peakRF"), (std::vector<double>{240, 12}));
    EXPECT_EQ(bYZbak, 240);
}

TEST_F(PanelTest, CommandChannelDrivesButtonsPopupsAndSwitches) {
    ASSERT_TRUE(openWindow());
    PostCounter drawer("needtoggleDrawerNotification");
    auto* left = link->movieWindow->drawers().front().get();
    ASSERT_FALSE(left->isOpen());

    set(13, 5);  // "Menu": the drawer, no command
    EXPECT_EQ(drawer.count, 1);
    EXPECT_TRUE(left->isOpen());
    EXPECT_EQ(link->panel.popups[size_t(C::Popup::SpeedPFC)]->titleOfSelectedItem(), "Menu");
    EXPECT_EQ(levels.of("peak2LV"), std::vector<double>{5});

    set(13, 4);
    EXPECT_EQ(link->panel.playButton->state(), 1);
    set(13, 20);
    EXPECT_EQ(link->panel.playButton->state(), 0) << "every code switches the transport buttons off first";
    EXPECT_EQ(link->popupNumber(C::Popup::RerizEreri), 4);
    EXPECT_EQ(link->panel.popups[size_t(C::Popup::RerizEreri)]->indexOfSelectedItem(), 4);
    set(13, 50);
    EXPECT_EQ(XYZiPhoneX, 2);
    EXPECT_EQ(link->panel.popups[size_t(C::Popup::SoundPFC)]->titleOfSelectedItem(),
              "WaterfallBS X, Y Rotation");
    set(13, 36);
    EXPECT_EQ(ABCiPhoneX, 4);
    link->setUseBSON(0);
    set(13, 81);
    EXPECT_EQ(UseBSONX, 1);
    EXPECT_EQ(BSoutGain, 1.0f);
    EXPECT_EQ(link->panel.switches[size_t(C::Switch::UseBSON)]->state(), 1);
    set(13, 83);
    EXPECT_EQ(SoundControlX, 1);
    set(13, 85);
    EXPECT_EQ(sendToIphoneX.load(), 1);
    set(13, 84);
    set(13, 200);  // nothing beyond 95
    EXPECT_EQ(sendToIphoneX.load(), 0);
    EXPECT_TRUE(scripts().empty()) << "no command code ran a music-player command";
}

TEST_F(PanelTest, APopupIndexBeyondItsListIsKeptButSelectsNothing) {
    ASSERT_TRUE(openWindow());
    set(13, 18);
    set(13, 31);  // channel 15: kept, the shown channel stays
    EXPECT_EQ(link->popupNumber(C::Popup::RerizEreri), 15);
    EXPECT_EQ(link->panel.popups[size_t(C::Popup::RerizEreri)]->indexOfSelectedItem(), 2);
    set(13, 47);  // band mode 15
    EXPECT_EQ(ABCiPhoneX, 15);
    EXPECT_EQ(link->panel.popups[size_t(C::Popup::VolumePFC)]->indexOfSelectedItem(), 5);
    SoundControlX = 1;
    set(13, 79);  // command 15: none
    EXPECT_EQ(link->popupNumber(C::Popup::SpeedPFC), 15);
    set(13, 14);
    EXPECT_TRUE(scripts().empty());
    // A text record's row -1 leaves the channel popup with no selection.
    BSModeA = 0;
    BSModeB = -1;
    link->needUpdateselectChannel();
    EXPECT_EQ(link->panel.popups[size_t(C::Popup::RerizEreri)]->indexOfSelectedItem(), -1);
    BSModeA = 2;
    BSModeB = 3;  // 11: entry 0
    link->needUpdateselectChannel();
    EXPECT_EQ(link->popupNumber(C::Popup::RerizEreri), 0);
}

TEST_F(PanelTest, MusicPlayerScriptsTheirGatesAndTheVolumeSteps) {
    ASSERT_TRUE(openWindow());
    SoundControlX = 1;
    for (int n = 0; n < 3; ++n) set(13, 0);  // Volume Up
    EXPECT_EQ(scripts(),
              (std::vector<std::string>{itunes("set sound volume to 50"), itunes("set sound volume to 60"),
                                        itunes("set sound volume to 70")}));
    EXPECT_EQ(VolumeDowniTuneX, 8);
    runner->clear();
    VolumeDowniTuneX = 0;
    for (int n = 0; n < 11; ++n) set(13, 1);  // Volume Down
    EXPECT_EQ(scripts(), std::vector<std::string>(11, itunes("set sound volume to 0")));
    EXPECT_EQ(VolumeDowniTuneX, 0);

    runner->clear();
    for (int code : {4, 4, 7, 4, 3, 3, 2, 6, 6}) set(13, code);
    EXPECT_EQ(scripts(), (std::vector<std::string>{itunes("play"), itunes("pause"), itunes("play"),
                                                   itunes(" next track "), itunes(" next track "),
                                                   itunes(" previous track "), itunes(" back track "),
                                                   itunes(" back track ")}));
    EXPECT_EQ(count("BackTrackiTune\n"), 2u);

    // With scripting switched off nothing runs, and the gates move all the same.
    runner->clear();
    AppleScriptON = 0;
    set(13, 4);
    ASSERT_TRUE(phonelink::PlayerScriptQueue::shared().waitIdle());
    AppleScriptON = 1;
    set(13, 4);
    EXPECT_TRUE(scripts().empty());
    EXPECT_EQ(link->playerGates().gate(phonelink::PlayerCommand::Play), 1);
}

TEST_F(PanelTest, PeakRecordsArePublishedAtMostEveryThirdOfASecondWithoutWaiting) {
    ASSERT_TRUE(openWindow());
    const auto start = std::chrono::steady_clock::now();
    for (int n = 0; n < 100; ++n) {
        set(9, n + 1);
        tick(0.001);
    }
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(took, 0.25) << "no record waits for the publication";
    EXPECT_EQ(levels.of("peakLV"), std::vector<double>{1});
    tick(0.25);
    EXPECT_EQ(levels.of("peakLV"), (std::vector<double>{1, 100}))
        << "the newest value, a third of a second later";
    tick(1.0);
    EXPECT_EQ(levels.of("peakLV").size(), 2u);
    set(9, 7);
    EXPECT_EQ(levels.of("peakLV"), (std::vector<double>{1, 100, 7})) << "after a quiet spell at once";
}

TEST_F(PanelTest, AFloodOfCommandsToASilentPlayerNeverHoldsTheMainLoop) {
    ASSERT_TRUE(openWindow());
    SoundControlX = 1;
    std::mutex m;
    std::condition_variable cv;
    bool answer = false;
    runner->setResponder([&](std::string_view) {
        std::unique_lock lock(m);
        cv.wait(lock, [&] { return answer; });
        return 0;
    });
    const auto start = std::chrono::steady_clock::now();
    for (int n = 0; n < 200; ++n) set(13, n % 2 ? 7 : 4);  // play, stop, play, ...
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(took, 0.5);
    EXPECT_LE(phonelink::PlayerScriptQueue::shared().waiting(), phonelink::PlayerScriptQueue::kCapacity);
    EXPECT_GT(phonelink::PlayerScriptQueue::shared().dropped(), 0u);
    {
        std::lock_guard lock(m);
        answer = true;
    }
    cv.notify_all();
    const auto ran = scripts();
    EXPECT_LE(ran.size(), phonelink::PlayerScriptQueue::kCapacity + 1);
    EXPECT_EQ(ran.back(), itunes("pause")) << "the newest commands are the ones kept";
}

TEST_F(PanelTest, RefreshFeedsTheLiveBrainStatesIntoTheBands) {
    ASSERT_TRUE(openWindow());
    tick(0.3);
    BSModeA = 0;
    BSModeB = 1;
    setPauseX = 1;  // the step leaves the counts as set here
    for (int k = 1; k <= 8; ++k) peakSWfftCount[1][k][0].level = 10.0f * k + 0.7f;
    PostCounter band3("needUpdateselectNO3imageNotification");
    link->setSpeedControl(1);
    link->needUpdateBSfromOutsideforSilder();
    EXPECT_EQ(bYY[2], 30);
    EXPECT_EQ(bY[2], 30);
    EXPECT_EQ(band3.count, 1);
    EXPECT_EQ(ThetaLSlider_valueX, 30.0f);
    EXPECT_EQ(levels.of("BS3V1"), std::vector<double>{30}) << "the band mode after set-up is 5";
    // Steady values post nothing more.
    link->needUpdateBSfromOutsideforSilder();
    EXPECT_EQ(band3.count, 1);
    link->setSpeedControl(0);
    setPauseX = 0;
    for (int k = 1; k <= 8; ++k) peakSWfftCount[1][k][0].level = 0;
}
