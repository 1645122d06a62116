#pragma once
// The phone's audio queues and audio files over the platform's sound streams
// (platform/audio): a queue records from the default input or plays to the default output
// through buffers its owner allocates and enqueues; a file is a CAF file of linear PCM read
// and written by packets.
//
// Input queues hand every filled buffer to their callback on a thread of the queue's own;
// output queues ask for buffers (and report their running state) on the main run loop. A
// queue whose device stops answering (it went away) stops and tells the audio session, which
// reports an interruption.
//
// Sections: formats, AudioQueue, AudioFile.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/devices.h"
#include "platform/audio/sound_file.h"
#include "platform/foundation/runloop.h"

namespace phone {

// ---- Formats --------------------------------------------------------------------------------

constexpr uint32_t kAudioFormatLinearPCM = 0x6c70636d;  // 'lpcm'
constexpr uint32_t kLinearPCMFormatFlagIsSignedInteger = 1u << 2;
constexpr uint32_t kLinearPCMFormatFlagIsPacked = 1u << 3;

struct AudioStreamBasicDescription {
    double mSampleRate = 0;
    uint32_t mFormatID = 0;
    uint32_t mFormatFlags = 0;
    uint32_t mBytesPerPacket = 0;
    uint32_t mFramesPerPacket = 0;
    uint32_t mBytesPerFrame = 0;
    uint32_t mChannelsPerFrame = 0;
    uint32_t mBitsPerChannel = 0;
    uint32_t mReserved = 0;
};

// 16-bit signed packed linear PCM, one frame a packet.
AudioStreamBasicDescription linearPCM16(double sampleRate, uint32_t channels);

// The level meter of one channel, linear 0..1: the root mean square and the largest
// magnitude of the last buffer the device handed over.
struct AudioQueueLevelMeterState {
    float mAveragePower = 0;
    float mPeakPower = 0;
};

// ---- AudioQueue -----------------------------------------------------------------------------

struct AudioQueueBuffer {
    std::vector<uint8_t> mAudioData;  // its capacity is the buffer's size
    uint32_t mAudioDataByteSize = 0;
    uint32_t capacity() const { return static_cast<uint32_t>(mAudioData.size()); }

    // The queue's: who has the buffer (its owner, the device, or done and waiting for the
    // callback), and in which order it was enqueued or finished.
    enum State : int { Owned, Enqueued, Done };
    std::atomic<int> state{Owned};
    std::atomic<uint64_t> order{0};
    uint32_t used = 0;  // device side: bytes recorded or played so far
};

class AudioQueue {
  public:
    // Queue thread: a filled buffer and its packet count (the last buffer of a stop may be
    // part full).
    using InputCallback = std::function<void(AudioQueue&, AudioQueueBuffer&, uint32_t packets)>;
    // Main thread: a buffer that has played, to fill and enqueue again (or not).
    using OutputCallback = std::function<void(AudioQueue&, AudioQueueBuffer&)>;
    // Main thread, at the run loop's next turn: the queue started or stopped.
    using RunningListener = std::function<void(AudioQueue&)>;

    // Main thread. A queue on the default input (or output) device in the given format
    // (16-bit linear PCM, 1 or 2 channels); null, with the reason logged, when there is no
    // device. An input reports the device's own rate when it differs (formatRead).
    static std::unique_ptr<AudioQueue> newInput(const AudioStreamBasicDescription& format, InputCallback callback);
    static std::unique_ptr<AudioQueue> newOutput(const AudioStreamBasicDescription& format, OutputCallback callback);
    ~AudioQueue();
    AudioQueue(const AudioQueue&) = delete;
    AudioQueue& operator=(const AudioQueue&) = delete;

    // The complete format the queue works in.
    const AudioStreamBasicDescription& format() const { return format_; }
    // The queue keeps its buffers (eight at most: null after that); the pointer stays valid
    // for the queue's life. Before start.
    AudioQueueBuffer* allocateBuffer(uint32_t bytes);
    // Any thread (the callbacks enqueue again). An output buffer plays its byte size.
    void enqueueBuffer(AudioQueueBuffer* buffer);
    void setRunningListener(RunningListener listener) { listener_ = std::move(listener); }
    void setLevelMetering(bool on) { metering_ = on; }
    bool levelMeteringEnabled() const { return metering_; }
    // Main thread. Channel meters into `states` (up to `count`); false when metering is off.
    bool currentLevelMeter(AudioQueueLevelMeterState* states, int count) const;
    void setVolume(float volume) { volume_.store(volume); }
    float volume() const { return volume_.load(); }

    // Main thread. False (not running) when the device refuses.
    bool start();
    // Main thread. Immediate: nothing more is recorded or played; an input hands its last
    // part buffer and every filled one to the callback before this returns. Otherwise an
    // output plays what is enqueued, then stops (asked before the start: once started).
    void stop(bool immediate);
    void pause();
    bool isPaused() const { return paused_.load(); }
    // Any thread.
    bool isRunning() const { return running_.load(); }
    bool isInput() const { return input_; }

  private:
    class Sink;
    class Source;
    AudioQueue(bool input, const AudioStreamBasicDescription& format);
    void poll();
    void ended();
    void inputThread(std::stop_token token);
    // The buffer in `state` that has waited longest in it, or null.
    AudioQueueBuffer* oldestIn(int state) const;
    // Device side: the enqueued buffer due next, or null; a buffer finished.
    AudioQueueBuffer* nextEnqueued();
    void finish(AudioQueueBuffer* buffer);
    // Owner side: the finished buffer due next (handed back to the owner), or null.
    AudioQueueBuffer* takeDone();
    void handOverDone();
    bool deviceLost() const;

    bool input_;
    AudioStreamBasicDescription format_;
    InputCallback inputCallback_;
    OutputCallback outputCallback_;
    RunningListener listener_;
    std::unique_ptr<Sink> sink_;
    std::unique_ptr<Source> source_;
    std::unique_ptr<platform::audio::Stream> stream_;
    // Buffers pass between the owner and the device by their state alone (the device side
    // neither waits nor allocates); a fixed number of them, made before the queue starts.
    static constexpr size_t kMaxBuffers = 8;
    std::unique_ptr<AudioQueueBuffer> buffers_[kMaxBuffers];
    size_t bufferCount_ = 0;
    std::atomic<uint64_t> nextOrder_{1};
    std::atomic<uint32_t> doneSignal_{0};  // the input thread waits on it
    std::jthread thread_;
    std::shared_ptr<platform::Timer> poller_;
    std::atomic<bool> running_{false};
    std::atomic<float> volume_{1.0f};
    std::atomic<float> average_{0}, peak_{0};
    std::atomic<bool> metering_{false};
    std::atomic<bool> paused_{false};
    bool stopping_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// ---- AudioFile ------------------------------------------------------------------------------

// A CAF file of 16-bit linear PCM: created for writing (an old file is replaced) or opened
// for reading; packets are frames. Main thread or one thread at a time.
class AudioFile {
  public:
    static std::unique_ptr<AudioFile> create(const std::string& path, const AudioStreamBasicDescription& format);
    static std::unique_ptr<AudioFile> open(const std::string& path);
    ~AudioFile();

    const AudioStreamBasicDescription& dataFormat() const { return format_; }
    // The largest packet (bytes of one frame).
    uint32_t maximumPacketSize() const { return format_.mBytesPerPacket; }
    int64_t packetCount() const;
    // Writing: appends `packets` frames (the start is where the last write ended); false when
    // the write failed.
    bool writePackets(int64_t startingPacket, uint32_t packets, const void* bytes);
    // Reading: up to `packets` frames from `startingPacket` into `bytes`; the count read.
    uint32_t readPackets(int64_t startingPacket, uint32_t packets, void* bytes) const;
    void close();
    bool isOpen() const { return writer_ != nullptr || reading_; }

  private:
    AudioFile() = default;
    AudioStreamBasicDescription format_;
    std::unique_ptr<platform::audio::AiffWriter> writer_;
    int64_t written_ = 0;
    bool reading_ = false;
    std::vector<int16_t> samples_;  // interleaved, when reading
};

}  // namespace phone
