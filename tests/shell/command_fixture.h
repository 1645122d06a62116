#pragma once
// The application controller's menu commands without a screen: a known transport and
// buffer state, a recording script runner, alerts answered by the test, a menu instance
// of the controller with its main menu loaded.
#include <gtest/gtest.h>

#include <ctime>
#include <memory>

#include "desktop/acquisition/AMSerialPort.h"
#include "desktop/acquisition/globals.h"
#include "desktop/document/globals.h"
#include "desktop/shell/AMAppController.h"
#include "desktop/shell/main_menu.h"
#include "desktop/spectrum2d/globals.h"
#include "desktop/transport/SetPortView.h"
#include "desktop/transport/TypeTextHere.h"
#include "platform/appkit/alert.h"
#include "platform/appkit/menu.h"
#include "platform/appkit/window.h"
#include "platform/foundation/runloop.h"
#include "platform/script/applescript.h"

// The transport's calendar stopped at Friday 16 February 2007, 07:03:51: the time stamps of
// recordings made under it are known beforehand.
inline void stopTheCalendarAtARecordingDay() {
    TypeTextHere::setCalendar([] {
        std::tm t{};
        t.tm_year = 107;
        t.tm_mon = 1;
        t.tm_mday = 16;
        t.tm_hour = 7;
        t.tm_min = 3;
        t.tm_sec = 51;
        t.tm_wday = 5;
        return t;
    });
}

class CommandTest : public ::testing::Test {
  protected:
    std::shared_ptr<platform::RecordingScriptRunner> scripts =
        std::make_shared<platform::RecordingScriptRunner>();
    std::unique_ptr<platform::ScopedScriptRunner> scopedRunner;
    AMSerialPort& port = AMSerialPort::sharedAMSerialPort();
    AMAppController* menu = nullptr;

    void SetUp() override {
        platform::RunLoop::bindMainThread();
        platform::RunLoop::main().reset();
        firstTimeRun = 0;  // no worker threads
        TypeTextHere::setMidiShutDown([] {});
        platform::Alert::clearShown();
        platform::Alert::resetAnswerPolicy();
        scopedRunner = std::make_unique<platform::ScopedScriptRunner>(scripts);
        SampleSpeed = 120;
        DeviceConfig = 1;
        setRecModeX = 1;
        setPauseX = 0;
        setLoopModeX = 0;
        ploop = 0;
        ploopZZZ = 0;
        loopCount = 0;
        MaxTimeActionX = 4;
        SetPortView::sharedSetPortView().setOtherLengthChosen(false);
        port.initMalloc(432000);
        port.recCleare();
        loadMainMenu();
        menu = menuInstance();
    }
    void TearDown() override {
        platform::RunLoop::main().runOnce();
        unloadMainMenu();
        platform::Alert::resetAnswerPolicy();
        TypeTextHere::setMidiShutDown(nullptr);
        scopedRunner.reset();
        setLoopModeX = 0;
        setPauseX = 0;
        ploop = 0;
        port.initMalloc(432000);
    }
    // Answers every alert with its button `index` (0 OK, 1 CANCEL).
    static void answer(int index) {
        platform::Alert::setAnswerPolicy([index](const platform::Alert&) { return index; });
    }
};
