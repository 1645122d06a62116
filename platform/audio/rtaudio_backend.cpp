// The sound card's default output through RtAudio, float32 interleaved stereo.
#include <RtAudio.h>

#include "platform/audio/audio.h"
#include "platform/audio/rtaudio_probe.h"
#include "platform/foundation/log.h"

namespace platform::audio {

namespace {

class RtAudioBackend final : public AudioBackend {
  public:
    ~RtAudioBackend() override { stop(); }

    const char* name() const override { return "RtAudio"; }
    double sampleRate() const override { return rate_; }
    int64_t framesRendered() const override { return rendered_.load(std::memory_order_relaxed); }

    bool start(Mixer& mixer, double sampleRate, int blockFrames) override {
        stop();
        mixer_ = &mixer;
        if (!soundSystemPresent()) {
            NSLog("Audio: no output device; sound plays nowhere");
            return false;
        }
        try {
            audio_ = std::make_unique<RtAudio>();
            audio_->showWarnings(false);
            if (audio_->getDeviceCount() == 0) {
                NSLog("Audio: no output device; sound plays nowhere");
                audio_.reset();
                return false;
            }
            RtAudio::StreamParameters out;
            out.deviceId = audio_->getDefaultOutputDevice();
            out.nChannels = kOutputChannels;
            unsigned frames = static_cast<unsigned>(blockFrames);
            audio_->openStream(&out, nullptr, RTAUDIO_FLOAT32, static_cast<unsigned>(sampleRate), &frames,
                               &RtAudioBackend::callback, this);
            rate_ = audio_->getStreamSampleRate();
            audio_->startStream();
            return true;
        } catch (const std::exception& e) {
            NSLog("Audio: cannot open the output (%s); sound plays nowhere", e.what());
            audio_.reset();
            return false;
        }
    }

    void stop() override {
        if (!audio_) return;
        try {
            if (audio_->isStreamRunning()) audio_->stopStream();
            if (audio_->isStreamOpen()) audio_->closeStream();
        } catch (const std::exception&) {}
        audio_.reset();
    }

  private:
    static int callback(void* output, void*, unsigned frames, double, RtAudioStreamStatus, void* self) {
        auto* backend = static_cast<RtAudioBackend*>(self);
        backend->mixer_->render(static_cast<float*>(output), static_cast<int>(frames), backend->rate_);
        backend->rendered_.fetch_add(frames, std::memory_order_relaxed);
        return 0;
    }

    std::unique_ptr<RtAudio> audio_;
    Mixer* mixer_ = nullptr;
    double rate_ = kDefaultSampleRate;
    std::atomic<int64_t> rendered_{0};
};

}  // namespace

std::unique_ptr<AudioBackend> makeRtAudioBackend() { return std::make_unique<RtAudioBackend>(); }

}  // namespace platform::audio
