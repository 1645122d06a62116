#pragma once
// The phone's audio session: the category the program asks for (recording or playback), its
// activation, and the interruptions. Here an interruption stands for a lost sound device: an
// audio queue whose device stops answering begins one; it ends when told (the device came
// back). Main thread only.
#include <functional>
#include <string>

namespace phone {

enum class AudioSessionCategory { SoloAmbientSound, RecordAudio, MediaPlayback };

class AudioSession {
  public:
    static AudioSession& shared();

    // begins: true when an interruption begins, false when it ends.
    using InterruptionListener = std::function<void(bool begins)>;
    // The session's interruption listener, kept for `owner` (the last one to initialise it
    // hears the interruptions) until removed.
    void initialize(const void* owner, InterruptionListener listener);
    void removeListener(const void* owner);
    bool hasListener() const { return static_cast<bool>(listener_); }

    void setCategory(AudioSessionCategory category) { category_ = category; }
    AudioSessionCategory category() const { return category_; }
    void setActive(bool active) { active_ = active; }
    bool isActive() const { return active_; }

    // An interruption begins (once until it ends) or ends; the listener hears each.
    void beginInterruption();
    void endInterruption();
    bool isInterrupted() const { return interrupted_; }

    // Tests start clean.
    void reset();

  private:
    AudioSession() = default;
    const void* owner_ = nullptr;
    InterruptionListener listener_;
    AudioSessionCategory category_ = AudioSessionCategory::SoloAmbientSound;
    bool active_ = false;
    bool interrupted_ = false;
};

}  // namespace phone
