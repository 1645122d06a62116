#include "platform/au/au.h"

#include <lilv/lilv.h>
#include <lv2/core/lv2.h>
#include <lv2/urid/urid.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>

#include "platform/au/sample_rate.h"
#include "platform/audio/sound_file.h"
#include "platform/foundation/log.h"

namespace platform::au {

namespace {

// Ids for the URIs plug-ins ask to be mapped. Any thread (plug-ins may map while they run).
class UridMap {
  public:
    LV2_URID map(const char* uri) {
        std::lock_guard lock(mutex_);
        auto [it, added] = ids_.try_emplace(uri, static_cast<LV2_URID>(ids_.size() + 1));
        return it->second;
    }
    static LV2_URID mapFn(LV2_URID_Map_Handle handle, const char* uri) {
        return static_cast<UridMap*>(handle)->map(uri);
    }

  private:
    std::mutex mutex_;
    std::map<std::string, LV2_URID> ids_;
};

// The plug-ins of this process, looked up once.
struct World {
    LilvWorld* world = nullptr;
    LilvNode *audioPort, *controlPort, *inputPort, *outputPort, *optional;
    UridMap urids;
    LV2_URID_Map mapFeatureData{&urids, &UridMap::mapFn};
    LV2_Feature mapFeature{LV2_URID__map, &mapFeatureData};
    const LV2_Feature* features[2] = {&mapFeature, nullptr};

    World() {
        world = lilv_world_new();
        lilv_world_load_all(world);  // honours LV2_PATH
        audioPort = lilv_new_uri(world, LV2_CORE__AudioPort);
        controlPort = lilv_new_uri(world, LV2_CORE__ControlPort);
        inputPort = lilv_new_uri(world, LV2_CORE__InputPort);
        outputPort = lilv_new_uri(world, LV2_CORE__OutputPort);
        optional = lilv_new_uri(world, LV2_CORE__connectionOptional);
    }
    static World& shared() {
        static World w;
        return w;
    }
    const LilvPlugin* plugin(const std::string& uri) const {
        LilvNode* node = lilv_new_uri(world, uri.c_str());
        const LilvPlugin* p = lilv_plugins_get_by_uri(lilv_world_get_all_plugins(world), node);
        lilv_node_free(node);
        return p;
    }
    int count(const LilvPlugin* p, const LilvNode* cls, const LilvNode* dir) const {
        return static_cast<int>(lilv_plugin_get_num_ports_of_class(p, cls, dir, nullptr));
    }
};

std::string nodeText(LilvNode* node) {
    std::string text = node ? lilv_node_as_string(node) : "";
    lilv_node_free(node);
    return text;
}

}  // namespace

std::vector<Component> installedUnits(uint32_t type) {
    World& w = World::shared();
    std::vector<Component> out;
    const LilvPlugins* plugins = lilv_world_get_all_plugins(w.world);
    LILV_FOREACH(plugins, i, plugins) {
        const LilvPlugin* p = lilv_plugins_get(plugins, i);
        const int ins = w.count(p, w.audioPort, w.inputPort);
        const int outs = w.count(p, w.audioPort, w.outputPort);
        const uint32_t kind = outs > 0 && ins == 0  ? kAudioUnitType_Generator
                              : outs > 0 && ins > 0 ? kAudioUnitType_Effect
                                                    : 0;
        if (kind != type) continue;
        Component c;
        c.type = kind;
        c.uri = lilv_node_as_uri(lilv_plugin_get_uri(p));
        c.name = nodeText(lilv_plugin_get_name(p));
        LilvUIs* uis = lilv_plugin_get_uis(p);
        c.hasOwnEditor = uis && lilv_uis_size(uis) > 0;
        lilv_uis_free(uis);
        out.push_back(std::move(c));
    }
    return out;
}

// ---- Unit ----------------------------------------------------------------------------------

struct Unit::Impl {
    LilvInstance* instance = nullptr;
    bool active = false;
};

std::unique_ptr<Unit> Unit::instantiate(const Component& component, double sampleRate, std::string* error) {
    if (!usableSampleRate(sampleRate)) {
        if (error) *error = "no sample rate a plug-in runs at";
        return nullptr;
    }
    World& w = World::shared();
    const LilvPlugin* p = w.plugin(component.uri);
    if (!p) {
        if (error) *error = "not installed";
        return nullptr;
    }
    std::unique_ptr<Unit> unit(new Unit);
    unit->impl_ = std::make_unique<Impl>();
    unit->component_ = component;
    unit->impl_->instance = lilv_plugin_instantiate(p, sampleRate, w.features);
    if (!unit->impl_->instance) {
        if (error) *error = "the plug-in could not be instantiated";
        return nullptr;
    }
    const uint32_t ports = lilv_plugin_get_num_ports(p);
    std::vector<float> minimum(ports), maximum(ports), defaults(ports);
    lilv_plugin_get_port_ranges_float(p, minimum.data(), maximum.data(), defaults.data());
    unit->controls_.assign(ports, 0.0f);
    unit->staged_ = std::make_unique<std::atomic<float>[]>(ports);
    unit->silence_.assign(kMaxBlock, 0.0f);
    LilvInstance* instance = unit->impl_->instance;
    for (uint32_t i = 0; i < ports; ++i) {
        const LilvPort* port = lilv_plugin_get_port_by_index(p, i);
        const bool audio = lilv_port_is_a(p, port, w.audioPort);
        const bool control = lilv_port_is_a(p, port, w.controlPort);
        const bool input = lilv_port_is_a(p, port, w.inputPort);
        if (audio && input) {
            unit->audioIn_.push_back(i);
        } else if (audio) {
            unit->audioOut_.push_back(i);
        } else if (control) {
            const float lo = std::isnan(minimum[i]) ? 0.0f : minimum[i];
            const float hi = std::isnan(maximum[i]) ? std::max(1.0f, lo) : maximum[i];
            const float def = std::isnan(defaults[i]) ? lo : defaults[i];
            unit->controls_[i] = def;
            unit->staged_[i] = def;
            lilv_instance_connect_port(instance, i, &unit->controls_[i]);
            if (input) {
                Parameter param;
                param.port = i;
                param.symbol = lilv_node_as_string(lilv_port_get_symbol(p, port));
                param.name = nodeText(lilv_port_get_name(p, port));
                param.minimum = lo;
                param.maximum = hi;
                param.defaultValue = def;
                unit->parameters_.push_back(std::move(param));
            }
        } else {
            // Ports of other kinds (events, CV) get nothing to read or write.
            lilv_instance_connect_port(instance, i, nullptr);
        }
    }
    unit->outBuffers_.assign(unit->audioOut_.size(), std::vector<float>(kMaxBlock, 0.0f));
    for (size_t k = 0; k < unit->audioOut_.size(); ++k)
        lilv_instance_connect_port(instance, unit->audioOut_[k], unit->outBuffers_[k].data());
    for (uint32_t port : unit->audioIn_) lilv_instance_connect_port(instance, port, unit->silence_.data());
    return unit;
}

Unit::~Unit() {
    if (impl_ && impl_->instance) {
        deactivate();
        lilv_instance_free(impl_->instance);
    }
}

float Unit::parameter(uint32_t port) const {
    return port < controls_.size() ? staged_[port].load(std::memory_order_relaxed) : 0.0f;
}

void Unit::setParameter(uint32_t port, float value) {
    // std::clamp lets NaN through, and no plug-in's range holds it.
    if (std::isnan(value)) return;
    for (const auto& p : parameters_)
        if (p.port == port)
            staged_[port].store(std::clamp(value, p.minimum, p.maximum), std::memory_order_relaxed);
}

void Unit::activate() {
    if (impl_->active) return;
    lilv_instance_activate(impl_->instance);
    impl_->active = true;
}

void Unit::deactivate() {
    if (!impl_->active) return;
    lilv_instance_deactivate(impl_->instance);
    impl_->active = false;
}

void Unit::run(const float* const* in, int frames) {
    for (const auto& p : parameters_) controls_[p.port] = staged_[p.port].load(std::memory_order_relaxed);
    for (size_t k = 0; k < audioIn_.size(); ++k)
        lilv_instance_connect_port(impl_->instance, audioIn_[k],
                                   const_cast<float*>(in && in[k] ? in[k] : silence_.data()));
    lilv_instance_run(impl_->instance, static_cast<uint32_t>(frames));
}

// ---- FilePlayer ----------------------------------------------------------------------------

bool FilePlayer::load(const std::string& path, double sampleRate) {
    close();
    auto contents = audio::readSoundFileFloat(path);
    if (!contents || contents->channels <= 0 || contents->sampleRate <= 0) return false;
    channels_ = contents->channels;
    const int64_t count = static_cast<int64_t>(contents->samples.size()) / channels_;
    if (std::abs(contents->sampleRate - sampleRate) < 0.5) {
        frames_ = std::move(contents->samples);
    } else {
        // Linear interpolation to the output rate: the file keeps its length in time.
        const double step = contents->sampleRate / sampleRate;
        const auto out = static_cast<int64_t>(std::floor(static_cast<double>(count) / step));
        frames_.resize(static_cast<size_t>(out * channels_));
        for (int64_t i = 0; i < out; ++i) {
            const double at = static_cast<double>(i) * step;
            const auto a = static_cast<int64_t>(at);
            const int64_t b = std::min(a + 1, count - 1);
            const auto t = static_cast<float>(at - static_cast<double>(a));
            for (int c = 0; c < channels_; ++c)
                frames_[static_cast<size_t>(i * channels_ + c)] =
                    contents->samples[static_cast<size_t>(a * channels_ + c)] * (1 - t) +
                    contents->samples[static_cast<size_t>(b * channels_ + c)] * t;
        }
    }
    position_ = 0;
    return true;
}

void FilePlayer::close() {
    frames_.clear();
    frames_.shrink_to_fit();
    channels_ = 0;
    position_ = 0;
}

bool FilePlayer::read(float* const* out, int outChannels, int frames) {
    const int64_t total = frameCount();
    for (int i = 0; i < frames; ++i) {
        const int64_t at = position_ + i;
        for (int c = 0; c < outChannels; ++c)
            out[c][i] = at < total && channels_ > 0
                            ? frames_[static_cast<size_t>(at * channels_ + (c % channels_))]
                            : 0.0f;
    }
    position_ = std::min(position_ + frames, total);
    return position_ >= total;
}

// ---- Graph ---------------------------------------------------------------------------------

Graph::~Graph() { stop(); }

void Graph::setTarget(std::unique_ptr<Unit> unit) {
    if (running_) return;
    target_ = std::move(unit);
}

void Graph::start(bool withFile) {
    if (running_ || !target_) return;
    withFile_ = withFile;
    const int ins = target_->audioInputs();
    inBuffers_.assign(static_cast<size_t>(ins), std::vector<float>(Unit::kMaxBlock, 0.0f));
    inPointers_.clear();
    filePointers_.clear();
    for (auto& b : inBuffers_) {
        inPointers_.push_back(b.data());
        filePointers_.push_back(b.data());
    }
    if (withFile_) player_.schedule();
    regionDone_ = false;
    completed_ = false;
    target_->activate();
    auto& output = audio::AudioOutput::shared();
    output.ensureStarted();
    // The output holds the graph only while it plays; the owner keeps it alive.
    output.mixer().add(std::shared_ptr<Graph>(std::shared_ptr<Graph>{}, this));
    running_ = true;
}

void Graph::stop() {
    if (!running_) return;
    audio::AudioOutput::shared().mixer().remove(this);
    running_ = false;
    if (target_) target_->deactivate();
}

void Graph::render(float* out, int frames, double) {
    if (!target_) return;
    int done = 0;
    while (done < frames) {
        const int n = std::min(frames - done, Unit::kMaxBlock);
        if (withFile_) {
            if (!regionDone_ &&
                player_.read(filePointers_.data(), static_cast<int>(filePointers_.size()), n)) {
                regionDone_ = true;
                completed_ = true;
            } else if (regionDone_) {
                for (auto& b : inBuffers_) std::fill_n(b.data(), n, 0.0f);
            }
        }
        target_->run(inPointers_.data(), n);
        const int outs = target_->audioOutputs();
        for (int i = 0; i < n; ++i) {
            const float left = outs > 0 ? target_->output(0)[i] : 0.0f;
            const float right = outs > 1 ? target_->output(1)[i] : left;
            out[(done + i) * audio::kOutputChannels] += left;
            out[(done + i) * audio::kOutputChannels + 1] += right;
        }
        done += n;
    }
}

}  // namespace platform::au
