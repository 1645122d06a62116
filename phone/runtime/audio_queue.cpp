// Audio queues over the platform's streams, and CAF files of linear PCM.
#include "phone/runtime/audio_queue.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "phone/runtime/audio_session.h"
#include "platform/foundation/log.h"

namespace phone {

AudioStreamBasicDescription linearPCM16(double sampleRate, uint32_t channels) {
    AudioStreamBasicDescription f;
    f.mSampleRate = sampleRate;
    f.mFormatID = kAudioFormatLinearPCM;
    f.mFormatFlags = kLinearPCMFormatFlagIsSignedInteger | kLinearPCMFormatFlagIsPacked;
    f.mChannelsPerFrame = channels;
    f.mBitsPerChannel = 16;
    f.mBytesPerFrame = f.mBytesPerPacket = 2 * channels;
    f.mFramesPerPacket = 1;
    return f;
}

namespace {

// The meter of a block of channel 0: root mean square and largest magnitude.
void measure(const float* samples, int frames, std::atomic<float>& average, std::atomic<float>& peak) {
    if (frames <= 0) return;
    double sum = 0;
    float top = 0;
    for (int i = 0; i < frames; ++i) {
        sum += static_cast<double>(samples[i]) * samples[i];
        top = std::max(top, std::abs(samples[i]));
    }
    average.store(static_cast<float>(std::sqrt(sum / frames)), std::memory_order_relaxed);
    peak.store(top, std::memory_order_relaxed);
}

int16_t toSample(float v) {
    const float scaled = std::round(std::clamp(v, -1.0f, 1.0f) * 32767.0f);
    return static_cast<int16_t>(scaled);
}

}  // namespace

// ---- The device sides -------------------------------------------------------------------------

class AudioQueue::Sink final : public platform::audio::InputSink {
  public:
    explicit Sink(AudioQueue& queue) : queue_(queue) {}
    bool takesDeviceBuffers() const override { return true; }

    void input(const float* const* channels, int channelCount, int frames, double) override {
        if (channelCount <= 0) return;
        if (queue_.metering_) measure(channels[0], frames, queue_.average_, queue_.peak_);
        if (queue_.paused_) return;
        const uint32_t perFrame = queue_.format_.mBytesPerFrame;
        const int outChannels = static_cast<int>(queue_.format_.mChannelsPerFrame);
        for (int i = 0; i < frames; ++i) {
            if (!current_) current_ = queue_.nextEnqueued();
            if (!current_) return;  // every buffer is full: the rest is lost, as on an overrun
            auto* to = reinterpret_cast<int16_t*>(current_->mAudioData.data() + current_->used);
            for (int c = 0; c < outChannels; ++c) to[c] = toSample(channels[std::min(c, channelCount - 1)][i]);
            current_->used += perFrame;
            if (current_->used + perFrame > current_->capacity()) flush();
        }
    }

    // Device side, or the owner once the stream stopped: hands the current buffer on.
    void flush() {
        if (!current_) return;
        current_->mAudioDataByteSize = current_->used;
        queue_.finish(current_);
        current_ = nullptr;
    }
    bool holdsData() const { return current_ && current_->used > 0; }

  private:
    AudioQueue& queue_;
    AudioQueueBuffer* current_ = nullptr;
};

class AudioQueue::Source final : public platform::audio::OutputSource {
  public:
    explicit Source(AudioQueue& queue) : queue_(queue) {}

    void output(float* const* channels, int channelCount, int frames, double) override {
        if (!queue_.running_.load() || queue_.paused_) return;  // the stream cleared the buffers
        const uint32_t perFrame = queue_.format_.mBytesPerFrame;
        const int inChannels = static_cast<int>(queue_.format_.mChannelsPerFrame);
        const float gain = queue_.volume_.load(std::memory_order_relaxed) / 32768.0f;
        int i = 0;
        for (; i < frames; ++i) {
            while (!current_ || current_->used >= current_->mAudioDataByteSize) {
                if (current_) {
                    queue_.finish(current_);
                    current_ = nullptr;
                }
                current_ = queue_.nextEnqueued();
                if (!current_) break;
            }
            if (!current_) break;  // nothing enqueued: silence
            const auto* from = reinterpret_cast<const int16_t*>(current_->mAudioData.data() + current_->used);
            for (int c = 0; c < channelCount; ++c) channels[c][i] = from[std::min(c, inChannels - 1)] * gain;
            current_->used += perFrame;
        }
        if (current_ && current_->used >= current_->mAudioDataByteSize) {
            queue_.finish(current_);
            current_ = nullptr;
        }
        if (queue_.metering_ && channelCount > 0) measure(channels[0], i, queue_.average_, queue_.peak_);
        playing_.store(current_ != nullptr, std::memory_order_release);
    }

    // Any thread: a buffer is part played.
    bool playing() const { return playing_.load(std::memory_order_acquire); }
    // The owner, once the stream stopped.
    void drop() {
        current_ = nullptr;
        playing_ = false;
    }

  private:
    AudioQueue& queue_;
    AudioQueueBuffer* current_ = nullptr;
    std::atomic<bool> playing_{false};
};

// ---- AudioQueue -------------------------------------------------------------------------------

AudioQueue::AudioQueue(bool input, const AudioStreamBasicDescription& format) : input_(input), format_(format) {}

std::unique_ptr<AudioQueue> AudioQueue::newInput(const AudioStreamBasicDescription& format, InputCallback callback) {
    auto& system = platform::audio::audioSystem();
    const uint32_t device = system.defaultDevice(true);
    if (device == 0) {
        platform::NSLog("Audio queue: no input device");
        return nullptr;
    }
    std::unique_ptr<AudioQueue> queue(new AudioQueue(true, format));
    queue->inputCallback_ = std::move(callback);
    queue->sink_ = std::make_unique<Sink>(*queue);
    std::string error;
    queue->stream_ = system.openInput(device, static_cast<int>(format.mChannelsPerFrame), *queue->sink_, error);
    if (!queue->stream_) {
        platform::NSLog("Audio queue: cannot open the input (%s)", error.c_str());
        return nullptr;
    }
    // The device records at its own rate; the file must say so, or it plays at the wrong speed.
    if (queue->stream_->sampleRate() > 0 && queue->stream_->sampleRate() != format.mSampleRate)
        queue->format_.mSampleRate = queue->stream_->sampleRate();
    return queue;
}

std::unique_ptr<AudioQueue> AudioQueue::newOutput(const AudioStreamBasicDescription& format,
                                                  OutputCallback callback) {
    auto& system = platform::audio::audioSystem();
    const uint32_t device = system.defaultDevice(false);
    if (device == 0 || format.mBytesPerFrame == 0 || format.mChannelsPerFrame == 0) {
        platform::NSLog("Audio queue: no output device");
        return nullptr;
    }
    std::unique_ptr<AudioQueue> queue(new AudioQueue(false, format));
    queue->outputCallback_ = std::move(callback);
    queue->source_ = std::make_unique<Source>(*queue);
    std::string error;
    // Two channels: a mono queue is heard on both sides.
    queue->stream_ = system.openOutput(device, 2, format.mSampleRate, *queue->source_, error);
    if (!queue->stream_) {
        platform::NSLog("Audio queue: cannot open the output (%s)", error.c_str());
        return nullptr;
    }
    return queue;
}

AudioQueue::~AudioQueue() {
    *alive_ = false;
    if (poller_) poller_->invalidate();
    if (stream_) stream_->stop();
    running_ = false;
    if (thread_.joinable()) {
        thread_.request_stop();
        doneSignal_.fetch_add(1);
        doneSignal_.notify_one();
        thread_.join();
    }
}

AudioQueueBuffer* AudioQueue::allocateBuffer(uint32_t bytes) {
    if (bufferCount_ == kMaxBuffers) return nullptr;
    auto buffer = std::make_unique<AudioQueueBuffer>();
    buffer->mAudioData.assign(bytes, 0);
    buffers_[bufferCount_] = std::move(buffer);
    return buffers_[bufferCount_++].get();
}

void AudioQueue::enqueueBuffer(AudioQueueBuffer* buffer) {
    if (!buffer) return;
    buffer->used = 0;
    if (input_) buffer->mAudioDataByteSize = 0;
    buffer->order.store(nextOrder_.fetch_add(1), std::memory_order_relaxed);
    buffer->state.store(AudioQueueBuffer::Enqueued, std::memory_order_release);
}

AudioQueueBuffer* AudioQueue::oldestIn(int state) const {
    AudioQueueBuffer* best = nullptr;
    uint64_t order = 0;
    for (size_t i = 0; i < bufferCount_; ++i) {
        AudioQueueBuffer* b = buffers_[i].get();
        if (b->state.load(std::memory_order_acquire) != state) continue;
        const uint64_t o = b->order.load(std::memory_order_relaxed);
        if (!best || o < order) best = b, order = o;
    }
    return best;
}

AudioQueueBuffer* AudioQueue::nextEnqueued() { return oldestIn(AudioQueueBuffer::Enqueued); }

void AudioQueue::finish(AudioQueueBuffer* buffer) {
    buffer->order.store(nextOrder_.fetch_add(1), std::memory_order_relaxed);
    buffer->state.store(AudioQueueBuffer::Done, std::memory_order_release);
    doneSignal_.fetch_add(1, std::memory_order_release);
    doneSignal_.notify_one();
}

AudioQueueBuffer* AudioQueue::takeDone() {
    AudioQueueBuffer* best = oldestIn(AudioQueueBuffer::Done);
    if (best) best->state.store(AudioQueueBuffer::Owned, std::memory_order_release);
    return best;
}

void AudioQueue::handOverDone() {
    while (AudioQueueBuffer* b = takeDone()) {
        if (input_) {
            const uint32_t packets = format_.mBytesPerPacket ? b->mAudioDataByteSize / format_.mBytesPerPacket : 0;
            if (inputCallback_) inputCallback_(*this, *b, packets);
        } else if (outputCallback_) {
            outputCallback_(*this, *b);
        }
    }
}

void AudioQueue::inputThread(std::stop_token token) {
    for (;;) {
        const uint32_t seen = doneSignal_.load(std::memory_order_acquire);
        handOverDone();
        if (token.stop_requested()) {
            handOverDone();
            return;
        }
        doneSignal_.wait(seen, std::memory_order_acquire);
    }
}

bool AudioQueue::currentLevelMeter(AudioQueueLevelMeterState* states, int count) const {
    if (!metering_ || !states) return false;
    for (int c = 0; c < count; ++c) {
        states[c].mAveragePower = average_.load(std::memory_order_relaxed);
        states[c].mPeakPower = peak_.load(std::memory_order_relaxed);
    }
    return true;
}

bool AudioQueue::start() {
    if (running_) {
        paused_ = false;
        return true;
    }
    if (!stream_) return false;
    paused_ = false;
    average_ = peak_ = 0;
    running_ = true;
    if (input_) thread_ = std::jthread([this](std::stop_token token) { inputThread(token); });
    if (!stream_->start()) {
        running_ = false;
        if (thread_.joinable()) {
            thread_.request_stop();
            doneSignal_.fetch_add(1);
            doneSignal_.notify_one();
            thread_.join();
        }
        return false;
    }
    // Played buffers go back to their owner, and a device that went away is noticed, on the
    // main run loop in every mode.
    poller_ = platform::RunLoop::main().scheduleTimer(0.02, true, [this] { poll(); }, platform::kCommonRunLoopModes);
    std::weak_ptr<bool> alive = alive_;
    platform::RunLoop::main().perform([this, alive] {
        if (alive.lock() && listener_) listener_(*this);
    });
    return true;
}

void AudioQueue::pause() {
    if (running_) paused_ = true;
}

void AudioQueue::stop(bool immediate) {
    if (!immediate && !input_) {
        // The poller stops the queue once everything enqueued has played; asked before the
        // start (a file shorter than the buffers primed), it still ends after the last one.
        stopping_ = true;
        return;
    }
    if (running_) ended();
}

void AudioQueue::ended() {
    stream_->stop();
    running_ = false;
    stopping_ = false;
    if (poller_) poller_->invalidate();
    poller_.reset();
    if (input_) {
        // The last part buffer too: a stop loses nothing that was recorded.
        sink_->flush();
        if (thread_.joinable()) {
            thread_.request_stop();
            doneSignal_.fetch_add(1);
            doneSignal_.notify_one();
            thread_.join();
        }
    } else {
        source_->drop();
        for (size_t i = 0; i < bufferCount_; ++i) buffers_[i]->state.store(AudioQueueBuffer::Owned);
    }
    std::weak_ptr<bool> alive = alive_;
    platform::RunLoop::main().perform([this, alive] {
        if (alive.lock() && listener_) listener_(*this);
    });
}

bool AudioQueue::deviceLost() const {
    platform::audio::StreamTime time;
    return !stream_->isRunning() || !stream_->currentTime(time);
}

void AudioQueue::poll() {
    if (!running_) return;
    if (deviceLost()) {
        platform::NSLog("Audio queue: the %s device stopped answering", input_ ? "input" : "output");
        AudioSession::shared().beginInterruption();
        // The session's listener stops what it runs; the queue stops in any case.
        if (running_) ended();
        return;
    }
    if (input_) return;
    handOverDone();
    if (stopping_ && running_ && !source_->playing() && !nextEnqueued()) ended();
}

// ---- AudioFile --------------------------------------------------------------------------------

std::unique_ptr<AudioFile> AudioFile::create(const std::string& path, const AudioStreamBasicDescription& format) {
    if (format.mFormatID != kAudioFormatLinearPCM || format.mBitsPerChannel != 16 || format.mChannelsPerFrame == 0)
        return nullptr;
    auto writer = platform::audio::AiffWriter::create(path, static_cast<int>(format.mSampleRate),
                                                      static_cast<int>(format.mChannelsPerFrame),
                                                      platform::audio::SoundFileType::Caf);
    if (!writer) return nullptr;
    std::unique_ptr<AudioFile> file(new AudioFile);
    file->format_ = format;
    file->writer_ = std::move(writer);
    return file;
}

std::unique_ptr<AudioFile> AudioFile::open(const std::string& path) {
    auto contents = platform::audio::readSoundFile(path);
    if (!contents || contents->channels <= 0) return nullptr;
    std::unique_ptr<AudioFile> file(new AudioFile);
    file->format_ = linearPCM16(contents->sampleRate, static_cast<uint32_t>(contents->channels));
    file->samples_ = std::move(contents->samples);
    file->reading_ = true;
    return file;
}

AudioFile::~AudioFile() { close(); }

int64_t AudioFile::packetCount() const {
    if (reading_) return static_cast<int64_t>(samples_.size()) / std::max<uint32_t>(format_.mChannelsPerFrame, 1);
    return written_;
}

bool AudioFile::writePackets(int64_t, uint32_t packets, const void* bytes) {
    if (!writer_) return false;
    if (!writer_->write(static_cast<const int16_t*>(bytes), packets)) return false;
    written_ += packets;
    return true;
}

uint32_t AudioFile::readPackets(int64_t startingPacket, uint32_t packets, void* bytes) const {
    if (!reading_ || startingPacket < 0) return 0;
    const int64_t total = packetCount();
    if (startingPacket >= total) return 0;
    const auto n = static_cast<uint32_t>(std::min<int64_t>(packets, total - startingPacket));
    const size_t channels = format_.mChannelsPerFrame;
    std::memcpy(bytes, samples_.data() + static_cast<size_t>(startingPacket) * channels,
                static_cast<size_t>(n) * channels * sizeof(int16_t));
    return n;
}

void AudioFile::close() {
    if (writer_) writer_->close();
    writer_.reset();
    reading_ = false;
    samples_.clear();
}

}  // namespace phone
