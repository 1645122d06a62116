// [buffers] The record buffers: allocation, clamped sample access with the display
// polarity options, whole-channel export and import, clearing and the test sine.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <utility>
#include <vector>

#include "desktop/acquisition/AMSerialPort.h"
#include "desktop/acquisition/conversion.h"
#include "desktop/acquisition/globals.h"
#include "desktop/acquisition/sample_access.h"
#include "platform/foundation/log.h"

namespace {

constexpr int32_t kClearedMark = 49;  // channel 0 (event marks) when cleared

// How many BufferHolds this thread has open; the shared side is taken at 0 -> 1.
thread_local int holdDepth = 0;

int32_t clearedValue(int channel) { return channel == 0 ? kClearedMark : 0; }

// The last index a store may write, within the buffer: maxploop itself is one (one past the
// last read index).
int lastStoreIndex(const acquisition::RecordChannel& buffer) {
    return std::min(maxploop.load(std::memory_order_relaxed),
                    static_cast<int>(std::min<size_t>(buffer.size(), INT32_MAX)) - 1);
}

// The shared side for one accessor call, unless the thread already holds it.
class SharedIfNeeded {
  public:
    explicit SharedIfNeeded(std::shared_mutex& m) : m_(holdDepth == 0 ? &m : nullptr) {
        if (m_) m_->lock_shared();
    }
    ~SharedIfNeeded() {
        if (m_) m_->unlock_shared();
    }
    SharedIfNeeded(const SharedIfNeeded&) = delete;
    SharedIfNeeded& operator=(const SharedIfNeeded&) = delete;

  private:
    std::shared_mutex* m_;
};

}  // namespace

AMSerialPort& AMSerialPort::sharedAMSerialPort() {
    static AMSerialPort port;
    return port;
}

AMSerialPort::BufferHold::BufferHold() {
    if (holdDepth++ == 0) sharedAMSerialPort().bufferMutex_.lock_shared();
}

AMSerialPort::BufferHold::~BufferHold() {
    if (--holdDepth == 0) sharedAMSerialPort().bufferMutex_.unlock_shared();
}

void AMSerialPort::withExclusive(const std::function<void()>& f) {
    const bool held = holdDepth > 0;
    if (held) bufferMutex_.unlock_shared();
    {
        std::unique_lock lock(bufferMutex_);
        f();
    }
    if (held) bufferMutex_.lock_shared();
}

void AMSerialPort::ensureAllChannelsHoldLocked(int n) {
    const size_t needed = static_cast<size_t>(std::max(n, 0)) + 1;
    for (int c = 0; c < kChannels; ++c) {
        if (channels_[c].size() < needed) channels_[c].resize(needed - 1 + kMargin, clearedValue(c));
    }
}

int32_t* AMSerialPort::recBufferP(int channel) {
    if (channel < 0 || channel >= kChannels || channels_[channel].empty()) return nullptr;
    return channels_[channel].data();
}

size_t AMSerialPort::recBufferLength(int channel) const {
    if (channel < 0 || channel >= kChannels) return 0;
    return channels_[channel].size();
}

void AMSerialPort::initMalloc(int n) {
    n = std::max(n, 0);
    withExclusive([&] {
        maxploop.store(n, std::memory_order_relaxed);
        // New entries are zero (the callers clear the grown tail with recCleareX).
        for (auto& channel : channels_) channel.resize(static_cast<size_t>(n) + kMargin);
    });
    PPvolt.store(184.32f, std::memory_order_relaxed);
}

int AMSerialPort::getIntFromBuffer(int channel, int samplepoint) {
    SharedIfNeeded lock(bufferMutex_);
    if (channel < 0 || channel >= kChannels) return 0;
    const acquisition::RecordChannel& buffer = channels_[channel];
    const int last = std::min(maxploop.load(std::memory_order_relaxed),
                              static_cast<int>(std::min<size_t>(buffer.size(), INT32_MAX))) -
                     1;
    if (last < 0) return 0;
    const int i = std::clamp(samplepoint, 0, last);
    const int32_t value = acquisition::loadSample(buffer.data() + i);

    const int mirror = ShowReverseWaveX.load(std::memory_order_relaxed);
    if (mirror == 0) {
        if (channel == 2 || channel == 4)
            return ReversPolarityX.load(std::memory_order_relaxed) == 1 ? -value : value;
        return value;
    }
    if (mirror == 1) return channel == 4 ? -value : value;
    return 0;
}

void AMSerialPort::putIntToBuffer(int channel, int samplepoint, int dataX) {
    SharedIfNeeded lock(bufferMutex_);
    if (channel < 0 || channel >= kChannels) return;
    acquisition::RecordChannel& buffer = channels_[channel];
    const int last = lastStoreIndex(buffer);
    if (last < 0) return;
    acquisition::storeSample(buffer.data() + std::clamp(samplepoint, 0, last), dataX);
}

void AMSerialPort::putIntsToBuffer(int channel, int samplepoint, std::span<const int32_t> data) {
    SharedIfNeeded lock(bufferMutex_);
    if (channel < 0 || channel >= kChannels) return;
    acquisition::RecordChannel& buffer = channels_[channel];
    const int last = lastStoreIndex(buffer);
    if (last < 0) return;
    int32_t* samples = buffer.data();
    for (size_t i = 0; i < data.size(); ++i) {
        // In 64 bits: a run that starts near the top of the int range must not wrap.
        const int64_t at = std::clamp<int64_t>(int64_t{samplepoint} + static_cast<int64_t>(i), 0, last);
        acquisition::storeSample(samples + at, data[i]);
    }
}

std::optional<platform::Data> AMSerialPort::getDataFromBuffer_startPoint_samplepoint(int channel,
                                                                                     int startPoint,
                                                                                     int samplepoint) {
    SharedIfNeeded lock(bufferMutex_);
    if (channel < 0 || channel >= kChannels) return std::nullopt;
    const int m = maxploop.load(std::memory_order_relaxed);
    const int end = std::clamp(samplepoint, 0, std::max(m, 0));
    const int start = std::clamp(startPoint, 0, std::max(m, 0));
    const acquisition::RecordChannel& buffer = channels_[channel];
    const size_t from = std::min(static_cast<size_t>(start), buffer.size());
    const size_t to = std::min(static_cast<size_t>(end), buffer.size());
    if (to <= from) return platform::Data();  // start past end: an empty block
    // The reader thread may be storing into this range: copy sample by sample.
    std::vector<uint8_t> bytes((to - from) * sizeof(int32_t));
    for (size_t i = from; i < to; ++i) {
        const int32_t v = acquisition::loadSample(buffer.data() + i);
        std::memcpy(bytes.data() + (i - from) * sizeof(int32_t), &v, sizeof v);
    }
    return platform::Data(std::move(bytes));
}

void AMSerialPort::putDataToBuffer(int channel, int samplepoint, const platform::Data& dataX, int dataSwap) {
    putDataToBuffer(
        channel, samplepoint, dataX.length(),
        [&dataX](uint8_t* into, size_t n) {
            if (n > 0) std::memcpy(into, dataX.bytes(), n);
            return true;
        },
        dataSwap);
}

void AMSerialPort::putDataToBuffer(int channel, int samplepoint, size_t length, const BlockReader& read,
                                   int dataSwap) {
    platform::NSLog("process putDataToBuffer ");
    if (channel < 0 || channel >= kChannels) return;
    bool readFailed = false;
    withExclusive([&] {
        const int m = maxploop.load(std::memory_order_relaxed);
        const int start = ploopStart.load(std::memory_order_relaxed);
        const int n = std::clamp(m - start, 0, std::max(m, 0));
        const int p = std::clamp(samplepoint, 0, std::max(m, 0));
        const size_t words = length / sizeof(int32_t);
        acquisition::RecordChannel& buffer = channels_[channel];
        buffer.resize(static_cast<size_t>(p) + words, clearedValue(channel));

        if (dataSwap != 0 || p != 0) {
            // The block may be shorter than the part behind the start point, and the
            // channel may be too: copy what both hold.
            ensureAllChannelsHoldLocked(m);
            const size_t first = static_cast<size_t>(std::max(start, 0));
            size_t count = std::min(static_cast<size_t>(n), words);
            count = std::min(count, buffer.size() > first ? buffer.size() - first : 0);
            int32_t* into = buffer.data() + first;
            readFailed = count > 0 && !read(reinterpret_cast<uint8_t*>(into), count * sizeof(int32_t));
            if (dataSwap != 0)
                for (size_t i = 0; i < count; ++i)
                    into[i] = static_cast<int32_t>(__builtin_bswap32(static_cast<uint32_t>(into[i])));
        } else {
            readFailed =
                words > 0 && !read(reinterpret_cast<uint8_t*>(buffer.data()), words * sizeof(int32_t));
            const int newMax = static_cast<int>(std::min<size_t>(words, INT32_MAX - kMargin));
            maxploop.store(newMax, std::memory_order_relaxed);
            recordedEnd.store(newMax, std::memory_order_relaxed);
            // Writers may store at index maxploop: keep every channel long enough.
            ensureAllChannelsHoldLocked(newMax);
        }
    });
    if (readFailed) platform::NSLog("Channel %d: the recorded samples could not all be read", channel);
}

void AMSerialPort::clearRange(int from, bool channel0Only) {
    SharedIfNeeded lock(bufferMutex_);
    const int m = maxploop.load(std::memory_order_relaxed);
    const size_t first = static_cast<size_t>(std::max(from, 0));
    if (!channel0Only && recordedEnd.load(std::memory_order_relaxed) > static_cast<int>(first))
        recordedEnd.store(static_cast<int>(first), std::memory_order_relaxed);
    if (from >= m) return;
    const int channels = channel0Only ? 1 : kChannels;
    for (int c = 0; c < channels; ++c) {
        acquisition::RecordChannel& buffer = channels_[c];
        const size_t last = std::min(static_cast<size_t>(m), buffer.size());
        const int32_t cleared = clearedValue(c);
        for (size_t i = first; i < last; ++i) acquisition::storeSample(buffer.data() + i, cleared);
    }
}

void AMSerialPort::recCleare() { clearRange(0, false); }
void AMSerialPort::recCleareX(int from) { clearRange(from, false); }
void AMSerialPort::recCleare0() { clearRange(0, true); }

namespace {
// Phase offset in samples for a phase code in degrees: trunc(x * k * 0.8).
int sinePhaseOffset(float x, int code) {
    constexpr float kRadiansPerUnit = 0.8f;                     // widened to double it is slightly above 0.8
    if (code == 45) return saturatingInt(x * kRadiansPerUnit);  // formed in single precision
    double k = 0;
    switch (code) {
        case 30: k = 0.66; break;
        case 50: k = 1.1; break;
        case 60: k = 1.32; break;
        case 70: k = 1.56; break;
        case 80: k = 1.76; break;
        case 90: k = 2; break;
        case 135: k = 3; break;
        case 180: k = 4; break;
        case 225: k = 5; break;
        case 270: k = 6; break;
        case 315: k = 7; break;
        case 360: k = 8; break;
        default: return 0;
    }
    return saturatingInt(static_cast<double>(x) * k * static_cast<double>(kRadiansPerUnit));
}
}  // namespace

void AMSerialPort::sinwaveTest(float x, int offsetPoint) {
    BufferHold hold;
    const int d = std::max(sinePhaseOffset(x, offsetPoint), 0);
    frequencyZ.store(x, std::memory_order_relaxed);
    const double volt = PPvolt.load(std::memory_order_relaxed);
    const int m = maxploop.load(std::memory_order_relaxed);
    // The angle i / x is formed in single precision, as the test sine always was.
    auto sample = [&](int i) {
        return saturatingInt(volt * std::sin(static_cast<double>(static_cast<float>(i) / x)));
    };
    for (int i = 0; i < m; ++i) {
        const int v = sample(i);
        putIntToBuffer(0, i, v);
        putIntToBuffer(1, i, v);
        putIntToBuffer(3, i, v);
    }
    for (int i = 0; i < d; ++i) {
        putIntToBuffer(2, i, 0);
        putIntToBuffer(4, i, 0);
    }
    for (int i = 0; i < m - d; ++i) {
        const int v = sample(i);
        putIntToBuffer(2, d + i, v);
        putIntToBuffer(4, d + i, v);
    }
}

void AMSerialPort::sinwaveTestPower(float p) {
    PPvolt.store(static_cast<float>(6.144 * static_cast<double>(p)), std::memory_order_relaxed);
    sinwaveTest(frequencyZ.load(std::memory_order_relaxed), 0);
}
