#pragma once
// The built-in General MIDI synthesizer: a sound-font synthesizer feeding a soft
// peak limiter, played on the default audio output when there is one and rendered
// offline otherwise (tests). Events and rendering are safe from any thread; event
// delivery allocates nothing.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace platform::midi {

struct SynthOptions {
    std::string soundFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";
    bool loadSoundFont = true;  // false: events are accepted and tapped, nothing sounds
    bool audioOutput = true;    // false: no audio device is opened; render() pulls samples
    double sampleRate = 44100.0;
};

// A peak limiter with instant attack and a smooth release, ceiling below full scale.
class SoftLimiter {
  public:
    explicit SoftLimiter(double sampleRate = 44100.0, float ceiling = 0.89f, double releaseSeconds = 0.25);
    void process(float* left, float* right, int frames);
    float gain() const { return gain_; }

  private:
    float ceiling_;
    float release_;
    float gain_ = 1.0f;
};

class Synth {
  public:
    // Builds the synthesizer; on a missing sound font or audio device it logs once per
    // cause and goes on (silent, or offline only).
    explicit Synth(const SynthOptions& options = {});
    ~Synth();
    Synth(const Synth&) = delete;
    Synth& operator=(const Synth&) = delete;

    bool hasSoundFont() const;
    bool hasAudioOutput() const;

    // One channel-voice message (status with channel, two data bytes); 0 on success.
    int midiEvent(uint8_t status, uint8_t data1, uint8_t data2);
    // Starts and stops the audio output (no effect without one); 0 on success.
    int start();
    void stop();
    bool running() const;

    // Renders frames of stereo float samples through the limiter (offline use).
    void render(float* left, float* right, int frames);

    // Tests: sees every event handed to midiEvent, in order.
    void setEventTap(std::function<void(uint8_t, uint8_t, uint8_t)> tap);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform::midi
