#include <algorithm>

#include "platform/audio/audio.h"

namespace platform::audio {

Mixer::Mixer(size_t capacity) { sources_.reserve(capacity); }

void Mixer::add(std::shared_ptr<AudioSource> source) {
    if (!source) return;
    std::lock_guard lock(mutex_);
    if (std::find(sources_.begin(), sources_.end(), source) == sources_.end())
        sources_.push_back(std::move(source));
}

void Mixer::remove(const AudioSource* source) {
    std::shared_ptr<AudioSource> released;  // dropped after the lock, off the audio thread
    std::lock_guard lock(mutex_);
    auto it = std::find_if(sources_.begin(), sources_.end(), [source](auto& s) { return s.get() == source; });
    if (it == sources_.end()) return;
    released = std::move(*it);
    sources_.erase(it);
}

bool Mixer::contains(const AudioSource* source) const {
    std::lock_guard lock(mutex_);
    return std::any_of(sources_.begin(), sources_.end(), [source](auto& s) { return s.get() == source; });
}

size_t Mixer::sourceCount() const {
    std::lock_guard lock(mutex_);
    return sources_.size();
}

void Mixer::removeAll() {
    std::vector<std::shared_ptr<AudioSource>> released;
    std::lock_guard lock(mutex_);
    released.swap(sources_);
    sources_.reserve(released.capacity());
}

void Mixer::render(float* out, int frames, double sampleRate) {
    std::fill(out, out + static_cast<size_t>(frames) * kOutputChannels, 0.0f);
    std::unique_lock lock(mutex_, std::try_to_lock);
    if (!lock.owns_lock()) return;
    for (auto& source : sources_) source->render(out, frames, sampleRate);
}

}  // namespace platform::audio
