#include "desktop/transport/AMshowMS.h"

#include "desktop/acquisition/globals.h"
#include "desktop/display-kit/globals.h"
#include "desktop/transport/TypeTextHere.h"
#include "platform/appkit/interface.h"
#include "platform/foundation/log.h"
#include "platform/foundation/notification.h"

const char* const setCloseShowMSWindowXNotification = "setCloseShowMSWindowXNotification";
const char* const setStartRecordVideoandBrainwaveNotification = "setStartRecordVideoandBrainwaveNotification";

namespace {
std::unique_ptr<AMshowMS>& slot() {
    static std::unique_ptr<AMshowMS> monitor;
    return monitor;
}
}  // namespace

void AMshowMS::registerInterface() {
    platform::InterfaceRegistry::shared().add<AMshowMS>("AMshowMSxxx", [](AMshowMS& m) {
        using platform::NSMakeRect;
        m.window = std::make_unique<platform::Window>(
            NSMakeRect(400, 400, 320, 150), platform::NSTitledWindowMask | platform::NSClosableWindowMask,
            "Connection Monitor");
        platform::View& content = m.window->contentView();
        m.DisnnectMS = static_cast<platform::TextField*>(
            content.addSubview(platform::TextField::label(NSMakeRect(20, 100, 280, 20), "")));
        m.WaitingMS = static_cast<platform::TextField*>(
            content.addSubview(platform::TextField::label(NSMakeRect(20, 75, 280, 20), "")));
        m.PauseStartMS = static_cast<platform::TextField*>(
            content.addSubview(platform::TextField::label(NSMakeRect(20, 50, 100, 20), "")));
        m.TimepointMS = static_cast<platform::TextField*>(
            content.addSubview(platform::TextField::label(NSMakeRect(120, 50, 180, 20), "")));
        m.progressIndicator = content.add<platform::ProgressIndicator>(NSMakeRect(20, 20, 200, 16));
        m.setCloseWinodw = content.add<platform::Button>(NSMakeRect(230, 14, 70, 24), "Close");
        m.setCloseWinodw->setAction(&m, &AMshowMS::closeWindowXXX);
        m.progressIndicator->setIndeterminate(true);
        m.window->willClose = [&m](platform::Window&) { m.windowWillClose(); };
        m.window->didMove = [&m](platform::Window&) { m.windowDidMove(); };
        m.window->didResize = [&m](platform::Window&) { m.windowDidResize(); };
        m.awakeFromNib();
    });
}

AMshowMS* AMshowMS::show() {
    auto monitor = std::make_unique<AMshowMS>();
    if (!platform::loadNibNamed("AMshowMSxxx", *monitor, "MainshowMS")) return nullptr;
    // An earlier monitor goes when the new one is up (never from inside its own callbacks).
    slot() = std::move(monitor);
    return slot().get();
}

AMshowMS* AMshowMS::current() { return slot().get(); }

AMshowMS::~AMshowMS() {
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    if (window) window->willClose = nullptr;
}

void AMshowMS::timerStamp(int samples, int) {
    currentTimePointTextStr = TypeTextHere::stampOf(samples, true);
}

void AMshowMS::awakeFromNib() {
    timerStamp(ploop, maxploop);
    if (setCloseWinodw) setCloseWinodw->setHidden(true);
    if (DisnnectMS) DisnnectMS->setStringValue("Disconnection occurred !");
    if (WaitingMS) WaitingMS->setStringValue("Waiting for re connection :");
    if (PauseStartMS) PauseStartMS->setStringValue("  Pause at :");
    if (TimepointMS) TimepointMS->setStringValue(currentTimePointTextStr);
    platform::logText("windowControllerDidLoadNib \n");
    if (progressIndicator) {
        progressIndicator->setMinValue(0);
        progressIndicator->setMaxValue(1);
        progressIndicator->setIndeterminate(true);
        progressIndicator->startAnimation();
    }
    platform::NotificationCenter::defaultCenter().addObserver(
        this, setCloseShowMSWindowXNotification,
        [this](const platform::Notification&) { closeShowMSWindowX(); });
    showTheWindow(window.get());
    // A camera recording that runs alongside pauses while the device is away.
    const int byMenu = startRecordVideoandBrainwaveByMenuXXX;
    platform::logf("startRecordVideoandBrainwaveByMenuXXX in the awakeFromNib AMshowMS %d\n", byMenu);
    if (byMenu == 1) {
        platform::logText("setStartRecordVideoandBrainwaveNotification in the awakeFromNib AMshowMS ");
        platform::NotificationCenter::defaultCenter().post(setStartRecordVideoandBrainwaveNotification, this);
    }
}

void AMshowMS::closeShowMSWindowX() {
    if (setCloseWinodw) setCloseWinodw->setHidden(false);
    if (progressIndicator) progressIndicator->stopAnimation();
    if (DisnnectMS) DisnnectMS->setStringValue("Re connected.");
    if (WaitingMS) WaitingMS->setStringValue("Close this window.");
    if (PauseStartMS) PauseStartMS->setStringValue("   Start at :");
    if (TimepointMS) TimepointMS->setStringValue(currentTimePointTextStr);
    closeXWindow();
    platform::logText("setCloseShowMSWindowXQ\n");
    const int byMenu = startRecordVideoandBrainwaveByMenuXXX;
    platform::logf("startRecordVideoandBrainwaveByMenuXXX in the setCloseShowMSWindowXQ AMshowMS %d\n",
                   byMenu);
    if (byMenu == 1) {
        platform::logText(
            "setStartRecordVideoandBrainwaveNotification in the setCloseShowMSWindowXQ AMshowMS ");
        platform::NotificationCenter::defaultCenter().post(setStartRecordVideoandBrainwaveNotification, this);
    }
}

void AMshowMS::closeWindowXXX(platform::Control*) { closeXWindow(); }

void AMshowMS::closeXWindow() {
    closeTheWindow(window.get());
    platform::logText("closeXWindow AMshowMS\n");
}

void AMshowMS::closeTheWindow(platform::Window* w) {
    if (w && w->isOpen()) w->close();
}

void AMshowMS::showTheWindow(platform::Window* w) {
    if (!w || w->isVisible()) return;
    w->setFrame(w->frame());
    w->makeKeyAndOrderFront();
}

void AMshowMS::windowDidMove() {
    if (!window) return;
    const platform::Rect f = window->frame();
    SelectSizeR[0] = static_cast<float>(f.origin.x);
    SelectSizeR[1] = static_cast<float>(f.origin.y);
    SelectSizeR[2] = static_cast<float>(f.size.width);
    SelectSizeR[3] = static_cast<float>(f.size.height);
}

void AMshowMS::windowDidResize() { windowDidMove(); }

void AMshowMS::windowWillClose() {
    // Closed by the notification, the close button or the title bar: the next lost
    // connection opens a new monitor.
    platform::NotificationCenter::defaultCenter().removeObserver(this, setCloseShowMSWindowXNotification);
    showConnectionMonitorWindow = 0;
    platform::logText("dealloc AMshowMS\n");
}
