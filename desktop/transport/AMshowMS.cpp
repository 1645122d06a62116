#include "desktop/transport/AMshowMS.h"

#include "desktop/acquisition/globals.h"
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
        m.messageText = static_cast<platform::TextField*>(
            content.addSubview(platform::TextField::label(NSMakeRect(20, 100, 280, 20), "")));
        m.waitingText = static_cast<platform::TextField*>(
            content.addSubview(platform::TextField::label(NSMakeRect(20, 75, 280, 20), "")));
        m.stampLabel = static_cast<platform::TextField*>(
            content.addSubview(platform::TextField::label(NSMakeRect(20, 50, 100, 20), "")));
        m.stampText = static_cast<platform::TextField*>(
            content.addSubview(platform::TextField::label(NSMakeRect(120, 50, 180, 20), "")));
        m.progress = content.add<platform::ProgressIndicator>(NSMakeRect(20, 20, 200, 16));
        m.setCloseWinodw = content.add<platform::Button>(NSMakeRect(230, 14, 70, 24), "Close");
        m.setCloseWinodw->setAction(&m, &AMshowMS::closeWindowXXX);
        m.progress->setIndeterminate(true);
        m.window->willClose = [&m](platform::Window&) { m.windowWillClose(); };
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
    if (messageText) messageText->setStringValue("Disconnection occurred !");
    if (waitingText) waitingText->setStringValue("Waiting for re connection :");
    if (stampLabel) stampLabel->setStringValue("  Pause at :");
    if (stampText) stampText->setStringValue(currentTimePointTextStr);
    platform::logText("windowControllerDidLoadNib \n");
    if (progress) {
        progress->setMinValue(0);
        progress->setMaxValue(1);
        progress->setIndeterminate(true);
        progress->startAnimation();
    }
    platform::NotificationCenter::defaultCenter().addObserver(
        this, setCloseShowMSWindowXNotification,
        [this](const platform::Notification&) { closeShowMSWindowX(); });
    if (window) window->makeKeyAndOrderFront();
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
    if (progress) progress->stopAnimation();
    if (messageText) messageText->setStringValue("Re connected.");
    if (waitingText) waitingText->setStringValue("Close this window.");
    if (stampLabel) stampLabel->setStringValue("   Start at :");
    if (stampText) stampText->setStringValue(currentTimePointTextStr);
    if (window && window->isOpen()) window->close();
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

void AMshowMS::closeWindowXXX(platform::Control*) {
    if (window && window->isOpen()) window->close();
    platform::logText("closeXWindow AMshowMS\n");
}

void AMshowMS::windowWillClose() {
    // Closed by the notification, the close button or the title bar: the next lost
    // connection opens a new monitor.
    platform::NotificationCenter::defaultCenter().removeObserver(this, setCloseShowMSWindowXNotification);
    showConnectionMonitorWindow = 0;
    platform::logText("dealloc AMshowMS\n");
}
