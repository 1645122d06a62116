// The level-publish set-up window on its control models: the row pop-up and titles by
// device, the switches both ways, the menu ticks and the sound variant's place.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "desktop/acquisition/globals.h"
#include "desktop/document/window_state.h"
#include "desktop/output-windows/level_window.h"
#include "desktop/output/globals.h"
#include "desktop/output/level_publisher.h"
#include "platform/appkit/interface.h"
#include "platform/foundation/log.h"

namespace {

class LevelWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        installLevelPublishWindow();
        resetLevelPublisher();
        PublishAllX = LRVX = LRFX = LRV2X = LRF2X = 0;
        AllBSONX = 0;
        XelochannelY = 0;
        DistributeTimingX = 2;
        RerizEreriModeX = 0;
        DeviceConfig = 3;
        w().DistributedPulviWindow().orderOut();
    }
    void TearDown() override { DeviceConfig = 1; }
    static LevelPublishWindow& w() { return LevelPublishWindow::shared(); }
    platform::LogCapture log;
};

}  // namespace

TEST_F(LevelWindowTest, RowPopupAndSecondPairTitlesFollowTheDevice) {
    const std::vector<std::string> ten(std::begin(kOutputRowNames), std::end(kOutputRowNames));
    ASSERT_EQ(ten.back(), "Coherence CH 2 & CH 3");
    struct Case {
        int config;
        std::vector<std::string> items;
        std::string lr2v, lr2f;
    } cases[] = {
        {0,
         {"CH 1", "-", "CH 1 Play only", "-", "-", "-", "-", "-"},
         "Left Right Voltage (CH1,2 Play only)",
         "Left Right Frequency (CH1,2 Play only)"},
        {1,
         {"CH 1 (L)", "CH 2 (R)", "CH 1 (L) Play only", "CH 2 (R) Play only", "Coherence",
          "Coherence Play only", "---", "---"},
         "Left Right Voltage (CH1,2 Play only)",
         "Left Right Frequency (CH1,2 Play only)"},
        {2,
         {"CH 1", "CH 2", "CH 3", "-", "Coherence CH 1 & CH 2", "--", "Coherence CH 1 & CH 3", "---"},
         "Left Right Voltage (CH3,4)",
         "Left Right Frequency (CH3,4)"},
        {3, ten, "Left Right Voltage (CH3,4)", "Left Right Frequency (CH3,4)"},
        // Another configuration keeps the ten items and the titles last set (config 3's).
        {7, ten, "Left Right Voltage (CH3,4)", "Left Right Frequency (CH3,4)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.config);
        DeviceConfig = c.config;
        ShowPulviNotificationsSetup();
        EXPECT_TRUE(w().DistributedPulviWindow().isVisible());
        EXPECT_EQ(w().popupXelochannel->itemTitles(), c.items);
        EXPECT_EQ(w().setLR2V->title(), c.lr2v);
        EXPECT_EQ(w().setLR2F->title(), c.lr2f);
    }
    // "CH 1 Play only" is row 2 although "-" repeats before it.
    DeviceConfig = 0;
    ShowPulviNotificationsSetup();
    w().popupXelochannel->clickItemAtIndex(2);
    EXPECT_EQ(XelochannelY.load(), 2);
}

TEST_F(LevelWindowTest, SwitchesReachTheSettingsAndTheSettingsReachTheControls) {
    ShowPulviNotificationsSetup();
    EXPECT_EQ(RerizEreriModeX.load(), 0);
    struct Case {
        platform::Button* LevelPublishWindow::*box;
        std::atomic<int>* global;
    } cases[] = {
        {&LevelPublishWindow::setPublishAll, &PublishAllX},
        {&LevelPublishWindow::setLRV, &LRVX},
        {&LevelPublishWindow::setLRF, &LRFX},
        {&LevelPublishWindow::setLR2V, &LRV2X},
        {&LevelPublishWindow::setLR2F, &LRF2X},
    };
    for (const auto& c : cases) {
        (w().*c.box)->performClick();
        EXPECT_EQ(c.global->load(), 1);
        (w().*c.box)->performClick();
        EXPECT_EQ(c.global->load(), 0);
        *c.global = 1;
        setAllPublishMode();
        EXPECT_EQ((w().*c.box)->state(), 1);
        *c.global = 0;
    }
    // Brain states edit the chosen row; choosing another row shows that row's flags.
    w().popupXelochannel->clickItemAtIndex(5);
    w().setBS[3]->performClick();
    EXPECT_EQ(BSXA[3][5].load(), 1);
    EXPECT_EQ(BSX[3].load(), 1);
    w().popupXelochannel->clickItemAtIndex(0);
    EXPECT_EQ(w().setBS[3]->state(), 0);
    w().popupXelochannel->clickItemAtIndex(5);
    EXPECT_EQ(w().setBS[3]->state(), 1);
    // All brain states toggles every flag of the row.
    w().setAllBSON->performClick();
    for (int n = 0; n < 9; ++n) EXPECT_EQ(BSXA[n][5].load(), 1) << n;
    w().setAllBSON->performClick();
    for (int n = 0; n < 9; ++n) EXPECT_EQ(w().setBS[static_cast<size_t>(n)]->state(), 0) << n;
    w().popupDistributeTiming->clickItemAtIndex(6);
    EXPECT_EQ(DistributeTimingX.load(), 6);
    EXPECT_DOUBLE_EQ(distributePeriodSeconds(DistributeTimingX), 0.01);
}

TEST_F(LevelWindowTest, DistributeCommandsTickTheMenuAndShowOnTheWindow) {
    std::vector<int> ticks;
    auto& hooks = levelWindowHooks();
    const auto saved = hooks.tickMenu;
    hooks.tickMenu = [&](int on) { ticks.push_back(on); };
    installLevelPublisherObservers();
    setONDistributePulviNotifications();
    EXPECT_EQ(PublishAllX.load(), 1);
    EXPECT_EQ(w().setPublishAll->state(), 1);  // the observer shows it on the window
    setOFFDistributePulviNotifications();
    EXPECT_EQ(PublishAllX.load(), 0);
    EXPECT_EQ(w().setPublishAll->state(), 0);
    // The check box ticks the menu through the menu-item notifications' observers, which
    // the application controller holds; here the two menu commands tick it themselves.
    EXPECT_EQ(ticks, (std::vector<int>{1, 0}));
    setShowPulviNotificationsSetup();
    EXPECT_TRUE(w().DistributedPulviWindow().isVisible());
    hooks.tickMenu = saved;
}

TEST_F(LevelWindowTest, SoundVariantStandsBesideTheSoundMonitorAndReadsSound) {
    const WindowFrame saved = boundsSoundMonitorControlWindow;
    boundsSoundMonitorControlWindow = {100, 900, 500, 300};
    w().setLR2V->setHidden(true);
    DistributeShowPulviQ();
    const platform::Rect frame = w().DistributedPulviWindow().frame();
    EXPECT_EQ(frame.origin.x, 290);
    EXPECT_EQ(frame.origin.y, 320);
    EXPECT_EQ(frame.size.width, 384);
    EXPECT_EQ(frame.size.height, 515);
    EXPECT_FALSE(w().setLR2V->isHidden());
    EXPECT_EQ(RerizEreriModeX.load(), 1);
    EXPECT_NE(log.text().find("ShowPulviNotificationsSetup2 \nDistributeShowPulviQ\n"), std::string::npos);
    // Loading the interface shows the EEG variant.
    ASSERT_TRUE(platform::InterfaceRegistry::shared().load("DistributedPulviWindow"));
    EXPECT_EQ(RerizEreriModeX.load(), 0);
    boundsSoundMonitorControlWindow = saved;
}
