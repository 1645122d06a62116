#pragma once
// The record-and-play panel's sound: a recorder writing the microphone into a CAF file and a
// player reading it back, both over one audio queue each, with the queue's level meter and
// running-state reports to a delegate (the panel). Main thread, except the recorder's buffer
// callback, which runs on the queue's own thread.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "phone/runtime/audio_queue.h"

namespace pulvane {

class AudioQueueObject;

class AudioQueueObjectDelegate {
  public:
    virtual ~AudioQueueObjectDelegate() = default;
    // Main thread, at the run loop's turn after the queue started or stopped.
    virtual void updateUserInterfaceOnAudioQueueStateChange(AudioQueueObject* inQueue) = 0;
};

class AudioQueueObject {
  public:
    virtual ~AudioQueueObject();
    AudioQueueObject(const AudioQueueObject&) = delete;
    AudioQueueObject& operator=(const AudioQueueObject&) = delete;

    phone::AudioQueue* queueObject() const { return queueObject_.get(); }
    phone::AudioFile* audioFileID() const { return audioFileID_.get(); }
    const std::string& audioFileURL() const { return audioFileURL_; }
    const phone::AudioStreamBasicDescription& audioFormat() const { return audioFormat_; }
    int64_t startingPacketNumber() const { return startingPacketNumber_; }
    AudioQueueObjectDelegate* notificationDelegate() const { return notificationDelegate_; }
    void setNotificationDelegate(AudioQueueObjectDelegate* d) { notificationDelegate_ = d; }

    // One meter record per channel of the format, and the queue's metering on.
    void enableLevelMetering();
    // Channel 1's average and peak (0 and 0 while there is no reading).
    void getAudioLevels(float* levels, float* peakLevels);
    // False when the queue cannot say.
    bool isRunning() const;
    void incrementStartingPacketNumberBy(uint32_t inNumPackets);

  protected:
    AudioQueueObject() = default;
    // The queue's running state reaches the delegate (on the main run loop).
    void installRunningListener();
    virtual void runningChanged();

    std::unique_ptr<phone::AudioQueue> queueObject_;
    std::unique_ptr<phone::AudioFile> audioFileID_;
    std::string audioFileURL_;
    phone::AudioStreamBasicDescription audioFormat_;
    std::vector<phone::AudioQueueLevelMeterState> audioLevels_;
    int64_t startingPacketNumber_ = 0;
    AudioQueueObjectDelegate* notificationDelegate_ = nullptr;
};

// The recording format: linear PCM, 44,100 Hz, one channel, 16-bit signed packed.
phone::AudioStreamBasicDescription recordingFormat();

class AudioRecorder : public AudioQueueObject {
  public:
    static constexpr uint32_t kBufferByteSize = 65536;
    static constexpr int kNumberAudioDataBuffers = 3;

    // Null when there is no input device.
    static std::unique_ptr<AudioRecorder> initWithURL(const std::string& url);
    ~AudioRecorder() override;

    void record();
    void setupRecording();
    // Stops at once; everything recorded so far is in the file, which the stop closes.
    void stop();
    bool stopping() const { return stopping_; }
    void setStopping(bool flag) { stopping_ = flag; }

  private:
    AudioRecorder() = default;
    // Queue thread.
    void recordingCallback(phone::AudioQueue& queue, phone::AudioQueueBuffer& buffer, uint32_t packets);
    void runningChanged() override;
    void closeFile();
    bool stopping_ = false;
};

class AudioPlayer : public AudioQueueObject {
  public:
    static constexpr int kNumberAudioDataBuffers = 3;

    // Null when the file cannot be read or there is no output device.
    static std::unique_ptr<AudioPlayer> initWithURL(const std::string& url);
    ~AudioPlayer() override;

    void play();
    void setupAudioQueueBuffers();
    // The buffer size and the packets read into each for `seconds` of sound.
    void calculateSizesFor(double seconds);
    // Closes the file and stops: at once with stopImmediately, otherwise after what is queued.
    void stop();
    void pause();
    void resume();

    uint32_t bufferByteSize() const { return bufferByteSize_; }
    uint32_t numPacketsToRead() const { return numPacketsToRead_; }
    float gain() const { return gain_; }
    bool donePlayingFile() const { return donePlayingFile_; }
    bool audioPlayerShouldStopImmediately() const { return stopImmediately_; }
    void setAudioPlayerShouldStopImmediately(bool flag) { stopImmediately_ = flag; }

  private:
    AudioPlayer() = default;
    // Main thread: fills a buffer from the file and enqueues it, or ends the playback.
    void playbackCallback(phone::AudioQueueBuffer& buffer);

    phone::AudioQueueBuffer* buffers_[kNumberAudioDataBuffers] = {};
    uint32_t bufferByteSize_ = 0;
    uint32_t numPacketsToRead_ = 0;
    float gain_ = 1.0f;
    bool donePlayingFile_ = false;
    bool stopImmediately_ = false;
};

}  // namespace pulvane
