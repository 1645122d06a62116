// Small LV2 plug-ins the tests host: a gain effect (one audio input and output, one
// control), a sine generator (one audio output, frequency and level controls), and an
// offset effect that adds its control to every sample, in a mono and a stereo form (a gain
// and an offset do not commute, so a chain of them shows its order).
#include <lv2/core/lv2.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

struct Gain {
    const float* gain = nullptr;
    const float* in = nullptr;
    float* out = nullptr;
};

LV2_Handle gainInstantiate(const LV2_Descriptor*, double, const char*, const LV2_Feature* const*) {
    return new Gain;
}
void gainConnect(LV2_Handle h, uint32_t port, void* data) {
    auto* g = static_cast<Gain*>(h);
    if (port == 0) g->gain = static_cast<const float*>(data);
    if (port == 1) g->in = static_cast<const float*>(data);
    if (port == 2) g->out = static_cast<float*>(data);
}
void gainRun(LV2_Handle h, uint32_t n) {
    auto* g = static_cast<Gain*>(h);
    for (uint32_t i = 0; i < n; ++i) g->out[i] = g->in[i] * *g->gain;
}
void cleanup(LV2_Handle h) { ::operator delete(h); }
void gainCleanup(LV2_Handle h) { delete static_cast<Gain*>(h); }

struct Sine {
    double rate = 44100, phase = 0;
    const float* frequency = nullptr;
    const float* level = nullptr;
    float* out = nullptr;
};

LV2_Handle sineInstantiate(const LV2_Descriptor*, double rate, const char*, const LV2_Feature* const*) {
    auto* s = new Sine;
    s->rate = rate;
    return s;
}
void sineConnect(LV2_Handle h, uint32_t port, void* data) {
    auto* s = static_cast<Sine*>(h);
    if (port == 0) s->frequency = static_cast<const float*>(data);
    if (port == 1) s->level = static_cast<const float*>(data);
    if (port == 2) s->out = static_cast<float*>(data);
}
void sineRun(LV2_Handle h, uint32_t n) {
    auto* s = static_cast<Sine*>(h);
    const double step = 2 * M_PI * *s->frequency / s->rate;
    for (uint32_t i = 0; i < n; ++i) {
        s->out[i] = *s->level * static_cast<float>(std::sin(s->phase));
        s->phase = std::fmod(s->phase + step, 2 * M_PI);
    }
}
void sineCleanup(LV2_Handle h) { delete static_cast<Sine*>(h); }

struct Offset {
    const float* offset = nullptr;
    const float* in[2] = {};
    float* out[2] = {};
    uint32_t channels = 1;
};

template <uint32_t Channels>
LV2_Handle offsetInstantiate(const LV2_Descriptor*, double, const char*, const LV2_Feature* const*) {
    auto* o = new Offset;
    o->channels = Channels;
    return o;
}
void offsetConnect(LV2_Handle h, uint32_t port, void* data) {
    auto* o = static_cast<Offset*>(h);
    if (port == 0) o->offset = static_cast<const float*>(data);
    if (port >= 1 && port <= o->channels) o->in[port - 1] = static_cast<const float*>(data);
    if (port > o->channels && port <= 2 * o->channels) o->out[port - 1 - o->channels] = static_cast<float*>(data);
}
void offsetRun(LV2_Handle h, uint32_t n) {
    auto* o = static_cast<Offset*>(h);
    for (uint32_t c = 0; c < o->channels; ++c)
        for (uint32_t i = 0; i < n; ++i) o->out[c][i] = o->in[c][i] + *o->offset;
}
void offsetCleanup(LV2_Handle h) { delete static_cast<Offset*>(h); }

const LV2_Descriptor kGain = {"urn:xelo:test:gain", gainInstantiate, gainConnect, nullptr, gainRun, nullptr,
                              gainCleanup,          nullptr};
const LV2_Descriptor kSine = {"urn:xelo:test:sine", sineInstantiate, sineConnect, nullptr, sineRun, nullptr,
                              sineCleanup,          nullptr};
const LV2_Descriptor kOffset = {"urn:xelo:test:offset", offsetInstantiate<1>, offsetConnect, nullptr, offsetRun,
                                nullptr, offsetCleanup, nullptr};
const LV2_Descriptor kStereoOffset = {"urn:xelo:test:stereo-offset", offsetInstantiate<2>, offsetConnect, nullptr,
                                      offsetRun, nullptr, offsetCleanup, nullptr};
// A second gain with the same code, so that two installed effects do the same thing.
const LV2_Descriptor kGainTwo = {"urn:xelo:test:gain-two", kGain.instantiate, kGain.connect_port, nullptr,
                                 kGain.run, nullptr, kGain.cleanup, nullptr};

}  // namespace

extern "C" LV2_SYMBOL_EXPORT const LV2_Descriptor* lv2_descriptor(uint32_t index) {
    (void)cleanup;
    switch (index) {
        case 0: return &kGain;
        case 1: return &kSine;
        case 2: return &kOffset;
        case 3: return &kStereoOffset;
        case 4: return &kGainTwo;
        default: return nullptr;
    }
}
