// Sound devices and streams through RtAudio. Each stream has an RtAudio object of its own
// (RtAudio runs one stream per object); device ids are positions in RtAudio's list plus
// one. RtAudio tells nothing of safety offsets or format changes: the offsets read 0,
// the buffer sizes are those the stream got, and no format listener ever fires.
#include <RtAudio.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/devices.h"
#include "platform/audio/rtaudio_probe.h"
#include "platform/foundation/log.h"

namespace platform::audio {

namespace {

class RtStream final : public Stream {
  public:
    RtStream(std::unique_ptr<RtAudio> audio, int channels, InputSink* sink, OutputSource* source)
        : audio_(std::move(audio)), channels_(channels), sink_(sink), source_(source) {
        reblocker_.reset(channels_);
        // RtAudio may hand larger buffers than asked for; output is rendered in pieces.
        planes_.assign(static_cast<size_t>(channels_) * kPiece, 0.0f);
        pointers_.resize(static_cast<size_t>(channels_));
        for (int c = 0; c < channels_; ++c)
            pointers_[static_cast<size_t>(c)] = &planes_[static_cast<size_t>(c) * kPiece];
    }
    ~RtStream() override {
        stop();
        try {
            if (audio_->isStreamOpen()) audio_->closeStream();
        } catch (const std::exception&) {}
    }

    // Opens the stream on RtAudio's device `index`; throws what RtAudio throws.
    void open(unsigned index, double rate) {
        RtAudio::StreamParameters params;
        params.deviceId = index;
        params.nChannels = static_cast<unsigned>(channels_);
        unsigned frames = kInputBlockFrames;
        audio_->openStream(source_ ? &params : nullptr, sink_ ? &params : nullptr, RTAUDIO_FLOAT32,
                           static_cast<unsigned>(std::lround(rate)), &frames, &RtStream::callback, this);
        rate_ = audio_->getStreamSampleRate();
        frames_ = static_cast<int>(frames);
    }

    static int callback(void* output, void* input, unsigned frames, double, RtAudioStreamStatus, void* self) {
        static_cast<RtStream*>(self)->run(static_cast<float*>(output), static_cast<const float*>(input),
                                          static_cast<int>(frames));
        return 0;
    }

    bool start() override {
        try {
            if (!audio_->isStreamRunning()) audio_->startStream();
            return true;
        } catch (const std::exception& e) {
            NSLog("Audio: cannot start the stream (%s)", e.what());
            return false;
        }
    }
    void stop() override {
        try {
            if (audio_->isStreamRunning()) audio_->stopStream();
        } catch (const std::exception&) {}
    }
    bool isRunning() const override { return audio_->isStreamRunning(); }
    int channels() const override { return channels_; }
    double sampleRate() const override { return rate_; }
    int bufferFrames() const override { return frames_; }
    bool currentTime(StreamTime& time) const override {
        time.sampleTime = static_cast<double>(done_.load(std::memory_order_relaxed));
        time.rateScalar = 1.0;
        return true;
    }

  private:
    static constexpr size_t kPiece = 4096;

    void run(float* output, const float* input, int frames) {
        const int64_t t = done_.load(std::memory_order_relaxed);
        if (sink_ && input) {
            reblocker_.push(input, frames, static_cast<double>(t), *sink_);
        } else if (source_ && output) {
            for (int pos = 0; pos < frames;) {
                const int n = std::min<int>(frames - pos, static_cast<int>(kPiece));
                std::fill(planes_.begin(), planes_.end(), 0.0f);
                source_->output(pointers_.data(), channels_, n, static_cast<double>(t + pos));
                for (int i = 0; i < n; ++i)
                    for (int c = 0; c < channels_; ++c)
                        output[static_cast<size_t>(pos + i) * static_cast<size_t>(channels_) +
                               static_cast<size_t>(c)] =
                            planes_[static_cast<size_t>(c) * kPiece + static_cast<size_t>(i)];
                pos += n;
            }
        }
        done_.store(t + frames, std::memory_order_relaxed);
    }

    std::unique_ptr<RtAudio> audio_;
    int channels_;
    double rate_ = 44100.0;
    int frames_ = kInputBlockFrames;
    InputSink* sink_;
    OutputSource* source_;
    Reblocker reblocker_;
    std::vector<float> planes_;
    std::vector<float*> pointers_;
    std::atomic<int64_t> done_{0};
};

class RtAudioSystem final : public AudioSystem {
  public:
    const char* name() const override { return "RtAudio"; }

    std::vector<DeviceInfo> devices() override {
        std::vector<DeviceInfo> out;
        auto audio = probe();
        if (!audio) return out;
        const unsigned count = audio->getDeviceCount();
        for (unsigned i = 0; i < count; ++i) {
            RtAudio::DeviceInfo info;
            try {
                info = audio->getDeviceInfo(i);
            } catch (const std::exception&) {
                continue;
            }
            DeviceInfo d;
            d.id = i + 1;
            d.name = info.name;
            if (info.probed) {
                d.inputChannels = static_cast<int>(info.inputChannels);
                d.outputChannels = static_cast<int>(info.outputChannels);
                d.defaultInput = info.isDefaultInput;
                d.defaultOutput = info.isDefaultOutput;
                if (info.preferredSampleRate > 0) d.nominalRate = info.preferredSampleRate;
            }
            out.push_back(d);
        }
        return out;
    }

    uint32_t defaultDevice(bool input) override {
        for (const auto& d : devices())
            if (input ? d.defaultInput && d.inputChannels > 0 : d.defaultOutput && d.outputChannels > 0)
                return d.id;
        for (const auto& d : devices())
            if ((input ? d.inputChannels : d.outputChannels) > 0) return d.id;
        return 0;
    }

    std::unique_ptr<Stream> openInput(uint32_t device, int channels, InputSink& sink,
                                      std::string& error) override {
        return open(device, channels, 0.0, &sink, nullptr, error);
    }
    std::unique_ptr<Stream> openOutput(uint32_t device, int channels, double sampleRate, OutputSource& source,
                                       std::string& error) override {
        return open(device, channels, sampleRate, nullptr, &source, error);
    }
    void addFormatListener(uint32_t, FormatListener) override {}
    void removeFormatListener(uint32_t) override {}

  private:
    // An RtAudio object with devices, or null (said once in the log).
    std::unique_ptr<RtAudio> probe() {
        if (soundSystemPresent()) {
            try {
                auto audio = std::make_unique<RtAudio>();
                audio->showWarnings(false);
                if (audio->getDeviceCount() > 0) return audio;
            } catch (const std::exception&) {}
        }
        if (!toldNone_) NSLog("Audio: no sound devices; sound input is off");
        toldNone_ = true;
        return nullptr;
    }

    std::unique_ptr<Stream> open(uint32_t device, int channels, double rate, InputSink* sink,
                                 OutputSource* source, std::string& error) {
        auto audio = probe();
        if (!audio || device == 0 || device > audio->getDeviceCount()) {
            error = "no such device";
            return nullptr;
        }
        try {
            const RtAudio::DeviceInfo info = audio->getDeviceInfo(device - 1);
            const int available = static_cast<int>(sink ? info.inputChannels : info.outputChannels);
            if (available <= 0) {
                error = sink ? "the device has no input" : "the device has no output";
                return nullptr;
            }
            channels = std::clamp(channels, 1, available);
            if (rate <= 0) rate = info.preferredSampleRate > 0 ? info.preferredSampleRate : 44100.0;
            auto stream = std::make_unique<RtStream>(std::move(audio), channels, sink, source);
            stream->open(device - 1, rate);
            return stream;
        } catch (const std::exception& e) {
            error = e.what();
            return nullptr;
        }
    }

    bool toldNone_ = false;
};

}  // namespace

std::unique_ptr<AudioSystem> makeRtAudioSystem() { return std::make_unique<RtAudioSystem>(); }

}  // namespace platform::audio
