#include <algorithm>

#include "platform/audio/devices.h"

namespace platform::audio {

void Reblocker::reset(int channels) {
    channels_ = std::max(channels, 0);
    filled_ = 0;
    blockStart_ = 0.0;
    samples_.assign(static_cast<size_t>(channels_) * kInputBlockFrames, 0.0f);
    pointers_.resize(static_cast<size_t>(channels_));
    for (int c = 0; c < channels_; ++c)
        pointers_[static_cast<size_t>(c)] = &samples_[static_cast<size_t>(c) * kInputBlockFrames];
}

void Reblocker::push(const float* interleaved, int frames, double sampleTime, InputSink& sink) {
    if (channels_ == 0 || frames <= 0) return;
    const bool asTheyCome = sink.takesDeviceBuffers();
    if (filled_ > 0 && sampleTime != blockStart_ + filled_) filled_ = 0;
    int pos = 0;
    while (pos < frames) {
        if (filled_ == 0) blockStart_ = sampleTime + pos;
        const int n = std::min(frames - pos, kInputBlockFrames - filled_);
        for (int c = 0; c < channels_; ++c) {
            float* to = &samples_[static_cast<size_t>(c) * kInputBlockFrames + static_cast<size_t>(filled_)];
            const float* from = interleaved + static_cast<size_t>(pos) * static_cast<size_t>(channels_) +
                                static_cast<size_t>(c);
            for (int i = 0; i < n; ++i) to[i] = from[static_cast<size_t>(i) * static_cast<size_t>(channels_)];
        }
        filled_ += n;
        pos += n;
        if (filled_ == kInputBlockFrames || (asTheyCome && filled_ > 0)) {
            const int count = filled_;
            filled_ = 0;
            sink.input(pointers_.data(), channels_, count, blockStart_);
        }
    }
}

}  // namespace platform::audio
