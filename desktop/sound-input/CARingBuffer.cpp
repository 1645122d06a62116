#include "desktop/sound-input/CARingBuffer.h"

#include <algorithm>

void CARingBuffer::Allocate(int channels, uint32_t, uint32_t capacityFrames) {
    channels_ = std::max(channels, 1);
    capacity_ = std::max<uint32_t>(capacityFrames, 1);
    data_ = std::make_unique<std::atomic<float>[]>(static_cast<size_t>(channels_) * capacity_);
    start_.store(0);
    end_.store(0);
}

void CARingBuffer::Deallocate() {
    data_.reset();
    channels_ = 0;
    capacity_ = 0;
}

CARingBufferError CARingBuffer::Store(const float* const* channels, int channelCount, uint32_t frames,
                                      int64_t startTime) {
    if (!data_ || frames == 0) return kCARingBufferError_OK;
    if (frames > capacity_) return kCARingBufferError_TooMuch;
    int64_t start = start_.load(std::memory_order_relaxed);
    int64_t end = end_.load(std::memory_order_relaxed);
    const int64_t newEnd = startTime + frames;
    if (startTime < end || startTime - end >= capacity_ || start == end) {
        // Out of step (or the first store): begin again at this time.
        // Readers in the middle of a copy learn of it through the restart count.
        restarts_.fetch_add(1, std::memory_order_relaxed);
        start = end = startTime;
        start_.store(start, std::memory_order_relaxed);
        end_.store(end, std::memory_order_relaxed);
    }
    // First give up the frames about to be overwritten, then write: a reader that sees
    // any new sample also sees the new start, and drops its copy. Each sample is stored
    // with release order (a plain store on x86) rather than after a fence, which the thread
    // sanitizer cannot follow.
    const int64_t newStart = std::max(start, newEnd - static_cast<int64_t>(capacity_));
    if (newStart != start) start_.store(newStart, std::memory_order_relaxed);
    for (int c = 0; c < channels_; ++c) {
        const float* from = c < channelCount ? channels[c] : nullptr;
        for (int64_t t = end; t < startTime; ++t) slot(c, t)->store(0.0f, std::memory_order_release);
        for (uint32_t i = 0; i < frames; ++i)
            slot(c, startTime + i)->store(from ? from[i] : 0.0f, std::memory_order_release);
    }
    end_.store(newEnd, std::memory_order_release);
    return kCARingBufferError_OK;
}

CARingBufferError CARingBuffer::Fetch(float* const* channels, int channelCount, uint32_t frames,
                                      int64_t startTime) const {
    if (!data_) return kCARingBufferError_CPUOverload;
    if (frames > capacity_) return kCARingBufferError_TooMuch;
    const uint64_t restarts = restarts_.load(std::memory_order_acquire);
    const int64_t end = end_.load(std::memory_order_acquire);
    const int64_t start = start_.load(std::memory_order_acquire);
    if (startTime < start || startTime + frames > end) return kCARingBufferError_CPUOverload;
    for (int c = 0; c < channelCount; ++c) {
        float* to = channels[c];
        if (c >= channels_) {
            std::fill(to, to + frames, 0.0f);
            continue;
        }
        // Acquire order: the start read below comes after the samples, as after a fence.
        for (uint32_t i = 0; i < frames; ++i) to[i] = slot(c, startTime + i)->load(std::memory_order_acquire);
    }
    if (startTime < start_.load(std::memory_order_relaxed) ||
        restarts != restarts_.load(std::memory_order_relaxed))
        return kCARingBufferError_CPUOverload;
    return kCARingBufferError_OK;
}

void CARingBuffer::GetTimeBounds(int64_t& startTime, int64_t& endTime) const {
    endTime = end_.load(std::memory_order_acquire);
    startTime = start_.load(std::memory_order_acquire);
}
