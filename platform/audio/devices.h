#pragma once
// Sound devices and their streams: what the sound system lists (names, channels per side,
// rates, latencies), input streams that hand their frames on in blocks of exactly
// kInputBlockFrames, whatever buffer size the device uses (or, to a sink that asks, as
// they come), and output streams that ask
// for frames. Samples are 32-bit floats, one buffer per channel.
//
// Systems: the sound card through RtAudio, and the in-process one (null devices giving
// silence, or a sound file as input and the output captured), driven by a clock. With
// no sound system the lists are empty; nothing exits.
//
// Sections: [devices] [streams] [re-blocking] [the process-wide system]
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform::audio {

// [devices] ----------------------------------------------------------------------

inline constexpr int kInputBlockFrames = 512;

// One device as the sound system reports it. Ids are list positions plus one; 0 means
// none (or, where a device is asked for, the default of that direction).
struct DeviceInfo {
    uint32_t id = 0;
    std::string name;
    int inputChannels = 0;
    int outputChannels = 0;
    double nominalRate = 44100.0;
    bool defaultInput = false;
    bool defaultOutput = false;
    // Latencies in frames: how far ahead of the clock the device works (safety offset)
    // and its buffer size, per side.
    uint32_t inputSafetyOffset = 0;
    uint32_t outputSafetyOffset = 0;
    uint32_t inputBufferFrames = kInputBlockFrames;
    uint32_t outputBufferFrames = kInputBlockFrames;
};

// [streams] ----------------------------------------------------------------------

// A device clock reading: the sample time of the frame now passing, and the ratio of
// the device's actual rate to its nominal one.
struct StreamTime {
    double sampleTime = 0.0;
    double rateScalar = 1.0;
};

// Receives input. Audio thread: must neither wait nor allocate.
class InputSink {
  public:
    virtual ~InputSink() = default;
    // `frames` is kInputBlockFrames (unless takesDeviceBuffers); channels[c] holds channel
    // c's samples; sampleTime is the device time of the first frame.
    virtual void input(const float* const* channels, int channelCount, int frames, double sampleTime) = 0;
    // A sink that wants every frame as soon as the device hands it over (a recorder that
    // must not leave the last part block behind when it stops) gets each device buffer as
    // it comes, cut into pieces of at most kInputBlockFrames, and nothing held back.
    virtual bool takesDeviceBuffers() const { return false; }
};

// Fills output. Audio thread: must neither wait nor allocate.
class OutputSource {
  public:
    virtual ~OutputSource() = default;
    // Writes `frames` samples into each channels[c]; sampleTime is the device time at
    // which the first of them will be heard.
    virtual void output(float* const* channels, int channelCount, int frames, double sampleTime) = 0;
};

class Stream {
  public:
    virtual ~Stream() = default;
    // Main thread. False (nothing running) when the device refuses.
    virtual bool start() = 0;
    // Main thread. Once it returns no callback runs any more.
    virtual void stop() = 0;
    virtual bool isRunning() const = 0;
    virtual int channels() const = 0;
    virtual double sampleRate() const = 0;
    // The device's buffer size in frames (an input still reaches its sink re-blocked).
    virtual int bufferFrames() const = 0;
    // Any thread. The device clock now; false when it cannot be read.
    virtual bool currentTime(StreamTime& time) const = 0;
};

// Called (on any thread) when the format of a device's input changes.
using FormatListener = std::function<void(uint32_t deviceId)>;

class AudioSystem {
  public:
    virtual ~AudioSystem() = default;
    virtual const char* name() const = 0;
    // Every device, in the system's order. Main thread.
    virtual std::vector<DeviceInfo> devices() = 0;
    // The default device of a direction; 0 when there is none.
    virtual uint32_t defaultDevice(bool input) = 0;
    // Opens (stopped) a stream on a device with the given channel count, at the
    // device's nominal rate (inputs) or at `sampleRate` (outputs; 0 = nominal). Null,
    // with the reason in `error`, when it cannot. Main thread; the sink or source must
    // outlive the stream.
    virtual std::unique_ptr<Stream> openInput(uint32_t device, int channels, InputSink& sink,
                                              std::string& error) = 0;
    virtual std::unique_ptr<Stream> openOutput(uint32_t device, int channels, double sampleRate,
                                               OutputSource& source, std::string& error) = 0;
    // Watches the input format of a device; one listener per device, replaced by the
    // next call, removed by removeFormatListener. Main thread.
    virtual void addFormatListener(uint32_t device, FormatListener listener) = 0;
    virtual void removeFormatListener(uint32_t device) = 0;
};

// [re-blocking] -------------------------------------------------------------------

// Cuts interleaved device buffers of any size into blocks of kInputBlockFrames per
// channel for a sink. Set up on the main thread; push on the audio thread only (it
// neither waits nor allocates).
class Reblocker {
  public:
    void reset(int channels);
    // A device buffer whose first frame has sampleTime. A gap in time drops the part
    // block gathered so far, so every block holds contiguous frames.
    void push(const float* interleaved, int frames, double sampleTime, InputSink& sink);
    int channels() const { return channels_; }

  private:
    int channels_ = 0;
    int filled_ = 0;
    double blockStart_ = 0.0;
    std::vector<float> samples_;  // channel c at c × kInputBlockFrames
    std::vector<const float*> pointers_;
};

// [the process-wide system] -------------------------------------------------------

// The system the program uses: set by useAudioSystem, otherwise chosen on first use:
// the sound card through RtAudio, or (no sound system, or XELO_AUDIO=null) a system
// with no devices, saying so in one log line. Main thread.
AudioSystem& audioSystem();
// Tests and the program entry: replaces the system (null: choose again on next use).
void useAudioSystem(std::unique_ptr<AudioSystem> system);
std::unique_ptr<AudioSystem> makeRtAudioSystem();

}  // namespace platform::audio
