#pragma once
// An AUEffectBase unit as an LV2 plug-in: stereo in and out, one control input per
// global parameter. Ports: the parameters first (port i is parameter i), then
// "in_l", "in_r", "out_l", "out_r". The control values are taken at the start of each
// run; LV2 has no silence flag, so every slice is processed.
//
// Header-only, for the plug-in bundles (lv2Descriptor<Unit>(uri) in their lv2_descriptor).
#include <lv2/core/lv2.h>

#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/au/au_effect.h"

namespace platform::au {

inline constexpr uint32_t kLv2Channels = 2;

// The port symbol of a parameter name: lower case, every run of other characters an "_".
inline std::string lv2Symbol(const std::string& name) {
    std::string s;
    bool gap = false;
    for (unsigned char c : name) {
        if (std::isalnum(c)) {
            if (gap && !s.empty()) s += '_';
            s += static_cast<char>(std::tolower(c));
            gap = false;
        } else {
            gap = true;
        }
    }
    if (s.empty() || std::isdigit(static_cast<unsigned char>(s[0]))) s.insert(0, "p");
    return s;
}

// The ports after the parameters.
inline const char* const kLv2AudioSymbols[] = {"in_l", "in_r", "out_l", "out_r"};

template <class Unit>
struct Lv2Instance {
    explicit Lv2Instance(double rate) : unit(rate) {
        unit.Initialize(kLv2Channels);
        controls.assign(unit.ParameterCount(), nullptr);
    }
    Unit unit;
    std::vector<const float*> controls;
    const float* in[kLv2Channels] = {};
    float* out[kLv2Channels] = {};
};

// Null (instantiation failed) at a rate the unit is not made for, or when it cannot be made.
template <class Unit>
LV2_Handle lv2Instantiate(const LV2_Descriptor*, double rate, const char*, const LV2_Feature* const*) {
    if (!usableSampleRate(rate)) return nullptr;
    try {
        return new Lv2Instance<Unit>(rate);
    } catch (...) {
        return nullptr;
    }
}

template <class Unit>
void lv2Connect(LV2_Handle handle, uint32_t port, void* data) {
    auto* p = static_cast<Lv2Instance<Unit>*>(handle);
    const auto n = static_cast<uint32_t>(p->controls.size());
    if (port < n) {
        p->controls[port] = static_cast<const float*>(data);
    } else if (port < n + kLv2Channels) {
        p->in[port - n] = static_cast<const float*>(data);
    } else if (port < n + 2 * kLv2Channels) {
        p->out[port - n - kLv2Channels] = static_cast<float*>(data);
    }
}

template <class Unit>
void lv2Activate(LV2_Handle handle) {
    static_cast<Lv2Instance<Unit>*>(handle)->unit.Reset();
}

template <class Unit>
void lv2Run(LV2_Handle handle, uint32_t frames) {
    auto* p = static_cast<Lv2Instance<Unit>*>(handle);
    for (uint32_t i = 0; i < p->controls.size(); ++i)
        if (p->controls[i]) p->unit.SetParameter(i, *p->controls[i]);
    for (uint32_t c = 0; c < kLv2Channels; ++c)
        if (!p->in[c] || !p->out[c]) return;  // not connected: nothing to do
    p->unit.ProcessChannels(p->in, p->out, frames);
}

template <class Unit>
void lv2Cleanup(LV2_Handle handle) {
    delete static_cast<Lv2Instance<Unit>*>(handle);
}

inline const void* lv2ExtensionData(const char*) { return nullptr; }

template <class Unit>
const LV2_Descriptor* lv2Descriptor(const char* uri) {
    static const LV2_Descriptor descriptor = {uri,           lv2Instantiate<Unit>, lv2Connect<Unit>,
                                              lv2Activate<Unit>, lv2Run<Unit>,     nullptr,
                                              lv2Cleanup<Unit>,  lv2ExtensionData};
    return &descriptor;
}

}  // namespace platform::au
