// The transport on a virtual wall clock: the playback clock and its speed table, pause
// toggling and its wall-time bookkeeping, rewinds and jumps, the loop restart and the
// buffer end, the notification gates, and the panel's tick.
#include "tests/transport/fixture.h"

#include "desktop/acquisition/globals.h"
#include "desktop/document/globals.h"
#include "desktop/document/window_state.h"
#include "platform/appkit/window.h"
#include "platform/foundation/log.h"

namespace {

using platform::NotificationCenter;

class Transport : public TransportTest {
  protected:
    TypeTextHere& shared = TypeTextHere::sharedTypeTextHere();
};

TEST_F(Transport, PlaybackClockAdvancesByTheSpeedTable) {
    struct Case {
        int speedIndex;
        int samplesAfter10s;
    };
    // Index 2 is real time, index 0 a quarter of it, index 5 half.
    for (Case c : {Case{0, 300}, Case{1, 600}, Case{2, 1200}, Case{5, 2400}}) {
        SCOPED_TRACE(c.speedIndex);
        tlongE = c.speedIndex;
        shared.setPlay(1);
        setPauseX = 0;
        shared.setGotoBeginning(1);
        EXPECT_EQ(TypeTextHere::getLengthofTime(), 0);
        wall->advance(10.0);
        EXPECT_EQ(TypeTextHere::getLengthofTime(), c.samplesAfter10s);
    }
}

TEST_F(Transport, ClockRestartsAtAJumpAndNeverGoesNegative) {
    shared.setPlay(1);
    shared.setTimeSliderNow(600.0f);  // 5 s of data; the jump pauses and re-anchors
    EXPECT_EQ(setPauseX, 1);
    EXPECT_EQ(ploop, 600);
    EXPECT_DOUBLE_EQ(TimeSlider, 5.0);
    shared.setselectsetPause();  // run again
    EXPECT_EQ(setPauseX, 0);
    wall->advance(2.0);
    EXPECT_EQ(TypeTextHere::getLengthofTime(), 840);

    StartTimeDouble = wall->now() + 100.0;  // an anchor in the future
    TimeSlider = 0.0;
    EXPECT_EQ(TypeTextHere::getLengthofTime(), 0);
}

TEST_F(Transport, PauseAlwaysTogglesAndOnlyTwoKeepsTheWallTimes) {
    for (int n : {0, 1}) {
        SCOPED_TRACE(n);
        setPauseX = 0;
        shared.setPause(n);
        EXPECT_EQ(setPauseX, 1);
        shared.setPause(n);
        EXPECT_EQ(setPauseX, 0);
    }
    EXPECT_EQ(midiShutDowns, 2);  // once per pause, none per resume
    EXPECT_DOUBLE_EQ(waitTime, 0.0);

    shared.setPlay(1);
    shared.setGotoBeginning(1);  // running, anchored now
    wall->advance(3.0);
    shared.setPause(2);
    EXPECT_EQ(setPauseX, 1);
    wall->advance(5.0);
    shared.setPause(2);
    EXPECT_EQ(setPauseX, 0);
    EXPECT_DOUBLE_EQ(waitTime, 5.0);
    EXPECT_EQ(TypeTextHere::getLengthofTime(), 3 * 120);

    // A pause shorter than 0.01 s in total counts as none.
    shared.setGotoBeginning(1);
    shared.setPause(2);
    wall->advance(0.004);
    shared.setPause(2);
    EXPECT_EQ(waitTime, 0.0);
}

TEST_F(Transport, ButtonsShowModeAndPause) {
    auto panel = TypeTextHere::loadInterface();
    ASSERT_NE(panel, nullptr);
    panel->setPlay(1);
    EXPECT_EQ(panel->setPlayButton->title(), ">");
    EXPECT_EQ(panel->setRecButton->title(), "?");
    EXPECT_EQ(panel->setPlayButton->state(), 1);
    panel->setPause(1);
    EXPECT_EQ(panel->setPauseButton->title(), ":");
    EXPECT_EQ(panel->setPauseButton->state(), 1);
    EXPECT_EQ(panel->setPlayButton->title(), "?");
    panel->setPause(1);
    EXPECT_EQ(panel->setPauseButton->title(), "?");
    EXPECT_EQ(panel->setPlayButton->title(), ">");
    panel->setRec(1);
    EXPECT_EQ(setRecModeX, 1);
    EXPECT_EQ(panel->setRecButton->title(), ">");
    EXPECT_EQ(panel->setPlayButton->state(), 0);

    panel->setLoopModeButton->performClick();  // toggles the loop
    EXPECT_EQ(setLoopModeX, 1);
    EXPECT_EQ(panel->setLoopModeButton->title(), "-");
    panel->setLoopModeX(0);
    EXPECT_EQ(panel->setLoopModeButton->title(), "?");
}

TEST_F(Transport, RewindKeepsThePauseStateAndRestartsTheClock) {
    ploopStart = 1000;
    for (int paused : {0, 1}) {
        SCOPED_TRACE(paused);
        setPauseX = paused;
        ploop = 5000;
        waitTime = 3.0;
        tploopAA = 77;
        wall->advance(1.0);
        shared.setGotoBeginning(1);
        EXPECT_EQ(setPauseX, paused);
        EXPECT_EQ(ploop, 1000);
        EXPECT_EQ(tploopAA, 0);
        EXPECT_DOUBLE_EQ(StartTimeDouble, wall->now());
        EXPECT_DOUBLE_EQ(waitTime, 0.0);
        EXPECT_EQ(setupSlider, 1);
    }
    EXPECT_EQ(TypeTextHere::getdataTimeTextStr(), "Thu 17/12/2026 05:30:06 PM");
}

TEST_F(Transport, JumpsLandOnWholeSecondsAndRespectTheStartPoint) {
    SampleSpeed = 128;
    shared.setPlay(1);
    struct Case {
        int from, step, expected;
    };
    for (Case c : {Case{300, 1, 384}, Case{300, 0, 256}, Case{300, -5, 0}}) {
        SCOPED_TRACE(c.step);
        ploop = c.from;
        shared.setSetDatepicker(c.step);
        EXPECT_EQ(ploop, c.expected);
    }
    ploopStart = 200;
    ploop = 300;
    shared.setSetDatepicker(-1);
    EXPECT_EQ(ploop, 200);
    ploop = maxploop - 10;
    shared.setSetDatepicker(5);
    EXPECT_EQ(ploop, maxploop);

    // The end jump restores the pause state; the start slider pulls the position along.
    setPauseX = 0;
    shared.SetselectsetGotoEnd();
    EXPECT_EQ(ploop, maxploop);
    EXPECT_EQ(setPauseX, 0);
    ploop = 1000;
    shared.setStartTimeSlider(2000.0f);
    EXPECT_EQ(ploop, 2000);
    shared.setStartTimeSlider(500.0f);
    EXPECT_EQ(ploop, 2000);
    shared.setSetDatepickerStart(1);  // 500/128 = 3 s, + 1 s
    EXPECT_EQ(ploopStart, 512);
}

TEST_F(Transport, FirstSliderMoveAfterACommandPausesOnce) {
    auto panel = TypeTextHere::loadInterface();
    panel->setPlay(1);
    setPauseX = 0;
    setupSlider = 1;
    panel->setTimeSliderControl->setMaxValue(maxploop);
    panel->setTimeSliderControl->setDoubleValue(1200);
    panel->setTimeSliderControl->performClick();
    EXPECT_EQ(ploop, 1200);
    EXPECT_EQ(setPauseX, 1);
    EXPECT_EQ(setupSlider, 0);
    EXPECT_DOUBLE_EQ(TimeSlider, 10.0);
    panel->setTimeSliderControl->setDoubleValue(2400);
    panel->setTimeSliderControl->performClick();
    EXPECT_EQ(setPauseX, 1);  // further moves do not toggle
    EXPECT_EQ(ploop, 2400);
}

TEST_F(Transport, LoopRestartKeepsRunningInItsMode) {
    ploopStart = 100;
    for (int record : {0, 1}) {
        SCOPED_TRACE(record);
        if (record)
            shared.setRec(1);
        else
            shared.setPlay(1);
        setPauseX = 0;
        setLoopModeX = 1;
        ploop = maxploop.load();
        shared.gotoStartWhenLoopmodeAndEnd();
        EXPECT_EQ(ploop, 100);
        EXPECT_EQ(setPauseX, 0);
        EXPECT_EQ(setRecModeX, record);
        EXPECT_EQ(setupSlider, 1);
    }
}

TEST_F(Transport, PlaybackStepWrapsInLoopModeAndStopsAtTheEndOtherwise) {
    TypeTextHere::installHooks();
    shared.setPlay(1);
    setPauseX = 0;
    shared.setGotoBeginning(1);
    wall->advance(3600.0 + 5.0);  // past the one-hour buffer
    setLoopModeX = 1;
    port.getFromPortNew();
    EXPECT_EQ(ploop, 0);
    EXPECT_EQ(setPauseX, 0);
    wall->advance(2.0);
    port.getFromPortNew();
    EXPECT_EQ(ploop, 240);  // the clock restarted at the wrap

    setLoopModeX = 0;
    wall->advance(4000.0);
    port.getFromPortNew();
    EXPECT_EQ(ploop, maxploop);
    EXPECT_EQ(setPauseX, 1);
    acquisitionHooks() = AcquisitionHooks{};
}

TEST_F(Transport, NotificationsActOnlyThroughTheirGates) {
    auto& center = NotificationCenter::defaultCenter();
    auto panel = TypeTextHere::loadInterface();  // a second observer of every notification
    shared.setPlay(1);
    setPauseX = 1;
    center.post(RecNotification);
    EXPECT_EQ(setRecModeX, 0) << "no gate, no effect";
    RecNotificationActive = 1;
    center.post(RecNotification);
    EXPECT_EQ(setRecModeX, 1);
    EXPECT_EQ(setPauseX, 0);
    EXPECT_EQ(RecNotificationActive, 0);

    center.post(RecPauseNotification);
    EXPECT_EQ(setPauseX, 0);
    PauseNotificationActive = 1;
    center.post(RecPauseNotification);
    EXPECT_EQ(setPauseX, 1);
    panel->timerUpdate();
    EXPECT_EQ(panel->setPauseButton->title(), ":");

    PlayNotificationActive = 1;
    center.post(PlayNotification);
    EXPECT_EQ(setRecModeX, 0);
    EXPECT_EQ(setPauseX, 0);

    ploopStart = 50;
    ploop = 900;
    gotoStartAndRecNotificationActive = 1;
    center.post(gotoStartAndRecNotification);
    EXPECT_EQ(ploop, 50);
    EXPECT_EQ(setRecModeX, 1);
    EXPECT_EQ(gotoStartAndRecNotificationActive, 0);

    shared.setPlay(1);
    ploop = 900;
    gotoStartAndPlayNotificationActive = 1;
    center.post(gotoStartAndPlayNotification);
    EXPECT_EQ(ploop, 50);
    EXPECT_EQ(gotoStartAndPlayNotificationActive, 0);
}

TEST_F(Transport, TimeSliderNowRequestInvertsThePauseAtTheNewPosition) {
    auto& center = NotificationCenter::defaultCenter();
    auto panel = TypeTextHere::loadInterface();  // a second panel must not invert it back
    shared.setPlay(1);
    setPauseX = 0;
    ploopZZZ = 3000;
    center.post(setTimeSliderNowNotification);
    EXPECT_EQ(ploop, 3000);
    EXPECT_EQ(setPauseX, 1);
    EXPECT_EQ(setRecModeX, 0);

    ploopZZZ = 4000;
    center.post(setTimeSliderNowNotification);
    EXPECT_EQ(ploop, 4000);
    EXPECT_EQ(setPauseX, 0);
}

TEST_F(Transport, MovieHooksPostOnlyWhileAMovieFollows) {
    PostRecorder movie({"setPlayMovieNotification", "setPauseMovieNotification",
                        "setCurrentTimeMovieNotification", "setPauseAnywayMovieNotification"});
    shared.SetselectsetGotoBeginning(1);
    shared.setselectsetPause();
    EXPECT_TRUE(movie.posted.empty());
    ploopSyncX = 1;
    OpenQT = 1;
    shared.setselectsetPause();
    EXPECT_EQ(movie.count("setPauseMovieNotification"), 1);
    EXPECT_EQ(movie.count("setCurrentTimeMovieNotification"), 1);
}

TEST_F(Transport, RecordBeginToMaxRewindsAndAppliesTheMaximumTime) {
    MaxTimeActionX = 1;  // 5 minutes
    ploop = 7000;
    setPauseX = 1;
    shared.setRecBeginToMax(1);
    EXPECT_EQ(maxploop, 300 * 120);
    EXPECT_EQ(ploop, 0);
    EXPECT_EQ(setPauseX, 0);
    EXPECT_EQ(setRecModeX, 1);
    EXPECT_EQ(nameOpenTextStr, "?");
}

// ---- Information texts ------------------------------------------------------------------------

TEST_F(Transport, TimeStamps) {
    SampleSpeed = 128;
    EXPECT_EQ(TypeTextHere::stampOf(300, true), " 00:00:02.343");
    EXPECT_EQ(TypeTextHere::stampOf(300, false), "00:00:02.343");
    SampleSpeed = 256;
    EXPECT_EQ(TypeTextHere::stampOf(3600 * 256, true), " 01:00:00.000");
    EXPECT_EQ(TypeTextHere::stampOf(-1, true), " 00:00:00.000");
    EXPECT_EQ(TypeTextHere::stampOf(-1, false), "00:00:00.-03");
    SampleSpeed = 120;
    ploopStart = maxploop + 10;
    EXPECT_EQ(TypeTextHere::getStartfromMaxTimePointTextStrX(), " 00:00:00.000");
    ploopStart = 0;
    EXPECT_EQ(TypeTextHere::getStartfromMaxTimePointTextStrX(), " 01:00:00.000");

    auto panel = TypeTextHere::loadInterface();
    panel->timerStamp(600, 1200);
    EXPECT_EQ(currentTimePointTextStr, " 00:00:05.000");
    EXPECT_EQ(panel->displayHere[TypeTextHere::kCurrentTime]->stringValue(), " 00:00:05.000");
    EXPECT_EQ(panel->displayHere[TypeTextHere::kMaxTime]->stringValue(), " 00:00:10.000");
    panel->startStamp(60);
    EXPECT_EQ(panel->displayHere[TypeTextHere::kStartTime]->stringValue(), "00:00:00.500");
}

TEST_F(Transport, GetStartTimeReadsTheTimeOfDay) {
    wall->set(5000.0);
    shared.GetStartTime("05:30:06");
    EXPECT_EQ(TypeTextHere::getStartTime(), 19806);
    EXPECT_DOUBLE_EQ(StartTimeDouble, 5000.0);
    shared.GetStartTime("11:59:59");
    EXPECT_EQ(StartTime, 43199);
}

TEST_F(Transport, DateRefreshTakesTheStartDateOnlyNearTheStart) {
    auto panel = TypeTextHere::loadInterface();
    ploopStart = 1000;
    shared.setGotoBeginning(1);
    panel->dataTimeTextField->setStringValue("x");
    firsttimeSetCalander = 1;
    ploop = 1299;
    panel->timerUpdate();
    EXPECT_EQ(panel->dataTimeTextField->stringValue(), "Thu 17/12/2026 05:30:06 PM");
    EXPECT_EQ(StartTime, 5 * 3600 + 30 * 60 + 6);
    EXPECT_EQ(firsttimeSetCalander, 0);

    panel->dataTimeTextField->setStringValue("x");
    firsttimeSetCalander = 1;
    ploop = 1300;
    panel->timerUpdate();
    EXPECT_EQ(panel->dataTimeTextField->stringValue(), "x");
    EXPECT_EQ(panel->dataTimeTextCField->stringValue(), "Thu 17/12/2026 05:30:06 PM");
    EXPECT_EQ(panel->getdataTimeTextStrX(), "Thu 17/12/2026 05:30:06 PM");

    setPauseX = 1;
    panel->setCalendarDate();
    EXPECT_EQ(panel->CurrentText->stringValue(), ": Stop");
    setPauseX = 0;
    panel->setCalendarDate();
    EXPECT_EQ(panel->CurrentText->stringValue(), ": Current");

    shared.NSStringToCX1(std::string(60, 'a'));
    EXPECT_EQ(TypeTextHere::getdataTimeTextStr(), std::string(39, 'a'));
}

TEST_F(Transport, TypedTextsReachTheirGlobals) {
    auto panel = TypeTextHere::loadInterface();
    panel->displayHere[TypeTextHere::kName]->userEdit("Subject A");
    EXPECT_EQ(nameTextStr, "Subject A");
    EXPECT_EQ(panel->displayHere[TypeTextHere::kName]->stringValue(), "Subject A");
    panel->displayHere[TypeTextHere::kComment2Open]->userEdit("note");
    EXPECT_EQ(comment2OpenTextStr, "note");
    totalchannelnumberTextStr = "?";
    DeviceConfig = 3;
    panel->timerUpdate();
    EXPECT_EQ(totalchannelnumberTextStr, "4");
    EXPECT_EQ(TypeTextHere::gettotalchannelnumberTextStr(), "4");
}

// ---- Tick ----------------------------------------------------------------------------------------

TEST_F(Transport, TickMovesToALoadedRecordingOnce) {
    ploopMaxRec = 5000;
    setRecordingmodeX = 0;
    shared.timerUpdate();
    EXPECT_EQ(ploop, 0);
    setRecordingmodeX = 1;
    shared.timerUpdate();
    EXPECT_EQ(ploop, 5000);
    EXPECT_EQ(needupdatePloop, 0);
    ploop = 10;
    shared.timerUpdate();
    EXPECT_EQ(ploop, 10);
    shared.needupdatePloop();
    shared.timerUpdate();
    EXPECT_EQ(ploop, 5000);
}

TEST_F(Transport, TickShowsAPauseSetElsewhereAndSilencesMidiOnce) {
    auto panel = TypeTextHere::loadInterface();
    panel->timerUpdate();
    const int before = midiShutDowns;
    setPauseX = 1;  // the end of the buffer, from the reader thread
    panel->timerUpdate();
    EXPECT_EQ(panel->setPauseButton->title(), ":");
    EXPECT_EQ(midiShutDowns, before + 1);
    panel->timerUpdate();
    EXPECT_EQ(midiShutDowns, before + 1);
    setPauseX = 0;
    panel->timerUpdate();
    EXPECT_EQ(panel->setPauseButton->title(), " ");
}

TEST_F(Transport, TickShowsTheDeviceGroupForTheBluetoothDeviceOnly) {
    auto panel = TypeTextHere::loadInterface();
    for (int device : {0, 1, 2, 3}) {
        SCOPED_TRACE(device);
        SelectDevice = device;
        panel->timerUpdate();
        for (platform::View* v : std::initializer_list<platform::View*>{
                 panel->BlueToothText, panel->CutoffFNumber, panel->BatteryValue, panel->WarningValueField,
                 panel->NoiseOKnotOKText})
            EXPECT_EQ(v->isHidden(), device != 0);
    }
    SelectDevice = 0;
    samplingModeXZ = 0;
    panel->timerUpdate();
    EXPECT_EQ(panel->SamplingFNumber->intValue(), 128);
    EXPECT_EQ(panel->CutoffFNumber->intValue(), 43);
    EXPECT_EQ(CutoffFNumberX, 43);

    BlueToothIOX = 1;
    panel->timerUpdate();
    EXPECT_FALSE(panel->CutoffFNumberOpen->isHidden());
    EXPECT_EQ(CutoffFNumberOpenX, 40);
    BlueToothIOX = 0;
    panel->timerUpdate();
    EXPECT_TRUE(panel->CutoffFNumberOpen->isHidden());
}

TEST_F(Transport, SamplingRateOfATag) {
    const int expected[] = {128, 256, 512, 1024, 120, 240, 480, 960, 1200, 1440, 1920};
    for (int tag = 0; tag < 11; ++tag) EXPECT_EQ(TypeTextHere::setsamplingFnumber(tag), expected[tag]);
    EXPECT_EQ(TypeTextHere::setsamplingFnumber(11), 120);
    EXPECT_EQ(TypeTextHere::setsamplingFnumber(-1), 120);
}

TEST_F(Transport, TheTickStopsWhenTheWindowCloses) {
    auto& loop = platform::RunLoop::main();
    auto& clock = loop.useVirtualClock();
    auto panel = TypeTextHere::loadInterface();
    ploopMaxRec = 700;
    setRecordingmodeX = 1;
    loop.advance(0.31);
    EXPECT_EQ(ploop, 700);
    panel->windowWillClose();
    EXPECT_FALSE(panel->hasTimer());
    (void)clock;
    loop.setClock(platform::steadyClock());
}

}  // namespace

namespace {

// Every control of the two interfaces lies inside its holder, and no two controls of one
// holder cover each other, so the GUI draws them all whole. Plain views and tab views
// hold controls; tab pages cover each other by design (one shows at a time).
bool holds(const platform::View& v) {
    return v.kind() == platform::ViewKind::Plain || v.kind() == platform::ViewKind::TabView;
}

size_t expectLaidOut(const platform::View& holder) {
    const platform::Rect bounds = holder.bounds();
    std::vector<const platform::View*> controls;
    size_t count = 0;
    for (const auto& v : holder.subviews()) {
        const platform::Rect f = v->frame();
        EXPECT_GE(f.origin.x, 0);
        EXPECT_GE(f.origin.y, 0);
        EXPECT_LE(f.origin.x + f.size.width, bounds.size.width);
        EXPECT_LE(f.origin.y + f.size.height, bounds.size.height);
        if (holds(*v)) {
            count += expectLaidOut(*v);
            continue;
        }
        for (const platform::View* other : controls) {
            const platform::Rect g = other->frame();
            const bool covers =
                f.minX() < g.maxX() && g.minX() < f.maxX() && f.minY() < g.maxY() && g.minY() < f.maxY();
            EXPECT_FALSE(covers) << v->identifier() << " at " << f.origin.x << "," << f.origin.y << " and "
                                 << other->identifier() << " at " << g.origin.x << "," << g.origin.y;
        }
        controls.push_back(v.get());
        ++count;
    }
    return count;
}

TEST_F(Transport, BothInterfacesLayTheirControlsWholeWithoutCoveringEachOther) {
    auto panel = TypeTextHere::loadInterface();
    ASSERT_NE(panel, nullptr);
    expectLaidOut(*panel->view);
    // Narrow enough to stand side by side on a 1024 x 768 screen, short enough for it.
    auto pane = SetPortView::loadInterface();
    ASSERT_NE(pane, nullptr);
    EXPECT_GT(expectLaidOut(*pane->view), 100u);
    EXPECT_LE(panel->view->frame().size.width + pane->view->frame().size.width + 3 * 8, 1024);
    for (const platform::View* v : {panel->view.get(), pane->view.get()})
        EXPECT_LE(v->frame().size.height + platform::kTitleBarHeight + 2 * 8,
                  768 - platform::kTitleBarHeight);
}

TEST_F(Transport, TheTransportButtonsShowSymbolsWhateverTheirStateText) {
    auto panel = TypeTextHere::loadInterface();
    ASSERT_NE(panel, nullptr);
    const std::pair<platform::Button*, const char*> symbols[] = {{panel->setGotoBeginningButton, "▮◀"},
                                                                 {panel->setRecButton, "●"},
                                                                 {panel->setPlayButton, "▶"},
                                                                 {panel->setPauseButton, "❚❚"},
                                                                 {panel->setLoopModeButton, "↻"}};
    for (const auto& [button, symbol] : symbols) {
        for (const char* state : {"?", ">", ":", "-"}) {
            button->setTitle(state);
            EXPECT_EQ(button->shownTitle(), symbol) << button->identifier() << " " << state;
            EXPECT_EQ(button->title(), state);  // the model keeps its state text
        }
        button->setTitle(" ");  // the tick's blank stays blank
        EXPECT_EQ(button->shownTitle(), " ");
    }
}

}  // namespace
