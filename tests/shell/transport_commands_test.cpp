// Transport and buffer commands: buffer lengths from the menu and the dialog, the go-to
// dialog, pause, clearing.
#include <ostream>
#include <string>
#include <vector>

#include "desktop/output/globals.h"
#include "platform/appkit/controls.h"
#include "platform/foundation/log.h"
#include "platform/foundation/notification.h"
#include "tests/shell/command_fixture.h"

namespace {

struct DialogCase {
    const char* name;
    const char *hours, *minutes, *seconds;
    int rate, config;
    int expected;  // maxploop afterwards; -1: unchanged
};

void PrintTo(const DialogCase& c, std::ostream* out) { *out << c.name; }

}  // namespace

class TransportCommands : public CommandTest {};

TEST_F(TransportCommands, MenuLengthsAreCappedByTheLargestBufferAndKeepTheSamples) {
    menu->setMaxTime1hAction(nullptr);
    EXPECT_EQ(maxploop.load(), 432000);
    port.putIntToBuffer(1, 100, 77);
    port.putIntToBuffer(1, 30000, 55);
    // Shrinking clears nothing and keeps what lies below the new length.
    menu->setMaxTime3mAction(nullptr);
    EXPECT_EQ(maxploop.load(), 21600);
    EXPECT_EQ(MaxTimeActionX, 0);
    EXPECT_EQ(port.getIntFromBuffer(1, 100), 77);
    EXPECT_EQ(menu->menuItem(MenuOutlet::setMaxTime3mMenuItem)->state(), platform::NSOnState);
    EXPECT_EQ(menu->menuItem(MenuOutlet::setMaxTime1hMenuItem)->state(), platform::NSOffState);
    // Growing gives the new tail its cleared values.
    menu->setMaxTime5mAction(nullptr);
    EXPECT_EQ(maxploop.load(), 36000);
    EXPECT_EQ(port.getIntFromBuffer(1, 30000), 0);
    EXPECT_EQ(port.getIntFromBuffer(0, 30000), 49);
    // 24 hours at 120 per second is more than the largest buffer: 16 hours.
    menu->setMaxTime24hAction(nullptr);
    EXPECT_EQ(maxploop.load(), 6912000);
    EXPECT_EQ(MaxTimeActionX, 9);
    menu->offAllMaxTime();
    EXPECT_EQ(menu->menuItem(MenuOutlet::setMaxTime24hMenuItem)->state(), platform::NSOffState);
}

TEST_F(TransportCommands, AfterAShrinkBelowThePlayHeadNothingIsWrittenPastTheNewLength) {
    ploop = 30000;
    menu->setMaxTime3mAction(nullptr);
    EXPECT_EQ(ploop.load(), 30000);  // the play head is not moved
    port.putIntToBuffer(2, ploop.load(), 99);
    auto hold = port.holdBuffers();
    const int32_t* channel = port.recBufferP(2);
    for (size_t i = static_cast<size_t>(maxploop.load()) + 1; i < port.recBufferLength(2); ++i)
        ASSERT_EQ(channel[i], 0) << i;
}

class LengthDialog : public CommandTest, public ::testing::WithParamInterface<DialogCase> {};

TEST_P(LengthDialog, TheTotalIsCappedAndNothingNegativeOrOverflowedReachesTheBuffers) {
    const DialogCase& c = GetParam();
    SampleSpeed = c.rate;
    DeviceConfig = c.config;
    menu->setMaxBufferTimeOthers(nullptr);
    ASSERT_TRUE(menu->SetMaxBufferWindow->isVisible());
    menu->SetMaxBufferHHField->setStringValue(c.hours);
    menu->SetMaxBufferMMField->setStringValue(c.minutes);
    menu->SetMaxBufferSSField->setStringValue(c.seconds);
    menu->selectsetOKSetMaxBuffer(nullptr);
    EXPECT_EQ(maxploop.load(), c.expected < 0 ? 432000 : c.expected);
    EXPECT_FALSE(menu->SetMaxBufferWindow->isVisible());
    EXPECT_EQ(MaxTimeActionX, 4);  // the dialog leaves the menu's choice alone
}

constexpr DialogCase kDialogCases[] = {
    {"FourChannelsHalfTheLargest", "10", "0", "0", 240, 3, 3456000},
    {"TwoChannelsTheLargest", "10", "0", "0", 240, 1, 6912000},
    {"MinutesAndSeconds", "0", "2", "30", 120, 1, 18000},
    {"NegativeChangesNothing", "-1", "0", "0", 120, 1, -1},
    {"ZeroChangesNothing", "0", "0", "0", 120, 1, -1},
    {"NotANumberReadsZero", "abc", "x", "", 120, 1, -1},
    {"HugeLandsOnTheCap", "99999999999999999999", "0", "0", 120, 1, 6912000},
    {"OverflowingProductLandsOnTheCap", "2000000000", "2000000000", "2000000000", 120, 2, 3456000},
    {"NegativeHugeChangesNothing", "-99999999999999999999", "0", "5", 120, 1, -1},
};
INSTANTIATE_TEST_SUITE_P(Cases, LengthDialog, ::testing::ValuesIn(kDialogCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A length typed in "Other Length…" is the one a recording from the beginning keeps,
// until a menu length (or a document's) is applied again.
TEST_F(TransportCommands, TheLengthTypedInTheDialogHoldsWhenARecordingStarts) {
    TypeTextHere& panel = TypeTextHere::sharedTypeTextHere();
    auto typeLength = [&](const char* minutes) {
        menu->setMaxBufferTimeOthers(nullptr);
        menu->SetMaxBufferHHField->setStringValue("0");
        menu->SetMaxBufferMMField->setStringValue(minutes);
        menu->SetMaxBufferSSField->setStringValue("30");
        menu->selectsetOKSetMaxBuffer(nullptr);
    };
    typeLength("2");
    ASSERT_EQ(maxploop.load(), 18000);
    panel.setRecBeginToMax(1);
    EXPECT_EQ(maxploop.load(), 18000);
    EXPECT_EQ(MaxTimeActionX, 4);
    // A menu length is the one kept from then on.
    menu->setMaxTime3mAction(nullptr);
    panel.setRecBeginToMax(1);
    EXPECT_EQ(maxploop.load(), 21600);
    // A typed length again, then the menu's choice applied again (a document read does so).
    typeLength("1");
    ASSERT_EQ(maxploop.load(), 10800);
    SetPortView::sharedSetPortView().setMaxTime();
    EXPECT_EQ(maxploop.load(), 21600);
    panel.setRecBeginToMax(1);
    EXPECT_EQ(maxploop.load(), 21600);
    // A dialog that changes nothing leaves the menu's length in force.
    menu->setMaxBufferTimeOthers(nullptr);
    menu->SetMaxBufferHHField->setStringValue("0");
    menu->SetMaxBufferMMField->setStringValue("0");
    menu->SetMaxBufferSSField->setStringValue("0");
    menu->selectsetOKSetMaxBuffer(nullptr);
    EXPECT_FALSE(SetPortView::sharedSetPortView().otherLengthChosen());
    setRecModeX = 1;
    setPauseX = 0;
}

TEST_F(TransportCommands, CancelOfTheLengthDialogOnlyClosesIt) {
    menu->setMaxBufferTimeOthers(nullptr);
    menu->SetMaxBufferHHField->setStringValue("2");
    menu->selectsetCancelSetMaxBuffer(nullptr);
    EXPECT_EQ(maxploop.load(), 432000);
    EXPECT_FALSE(menu->SetMaxBufferWindow->isVisible());
}

TEST_F(TransportCommands, GoToTimePointLandsWithinTheBufferAndMovesTheSlider) {
    int sliderMoves = 0;
    const int observer = 0;
    platform::NotificationCenter::defaultCenter().addObserver(
        &observer, setTimeSliderNowNotification, [&](const platform::Notification&) { ++sliderMoves; });
    struct Case {
        const char *h, *m, *s;
        int expected;
    };
    for (const Case& c :
         {Case{"0", "0", "10", 1200}, Case{"0", "-5", "0", 0}, Case{"9999999999999", "0", "0", 432000},
          Case{"1", "0", "0", 432000}, Case{"0", "1", "1", 7320}}) {
        SCOPED_TRACE(std::string(c.h) + ":" + c.m + ":" + c.s);
        menu->setgotoTimePoint(nullptr);
        ASSERT_TRUE(menu->GoToTimePointWindow->isVisible());
        menu->GoToTimePointHHField->setStringValue(c.h);
        menu->GoToTimePointMMField->setStringValue(c.m);
        menu->GoToTimePointSSField->setStringValue(c.s);
        menu->selectsetOKGoToTimePoint(nullptr);
        EXPECT_EQ(ploop.load(), c.expected);
        EXPECT_EQ(ploopZZZ.load(), c.expected);
        EXPECT_FALSE(menu->GoToTimePointWindow->isVisible());
    }
    EXPECT_EQ(sliderMoves, 5);
    ploop = 5;
    menu->setgotoTimePoint(nullptr);
    menu->selectsetCancelGoToTimePoint(nullptr);
    EXPECT_EQ(ploop.load(), 5);
    platform::NotificationCenter::defaultCenter().removeObserver(&observer);
}

TEST_F(TransportCommands, SetPauseEndsInTheAskedStateFromEitherState) {
    struct Case {
        int before, n, after;
    };
    for (const Case& c : {Case{0, 0, 0}, Case{1, 0, 0}, Case{0, 1, 1}, Case{1, 1, 1}, Case{0, 2, 1},
                          Case{1, 2, 0}, Case{1, 7, 1}}) {
        SCOPED_TRACE(std::to_string(c.before) + " " + std::to_string(c.n));
        setPauseX = c.before;
        platform::LogCapture log;
        menu->setPause(c.n);
        EXPECT_EQ(setPauseX.load(), c.after);
        EXPECT_NE(log.text().find("setPauseAction" + std::to_string(c.after) + "\n"), std::string::npos);
    }
}

TEST_F(TransportCommands, RecordPlayAndLoopSetTheTransportFlags) {
    menu->setPlayMode();
    EXPECT_EQ(setRecModeX.load(), 0);
    setPauseX = 1;
    menu->setRecModeAction(nullptr);
    EXPECT_EQ(setRecModeX.load(), 1);
    EXPECT_EQ(setPauseX.load(), 0);
    menu->setLoopModeAction(nullptr);
    EXPECT_EQ(setLoopModeX.load(), 1);
    menu->setLoopModeAction(nullptr);
    EXPECT_EQ(setLoopModeX.load(), 0);
    menu->setRerizEreriMode(1);
    EXPECT_EQ(RerizEreriModeX.load(), 1);
    menu->setRerizEreriMode(0);
}

TEST_F(TransportCommands, ClearingAsksFirstAndKeepsThePlayHead) {
    port.putIntToBuffer(0, 10, 7);
    port.putIntToBuffer(3, 10, 8);
    ploop = 1234;
    answer(1);  // CANCEL
    menu->setAllBufferClearAction(nullptr);
    menu->setEventBufferClearAction(nullptr);
    EXPECT_EQ(port.getIntFromBuffer(0, 10), 7);
    EXPECT_EQ(port.getIntFromBuffer(3, 10), 8);
    ASSERT_EQ(platform::Alert::shown().size(), 2u);
    EXPECT_EQ(platform::Alert::shown()[0].messageText, "Do you like to clear all data buffer ?");
    EXPECT_EQ(platform::Alert::shown()[1].messageText, "Do you like to clear event buffer ?");
    answer(0);  // OK
    menu->setEventBufferClearAction(nullptr);
    EXPECT_EQ(port.getIntFromBuffer(0, 10), 49);
    EXPECT_EQ(port.getIntFromBuffer(3, 10), 8);  // the brain data stays
    menu->setAllBufferClearAction(nullptr);
    EXPECT_EQ(port.getIntFromBuffer(3, 10), 0);
    EXPECT_EQ(ploop.load(), 1234);
}

TEST_F(TransportCommands, PlayTellsAFollowingMovieAndStopEndsTheRecording) {
    int movieJumps = 0;
    const int observer = 0;
    platform::NotificationCenter::defaultCenter().addObserver(
        &observer, "setCurrentTimeMovieNotification", [&](const platform::Notification&) { ++movieJumps; });
    ploopSyncX = 0;
    OpenQT = 1;
    menu->setPlayModeAction(nullptr);
    EXPECT_EQ(movieJumps, 0);
    ploopSyncX = 1;
    menu->setPlayModeAction(nullptr);
    EXPECT_EQ(movieJumps, 1);
    platform::NotificationCenter::defaultCenter().removeObserver(&observer);
    ploopSyncX = 0;

    BrainWaveOnly = 1;
    menu->setStopAction(nullptr);
    EXPECT_EQ(OpenQT.load(), 0);
    EXPECT_EQ(BrainWaveOnly, 0);
    setPauseX = 1;
    setRecModeX = 0;
    menu->setRecBeginToMaxAction(nullptr);
    EXPECT_EQ(setRecModeX.load(), 1);
    EXPECT_EQ(setPauseX.load(), 0);
    EXPECT_EQ(BrainWaveOnly, 1);
    EXPECT_EQ(OpenQT.load(), 0);
    BrainWaveOnly = 0;
}
