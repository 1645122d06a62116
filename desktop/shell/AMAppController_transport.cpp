// The application controller's transport and buffer commands: record, play, pause, loop,
// jumps, the buffer length (menu and dialog), the go-to-time dialog and clearing.
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <string>

#include "desktop/acquisition/AMSerialPort.h"
#include "desktop/acquisition/globals.h"
#include "desktop/brainstate/AM3DSpectrum.h"
#include "desktop/document/globals.h"
#include "desktop/output/globals.h"
#include "desktop/shell/AMAppController.h"
#include "desktop/spectrum2d/globals.h"
#include "desktop/transport/SetPortView.h"
#include "desktop/transport/TypeTextHere.h"
#include "platform/appkit/controls.h"
#include "platform/appkit/menu.h"
#include "platform/appkit/window.h"
#include "platform/foundation/log.h"
#include "platform/foundation/notification.h"

namespace {

TypeTextHere& panel() { return TypeTextHere::sharedTypeTextHere(); }

// A dialog field as a whole number: non-numeric text reads as 0, and the value is kept
// within a range where hours x 3600 x rate cannot overflow 64 bits (anything that large
// is past every cap anyway).
int64_t fieldValue(const platform::TextField* field) {
    if (!field) return 0;
    const std::string text = field->stringValue();
    errno = 0;
    char* end = nullptr;
    const long long v = std::strtoll(text.c_str(), &end, 10);
    if (end == text.c_str()) return 0;
    constexpr int64_t kLimit = 1'000'000'000'000;
    return std::clamp<int64_t>(v, -kLimit, kLimit);
}

// Hours, minutes and seconds of three fields, in samples at the device rate.
int64_t dialogSamples(const platform::TextField* hh, const platform::TextField* mm,
                      const platform::TextField* ss) {
    const int64_t seconds = fieldValue(hh) * 3600 + fieldValue(mm) * 60 + fieldValue(ss);
    return seconds * std::max(SampleSpeed.load(), 0);
}

// Resizes the record buffers to n samples keeping their contents, then gives the grown
// tail its cleared values. initMalloc takes the buffers' exclusive side, so no reader
// writes while they move; after a shrink below the play head every write is clamped to
// the new length.
void resizeBuffers(int n) {
    AMSerialPort& port = AMSerialPort::sharedAMSerialPort();
    const int old = maxploop.load();
    port.initMalloc(n);
    port.recCleareX(old);
}

void closeWindow(platform::Window* window) {
    if (window && window->isOpen()) window->close();
}

}  // namespace

void AMAppController::showTheWindow(platform::Window* window) {
    if (!window) return;
    window->makeKeyAndOrderFront();
}

void AMAppController::setRecMode() {
    panel().setRec(1);
    setRecModeX = 1;
    setPauseX = 0;
}

void AMAppController::setPlayModeAction(platform::Control*) {
    panel().SetselectsetPlay();
    if (ploopSyncX.load() != 0 && OpenQT.load() > 0)
        platform::NotificationCenter::defaultCenter().post("setCurrentTimeMovieNotification", this);
}

void AMAppController::setPlayMode() {
    platform::logf("setPlayMode");
    panel().setPlay(1);
    setRecModeX = 0;
    setPauseX = 0;
}

void AMAppController::setPauseAction(platform::Control*) { panel().setselectsetPause(); }

void AMAppController::setPause(int n) {
    const bool paused = setPauseX.load() != 0;
    // The panel's toggle turns the state over and brings its button and titles along.
    if ((n == 0 && paused) || (n == 1 && !paused) || n == 2) panel().setPause(1);
    platform::logf("setPauseAction%d\n", setPauseX.load());
}

void AMAppController::setLoopModeAction(platform::Control*) {
    const int loop = setLoopModeX.load() == 0 ? 1 : 0;
    setLoopModeX = loop;
    platform::logf("setLoopModeAction\n");
    panel().setLoopModeX(loop);
}

void AMAppController::setGoToBeginningAction(platform::Control*) { panel().SetselectsetGotoBeginning(1); }

void AMAppController::setGoToEndAction(platform::Control*) { panel().SetselectsetGotoEnd(); }

void AMAppController::RecBeginToMaxAction() {
    panel().setRecBeginToMax(1);
    setRecModeX = 1;
    setPauseX = 0;
    BrainWaveOnly = 1;
    OpenQT = 0;
    StartRecord2VideoandBrainwave(1);
}

void AMAppController::StopAction() {
    OpenQT = 0;
    StopRecord2VideoandBrainwave();
    BrainWaveOnly = 0;
}

void AMAppController::setClear3DWaterFallMixerImage() { AM3DSpectrum::sharedAM3DSpectrum().initPosition(); }

void AMAppController::RerizEreriMode(platform::Control* sender) {
    int tag = 0;
    if (auto* matrix = dynamic_cast<platform::Matrix*>(sender)) {
        if (platform::Button* cell = matrix->selectedCell()) tag = cell->tag();
    } else if (sender) {
        tag = sender->tag();
    }
    setRerizEreriMode(tag);
}

void AMAppController::setRerizEreriMode(int mode) {
    RerizEreriModeX = mode;
    platform::logf("RerizEreriModeX = %d\n", mode);
}

void AMAppController::setNewMenuAction(platform::Control*) { platform::logf("setNewMenuAction"); }

// ---- Buffer length ------------------------------------------------------------------------

namespace {
constexpr int kMaxTimeSeconds[] = {180, 300, 600, 1800, 3600, 7200, 14400, 28800, 57600, 86400};
static_assert(std::size(kMaxTimeSeconds) == 10);
}  // namespace

void AMAppController::setMaxTime(MenuOutlet item) {
    if (!menu_groups::kMaxTime.contains(item)) return;
    const int index = static_cast<int>(item) - static_cast<int>(menu_groups::kMaxTime.first);
    // The channel configuration plays no part here: 24 h at 120/s is capped to 16 h.
    const int64_t samples = int64_t{kMaxTimeSeconds[index]} * std::max(SampleSpeed.load(), 0);
    resizeBuffers(static_cast<int>(std::min<int64_t>(samples, MAXbuffer)));
    tickRadio(item);
    MaxTimeActionX = index;
    SetPortView::sharedSetPortView().setOtherLengthChosen(false);
}

void AMAppController::setMaxBufferTimeOthers(platform::Control*) { showTheWindow(SetMaxBufferWindow); }

void AMAppController::selectsetOKSetMaxBuffer(platform::Control*) {
    const int64_t samples = dialogSamples(SetMaxBufferHHField, SetMaxBufferMMField, SetMaxBufferSSField);
    // A length of nothing or less leaves the buffers as they are.
    if (samples > 0) {
        const int config = DeviceConfig.load();
        const int64_t cap = config == 2 || config == 3 ? MAXbuffer / 2 : MAXbuffer;
        resizeBuffers(static_cast<int>(std::min(samples, cap)));
        // The menu's choice is left as it is, so recordings must be told the length holds.
        SetPortView::sharedSetPortView().setOtherLengthChosen(true);
    }
    closeWindow(SetMaxBufferWindow);
}

void AMAppController::selectsetCancelSetMaxBuffer(platform::Control*) { closeWindow(SetMaxBufferWindow); }

// ---- Go to a time point ---------------------------------------------------------------------

void AMAppController::setgotoTimePoint(platform::Control*) { showTheWindow(GoToTimePointWindow); }

void AMAppController::selectsetOKGoToTimePoint(platform::Control*) {
    const int64_t samples = dialogSamples(GoToTimePointHHField, GoToTimePointMMField, GoToTimePointSSField);
    // Before the beginning lands on the beginning, past the end on the end.
    const int p = static_cast<int>(std::clamp<int64_t>(samples, 0, std::max(maxploop.load(), 0)));
    ploop = p;
    ploopZZZ = p;
    platform::NotificationCenter::defaultCenter().post(setTimeSliderNowNotification, this);
    closeWindow(GoToTimePointWindow);
}

void AMAppController::selectsetCancelGoToTimePoint(platform::Control*) { closeWindow(GoToTimePointWindow); }

// ---- Clearing -------------------------------------------------------------------------------

namespace {
// Clears after the question was answered OK, with the play head at 0 while it runs and
// back where it was afterwards.
void clearAfterOK(int answer, bool eventsOnly, const char* trace) {
    if (answer != 1) return;
    const int p = ploop.load();
    ploop = 0;
    AMSerialPort& port = AMSerialPort::sharedAMSerialPort();
    if (eventsOnly)
        port.recCleare0();
    else
        port.recCleare();
    platform::logf("%s", trace);
    ploop = p;
}
}  // namespace

void AMAppController::setAllBufferClearAction(platform::Control*) {
    clearAfterOK(showWarning(), false, "setAllBufferClearAction");
}

void AMAppController::setEventBufferClearAction(platform::Control*) {
    clearAfterOK(showEventWarning(), true, "setEventBufferClearAction");
}

// ---- Menu outlets ---------------------------------------------------------------------------

platform::MenuItem* AMAppController::menuItem(MenuOutlet outlet) const {
    const auto i = static_cast<size_t>(outlet);
    return i < menuOutlets_.size() ? menuOutlets_[i] : nullptr;
}

void AMAppController::setMenuItem(MenuOutlet outlet, platform::MenuItem* item) {
    const auto i = static_cast<size_t>(outlet);
    if (i < menuOutlets_.size()) menuOutlets_[i] = item;
}

void AMAppController::offAllMenuItems(MenuRadioGroup group) {
    for (int i = 0; i < group.count; ++i)
        if (platform::MenuItem* item = menuItem(static_cast<MenuOutlet>(static_cast<int>(group.first) + i)))
            item->setState(platform::NSOffState);
}

void AMAppController::tickRadio(MenuOutlet chosen) {
    for (const MenuRadioGroup& group : menu_groups::kAll)
        if (group.contains(chosen)) offAllMenuItems(group);
    if (platform::MenuItem* item = menuItem(chosen)) item->setState(platform::NSOnState);
}
