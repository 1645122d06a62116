#pragma once
// The capture engine's grabber and the base of its channels. SeqGrab owns one sequence
// grabber (platform/capture) and its channel objects, drives it from a repeating idle timer
// on the main run loop, and offers the four states stopped, previewing, recording and paused.
// Preview is a recording that makes no movie, during which the channels show or play what
// they capture. SGChan holds one grabber channel and forwards the common settings to it;
// SGVideo and SGAudio derive from it.
//
// Every failing grabber call writes "FILE:LINE:OPERATION ### Err CODE" to standard error and
// returns the code; nothing here shows an alert.
//
// Main thread only.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/capture/grabber.h"

namespace platform {
class Timer;
}

class SGChan;

// The part of a path after its last '/' (the whole path without one).
const char* rFILE(const char* path);
// The trace line of a failing grabber call.
void traceSGError(const char* file, int line, const char* operation, long error);
#define XELO_SG_TRACE(operation, error) traceSGError(__FILE__, __LINE__, operation, static_cast<long>(error))

// Posted by setSettings: (object: the grabber; user information: the channel object's
// address under "SeqGrabChannelKey").
extern const char* const SeqGrabChannelAddedNotification;
extern const char* const SeqGrabChannelRemovedNotification;
extern const char* const SeqGrabChannelKey;

class SeqGrab {
  public:
    // Opens and initialises a grabber; nothing (after a trace line) when that fails.
    static std::unique_ptr<SeqGrab> init();
    ~SeqGrab();
    SeqGrab(const SeqGrab&) = delete;
    SeqGrab& operator=(const SeqGrab&) = delete;

    const std::vector<std::shared_ptr<SGChan>>& channels() const { return mChans; }
    platform::capture::Grabber* seqGrabComponent() const { return mSeqGrab.get(); }

    // Idle steps a second from the next start; 0: 30 with a video channel, else 10.
    void setIdleFrequency(uint32_t perSecond) { mIdlesPerSecond = perSecond; }
    uint32_t idleFrequency() const { return mIdlesPerSecond; }

    bool isPreviewing() const { return mPreviewing; }
    bool isRecording() const { return mRecording; }
    bool isStopped() const { return !mPreviewing && !mRecording; }
    bool isPaused() const;

    // Appends the channel unless the list holds it already; 0.
    int addChannel(std::shared_ptr<SGChan> channel);
    // Takes it out of the list (which may end its life); 0.
    int removeChannel(SGChan* channel);

    long preview();
    long record();
    long pause();
    long resume();
    long stop();

    void startTimer();
    void idleTimer(platform::Timer& timer);
    // Idle timers running (tests: exactly one while previewing or recording).
    static int runningIdleTimers();

    long setMaxRecordTime(float seconds);
    // The grabber's settings as one versioned byte block; nothing when they cannot be read.
    std::optional<std::vector<uint8_t>> settings();
    long setSettings(const std::vector<uint8_t>& block);
    long setCapturePath(const std::string& path, int32_t flags);
    const std::string& capturePath() const { return mCapturePath; }
    int32_t captureFlags() const { return mCaptureFlags; }

  private:
    SeqGrab() = default;
    void rebuildChannelObjects();

    std::unique_ptr<platform::capture::Grabber> mSeqGrab;
    std::vector<std::shared_ptr<SGChan>> mChans;
    uint32_t mIdlesPerSecond = 0;
    bool mStopRequested = false;
    std::string mCapturePath;
    int32_t mCaptureFlags = 0;
    bool mPreviewing = false;
    bool mRecording = false;
    std::vector<int32_t> mSavedChannelUsages;
    std::shared_ptr<platform::Timer> timer_;
};

class SGChan : public std::enable_shared_from_this<SGChan> {
  public:
    virtual ~SGChan();
    SGChan(const SGChan&) = delete;
    SGChan& operator=(const SGChan&) = delete;

    virtual uint32_t channelType() const { return 0; }
    virtual std::string summaryString() const { return "(implemented by sub-classes)"; }
    virtual bool isVideoChannel() const { return false; }
    virtual bool isAudioChannel() const { return false; }
    virtual int32_t usage() const;
    virtual void setUsage(int32_t usage);
    int32_t previewFlags() const;
    void setPreviewFlags(int32_t flags);
    // The channel's settings dialog; modal. 0, or the error.
    virtual long showSettingsDialog();

    SeqGrab* grabber() const { return mSG; }
    // The grabber is going away: the channel no longer reaches it.
    void detach() {
        mSG = nullptr;
        mChan = nullptr;
    }
    platform::capture::GrabberChannel* chanComponent() const { return mChan; }

  protected:
    SGChan() = default;
    // The base part of initWithSeqGrab: false without a grabber.
    bool initBase(SeqGrab* grabber);
    // Adopts an existing grabber channel (initWithSeqGrab with a channel component).
    void adopt(platform::capture::GrabberChannel* channel) { mChan = channel; }

    SeqGrab* mSG = nullptr;
    platform::capture::GrabberChannel* mChan = nullptr;
};
