#pragma once
// A short sound of the program's resources, loaded once and played on request. play()
// returns at once and may come from any thread (the metronome plays from its own); a
// play while the sound still sounds starts it again over itself. Loading is main thread.
#include <memory>
#include <string>

namespace platform::media {
class Sound;
}

namespace pulvane {

class SoundEffect {
  public:
    // None for no path; otherwise what initWithContentsOfFile gives.
    static std::unique_ptr<SoundEffect> soundEffectWithContentsOfFile(const char* path);
    // The sound of the file, or none (with one log line) when the path makes no file
    // address or the file holds no readable sound.
    static std::unique_ptr<SoundEffect> initWithContentsOfFile(const std::string& path);
    // The path of one of the program's sounds ("tick" → resources/phone/tick.caf), or
    // empty when there is none.
    static std::string pathForResource(const std::string& name, const std::string& type = "caf");

    ~SoundEffect();
    SoundEffect(const SoundEffect&) = delete;
    SoundEffect& operator=(const SoundEffect&) = delete;

    void play();
    // The system sound's identifier (one a loaded sound).
    uint32_t soundID() const { return _soundID; }
    platform::media::Sound& sound() const { return *sound_; }

  private:
    SoundEffect() = default;
    uint32_t _soundID = 0;
    std::shared_ptr<platform::media::Sound> sound_;
};

}  // namespace pulvane
