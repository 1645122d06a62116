#pragma once
// Sound output: one output stream fed by a mixer of sources (speech voices now; sound
// files and play-through later). Frames are interleaved stereo floats.
//
// Backends: the sound card through RtAudio, or the null output, which consumes frames
// at the rate a clock gives them and sends them nowhere. The null output keeps every
// timing (speech words, ends) on a machine without sound, and on a virtual clock it is
// pumped by the main run loop, so tests step it with the run loop's advance().
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/foundation/clock.h"

namespace platform::audio {

inline constexpr int kOutputChannels = 2;
inline constexpr double kDefaultSampleRate = 44100.0;
inline constexpr int kDefaultBlockFrames = 512;

// Something that makes sound. render runs on the audio thread and must neither block
// nor allocate.
class AudioSource {
  public:
    virtual ~AudioSource() = default;
    // Audio thread: adds `frames` stereo frames at `sampleRate` into `out`.
    virtual void render(float* out, int frames, double sampleRate) = 0;
};

class Mixer {
  public:
    explicit Mixer(size_t capacity = 32);
    // Any thread. The mixer holds the source until it is removed.
    void add(std::shared_ptr<AudioSource> source);
    // Any thread. Once this returns the audio thread no longer renders the source.
    void remove(const AudioSource* source);
    bool contains(const AudioSource* source) const;
    size_t sourceCount() const;
    void removeAll();
    // Audio thread: clears `out` and adds every source. Never waits: while the list is
    // being changed the block stays silent.
    void render(float* out, int frames, double sampleRate);

  private:
    mutable std::mutex mutex_;
    std::vector<std::shared_ptr<AudioSource>> sources_;
};

// Pulls blocks from a mixer on its own schedule.
class AudioBackend {
  public:
    virtual ~AudioBackend() = default;
    virtual const char* name() const = 0;
    // Starts pulling; false (with nothing running) when the backend cannot. Main thread.
    virtual bool start(Mixer& mixer, double sampleRate, int blockFrames) = 0;
    // Stops pulling; once it returns no block is rendered any more. Main thread.
    virtual void stop() = 0;
    virtual double sampleRate() const = 0;
    // Frames pulled so far.
    virtual int64_t framesRendered() const = 0;
    // What a capturing backend pulled since the last call (interleaved stereo).
    virtual std::vector<float> takeCaptured() { return {}; }
    // Main thread. A backend pumped by the main run loop renders what fell due up to now,
    // so a change made now is heard from now on; the others render on their own.
    virtual void catchUp() {}
};

// The null output: on a virtual clock a timer of the main run loop pulls the frames due
// (pumped by the loop's own clock); on a real clock a thread of its own does.
// Capturing, it also keeps every frame it pulled (tests read them back).
std::unique_ptr<AudioBackend> makeNullBackend(bool onMainRunLoop, bool capture = false);
// The sound card's default output through RtAudio; start fails when there is none.
std::unique_ptr<AudioBackend> makeRtAudioBackend();

class AudioOutput {
  public:
    static AudioOutput& shared();

    Mixer& mixer() { return mixer_; }
    // Main thread. Starts the output once: the sound card, or when there is none (or
    // XELO_AUDIO=null) the null output on the steady clock, saying so in one log line.
    void ensureStarted();
    // Main thread. Tests: restarts as the null output pumped by the main run loop.
    void startNullOnMainRunLoop();
    // Main thread. Tests: the same, keeping what it plays, at the rate given;
    // takeCaptured() hands it over (after catchUp(), everything due up to now).
    void startCaptureOnMainRunLoop(double sampleRate = kDefaultSampleRate);
    std::vector<float> takeCaptured();
    // Main thread: before a source changes what it plays (see AudioBackend::catchUp).
    void catchUp();
    // Main thread. Stops the output (sources stay in the mixer).
    void stop();
    bool isRunning() const;
    std::string backendName() const;
    double sampleRate() const;
    int64_t framesRendered() const;

  private:
    AudioOutput() = default;
    bool startWith(std::unique_ptr<AudioBackend> backend, double sampleRate = kDefaultSampleRate);
    Mixer mixer_;
    std::unique_ptr<AudioBackend> backend_;
};

}  // namespace platform::audio
