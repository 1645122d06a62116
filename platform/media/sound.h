#pragma once
// A short sound played on the shared sound output, as windows use a sound object: made
// from a named sound or a sound file, started, stopped and asked whether it plays.
// Several sounds play at once: each is a source of the output's mixer while it plays.
//
// Named sounds are the program's own short tones in the resources' Sounds folder
// ("Tink", "Morse", "Sosumi", "Hero", "Blow", "Funk"). A file path of the other system's
// sound folder ("/System/Library/Sounds/NAME.aiff") that does not exist here plays the
// named sound NAME, so paths stored in documents keep working.
//
// Main thread (the mixer's audio thread only renders).
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace platform::media {

class Sound {
  public:
    // The named sound; null when there is none of that name.
    static std::shared_ptr<Sound> named(std::string_view name);
    // The sound in that file (read whole now); null when it is not readable sound. byReference
    // only tells where the sound came from: the file is read once either way.
    static std::shared_ptr<Sound> fromFile(const std::string& path, bool byReference = true);
    // The file types fromFile reads, without dots ("aiff", "wav", ...).
    static const std::vector<std::string>& readableTypes();

    ~Sound();
    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;

    // Starts from the beginning (the output is started when it is not running). False, and
    // nothing changes, while it is already playing.
    bool play();
    // Any thread, once the output runs (AudioOutput::ensureStarted on the main thread):
    // starts another run of the sound from its beginning beside the runs still sounding, as
    // a system sound plays again over itself. Runs that ended leave the mixer here.
    void playOver();
    // How many runs of playOver still sound.
    size_t overlappingRuns() const;

    // False when it was not playing.
    bool stop();
    bool isPlaying() const;
    // Seconds.
    double duration() const;
    // The name it was made by, or the file's name without its folder and type.
    const std::string& name() const { return name_; }
    // The file it was read from.
    const std::string& path() const { return path_; }

    struct Samples;
    class Playback;

  private:
    Sound() = default;
    static std::shared_ptr<Sound> load(const std::string& file, std::string name, std::string path);
    void release();

    std::shared_ptr<const Samples> samples_;
    std::shared_ptr<Playback> playback_;  // in the mixer from play() until stop() or the next play()
    mutable std::mutex overMutex_;
    std::vector<std::shared_ptr<Playback>> over_;  // playOver's runs, in the mixer until they end
    std::string name_;
    std::string path_;
};

}  // namespace platform::media
