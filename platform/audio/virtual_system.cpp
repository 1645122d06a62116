// The in-process sound system: device tables, clocked streams, the capture.
#include "platform/audio/virtual_system.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <stop_token>
#include <thread>

#include "platform/audio/sound_file.h"
#include "platform/foundation/runloop.h"

namespace platform::audio {

struct VirtualAudioSystem::Shared {
    mutable std::mutex mutex;
    std::vector<VirtualDevice> devices;
    std::map<uint32_t, FormatListener> listeners;
    struct Capture {
        int channels = 0;
        std::vector<float> frames;
    };
    std::map<uint32_t, Capture> captures;
    std::atomic<int> openStreams{0};
    bool onMainRunLoop = true;

    const VirtualDevice* find(uint32_t id) const {
        for (const auto& d : devices)
            if (d.info.id == id) return &d;
        return nullptr;
    }
};

namespace {

class VirtualStream final : public Stream {
  public:
    VirtualStream(std::shared_ptr<VirtualAudioSystem::Shared> shared, const VirtualDevice& device,
                  int channels, double rate, InputSink* sink, OutputSource* source)
        : shared_(std::move(shared)),
          id_(device.info.id),
          input_(sink != nullptr),
          channels_(channels),
          rate_(rate),
          buffer_(static_cast<int>(
              std::max<uint32_t>(1, sink ? device.info.inputBufferFrames : device.info.outputBufferFrames))),
          deviceChannels_(sink ? device.info.inputChannels : channels),
          frames_(sink ? device.inputFrames : std::vector<float>{}),
          loop_(device.loopInput),
          clockStart_(sink ? device.inputClockStart : device.outputClockStart),
          rateScalar_(device.rateScalar),
          timeFails_(sink ? device.inputTimeFails : device.outputTimeFails),
          sink_(sink),
          source_(source) {
        scratch_.assign(static_cast<size_t>(buffer_) * static_cast<size_t>(std::max(channels_, 1)), 0.0f);
        planes_.assign(static_cast<size_t>(channels_) * static_cast<size_t>(buffer_), 0.0f);
        pointers_.resize(static_cast<size_t>(channels_));
        for (int c = 0; c < channels_; ++c)
            pointers_[static_cast<size_t>(c)] =
                &planes_[static_cast<size_t>(c) * static_cast<size_t>(buffer_)];
        reblocker_.reset(channels_);
        now_.store(clockStart_);
        shared_->openStreams.fetch_add(1);
        if (!input_) {
            std::lock_guard lock(shared_->mutex);
            shared_->captures[id_].channels = channels_;
        }
    }
    ~VirtualStream() override {
        stop();
        shared_->openStreams.fetch_sub(1);
    }

    bool start() override {
        if (running_) return true;
        running_ = true;
        const double interval = buffer_ / rate_;
        if (shared_->onMainRunLoop) {
            timer_ = RunLoop::main().scheduleTimer(interval, true, [this] { deliver(); });
        } else {
            thread_ = std::jthread([this, interval](std::stop_token token) {
                const auto clock = steadyClock();
                const double t0 = clock->now();
                int64_t done = 0;
                while (sleepFor(interval / 2, token)) {
                    const auto due = static_cast<int64_t>((clock->now() - t0) / interval);
                    for (; done < due && !token.stop_requested(); ++done) deliver();
                }
            });
        }
        return true;
    }

    void stop() override {
        if (!running_) return;
        if (timer_) timer_->invalidate();
        timer_.reset();
        if (thread_.joinable()) {
            thread_.request_stop();
            thread_.join();
        }
        running_ = false;
    }

    bool isRunning() const override { return running_; }
    int channels() const override { return channels_; }
    double sampleRate() const override { return rate_; }
    int bufferFrames() const override { return buffer_; }
    bool currentTime(StreamTime& time) const override {
        if (timeFails_) return false;
        time.sampleTime = now_.load(std::memory_order_relaxed);
        time.rateScalar = rateScalar_;
        return true;
    }

  private:
    // One device buffer, due now.
    void deliver() {
        const double t = clockStart_ + static_cast<double>(done_);
        if (input_) {
            fillInput();
            done_ += buffer_;
            now_.store(clockStart_ + static_cast<double>(done_), std::memory_order_relaxed);
            reblocker_.push(scratch_.data(), buffer_, t, *sink_);
            return;
        }
        std::fill(planes_.begin(), planes_.end(), 0.0f);
        source_->output(pointers_.data(), channels_, buffer_, t);
        done_ += buffer_;
        now_.store(clockStart_ + static_cast<double>(done_), std::memory_order_relaxed);
        std::lock_guard lock(shared_->mutex);
        auto& capture = shared_->captures[id_];
        for (int i = 0; i < buffer_; ++i)
            for (int c = 0; c < channels_; ++c)
                capture.frames.push_back(
                    planes_[static_cast<size_t>(c) * static_cast<size_t>(buffer_) + static_cast<size_t>(i)]);
    }

    // The next buffer of the input's frames (the first channels_ of each frame).
    void fillInput() {
        const auto total = deviceChannels_ > 0 ? static_cast<int64_t>(frames_.size()) / deviceChannels_ : 0;
        for (int i = 0; i < buffer_; ++i) {
            int64_t frame = played_ + i;
            if (loop_ && total > 0) frame %= total;
            for (int c = 0; c < channels_; ++c) {
                float v = 0.0f;
                if (frame < total) v = frames_[static_cast<size_t>(frame * deviceChannels_ + c)];
                scratch_[static_cast<size_t>(i) * static_cast<size_t>(channels_) + static_cast<size_t>(c)] =
                    v;
            }
        }
        played_ += buffer_;
    }

    std::shared_ptr<VirtualAudioSystem::Shared> shared_;
    uint32_t id_;
    bool input_;
    int channels_;
    double rate_;
    int buffer_;
    int deviceChannels_;
    std::vector<float> frames_;
    bool loop_;
    double clockStart_;
    double rateScalar_;
    bool timeFails_;
    InputSink* sink_;
    OutputSource* source_;
    Reblocker reblocker_;
    std::vector<float> scratch_, planes_;
    std::vector<float*> pointers_;
    int64_t done_ = 0, played_ = 0;
    std::atomic<double> now_{0.0};
    bool running_ = false;
    std::shared_ptr<Timer> timer_;
    std::jthread thread_;
};

}  // namespace

VirtualAudioSystem::VirtualAudioSystem(std::vector<VirtualDevice> devices, bool onMainRunLoop)
    : shared_(std::make_shared<Shared>()) {
    for (size_t i = 0; i < devices.size(); ++i)
        if (devices[i].info.id == 0) devices[i].info.id = static_cast<uint32_t>(i + 1);
    shared_->devices = std::move(devices);
    shared_->onMainRunLoop = onMainRunLoop;
}

VirtualAudioSystem::~VirtualAudioSystem() = default;

std::vector<DeviceInfo> VirtualAudioSystem::devices() {
    std::lock_guard lock(shared_->mutex);
    std::vector<DeviceInfo> out;
    for (const auto& d : shared_->devices) out.push_back(d.info);
    return out;
}

uint32_t VirtualAudioSystem::defaultDevice(bool input) {
    std::lock_guard lock(shared_->mutex);
    for (const auto& d : shared_->devices) {
        if (input ? d.info.defaultInput && d.info.inputChannels > 0
                  : d.info.defaultOutput && d.info.outputChannels > 0)
            return d.info.id;
    }
    // No device marked: the first one with channels on that side.
    for (const auto& d : shared_->devices)
        if ((input ? d.info.inputChannels : d.info.outputChannels) > 0) return d.info.id;
    return 0;
}

std::unique_ptr<Stream> VirtualAudioSystem::openInput(uint32_t device, int channels, InputSink& sink,
                                                      std::string& error) {
    std::lock_guard lock(shared_->mutex);
    const VirtualDevice* d = shared_->find(device);
    if (!d || d->info.inputChannels <= 0) {
        error = "no input device " + std::to_string(device);
        return nullptr;
    }
    channels = std::clamp(channels, 1, d->info.inputChannels);
    const VirtualDevice copy = *d;
    return std::make_unique<VirtualStream>(shared_, copy, channels, copy.info.nominalRate, &sink, nullptr);
}

std::unique_ptr<Stream> VirtualAudioSystem::openOutput(uint32_t device, int channels, double sampleRate,
                                                       OutputSource& source, std::string& error) {
    std::unique_lock lock(shared_->mutex);
    const VirtualDevice* d = shared_->find(device);
    if (!d || d->info.outputChannels <= 0) {
        error = "no output device " + std::to_string(device);
        return nullptr;
    }
    channels = std::clamp(channels, 1, d->info.outputChannels);
    const VirtualDevice copy = *d;
    lock.unlock();
    const double rate = sampleRate > 0 ? sampleRate : copy.info.nominalRate;
    return std::make_unique<VirtualStream>(shared_, copy, channels, rate, nullptr, &source);
}

void VirtualAudioSystem::addFormatListener(uint32_t device, FormatListener listener) {
    std::lock_guard lock(shared_->mutex);
    shared_->listeners[device] = std::move(listener);
}

void VirtualAudioSystem::removeFormatListener(uint32_t device) {
    std::lock_guard lock(shared_->mutex);
    shared_->listeners.erase(device);
}

void VirtualAudioSystem::changeInputRate(uint32_t device, double rate) {
    FormatListener listener;
    {
        std::lock_guard lock(shared_->mutex);
        for (auto& d : shared_->devices)
            if (d.info.id == device) d.info.nominalRate = rate;
        auto it = shared_->listeners.find(device);
        if (it != shared_->listeners.end()) listener = it->second;
    }
    if (listener) listener(device);
}

std::vector<float> VirtualAudioSystem::captured(uint32_t device) const {
    std::lock_guard lock(shared_->mutex);
    auto it = shared_->captures.find(device);
    return it == shared_->captures.end() ? std::vector<float>{} : it->second.frames;
}

int VirtualAudioSystem::capturedChannels(uint32_t device) const {
    std::lock_guard lock(shared_->mutex);
    auto it = shared_->captures.find(device);
    return it == shared_->captures.end() ? 0 : it->second.channels;
}

void VirtualAudioSystem::clearCaptured(uint32_t device) {
    std::lock_guard lock(shared_->mutex);
    shared_->captures[device].frames.clear();
}

int VirtualAudioSystem::listenerCount() const {
    std::lock_guard lock(shared_->mutex);
    return static_cast<int>(shared_->listeners.size());
}

int VirtualAudioSystem::openStreams() const { return shared_->openStreams.load(); }

std::unique_ptr<VirtualAudioSystem> makeNullAudioSystem(bool onMainRunLoop) {
    VirtualDevice d;
    d.info.name = "Null Device";
    d.info.inputChannels = 2;
    d.info.outputChannels = 2;
    d.info.defaultInput = d.info.defaultOutput = true;
    return std::make_unique<VirtualAudioSystem>(std::vector<VirtualDevice>{d}, onMainRunLoop);
}

std::unique_ptr<VirtualAudioSystem> makeFileAudioSystem(const std::string& path, bool onMainRunLoop,
                                                        bool loop, int bufferFrames) {
    auto file = readSoundFileFloat(path);
    if (!file || file->channels <= 0) return nullptr;
    VirtualDevice d;
    d.info.name = "Sound File";
    d.info.inputChannels = file->channels;
    d.info.outputChannels = 2;
    d.info.nominalRate = file->sampleRate;
    d.info.inputBufferFrames = static_cast<uint32_t>(std::max(bufferFrames, 1));
    d.info.defaultInput = d.info.defaultOutput = true;
    d.inputFrames = std::move(file->samples);
    d.loopInput = loop;
    return std::make_unique<VirtualAudioSystem>(std::vector<VirtualDevice>{std::move(d)}, onMainRunLoop);
}

}  // namespace platform::audio
