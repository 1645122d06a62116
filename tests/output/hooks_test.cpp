#include <gtest/gtest.h>

#include "desktop/acquisition/AMInputStream.h"
#include "desktop/acquisition/globals.h"
#include "desktop/output/globals.h"
#include "desktop/output/output_hooks.h"
#include "desktop/output/serial_output.h"

TEST(OutputHooks, TheRuleEngineRunsOnlyWhenItsLinesHaveSomewhereToGo) {
    auto& hooks = AMInputStream::sharedAMInputStream().hooks;
    auto saved = hooks;
    installOutputHooks();
    ASSERT_TRUE(hooks.needupdateNotification && hooks.addXelo && hooks.inSerialOut3BS);
    DistributeTimingX = 5;
    EXPECT_EQ(hooks.setDistributeTiming(), 5);
    DistributeTimingX = 2;

    // Neither port is open: no pass.
    openPort = 0;
    fileDescriptor1 = -1;
    firstTimeneedupdateSerialOutNotification = 1;
    openfromFileOutputPortX = 0;
    hooks.needupdateSerialOutNotification();
    EXPECT_EQ(firstTimeneedupdateSerialOutNotification, 1);
    EXPECT_FALSE(serialOutRouteOpen());
    // The open device port takes the lines while external port 1 is closed, recording or not.
    openPort = 1;
    fileDescriptor1 = 0;
    for (int recording : {0, 1}) {
        setRecModeX = recording;
        EXPECT_TRUE(serialOutRouteOpen()) << recording;
    }
    setRecModeX = 0;
    openPort = 0;
    fileDescriptor1 = -1;
    firstTimeneedupdateSerialOutNotification = 0;
    hooks = saved;
    setDevicePortAccess({});
}

#include "desktop/output/level_publisher.h"
#include "platform/foundation/log.h"
#include "platform/foundation/notification.h"

TEST(OutputHooks, PaneButtonsAndMenuItemsReachTheOutputSettings) {
    platform::LogCapture log;
    installOutputObservers();
    installOutputObservers();  // once only
    auto& center = platform::NotificationCenter::defaultCenter();
    firstTimesetOptionPort2Q = 1;
    OutportBPS[1] = 6;
    center.post("setOptionPort2Notification");
    EXPECT_EQ(OptionPortWindowNumber, 2);
    EXPECT_EQ(OutportBPS[1], 2);
    OptionPortWindowNumber = 0;
    center.post("setShowPulviNotifications");
    EXPECT_EQ(RerizEreriModeX, 1);
    center.post("setDistributeONXNotification");
    EXPECT_EQ(PublishAllX, 1);
    center.post("setDistributeOFFXNotification");
    EXPECT_EQ(PublishAllX, 0);
    EXPECT_NE(log.text().find("ShowPulviNotificationsSetup2 \nDistributeShowPulviQ\n"), std::string::npos);
    EXPECT_NE(log.text().find("PublishAllX = 1\nPublishAllX = 0\n"), std::string::npos);
    ShowPulviNotificationsSetup();
    EXPECT_EQ(RerizEreriModeX, 0);
}

TEST(OutputHooks, LaunchDefaultsUnlessSettingsCameFromAFile) {
    platform::LogCapture log;
    SerialOutX = 1;
    OptionOutputFormatX = 0;
    OutportBPS[2] = 7;
    OptionOutputSendBSX[3][11] = 1;
    OptionOutputXXSendBSXstr[0][0].store("z");
    BSXA[2][9] = 1;
    openfromFileOutputPortX = 1;
    applyOutputDefaultsAtLaunch();
    EXPECT_EQ(SerialOutX, 1);
    openfromFileOutputPortX = 0;
    applyOutputDefaultsAtLaunch();
    EXPECT_EQ(SerialOutX, 0);
    EXPECT_EQ(OptionOutputFormatX, 2);
    EXPECT_EQ(OptionBrainRhythmFormatX, 0);
    EXPECT_EQ(OutportBPS[2], 2);
    EXPECT_EQ(OptionOutputSendBSX[3][11], 0);
    EXPECT_EQ(OptionOutputXXSendBSXstr[0][0].get(), "w");
    EXPECT_EQ(BSXA[2][9], 0);
    EXPECT_EQ(log.text().substr(0, 28), "openfromFileOutputPortX = 0\n");
}
