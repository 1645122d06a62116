// The live web link: the Internet pane's object, its switches and indicators as tables,
// and the link's three cycles.
//
// Sections: [upload copies] [link cycles] [set-up] [fields] [switches] [indicators]
//           [cycles]
#include "desktop/network/SetInternet.h"

#include <chrono>
#include <filesystem>
#include <mutex>
#include <set>

#include "desktop/acquisition/AMSerialPort.h"
#include "desktop/acquisition/globals.h"
#include "desktop/network/URLController.h"
#include "desktop/network/ftp.h"
#include "desktop/network/globals.h"
#include "desktop/network/hooks.h"
#include "desktop/network/text_conversion.h"
#include "platform/appkit/alert.h"
#include "platform/appkit/controls.h"
#include "platform/foundation/log.h"
#include "platform/foundation/notification.h"
#include "platform/foundation/runloop.h"
#include "platform/paths/paths.h"

using platform::Control;

// ---- [upload copies] -----------------------------------------------------------------------

namespace {

std::mutex copiesMutex;
std::shared_ptr<const UploadCopies>& copiesSlot() {
    static std::shared_ptr<const UploadCopies> copies = std::make_shared<const UploadCopies>();
    return copies;
}

// The upload template: the program's resource "Xelo4up.txt".
std::string templatePath() {
    const auto path = platform::paths::resourcePath("Xelo4up", "txt");
    return path ? path->string() : std::string();
}

// A new set from the settings, swapped in whole (main thread).
void rebuildCopies() {
    auto next = std::make_shared<UploadCopies>();
    next->charUploadFTPaddress = convertedText(UploadFTPaddressX);
    next->charusername = convertedText(usernameX);
    next->charpassword = convertedText(passwordX);
    next->charupStreamName = convertedText(upStreamNameX);
    next->charFilePath = templatePath();
    std::lock_guard lock(copiesMutex);
    copiesSlot() = std::move(next);
}

}  // namespace

std::shared_ptr<const UploadCopies> uploadCopies() {
    std::lock_guard lock(copiesMutex);
    return copiesSlot();
}

// ---- [link cycles] -------------------------------------------------------------------------

namespace {

struct Link {
    std::jthread uploadThread;
    std::unique_ptr<platform::RunLoop> uploadRunLoop;  // made before the thread, gone after it
    std::atomic<platform::RunLoop*> uploadLoop{nullptr};
    std::shared_ptr<platform::Timer> download, live;
    SetInternet* target = nullptr;  // main thread
    ~Link() { stop(); }
    std::atomic<bool> uploadEnded{false};
    void stop() {
        if (uploadThread.joinable()) {
            uploadThread.request_stop();
            // A first transfer waits in a pass of its own on the thread's loop: that pass
            // ends too, and the thread sees the request.
            while (!uploadEnded.load()) {
                uploadRunLoop->stop();
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            uploadThread.join();
        }
        uploadRunLoop.reset();
        uploadLoop = nullptr;
        // The download direction's transfer ends with the link too.
        URLController::sharedURLController().stopLiveFetch();
        if (download) download->invalidate();
        if (live) live->invalidate();
        download.reset();
        live.reset();
        target = nullptr;
    }
};

Link& link() {
    static Link l;
    return l;
}

// The objects alive now (main thread).
std::set<const SetInternet*>& liveObjects() {
    static auto* live = new std::set<const SetInternet*>;
    return *live;
}

// The object the cycles act on (main thread): the one that started them while it lives,
// else the shared instance.
SetInternet& target() { return link().target ? *link().target : SetInternet::sharedSetInternet(); }

// One upload cycle, run for an object (null: the link's target). It touches no pane: its
// indicator changes go to the main thread, to an object still alive then.
void uploadCycle(const SetInternet* self) {
    auto onMain = [self](std::function<void(SetInternet&)> fn) {
        platform::performOnMainThread([self, fn = std::move(fn)] {
            if (!self)
                fn(target());
            else if (liveObjects().count(self))
                fn(*const_cast<SetInternet*>(self));
        });
    };
    if (UploadStart.load() == 1 && uploadComplete.load() == 1) {
        uploadComplete.store(0);
        const int lastState = getNetUpState();
        onMain([lastState](SetInternet& p) {
            if (lastState != 0)
                p.setUpload(1);
            else
                p.setUploadError(1);
        });
        platform::logText("\nsetuploadQ : start new sampling");
        const std::shared_ptr<const UploadCopies> c = uploadCopies();  // one set for the cycle
        const bool settingsGiven = c->charUploadFTPaddress.size() > 2 && c->charupStreamName.size() > 2 &&
                                   c->charusername.size() > 2 && c->charpassword.size() > 2 &&
                                   c->charFilePath.size() > 2;
        std::error_code ec;
        if (settingsGiven && std::filesystem::is_regular_file(c->charFilePath, ec)) {
            mainCFFTP(kFTPUpload, c->charUploadFTPaddress.c_str(), c->charupStreamName.c_str(),
                      c->charusername.c_str(), c->charpassword.c_str(), c->charFilePath.c_str());
        } else {
            // No transfer was started, so none will end: the next cycle may try again.
            uploadComplete.store(1);
        }
        onMain([point = uploadPoint.load()](SetInternet& p) {
            if (p.uploadTimePoint) p.uploadTimePoint->setIntValue(point);
        });
    } else if (UploadStart.load() == 0) {
        onMain([](SetInternet& p) {
            p.setUploadStartButtons(0);
            p.setUpload(0);
            p.setUploadError(0);
        });
    }
}

void startLink(SetInternet& owner) {
    Link& l = link();
    l.target = &owner;
    l.uploadEnded = false;
    l.uploadRunLoop = std::make_unique<platform::RunLoop>();
    l.uploadThread = std::jthread([&l](std::stop_token stop) {
        platform::RunLoop& loop = *l.uploadRunLoop;
        const auto cycle = loop.scheduleTimer(
            1.0, true, [] { uploadCycle(nullptr); },
            platform::kDefaultRunLoopMode | platform::kEventTrackingRunLoopMode);
        l.uploadLoop = &loop;
        // A transfer's end stops the loop it ran on: the thread goes on until asked to end.
        while (!stop.stop_requested()) loop.run(stop);
        // An upload still going would report to this loop after it is gone; transfers that
        // ended in their own events wait in it to be let go (no cycle starts another).
        cycle->invalidate();
        cancelThreadTransfers();
        loop.runOnce();
        uploadComplete.store(1);
        l.uploadLoop = nullptr;
        l.uploadEnded = true;
    });
    auto& main = platform::RunLoop::main();
    l.download = main.scheduleTimer(
        1.0, true, [] { target().timerUpdateDownload(); },
        platform::kDefaultRunLoopMode | platform::kEventTrackingRunLoopMode);
    l.live = main.scheduleTimer(10.0, true, [] { target().timerUpdateLive(); });
}

// The table of the two directions and the four indicators.
struct IndicatorRow {
    SetInternet::ButtonRole role, partner;
    const char* title;
    int SetInternet::*state;
    int* remembered;
};
const IndicatorRow kIndicators[] = {
    {SetInternet::kUpload, SetInternet::kUploadError, "OK", &SetInternet::Upload, &UploadZ},
    {SetInternet::kUploadError, SetInternet::kUpload, "Err", &SetInternet::UploadError, &UploadErrorZ},
    {SetInternet::kDownLoad, SetInternet::kDownLoadError, "OK", &SetInternet::DownLoad, &DownLoadZ},
    {SetInternet::kDownLoadError, SetInternet::kDownLoad, "Err", &SetInternet::DownLoadError,
     &DownLoadErrorZ},
};
const IndicatorRow& indicator(SetInternet::ButtonRole role) {
    for (const IndicatorRow& r : kIndicators)
        if (r.role == role) return r;
    return kIndicators[0];
}

constexpr const char* kButtonNames[SetInternet::kRoles] = {
    "setUploadStart", "setDownLoadStart", "setUpload", "setUploadError", "setDownLoad", "setDownLoadError"};

std::string fieldText(platform::TextField* field, const std::string& fallback) {
    return field ? field->stringValue() : fallback;
}

}  // namespace

const char* SetInternet::buttonName(ButtonRole role) { return kButtonNames[role]; }

// ---- [set-up] ------------------------------------------------------------------------------

SetInternet& SetInternet::sharedSetInternet() {
    static SetInternet& shared = []() -> SetInternet& {
        auto* s = new SetInternet;  // lives as long as the process: the cycles may aim at it
        s->init();
        return *s;
    }();
    return shared;
}

SetInternet::SetInternet() { liveObjects().insert(this); }

SetInternet::~SetInternet() {
    liveObjects().erase(this);
    // The cycles go on with the shared instance.
    if (link().target == this) link().target = nullptr;
}

void SetInternet::init() {
    if (firsttimeSetInternet != 1) return;
    rebuildCopies();
    startLink(*this);
    platform::logText("SetInternet init");
    firsttimeSetInternet = 0;
}

void SetInternet::stopLink() {
    link().stop();
    firsttimeSetInternet = 1;
}

bool SetInternet::linkRunning() { return link().uploadThread.joinable(); }

void SetInternet::awakeFromNib() {
    stopWindFunction = 1;
    setAllText();
    if (firstTimeOpenSetInternet == 1) {
        init();
        setUpload(0);
        setUploadError(0);
        setDownLoad(0);
        setDownLoadError(0);
        setAllButtonFirsttime();
        redisplay();
        firstTimeOpenSetInternet = 0;
    } else {
        setAllBotton();
    }
    stopWindFunction = 0;
}

void SetInternet::setAllText() {
    rebuildCopies();
    const std::pair<platform::TextField*, const std::string*> fields[] = {
        {UploadFTPaddress, &UploadFTPaddressX},
        {username, &usernameX},
        {password, &passwordX},
        {upStreamName, &upStreamNameX},
        {DownloadHTTPaddress, &DownloadHTTPaddressX},
        {downStreamName, &downStreamNameX},
    };
    for (const auto& [field, text] : fields)
        if (field) field->setStringValue(*text);
}

void SetInternet::setAllButtonFirsttime() {
    setUploadStartButtons(::UploadStart.load());
    show(kDownLoadStart, ::DownLoadStart.load(), nullptr);
    for (const IndicatorRow& r : kIndicators) show(r.role, this->*r.state, nullptr);
}

void SetInternet::setAllBotton() {
    show(kUploadStart, UploadStartZ.load(), nullptr);
    show(kDownLoadStart, DownLoadStartZ, nullptr);
    for (const IndicatorRow& r : kIndicators) show(r.role, *r.remembered, *r.remembered == 1 ? r.title : "");
    ::UploadStart = UploadStartZ.load();
    ::DownLoadStart = DownLoadStartZ;
    for (const IndicatorRow& r : kIndicators) this->*r.state = *r.remembered;
}

void SetInternet::show(ButtonRole role, int state, const char* title) {
    for (platform::Button* b : {buttons[role], twins[role]}) {
        if (!b) continue;
        b->setState(state);
        if (title) b->setTitle(title);
    }
}

void SetInternet::setUploadStartButtons(int on) { show(kUploadStart, on, nullptr); }

void SetInternet::redisplay() {
    if (view) view->setNeedsDisplay(true);
}

// ---- [fields] ------------------------------------------------------------------------------

namespace {
// The sender's text into the field and its setting; an upload setting also into its copy.
void takeText(Control* sender, platform::TextField* field, std::string& setting, bool uploadCopy) {
    if (!sender) return;
    setting = sender->stringValue();
    if (field && field != sender) field->setStringValue(setting);
    if (uploadCopy) rebuildCopies();
}
}  // namespace

void SetInternet::sendUploadFTPaddressText(Control* s) {
    takeText(s, UploadFTPaddress, UploadFTPaddressX, true);
}
void SetInternet::sendusernameText(Control* s) { takeText(s, username, usernameX, true); }
void SetInternet::sendpasswordText(Control* s) { takeText(s, password, passwordX, true); }
void SetInternet::sendupStreamNameText(Control* s) { takeText(s, upStreamName, upStreamNameX, true); }
void SetInternet::sendDownloadHTTPaddressText(Control* s) {
    takeText(s, DownloadHTTPaddress, DownloadHTTPaddressX, false);
}
void SetInternet::senddownStreamNameText(Control* s) { takeText(s, downStreamName, downStreamNameX, false); }

// ---- [switches] ----------------------------------------------------------------------------

void SetInternet::UploadStart(Control* sender) {
    const int value = sender ? sender->intValue() : 0;
    if (value != 0) {
        setUploadStart(value);
    } else {
        errmesageUP();
        setUploadStart(0);
    }
}

void SetInternet::DownLoadStart(Control* sender) {
    const int value = sender ? sender->intValue() : 0;
    if (value != 0) {
        setDownLoadStart(value);
    } else {
        errmesageDOWN();
        setDownLoadStart(0);
    }
}

void SetInternet::setUploadStart(int on) {
    show(kUploadStart, on, nullptr);
    ::UploadStart = on;
    UploadStartZ = on;
    if (on == 1) {
        UploadFTPaddressX = fieldText(UploadFTPaddress, UploadFTPaddressX);
        usernameX = fieldText(username, usernameX);
        passwordX = fieldText(password, passwordX);
        rebuildCopies();
        platform::NotificationCenter::defaultCenter().post(setuploadNotification, this);
        setDownLoadStart(0);
    } else if (platform::RunLoop* loop = link().uploadLoop.load()) {
        // Ends a first transfer's wait on the upload thread; the transfer itself goes on.
        loop->perform([] { CFFTCFRunLoopStop(); });
    }
    redisplay();
}

void SetInternet::setDownLoadStart(int on) {
    show(kDownLoadStart, on, nullptr);
    ::DownLoadStart = on;
    DownLoadStartZ = on;
    if (on == 1) {
        DownloadHTTPaddressX = fieldText(DownloadHTTPaddress, DownloadHTTPaddressX);
        DownLoadStartNowSerial();
        numberOutZ = 0;  // the first block received is taken
        setUploadStart(0);
    }
    redisplay();
}

void SetInternet::errmesageUP() {
    platform::NSRunAlertPanel("err to start upload",
                              "need to put correct address and other information in the "
                              "Xelo4/Preferences.../Internet window : Upload section",
                              nullptr, nullptr, nullptr);
}

void SetInternet::errmesageDOWN() {
    platform::NSRunAlertPanel("err to start download",
                              "need to put correct address and other information in the "
                              "Xelo4/Preferences.../Internet window : Download section",
                              nullptr, nullptr, nullptr);
}

// ---- [indicators] --------------------------------------------------------------------------

void SetInternet::setIndicator(ButtonRole role, int on) {
    const IndicatorRow& r = indicator(role);
    show(role, on, on == 1 ? r.title : "");
    if (on == 1)
        for (platform::Button* b : {buttons[r.partner], twins[r.partner]})
            if (b) b->setTitle("");
    this->*r.state = on;
    *r.remembered = on;
    if (on == 1) {
        // A receiving installation plays what arrives.
        if (role == kDownLoad) networkHooks().setPlay();
        setIndicator(r.partner, 0);
    }
    redisplay();
}

void SetInternet::setUpload(int on) { setIndicator(kUpload, on); }
void SetInternet::setUploadError(int on) { setIndicator(kUploadError, on); }
void SetInternet::setDownLoad(int on) { setIndicator(kDownLoad, on); }
void SetInternet::setDownLoadError(int on) { setIndicator(kDownLoadError, on); }

// ---- [cycles] ------------------------------------------------------------------------------

void SetInternet::uploadProcess() { uploadCycle(this); }

void SetInternet::timerUpdateDownload() {
    if (::DownLoadStart.load() == 0) {
        setDownLoad(0);
        setDownLoadError(0);
        return;
    }
    if (DownloadHTTPaddressX.size() > 2 && downStreamNameX.size() > 2) {
        URLController& loader = URLController::sharedURLController();
        // Nothing new while the last fetch still runs: one transfer at a time.
        loader.saveXelo4X(DownloadHTTPaddressX, downStreamNameX);
        // The fetch runs on: the indicators tell how the previous one went.
        if (loader.getNetDownStateX() != 0)
            setDownLoad(1);
        else
            setDownLoadError(1);
    }
    const int point = downloadPoint.load();
    const int drop = point - downloadPointZ - 1000;
    if (downloadDataDrop) downloadDataDrop->setIntValue(drop > 0 ? drop : 0);
    if (downloadTimePoint) downloadTimePoint->setIntValue(point);
    downloadPointZ = point;
}

void SetInternet::timerUpdateLive() {
    if (::DownLoadStart.load() == 1) DownLoadStartNowSerial();
}

void SetInternet::DownLoadStartNowSerial() { AMSerialPort::sharedAMSerialPort().LivePlayTimePointSetup(); }
