// The screen and window grab commands and the image auto-save commands of the application
// controller. The grabs go through the screen capture layer onto the general pasteboard;
// no shell command is ever built.
#include <iterator>

#include "desktop/shell/AMAppController.h"
#include "desktop/shell/globals.h"
#include "desktop/screen-grab/MainController.h"
#include "desktop/screen-grab/globals.h"
#include "desktop/screen-grab/screen_grab.h"
#include "platform/appkit/interface.h"
#include "platform/appkit/menu.h"
#include "platform/appkit/pasteboard.h"
#include "platform/foundation/log.h"
#include "platform/foundation/notification.h"
#include "platform/foundation/runloop.h"
#include "platform/script/applescript.h"

using platform::capture::CaptureKind;

namespace {

constexpr const char* kCloseImageWindowScript =
    "try\nclose the window \"Imaging and Save\"\nend try";
constexpr const char* kPrintGrabImageScript =
    "try\nprint the window \"Grab Image\"\nend try";
constexpr const char* kFreeSnapScript =
    "tell application \"FreeSnap\"\nactivate\nchange destination to file\nchange format to TIF\n"
    "change location capture boundaries to x 792 y 70 width 785 height 437\nsnap fixed selection\nend tell";

// Steps 2 to 4 of a one-shot grab: true when the capture changed the pasteboard.
bool grabAndCompare(CaptureKind kind, bool silent) {
    auto& board = platform::Pasteboard::generalPasteboard();
    const int before = board.changeCount();
    platform::logf("changeCount A %d\n", before);
    grabToPasteboard(kind, silent);
    const int after = board.changeCount();
    platform::logf("changeCount B %d\n", after);
    return after != before;
}

// Steps 5 to 7: the image window that saves the pasteboard image at once. False when its
// interface fails to load (logged, with a beep).
bool openImageWindow() {
    if (showImageReducerWindow != 0) SimpleRunAppleScript(platform::tellSelf(kCloseImageWindowScript).c_str());
    saveGrabImageX = 1;
    ++OpenMainReducer;
    return platform::loadNibNamed("MainReducer");
}

void oneShotGrab(CaptureKind kind, bool silent) {
    AutoSaveWindowImage = 0;
    if (grabAndCompare(kind, silent)) openImageWindow();
}

struct Period {
    float seconds;
    MenuOutlet item;  // none: the ticks stay as they are
};

// setTimer01 .. setTimer600 in order.
constexpr Period kPeriods[] = {
    {1, MenuOutlet::none},
    {2, MenuOutlet::none},
    {5, MenuOutlet::none},
    {10, MenuOutlet::setTimer10MenuItem},
    {20, MenuOutlet::setTimer20MenuItem},
    {30, MenuOutlet::setTimer30MenuItem},
    {60, MenuOutlet::setTimer60MenuItem},
    {120, MenuOutlet::setTimer120MenuItem},
    {180, MenuOutlet::setTimer180MenuItem},
    {300, MenuOutlet::setTimer300MenuItem},
    {600, MenuOutlet::setTimer600MenuItem},
};
static_assert(std::size(kPeriods) == 11);

void setPeriod(AMAppController& app, int index) {
    const Period& p = kPeriods[index];
    MainController::sharedMainController().setTimeforAutoSaveImages(p.seconds);
    if (p.item != MenuOutlet::none) app.tickRadio(p.item);
}

}  // namespace

void AMAppController::setGrabScreenAction(platform::Control*) {
    oneShotGrab(CaptureKind::Screen, GrabSound == 0);
}
void AMAppController::setGrabSelectionAction(platform::Control*) {
    oneShotGrab(CaptureKind::Selection, GrabSound == 0);
}
void AMAppController::setGrabWindowAction(platform::Control*) {
    oneShotGrab(CaptureKind::Window, GrabSound == 0);
}

void AMAppController::setGrabTimedScreenAction(platform::Control*) {
    AutoSaveWindowImage = 0;
    const int before = platform::Pasteboard::generalPasteboard().changeCount();
    platform::logf("changeCount A %d\n", before);
    // The timed grab takes the screen as it is ten seconds on; the program goes on meanwhile.
    platform::RunLoop::main().scheduleTimer(10.0, false, [before] {
        grabToPasteboard(CaptureKind::Screen, false);
        const int after = platform::Pasteboard::generalPasteboard().changeCount();
        platform::logf("changeCount B %d\n", after);
        if (after != before) openImageWindow();
    });
}

void AMAppController::setCopyWindowAction(platform::Control*) { grabToPasteboard(CaptureKind::Window, true); }
void AMAppController::setCopySelectionAction(platform::Control*) {
    grabToPasteboard(CaptureKind::Selection, true);
}
void AMAppController::setGrabSoundAction(platform::Control*) { GrabSound = GrabSound == 0 ? 1 : 0; }
void AMAppController::setPrintGrabImageAction(platform::Control*) {
    SimpleRunAppleScript(platform::tellSelf(kPrintGrabImageScript).c_str());
}
void AMAppController::setSaveGrabImageAction(platform::Control*) {
    MainController::sharedMainController().saveGrabImage();
}
void AMAppController::setPrintWindowImage(platform::Control*) { SimpleRunAppleScript(kFreeSnapScript); }

bool AMAppController::getpboardToclipboard() { return grabAndCompare(CaptureKind::Screen, GrabSound == 0); }

void AMAppController::setAutoScreenImage(platform::Control*) {
    TimerStop = 0;
    TimerPause = 0;
    OpenMainReducer = 0;
    AutoSaveWindowImage = 0;
    if (!getpboardToclipboard()) return;
    if (!openImageWindow()) return;
    platform::NotificationCenter::defaultCenter().post(setcloseXwindowGrabNotification, this);
    tickRadio(MenuOutlet::setAutoSaveScreenImageMenuItem);
}

void AMAppController::setAutoSaveWindowImage(platform::Control*) {
    TimerStop = 0;
    TimerPause = 0;
    OpenMainReducer = 0;
    AutoSaveWindowImage = 1;
    if (!getpboardToclipboard()) return;
    if (!openImageWindow()) return;
    platform::NotificationCenter::defaultCenter().post(setcloseXwindowGrabNotification, this);
    if (!platform::loadNibNamed("AMCopy", *this)) return;
    tickRadio(MenuOutlet::setAutoSaveSelectionImageMenuItem);
}

void AMAppController::setTimerStop(platform::Control*) {
    TimerStop = 1;
    TimerPause = 0;
    OpenMainReducer = 0;
    tickRadio(MenuOutlet::setStopAutoSaveMenuItem);
}

void AMAppController::setTimerPause(platform::Control*) {
    TimerPause = 1;
    TimerStop = 0;
    tickRadio(MenuOutlet::setPauseAutoSaveMenuItem);
}

void AMAppController::setTimer01(platform::Control*) { setPeriod(*this, 0); }
void AMAppController::setTimer02(platform::Control*) { setPeriod(*this, 1); }
void AMAppController::setTimer05(platform::Control*) { setPeriod(*this, 2); }
void AMAppController::setTimer10(platform::Control*) { setPeriod(*this, 3); }
void AMAppController::setTimer20(platform::Control*) { setPeriod(*this, 4); }
void AMAppController::setTimer30(platform::Control*) { setPeriod(*this, 5); }
void AMAppController::setTimer60(platform::Control*) { setPeriod(*this, 6); }
void AMAppController::setTimer120(platform::Control*) { setPeriod(*this, 7); }
void AMAppController::setTimer180(platform::Control*) { setPeriod(*this, 8); }
void AMAppController::setTimer300(platform::Control*) { setPeriod(*this, 9); }
void AMAppController::setTimer600(platform::Control*) { setPeriod(*this, 10); }

void AMAppController::offAllAutoSaveSetMenu() { offAllMenuItems(menu_groups::kAutoSave); }
void AMAppController::offAllTimerMenu() { offAllMenuItems(menu_groups::kAutoSaveTimer); }
