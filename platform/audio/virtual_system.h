#pragma once
// The in-process sound system: devices described by data, whose streams run on a clock.
// An input plays given frames (silence by default: the null device; a sound file: the
// file backend) in buffers of the device's own size; an output asks its source for
// buffers and keeps what it got (the capture). Each buffer falls due after its own
// length of time: on a virtual clock timers of the main run loop deliver them, so tests
// step them with the loop's advance(); on a real clock each stream has a thread.
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/devices.h"

namespace platform::audio {

struct VirtualDevice {
    // id 0 = its list position plus one. Buffer sizes, safety offsets and the rate
    // come from here.
    DeviceInfo info;
    // Interleaved input frames with info.inputChannels channels, played once (then
    // silence) or looped; empty = silence.
    std::vector<float> inputFrames;
    bool loopInput = false;
    // Device clocks: the sample time of each side's first frame, and the rate scalar.
    double inputClockStart = 0.0;
    double outputClockStart = 0.0;
    double rateScalar = 1.0;
    // Clock readings that fail (a device that went away).
    bool inputTimeFails = false;
    bool outputTimeFails = false;
};

class VirtualAudioSystem final : public AudioSystem {
  public:
    // onMainRunLoop: streams run on timers of the main run loop (pumped by its clock);
    // otherwise each stream runs a thread of its own on the steady clock.
    VirtualAudioSystem(std::vector<VirtualDevice> devices, bool onMainRunLoop);
    ~VirtualAudioSystem() override;

    const char* name() const override { return "in-process"; }
    std::vector<DeviceInfo> devices() override;
    uint32_t defaultDevice(bool input) override;
    std::unique_ptr<Stream> openInput(uint32_t device, int channels, InputSink& sink,
                                      std::string& error) override;
    std::unique_ptr<Stream> openOutput(uint32_t device, int channels, double sampleRate, OutputSource& source,
                                       std::string& error) override;
    void addFormatListener(uint32_t device, FormatListener listener) override;
    void removeFormatListener(uint32_t device) override;

    // Tests. The device's input rate changes, and its format listener hears of it
    // (on the calling thread). Streams already open keep their rate.
    void changeInputRate(uint32_t device, double rate);
    // The frames an output stream of the device produced so far, interleaved with the
    // stream's channel count, and that count.
    std::vector<float> captured(uint32_t device) const;
    int capturedChannels(uint32_t device) const;
    void clearCaptured(uint32_t device);
    int listenerCount() const;
    // Open streams (tests check that a rebuilt engine left none behind).
    int openStreams() const;

    struct Shared;

  private:
    std::shared_ptr<Shared> shared_;
};

// Null devices: one "Null Device" with stereo input and output at 44,100 Hz.
std::unique_ptr<VirtualAudioSystem> makeNullAudioSystem(bool onMainRunLoop);
// The file backend: one device "Sound File" whose input plays the file (any format
// libsndfile reads; its channels and rate) in buffers of `bufferFrames`, and whose
// stereo output is captured. Null when the file cannot be read.
std::unique_ptr<VirtualAudioSystem> makeFileAudioSystem(const std::string& path, bool onMainRunLoop,
                                                        bool loop = false, int bufferFrames = kInputBlockFrames);

}  // namespace platform::audio
