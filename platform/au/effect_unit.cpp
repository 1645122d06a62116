// Effect units over the LV2 host: the properties are kept until initialize() makes the
// plug-in at the stream format's rate.
#include "platform/au/effect_unit.h"

#include <algorithm>
#include <cstring>

#include "platform/au/sample_rate.h"

namespace platform::au {

AudioStreamBasicDescription floatFormat(double rate, uint32_t channels) {
    AudioStreamBasicDescription f;
    f.mSampleRate = rate;
    f.mFormatID = kAudioFormatLinearPCM;
    f.mFormatFlags = kAudioFormatFlagIsFloat | kAudioFormatFlagIsNonInterleaved;
    f.mBytesPerPacket = 4;
    f.mFramesPerPacket = 1;
    f.mBytesPerFrame = 4;
    f.mChannelsPerFrame = channels;
    f.mBitsPerChannel = 32;
    return f;
}

AudioStreamBasicDescription int16Format(double rate, uint32_t channels) {
    AudioStreamBasicDescription f;
    f.mSampleRate = rate;
    f.mFormatID = kAudioFormatLinearPCM;
    f.mBytesPerPacket = 2 * channels;
    f.mFramesPerPacket = 1;
    f.mBytesPerFrame = 2 * channels;
    f.mChannelsPerFrame = channels;
    f.mBitsPerChannel = 16;
    return f;
}

std::unique_ptr<EffectUnit> EffectUnit::open(const ComponentDescription& description) {
    if (description.componentType != kAudioUnitType_Effect) return nullptr;
    for (const auto& c : installedUnits(kAudioUnitType_Effect)) {
        if (!description.plugin.empty() && c.uri != description.plugin && c.name != description.plugin) continue;
        std::unique_ptr<EffectUnit> u(new EffectUnit);
        u->component_ = c;
        return u;
    }
    return nullptr;
}

EffectUnit::~EffectUnit() { uninitialize(); }

OSStatus EffectUnit::setProperty(uint32_t id, uint32_t scope, uint32_t element, const void* data, uint32_t size) {
    if (!data) return kAudioUnitErr_InvalidParameter;
    switch (id) {
        case kAudioUnitProperty_StreamFormat: {
            if (scope != kAudioUnitScope_Input && scope != kAudioUnitScope_Output) return kAudioUnitErr_InvalidScope;
            if (size != sizeof(AudioStreamBasicDescription) || element != 0) return kAudioUnitErr_InvalidPropertyValue;
            if (unit_) return kAudioUnitErr_CannotDoInCurrentContext;
            const auto& f = *static_cast<const AudioStreamBasicDescription*>(data);
            const uint32_t want = kAudioFormatFlagIsFloat | kAudioFormatFlagIsNonInterleaved;
            if (f.mFormatID != kAudioFormatLinearPCM || (f.mFormatFlags & want) != want ||
                f.mBitsPerChannel != 32 || f.mChannelsPerFrame == 0 ||
                f.mChannelsPerFrame > kMaxAudioBuffers || !usableSampleRate(f.mSampleRate))
                return kAudioUnitErr_FormatNotSupported;
            format_ = f;
            return 0;
        }
        case kAudioUnitProperty_MaximumFramesPerSlice: {
            if (size != 4) return kAudioUnitErr_InvalidPropertyValue;
            const uint32_t frames = *static_cast<const uint32_t*>(data);
            if (frames == 0 || frames > static_cast<uint32_t>(Unit::kMaxBlock)) return kAudioUnitErr_InvalidPropertyValue;
            if (unit_) return kAudioUnitErr_CannotDoInCurrentContext;
            maxFrames_ = frames;
            return 0;
        }
        case kAudioUnitProperty_InPlaceProcessing:
            if (size != 4) return kAudioUnitErr_InvalidPropertyValue;
            inPlace_ = *static_cast<const uint32_t*>(data) != 0;
            return 0;
        case kAudioUnitProperty_SetRenderCallback:
            if (size != sizeof(AURenderCallbackStruct)) return kAudioUnitErr_InvalidPropertyValue;
            if (unit_) return kAudioUnitErr_CannotDoInCurrentContext;
            input_ = *static_cast<const AURenderCallbackStruct*>(data);
            return 0;
        default: return kAudioUnitErr_InvalidProperty;
    }
}

OSStatus EffectUnit::getPropertyInfo(uint32_t id, uint32_t, uint32_t, uint32_t* size, bool* writable) const {
    uint32_t s = 0;
    switch (id) {
        case kAudioUnitProperty_StreamFormat: s = sizeof(AudioStreamBasicDescription); break;
        case kAudioUnitProperty_MaximumFramesPerSlice:
        case kAudioUnitProperty_InPlaceProcessing: s = 4; break;
        case kAudioUnitProperty_SetRenderCallback: s = sizeof(AURenderCallbackStruct); break;
        default: return kAudioUnitErr_InvalidProperty;
    }
    if (size) *size = s;
    if (writable) *writable = true;
    return 0;
}

OSStatus EffectUnit::getProperty(uint32_t id, uint32_t, uint32_t, void* data, uint32_t* size) const {
    if (!data || !size) return kAudioUnitErr_InvalidParameter;
    auto put = [&](const void* value, uint32_t bytes) -> OSStatus {
        if (*size < bytes) return kAudioUnitErr_InvalidPropertyValue;
        std::memcpy(data, value, bytes);
        *size = bytes;
        return 0;
    };
    switch (id) {
        case kAudioUnitProperty_StreamFormat: return put(&format_, sizeof format_);
        case kAudioUnitProperty_MaximumFramesPerSlice: return put(&maxFrames_, 4);
        case kAudioUnitProperty_InPlaceProcessing: return put(&inPlace_, 4);
        case kAudioUnitProperty_SetRenderCallback: return put(&input_, sizeof input_);
        default: return kAudioUnitErr_InvalidProperty;
    }
}

OSStatus EffectUnit::initialize() {
    if (unit_) return 0;
    auto unit = Unit::instantiate(component_, format_.mSampleRate);
    if (!unit) return kAudioUnitErr_FailedInitialization;
    const int channels = static_cast<int>(format_.mChannelsPerFrame);
    if (unit->audioInputs() != channels || unit->audioOutputs() != channels) return kAudioUnitErr_FormatNotSupported;
    for (const auto& [port, value] : parameters_) unit->setParameter(port, value);
    unit->activate();
    unit_ = std::move(unit);
    return 0;
}

OSStatus EffectUnit::uninitialize() {
    if (unit_) {
        unit_->deactivate();
        unit_.reset();
    }
    return 0;
}

void EffectUnit::setParameter(uint32_t port, float value) {
    if (unit_) {
        unit_->setParameter(port, value);
        return;
    }
    for (auto& p : parameters_)
        if (p.first == port) {
            p.second = value;
            return;
        }
    parameters_.emplace_back(port, value);
}

OSStatus EffectUnit::render(uint32_t* flags, const AudioTimeStamp* timeStamp, uint32_t bus, uint32_t frames,
                            AudioBufferList* buffers) {
    if (!unit_) return kAudioUnitErr_Uninitialized;
    if (!buffers || frames > maxFrames_) return kAudioUnitErr_TooManyFramesToProcess;
    if (buffers->mNumberBuffers != format_.mChannelsPerFrame) return kAudioUnitErr_FormatNotSupported;
    if (input_.inputProc)
        if (const OSStatus r = input_.inputProc(input_.inputProcRefCon, flags, timeStamp, bus, frames, buffers)) return r;
    const uint32_t n = buffers->mNumberBuffers;
    for (uint32_t c = 0; c < n; ++c) {
        if (!buffers->mBuffers[c].mData || buffers->mBuffers[c].mDataByteSize < frames * 4)
            return kAudioUnitErr_TooManyFramesToProcess;
        in_[c] = static_cast<const float*>(buffers->mBuffers[c].mData);
    }
    unit_->run(in_, static_cast<int>(frames));
    for (uint32_t c = 0; c < n; ++c)
        std::memcpy(buffers->mBuffers[c].mData, unit_->output(static_cast<int>(c)), frames * sizeof(float));
    return 0;
}

}  // namespace platform::au
