#include "phone/runtime/audio_session.h"

namespace phone {

AudioSession& AudioSession::shared() {
    static AudioSession& session = *new AudioSession;
    return session;
}

void AudioSession::initialize(const void* owner, InterruptionListener listener) {
    owner_ = owner;
    listener_ = std::move(listener);
}

void AudioSession::removeListener(const void* owner) {
    if (owner != owner_) return;
    owner_ = nullptr;
    listener_ = nullptr;
}

void AudioSession::beginInterruption() {
    if (interrupted_) return;
    interrupted_ = true;
    active_ = false;
    // A copy: the listener may replace itself.
    if (auto listener = listener_) listener(true);
}

void AudioSession::endInterruption() {
    if (!interrupted_) return;
    interrupted_ = false;
    if (auto listener = listener_) listener(false);
}

void AudioSession::reset() {
    owner_ = nullptr;
    listener_ = nullptr;
    category_ = AudioSessionCategory::SoloAmbientSound;
    active_ = false;
    interrupted_ = false;
}

}  // namespace phone
