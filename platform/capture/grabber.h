#pragma once
// The sequence grabber: our own capture engine with the operations of the platform's
// grabber. It holds channels (video: a camera; audio: a sound input with a property
// vocabulary; any other type only as settings), runs preview and recording on the main
// run loop's clock, writes the movie through platform/media's recording writer, and keeps
// its settings as one versioned byte block.
//
// Sections: [codes] [records] [channels] [settings] [grabber]
//
// Main thread, except the audio paths marked "audio thread".
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/au/effect_unit.h"
#include "platform/audio/devices.h"
#include "platform/capture/camera.h"
#include "platform/foundation/four_char_code.h"

namespace platform::media {
class RecordingWriter;
}

namespace platform::capture {

// [codes] --------------------------------------------------------------------------------

using ComponentResult = int32_t;
inline constexpr ComponentResult noErr = 0;
inline constexpr ComponentResult paramErr = -50;
inline constexpr ComponentResult ioErr = -36;              // the movie file cannot be written
inline constexpr ComponentResult dirNFErr = -120;          // its folder does not exist
inline constexpr ComponentResult memFullErr = -108;
inline constexpr ComponentResult badComponentType = -2003;  // settings that are no grabber's
inline constexpr ComponentResult noDeviceForChannel = -9400;
inline constexpr ComponentResult cantDoThatInCurrentMode = -9402;
inline constexpr ComponentResult notEnoughDiskSpaceToGrab = -9403;
inline constexpr ComponentResult couldntGetRequiredComponent = -9405;
inline constexpr ComponentResult badSGChannel = -9406;
inline constexpr ComponentResult seqGrabInfoNotAvailable = -9407;
// A recording to append that cannot take the existing movie's format.
inline constexpr ComponentResult deviceCantMeetRequest = -9408;
inline constexpr ComponentResult kAudioPropertyUnknown = -2195;  // no such property
inline constexpr ComponentResult kAudioPropertyBadSize = -2196;
inline constexpr ComponentResult kAudioPropertyReadOnly = -2197;
// Returned by idle() once the maximum record time is reached: the caller stops.
inline constexpr ComponentResult recordTimeReached = 1;

inline constexpr uint32_t VideoMediaType = fourCharCode("vide");
// The compressors a video channel records with.
inline constexpr uint32_t kMotionJPEGCodecType = fourCharCode("jpeg");
inline constexpr uint32_t kMPEG4VisualCodecType = fourCharCode("mp4v");
inline constexpr uint32_t SGAudioMediaType = fourCharCode("audi");
inline constexpr uint32_t SoundMediaType = fourCharCode("soun");  // the old-style sound channel

// Channel usage bits.
inline constexpr int32_t seqGrabRecord = 1;
inline constexpr int32_t seqGrabPreview = 2;
inline constexpr int32_t seqGrabPlayDuringRecord = 4;
// Record flags.
inline constexpr int32_t seqGrabToDisk = 1;
inline constexpr int32_t seqGrabAppendToFile = 8;
inline constexpr int32_t seqGrabDontMakeMovie = 32;
inline constexpr int32_t seqGrabDontPreAllocateFileSize = 512;

// Property classes and ids of the audio channels.
inline constexpr uint32_t kQTPropertyClass_SGAudio = fourCharCode("audo");
inline constexpr uint32_t kQTPropertyClass_SGAudioRecordDevice = fourCharCode("audr");
inline constexpr uint32_t kQTPropertyClass_SGAudioPreviewDevice = fourCharCode("audp");
inline constexpr uint32_t kComponentPropertyClassPropertyInfo = fourCharCode("pnfo");
inline constexpr uint32_t kComponentPropertyInfoList = fourCharCode("list");
inline constexpr uint32_t kQTSGAudioPropertyID_DeviceListWithAttributes = fourCharCode("#dva");
inline constexpr uint32_t kQTSGAudioPropertyID_DeviceAttributes = fourCharCode("deva");
inline constexpr uint32_t kQTSGAudioPropertyID_DeviceUID = fourCharCode("uid ");
inline constexpr uint32_t kQTSGAudioPropertyID_DeviceAlive = fourCharCode("aliv");
inline constexpr uint32_t kQTSGAudioPropertyID_DeviceHogged = fourCharCode("hogg");
inline constexpr uint32_t kQTSGAudioPropertyID_DeviceInUse = fourCharCode("used");
inline constexpr uint32_t kQTSGAudioPropertyID_StreamFormat = fourCharCode("frmt");
inline constexpr uint32_t kQTSGAudioPropertyID_StreamFormatList = fourCharCode("#frm");
inline constexpr uint32_t kQTSGAudioPropertyID_InputSelection = fourCharCode("inpt");
inline constexpr uint32_t kQTSGAudioPropertyID_InputListWithAttributes = fourCharCode("#inp");
inline constexpr uint32_t kQTSGAudioPropertyID_OutputSelection = fourCharCode("otpt");
inline constexpr uint32_t kQTSGAudioPropertyID_OutputListWithAttributes = fourCharCode("#otp");
inline constexpr uint32_t kQTSGAudioPropertyID_ChannelMap = fourCharCode("cmap");
inline constexpr uint32_t kQTSGAudioPropertyID_ChannelLayout = fourCharCode("clay");
inline constexpr uint32_t kQTSGAudioPropertyID_MasterGain = fourCharCode("mgan");
inline constexpr uint32_t kQTSGAudioPropertyID_PerChannelGain = fourCharCode("cgan");
inline constexpr uint32_t kQTSGAudioPropertyID_LevelMetersEnabled = fourCharCode("lmet");
inline constexpr uint32_t kQTSGAudioPropertyID_AveragePowerLevels = fourCharCode("aplv");
inline constexpr uint32_t kQTSGAudioPropertyID_PeakHoldLevels = fourCharCode("phlv");
inline constexpr uint32_t kQTSGAudioPropertyID_PreMixCallback = fourCharCode("_mxc");
inline constexpr uint32_t kQTSGAudioPropertyID_PreMixCallbackFormat = fourCharCode("_mcf");
// The channel's own settings as a block (std::vector<uint8_t>, as getChannelSettings gives it).
inline constexpr uint32_t kQTSGAudioPropertyID_ChannelSettings = fourCharCode("setu");
inline constexpr uint32_t kQTSGAudioPropertyID_HardwarePlaythruEnabled = fourCharCode("hard");
inline constexpr uint32_t kQTSGAudioPropertyID_MagicCookie = fourCharCode("kuki");
// Device attribute keys.
inline constexpr uint32_t kQTAudioDeviceAttribute_DeviceNameKey = fourCharCode("name");
inline constexpr uint32_t kQTAudioDeviceAttribute_DeviceCanRecordKey = fourCharCode("rec ");
inline constexpr uint32_t kQTAudioDeviceAttribute_DeviceCanPreviewKey = fourCharCode("prev");

inline constexpr uint32_t kComponentPropertyFlagCanSetNow = 2;
inline constexpr uint32_t kComponentPropertyFlagCanGetNow = 8;
inline constexpr uint32_t kComponentPropertyFlagWillNotifyListeners = 0x100;

// [records] ------------------------------------------------------------------------------

struct GrabberRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const GrabberRect&) const = default;
};

// What a video channel's frames are: layout, stored size, and the optional extras a
// decoder reads (display size, colour information).
struct SampleDescription {
    uint32_t codecType = 0;  // '2vuy', 'yuvs', 'jpeg', 'RGBA'
    int width = 0, height = 0;
    std::optional<int> displayWidth, displayHeight;
    std::optional<std::array<uint16_t, 4>> colorInfo;  // 'nclc': type marker, primaries, transfer, matrix
};

// The audio records are the effect units' (platform/au), so that a pre-mix hook can hand
// its buffers to a chain of units unchanged.
using au::AudioBuffer;
using au::AudioBufferList;
using au::AudioStreamBasicDescription;
using au::AudioTimeStamp;
using au::floatFormat;
using au::int16Format;
using au::kAudioFormatFlagIsFloat;
using au::kAudioFormatFlagIsNonInterleaved;
using au::kAudioFormatLinearPCM;
using au::kMaxAudioBuffers;

class GrabberChannel;
// The pre-mix hook: called on the audio thread with the captured buffers (32-bit floats,
// one per channel of the channel map) before they are metered and written; it may change
// the samples in place. Neither waits nor allocates.
using SGAudioCallback = ComponentResult (*)(GrabberChannel* channel, void* context, uint32_t* flags,
                                            const AudioTimeStamp* timeStamp, uint32_t* numberOfFrames,
                                            AudioBufferList* buffers, const void* packetDescriptions);
struct SGAudioCallbackStruct {
    SGAudioCallback inputProc = nullptr;
    void* inputProcRefCon = nullptr;
};

struct ComponentPropertyInfo {
    uint32_t propClass = 0;
    uint32_t propID = 0;
    uint32_t propType = 0;
    uint32_t propSize = 0;
    uint32_t propFlags = 0;
};
static_assert(sizeof(ComponentPropertyInfo) == 20);

// One entry of the device lists; object-typed properties hand these out by copy.
struct AudioDeviceAttributes {
    std::string uid;  // the device's id in the sound system, as text
    std::string name;
    bool canRecord = false;
    bool canPreview = false;
    bool alive = true;
    int32_t hogged = -1;  // the process holding the device exclusively; -1: none
    bool supportsHardwarePlaythru = false;
    int inputChannels = 0;
    double nominalRate = 44100;
};
using AudioDeviceList = std::vector<AudioDeviceAttributes>;

// This program's process id (a device list tells who holds a device). Any thread.
int32_t currentProcessID();

// Called (on the thread of the change) when a listened property changes.
using PropertyListener = void (*)(GrabberChannel* channel, uint32_t propClass, uint32_t propID, void* context);

// The data function: every picture a video channel takes, with its time in the channel's
// time scale since the grabber's clock started. Its result goes back to idle().
using SGDataProc = ComponentResult (*)(GrabberChannel* channel, const uint8_t* data, size_t length, int32_t time,
                                       void* refCon);

// Video device lists: each camera is one device whose one input is itself.
inline constexpr uint32_t sgDeviceNameFlagShowInputsAsDevices = 4;
inline constexpr uint32_t sgDeviceListIncludeInputs = 4;
struct SGDeviceName {
    std::string name;
    uint32_t flags = 0;
    std::vector<std::string> inputs;
};
struct SGDeviceList {
    std::vector<SGDeviceName> entries;
    int selectedIndex = 0;
};

// [channels] -----------------------------------------------------------------------------

class Grabber;

class GrabberChannel {
  public:
    uint32_t type() const { return type_; }
    Grabber& grabber() const { return *grabber_; }
    struct Impl;
    Impl& impl() { return *impl_; }
    ~GrabberChannel();

  private:
    friend class Grabber;
    GrabberChannel(Grabber& grabber, uint32_t type);
    Grabber* grabber_;
    uint32_t type_;
    std::unique_ptr<Impl> impl_;
};

// [settings] -----------------------------------------------------------------------------

// The grabber's settings as a record of channels, and as bytes: "XSGS", the version, the
// channels, and a check sum over everything before it.
struct GrabberSettings {
    // Version 1: channels with type, usage, play flags, device and a channel block.
    static constexpr uint16_t kVersion1 = 1;
    static constexpr uint16_t kCurrentVersion = kVersion1;
    struct Channel {
        uint32_t type = 0;
        int32_t usage = 0;
        int32_t playFlags = 0;
        std::string device;
        std::vector<uint8_t> block;  // the channel's own settings (channelSettings)
    };
    uint16_t version = kCurrentVersion;
    std::vector<Channel> channels;

    std::vector<uint8_t> toBytes() const;
    // Nothing when the bytes are not a whole, unchanged block of a known version.
    static std::optional<GrabberSettings> fromBytes(const uint8_t* bytes, size_t size);
};

// [grabber] ------------------------------------------------------------------------------

class Grabber {
  public:
    Grabber();
    ~Grabber();
    Grabber(const Grabber&) = delete;
    Grabber& operator=(const Grabber&) = delete;

    ComponentResult initialize();

    // Channels. A video channel takes the first camera (a V4L2 device, else the test
    // pattern); an audio channel the default sound input.
    ComponentResult newChannel(uint32_t type, GrabberChannel*& out);
    ComponentResult disposeChannel(GrabberChannel* channel);
    // Index 1, 2, ...; badSGChannel past the last.
    ComponentResult getIndChannel(int index, GrabberChannel*& out, uint32_t* type = nullptr) const;
    size_t channelCount() const { return channels_.size(); }

    ComponentResult setChannelUsage(GrabberChannel* c, int32_t usage);
    ComponentResult getChannelUsage(GrabberChannel* c, int32_t& usage) const;
    ComponentResult setChannelPlayFlags(GrabberChannel* c, int32_t flags);
    ComponentResult getChannelPlayFlags(GrabberChannel* c, int32_t& flags) const;
    ComponentResult setChannelRefCon(GrabberChannel* c, void* refCon);
    ComponentResult getChannelRefCon(GrabberChannel* c, void*& refCon) const;
    ComponentResult getChannelSettings(GrabberChannel* c, std::vector<uint8_t>& block) const;
    ComponentResult setChannelSettings(GrabberChannel* c, const std::vector<uint8_t>& block);

    // Video channels.
    ComponentResult setChannelDevice(GrabberChannel* c, const std::string& nameOrPath);
    ComponentResult getSrcVideoBounds(GrabberChannel* c, GrabberRect& r) const;
    ComponentResult setChannelBounds(GrabberChannel* c, const GrabberRect& r);
    ComponentResult getChannelBounds(GrabberChannel* c, GrabberRect& r) const;
    ComponentResult getChannelTimeScale(GrabberChannel* c, int32_t& scale) const;
    ComponentResult getChannelSampleDescription(GrabberChannel* c, SampleDescription& d) const;
    ComponentResult getChannelDeviceList(GrabberChannel* c, uint32_t flags, SGDeviceList& list) const;
    ComponentResult getChannelDeviceAndInputNames(GrabberChannel* c, std::string* device, std::string* input,
                                                  int* inputIndex) const;
    ComponentResult setDataProc(SGDataProc proc, void* refCon);
    // How a recording keeps the channel's pictures: the compressor (kMotionJPEGCodecType or
    // kMPEG4VisualCodecType) and its spatial quality from 0 (smallest) to 1 (best); and the
    // most pictures a second it keeps (0: every picture the camera takes).
    ComponentResult setVideoCompressor(GrabberChannel* c, uint32_t compressorType, double quality);
    ComponentResult getVideoCompressor(GrabberChannel* c, uint32_t& compressorType, double& quality) const;
    ComponentResult setFrameRate(GrabberChannel* c, double framesPerSecond);
    ComponentResult getFrameRate(GrabberChannel* c, double& framesPerSecond) const;

    // Audio channels: the property vocabulary. Object-typed values (device lists and
    // attributes, texts) are copied into the caller's AudioDeviceList,
    // AudioDeviceAttributes, std::string or std::vector<ComponentPropertyInfo>, with size
    // the object's sizeof.
    ComponentResult getComponentProperty(GrabberChannel* c, uint32_t propClass, uint32_t propID, size_t size,
                                         void* out, size_t* used = nullptr) const;
    ComponentResult setComponentProperty(GrabberChannel* c, uint32_t propClass, uint32_t propID, size_t size,
                                         const void* value);
    ComponentResult getComponentPropertyInfo(GrabberChannel* c, uint32_t propClass, uint32_t propID,
                                             uint32_t* type, size_t* size, uint32_t* flags) const;
    ComponentResult addComponentPropertyListener(GrabberChannel* c, uint32_t propClass, uint32_t propID,
                                                 PropertyListener listener, void* context);
    ComponentResult removeComponentPropertyListener(GrabberChannel* c, uint32_t propClass, uint32_t propID,
                                                    PropertyListener listener, void* context);
    // Tells the listeners of a property that it changed (the sound system's reports, and
    // tests). Any thread.
    void reportPropertyChange(GrabberChannel* c, uint32_t propClass, uint32_t propID);
    // Audio thread (tests may call it on the main thread): captured sound of the record
    // device, one buffer per device channel, as a sound input delivers it. The channel map
    // picks the channels; then the gains, the pre-mix hook, the meters, and the queue the
    // idle step writes from. Neither waits nor allocates.
    void deliverAudio(GrabberChannel* c, const float* const* deviceChannels, int channelCount, int frames,
                      double sampleTime);

    // Recording.
    // An empty path with seqGrabDontMakeMovie previews; an empty path otherwise records
    // nowhere (startRecord refuses). With seqGrabAppendToFile a movie already at the path is
    // kept and the recording is added after it (when the recording stops); the recording
    // then takes that movie's encodings and sizes, or startRecord refuses with
    // deviceCantMeetRequest.
    ComponentResult setDataRef(const std::string& path, int32_t flags);
    const std::string& dataRef() const { return path_; }
    int32_t dataRefFlags() const { return flags_; }
    ComponentResult setMaximumRecordTime(uint32_t ticks);
    uint32_t maximumRecordTime() const { return maxTicks_; }
    ComponentResult startRecord();
    // One step: each camera's newest picture to the data function and the movie, the
    // sound captured since the last step to the movie.
    ComponentResult idle();
    ComponentResult pause(uint8_t pause);
    ComponentResult getPause(uint8_t& paused) const;
    ComponentResult stop();
    bool isRunning() const { return running_; }
    int idleCount() const { return idles_; }
    // Pictures and sound frames the last recording wrote (after stop).
    int64_t lastPicturesWritten() const { return lastPictures_; }
    int64_t lastSoundFramesWritten() const { return lastSoundFrames_; }

    // Settings.
    ComponentResult getSettings(GrabberSettings& out) const;
    ComponentResult setSettings(const GrabberSettings& settings);

  private:
    double recordClock() const;
    ComponentResult openWriter();
    GrabberChannel* find(GrabberChannel* c) const;

    std::vector<std::unique_ptr<GrabberChannel>> channels_;
    bool initialized_ = false;
    SGDataProc dataProc_ = nullptr;
    void* dataRefCon_ = nullptr;
    std::string path_;
    int32_t flags_ = 0;
    uint32_t maxTicks_ = 0;
    bool running_ = false;
    bool paused_ = false;
    double start_ = 0;
    double pausedSince_ = 0;
    double pausedTotal_ = 0;
    int idles_ = 0;
    std::unique_ptr<media::RecordingWriter> writer_;
    // Where the recording goes while it waits to be added to the movie at path_ (empty: it
    // is written at path_ itself).
    std::string appendFrom_;
    int64_t lastPictures_ = 0;
    int64_t lastSoundFrames_ = 0;
};

}  // namespace platform::capture
