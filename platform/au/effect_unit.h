#pragma once
// Effect units with the life cycle of a processing chain that renders in place: set the
// stream format and the largest slice, switch in-place processing, give an input
// callback, initialise, then render; uninitialise before changing the format again. The
// units are the installed LV2 effects ('aufx', au.h), found by a component description.
//
// Rendering pulls: render() asks the unit's input callback to fill (or point) the buffer
// list it is given, processes it and leaves its output in that same list, so a chain of
// units is rendered by rendering its last unit, whose input callback renders the one
// before, and so on.
//
// Main thread, except render (audio thread: neither waits nor allocates).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/au/au.h"

namespace platform::au {

// [the audio records units exchange] ------------------------------------------------------

// The 40-byte stream description: linear PCM when formatID is 'lpcm'.
struct AudioStreamBasicDescription {
    double mSampleRate = 0;
    uint32_t mFormatID = 0;
    uint32_t mFormatFlags = 0;
    uint32_t mBytesPerPacket = 0;
    uint32_t mFramesPerPacket = 0;
    uint32_t mBytesPerFrame = 0;
    uint32_t mChannelsPerFrame = 0;
    uint32_t mBitsPerChannel = 0;
    uint32_t mReserved = 0;
};
static_assert(sizeof(AudioStreamBasicDescription) == 40);
inline constexpr uint32_t kAudioFormatLinearPCM = fourCharCode("lpcm");
inline constexpr uint32_t kAudioFormatFlagIsFloat = 1;
inline constexpr uint32_t kAudioFormatFlagIsNonInterleaved = 32;
// 32-bit floats, one buffer per channel: the format chains process.
AudioStreamBasicDescription floatFormat(double rate, uint32_t channels);
// 16-bit interleaved integers.
AudioStreamBasicDescription int16Format(double rate, uint32_t channels);

struct AudioBuffer {
    uint32_t mNumberChannels = 1;
    uint32_t mDataByteSize = 0;
    void* mData = nullptr;
};
inline constexpr uint32_t kMaxAudioBuffers = 8;
struct AudioBufferList {
    uint32_t mNumberBuffers = 0;
    AudioBuffer mBuffers[kMaxAudioBuffers];
};
struct AudioTimeStamp {
    double mSampleTime = 0;
};

// [units] ---------------------------------------------------------------------------------

using OSStatus = int32_t;
inline constexpr OSStatus kAudioUnitErr_InvalidProperty = -10879;
inline constexpr OSStatus kAudioUnitErr_InvalidParameter = -10878;
inline constexpr OSStatus kAudioUnitErr_FormatNotSupported = -10868;
inline constexpr OSStatus kAudioUnitErr_Uninitialized = -10867;
inline constexpr OSStatus kAudioUnitErr_InvalidScope = -10866;
inline constexpr OSStatus kAudioUnitErr_TooManyFramesToProcess = -10874;
inline constexpr OSStatus kAudioUnitErr_CannotDoInCurrentContext = -10863;
inline constexpr OSStatus kAudioUnitErr_FailedInitialization = -10875;
inline constexpr OSStatus kAudioUnitErr_InvalidPropertyValue = -10851;

inline constexpr uint32_t kAudioUnitProperty_StreamFormat = 8;
inline constexpr uint32_t kAudioUnitProperty_MaximumFramesPerSlice = 14;
inline constexpr uint32_t kAudioUnitProperty_SetRenderCallback = 23;
inline constexpr uint32_t kAudioUnitProperty_InPlaceProcessing = 29;
inline constexpr uint32_t kAudioUnitScope_Global = 0;
inline constexpr uint32_t kAudioUnitScope_Input = 1;
inline constexpr uint32_t kAudioUnitScope_Output = 2;

// Fills (or points) `buffers` with `frames` frames of the unit's input on `bus`.
using AURenderCallback = OSStatus (*)(void* refCon, uint32_t* flags, const AudioTimeStamp* timeStamp, uint32_t bus,
                                      uint32_t frames, AudioBufferList* buffers);
struct AURenderCallbackStruct {
    AURenderCallback inputProc = nullptr;
    void* inputProcRefCon = nullptr;
};

struct ComponentDescription {
    uint32_t componentType = 0;  // 'aufx'
    uint32_t componentSubType = 0;
    uint32_t componentManufacturer = 0;
    uint32_t componentFlags = 0;
    uint32_t componentFlagsMask = 0;
    // Which plug-in: its URI or its name; empty: the first effect installed.
    std::string plugin;
};

class EffectUnit {
  public:
    // The first installed unit matching the description, opened (not yet initialised);
    // null when none matches.
    static std::unique_ptr<EffectUnit> open(const ComponentDescription& description);
    ~EffectUnit();
    EffectUnit(const EffectUnit&) = delete;
    EffectUnit& operator=(const EffectUnit&) = delete;

    const Component& component() const { return component_; }
    OSStatus setProperty(uint32_t id, uint32_t scope, uint32_t element, const void* data, uint32_t size);
    OSStatus getPropertyInfo(uint32_t id, uint32_t scope, uint32_t element, uint32_t* size, bool* writable) const;
    OSStatus getProperty(uint32_t id, uint32_t scope, uint32_t element, void* data, uint32_t* size) const;
    // Makes the plug-in at the stream format's rate; fails when its audio ports do not
    // match the format's channels one to one.
    OSStatus initialize();
    OSStatus uninitialize();
    bool isInitialized() const { return unit_ != nullptr; }
    // The plug-in once made (initialize), for its editor; null before.
    Unit* unit() const { return unit_.get(); }
    // A control input of the plug-in (any thread).
    void setParameter(uint32_t port, float value);
    // Audio thread: the unit's input into `buffers` (through the input callback), then
    // its output over it.
    OSStatus render(uint32_t* flags, const AudioTimeStamp* timeStamp, uint32_t bus, uint32_t frames,
                    AudioBufferList* buffers);

  private:
    EffectUnit() = default;
    Component component_;
    std::unique_ptr<Unit> unit_;
    AudioStreamBasicDescription format_ = floatFormat(44100, 2);
    uint32_t maxFrames_ = 1156;
    uint32_t inPlace_ = 1;
    AURenderCallbackStruct input_;
    std::vector<std::pair<uint32_t, float>> parameters_;  // set before the plug-in was made
    const float* in_[kMaxAudioBuffers] = {};
};

}  // namespace platform::au
