#pragma once
// Audio units: the installed LV2 plug-ins (found by lilv, LV2_PATH honoured) as two
// kinds, generators (audio outputs, no audio input; 'augn') and effects (audio inputs
// and outputs; 'aufx'), and a small processing graph that plays a sound file through
// an effect, or runs a generator, on the sound output (platform/audio).
//
// Main thread, except where a line says otherwise.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio.h"

namespace platform::au {

constexpr uint32_t fourCharCode(const char (&c)[5]) {
    return (static_cast<uint32_t>(static_cast<unsigned char>(c[0])) << 24) |
           (static_cast<uint32_t>(static_cast<unsigned char>(c[1])) << 16) |
           (static_cast<uint32_t>(static_cast<unsigned char>(c[2])) << 8) |
           static_cast<uint32_t>(static_cast<unsigned char>(c[3]));
}
inline constexpr uint32_t kAudioUnitType_Generator = fourCharCode("augn");
inline constexpr uint32_t kAudioUnitType_Effect = fourCharCode("aufx");

// One installed unit.
struct Component {
    uint32_t type = 0;
    std::string uri;
    std::string name;
    bool hasOwnEditor = false;  // the plug-in ships an interface of its own
};

// The installed units of a type, in the order lilv finds them. The plug-ins are looked
// up once per process (LV2_PATH, else the standard folders).
std::vector<Component> installedUnits(uint32_t type);

// A control input: what the generic editor shows as a slider.
struct Parameter {
    uint32_t port = 0;
    std::string symbol, name;
    float minimum = 0, maximum = 1, defaultValue = 0;
};

// An instantiated unit. Parameters may be set from the main thread while it runs; the
// audio thread takes them at the start of each block.
class Unit {
  public:
    // Null, with the reason in `error`, when the plug-in cannot be made at that rate.
    static std::unique_ptr<Unit> instantiate(const Component& component, double sampleRate,
                                             std::string* error = nullptr);
    ~Unit();
    Unit(const Unit&) = delete;
    Unit& operator=(const Unit&) = delete;

    const Component& component() const { return component_; }
    const std::vector<Parameter>& parameters() const { return parameters_; }
    float parameter(uint32_t port) const;
    void setParameter(uint32_t port, float value);
    int audioInputs() const { return static_cast<int>(audioIn_.size()); }
    int audioOutputs() const { return static_cast<int>(audioOut_.size()); }

    void activate();
    void deactivate();
    // Audio thread: runs `frames` (≤ kMaxBlock) frames. `in` holds one buffer per audio
    // input; the outputs are then in output(i).
    static constexpr int kMaxBlock = 4096;
    void run(const float* const* in, int frames);
    const float* output(int i) const { return outBuffers_[static_cast<size_t>(i)].data(); }

  private:
    Unit() = default;
    struct Impl;
    std::unique_ptr<Impl> impl_;
    Component component_;
    std::vector<Parameter> parameters_;
    std::vector<uint32_t> audioIn_, audioOut_;
    std::vector<float> controls_;                   // every port's control value
    std::unique_ptr<std::atomic<float>[]> staged_;  // control inputs as set
    std::vector<std::vector<float>> outBuffers_;
    std::vector<float> silence_;
};

// A sound file decoded whole and converted to the output rate, played as one region
// from frame 0.
class FilePlayer {
  public:
    // False when the file is not readable audio.
    bool load(const std::string& path, double sampleRate);
    void close();
    bool isOpen() const { return !frames_.empty() || channels_ > 0; }
    int channels() const { return channels_; }
    int64_t frameCount() const { return channels_ ? static_cast<int64_t>(frames_.size()) / channels_ : 0; }
    // Back to frame 0.
    void schedule() { position_ = 0; }
    // Audio thread: channel c of the next `frames` frames into out[c] (zeros past the end);
    // true once the region's last frame has been read.
    bool read(float* const* out, int outChannels, int frames);

  private:
    std::vector<float> frames_;  // interleaved
    int channels_ = 0;
    int64_t position_ = 0;
};

// File player → unit → output (effects), or unit → output (generators). Not connected
// outside playing: the graph is in the output's mixer only between start and stop.
class Graph : public audio::AudioSource {
  public:
    Graph() = default;
    ~Graph() override;
    Graph(const Graph&) = delete;
    Graph& operator=(const Graph&) = delete;

    // Replaces the chosen unit (only while stopped; the old one is let go).
    void setTarget(std::unique_ptr<Unit> unit);
    Unit* target() const { return target_.get(); }
    FilePlayer& filePlayer() { return player_; }

    // Connects (the file player too when `withFile`) and starts rendering on the output.
    void start(bool withFile);
    // Stops rendering; once it returns the audio thread no longer touches the graph.
    void stop();
    bool isRunning() const { return running_; }
    // Set by the audio thread when the file's region has been played to its end; the
    // owner takes it on the main thread (never called from the audio thread).
    bool takeCompletion() { return completed_.exchange(false); }

    void render(float* out, int frames, double sampleRate) override;

  private:
    std::unique_ptr<Unit> target_;
    FilePlayer player_;
    bool withFile_ = false;
    bool running_ = false;
    std::atomic<bool> completed_{false};
    bool regionDone_ = false;  // audio thread
    std::vector<std::vector<float>> inBuffers_;
    std::vector<const float*> inPointers_;
    std::vector<float*> filePointers_;
};

}  // namespace platform::au
