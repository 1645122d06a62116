// The sequence grabber. Sections: [channel state] [settings bytes] [channels] [video]
// [audio properties] [audio path] [recording] [settings].
#include "platform/capture/grabber.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <mutex>
#include <thread>

#include "platform/audio/audio.h"
#include "platform/foundation/log.h"
#include "platform/foundation/runloop.h"
#include "platform/media/movie_writer.h"

namespace platform::capture {

// [channel state] ------------------------------------------------------------------------

namespace {

constexpr int kMaxAudioFrames = 4096;         // the most frames one delivery processes
constexpr float kNoLevel = -3.4028235e38f;    // a meter without data
constexpr int kRingSeconds = 2;               // captured sound waiting for the idle step
// The output rates a movie's sound may take, and the largest channel layout (64 channels).
constexpr double kLowestRate = 1000;
constexpr double kHighestRate = 384000;
constexpr size_t kMaxLayoutBytes = 12 + 64 * 20;

bool isAudioType(uint32_t type) { return type == SGAudioMediaType || type == SoundMediaType; }

constexpr uint32_t kLinearPCMFlagIsBigEndian = 0x2;
constexpr uint32_t kLinearPCMFlagIsSignedInteger = 0x4;
constexpr uint32_t kLinearPCMFlagIsPacked = 0x8;

// The recording writer's encoding of an output format; none for one it has no encoder for.
std::optional<media::SoundEncoding> soundEncodingOf(const AudioStreamBasicDescription& d) {
    media::SoundEncoding e;
    e.formatID = d.mFormatID;
    switch (d.mFormatID) {
        case media::kSoundLinearPCM:
            e.bits = static_cast<int>(d.mBitsPerChannel);
            e.isFloat = (d.mFormatFlags & kAudioFormatFlagIsFloat) != 0;
            e.bigEndian = (d.mFormatFlags & kLinearPCMFlagIsBigEndian) != 0;
            // Wider integers are signed in a movie whatever the flags say; 8-bit ones as asked.
            e.isSigned = e.bits != 8 || (d.mFormatFlags & kLinearPCMFlagIsSignedInteger) != 0;
            return e;
        case media::kSoundAppleLossless:
            // The flags give the source's depth: 1 16-bit, 2 20-bit, 3 24-bit, 4 32-bit.
            e.bits = d.mFormatFlags >= 2 ? 24 : 16;
            return e;
        case media::kSoundAAC:
        case media::kSoundIMA4: return e;
        default: return std::nullopt;
    }
}

// The output format as the writer writes it: linear PCM packed and interleaved, the
// compressed encodings with their packets' frames (and bytes, where fixed). Zero
// channels per frame when it cannot be written at all.
AudioStreamBasicDescription writtenFormat(const AudioStreamBasicDescription& asked, double rate,
                                          uint32_t channels) {
    AudioStreamBasicDescription d;
    d.mSampleRate = rate;
    d.mFormatID = asked.mFormatID;
    const auto e = soundEncodingOf(asked);
    const int frames =
        e ? media::soundFramesPerPacket(*e, static_cast<int>(channels), static_cast<int>(std::lround(rate)))
          : 0;
    if (frames == 0) return d;
    d.mChannelsPerFrame = channels;
    d.mFramesPerPacket = static_cast<uint32_t>(frames);
    if (e->formatID == media::kSoundLinearPCM) {
        uint32_t kind = e->isSigned ? kLinearPCMFlagIsSignedInteger : 0;
        if (e->isFloat) kind = kAudioFormatFlagIsFloat;
        d.mFormatFlags = kind | (e->bigEndian ? kLinearPCMFlagIsBigEndian : 0) | kLinearPCMFlagIsPacked;
        d.mBitsPerChannel = static_cast<uint32_t>(e->bits);
        d.mBytesPerFrame = channels * d.mBitsPerChannel / 8;
        d.mBytesPerPacket = d.mBytesPerFrame;
    } else {
        // The encoding's own flags (AAC's object type, Apple Lossless's source depth) stay.
        d.mFormatFlags = asked.mFormatFlags;
        // An IMA 4:1 packet: two bytes of state and 32 of samples a channel.
        if (e->formatID == media::kSoundIMA4) d.mBytesPerPacket = 34 * channels;
    }
    return d;
}

// A single-producer, single-consumer queue of samples: the audio thread writes, the main
// thread reads. Fixed size, made before capture starts.
class SampleRing {
  public:
    void reset(size_t capacity) {
        data_.assign(capacity + 1, 0.0f);
        head_.store(0);
        tail_.store(0);
    }
    // Audio thread. Writes what fits; the rest is dropped.
    void push(const float* samples, size_t count) {
        const size_t n = data_.size();
        if (n == 0) return;
        size_t head = head_.load(std::memory_order_relaxed);
        const size_t tail = tail_.load(std::memory_order_acquire);
        const size_t free = (tail + n - head - 1) % n;
        count = std::min(count, free);
        for (size_t i = 0; i < count; ++i) {
            data_[head] = samples[i];
            head = head + 1 == n ? 0 : head + 1;
        }
        head_.store(head, std::memory_order_release);
    }
    // Main thread.
    size_t pop(float* out, size_t most) {
        const size_t n = data_.size();
        if (n == 0) return 0;
        size_t tail = tail_.load(std::memory_order_relaxed);
        const size_t head = head_.load(std::memory_order_acquire);
        size_t count = 0;
        while (tail != head && count < most) {
            out[count++] = data_[tail];
            tail = tail + 1 == n ? 0 : tail + 1;
        }
        tail_.store(tail, std::memory_order_release);
        return count;
    }

  private:
    std::vector<float> data_;
    std::atomic<size_t> head_{0}, tail_{0};
};

// What a channel plays while it previews (or records with play-through): the processed
// sound, first two channels, on the sound output. Its ring is written by the input's audio
// thread and read by the output's.
class Playthrough : public audio::AudioSource {
  public:
    void reset(uint32_t channels, double rate, float gain) {
        (void)channels;  // the first two are played, a single one on both sides
        rate_ = rate;
        gain_.store(gain);
        ring_.reset(static_cast<size_t>(rate) * 2 /* half a second of stereo */);
        scratch_.assign(8192, 0.0f);
    }
    // Input thread.
    void push(const float* interleaved, uint32_t channels, int frames) {
        for (int f = 0; f < frames; ++f) {
            float frame[2];
            frame[0] = interleaved[static_cast<size_t>(f) * channels];
            frame[1] = channels > 1 ? interleaved[static_cast<size_t>(f) * channels + 1] : frame[0];
            ring_.push(frame, 2);
        }
    }
    // Output thread: sound of another rate is not played (no resampling here).
    void render(float* out, int frames, double sampleRate) override {
        if (std::fabs(sampleRate - rate_) > 0.5) return;
        const float g = gain_.load(std::memory_order_relaxed);
        int done = 0;
        while (done < frames) {
            const size_t want = std::min<size_t>(scratch_.size(), static_cast<size_t>(frames - done) * 2);
            const size_t got = ring_.pop(scratch_.data(), want);
            if (got == 0) break;
            for (size_t i = 0; i < got; ++i) out[static_cast<size_t>(done) * 2 + i] += scratch_[i] * g;
            done += static_cast<int>(got / 2);
        }
    }

  private:
    SampleRing ring_;
    std::vector<float> scratch_;
    double rate_ = 44100;
    std::atomic<float> gain_{1.0f};
};

struct Listener {
    uint32_t propClass, propID;
    PropertyListener fn;
    void* context;
};

}  // namespace

struct GrabberChannel::Impl : audio::InputSink {
    GrabberChannel* self = nullptr;
    int32_t usage = 0;
    int32_t playFlags = 0;
    void* refCon = nullptr;
    std::string device;

    // Video.
    std::unique_ptr<CameraSource> camera;
    GrabberRect bounds;
    CameraFrame frame;
    uint32_t compressor = kMotionJPEGCodecType;
    double quality = media::RecordingSpec::kDefaultPictureQuality;
    double frameRate = 0;       // the most pictures a second a recording keeps; 0: all
    double nextPictureAt = 0;   // the earliest camera time of the next kept picture

    // Audio: the record and preview devices and the channel's own settings.
    uint32_t recordDevice = 0;  // in the sound system; 0: none
    uint32_t previewDevice = 0;
    AudioStreamBasicDescription recordFormat = floatFormat(44100, 2);
    // As the recording writer writes it (writtenFormat), at the record device's rate.
    AudioStreamBasicDescription outputFormat = int16Format(44100, 2);
    std::vector<int32_t> channelMap;
    std::vector<uint8_t> layout;        // of the output format ('audo')
    std::vector<uint8_t> recordLayout;  // of the record device ('audr')
    // The output format keeps the record device's rate (as it does until one is chosen).
    bool outputAtRecordRate = true;
    float gains[3] = {1, 1, 1};  // 'audo', 'audr', 'audp'
    std::vector<float> channelGains;  // per device channel ('audr')
    std::vector<float> outputGains;   // per output channel ('audo')
    bool meters[2] = {false, false};  // 'audr', 'audo'
    bool hardPlaythru = false;
    std::vector<uint8_t> cookie;  // of the output format
    std::atomic<SGAudioCallback> preMix{nullptr};
    std::atomic<void*> preMixContext{nullptr};
    std::atomic<bool> inHook{false};  // the audio thread is inside the pre-mix hook
    mutable std::mutex listenersMutex;
    std::vector<Listener> listeners;

    // Audio path, set up before capture starts (main thread), used by the audio thread.
    std::atomic<bool> capturing{false};
    uint32_t pathChannels = 0;
    std::vector<int32_t> pathMap;
    std::vector<float> pathGains;
    std::vector<float> work;  // kMaxAudioFrames per channel
    std::vector<float> interleaved;
    AudioBufferList buffers;
    std::atomic<float> average[kMaxAudioBuffers];
    std::atomic<float> peak[kMaxAudioBuffers];
    std::atomic<bool> metering{false};
    SampleRing ring;
    std::vector<float> drained;  // main thread
    std::unique_ptr<audio::Stream> stream;
    std::vector<float> silence;
    std::shared_ptr<Playthrough> playthrough;  // in the output's mixer while it plays
    std::atomic<bool> playing{false};

    Impl() {
        for (auto& a : average) a.store(kNoLevel);
        for (auto& p : peak) p.store(kNoLevel);
    }
    void input(const float* const* channels, int channelCount, int frames, double sampleTime) override {
        self->grabber().deliverAudio(self, channels, channelCount, frames, sampleTime);
    }
};

namespace {

// The output format after a change of the record device or its rate: at the device's rate
// unless a rate of its own was chosen (the sound is resampled then); 16-bit linear PCM where
// its encoding cannot take the rate.
void followRecordRate(GrabberChannel::Impl& m) {
    const double rate = m.outputAtRecordRate ? m.recordFormat.mSampleRate : m.outputFormat.mSampleRate;
    const uint32_t channels = m.outputFormat.mChannelsPerFrame;
    AudioStreamBasicDescription d = writtenFormat(m.outputFormat, rate, channels);
    if (d.mChannelsPerFrame == 0) d = writtenFormat(int16Format(rate, channels), rate, channels);
    m.outputFormat = d;
}

}  // namespace

GrabberChannel::GrabberChannel(Grabber& grabber, uint32_t type)
    : grabber_(&grabber), type_(type), impl_(std::make_unique<Impl>()) {
    impl_->self = this;
}

GrabberChannel::~GrabberChannel() {
    if (impl_->stream) impl_->stream->stop();
    if (impl_->playthrough) audio::AudioOutput::shared().mixer().remove(impl_->playthrough.get());
}

// [settings bytes] -----------------------------------------------------------------------

namespace {

constexpr char kMagic[4] = {'X', 'S', 'G', 'S'};

class Bytes {
  public:
    void u8(uint8_t v) { b_.push_back(v); }
    void u16(uint16_t v) {
        u8(static_cast<uint8_t>(v >> 8));
        u8(static_cast<uint8_t>(v));
    }
    void u32(uint32_t v) {
        u16(static_cast<uint16_t>(v >> 16));
        u16(static_cast<uint16_t>(v));
    }
    void f32(float v) {
        uint32_t u;
        std::memcpy(&u, &v, 4);
        u32(u);
    }
    void f64(double v) {
        uint64_t u;
        std::memcpy(&u, &v, 8);
        u32(static_cast<uint32_t>(u >> 32));
        u32(static_cast<uint32_t>(u));
    }
    void text(const std::string& s) {
        u32(static_cast<uint32_t>(s.size()));
        b_.insert(b_.end(), s.begin(), s.end());
    }
    void block(const std::vector<uint8_t>& v) {
        u32(static_cast<uint32_t>(v.size()));
        b_.insert(b_.end(), v.begin(), v.end());
    }
    std::vector<uint8_t>& data() { return b_; }

  private:
    std::vector<uint8_t> b_;
};

class Reader {
  public:
    Reader(const uint8_t* p, size_t n) : p_(p), n_(n) {}
    bool ok() const { return ok_; }
    bool atEnd() const { return at_ == n_; }
    uint8_t u8() {
        if (at_ + 1 > n_) return fail<uint8_t>();
        return p_[at_++];
    }
    uint16_t u16() {
        const uint16_t hi = u8();
        return static_cast<uint16_t>((hi << 8) | u8());
    }
    uint32_t u32() {
        const uint32_t hi = u16();
        return (hi << 16) | u16();
    }
    float f32() {
        const uint32_t u = u32();
        float v;
        std::memcpy(&v, &u, 4);
        return v;
    }
    double f64() {
        const uint64_t hi = u32();
        const uint64_t u = (hi << 32) | u32();
        double v;
        std::memcpy(&v, &u, 8);
        return v;
    }
    std::string text() {
        const uint32_t size = u32();
        if (!ok_ || size > n_ - at_) return fail<std::string>();
        std::string s(reinterpret_cast<const char*>(p_ + at_), size);
        at_ += size;
        return s;
    }
    std::vector<uint8_t> block() {
        const uint32_t size = u32();
        if (!ok_ || size > n_ - at_) return fail<std::vector<uint8_t>>();
        std::vector<uint8_t> v(p_ + at_, p_ + at_ + size);
        at_ += size;
        return v;
    }

  private:
    template <class T>
    T fail() {
        ok_ = false;
        at_ = n_;
        return T{};
    }
    const uint8_t* p_;
    size_t n_;
    size_t at_ = 0;
    bool ok_ = true;
};

uint32_t checkSum(const uint8_t* p, size_t n) {
    uint32_t h = 2166136261u;  // FNV-1a
    for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 16777619u;
    return h;
}

}  // namespace

std::vector<uint8_t> GrabberSettings::toBytes() const {
    Bytes b;
    for (char c : kMagic) b.u8(static_cast<uint8_t>(c));
    b.u16(version);
    b.u32(static_cast<uint32_t>(channels.size()));
    for (const auto& c : channels) {
        b.u32(c.type);
        b.u32(static_cast<uint32_t>(c.usage));
        b.u32(static_cast<uint32_t>(c.playFlags));
        b.text(c.device);
        b.block(c.block);
    }
    b.u32(checkSum(b.data().data(), b.data().size()));
    return std::move(b.data());
}

std::optional<GrabberSettings> GrabberSettings::fromBytes(const uint8_t* bytes, size_t size) {
    if (!bytes || size < 14 || std::memcmp(bytes, kMagic, 4) != 0) return std::nullopt;
    Reader sum(bytes + size - 4, 4);
    if (sum.u32() != checkSum(bytes, size - 4)) return std::nullopt;
    Reader r(bytes + 4, size - 8);
    GrabberSettings s;
    s.version = r.u16();
    if (s.version < kVersion1 || s.version > kCurrentVersion) return std::nullopt;
    const uint32_t count = r.u32();
    for (uint32_t i = 0; i < count && r.ok(); ++i) {
        Channel c;
        c.type = r.u32();
        c.usage = static_cast<int32_t>(r.u32());
        c.playFlags = static_cast<int32_t>(r.u32());
        c.device = r.text();
        c.block = r.block();
        s.channels.push_back(std::move(c));
    }
    if (!r.ok() || !r.atEnd()) return std::nullopt;
    return s;
}

// [channels] -----------------------------------------------------------------------------

namespace {

std::string defaultCamera() {
    const auto devices = cameraDevices();
    for (const auto& d : devices)
        if (!d.path.empty()) return d.name;
    return kTestPatternName;
}

}  // namespace

Grabber::Grabber() = default;

Grabber::~Grabber() {
    stop();
    channels_.clear();
}

ComponentResult Grabber::initialize() {
    initialized_ = true;
    return noErr;
}

GrabberChannel* Grabber::find(GrabberChannel* c) const {
    for (const auto& p : channels_)
        if (p.get() == c) return c;
    return nullptr;
}

ComponentResult Grabber::newChannel(uint32_t type, GrabberChannel*& out) {
    out = nullptr;
    if (!initialized_) return badComponentType;
    if (running_) return cantDoThatInCurrentMode;
    std::unique_ptr<GrabberChannel> c(new GrabberChannel(*this, type));
    GrabberChannel::Impl& m = c->impl();
    if (type == VideoMediaType) {
        m.device = defaultCamera();
        m.camera = openCamera(m.device);
        if (!m.camera) return noDeviceForChannel;
        m.bounds = {0, 0, m.camera->width(), m.camera->height()};
    } else if (isAudioType(type)) {
        auto& system = audio::audioSystem();
        m.recordDevice = system.defaultDevice(true);
        m.previewDevice = system.defaultDevice(false);
        for (const auto& d : system.devices())
            if (d.id == m.recordDevice) {
                m.recordFormat = floatFormat(d.nominalRate, static_cast<uint32_t>(std::max(1, d.inputChannels)));
                m.device = d.name;
            }
        m.outputFormat =
            writtenFormat(int16Format(m.recordFormat.mSampleRate, m.recordFormat.mChannelsPerFrame),
                          m.recordFormat.mSampleRate, m.recordFormat.mChannelsPerFrame);
    }
    out = c.get();
    channels_.push_back(std::move(c));
    return noErr;
}

ComponentResult Grabber::disposeChannel(GrabberChannel* channel) {
    for (auto it = channels_.begin(); it != channels_.end(); ++it)
        if (it->get() == channel) {
            // A running channel is stopped first: its input delivers nothing more, its
            // pictures and sound are no longer asked for.
            auto& m = channel->impl();
            if (m.stream) {
                m.stream->stop();
                m.stream.reset();
            }
            m.capturing.store(false, std::memory_order_release);
            if (m.camera) m.camera->stop();
            channels_.erase(it);
            return noErr;
        }
    return badSGChannel;
}

ComponentResult Grabber::getIndChannel(int index, GrabberChannel*& out, uint32_t* type) const {
    out = nullptr;
    if (index < 1 || static_cast<size_t>(index) > channels_.size()) return badSGChannel;
    out = channels_[static_cast<size_t>(index - 1)].get();
    if (type) *type = out->type();
    return noErr;
}

#define XELO_CHANNEL_OR_FAIL(c) \
    if (!find(c)) return badSGChannel

ComponentResult Grabber::setChannelUsage(GrabberChannel* c, int32_t usage) {
    XELO_CHANNEL_OR_FAIL(c);
    c->impl().usage = usage;
    return noErr;
}
ComponentResult Grabber::getChannelUsage(GrabberChannel* c, int32_t& usage) const {
    XELO_CHANNEL_OR_FAIL(c);
    usage = c->impl().usage;
    return noErr;
}
ComponentResult Grabber::setChannelPlayFlags(GrabberChannel* c, int32_t flags) {
    XELO_CHANNEL_OR_FAIL(c);
    c->impl().playFlags = flags;
    return noErr;
}
ComponentResult Grabber::getChannelPlayFlags(GrabberChannel* c, int32_t& flags) const {
    XELO_CHANNEL_OR_FAIL(c);
    flags = c->impl().playFlags;
    return noErr;
}
ComponentResult Grabber::setChannelRefCon(GrabberChannel* c, void* refCon) {
    XELO_CHANNEL_OR_FAIL(c);
    c->impl().refCon = refCon;
    return noErr;
}
ComponentResult Grabber::getChannelRefCon(GrabberChannel* c, void*& refCon) const {
    XELO_CHANNEL_OR_FAIL(c);
    refCon = c->impl().refCon;
    return noErr;
}

// [video] --------------------------------------------------------------------------------

ComponentResult Grabber::setChannelDevice(GrabberChannel* c, const std::string& nameOrPath) {
    XELO_CHANNEL_OR_FAIL(c);
    if (c->type() != VideoMediaType) return paramErr;
    if (running_) return cantDoThatInCurrentMode;
    auto camera = openCamera(nameOrPath);
    if (!camera) return noDeviceForChannel;
    c->impl().camera = std::move(camera);
    c->impl().device = nameOrPath;
    return noErr;
}

ComponentResult Grabber::getSrcVideoBounds(GrabberChannel* c, GrabberRect& r) const {
    XELO_CHANNEL_OR_FAIL(c);
    const auto& m = c->impl();
    if (c->type() != VideoMediaType || !m.camera) return noDeviceForChannel;
    r = {0, 0, m.camera->width(), m.camera->height()};
    return noErr;
}

ComponentResult Grabber::setChannelBounds(GrabberChannel* c, const GrabberRect& r) {
    XELO_CHANNEL_OR_FAIL(c);
    if (r.right < r.left || r.bottom < r.top) return paramErr;
    c->impl().bounds = r;
    return noErr;
}

ComponentResult Grabber::getChannelBounds(GrabberChannel* c, GrabberRect& r) const {
    XELO_CHANNEL_OR_FAIL(c);
    r = c->impl().bounds;
    return noErr;
}

ComponentResult Grabber::getChannelTimeScale(GrabberChannel* c, int32_t& scale) const {
    XELO_CHANNEL_OR_FAIL(c);
    scale = 600;
    return noErr;
}

ComponentResult Grabber::getChannelSampleDescription(GrabberChannel* c, SampleDescription& d) const {
    XELO_CHANNEL_OR_FAIL(c);
    const auto& m = c->impl();
    if (c->type() != VideoMediaType || !m.camera) return noDeviceForChannel;
    d = {};
    d.codecType = media::pictureCodecType(m.camera->format());
    d.width = m.camera->width();
    d.height = m.camera->height();
    // Cameras with square pixels: the display size is the stored size.
    d.displayWidth = d.width;
    d.displayHeight = d.height;
    return noErr;
}

ComponentResult Grabber::getChannelDeviceList(GrabberChannel* c, uint32_t flags, SGDeviceList& list) const {
    XELO_CHANNEL_OR_FAIL(c);
    if (c->type() != VideoMediaType) return paramErr;
    list = {};
    const auto& m = c->impl();
    for (const auto& d : cameraDevices()) {
        SGDeviceName e{d.name, sgDeviceNameFlagShowInputsAsDevices, {}};
        if (flags & sgDeviceListIncludeInputs) e.inputs.push_back(d.name);
        if (d.name == m.device || (!d.path.empty() && d.path == m.device))
            list.selectedIndex = static_cast<int>(list.entries.size());
        list.entries.push_back(std::move(e));
    }
    if (!m.device.empty() && m.device[0] == '/' && m.device.rfind("/dev/", 0) != 0) {  // a movie file
        list.selectedIndex = static_cast<int>(list.entries.size());
        list.entries.push_back({m.device, sgDeviceNameFlagShowInputsAsDevices, {m.device}});
    }
    return noErr;
}

ComponentResult Grabber::getChannelDeviceAndInputNames(GrabberChannel* c, std::string* device, std::string* input,
                                                       int* inputIndex) const {
    XELO_CHANNEL_OR_FAIL(c);
    if (device) *device = c->impl().device;
    if (input) *input = c->impl().device;
    if (inputIndex) *inputIndex = 0;
    return noErr;
}

ComponentResult Grabber::setDataProc(SGDataProc proc, void* refCon) {
    dataProc_ = proc;
    dataRefCon_ = refCon;
    return noErr;
}

ComponentResult Grabber::setVideoCompressor(GrabberChannel* c, uint32_t compressorType, double quality) {
    XELO_CHANNEL_OR_FAIL(c);
    if (c->type() != VideoMediaType) return paramErr;
    if (compressorType != kMotionJPEGCodecType && compressorType != kMPEG4VisualCodecType) return paramErr;
    if (!std::isfinite(quality) || quality < 0 || quality > 1) return paramErr;
    if (running_) return cantDoThatInCurrentMode;
    c->impl().compressor = compressorType;
    c->impl().quality = quality;
    return noErr;
}

ComponentResult Grabber::getVideoCompressor(GrabberChannel* c, uint32_t& compressorType, double& quality) const {
    XELO_CHANNEL_OR_FAIL(c);
    if (c->type() != VideoMediaType) return paramErr;
    compressorType = c->impl().compressor;
    quality = c->impl().quality;
    return noErr;
}

ComponentResult Grabber::setFrameRate(GrabberChannel* c, double framesPerSecond) {
    XELO_CHANNEL_OR_FAIL(c);
    if (c->type() != VideoMediaType) return paramErr;
    if (!std::isfinite(framesPerSecond) || framesPerSecond < 0 || framesPerSecond > 240) return paramErr;
    if (running_) return cantDoThatInCurrentMode;
    c->impl().frameRate = framesPerSecond;
    return noErr;
}

ComponentResult Grabber::getFrameRate(GrabberChannel* c, double& framesPerSecond) const {
    XELO_CHANNEL_OR_FAIL(c);
    if (c->type() != VideoMediaType) return paramErr;
    framesPerSecond = c->impl().frameRate;
    return noErr;
}

// [audio properties] ---------------------------------------------------------------------

int32_t currentProcessID() { return static_cast<int32_t>(::getpid()); }

namespace {

struct PropertyEntry {
    uint32_t propClass, propID;
    bool notifies;
};
constexpr uint32_t audo = kQTPropertyClass_SGAudio, audr = kQTPropertyClass_SGAudioRecordDevice,
                   audp = kQTPropertyClass_SGAudioPreviewDevice;
constexpr PropertyEntry kProperties[] = {
    {audo, kQTSGAudioPropertyID_DeviceListWithAttributes, true},
    {audo, kQTSGAudioPropertyID_StreamFormat, true},
    {audo, kQTSGAudioPropertyID_PreMixCallback, false},
    {audo, kQTSGAudioPropertyID_PreMixCallbackFormat, false},
    {audo, kQTSGAudioPropertyID_MasterGain, false},
    {audo, kQTSGAudioPropertyID_LevelMetersEnabled, false},
    {audo, kQTSGAudioPropertyID_ChannelLayout, false},
    {audo, kQTSGAudioPropertyID_ChannelSettings, false},
    {audo, kQTSGAudioPropertyID_PerChannelGain, false},
    {audo, kQTSGAudioPropertyID_MagicCookie, false},
    {audr, kQTSGAudioPropertyID_HardwarePlaythruEnabled, false},
    {audr, kQTSGAudioPropertyID_DeviceUID, false},
    {audr, kQTSGAudioPropertyID_DeviceAttributes, false},
    {audr, kQTSGAudioPropertyID_StreamFormat, true},
    {audr, kQTSGAudioPropertyID_DeviceAlive, true},
    {audr, kQTSGAudioPropertyID_StreamFormatList, true},
    {audr, kQTSGAudioPropertyID_InputSelection, true},
    {audr, kQTSGAudioPropertyID_InputListWithAttributes, true},
    {audr, kQTSGAudioPropertyID_DeviceInUse, true},
    {audr, kQTSGAudioPropertyID_DeviceHogged, true},
    {audr, kQTSGAudioPropertyID_ChannelMap, false},
    {audr, kQTSGAudioPropertyID_ChannelLayout, false},
    {audr, kQTSGAudioPropertyID_MasterGain, false},
    {audr, kQTSGAudioPropertyID_PerChannelGain, false},
    {audr, kQTSGAudioPropertyID_LevelMetersEnabled, false},
    {audr, kQTSGAudioPropertyID_AveragePowerLevels, false},
    {audr, kQTSGAudioPropertyID_PeakHoldLevels, false},
    {audp, kQTSGAudioPropertyID_DeviceUID, false},
    {audp, kQTSGAudioPropertyID_StreamFormat, true},
    {audp, kQTSGAudioPropertyID_DeviceAlive, true},
    {audp, kQTSGAudioPropertyID_StreamFormatList, true},
    {audp, kQTSGAudioPropertyID_OutputSelection, true},
    {audp, kQTSGAudioPropertyID_OutputListWithAttributes, true},
    {audp, kQTSGAudioPropertyID_DeviceInUse, true},
    {audp, kQTSGAudioPropertyID_DeviceHogged, true},
    {audp, kQTSGAudioPropertyID_MasterGain, false},
};

const PropertyEntry* lookUp(uint32_t propClass, uint32_t propID) {
    for (const auto& e : kProperties)
        if (e.propClass == propClass && e.propID == propID) return &e;
    return nullptr;
}

AudioDeviceList deviceList() {
    AudioDeviceList list;
    for (const auto& d : audio::audioSystem().devices()) {
        AudioDeviceAttributes a;
        a.uid = std::to_string(d.id);
        a.name = d.name;
        a.canRecord = d.inputChannels > 0;
        a.canPreview = d.outputChannels > 0;
        a.inputChannels = d.inputChannels;
        a.nominalRate = d.nominalRate;
        list.push_back(std::move(a));
    }
    return list;
}

template <class T>
ComponentResult copyOut(const T& value, size_t size, void* out, size_t* used) {
    if (size < sizeof(T) || !out) return kAudioPropertyBadSize;
    *static_cast<T*>(out) = value;
    if (used) *used = sizeof(T);
    return noErr;
}

template <class T>
ComponentResult copyOutArray(const std::vector<T>& values, size_t size, void* out, size_t* used) {
    const size_t bytes = values.size() * sizeof(T);
    if (size < bytes || (!out && bytes)) return kAudioPropertyBadSize;
    if (bytes) std::memcpy(out, values.data(), bytes);
    if (used) *used = bytes;
    return noErr;
}

int gainIndex(uint32_t propClass) { return propClass == audo ? 0 : propClass == audr ? 1 : 2; }

}  // namespace

ComponentResult Grabber::getComponentProperty(GrabberChannel* c, uint32_t propClass, uint32_t propID, size_t size,
                                              void* out, size_t* used) const {
    XELO_CHANNEL_OR_FAIL(c);
    if (!isAudioType(c->type())) return kAudioPropertyUnknown;
    const auto& m = c->impl();
    if (propClass == kComponentPropertyClassPropertyInfo && propID == kComponentPropertyInfoList) {
        std::vector<ComponentPropertyInfo> infos;
        for (const auto& e : kProperties) {
            ComponentPropertyInfo info;
            info.propClass = e.propClass;
            info.propID = e.propID;
            getComponentPropertyInfo(c, e.propClass, e.propID, &info.propType, nullptr, &info.propFlags);
            size_t s = 0;
            getComponentPropertyInfo(c, e.propClass, e.propID, nullptr, &s, nullptr);
            info.propSize = static_cast<uint32_t>(s);
            infos.push_back(info);
        }
        return copyOut(infos, size, out, used);
    }
    if (!lookUp(propClass, propID)) return kAudioPropertyUnknown;
    const AudioDeviceList devices = deviceList();
    auto deviceOf = [&](uint32_t id) {
        for (const auto& d : devices)
            if (d.uid == std::to_string(id)) return d;
        return AudioDeviceAttributes{};
    };
    switch (propID) {
        case kQTSGAudioPropertyID_DeviceListWithAttributes: return copyOut(devices, size, out, used);
        case kQTSGAudioPropertyID_DeviceAttributes: return copyOut(deviceOf(m.recordDevice), size, out, used);
        case kQTSGAudioPropertyID_DeviceUID:
            return copyOut(std::string(propClass == audr ? (m.recordDevice ? std::to_string(m.recordDevice) : "")
                                                         : (m.previewDevice ? std::to_string(m.previewDevice) : "")),
                           size, out, used);
        case kQTSGAudioPropertyID_StreamFormat:
            if (propClass == audo) return copyOut(m.outputFormat, size, out, used);
            if (propClass == audr) return copyOut(m.recordFormat, size, out, used);
            return copyOut(floatFormat(audio::kDefaultSampleRate, audio::kOutputChannels), size, out, used);
        case kQTSGAudioPropertyID_StreamFormatList:
            return copyOutArray(std::vector<AudioStreamBasicDescription>{m.recordFormat}, size, out, used);
        case kQTSGAudioPropertyID_PreMixCallback:
            return copyOut(SGAudioCallbackStruct{m.preMix.load(), m.preMixContext.load()}, size, out, used);
        case kQTSGAudioPropertyID_PreMixCallbackFormat: {
            const auto channels = static_cast<uint32_t>(m.channelMap.empty() ? m.recordFormat.mChannelsPerFrame
                                                                             : m.channelMap.size());
            return copyOut(floatFormat(m.recordFormat.mSampleRate, channels), size, out, used);
        }
        case kQTSGAudioPropertyID_ChannelMap: return copyOutArray(m.channelMap, size, out, used);
        case kQTSGAudioPropertyID_ChannelLayout:
            return copyOutArray(propClass == audr ? m.recordLayout : m.layout, size, out, used);
        case kQTSGAudioPropertyID_MasterGain: return copyOut(m.gains[gainIndex(propClass)], size, out, used);
        case kQTSGAudioPropertyID_PerChannelGain: {
            const bool device = propClass == audr;
            const std::vector<float>& stored = device ? m.channelGains : m.outputGains;
            std::vector<float> g(device ? m.recordFormat.mChannelsPerFrame
                                        : (m.channelMap.empty() ? m.recordFormat.mChannelsPerFrame : m.channelMap.size()),
                                 1.0f);
            for (size_t i = 0; i < g.size() && i < stored.size(); ++i) g[i] = stored[i];
            return copyOutArray(g, size, out, used);
        }
        case kQTSGAudioPropertyID_LevelMetersEnabled:
            return copyOut(static_cast<uint8_t>(m.meters[propClass == audr ? 0 : 1]), size, out, used);
        case kQTSGAudioPropertyID_AveragePowerLevels:
        case kQTSGAudioPropertyID_PeakHoldLevels: {
            const size_t n = m.channelMap.empty() ? m.recordFormat.mChannelsPerFrame : m.channelMap.size();
            std::vector<float> levels(std::min<size_t>(n, kMaxAudioBuffers));
            for (size_t i = 0; i < levels.size(); ++i)
                levels[i] = (propID == kQTSGAudioPropertyID_PeakHoldLevels ? m.peak[i] : m.average[i]).load();
            return copyOutArray(levels, size, out, used);
        }
        case kQTSGAudioPropertyID_ChannelSettings: {
            std::vector<uint8_t> block;
            if (const ComponentResult err = getChannelSettings(c, block)) return err;
            return copyOut(block, size, out, used);
        }
        case kQTSGAudioPropertyID_MagicCookie: return copyOutArray(m.cookie, size, out, used);
        case kQTSGAudioPropertyID_HardwarePlaythruEnabled:
            return copyOut(static_cast<uint8_t>(m.hardPlaythru), size, out, used);
        case kQTSGAudioPropertyID_DeviceAlive: return copyOut(uint32_t{1}, size, out, used);
        case kQTSGAudioPropertyID_DeviceHogged: return copyOut(int32_t{-1}, size, out, used);
        case kQTSGAudioPropertyID_DeviceInUse: return copyOut(uint32_t{m.capturing.load() ? 1u : 0u}, size, out, used);
        case kQTSGAudioPropertyID_InputSelection:
        case kQTSGAudioPropertyID_OutputSelection: return copyOut(uint32_t{0}, size, out, used);
        case kQTSGAudioPropertyID_InputListWithAttributes:
        case kQTSGAudioPropertyID_OutputListWithAttributes: return copyOut(AudioDeviceList{}, size, out, used);
        default: return kAudioPropertyUnknown;
    }
}

ComponentResult Grabber::getComponentPropertyInfo(GrabberChannel* c, uint32_t propClass, uint32_t propID,
                                                  uint32_t* type, size_t* size, uint32_t* flags) const {
    XELO_CHANNEL_OR_FAIL(c);
    if (!isAudioType(c->type())) return kAudioPropertyUnknown;
    const auto& m = c->impl();
    const bool list = propClass == kComponentPropertyClassPropertyInfo && propID == kComponentPropertyInfoList;
    const PropertyEntry* e = lookUp(propClass, propID);
    if (!list && !e) return kAudioPropertyUnknown;
    size_t s = 0;
    bool writable = false;
    const size_t channels = m.channelMap.empty() ? m.recordFormat.mChannelsPerFrame : m.channelMap.size();
    switch (list ? 0u : propID) {
        case 0: s = sizeof(std::vector<ComponentPropertyInfo>); break;
        case kQTSGAudioPropertyID_DeviceListWithAttributes:
        case kQTSGAudioPropertyID_InputListWithAttributes:
        case kQTSGAudioPropertyID_OutputListWithAttributes: s = sizeof(AudioDeviceList); break;
        case kQTSGAudioPropertyID_DeviceAttributes: s = sizeof(AudioDeviceAttributes); break;
        case kQTSGAudioPropertyID_DeviceUID: s = sizeof(std::string), writable = true; break;
        case kQTSGAudioPropertyID_StreamFormat: s = 40, writable = propClass != audp; break;
        case kQTSGAudioPropertyID_StreamFormatList: s = 40; break;
        case kQTSGAudioPropertyID_PreMixCallback: s = sizeof(SGAudioCallbackStruct), writable = true; break;
        case kQTSGAudioPropertyID_PreMixCallbackFormat: s = 40; break;
        case kQTSGAudioPropertyID_ChannelMap: s = 4 * m.channelMap.size(), writable = true; break;
        case kQTSGAudioPropertyID_ChannelLayout:
            s = (propClass == audr ? m.recordLayout : m.layout).size(), writable = true;
            break;
        case kQTSGAudioPropertyID_MasterGain: s = 4, writable = true; break;
        case kQTSGAudioPropertyID_PerChannelGain:
            s = 4 * (propClass == audr ? m.recordFormat.mChannelsPerFrame : channels), writable = true;
            break;
        case kQTSGAudioPropertyID_LevelMetersEnabled: s = 1, writable = true; break;
        case kQTSGAudioPropertyID_ChannelSettings: s = sizeof(std::vector<uint8_t>), writable = true; break;
        case kQTSGAudioPropertyID_MagicCookie: s = m.cookie.size(), writable = true; break;
        case kQTSGAudioPropertyID_HardwarePlaythruEnabled: s = 1, writable = true; break;
        case kQTSGAudioPropertyID_AveragePowerLevels:
        case kQTSGAudioPropertyID_PeakHoldLevels: s = 4 * std::min<size_t>(channels, kMaxAudioBuffers); break;
        default: s = 4; break;
    }
    if (type) *type = 0;
    if (size) *size = s;
    if (flags)
        *flags = kComponentPropertyFlagCanGetNow | (writable ? kComponentPropertyFlagCanSetNow : 0) |
                 (e && e->notifies ? kComponentPropertyFlagWillNotifyListeners : 0);
    return noErr;
}

ComponentResult Grabber::setComponentProperty(GrabberChannel* c, uint32_t propClass, uint32_t propID, size_t size,
                                              const void* value) {
    XELO_CHANNEL_OR_FAIL(c);
    if (!isAudioType(c->type())) return kAudioPropertyUnknown;
    if (!lookUp(propClass, propID)) return kAudioPropertyUnknown;
    auto& m = c->impl();
    if (!value && size) return paramErr;
    switch (propID) {
        case kQTSGAudioPropertyID_DeviceUID: {
            if (size != sizeof(std::string)) return kAudioPropertyBadSize;
            if (running_) return cantDoThatInCurrentMode;
            const auto& uid = *static_cast<const std::string*>(value);
            for (const auto& d : audio::audioSystem().devices()) {
                if (std::to_string(d.id) != uid) continue;
                if (propClass == audp) {
                    m.previewDevice = d.id;
                    return noErr;
                }
                if (d.inputChannels <= 0) return paramErr;
                m.recordDevice = d.id;
                m.device = d.name;
                m.recordFormat = floatFormat(d.nominalRate, static_cast<uint32_t>(d.inputChannels));
                followRecordRate(m);
                for (auto& ch : m.channelMap) ch = std::min(ch, d.inputChannels - 1);
                reportPropertyChange(c, audr, kQTSGAudioPropertyID_StreamFormat);
                return noErr;
            }
            return paramErr;
        }
        case kQTSGAudioPropertyID_StreamFormat: {
            if (size != 40) return kAudioPropertyBadSize;
            if (propClass == audp) return kAudioPropertyReadOnly;
            if (running_) return cantDoThatInCurrentMode;
            const auto& f = *static_cast<const AudioStreamBasicDescription*>(value);
            if (f.mChannelsPerFrame == 0 || !(f.mSampleRate > 0)) return paramErr;
            if (propClass == audo) {
                // The movie's sound in an encoding the writer has, at any rate it takes (sound
                // captured at another rate is resampled), with any number of channels it takes
                // (the captured ones are fitted to them).
                if (f.mSampleRate < kLowestRate || f.mSampleRate > kHighestRate) return paramErr;
                const AudioStreamBasicDescription written = writtenFormat(f, f.mSampleRate, f.mChannelsPerFrame);
                if (written.mChannelsPerFrame == 0) return paramErr;
                m.outputFormat = written;
                m.outputAtRecordRate = std::fabs(f.mSampleRate - m.recordFormat.mSampleRate) <= 0.5;
                if (m.outputAtRecordRate) m.outputFormat.mSampleRate = m.recordFormat.mSampleRate;
            } else {
                if (f.mFormatID != kAudioFormatLinearPCM) return paramErr;
                m.recordFormat.mSampleRate = f.mSampleRate;
                followRecordRate(m);
            }
            reportPropertyChange(c, propClass, propID);
            return noErr;
        }
        case kQTSGAudioPropertyID_PreMixCallback: {
            if (size != sizeof(SGAudioCallbackStruct)) return kAudioPropertyBadSize;
            const auto& cb = *static_cast<const SGAudioCallbackStruct*>(value);
            if (cb.inputProc) {
                m.preMixContext.store(cb.inputProcRefCon, std::memory_order_release);
                m.preMix.store(cb.inputProc, std::memory_order_release);
            } else {
                m.preMix.store(nullptr, std::memory_order_seq_cst);
                m.preMixContext.store(nullptr, std::memory_order_release);
            }
            // Once this returns the hook set before is no longer running (its owner may go).
            for (int i = 0; i < 2000 && m.inHook.load(std::memory_order_seq_cst); ++i)
                std::this_thread::sleep_for(std::chrono::microseconds(100));
            return noErr;
        }
        case kQTSGAudioPropertyID_ChannelMap: {
            if (size % 4 || size / 4 > kMaxAudioBuffers) return kAudioPropertyBadSize;
            if (running_) return cantDoThatInCurrentMode;
            std::vector<int32_t> map(size / 4);
            if (size) std::memcpy(map.data(), value, size);
            for (int32_t ch : map)
                if (ch < 0 || ch >= static_cast<int32_t>(m.recordFormat.mChannelsPerFrame)) return paramErr;
            // The output format stays: the captured channels are fitted to its channels when
            // written (the settings panel makes it follow the map until the user chooses one).
            m.channelMap = std::move(map);
            return noErr;
        }
        case kQTSGAudioPropertyID_ChannelLayout: {
            const auto* p = static_cast<const uint8_t*>(value);
            if (size > kMaxLayoutBytes) return kAudioPropertyBadSize;
            (propClass == audr ? m.recordLayout : m.layout).assign(p, p + size);
            return noErr;
        }
        case kQTSGAudioPropertyID_MasterGain:
            if (size != 4) return kAudioPropertyBadSize;
            m.gains[gainIndex(propClass)] = std::max(0.0f, *static_cast<const float*>(value));
            return noErr;
        case kQTSGAudioPropertyID_PerChannelGain: {
            if (size % 4) return kAudioPropertyBadSize;
            const auto* g = static_cast<const float*>(value);
            (propClass == audr ? m.channelGains : m.outputGains).assign(g, g + size / 4);
            return noErr;
        }
        case kQTSGAudioPropertyID_LevelMetersEnabled:
            if (size != 1) return kAudioPropertyBadSize;
            m.meters[propClass == audr ? 0 : 1] = *static_cast<const uint8_t*>(value) != 0;
            m.metering.store(m.meters[0] || m.meters[1], std::memory_order_relaxed);
            return noErr;
        case kQTSGAudioPropertyID_ChannelSettings:
            if (size != sizeof(std::vector<uint8_t>)) return kAudioPropertyBadSize;
            return setChannelSettings(c, *static_cast<const std::vector<uint8_t>*>(value));
        case kQTSGAudioPropertyID_MagicCookie: {
            const auto* p = static_cast<const uint8_t*>(value);
            m.cookie.assign(p, p + size);
            return noErr;
        }
        case kQTSGAudioPropertyID_HardwarePlaythruEnabled:
            if (size != 1) return kAudioPropertyBadSize;
            // No sound system here routes an input to an output in the device itself.
            if (*static_cast<const uint8_t*>(value) != 0) return paramErr;
            m.hardPlaythru = false;
            return noErr;
        default: return kAudioPropertyReadOnly;
    }
}

ComponentResult Grabber::addComponentPropertyListener(GrabberChannel* c, uint32_t propClass, uint32_t propID,
                                                      PropertyListener listener, void* context) {
    XELO_CHANNEL_OR_FAIL(c);
    const PropertyEntry* e = lookUp(propClass, propID);
    if (!listener || !e || !e->notifies) return kAudioPropertyUnknown;
    auto& m = c->impl();
    std::lock_guard lock(m.listenersMutex);
    m.listeners.push_back({propClass, propID, listener, context});
    return noErr;
}

ComponentResult Grabber::removeComponentPropertyListener(GrabberChannel* c, uint32_t propClass, uint32_t propID,
                                                         PropertyListener listener, void* context) {
    XELO_CHANNEL_OR_FAIL(c);
    auto& m = c->impl();
    std::lock_guard lock(m.listenersMutex);
    std::erase_if(m.listeners, [&](const Listener& l) {
        return l.propClass == propClass && l.propID == propID && l.fn == listener && l.context == context;
    });
    return noErr;
}

void Grabber::reportPropertyChange(GrabberChannel* c, uint32_t propClass, uint32_t propID) {
    if (!find(c)) return;
    std::vector<Listener> hit;
    {
        std::lock_guard lock(c->impl().listenersMutex);
        for (const auto& l : c->impl().listeners)
            if (l.propClass == propClass && l.propID == propID) hit.push_back(l);
    }
    for (const auto& l : hit) l.fn(c, propClass, propID, l.context);
}

// [audio path] ---------------------------------------------------------------------------

void Grabber::deliverAudio(GrabberChannel* c, const float* const* deviceChannels, int channelCount, int frames,
                           double sampleTime) {
    auto& m = c->impl();
    if (!m.capturing.load(std::memory_order_acquire) || frames <= 0) return;
    frames = std::min(frames, kMaxAudioFrames);
    const uint32_t n = m.pathChannels;
    for (uint32_t i = 0; i < n; ++i) {
        const int32_t from = m.pathMap[i];
        float* to = &m.work[static_cast<size_t>(i) * kMaxAudioFrames];
        const float* src = from < channelCount && deviceChannels[from] ? deviceChannels[from] : m.silence.data();
        const float g = m.pathGains[i];
        for (int f = 0; f < frames; ++f) to[f] = src[f] * g;
        m.buffers.mBuffers[i].mNumberChannels = 1;
        m.buffers.mBuffers[i].mDataByteSize = static_cast<uint32_t>(frames) * 4;
        m.buffers.mBuffers[i].mData = to;
    }
    m.buffers.mNumberBuffers = n;
    m.inHook.store(true, std::memory_order_seq_cst);
    if (SGAudioCallback hook = m.preMix.load(std::memory_order_seq_cst)) {
        uint32_t flags = 0;
        uint32_t count = static_cast<uint32_t>(frames);
        AudioTimeStamp ts{sampleTime};
        hook(c, m.preMixContext.load(std::memory_order_acquire), &flags, &ts, &count, &m.buffers, nullptr);
    }
    m.inHook.store(false, std::memory_order_seq_cst);
    const bool metering = m.metering.load(std::memory_order_relaxed);
    for (uint32_t i = 0; i < n; ++i) {
        const auto* s = static_cast<const float*>(m.buffers.mBuffers[i].mData);
        if (metering) {
            double sum = 0;
            float most = 0;
            for (int f = 0; f < frames; ++f) {
                sum += static_cast<double>(s[f]) * s[f];
                most = std::max(most, std::fabs(s[f]));
            }
            const float avg = sum > 0 ? static_cast<float>(10 * std::log10(sum / frames)) : kNoLevel;
            const float pk = most > 0 ? 20 * std::log10(most) : kNoLevel;
            m.average[i].store(avg, std::memory_order_relaxed);
            // Peak hold: the loudest peak, falling back by 1 dB a delivery.
            const float held = m.peak[i].load(std::memory_order_relaxed);
            m.peak[i].store(std::max(pk, held > kNoLevel ? held - 1.0f : kNoLevel), std::memory_order_relaxed);
        }
        for (int f = 0; f < frames; ++f) m.interleaved[static_cast<size_t>(f) * n + i] = s[f];
    }
    m.ring.push(m.interleaved.data(), static_cast<size_t>(frames) * n);
    if (m.playing.load(std::memory_order_acquire)) m.playthrough->push(m.interleaved.data(), n, frames);
}

// [recording] ----------------------------------------------------------------------------

double Grabber::recordClock() const { return RunLoop::main().clock().now() - start_; }

ComponentResult Grabber::setDataRef(const std::string& path, int32_t flags) {
    // Taken at the next start: a path set while previewing is the next recording's.
    path_ = path;
    flags_ = flags;
    return noErr;
}

ComponentResult Grabber::setMaximumRecordTime(uint32_t ticks) {
    maxTicks_ = ticks;
    return noErr;
}

namespace {

// The output format's layout as the movie takes it: none when there is none, it places no
// channels, or it places another number than the format has (a layout the format outgrew).
std::optional<media::SoundChannelLayout> writtenLayout(const std::vector<uint8_t>& bytes, int channels) {
    if (bytes.empty()) return std::nullopt;
    auto layout = media::SoundChannelLayout::fromBytes(bytes.data(), bytes.size());
    if (!layout || layout->channelCount() == 0) return std::nullopt;
    if (layout->channelCount() != channels) {
        NSLog("The channel layout places %d channels, the movie's sound has %d: written without it",
              layout->channelCount(), channels);
        return std::nullopt;
    }
    return layout;
}

}  // namespace

ComponentResult Grabber::openWriter() {
    media::RecordingSpec spec;
    spec.path = path_;
    for (const auto& c : channels_) {
        const auto& m = c->impl();
        if (!(m.usage & seqGrabRecord)) continue;
        if (c->type() == VideoMediaType && m.camera && spec.width == 0) {
            spec.width = m.camera->width() & ~1;
            spec.height = m.camera->height() & ~1;
            spec.framesPerSecond = m.camera->framesPerSecond();
            if (m.frameRate > 0) spec.framesPerSecond = std::min(spec.framesPerSecond, m.frameRate);
            spec.encoding = m.compressor == kMPEG4VisualCodecType ? media::VideoEncoding::MPEG4 : media::VideoEncoding::MJPEG;
            spec.pictureQuality = m.quality;
        } else if (isAudioType(c->type()) && spec.soundChannels == 0) {
            // The captured channels (as the audio path takes them), written in the output format.
            const size_t captured =
                m.channelMap.empty() ? m.recordFormat.mChannelsPerFrame : m.channelMap.size();
            spec.soundInputChannels = static_cast<int>(std::min<size_t>(captured, kMaxAudioBuffers));
            spec.soundChannels = static_cast<int>(m.outputFormat.mChannelsPerFrame);
            spec.soundRate = static_cast<int>(std::lround(m.outputFormat.mSampleRate));
            spec.soundInputRate = static_cast<int>(std::lround(m.recordFormat.mSampleRate));
            if (const auto e = soundEncodingOf(m.outputFormat)) spec.soundEncoding = *e;
            spec.soundLayout = writtenLayout(m.layout, spec.soundChannels);
        }
    }
    if (spec.width == 0 && spec.soundChannels == 0) return noDeviceForChannel;
    const auto folder = std::filesystem::path(path_).parent_path();
    std::error_code ec;
    if (!folder.empty() && !std::filesystem::is_directory(folder, ec)) return dirNFErr;
    appendFrom_.clear();
    if ((flags_ & seqGrabAppendToFile) && std::filesystem::is_regular_file(path_, ec) &&
        std::filesystem::file_size(path_, ec) > 0 && media::movieHoldsSamples(path_).value_or(true)) {
        // Appending: the recording is written aside and added to the movie when it stops (a
        // movie without a sample yet is simply written again).
        std::string why;
        if (!media::canAppendRecording(path_, spec, &why)) {
            NSLog("The recording cannot be added to %s: %s", path_.c_str(), why.c_str());
            return deviceCantMeetRequest;
        }
        appendFrom_ = path_ + ".recording";
        spec.path = appendFrom_;
    }
    std::string error;
    writer_ = media::RecordingWriter::create(spec, &error);
    if (!writer_) {
        NSLog("The movie %s cannot be written: %s", path_.c_str(), error.c_str());
        return ioErr;
    }
    return noErr;
}

ComponentResult Grabber::startRecord() {
    if (!initialized_) return badComponentType;
    if (running_) return cantDoThatInCurrentMode;
    const bool toDisk = !(flags_ & seqGrabDontMakeMovie);
    if (toDisk) {
        if (path_.empty()) return paramErr;
        if (const ComponentResult r = openWriter()) return r;
    }
    for (const auto& c : channels_) {
        auto& m = c->impl();
        m.nextPictureAt = 0;
        if (c->type() == VideoMediaType && m.camera && !m.camera->start()) {
            for (const auto& d : channels_)
                if (d->impl().camera) d->impl().camera->stop();
            writer_.reset();
            return noDeviceForChannel;
        }
        if (!isAudioType(c->type())) continue;
        // The audio path, made here so that the audio thread only runs it.
        m.pathMap = m.channelMap;
        if (m.pathMap.empty())
            for (uint32_t i = 0; i < m.recordFormat.mChannelsPerFrame; ++i) m.pathMap.push_back(static_cast<int32_t>(i));
        if (m.pathMap.size() > kMaxAudioBuffers) m.pathMap.resize(kMaxAudioBuffers);
        m.pathChannels = static_cast<uint32_t>(m.pathMap.size());
        m.pathGains.assign(m.pathChannels, m.gains[0] * m.gains[1]);
        // A negative per-channel gain is one nobody set (the strips write -1 for channels
        // they do not claim): it leaves the channel as it is, never inverts it.
        for (size_t i = 0; i < m.pathGains.size(); ++i) {
            const auto from = static_cast<size_t>(m.pathMap[i]);
            if (from < m.channelGains.size() && m.channelGains[from] >= 0) m.pathGains[i] *= m.channelGains[from];
            if (i < m.outputGains.size() && m.outputGains[i] >= 0) m.pathGains[i] *= m.outputGains[i];
        }
        m.work.assign(static_cast<size_t>(m.pathChannels) * kMaxAudioFrames, 0.0f);
        m.interleaved.assign(static_cast<size_t>(m.pathChannels) * kMaxAudioFrames, 0.0f);
        m.silence.assign(kMaxAudioFrames, 0.0f);
        m.drained.assign(static_cast<size_t>(m.pathChannels) * kMaxAudioFrames, 0.0f);
        m.ring.reset(static_cast<size_t>(m.pathChannels) *
                     static_cast<size_t>(m.recordFormat.mSampleRate * kRingSeconds + kMaxAudioFrames));
        for (auto& a : m.average) a.store(kNoLevel);
        for (auto& p : m.peak) p.store(kNoLevel);
        // Previewing plays the sound when the usage asks for preview; recording when it asks
        // for play during record.
        const bool plays = toDisk ? (m.usage & seqGrabPlayDuringRecord) != 0 : (m.usage & seqGrabPreview) != 0;
        if (plays) {
            if (!m.playthrough) m.playthrough = std::make_shared<Playthrough>();
            m.playthrough->reset(m.pathChannels, m.recordFormat.mSampleRate, m.gains[2]);
            auto& output = audio::AudioOutput::shared();
            output.ensureStarted();
            output.mixer().add(m.playthrough);
        }
        m.playing.store(plays, std::memory_order_release);
        m.capturing.store(true, std::memory_order_release);
        if (m.recordDevice && (m.usage & (seqGrabRecord | seqGrabPreview))) {
            std::string error;
            m.stream = audio::audioSystem().openInput(m.recordDevice,
                                                      static_cast<int>(m.recordFormat.mChannelsPerFrame), m, error);
            if (!m.stream || !m.stream->start()) {
                NSLog("Sound input %s does not start: %s", m.device.c_str(), error.c_str());
                m.stream.reset();
            }
        }
    }
    running_ = true;
    paused_ = false;
    pausedTotal_ = 0;
    idles_ = 0;
    start_ = RunLoop::main().clock().now();
    return noErr;
}

ComponentResult Grabber::idle() {
    if (!running_) return noErr;
    ++idles_;
    const double pausedNow = paused_ ? recordClock() - pausedSince_ : 0;
    for (const auto& c : channels_) {
        auto& m = c->impl();
        if (c->type() == VideoMediaType && m.camera && m.camera->readFrame(m.frame)) {
            if (paused_) continue;  // taken and let go: the pause shows nothing new
            if (writer_ && (m.usage & seqGrabRecord) && m.frame.time + 1e-9 >= m.nextPictureAt) {
                writer_->addPicture(m.frame.format, m.frame.bytes.data(), m.frame.bytes.size(), m.frame.time);
                // At a rate of its own the recording keeps the first picture of each slot.
                if (m.frameRate > 0) {
                    const double slot = 1 / m.frameRate;
                    m.nextPictureAt =
                        m.nextPictureAt + slot > m.frame.time ? m.nextPictureAt + slot : m.frame.time + slot;
                }
            }
            if (dataProc_) {
                const auto t = static_cast<int32_t>(std::lround((m.frame.time - pausedTotal_) * 600));
                if (const ComponentResult r =
                        dataProc_(c.get(), m.frame.bytes.data(), m.frame.bytes.size(), t, dataRefCon_))
                    return r;
            }
        } else if (isAudioType(c->type()) && m.pathChannels) {
            const size_t got = m.ring.pop(m.drained.data(), m.drained.size() - m.drained.size() % m.pathChannels);
            if (got && !paused_ && writer_ && (m.usage & seqGrabRecord))
                writer_->addSound(m.drained.data(), static_cast<int>(got / m.pathChannels));
        }
    }
    if (maxTicks_ && writer_ && (recordClock() - pausedTotal_ - pausedNow) * 60 >= maxTicks_) return recordTimeReached;
    return noErr;
}

ComponentResult Grabber::pause(uint8_t pause) {
    if (!running_) return noErr;
    const double now = recordClock();
    if (pause && !paused_) {
        paused_ = true;
        pausedSince_ = now;
        if (writer_) writer_->pause(now);
    } else if (!pause && paused_) {
        paused_ = false;
        pausedTotal_ += now - pausedSince_;
        if (writer_) writer_->resume(now);
    }
    return noErr;
}

ComponentResult Grabber::getPause(uint8_t& paused) const {
    paused = paused_ ? 1 : 0;
    return noErr;
}

ComponentResult Grabber::stop() {
    if (!running_) return noErr;
    for (const auto& c : channels_) {
        auto& m = c->impl();
        if (m.camera) m.camera->stop();
        if (m.stream) {
            m.stream->stop();
            m.stream.reset();
        }
        m.capturing.store(false, std::memory_order_release);
        if (m.playing.exchange(false)) audio::AudioOutput::shared().mixer().remove(m.playthrough.get());
        if (isAudioType(c->type()) && m.pathChannels && writer_ && (m.usage & seqGrabRecord) && !paused_) {
            size_t got;
            while ((got = m.ring.pop(m.drained.data(), m.drained.size() - m.drained.size() % m.pathChannels)) > 0)
                writer_->addSound(m.drained.data(), static_cast<int>(got / m.pathChannels));
        }
    }
    running_ = false;
    paused_ = false;
    ComponentResult result = noErr;
    if (writer_) {
        if (!writer_->finish()) result = ioErr;
        lastPictures_ = writer_->picturesWritten();
        lastSoundFrames_ = writer_->soundFramesWritten();
        writer_.reset();
        if (!appendFrom_.empty()) {
            std::string error;
            if (result == noErr && media::appendMovie(path_, appendFrom_, &error)) {
                std::remove(appendFrom_.c_str());
            } else {
                // The movie stays as it was; the recording is not thrown away.
                NSLog("The recording could not be added to %s (%s): it is kept in %s", path_.c_str(),
                      error.empty() ? "it was not finished" : error.c_str(), appendFrom_.c_str());
                result = ioErr;
            }
            appendFrom_.clear();
        }
    }
    return result;
}

// [settings] -----------------------------------------------------------------------------

ComponentResult Grabber::getChannelSettings(GrabberChannel* c, std::vector<uint8_t>& block) const {
    XELO_CHANNEL_OR_FAIL(c);
    const auto& m = c->impl();
    Bytes b;
    if (c->type() == VideoMediaType) {
        b.u32(static_cast<uint32_t>(m.bounds.left));
        b.u32(static_cast<uint32_t>(m.bounds.top));
        b.u32(static_cast<uint32_t>(m.bounds.right));
        b.u32(static_cast<uint32_t>(m.bounds.bottom));
        // Then the compression and the frame rate (blocks saved before them end here).
        b.u32(m.compressor);
        b.f64(m.quality);
        b.f64(m.frameRate);
    } else if (isAudioType(c->type())) {
        b.u32(m.recordDevice);
        b.u32(m.previewDevice);
        b.f64(m.recordFormat.mSampleRate);
        b.u32(m.recordFormat.mChannelsPerFrame);
        b.f64(m.outputFormat.mSampleRate);
        b.u32(m.outputFormat.mChannelsPerFrame);
        b.u32(static_cast<uint32_t>(m.channelMap.size()));
        for (int32_t ch : m.channelMap) b.u32(static_cast<uint32_t>(ch));
        for (float g : m.gains) b.f32(g);
        b.u32(static_cast<uint32_t>(m.channelGains.size()));
        for (float g : m.channelGains) b.f32(g);
        b.u8(m.meters[0]);
        b.u8(m.meters[1]);
        b.block(m.layout);
        // The output encoding and its cookie, after what blocks held before (which still read).
        b.u32(m.outputFormat.mFormatID);
        b.u32(m.outputFormat.mFormatFlags);
        b.u32(m.outputFormat.mBitsPerChannel);
        b.block(m.cookie);
        // Then the record device's own layout.
        b.block(m.recordLayout);
    }
    block = std::move(b.data());
    return noErr;
}

ComponentResult Grabber::setChannelSettings(GrabberChannel* c, const std::vector<uint8_t>& block) {
    XELO_CHANNEL_OR_FAIL(c);
    if (running_) return cantDoThatInCurrentMode;
    auto& m = c->impl();
    Reader r(block.data(), block.size());
    if (c->type() == VideoMediaType) {
        GrabberRect rect;
        rect.left = static_cast<int32_t>(r.u32());
        rect.top = static_cast<int32_t>(r.u32());
        rect.right = static_cast<int32_t>(r.u32());
        rect.bottom = static_cast<int32_t>(r.u32());
        uint32_t compressor = kMotionJPEGCodecType;
        double quality = media::RecordingSpec::kDefaultPictureQuality, rate = 0;
        if (r.ok() && !r.atEnd()) {
            compressor = r.u32();
            quality = r.f64();
            rate = r.f64();
        }
        if (!r.ok() || !r.atEnd()) return paramErr;
        if ((compressor != kMotionJPEGCodecType && compressor != kMPEG4VisualCodecType) || !std::isfinite(quality) ||
            quality < 0 || quality > 1 || !std::isfinite(rate) || rate < 0 || rate > 240)
            return paramErr;
        m.bounds = rect;
        m.compressor = compressor;
        m.quality = quality;
        m.frameRate = rate;
        return noErr;
    }
    if (!isAudioType(c->type())) return block.empty() ? noErr : paramErr;
    const uint32_t recordDevice = r.u32();
    const uint32_t previewDevice = r.u32();
    const double rate = r.f64();
    const uint32_t channels = r.u32();
    const double outRate = r.f64();
    const uint32_t outChannels = r.u32();
    const uint32_t mapSize = r.u32();
    if (!r.ok() || mapSize > kMaxAudioBuffers || channels == 0 || channels > 64 || outChannels == 0 ||
        outChannels > 64 || !(rate > 0) || !(outRate > 0))
        return paramErr;
    std::vector<int32_t> map;
    for (uint32_t i = 0; i < mapSize; ++i) map.push_back(static_cast<int32_t>(r.u32()));
    float gains[3];
    for (float& g : gains) g = r.f32();
    const uint32_t gainCount = r.u32();
    if (!r.ok() || gainCount > 64) return paramErr;
    std::vector<float> channelGains;
    for (uint32_t i = 0; i < gainCount; ++i) channelGains.push_back(r.f32());
    const bool recordMeters = r.u8() != 0;
    const bool channelMeters = r.u8() != 0;
    std::vector<uint8_t> layout = r.block();
    AudioStreamBasicDescription asked = int16Format(rate, outChannels);
    std::vector<uint8_t> cookie;
    if (r.ok() && !r.atEnd()) {
        asked.mFormatID = r.u32();
        asked.mFormatFlags = r.u32();
        asked.mBitsPerChannel = r.u32();
        cookie = r.block();
    }
    std::vector<uint8_t> recordLayout;
    if (r.ok() && !r.atEnd()) recordLayout = r.block();
    if (!r.ok() || !r.atEnd() || layout.size() > kMaxLayoutBytes || recordLayout.size() > kMaxLayoutBytes ||
        outRate < kLowestRate || outRate > kHighestRate)
        return paramErr;
    const AudioStreamBasicDescription output = writtenFormat(asked, outRate, outChannels);
    if (output.mChannelsPerFrame == 0) return paramErr;
    m.recordDevice = recordDevice;
    m.previewDevice = previewDevice;
    m.recordFormat = floatFormat(rate, channels);
    m.outputFormat = output;
    m.cookie = std::move(cookie);
    m.channelMap = std::move(map);
    std::copy(std::begin(gains), std::end(gains), m.gains);
    m.channelGains = std::move(channelGains);
    m.meters[0] = recordMeters;
    m.meters[1] = channelMeters;
    m.metering.store(recordMeters || channelMeters);
    m.layout = std::move(layout);
    m.recordLayout = std::move(recordLayout);
    m.outputAtRecordRate = std::fabs(outRate - rate) <= 0.5;
    for (const auto& d : audio::audioSystem().devices())
        if (d.id == m.recordDevice) m.device = d.name;
    return noErr;
}

ComponentResult Grabber::getSettings(GrabberSettings& out) const {
    out = {};
    for (const auto& c : channels_) {
        GrabberSettings::Channel s;
        s.type = c->type();
        s.usage = c->impl().usage;
        s.playFlags = c->impl().playFlags;
        s.device = c->impl().device;
        getChannelSettings(c.get(), s.block);
        out.channels.push_back(std::move(s));
    }
    return noErr;
}

ComponentResult Grabber::setSettings(const GrabberSettings& settings) {
    if (running_) return cantDoThatInCurrentMode;
    // Everything is made aside first: a restore that cannot be done changes nothing.
    std::vector<std::unique_ptr<GrabberChannel>> made;
    for (const auto& s : settings.channels) {
        std::unique_ptr<GrabberChannel> c(new GrabberChannel(*this, s.type));
        auto& m = c->impl();
        m.usage = s.usage;
        m.playFlags = s.playFlags;
        m.device = s.device;
        if (s.type == VideoMediaType) {
            m.camera = openCamera(s.device);
            if (!m.camera) return couldntGetRequiredComponent;
        }
        made.push_back(std::move(c));
    }
    // Channel blocks are checked against a channel in the list, so the new ones join first.
    std::vector<std::unique_ptr<GrabberChannel>> old = std::move(channels_);
    channels_ = std::move(made);
    for (size_t i = 0; i < settings.channels.size(); ++i) {
        if (const ComponentResult r = setChannelSettings(channels_[i].get(), settings.channels[i].block)) {
            channels_ = std::move(old);
            return r;
        }
    }
    return noErr;
}

}  // namespace platform::capture
