// The grabber wrapper: states, the idle timer, the capture path, settings and their restore.
#include "desktop/capture/SeqGrab.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>

#include "desktop/capture/SGAudio.h"
#include "desktop/capture/SGVideo.h"
#include "platform/foundation/log.h"
#include "platform/foundation/notification.h"
#include "platform/foundation/runloop.h"

namespace cap = platform::capture;

const char* const SeqGrabChannelAddedNotification = "SeqGrabChannelAddedNotification";
const char* const SeqGrabChannelRemovedNotification = "SeqGrabChannelRemovedNotification";
const char* const SeqGrabChannelKey = "SeqGrabChannelKey";

const char* rFILE(const char* path) {
    const char* slash = std::strrchr(path, '/');
    return slash ? slash + 1 : path;
}

void traceSGError(const char* file, int line, const char* operation, long error) {
    platform::logErrorf("%s:%d:%s ### Err %ld\n", rFILE(file), line, operation, error);
}

namespace {

int gIdleTimers = 0;

void postChannel(const char* name, SeqGrab* grabber, SGChan* channel) {
    platform::NotificationCenter::defaultCenter().post(
        name, grabber, {{SeqGrabChannelKey, static_cast<long long>(reinterpret_cast<intptr_t>(channel))}});
}

}  // namespace

std::unique_ptr<SeqGrab> SeqGrab::init() {
    std::unique_ptr<SeqGrab> g(new SeqGrab);
    g->mSeqGrab = std::make_unique<cap::Grabber>();
    if (const long err = g->mSeqGrab->initialize()) {
        XELO_SG_TRACE("-[SeqGrab init]", err);
        return nullptr;
    }
    return g;
}

SeqGrab::~SeqGrab() {
    if (timer_) {
        if (timer_->isValid()) --gIdleTimers;
        timer_->invalidate();
    }
    mSeqGrab->stop();
    // Channel objects kept elsewhere must not reach a grabber that is gone.
    std::vector<std::shared_ptr<SGChan>> chans = std::move(mChans);
    for (auto& c : chans) c->detach();
    chans.clear();
}

int SeqGrab::runningIdleTimers() { return gIdleTimers; }

bool SeqGrab::isPaused() const {
    if (isStopped()) return false;
    uint8_t paused = 0;
    mSeqGrab->getPause(paused);
    return (paused & 1) != 0;
}

int SeqGrab::addChannel(std::shared_ptr<SGChan> channel) {
    if (channel && std::find(mChans.begin(), mChans.end(), channel) == mChans.end())
        mChans.push_back(std::move(channel));
    return 0;
}

int SeqGrab::removeChannel(SGChan* channel) {
    std::erase_if(mChans, [channel](const std::shared_ptr<SGChan>& c) { return c.get() == channel; });
    return 0;
}

long SeqGrab::preview() {
    if (mPreviewing) return 0;
    if (mRecording) stop();
    mSavedChannelUsages.clear();
    for (const auto& c : mChans) {
        int32_t usage = c->usage();
        mSavedChannelUsages.push_back(usage);
        if (c->isAudioChannel()) {
            if (usage & cap::seqGrabPreview)
                usage |= cap::seqGrabPlayDuringRecord;
            else
                usage &= ~cap::seqGrabPlayDuringRecord;
        }
        c->setUsage(usage);
    }
    setCapturePath({}, cap::seqGrabDontMakeMovie);
    startTimer();
    if (const long err = mSeqGrab->startRecord()) {
        XELO_SG_TRACE("-[SeqGrab preview]", err);
        mStopRequested = true;  // nothing runs: the idle timer ends at its next firing
        return err;
    }
    mPreviewing = true;
    return 0;
}

long SeqGrab::record() {
    if (mRecording) return 0;
    if (mPreviewing) stop();
    startTimer();
    if (const long err = mSeqGrab->startRecord()) {
        XELO_SG_TRACE("-[SeqGrab record]", err);
        mStopRequested = true;  // nothing runs: the idle timer ends at its next firing
        return err;
    }
    mRecording = true;
    return 0;
}

long SeqGrab::stop() {
    if (isStopped()) return 0;
    mStopRequested = true;
    if (const long err = mSeqGrab->stop()) {
        XELO_SG_TRACE("-[SeqGrab stop]", err);
        return err;
    }
    if (mPreviewing)
        for (size_t i = 0; i < mChans.size() && i < mSavedChannelUsages.size(); ++i)
            mChans[i]->setUsage(mSavedChannelUsages[i]);
    mRecording = false;
    mPreviewing = false;
    return 0;
}

long SeqGrab::pause() {
    if (isStopped()) return 0;
    const long err = mSeqGrab->pause(1);
    if (err) XELO_SG_TRACE("-[SeqGrab pause]", err);
    return err;
}

long SeqGrab::resume() {
    if (isStopped()) return 0;
    const long err = mSeqGrab->pause(0);
    if (err) XELO_SG_TRACE("-[SeqGrab resume]", err);
    return err;
}

void SeqGrab::startTimer() {
    uint32_t n = mIdlesPerSecond;
    if (n == 0) {
        n = 10;
        for (const auto& c : mChans)
            if (c->isVideoChannel()) n = 30;
    }
    if (timer_) {
        if (timer_->isValid()) --gIdleTimers;
        timer_->invalidate();
    }
    mStopRequested = false;
    timer_ = platform::RunLoop::main().scheduleTimer(
        1.0 / n, true, [this](platform::Timer& t) { idleTimer(t); },
        platform::kDefaultRunLoopMode | platform::kModalPanelRunLoopMode | platform::kEventTrackingRunLoopMode);
    ++gIdleTimers;
}

void SeqGrab::idleTimer(platform::Timer& timer) {
    if (mStopRequested) {
        if (timer.isValid()) --gIdleTimers;
        timer.invalidate();
        if (timer_.get() == &timer) timer_.reset();
        return;
    }
    if (const long err = mSeqGrab->idle()) {
        if (err != cap::recordTimeReached) XELO_SG_TRACE("-[SeqGrab idleTimer:]", err);
        stop();
    }
}

long SeqGrab::setMaxRecordTime(float seconds) {
    const double ticks = std::clamp(static_cast<double>(seconds) * 60.0 + 0.5, 0.0,
                                    static_cast<double>(std::numeric_limits<uint32_t>::max()));
    const long err = mSeqGrab->setMaximumRecordTime(static_cast<uint32_t>(ticks));
    if (err) XELO_SG_TRACE("-[SeqGrab setMaxRecordTime:]", err);
    return err;
}

std::optional<std::vector<uint8_t>> SeqGrab::settings() {
    cap::GrabberSettings record;
    if (const long err = mSeqGrab->getSettings(record)) {
        XELO_SG_TRACE("-[SeqGrab settings]", err);
        return std::nullopt;
    }
    return record.toBytes();
}

long SeqGrab::setCapturePath(const std::string& path, int32_t flags) {
    mCapturePath = path;
    mCaptureFlags = flags;
    if (!(flags & cap::seqGrabDontMakeMovie) && (flags & cap::seqGrabDontPreAllocateFileSize) &&
        !(flags & cap::seqGrabAppendToFile)) {
        // A fresh, empty file that the grabber then appends to. One that cannot be made or
        // emptied is an error: nothing may record to it.
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        if (!file) {
            const long err = cap::ioErr;
            XELO_SG_TRACE("-[SeqGrab setCapturePath:flags:]", err);
            return err;
        }
        flags |= cap::seqGrabAppendToFile;
        mCaptureFlags = flags;
    }
    const long err = mSeqGrab->setDataRef(path, flags);
    if (err) XELO_SG_TRACE("-[SeqGrab setCapturePath:flags:]", err);
    return err;
}

void SeqGrab::rebuildChannelObjects() {
    cap::Grabber& g = *mSeqGrab;
    cap::GrabberChannel* c = nullptr;
    for (int i = 1; g.getIndChannel(i, c) == 0; ++i) g.setChannelRefCon(c, nullptr);
    uint32_t type = 0;
    for (int i = 1; g.getIndChannel(i, c, &type) == 0; ++i) {
        void* refCon = nullptr;
        g.getChannelRefCon(c, refCon);
        if (type == cap::SoundMediaType) {
            // An old-style sound channel: an audio channel with its settings takes its place.
            std::vector<uint8_t> block;
            g.getChannelSettings(c, block);
            int32_t usage = 0;
            g.getChannelUsage(c, usage);
            g.disposeChannel(c);
            cap::GrabberChannel* audio = nullptr;
            if (const long err = g.newChannel(cap::SGAudioMediaType, audio)) {
                XELO_SG_TRACE("-[SeqGrab setSettings:]", err);
            } else {
                g.setChannelSettings(audio, block);
                g.setChannelUsage(audio, usage);
            }
            i = 0;  // the walk starts again from the first channel
            continue;
        }
        if (refCon) continue;
        std::shared_ptr<SGChan> object;
        if (type == cap::VideoMediaType) {
            object = SGVideo::initWithSeqGrab(this, c);
        } else if (type == cap::SGAudioMediaType) {
            object = SGAudio::initWithSeqGrab(this, c);
        } else {
            platform::NSLog("[SeqGrab setSettings:] encountered an unrecognized chan type - \"%.4s\"",
                            platform::fourCharText(type).c_str());
            continue;
        }
        if (!object) continue;
        addChannel(object);
        postChannel(SeqGrabChannelAddedNotification, this, object.get());
    }
}

long SeqGrab::setSettings(const std::vector<uint8_t>& block) {
    if (!isStopped()) {
        // The grabber takes settings only while stopped; refused here, before any channel
        // object is let go, a restore while capturing changes nothing.
        XELO_SG_TRACE("-[SeqGrab setSettings:]", cap::cantDoThatInCurrentMode);
        return cap::cantDoThatInCurrentMode;
    }
    cap::GrabberSettings saved;
    long err = mSeqGrab->getSettings(saved);
    bool haveSaved = err == 0;
    if (err) {
        XELO_SG_TRACE("-[SeqGrab setSettings:]", err);
    } else if (auto record = cap::GrabberSettings::fromBytes(block.data(), block.size()); !record) {
        err = cap::badComponentType;
        XELO_SG_TRACE("-[SeqGrab setSettings:]", err);
        haveSaved = false;  // nothing changed yet: nothing to roll back
    } else {
        while (!mChans.empty()) {
            std::shared_ptr<SGChan> last = mChans.back();
            mChans.pop_back();
            postChannel(SeqGrabChannelRemovedNotification, this, last.get());
            last.reset();
        }
        err = mSeqGrab->setSettings(*record);
        if (err) {
            XELO_SG_TRACE("-[SeqGrab setSettings:]", err);
        } else {
            rebuildChannelObjects();
            return 0;
        }
    }
    if (haveSaved && mSeqGrab->setSettings(saved) == 0) {
        // The grabber holds its earlier channels again: they get channel objects again.
        rebuildChannelObjects();
    }
    return err;
}

// ---- SGChan ------------------------------------------------------------------------------

SGChan::~SGChan() {
    if (mSG && mChan) {
        // Nothing the grabber still delivers may reach this object.
        mSG->seqGrabComponent()->setChannelRefCon(mChan, nullptr);
        mSG->seqGrabComponent()->disposeChannel(mChan);
    }
}

bool SGChan::initBase(SeqGrab* grabber) {
    if (!grabber) return false;
    mSG = grabber;
    return true;
}

int32_t SGChan::usage() const {
    int32_t usage = 0;
    if (mSG) mSG->seqGrabComponent()->getChannelUsage(mChan, usage);
    return usage;
}

void SGChan::setUsage(int32_t usage) {
    if (mSG) mSG->seqGrabComponent()->setChannelUsage(mChan, usage);
}

int32_t SGChan::previewFlags() const {
    int32_t flags = 0;
    if (mSG) mSG->seqGrabComponent()->getChannelPlayFlags(mChan, flags);
    return flags;
}

void SGChan::setPreviewFlags(int32_t flags) {
    if (mSG) mSG->seqGrabComponent()->setChannelPlayFlags(mChan, flags);
}

long SGChan::showSettingsDialog() { return 0; }
