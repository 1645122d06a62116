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

    // The device port is open, external port 1 is not, the fallback is off: no pass.
    openPort = 1;
    fileDescriptor1 = 0;
    setRecModeX = 0;
    firstTimeneedupdateSerialOutNotification = 1;
    openfromFileOutputPortX = 0;
    hooks.needupdateSerialOutNotification();
    EXPECT_EQ(firstTimeneedupdateSerialOutNotification, 1);
    EXPECT_FALSE(serialOutRouteOpen());
    SerialOutToDevicePortX = 1;
    EXPECT_TRUE(serialOutRouteOpen());
    setRecModeX = 1;  // never while recording
    EXPECT_FALSE(serialOutRouteOpen());
    SerialOutToDevicePortX = 0;
    openPort = 0;
    fileDescriptor1 = -1;
    firstTimeneedupdateSerialOutNotification = 0;
    hooks = saved;
    setDevicePortAccess({});
}
