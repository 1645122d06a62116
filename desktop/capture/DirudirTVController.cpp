// The capture window's controller: creation and teardown, record/pause/stop and the
// hand-over, channels and their preview windows, the preview menus, the movie file and the
// settings files.
//
// Sections: [globals] [life] [record] [channels] [menus] [files] [table] [helpers]
#include "desktop/capture/DirudirTVController.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "desktop/acquisition/globals.h"
#include "desktop/capture/SGAudio.h"
#include "desktop/capture/globals.h"
#include "desktop/document/globals.h"
#include "desktop/document/window_state.h"
#include "platform/foundation/files.h"
#include "platform/foundation/log.h"
#include "platform/foundation/notification.h"
#include "platform/foundation/runloop.h"
#include "platform/media/movie_writer.h"
#include "platform/paths/paths.h"
#include "platform/script/script_bus.h"

namespace cap = platform::capture;
using platform::Rect;

// [globals] ----------------------------------------------------------------------------------

int useQTplayer = 1;
float NomalTVSizeR[4] = {0, 0, 0, 0};
int firsttimeTV = 1;

CaptureWindowHooks& captureWindowHooks() {
    static CaptureWindowHooks hooks{[] { return platform::media::canWriteMovies(); },
                                    [](const std::string& path) { return platform::openWithDefaultApplication(path); }};
    return hooks;
}

namespace {

constexpr const char* kDefaultMoviePath = "/Users/Shared/Xelo.mov";
constexpr const char* kStartNotification = "setStartRecordVideoandBrainwaveNotification";
constexpr const char* kStopNotification = "setStopRecordVideoandBrainwaveNotification";
constexpr const char* kOptionNotification = "setOptionNotification";
constexpr const char* kHandOverNotification = "openMovieAndPlaywithBrainwaveNotification";
constexpr size_t kOutCharBytes = 1024;  // outCHAR with its terminating zero
constexpr uint32_t audp = cap::kQTPropertyClass_SGAudioPreviewDevice;

std::vector<std::unique_ptr<DirudirTVController>>& openControllers() {
    static std::vector<std::unique_ptr<DirudirTVController>> open;
    return open;
}

std::string format(const char* fmt, const std::string& text, long code) {
    const int n = std::snprintf(nullptr, 0, fmt, text.c_str(), code);
    std::string out(static_cast<size_t>(std::max(n, 0)), '\0');
    std::snprintf(out.data(), out.size() + 1, fmt, text.c_str(), code);
    return out;
}
std::string format(const char* fmt, long code) {
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, fmt, code);
    return buffer;
}

std::string folderOf(const std::string& path) { return std::filesystem::path(path).parent_path().string(); }
std::string fileNameOf(const std::string& path) { return std::filesystem::path(path).filename().string(); }

// The preview device's identifier of an audio channel; nothing when it cannot be read.
std::optional<std::string> previewDeviceUID(const SGAudio& audio) {
    std::string uid;
    if (audio.getPropertyWithClass(audp, cap::kQTSGAudioPropertyID_DeviceUID, sizeof uid, &uid)) return std::nullopt;
    return uid;
}

}  // namespace

// [life] ---------------------------------------------------------------------------------------

DirudirTVController::DirudirTVController() : alive_(std::make_shared<bool>(true)) {}

DirudirTVController::~DirudirTVController() { teardown(); }

DirudirTVController& DirudirTVController::sharedDirudirTVController() {
    static DirudirTVController* shared = [] {
        auto* c = new DirudirTVController;  // lives as long as the program
        c->init();
        return c;
    }();
    return *shared;
}

DirudirTVController* DirudirTVController::current() {
    auto& open = openControllers();
    return open.empty() ? nullptr : open.front().get();
}

bool DirudirTVController::init() {
    platform::logText("init showAMVideo\n");
    const auto& check = captureWindowHooks().canWriteMovies;
    if (check && !check()) {
        alert("Please upgrade to QuickTime 7 to run Video");
        tornDown_ = true;
        return false;
    }
    mGrabber = SeqGrab::init();
    if (!mGrabber) {  // the grabber wrote its trace line
        tornDown_ = true;
        return false;
    }
    mGrabber->setIdleFrequency(kIdlesPerSecond);
    auto& center = platform::NotificationCenter::defaultCenter();
    center.addObserver(
        this, SeqGrabChannelAddedNotification,
        [this](const platform::Notification& n) {
            auto it = n.userInfo.find(SeqGrabChannelKey);
            if (it != n.userInfo.end() && std::holds_alternative<long long>(it->second))
                seqGrabChannelAdded(n.object, std::get<long long>(it->second));
        },
        mGrabber.get());
    center.addObserver(
        this, SeqGrabChannelRemovedNotification,
        [this](const platform::Notification& n) {
            auto it = n.userInfo.find(SeqGrabChannelKey);
            if (it != n.userInfo.end() && std::holds_alternative<long long>(it->second))
                seqGrabChannelRemoved(n.object, std::get<long long>(it->second));
        },
        mGrabber.get());
    mVideoPreviewQuality = kDefaultPreviewQuality;
    mVideoPreviewFrameRate = 0;
    showAMVideoX = 1;
    // The start notice may come from the acquisition's reader thread (record buffer full):
    // what it runs touches the window and the grabber, so it runs on the main thread.
    auto onMain = [this](void (DirudirTVController::*twin)()) {
        return [this, twin, alive = alive_](const platform::Notification&) {
            if (platform::isMainThread()) {
                (this->*twin)();
                return;
            }
            platform::performOnMainThread([this, twin, alive] {
                if (*alive) (this->*twin)();
            });
        };
    };
    center.addObserver(this, kStartNotification, onMain(&DirudirTVController::setrecordPause));
    center.addObserver(this, kStopNotification, onMain(&DirudirTVController::setstop));
    center.addObserver(this, kOptionNotification, onMain(&DirudirTVController::setsetOption));
    setaddVideoTrack();
    setaddAudioTrack();
    placeWindow();
    return true;
}

void DirudirTVController::applicationDidFinishLaunching() {
    if (mCaptureToField) mCaptureToField->setStringValue(platform::paths::mapMacPath(kDefaultMoviePath));
    if (mRecordPauseButton) mRecordPauseButton->setEnabled(false);
    platform::logText("applicationDidFinishLaunching\n");
}

void DirudirTVController::placeWindow() {
    if (firsttimeTV == 1) {
        const Rect screen = platform::Application::shared().screenFrame();
        NomalTVSizeR[0] = 500;
        NomalTVSizeR[1] = static_cast<float>(screen.size.height - 280);
        NomalTVSizeR[2] = static_cast<float>(kWidth);
        NomalTVSizeR[3] = static_cast<float>(kCompactHeight);
        firsttimeTV = 0;
    }
    applyFrame(platform::NSMakeRect(NomalTVSizeR[0], NomalTVSizeR[1], NomalTVSizeR[2], NomalTVSizeR[3]));
}

void DirudirTVController::applyFrame(Rect frame) {
    if (!mTVWindow) return;
    // A frame reaching above the visible screen (the large layout grows upwards from the
    // remembered origin) moves down the least that shows its title bar; the remembered
    // frame stays as it was, so the compact layout comes back where it was.
    const Rect visible = platform::Application::shared().visibleScreenFrame();
    Rect shown = frame;
    const double top = visible.origin.y + visible.size.height;
    if (shown.origin.y + shown.size.height > top) shown.origin.y = std::max(visible.origin.y, top - shown.size.height);
    placing_ = true;
    mTVWindow->setFrame(shown);
    placing_ = false;
    const bool large = frame.size.height > kCompactHeight;
    for (platform::View* v : largeViews_) v->setHidden(!large);
}

void DirudirTVController::windowDidMove() {
    if (placing_ || !mTVWindow) return;
    const Rect f = mTVWindow->frame();
    NomalTVSizeR[0] = static_cast<float>(f.origin.x);
    NomalTVSizeR[1] = static_cast<float>(f.origin.y);
    NomalTVSizeR[2] = static_cast<float>(f.size.width);
    NomalTVSizeR[3] = static_cast<float>(f.size.height);
}

void DirudirTVController::windowDidResize() { windowDidMove(); }

void DirudirTVController::windowWillClose() {
    if (tornDown_) return;
    teardown();
    auto& open = openControllers();
    platform::releaseClosedIf(open, [this](const std::unique_ptr<DirudirTVController>& c) { return c.get() == this; });
}

void DirudirTVController::teardown() {
    if (tornDown_) return;
    tornDown_ = true;
    *alive_ = false;
    showAMVideoX = 0;
    platform::logText("dealloc\n");
    // Every channel's preview window goes with the capture window, whichever way it closed.
    closeAllPreviewWindows();
    mGrabber.reset();  // ends the idle timer, disposes of the channels
    platform::NotificationCenter::defaultCenter().removeObserver(this);
}

void DirudirTVController::adopt(std::unique_ptr<DirudirTVController> controller) {
    openControllers().push_back(std::move(controller));
}

// [record] -------------------------------------------------------------------------------------

void DirudirTVController::recordPause(platform::Control*) { startRecording(false); }
void DirudirTVController::setrecordPause() { startRecording(true); }
void DirudirTVController::stop(platform::Control*) { stopRecording(false); }
void DirudirTVController::setstop() { stopRecording(true); }

void DirudirTVController::startRecording(bool twin) {
    if (!mGrabber) return;
    if (twin && startRecordVideoandBrainwaveByMenu) putTomCaptureToField(stringDateTime);
    if (mGrabber->isRecording()) {
        if (mGrabber->isPaused()) {
            mGrabber->resume();
            if (mRecordPauseButton) mRecordPauseButton->setTitle("Pause");
        } else {
            mGrabber->pause();
            if (mRecordPauseButton) mRecordPauseButton->setTitle("Resume");
        }
        return;
    }
    mGrabber->stop();
    const std::string path = capturePathText();
    const long err = setCapturePath(path, kRecordFlags);
    if (!twin && err != bdNamErr) copyPathToOutChar("outCHAR in the TV record= %s\n");
    if (err) {
        alert(format("Trouble setting capture path to \"%s\" (Error %ld)", path, err));
        mGrabber->preview();
        return;
    }
    if (mGrabber->record()) {
        // The grabber wrote its trace line; the window stays in the previewing state rather
        // than show a recording that does not run.
        mGrabber->preview();
        return;
    }
    if (mRecordPauseButton) mRecordPauseButton->setTitle("Pause");
    if (mStopButton) mStopButton->setEnabled(true);
    setRecordingGroupEnabled(false);
    if (mRecording) mRecording->setHidden(false);
    copyPathToOutChar(twin ? "outCHAR in the TV record= %s\n" : "outCHAR in the TV = %s\n");
}

void DirudirTVController::stopRecording(bool twin) {
    if (!mGrabber || !mGrabber->isRecording()) {
        platform::NSBeep();
        return;
    }
    const long err = mGrabber->stop();
    if (mRecordPauseButton) mRecordPauseButton->setTitle("Record");
    if (mStopButton) mStopButton->setEnabled(false);
    setRecordingGroupEnabled(true);
    mGrabber->preview();
    if (mRecording) mRecording->setHidden(true);
    if (!twin) copyPathToOutChar("outCHAR in the TV stop = %s\n");
    if (err) {
        alert(format("Trouble ending record operation (Error %ld)", err));
        return;
    }
    copyPathToOutChar(twin ? "outCHAR video stop= %s\n" : "outCHAR in the TV stop = %s\n");
    handOver();
}

void DirudirTVController::handOver() {
    if (useQTplayer != 0) {
        const std::string path = capturePathText();
        if (const auto& open = captureWindowHooks().openMovie) {
            if (const int err = open(path)) platform::NSLog("Cannot open %s (error %d)", path.c_str(), err);
        }
    } else {
        platform::NotificationCenter::defaultCenter().post(kHandOverNotification, this);
    }
}

void DirudirTVController::setRecordingGroupEnabled(bool enabled) {
    for (platform::Control* c : std::initializer_list<platform::Control*>{mCaptureToField, mBrowseButton, mTableView,
                                                                          mAddVideoButton, mAddAudioButton})
        if (c) c->setEnabled(enabled);
}

long DirudirTVController::setCapturePath(const std::string& path, int32_t flags) {
    if (!mGrabber) return cap::paramErr;
    // outCHAR hands the path to the movie window: one it cannot hold whole would name
    // another file, so nothing records to it.
    if (path.size() >= kOutCharBytes) {
        XELO_SG_TRACE("-[DirudirTVController setCapturePath:flags:]", bdNamErr);
        return bdNamErr;
    }
    const bool wasPreviewing = mGrabber->isPreviewing();
    if (wasPreviewing) mGrabber->stop();
    const long err = mGrabber->setCapturePath(path, flags);
    if (err) {
        XELO_SG_TRACE("-[DirudirTVController setCapturePath:flags:]", err);
        return err;
    }
    if (wasPreviewing) mGrabber->preview();
    return 0;
}

void DirudirTVController::putTomCaptureToField(const std::string& name) {
    const std::filesystem::path folder = std::filesystem::path(capturePathText()).parent_path();
    const std::string path = (folder / name).string();
    if (mCaptureToField) mCaptureToField->setStringValue(path + ".mov");
    outCHAR.store(path);
    platform::logf("outCHAR = %s\n", outCHAR.get().c_str());
}

void DirudirTVController::copyPathToOutChar(const char* fmt) {
    outCHAR.store(capturePathText());
    platform::logf(fmt, outCHAR.get().c_str());
}

std::string DirudirTVController::capturePathText() const {
    return mCaptureToField ? mCaptureToField->stringValue() : platform::paths::mapMacPath(kDefaultMoviePath);
}

void DirudirTVController::NSStringToCX(const std::string& text, char* outChar, size_t size) {
    if (!outChar || size == 0) return;
    const size_t n = std::min(text.size(), size - 1);
    std::memcpy(outChar, text.data(), n);
    outChar[n] = '\0';
}

void DirudirTVController::useQTplayerButton(int value) {
    useQTplayer = value;
    if (useQTplayerButton_) useQTplayerButton_->setState(value);
}

void DirudirTVController::setuseQTplayerButton(platform::Control* sender) {
    useQTplayerButton(sender ? sender->intValue() : useQTplayer);
}

// [channels] -----------------------------------------------------------------------------------

void DirudirTVController::addVideoTrack(platform::Control*) { addVideo(); }
void DirudirTVController::setaddVideoTrack() { addVideo(); }
void DirudirTVController::addAudioTrack(platform::Control*) { addAudio(); }
void DirudirTVController::setaddAudioTrack() { addAudio(); }

void DirudirTVController::addVideo() {
    if (!mGrabber) return;
    mGrabber->stop();
    if (auto video = SGVideo::initWithSeqGrab(mGrabber.get())) {
        video->setUsage(cap::seqGrabRecord | cap::seqGrabPreview | cap::seqGrabPlayDuringRecord);
        mGrabber->preview();
        reloadAndSelectLast();
        makePreviewWindowForSGVideo(*video);
    } else {
        alert("Couldn't create a video channel.  Check your video device connections and try again.");
        if (!mGrabber->channels().empty()) mGrabber->preview();
    }
    if (!mGrabber->channels().empty() && mRecordPauseButton) mRecordPauseButton->setEnabled(true);
}

void DirudirTVController::addAudio() {
    if (!mGrabber) return;
    mGrabber->stop();
    if (auto audio = SGAudio::initWithSeqGrab(mGrabber.get())) {
        audio->setUsage(cap::seqGrabRecord | cap::seqGrabPreview | cap::seqGrabPlayDuringRecord);
        // A second channel on the same monitor output plays at the level already set there.
        float gain = kDefaultPreviewGain;
        if (const auto uid = previewDeviceUID(*audio)) {
            for (const auto& c : mGrabber->channels()) {
                if (c.get() == audio.get() || !c->isAudioChannel()) continue;
                const auto& other = static_cast<const SGAudio&>(*c);
                if (previewDeviceUID(other) != uid) continue;
                float theirs = 0;
                if (!other.getPropertyWithClass(audp, cap::kQTSGAudioPropertyID_MasterGain, sizeof theirs, &theirs))
                    gain = theirs;
                break;
            }
        }
        audio->setPropertyWithClass(audp, cap::kQTSGAudioPropertyID_MasterGain, sizeof gain, &gain);
        reloadAndSelectLast();
    } else {
        alert("Couldn't create an audio channel.  Check your audio device connections and try again.");
    }
    if (!mGrabber->channels().empty()) {
        mGrabber->preview();
        if (mRecordPauseButton) mRecordPauseButton->setEnabled(true);
    }
}

void DirudirTVController::removeChannel(platform::Control*) {
    if (mTableView) removeChannelID(mTableView->clickedRow());
}

void DirudirTVController::removeChannelID(int index) {
    if (!mGrabber || index < 0 || index >= static_cast<int>(mGrabber->channels().size())) return;
    mGrabber->stop();
    std::shared_ptr<SGChan> channel = mGrabber->channels()[static_cast<size_t>(index)];
    if (channel->isVideoChannel()) closePreviewWindow(channel.get());
    mGrabber->removeChannel(channel.get());
    channel.reset();
    if (!mGrabber->channels().empty()) {
        if (mRecordPauseButton) mRecordPauseButton->setEnabled(true);
        mGrabber->preview();
    } else if (mRecordPauseButton) {
        mRecordPauseButton->setEnabled(false);
    }
    if (mTableView) mTableView->reloadData();
}

void DirudirTVController::doChannelSettings(platform::Control*) {
    if (!mGrabber || !mTableView) return;
    const int row = mTableView->clickedRow();
    if (row < 0 || row >= static_cast<int>(mGrabber->channels().size())) return;
    std::shared_ptr<SGChan> channel = mGrabber->channels()[static_cast<size_t>(row)];
    mGrabber->stop();
    channel->showSettingsDialog();
    if (mGrabber) mGrabber->preview();
    if (mTableView) mTableView->reloadData();
}

int DirudirTVController::numVideoChannels() const {
    if (!mGrabber) return 0;
    return static_cast<int>(std::count_if(mGrabber->channels().begin(), mGrabber->channels().end(),
                                          [](const auto& c) { return c->isVideoChannel(); }));
}

void DirudirTVController::makePreviewWindowForSGVideo(SGVideo& channel) {
    const Rect visible = platform::Application::shared().visibleScreenFrame();
    Rect r = channel.previewBounds();
    if (r.size.width == 0 || r.size.height == 0) r = channel.srcVideoBounds();
    const int n = std::max(0, numVideoChannels() - 1);
    // The content's top-left corner at the top of the visible screen, each further preview
    // 16 points to the right.
    const double frameHeight = r.size.height + platform::kTitleBarHeight;
    const double top = visible.origin.y + visible.size.height;
    const Rect frame = platform::NSMakeRect(visible.origin.x + kPreviewStep * n, top - frameHeight, r.size.width,
                                            frameHeight);
    closePreviewWindow(&channel);
    auto window = std::make_unique<platform::Window>(frame, platform::NSStandardWindowMask, "Video Window");
    std::unique_ptr<SampleCIView> view = channel.takePreviewView();
    platform::View* placed = nullptr;
    if (view) {
        view->setFrame(window->contentView().bounds());
        placed = window->contentView().addSubview(std::move(view));
    }
    // Without a camera the channel films the test pattern: the picture says so, or it passes
    // for a camera that shows bars.
    platform::TextField* notice = nullptr;
    if (channel.showsTestPatternForMissingCamera()) {
        notice = static_cast<platform::TextField*>(window->contentView().addSubview(platform::TextField::label(
            platform::NSMakeRect(0, 0, window->contentView().bounds().size.width, 22), kNoCameraNotice)));
        notice->setIdentifier("noCameraNotice");
        notice->setAlignment(platform::Control::Alignment::Center);
        notice->setDrawsBackground(true);
        notice->setBackgroundColor(platform::Color{0.1, 0.1, 0.1, 0.85});
        notice->setTextColor(platform::Color::white());
    }
    window->didResize = [placed, notice](platform::Window& w) {
        const Rect bounds = w.contentView().bounds();
        if (placed) placed->setFrame(bounds);
        if (notice) notice->setFrame(platform::NSMakeRect(0, 0, bounds.size.width, 22));
    };
    window->makeKeyAndOrderFront();
    previews_.push_back({std::static_pointer_cast<SGVideo>(channel.shared_from_this()), &channel, std::move(window)});
}

platform::Window* DirudirTVController::previewWindowFor(const SGChan* channel) const {
    for (const Preview& p : previews_)
        if (p.key == channel) return p.window.get();
    return nullptr;
}

void DirudirTVController::closePreviewWindow(const SGChan* channel) {
    auto it = std::find_if(previews_.begin(), previews_.end(), [channel](const Preview& p) { return p.key == channel; });
    if (it == previews_.end()) return;
    Preview preview = std::move(*it);
    previews_.erase(it);
    preview.window->close();
    // The view goes back to its channel, which would otherwise draw into a freed view.
    if (auto video = preview.channel.lock()) {
        platform::View& content = preview.window->contentView();
        for (const auto& sub : content.subviews()) {
            if (sub.get() != video->previewView()) continue;
            std::unique_ptr<platform::View> view = sub->removeFromSuperview();
            video->setPreviewView(std::unique_ptr<SampleCIView>(static_cast<SampleCIView*>(view.release())));
            break;
        }
    }
    // Released on the next turn: the close may be running inside the window's own handler.
    auto last = std::make_shared<std::unique_ptr<platform::Window>>(std::move(preview.window));
    platform::RunLoop::main().perform([last] {});
}

void DirudirTVController::closeAllPreviewWindows() {
    while (!previews_.empty()) closePreviewWindow(previews_.front().key);
}

void DirudirTVController::seqGrabChannelAdded(const void* object, long long channel) {
    if (object != mGrabber.get() || !mGrabber) return;
    auto* added = reinterpret_cast<SGChan*>(static_cast<intptr_t>(channel));
    reloadAndSelectLast();
    if (added && added->isVideoChannel()) makePreviewWindowForSGVideo(static_cast<SGVideo&>(*added));
}

void DirudirTVController::seqGrabChannelRemoved(const void* object, long long channel) {
    if (object != mGrabber.get() || !mGrabber) return;
    auto* removed = reinterpret_cast<SGChan*>(static_cast<intptr_t>(channel));
    if (mTableView) {
        mTableView->reloadData();
        if (numberOfRowsInTableView() > 0) mTableView->selectRow(numberOfRowsInTableView() - 1);
    }
    if (removed) closePreviewWindow(removed);
}

void DirudirTVController::reloadAndSelectLast() {
    if (!mTableView) return;
    mTableView->reloadData();
    const int rows = numberOfRowsInTableView();
    if (rows > 0) mTableView->selectRow(rows - 1, false);
    if (mTVWindow) mTVWindow->makeFirstResponder(mTableView);
}

// [menus] --------------------------------------------------------------------------------------

namespace {
// The item a menu action came from: the item itself, or a pop-up's chosen item.
platform::MenuItem* chosenItem(platform::Control* sender) {
    if (auto* item = dynamic_cast<platform::MenuItem*>(sender)) return item;
    if (auto* popup = dynamic_cast<platform::PopUpButton*>(sender)) return popup->selectedItem();
    return nullptr;
}
void markOnly(platform::MenuItem* chosen) {
    if (!chosen || !chosen->menu()) return;
    for (const auto& item : chosen->menu()->items())
        item->setState(item.get() == chosen ? platform::NSOnState : platform::NSOffState);
}
}  // namespace

void DirudirTVController::setVideoPreviewFrameRate(platform::Control* sender) {
    platform::MenuItem* item = chosenItem(sender);
    if (!item) return;
    mVideoPreviewFrameRate =
        item->title() == "Device Native" ? 0.0f : static_cast<float>(platform::parseDoubleValue(item->title()));
    if (mGrabber)
        for (const auto& c : mGrabber->channels())
            if (c->isVideoChannel()) static_cast<SGVideo&>(*c).setDesiredPreviewFrameRate(mVideoPreviewFrameRate);
    markOnly(item);
}

void DirudirTVController::setVideoPreviewQuality(platform::Control* sender) {
    platform::MenuItem* item = chosenItem(sender);
    if (!item || !mGrabber) return;
    mGrabber->stop();
    mVideoPreviewQuality = static_cast<uint32_t>(item->tag());
    for (const auto& c : mGrabber->channels())
        if (c->isVideoChannel()) static_cast<SGVideo&>(*c).setPreviewQuality(mVideoPreviewQuality);
    markOnly(item);
    if (!mGrabber->channels().empty()) mGrabber->preview();
}

void DirudirTVController::setOption(platform::Control*) { setsetOption(); }

void DirudirTVController::setsetOption() {
    setoption = !setoption;
    NomalTVSizeR[2] = static_cast<float>(kWidth);
    NomalTVSizeR[3] = static_cast<float>(setoption ? kLargeHeight : kCompactHeight);
    applyFrame(platform::NSMakeRect(NomalTVSizeR[0], NomalTVSizeR[1], NomalTVSizeR[2], NomalTVSizeR[3]));
    if (optionButton) optionButton->setState(setoption ? platform::NSOnState : platform::NSOffState);
}

// [files] --------------------------------------------------------------------------------------

void DirudirTVController::browseCaptureFile(platform::Control*) {
    platform::SavePanel panel;
    panel.setRequiredFileType("mov");
    const std::string path = capturePathText();
    panel.beginSheetForDirectory(folderOf(path), fileNameOf(path), mTVWindow, [this](platform::SavePanel& p, int code) {
        if (code == platform::NSOKButton && mCaptureToField) mCaptureToField->setStringValue(p.filename());
    });
}

void DirudirTVController::saveSettings(platform::Control*) {
    if (!mGrabber) return;
    platform::SavePanel panel;
    panel.setRequiredFileType("video");
    panel.beginSheetForDirectory(folderOf(capturePathText()), "Saved Video Settings.video", mTVWindow,
                                 [this](platform::SavePanel& p, int code) {
                                     if (code != platform::NSOKButton || !mGrabber) return;
                                     const auto block = mGrabber->settings();
                                     if (!block) return;  // traced by the grabber; no file is made
                                     std::ofstream file(p.filename(), std::ios::binary | std::ios::trunc);
                                     file.write(reinterpret_cast<const char*>(block->data()),
                                                static_cast<std::streamsize>(block->size()));
                                     if (!file) platform::NSLog("Cannot write %s", p.filename().c_str());
                                 });
}

void DirudirTVController::restoreSettings(platform::Control*) {
    if (!mGrabber) return;
    mGrabber->stop();
    platform::OpenPanel panel;
    panel.setAllowsMultipleSelection(false);
    if (panel.runModalForDirectory(folderOf(capturePathText()), "", {"video"}) == platform::NSOKButton &&
        !panel.filenames().empty()) {
        long err = 0;
        if (auto bytes = platform::readWholeFile(panel.filenames().front())) {
            const std::vector<uint8_t> block(bytes->span().begin(), bytes->span().end());
            err = mGrabber->setSettings(block);
        } else {
            err = cap::ioErr;
        }
        if (err) alert(format("Trouble restoring settings (Error %ld)", err));
        reloadAndSelectLast();
    }
    const bool any = !mGrabber->channels().empty();
    if (any) mGrabber->preview();
    if (mRecordPauseButton) mRecordPauseButton->setEnabled(any);
}

void DirudirTVController::closeWindow(platform::Control*) { setcloseWindow(); }

void DirudirTVController::setcloseWindow() {
    const int count = mGrabber ? static_cast<int>(mGrabber->channels().size()) : 0;
    platform::logf("count = %d\n", count);
    for (int i = 0; i < count; ++i) removeChannelID(0);
    if ((!mGrabber || mGrabber->channels().empty()) && mTVWindow) mTVWindow->close();
}

// [table] --------------------------------------------------------------------------------------

int DirudirTVController::numberOfRowsInTableView() const {
    return mGrabber ? static_cast<int>(mGrabber->channels().size()) : 0;
}

std::string DirudirTVController::objectValueForTableColumn(const std::string& column, int row) const {
    if (!mGrabber || row < 0 || row >= numberOfRowsInTableView()) return {};
    const SGChan& c = *mGrabber->channels()[static_cast<size_t>(row)];
    if (column == "Type") return c.isAudioChannel() ? "Audio" : "Video";
    if (column == "Summary") return c.summaryString();
    return {};
}

bool DirudirTVController::shouldEditTableColumn(int row) {
    if (!mGrabber || row < 0 || row >= numberOfRowsInTableView()) return false;
    std::shared_ptr<SGChan> c = mGrabber->channels()[static_cast<size_t>(row)];
    if (!c->isVideoChannel()) return false;
    auto& video = static_cast<SGVideo&>(*c);
    if (video.previewView() && video.previewView()->window())
        video.previewView()->window()->makeKeyAndOrderFront();
    else
        makePreviewWindowForSGVideo(video);
    return false;
}

// [helpers] ------------------------------------------------------------------------------------

void DirudirTVController::alert(const std::string& text) {
    platform::Alert a;
    a.messageText = "Video";
    a.informativeText = text;
    a.runModal();
}
