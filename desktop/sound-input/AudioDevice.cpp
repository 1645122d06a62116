#include "desktop/sound-input/AudioDevice.h"

#include <cstring>
#include <optional>

#include "platform/audio/devices.h"

namespace {

std::optional<platform::audio::DeviceInfo> lookUp(AudioDeviceID id) {
    if (id == 0) return std::nullopt;
    for (auto& d : platform::audio::audioSystem().devices())
        if (d.id == id) return d;
    return std::nullopt;
}

}  // namespace

void copyDeviceName(const char* name, char* buf, unsigned long maxlen) {
    if (!buf || maxlen == 0) return;
    size_t n = name ? std::strlen(name) : 0;
    if (n > maxlen - 1) {
        n = maxlen - 1;
        // Step back over the continuation bytes of a character the cut would split.
        while (n > 0 && (static_cast<unsigned char>(name[n]) & 0xC0) == 0x80) --n;
    }
    if (n > 0) std::memcpy(buf, name, n);
    buf[n] = '\0';
}

AudioDevice::AudioDevice(unsigned long devid, bool isInput) { Init(devid, isInput); }

void AudioDevice::Init(unsigned long devid, bool isInput) {
    mDeviceId = static_cast<AudioDeviceID>(devid);
    mInputSection = isInput;
    if (mDeviceId == 0) return;
    if (auto d = lookUp(mDeviceId)) {
        mSafetyOffsetFrames = isInput ? d->inputSafetyOffset : d->outputSafetyOffset;
        mBufferFrames = isInput ? d->inputBufferFrames : d->outputBufferFrames;
    }
}

char* AudioDevice::GetName(char* buf, unsigned long maxlen) const {
    auto d = lookUp(mDeviceId);
    copyDeviceName(d ? d->name.c_str() : "", buf, maxlen);
    return buf;
}

int AudioDevice::CountChannels() const {
    auto d = lookUp(mDeviceId);
    if (!d) return 0;
    return mInputSection ? d->inputChannels : d->outputChannels;
}

double AudioDevice::NominalSampleRate() const {
    auto d = lookUp(mDeviceId);
    return d ? d->nominalRate : 44100.0;
}

AudioDeviceList::AudioDeviceList(bool inputs) : mWantInputs(inputs) { BuildList(); }

void AudioDeviceList::BuildList() {
    mDevices.clear();
    for (const auto& d : platform::audio::audioSystem().devices()) {
        const int channels = mWantInputs ? d.inputChannels : d.outputChannels;
        if (channels <= 0) continue;
        Device entry{};
        entry.mDeviceId = d.id;
        copyDeviceName(d.name.c_str(), entry.mDeviceName, sizeof entry.mDeviceName);
        mDevices.push_back(entry);
    }
}

std::string noSoundDeviceLine(bool needsInput, bool needsOutput) {
    bool input = false, output = false;
    for (const auto& d : platform::audio::audioSystem().devices()) {
        input = input || d.inputChannels > 0;
        output = output || d.outputChannels > 0;
    }
    return noSoundDeviceText(needsInput && !input, needsOutput && !output);
}

std::string noSoundDeviceText(bool noInput, bool noOutput) {
    if (noInput && noOutput) return "No sound device was found";
    if (noInput) return "No sound input device was found";
    if (noOutput) return "No sound output device was found";
    return {};
}
