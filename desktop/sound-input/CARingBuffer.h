#pragma once
// The play-through ring: frames of several channels addressed by their 64-bit sample
// time. One writer thread and one reader thread use it at once without a lock: samples
// are relaxed atomics, and a fetch that the writer overtook while it copied fails, as
// does a fetch of frames no longer (or not yet) held.
#include <atomic>
#include <cstdint>
#include <memory>

using CARingBufferError = int32_t;
enum : CARingBufferError {
    kCARingBufferError_OK = 0,
    kCARingBufferError_TooMuch = 3,      // more frames than the ring holds
    kCARingBufferError_CPUOverload = 4,  // the range is not held (any more, or yet)
};

class CARingBuffer {
  public:
    CARingBuffer() = default;
    CARingBuffer(const CARingBuffer&) = delete;
    CARingBuffer& operator=(const CARingBuffer&) = delete;

    // Main thread, before either side runs: room for `capacityFrames` frames of
    // `channels` float channels. Empties the ring.
    void Allocate(int channels, uint32_t bytesPerFrame, uint32_t capacityFrames);
    void Deallocate();

    // Writer: n frames from channels[0..channels) starting at sample time `startTime`.
    // A write that does not follow on from the last starts the ring afresh there; a gap
    // smaller than the ring is held as silence.
    CARingBufferError Store(const float* const* channels, int channelCount, uint32_t frames,
                            int64_t startTime);
    // Reader: n frames from `startTime` into channels (channels beyond the ring's get
    // silence). Fails unless the whole range is held.
    CARingBufferError Fetch(float* const* channels, int channelCount, uint32_t frames,
                            int64_t startTime) const;
    // Any thread: first held sample time and one past the last.
    void GetTimeBounds(int64_t& startTime, int64_t& endTime) const;

    uint32_t capacityFrames() const { return capacity_; }

  private:
    std::atomic<float>* slot(int channel, int64_t time) const {
        const int64_t cap = capacity_;
        return &data_[static_cast<size_t>(channel) * capacity_ +
                      static_cast<size_t>(((time % cap) + cap) % cap)];
    }

    std::unique_ptr<std::atomic<float>[]> data_;
    int channels_ = 0;
    uint32_t capacity_ = 0;
    std::atomic<int64_t> start_{0}, end_{0};
    std::atomic<uint64_t> restarts_{0};
};
