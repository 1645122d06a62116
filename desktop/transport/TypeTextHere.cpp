// [transport] Record, play, pause, loop, rewind and jumps; the playback clock; the
// notification handlers and the movie hooks.
//
// Sections: services | shared steps | playback clock | mode | pause | loop | position |
//           notification handlers | movie hooks
#include "desktop/transport/TypeTextHere.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <mutex>

#include "desktop/acquisition/globals.h"
#include "desktop/acquisition/position.h"
#include "desktop/acquisition/serial_layer.h"
#include "desktop/brainstate/AM3DSpectrum.h"
#include "desktop/brainstate/globals.h"
#include "desktop/document/globals.h"
#include "desktop/document/window_state.h"
#include "desktop/midi/SetMIDI.h"
#include "desktop/spectrum2d/AM2DSpectrum.h"
#include "desktop/spectrum2d/globals.h"
#include "desktop/transport/SetPortView.h"
#include "platform/foundation/notification.h"
#include "platform/foundation/system.h"

const char* const setTimeSliderNowNotification = "setTimeSliderNowNotification";
const char* const RecNotification = "RecNotification";
const char* const RecPauseNotification = "RecPauseNotification";
const char* const PlayNotification = "PlayNotification";

// ---- Services ---------------------------------------------------------------------------------

namespace {

struct Services {
    std::mutex mutex;
    std::shared_ptr<platform::Clock> wallClock = platform::steadyClock();
    std::function<std::tm()> calendar;
    std::function<void()> midiShutDown;
};

Services& services() {
    static Services s;
    return s;
}

// Titles of the transport buttons.
constexpr const char* kIdle = "?";
constexpr const char* kLit = ">";
constexpr const char* kPaused = ":";

// A transport button's state and title change together; a button the window has not made yet
// is left alone.
void showButton(platform::Button* button, int state, const char* title) {
    if (!button) return;
    button->setState(state);
    button->setTitle(title);
}

}  // namespace

void TypeTextHere::setWallClock(std::shared_ptr<platform::Clock> clock) {
    std::lock_guard lock(services().mutex);
    services().wallClock = clock ? std::move(clock) : platform::steadyClock();
}

double TypeTextHere::mtimeatNewwaveAX() {
    std::shared_ptr<platform::Clock> clock;
    {
        std::lock_guard lock(services().mutex);
        clock = services().wallClock;
    }
    return clock->now();
}

void TypeTextHere::setCalendar(std::function<std::tm()> calendar) {
    std::lock_guard lock(services().mutex);
    services().calendar = std::move(calendar);
}

std::tm TypeTextHere::calendarNow() {
    std::function<std::tm()> calendar;
    {
        std::lock_guard lock(services().mutex);
        calendar = services().calendar;
    }
    if (calendar) return calendar();
    return platform::localTimeNow();
}

void TypeTextHere::setMidiShutDown(std::function<void()> shutDown) {
    std::lock_guard lock(services().mutex);
    services().midiShutDown = std::move(shutDown);
}

void TypeTextHere::midiShutDownNow() {
    std::function<void()> shutDown;
    {
        std::lock_guard lock(services().mutex);
        shutDown = services().midiShutDown;
    }
    if (shutDown)
        shutDown();
    else
        SetMIDI::sharedSetMIDI().sendMidiShutDown();
}

TypeTextHere& TypeTextHere::sharedTypeTextHere() {
    static TypeTextHere* panel = [] {
        auto* p = new TypeTextHere();  // lives for the process: worker threads reach it at exit
        p->isShared_ = true;
        p->init();
        return p;
    }();
    return *panel;
}

TypeTextHere::~TypeTextHere() {
    if (timer_) timer_->invalidate();
    platform::NotificationCenter::defaultCenter().removeObserver(this);
}

void TypeTextHere::ui(std::function<void()> fn) {
    if (platform::isMainThread())
        fn();
    else
        platform::performOnMainThread([alive = std::weak_ptr<int>(alive_), fn = std::move(fn)] {
            if (alive.lock()) fn();
        });
}

void TypeTextHere::redisplay() {
    if (view) view->setNeedsDisplay(true);
}

// ---- Shared steps -------------------------------------------------------------------------------

void TypeTextHere::clockReanchor() {
    const double now = mtimeatNewwaveAX();
    StartTimeDouble = now;
    PlayTimeDouble = now;
    PauseTimeDouble = now;
    waitTime = 0.0;
}

void TypeTextHere::resumeBookkeeping() {
    PlayTimeDouble = mtimeatNewwaveAX();
    double w = waitTime.load() + (PlayTimeDouble.load() - PauseTimeDouble.load());
    if (w < 0.01) w = 0.0;
    waitTime = w;
}

void TypeTextHere::sliderTakeOver() {
    if (setupSlider != 1) return;
    position::setPause(0);
    setPause(1);
    PauseAnyway();
    clockReanchor();
    setupSlider = 0;
}

void TypeTextHere::clockSecondsUpdate(float position) {
    const int speed = std::max(SampleSpeed.load(), 1);
    TimeSlider = waitTime.load() + static_cast<double>(position / static_cast<float>(speed));
}

void TypeTextHere::recordPreparation() {
    position::setPause(0);
    ui([this] { showButton(setPauseButton, 0, kIdle); });
    // The record device records in the chosen mode, any other device at 120 samples a second.
    SetPortView::sharedSetPortView().setsamplingF(recordDeviceSelected() ? samplingModeXZ.load() : 4);
    BlueToothIOX = 0;
    ui([] {
        for (std::string* t : {&dataTimeOpenTextStr, &RecordingFiledataTimelengthOpenTextStr,
                               &nameOpenTextStr, &XeloversionOpenTextStr, &totalchannelnumberOpenTextStr,
                               &infoOpenTextStr, &comment1OpenTextStr, &comment2OpenTextStr})
            t->assign(1, '?');
    });
}

void TypeTextHere::showModeButtons() {
    showButton(setRecButton, setRecX != 0 ? 1 : 0, setRecX != 0 ? kLit : kIdle);
    showButton(setPlayButton, setPlayX != 0 ? 1 : 0, setPlayX != 0 ? kLit : kIdle);
}

// The buttons of a pause state: paused: both mode buttons "?" and Pause ":"; running:
// the lit mode ">", the other "?" and Pause "?".
void TypeTextHere::showPauseState() {
    const bool paused = setPauseX != 0;
    showButton(setPauseButton, paused ? 1 : 0, paused ? kPaused : kIdle);
    if (paused) {
        if (setRecButton) setRecButton->setTitle(kIdle);
        if (setPlayButton) setPlayButton->setTitle(kIdle);
    } else {
        if (setRecButton) setRecButton->setTitle(setRecX != 0 ? kLit : kIdle);
        if (setPlayButton) setPlayButton->setTitle(setRecX == 0 && setPlayX != 0 ? kLit : kIdle);
    }
}

void TypeTextHere::showLoopButton() {
    if (!setLoopModeButton) return;
    const int on = ::setLoopModeX.load();
    setLoopModeButton->setState(on != 0 ? 1 : 0);
    setLoopModeButton->setTitle(on != 0 ? "-" : kIdle);
}

// ---- Playback clock -------------------------------------------------------------------------------

int TypeTextHere::getLengthofTime() {
    // Seconds of data per second of wall time, by the speed index of the spectrum displays.
    static constexpr double kSpeed[16] = {4,   2,    1,    0.8,   0.6,   0.5,    0.4,    0.2,
                                          0.1, 0.05, 0.01, 0.005, 0.001, 0.0005, 0.0002, 0.0001};
    const int index = std::clamp(tlongE.load(), 0, 15);
    const double a = kSpeed[index];
    double t = TimeSlider.load() * a + (mtimeatNewwaveAX() - StartTimeDouble.load() - waitTime.load());
    if (!(t > 0)) t = 0;
    const double samples = SampleSpeed.load() * t / a;
    if (samples >= static_cast<double>(INT_MAX)) return INT_MAX;
    return static_cast<int>(samples);
}

// ---- Mode ---------------------------------------------------------------------------------------

void TypeTextHere::setRec(int) {
    setRecX = 1;
    setRecModeX = 1;
    setPlayX = 0;
    ui([this] {
        showButton(setPlayButton, 0, kIdle);
        showButton(setRecButton, 1, kLit);
        redisplay();
    });
}

void TypeTextHere::setPlay(int) {
    setPlayX = 1;
    setRecModeX = 0;
    setRecX = 0;
    ui([this] {
        showButton(setRecButton, 0, kIdle);
        showButton(setPlayButton, 1, kLit);
        redisplay();
    });
}

void TypeTextHere::selectsetRec(platform::Control*) {
    recordPreparation();
    setRec(1);
}

void TypeTextHere::setRecBeginToMax(int) {
    setGotoBeginning(1);
    recordPreparation();
    // A length typed in "Other Length…" holds; otherwise the menu's length is applied.
    SetPortView& pane = SetPortView::sharedSetPortView();
    if (!pane.otherLengthChosen()) pane.setMaxTime();
    setRec(1);
}

void TypeTextHere::SetselectsetPlay() {
    setupSlider = 1;
    if (setPauseX == 1) setPauseMovie();
    if (setPlayX == 1 && setPauseX != 0) resumeBookkeeping();
    position::setPause(0);
    ui([this] { showButton(setPauseButton, 0, kIdle); });
    setPlay(1);
}

void TypeTextHere::selectsetPlay(platform::Control*) {
    SetselectsetPlay();
    setToCurrentTimeMovie();
}

// ---- Pause ---------------------------------------------------------------------------------------

void TypeTextHere::setPause(int n) {
    const int paused = setPauseX == 0 ? 1 : 0;
    position::setPause(paused);
    if (paused) midiShutDownNow();
    if (n == 2) {
        if (paused)
            PauseTimeDouble = mtimeatNewwaveAX();
        else
            resumeBookkeeping();
    }
    ui([this, paused] {
        if (setPauseButton) setPauseButton->setState(paused);
        if (paused) {
            if (setRecButton) setRecButton->setTitle(kIdle);
            if (setPlayButton) setPlayButton->setTitle(kIdle);
            if (setPauseButton) setPauseButton->setTitle(kPaused);
        } else {
            if (setRecButton) setRecButton->setTitle(setRecX != 0 ? kLit : kIdle);
            if (setPlayButton) setPlayButton->setTitle(setRecX == 0 && setPlayX != 0 ? kLit : kIdle);
            if (setPauseButton) setPauseButton->setTitle(kIdle);
        }
        redisplay();
    });
}

void TypeTextHere::setselectsetPause() {
    setupSlider = 1;
    setPause(1);
    setPauseMovie();
    if (setPauseX != 0)
        PauseTimeDouble = mtimeatNewwaveAX();
    else
        resumeBookkeeping();
    setToCurrentTimeMovie();
}

void TypeTextHere::selectsetPause(platform::Control*) { setselectsetPause(); }

// ---- Loop ---------------------------------------------------------------------------------------

void TypeTextHere::setLoopMode(int) {
    position::setLoopMode(::setLoopModeX == 0 ? 1 : 0);
    ui([this] {
        showLoopButton();
        redisplay();
    });
}

void TypeTextHere::setLoopModeX(int x) {
    position::setLoopMode(x);
    ui([this] {
        showLoopButton();
        redisplay();
    });
}

void TypeTextHere::selectsetLoopMode(platform::Control* sender) {
    setLoopMode(sender ? sender->intValue() : 0);
}

// ---- Position --------------------------------------------------------------------------------------

void TypeTextHere::setGotoBeginning(int b) {
    const int p = setPauseX;
    const std::tm now = calendarNow();
    firsttimeSetCalander = 1;
    clockReanchor();
    waitTime = 0.0;
    TimeSlider = 0.0;
    ui([this, b] {
        if (setGotoBeginningButton) setGotoBeginningButton->setState(b);
    });
    position::moveTo(ploopStart.load());
    tploopAA = 0;
    tploopBB = 0;
    setTimeSliderNow(static_cast<float>(ploopStart.load()));
    // The histories belong to the displays, which run on the main thread.
    ui([] {
        AM2DSpectrum::sharedAM2DSpectrum().initPositionZ();
        AM3DSpectrum::sharedAM3DSpectrum().initPosition();
    });
    position::setPause(p == 0 ? 1 : 0);
    setPause(1);
    setupSlider = 1;
    char date[64];
    std::strftime(date, sizeof date, "%a %d/%m/%Y %I:%M:%S %p", &now);
    const std::string text = date;
    ui([this, text] {
        NSStringToCX1(text);
        if (dataTimeTextField) dataTimeTextField->setStringValue(text);
        if (dataTimeText2Field) dataTimeText2Field->setStringValue(text);
        redisplay();
    });
}

void TypeTextHere::SetselectsetGotoBeginning(int) {
    setGotoBeginning(1);
    setPlayMovie();
    if (setPauseX != 0) setPauseMovie();
    setToCurrentTimeMovie();
}

void TypeTextHere::selectsetGotoBeginning(platform::Control*) { SetselectsetGotoBeginning(1); }

void TypeTextHere::SetselectsetGotoEnd() {
    const int p = setPauseX;
    firsttimeSetCalander = 1;
    clockReanchor();
    waitTime = 0.0;
    TimeSlider = 0.0;
    position::moveTo(maxploop.load());
    tploopAA = 0;
    tploopBB = 0;
    setTimeSliderNow(static_cast<float>(maxploop.load()));
    position::setPause(p == 0 ? 1 : 0);
    setPause(1);
    setupSlider = 1;
    ui([this] { redisplay(); });
}

void TypeTextHere::setTimeSlider(float x) { showTimeSlider(x, true); }

void TypeTextHere::showTimeSlider(float x, bool movePosition) {
    // The tick shows the position the reader has just written; storing it back would undo
    // the reader's steps made meanwhile.
    if (movePosition) position::moveTo(static_cast<int>(x));
    tploopAA = 0;
    tploopBB = 0;
    ui([this, x] {
        if (setTimeSliderControl) setTimeSliderControl->setDoubleValue(x);
        if (ploop == ploopStart) setCalendarDate();
        timerStamp(ploop, maxploop);
        redisplay();
    });
}

void TypeTextHere::setTimeSliderNow(float x) {
    position::moveTo(static_cast<int>(x));
    tploopAA = 0;
    tploopBB = 0;
    ui([this, x] {
        if (setTimeSliderControl) setTimeSliderControl->setDoubleValue(x);
        if (ploop == ploopStart) setCalendarDate();
        timerStamp(ploop, maxploop);
    });
    setupSlider = 1;
    sliderTakeOver();
    clockSecondsUpdate(x);
    setToCurrentTimeMovie();
    ui([this] { redisplay(); });
}

void TypeTextHere::changeTimeSlider(platform::Control* sender) {
    const float x = sender ? sender->floatValue() : 0.0f;
    setTimeSlider(x);
    sliderTakeOver();
    clockSecondsUpdate(x);
    setToCurrentTimeMovie();
}

void TypeTextHere::setSetDatepicker(int v) {
    const int speed = std::max(SampleSpeed.load(), 1);
    long long p = (static_cast<long long>(v) + ploop.load() / speed) * speed;
    p = std::min<long long>(p, maxploop.load());
    if (p < ploopStart) {
        p = ploopStart;
        tploopAA = 0;
        tploopBB = 0;
    }
    position::moveTo(static_cast<int>(p));
    sliderTakeOver();
    clockSecondsUpdate(static_cast<float>(p));
    setToCurrentTimeMovie();
    ui([this] {
        timerStamp(ploop, maxploop);
        redisplay();
    });
}

void TypeTextHere::setDatepicker(platform::Control* sender) {
    setSetDatepicker(sender ? sender->intValue() : 0);
}

void TypeTextHere::setStartTimeSlider(float x) {
    if (setStartTimeSliderControl) setStartTimeSliderControl->setDoubleValue(x);
    ploopStart = static_cast<int>(x);
    // A jump waits for the reader's next record, so the clock takes the target itself.
    int at = ploop;
    if (at < ploopStart) {
        at = ploopStart;
        position::moveTo(at);
        setTimeSlider(static_cast<float>(at));
    }
    sliderTakeOver();
    clockSecondsUpdate(static_cast<float>(at));
    setToCurrentTimeMovie();
    if (StartToMaxTime) StartToMaxTime->setStringValue(getStartfromMaxTimePointTextStrX());
    if (ploopStart == 0) setCalendarDate();
    startStamp(ploopStart);
    redisplay();
}

void TypeTextHere::changeStartTimeSlider(platform::Control* sender) {
    setStartTimeSlider(sender ? sender->floatValue() : 0.0f);
}

void TypeTextHere::setSetDatepickerStart(int v) {
    const int speed = std::max(SampleSpeed.load(), 1);
    long long s = (static_cast<long long>(v) + ploopStart.load() / speed) * speed;
    s = std::clamp<long long>(s, 0, maxploop.load());
    ploopStart = static_cast<int>(s);
    if (ploop < ploopStart) position::moveTo(ploopStart.load());
    startStamp(ploopStart);
    if (StartToMaxTime) StartToMaxTime->setStringValue(getStartfromMaxTimePointTextStrX());
    if (setStartTimeSliderControl) setStartTimeSliderControl->setDoubleValue(ploopStart);
    redisplay();
}

void TypeTextHere::setDatepickerStart(platform::Control* sender) {
    setSetDatepickerStart(sender ? sender->intValue() : 0);
}

// ---- Notification handlers ------------------------------------------------------------------------

namespace {
// Lowers the gate and answers whether it was raised: one post is acted on once, however
// many panels observe it.
bool takeGate(std::atomic<int>& gate) {
    int raised = 1;
    return gate.compare_exchange_strong(raised, 0);
}
}  // namespace

void TypeTextHere::setTimeSliderNowQ() {
    const int before = setPauseX;
    setTimeSliderNow(static_cast<float>(ploopZZZ.load()));
    if (setRecModeX != 1) SetselectsetPlay();
    position::setPause(before);
    setPause(before);
}

void TypeTextHere::gotoStartAndPlayQ() {
    if (!takeGate(gotoStartAndPlayNotificationActive)) return;
    SetselectsetGotoBeginning(1);
}

void TypeTextHere::gotoStartAndRecQ() {
    if (!takeGate(gotoStartAndRecNotificationActive)) return;
    setGotoBeginning(1);
    recordPreparation();
    setRec(1);
}

void TypeTextHere::RecXXXQ() {
    if (!takeGate(RecNotificationActive)) return;
    recordPreparation();
    setRec(1);
}

void TypeTextHere::RecPauseQ() {
    if (!takeGate(PauseNotificationActive)) return;
    position::setPause(1);
    ui([this] { showButton(setPauseButton, 1, kPaused); });
}

void TypeTextHere::PlayXXXQ() {
    if (!takeGate(PlayNotificationActive)) return;
    position::setPause(0);
    ui([this] { showButton(setPauseButton, 0, kIdle); });
    setPlay(1);
}

// ---- Movie hooks -------------------------------------------------------------------------------

void TypeTextHere::postMovie(const char* name) {
    if (ploopSyncX == 0 || OpenQT <= 0) return;
    platform::NotificationCenter::defaultCenter().post(name, this);
}

void TypeTextHere::setPlayMovie() { postMovie("setPlayMovieNotification"); }
void TypeTextHere::setPauseMovie() { postMovie("setPauseMovieNotification"); }
void TypeTextHere::setToCurrentTimeMovie() { postMovie("setCurrentTimeMovieNotification"); }
void TypeTextHere::PauseAnyway() { postMovie("setPauseAnywayMovieNotification"); }
