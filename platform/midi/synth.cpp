#include "platform/midi/synth.h"

#include <fluidsynth.h>

#include <atomic>
#include <cmath>
#include <mutex>
#include <vector>

#include "platform/foundation/log.h"

namespace platform::midi {

SoftLimiter::SoftLimiter(double sampleRate, float ceiling, double releaseSeconds)
    : ceiling_(ceiling), release_(static_cast<float>(std::exp(-1.0 / (releaseSeconds * sampleRate)))) {}

void SoftLimiter::process(float* left, float* right, int frames) {
    for (int i = 0; i < frames; ++i) {
        float peak = std::max(std::fabs(left[i]), std::fabs(right[i]));
        float wanted = peak > ceiling_ ? ceiling_ / peak : 1.0f;
        // Attack at once, recover slowly: no sample ever passes the ceiling.
        gain_ = wanted < gain_ ? wanted : wanted - (wanted - gain_) * release_;
        left[i] *= gain_;
        right[i] *= gain_;
    }
}

namespace {
std::once_flag logSetup;
void quietFluidLog(int, const char*, void*) {}
std::atomic<bool> reportedNoFont{false}, reportedNoAudio{false};
}  // namespace

struct Synth::Impl {
    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth = nullptr;
    fluid_audio_driver_t* driver = nullptr;
    SoftLimiter limiter;
    std::mutex limiterMutex;  // render() and the audio callback share the limiter
    std::atomic<bool> running{false};
    bool font = false;
    std::function<void(uint8_t, uint8_t, uint8_t)> tap;
    std::mutex tapMutex;

    explicit Impl(double rate) : limiter(rate) {}

    static int audioCallback(void* data, int len, int, float**, int nout, float** out) {
        auto* self = static_cast<Impl*>(data);
        if (nout < 2) return FLUID_OK;
        float* l = out[0];
        float* r = out[1];
        for (int i = 0; i < len; ++i) l[i] = r[i] = 0.0f;
        if (!self->running.load(std::memory_order_acquire)) return FLUID_OK;
        fluid_synth_write_float(self->synth, len, l, 0, 1, r, 0, 1);
        std::lock_guard lock(self->limiterMutex);
        self->limiter.process(l, r, len);
        return FLUID_OK;
    }
};

Synth::Synth(const SynthOptions& options) : impl_(std::make_unique<Impl>(options.sampleRate)) {
    std::call_once(logSetup, [] {
        // Fluidsynth reports missing devices at error level; we say it once ourselves.
        for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
            fluid_set_log_function(level, quietFluidLog, nullptr);
    });
    impl_->settings = new_fluid_settings();
    fluid_settings_setnum(impl_->settings, "synth.sample-rate", options.sampleRate);
    fluid_settings_setint(impl_->settings, "synth.threadsafe-api", 1);
    fluid_settings_setnum(impl_->settings, "synth.gain", 0.5);
    impl_->synth = new_fluid_synth(impl_->settings);
    if (options.loadSoundFont && impl_->synth) {
        impl_->font = fluid_synth_sfload(impl_->synth, options.soundFont.c_str(), 1) != FLUID_FAILED;
        if (!impl_->font && !reportedNoFont.exchange(true))
            NSLog("MIDI: sound font %s not found; the built-in synthesizer stays silent",
                  options.soundFont.c_str());
    }
    if (options.audioOutput && impl_->synth) {
        impl_->driver = new_fluid_audio_driver2(impl_->settings, &Impl::audioCallback, impl_.get());
        if (!impl_->driver && !reportedNoAudio.exchange(true))
            NSLog("MIDI: no audio output; the built-in synthesizer plays nowhere");
    }
}

Synth::~Synth() {
    impl_->running = false;
    if (impl_->driver) delete_fluid_audio_driver(impl_->driver);
    if (impl_->synth) delete_fluid_synth(impl_->synth);
    if (impl_->settings) delete_fluid_settings(impl_->settings);
}

bool Synth::hasSoundFont() const { return impl_->font; }
bool Synth::hasAudioOutput() const { return impl_->driver != nullptr; }

int Synth::midiEvent(uint8_t status, uint8_t data1, uint8_t data2) {
    {
        std::lock_guard lock(impl_->tapMutex);
        if (impl_->tap) impl_->tap(status, data1, data2);
    }
    if (!impl_->synth) return -1;
    int channel = status & 0x0f;
    int r = FLUID_OK;
    switch (status & 0xf0) {
        case 0x80: r = fluid_synth_noteoff(impl_->synth, channel, data1); break;
        case 0x90:
            r = data2 == 0 ? fluid_synth_noteoff(impl_->synth, channel, data1)
                           : fluid_synth_noteon(impl_->synth, channel, data1, data2);
            break;
        case 0xB0: r = fluid_synth_cc(impl_->synth, channel, data1, data2); break;
        case 0xC0: r = fluid_synth_program_change(impl_->synth, channel, data1); break;
        case 0xE0: r = fluid_synth_pitch_bend(impl_->synth, channel, data1 | data2 << 7); break;
        default: return -1;
    }
    // A note-off for a note that is not sounding is not a failure of the synthesizer.
    if ((status & 0xf0) == 0x80 || ((status & 0xf0) == 0x90 && data2 == 0)) return 0;
    return r == FLUID_OK ? 0 : -1;
}

int Synth::start() {
    impl_->running.store(true, std::memory_order_release);
    return 0;
}

void Synth::stop() { impl_->running.store(false, std::memory_order_release); }
bool Synth::running() const { return impl_->running.load(std::memory_order_acquire); }

void Synth::render(float* left, float* right, int frames) {
    if (!impl_->synth) {
        for (int i = 0; i < frames; ++i) left[i] = right[i] = 0.0f;
        return;
    }
    fluid_synth_write_float(impl_->synth, frames, left, 0, 1, right, 0, 1);
    std::lock_guard lock(impl_->limiterMutex);
    impl_->limiter.process(left, right, frames);
}

void Synth::setEventTap(std::function<void(uint8_t, uint8_t, uint8_t)> tap) {
    std::lock_guard lock(impl_->tapMutex);
    impl_->tap = std::move(tap);
}

}  // namespace platform::midi
