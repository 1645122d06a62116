// The phone link panel's controls: transport buttons, value sliders, rate, frame buttons,
// popups and their items, play mode, switches across a reopening, and the drawers.
#include "desktop/acquisition/globals.h"
#include "platform/appkit/controls.h"
#include "tests/network/panel_fixture.h"

using C = AMSoundControllerX;

namespace {
platform::PopUpButton* popup(C* c, C::Popup p) { return c->panel.popups[static_cast<size_t>(p)]; }
}  // namespace

TEST_F(PanelTest, TransportButtonsSetPublishAndChooseTheirCommand) {
    ASSERT_TRUE(openWindow());
    SoundControlX = 1;
    struct Case {
        void (*press)(C&);
        int code;
        platform::Button* C::PanelOutlets::*lit;
        const char* item;
        const char* script;  // with the volume control on
    };
    const Case cases[] = {
        {[](C& l) { l.stop(nullptr); }, 7, &C::PanelOutlets::goToEndButton, "Stop", "pause"},
        {[](C& l) { l.stepForward(nullptr); }, 2, &C::PanelOutlets::stepForwardButton, "Previous",
         " previous track "},
        {[](C& l) { l.stepBack(nullptr); }, 3, &C::PanelOutlets::stepBackButton, "Next", " next track "},
        {[](C& l) { l.play(nullptr); }, 4, &C::PanelOutlets::playButton, "Play", "play"},
        {[](C& l) { l.goToBeginning(nullptr); }, 6, &C::PanelOutlets::goToBeginningButton, "Begin",
         " back track "},
        {[](C& l) { l.goToEnd(nullptr); }, 7, &C::PanelOutlets::goToEndButton, "Stop", "pause"},
    };
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        levels.clear();
        c.press(*link);
        EXPECT_EQ(bY[12], c.code);
        EXPECT_EQ(levels.of("peak2LV"), std::vector<double>{double(c.code)});
        EXPECT_EQ(popup(link, C::Popup::SpeedPFC)->titleOfSelectedItem(), c.item);
        for (platform::Button* b :
             {link->panel.goToBeginningButton, link->panel.goToEndButton, link->panel.playButton,
              link->panel.stepBackButton, link->panel.stepForwardButton})
            EXPECT_EQ(b->state(), b == link->panel.*c.lit ? 1 : 0);
        expected.push_back(itunes(c.script));
    }
    EXPECT_EQ(scripts(), expected);

    // With the volume control off the buttons still set, publish and choose, but nothing runs.
    runner->clear();
    link->setVolumeControl(0);
    levels.clear();
    link->stop(nullptr);
    link->play(nullptr);
    EXPECT_EQ(bY[12], 4);
    EXPECT_EQ(levels.of("peak2LV"), (std::vector<double>{7, 4}));
    EXPECT_EQ(popup(link, C::Popup::SpeedPFC)->titleOfSelectedItem(), "Play");
    SoundControlX = 1;
    popup(link, C::Popup::SpeedPFC)->clickItemAtIndex(5);  // "Menu"
    EXPECT_TRUE(scripts().empty());
}

TEST_F(PanelTest, ValueSlidersStoreTheirWholePartAndPublishIt) {
    ASSERT_TRUE(openWindow());
    auto* speed = link->panel.setSpeedSlider;
    speed->setDoubleValue(37.9);
    link->valueSliderAction(C::ValueSlider::Speed, speed);
    EXPECT_EQ(bY[13], 37);
    EXPECT_EQ(levels.of("peak2LF"), std::vector<double>{37.0});
    auto* volume = link->panel.setVolumeSlider;
    volume->setDoubleValue(0.6);
    link->valueSliderAction(C::ValueSlider::Volume, volume);
    EXPECT_EQ(bY[14], 0);
    EXPECT_EQ(levels.of("peak2RV"), std::vector<double>{0.0});
    // From the phone: indices 14 and 15 move the sliders and publish the same symbols.
    set(14, 120);
    set(15, 33);
    EXPECT_EQ(speed->doubleValue(), 120.0);
    EXPECT_EQ(volume->doubleValue(), 33.0);
    EXPECT_EQ(levels.of("peak2LF"), (std::vector<double>{37, 120}));
    // The three other value sliders keep their value only.
    link->setUseFBSSlider(9);
    EXPECT_EQ(link->UseFBSSlider_value, 9.0f);
    EXPECT_EQ(link->panel.setUseFBSSlider->doubleValue(), 0.0);
}

TEST_F(PanelTest, RateSliderAndRateSwitch) {
    ASSERT_TRUE(openWindow());
    link->setRateON(1);
    EXPECT_EQ(link->panel.switches[size_t(C::Switch::RateON)]->state(), 0)
        << "the rate setter leaves its box";
    link->panel.setRateSlider->setDoubleValue(0);
    link->RateSlider(link->panel.setRateSlider);
    EXPECT_EQ(link->SpeedSlider_value, 0.01f);
    EXPECT_EQ(link->movieRate, 0.01f);
    EXPECT_NEAR(link->panel.displayHereRate->doubleValue(), 0.01, 1e-6);
    link->setRateON(0);
    EXPECT_EQ(link->movieRate, 1.0f);
    EXPECT_EQ(link->panel.setRateSlider->doubleValue(), 1.0);
    EXPECT_EQ(link->panel.displayHereRate->doubleValue(), 1.0);
    link->setRateSlider(1.5f);
    EXPECT_EQ(link->movieRate, 1.0f) << "the rate switch is off";
}

TEST_F(PanelTest, AFrameButtonWritesItsBandAgainAndPublishesNothing) {
    ASSERT_TRUE(openWindow());
    ABCiPhoneX = 5;
    link->setThetaHSlider(66);
    ThetaHSlider_valueX = 1;  // changed elsewhere
    auto* frame = link->panel.frameButtons[3];
    frame->performClick();
    EXPECT_EQ(link->frameState(4), 1);
    EXPECT_EQ(ThetaHSlider_valueX, 66.0f);
    EXPECT_TRUE(levels.levels().empty());
}

TEST_F(PanelTest, SoundChoiceSwitchesToBandBlocksAndSetsTheBandGeneratorUpOnce) {
    ASSERT_TRUE(openWindow());
    EXPECT_EQ(popup(link, C::Popup::SelectSound)->itemTitles(),
              (std::vector<std::string>{"By Mouse click", "Auto Next", "Random select"}));
    PlaymodeX = 1;
    popup(link, C::Popup::SelectSound)->clickItemAtIndex(1);  // "Auto Next"
    EXPECT_EQ(PlaymodeX.load(), 0);
    EXPECT_EQ(firstTimeeasyplaySetupMIDIband.load(), 0);
    EXPECT_EQ(bandPanels, std::vector<int>{8}) << "the band tab of the Preferences";
    EXPECT_EQ(link->panel.setPlaymodeMatrix->selectedCell()->tag(), 0);
    link->setPlaymodeMatrix(1);
    popup(link, C::Popup::SelectSound)->clickItemAtIndex(2);
    EXPECT_EQ(PlaymodeX.load(), 0);
    EXPECT_EQ(bandPanels.size(), 1u) << "once per run";
    popup(link, C::Popup::SelectSound)->clickItemAtIndex(0);
    EXPECT_EQ(PlaymodeX.load(), 0);

    link->setPlaymodeMatrix(2);
    EXPECT_EQ(PlaymodeX.load(), 2);
    link->setPlaymodeMatrix(3);  // no such cell
    EXPECT_EQ(PlaymodeX.load(), 2);
    link->panel.setPlaymodeMatrix->clickCellAtRow(1, 0);
    EXPECT_EQ(PlaymodeX.load(), 1);
}

TEST_F(PanelTest, PopupsAreFilledAtSetUpWithTheChannelListOfTheDevice) {
    struct Case {
        int config;
        std::vector<std::string> channels;
    };
    const Case cases[] = {
        {0, {"CH 1", "---", "---", "---", "---", "---"}},
        {1, {"CH 1 (L)", "CH 2 (R)", "--", "---", "Coherence", "----"}},
        {2, {"CH 1", "CH 2", "CH 3", "--", "Coherence", "---"}},
        {3,
         {"CH 1", "CH 2", "CH 3", "CH 4", "CH 1 & CH 2 Coherence", "CH 3 & CH 4 Coherence",
          "CH 1 & CH 3 Coherence", "CH 2 & CH 4 Coherence", "CH 1 & CH 4 Coherence",
          "CH 2 & CH 3 Coherence"}},
        {7,
         {"CH 1", "CH 2", "CH 3", "CH 4", "CH 1 & CH 2 Coherence", "CH 3 & CH 4 Coherence",
          "CH 1 & CH 3 Coherence", "CH 2 & CH 4 Coherence", "CH 1 & CH 4 Coherence",
          "CH 2 & CH 3 Coherence"}},
    };
    const int saved = DeviceConfig.load();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.config);
        DeviceConfig = c.config;
        ASSERT_TRUE(openWindow());
        for (C::Popup p : {C::Popup::RerizEreri, C::Popup::SpeedBrain, C::Popup::VolumeBrain})
            EXPECT_EQ(popup(link, p)->itemTitles(), c.channels);
        closeWindow();
    }
    DeviceConfig = saved;
    ASSERT_TRUE(openWindow());
    EXPECT_EQ(XYZiPhoneX, 5);
    EXPECT_EQ(ABCiPhoneX, 5);
    EXPECT_EQ(popup(link, C::Popup::SoundPFC)->titleOfSelectedItem(), "RO zIvedi : X, Y, Z Rotation");
    EXPECT_EQ(popup(link, C::Popup::VolumePFC)->titleOfSelectedItem(), "RO zIvedi BS1..8");
    EXPECT_EQ(popup(link, C::Popup::TimePFC)->itemTitles().back(), "BS8");
    EXPECT_EQ(popup(link, C::Popup::SpeedPFC)->itemTitles(),
              (std::vector<std::string>{"Volume Up", "Volume Down", "Previous", "Next", "Play", "Menu",
                                        "Begin", "Stop"}));
    EXPECT_EQ(popup(link, C::Popup::SpeedPFC)->indexOfSelectedItem(), 0);
}

TEST_F(PanelTest, SwitchesSurviveAReopeningButTheUseBSSwitchComesBackOn) {
    ASSERT_TRUE(openWindow());
    link->panel.switches[size_t(C::Switch::VolumeControl)]->performClick();
    link->panel.switches[size_t(C::Switch::SpeedControl)]->performClick();
    link->setUseBSON(0);
    EXPECT_EQ(BSoutGain, 0.25f);
    EXPECT_EQ(count("setUseBSON 0\n"), 1u);
    link->setVolumeTimeSpeedControl(1);
    EXPECT_EQ(count("sendToIphoneX = 1\n"), 1u);
    closeWindow();
    ASSERT_TRUE(openWindow());
    EXPECT_EQ(SoundControlX, 1);
    EXPECT_EQ(link->panel.switches[size_t(C::Switch::VolumeControl)]->state(), 1);
    EXPECT_EQ(link->panel.switches[size_t(C::Switch::SpeedControl)]->state(), 1);
    EXPECT_EQ(link->panel.switches[size_t(C::Switch::VolumeTimeSpeedControl)]->state(), 1);
    EXPECT_EQ(BSoutGain, 1.0f);
    EXPECT_EQ(link->panel.switches[size_t(C::Switch::UseBSON)]->state(), 1);
    link->setSpeedControl(0);
    link->setVolumeTimeSpeedControl(0);
}

TEST_F(PanelTest, DrawersKeepTheirSizesAndFollowTheWindow) {
    ASSERT_TRUE(openWindow());
    auto* drawers = static_cast<AMDrawerSoundControllerX*>(link->drawerController.get());
    ASSERT_NE(drawers, nullptr);
    platform::Drawer* left = drawers->leftDrawer;
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(left->minContentSize().width, 100);
    EXPECT_EQ(left->maxContentSize().width, 400);
    EXPECT_EQ(drawers->upperRightDrawer(), nullptr) << "the window makes only the left drawer";
    drawers->toggleUpperRightDrawer(nullptr);  // acts on no drawer

    drawers->setupBottomDrawer();
    drawers->setupUpperRightDrawer();
    drawers->setupLowerRightDrawer();
    platform::Drawer* upper = drawers->upperRightDrawer();
    platform::Drawer* lower = drawers->lowerRightDrawer();
    struct Case {
        double proposed, width, other;
    };
    for (const Case& c : {Case{47, 50, 250}, Case{123, 130, 170}, Case{251, 250, 50}}) {
        SCOPED_TRACE(c.proposed);
        upper->resizeContent({c.proposed, 150});
        EXPECT_EQ(upper->contentSize().width, c.width);
        EXPECT_EQ(lower->contentSize().width, c.other);
    }
    lower->resizeContent({123, 150});
    EXPECT_EQ(upper->contentSize().width, 170);

    auto frame = link->movieWindow->frame();
    frame.size = {600, 501};
    link->movieWindow->setFrame(frame);
    drawers->windowDidResize();
    EXPECT_EQ(upper->leadingOffset(), 50);
    EXPECT_EQ(upper->trailingOffset(), 250);
    EXPECT_EQ(lower->leadingOffset(), 250);
    EXPECT_EQ(lower->trailingOffset(), 51);
    EXPECT_EQ(drawers->bottomDrawer()->leadingOffset(), 50);
    EXPECT_EQ(drawers->bottomDrawer()->trailingOffset(), -100);

    // The phone's "Menu": closed opens; posted again while opening, it closes.
    ASSERT_EQ(left->state(), platform::NSDrawerClosedState);
    platform::NotificationCenter::defaultCenter().post("needtoggleDrawerNotification", this);
    EXPECT_EQ(left->state(), platform::NSDrawerOpeningState);
    platform::NotificationCenter::defaultCenter().post("needtoggleDrawerNotification", this);
    EXPECT_FALSE(left->isOpen());
    EXPECT_EQ(count("needtoggleDrawer\n"), 2u);
}

TEST_F(PanelTest, WindowOperationsAndTheEmptySoundTable) {
    ASSERT_TRUE(openWindow());
    EXPECT_TRUE(link->applicationShouldTerminateAfterLastWindowClosed());
    EXPECT_EQ(link->panel.soundName->numberOfRows(), 0);
    link->panel.soundName->objectValueForTableColumn(link->panel.soundName->tableColumns()[0], 3);
    EXPECT_EQ(count("Invalid parameter not satisfying: rowIndex >= 0 && rowIndex < [soundNameArray2 count]"),
              1u);
    link->tableView_didClickTableColumn(2);
    EXPECT_EQ(link->selectedColumnX, 2);
    link->movieWindow->orderOut();
    platform::NotificationCenter::defaultCenter().post("showServerWindowNotification", this);
    EXPECT_TRUE(link->movieWindow->isVisible());
    EXPECT_EQ(count("showServerWindow\n"), 1u);
    platform::NotificationCenter::defaultCenter().post("AutoIphoneConnectionCloseWindowNotification", this);
    EXPECT_FALSE(link->movieWindow->isOpen());
    EXPECT_EQ(iPhoneConnectionMessage, "Peer Disconnected!!");
    EXPECT_EQ(link->server(), nullptr) << "closing tears the link down";
    EXPECT_EQ(count("closeTheWindow\n"), 1u);
}
