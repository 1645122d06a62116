#pragma once
// A scripted property layer for an audio channel: devices, formats, inputs, gains, maps,
// layouts and the settings block as plain fields; statuses queued per property; every write
// logged with whether the panel's preview ran at that moment.
#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "desktop/capture/SGAudio.h"
#include "desktop/capture/audio_formats.h"

class FakeProperties : public SGAudioPropertyLayer {
  public:
    using Key = std::pair<uint32_t, uint32_t>;
    static constexpr uint32_t audo = platform::capture::kQTPropertyClass_SGAudio;
    static constexpr uint32_t audr = platform::capture::kQTPropertyClass_SGAudioRecordDevice;
    static constexpr uint32_t audp = platform::capture::kQTPropertyClass_SGAudioPreviewDevice;

    platform::capture::AudioDeviceList devices;
    std::map<uint32_t, std::string> uid;
    std::map<uint32_t, AudioStreamBasicDescription> format;
    std::map<uint32_t, std::vector<AudioStreamBasicDescription>> formats;
    std::map<uint32_t, platform::capture::AudioDeviceList> ioList;  // audr: inputs, audp: outputs
    std::map<uint32_t, uint32_t> ioSelection;
    std::map<uint32_t, float> gain{{audo, 1.0f}, {audr, 1.0f}, {audp, 0.05f}};
    std::map<uint32_t, uint8_t> meters{{audo, 0}, {audr, 0}};
    std::vector<int32_t> channelMap;
    std::map<uint32_t, std::vector<uint8_t>> layout;
    std::vector<uint8_t> cookie;
    std::vector<uint8_t> settings{1, 2, 3};
    std::map<uint32_t, std::vector<float>> channelGains;  // 'cgan' per class
    std::vector<float> average, peak;                     // dB per output channel
    uint8_t hard = 0;
    // Statuses to answer, first in first out, before the value is read or written.
    std::map<Key, std::deque<long>> getStatus, setStatus, infoStatus;
    struct Write {
        Key key;
        size_t size;
        bool previewRunning;
    };
    std::vector<Write> writes;
    std::function<bool()> previewRunning = [] { return false; };

    static platform::capture::AudioDeviceAttributes device(std::string id, std::string name, bool rec, bool prev) {
        platform::capture::AudioDeviceAttributes d;
        d.uid = std::move(id);
        d.name = std::move(name);
        d.canRecord = rec;
        d.canPreview = prev;
        return d;
    }
    static AudioStreamBasicDescription lpcm(double rate, uint32_t channels, uint32_t bits = 16) {
        AudioStreamBasicDescription d = platform::au::int16Format(rate, channels);
        d.mBitsPerChannel = bits;
        d.mBytesPerFrame = d.mBytesPerPacket = channels * bits / 8;
        return d;
    }
    int writesOf(uint32_t cls, uint32_t id) const {
        int n = 0;
        for (const Write& w : writes) n += w.key == Key{cls, id};
        return n;
    }

    long get(uint32_t cls, uint32_t id, size_t size, void* out, size_t* used) override {
        if (long s = next(getStatus, cls, id)) return s;
        namespace c = platform::capture;
        switch (id) {
            case c::kQTSGAudioPropertyID_DeviceListWithAttributes: return object(devices, size, out);
            case c::kQTSGAudioPropertyID_DeviceUID: return object(uid[cls], size, out);
            case c::kQTSGAudioPropertyID_DeviceAttributes:
                for (const auto& d : devices)
                    if (d.uid == uid[audr]) return object(d, size, out);
                return object(c::AudioDeviceAttributes{}, size, out);
            case c::kQTSGAudioPropertyID_StreamFormat: return bytes(&format[cls], 40, size, out, used);
            case c::kQTSGAudioPropertyID_StreamFormatList:
                return bytes(formats[cls].data(), 40 * formats[cls].size(), size, out, used);
            case c::kQTSGAudioPropertyID_InputSelection:
            case c::kQTSGAudioPropertyID_OutputSelection:
                if (!ioSelection.count(cls)) return c::kAudioPropertyUnknown;
                return bytes(&ioSelection[cls], 4, size, out, used);
            case c::kQTSGAudioPropertyID_InputListWithAttributes:
            case c::kQTSGAudioPropertyID_OutputListWithAttributes: return object(ioList[cls], size, out);
            case c::kQTSGAudioPropertyID_MasterGain: return bytes(&gain[cls], 4, size, out, used);
            case c::kQTSGAudioPropertyID_LevelMetersEnabled: return bytes(&meters[cls], 1, size, out, used);
            case c::kQTSGAudioPropertyID_ChannelMap: return bytes(channelMap.data(), 4 * channelMap.size(), size, out, used);
            case c::kQTSGAudioPropertyID_ChannelLayout: return bytes(layout[cls].data(), layout[cls].size(), size, out, used);
            case c::kQTSGAudioPropertyID_MagicCookie: return bytes(cookie.data(), cookie.size(), size, out, used);
            case c::kQTSGAudioPropertyID_ChannelSettings: return object(settings, size, out);
            case c::kQTSGAudioPropertyID_HardwarePlaythruEnabled: return bytes(&hard, 1, size, out, used);
            case c::kQTSGAudioPropertyID_PerChannelGain:
                return bytes(channelGains[cls].data(), 4 * channelGains[cls].size(), size, out, used);
            case c::kQTSGAudioPropertyID_AveragePowerLevels: return bytes(average.data(), 4 * average.size(), size, out, used);
            case c::kQTSGAudioPropertyID_PeakHoldLevels: return bytes(peak.data(), 4 * peak.size(), size, out, used);
            default: return c::kAudioPropertyUnknown;
        }
    }
    long set(uint32_t cls, uint32_t id, size_t size, const void* value) override {
        writes.push_back({{cls, id}, size, previewRunning()});
        if (long s = next(setStatus, cls, id)) return s;
        namespace c = platform::capture;
        const auto* p = static_cast<const uint8_t*>(value);
        switch (id) {
            case c::kQTSGAudioPropertyID_DeviceUID: uid[cls] = *static_cast<const std::string*>(value); return 0;
            case c::kQTSGAudioPropertyID_StreamFormat: std::memcpy(&format[cls], value, 40); return 0;
            case c::kQTSGAudioPropertyID_InputSelection:
            case c::kQTSGAudioPropertyID_OutputSelection: std::memcpy(&ioSelection[cls], value, 4); return 0;
            case c::kQTSGAudioPropertyID_MasterGain: std::memcpy(&gain[cls], value, 4); return 0;
            case c::kQTSGAudioPropertyID_LevelMetersEnabled: meters[cls] = *p; return 0;
            case c::kQTSGAudioPropertyID_ChannelMap:
                channelMap.assign(size / 4, 0);
                if (size) std::memcpy(channelMap.data(), value, size);
                return 0;
            case c::kQTSGAudioPropertyID_ChannelLayout: layout[cls].assign(p, p + size); return 0;
            case c::kQTSGAudioPropertyID_MagicCookie: cookie.assign(p, p + size); return 0;
            case c::kQTSGAudioPropertyID_ChannelSettings:
                settings = *static_cast<const std::vector<uint8_t>*>(value);
                return 0;
            case c::kQTSGAudioPropertyID_HardwarePlaythruEnabled: hard = *p; return 0;
            case c::kQTSGAudioPropertyID_PerChannelGain:
                channelGains[cls].assign(size / 4, 0.0f);
                if (size) std::memcpy(channelGains[cls].data(), value, size);
                return 0;
            default: return c::kAudioPropertyReadOnly;
        }
    }
    long info(uint32_t cls, uint32_t id, uint32_t* type, size_t* size, uint32_t* flags) override {
        if (long s = next(infoStatus, cls, id)) return s;
        namespace c = platform::capture;
        size_t n = 4;
        switch (id) {
            case c::kQTSGAudioPropertyID_StreamFormatList: n = 40 * formats[cls].size(); break;
            case c::kQTSGAudioPropertyID_ChannelMap: n = 4 * channelMap.size(); break;
            case c::kQTSGAudioPropertyID_ChannelLayout: n = layout[cls].size(); break;
            case c::kQTSGAudioPropertyID_MagicCookie: n = cookie.size(); break;
            case c::kQTSGAudioPropertyID_PerChannelGain: n = 4 * channelGains[cls].size(); break;
            default: break;
        }
        if (type) *type = 0;
        if (size) *size = n;
        if (flags) *flags = c::kComponentPropertyFlagCanGetNow | c::kComponentPropertyFlagCanSetNow;
        return 0;
    }

  private:
    static long next(std::map<Key, std::deque<long>>& queue, uint32_t cls, uint32_t id) {
        auto it = queue.find({cls, id});
        if (it == queue.end() || it->second.empty()) return 0;
        const long s = it->second.front();
        it->second.pop_front();
        return s;
    }
    template <class T>
    static long object(const T& value, size_t size, void* out) {
        if (size != sizeof(T) || !out) return platform::capture::kAudioPropertyBadSize;
        *static_cast<T*>(out) = value;
        return 0;
    }
    static long bytes(const void* from, size_t n, size_t size, void* out, size_t* used) {
        if (size < n || (n && !out)) return platform::capture::kAudioPropertyBadSize;
        if (n) std::memcpy(out, from, n);
        if (used) *used = n;
        return 0;
    }
};
