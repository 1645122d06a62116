#pragma once
// One side (input or output) of one sound device, and the list of the devices that have
// channels on a chosen side: what the play-through engine and the sound monitor window
// know of the machine's sound hardware. Both read the platform's device list once.
// Main thread.
#include <cstdint>
#include <string>
#include <vector>

using AudioDeviceID = uint32_t;

class AudioDevice {
  public:
    AudioDevice() = default;
    AudioDevice(unsigned long devid, bool isInput);
    // Keeps the id and the side; for an id other than 0 reads the safety offset and the
    // buffer size of that side. A device that is not there leaves both as they were.
    void Init(unsigned long devid, bool isInput);
    bool Valid() const { return mDeviceId != 0; }
    // The device's name, cut to maxlen - 1 bytes at a character boundary. Returns buf.
    char* GetName(char* buf, unsigned long maxlen) const;
    // The channels of the chosen side; 0 when the device is not there.
    int CountChannels() const;
    // The nominal sample rate (44,100 when the device is not there).
    double NominalSampleRate() const;

    AudioDeviceID mDeviceId = 0;
    bool mInputSection = false;
    uint32_t mSafetyOffsetFrames = 0;
    uint32_t mBufferFrames = 0;
};

class AudioDeviceList {
  public:
    struct Device {
        char mDeviceName[64];
        AudioDeviceID mDeviceId;
    };
    using DeviceList = std::vector<Device>;

    explicit AudioDeviceList(bool inputs);
    // Every device with at least one channel on the list's side, in the system's order.
    void BuildList();
    // The entries themselves: the sound monitor window edits names in place.
    DeviceList& GetList() { return mDevices; }

    bool mWantInputs;
    DeviceList mDevices;
};

// Copies `name` into buf (capacity maxlen), cut to at most maxlen - 1 bytes without
// splitting a UTF-8 character, and terminated.
void copyDeviceName(const char* name, char* buf, unsigned long maxlen);

// What a window that lists or uses sound devices says, once, beside its device lists while
// there is no device of a side it needs (an empty list says nothing on its own): "" while
// every side has one. noSoundDeviceLine asks the sound system for the sides it needs.
std::string noSoundDeviceText(bool noInput, bool noOutput);
std::string noSoundDeviceLine(bool needsInput, bool needsOutput);
