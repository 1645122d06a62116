#include <cstdlib>
#include <string_view>

#include "platform/audio/audio.h"
#include "platform/foundation/log.h"

namespace platform::audio {

AudioOutput& AudioOutput::shared() {
    static AudioOutput output;
    return output;
}

bool AudioOutput::startWith(std::unique_ptr<AudioBackend> backend, double sampleRate) {
    stop();
    if (!backend->start(mixer_, sampleRate, kDefaultBlockFrames)) return false;
    backend_ = std::move(backend);
    return true;
}

void AudioOutput::ensureStarted() {
    if (backend_) return;
    const char* choice = std::getenv("XELO_AUDIO");
    // No sound card output while the input is a file or nothing ("null", "file:PATH").
    const std::string_view chosen = choice ? choice : "";
    if (chosen != "null" && !chosen.starts_with("file:") && startWith(makeRtAudioBackend())) return;
    // The RtAudio backend said why in its one line; timing goes on without sound.
    startWith(makeNullBackend(false));
}

void AudioOutput::startNullOnMainRunLoop() { startWith(makeNullBackend(true)); }
void AudioOutput::startCaptureOnMainRunLoop(double sampleRate) {
    startWith(makeNullBackend(true, true), sampleRate);
}
std::vector<float> AudioOutput::takeCaptured() {
    return backend_ ? backend_->takeCaptured() : std::vector<float>{};
}

void AudioOutput::catchUp() {
    if (backend_) backend_->catchUp();
}

void AudioOutput::stop() {
    if (backend_) backend_->stop();
    backend_.reset();
}

bool AudioOutput::isRunning() const { return backend_ != nullptr; }
std::string AudioOutput::backendName() const { return backend_ ? backend_->name() : ""; }
double AudioOutput::sampleRate() const { return backend_ ? backend_->sampleRate() : kDefaultSampleRate; }
int64_t AudioOutput::framesRendered() const { return backend_ ? backend_->framesRendered() : 0; }

}  // namespace platform::audio
