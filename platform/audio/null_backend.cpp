// The null output: frames are pulled from the mixer as the clock says they would have
// been played, and dropped.
#include <cmath>
#include <stop_token>
#include <thread>
#include <utility>

#include "platform/audio/audio.h"
#include "platform/foundation/runloop.h"

namespace platform::audio {

namespace {

class NullBackend final : public AudioBackend {
  public:
    NullBackend(bool onMainRunLoop, bool capture) : onMainRunLoop_(onMainRunLoop), capture_(capture) {}
    ~NullBackend() override { stop(); }

    const char* name() const override { return capture_ ? "capture" : "null"; }
    std::vector<float> takeCaptured() override { return std::exchange(captured_, {}); }
    // In step with the clock: what fell due since the last block is rendered now.
    void catchUp() override {
        if (onMainRunLoop_ && timer_) pump(RunLoop::main().clock().now());
    }
    double sampleRate() const override { return rate_; }
    int64_t framesRendered() const override { return rendered_.load(std::memory_order_relaxed); }

    bool start(Mixer& mixer, double sampleRate, int blockFrames) override {
        stop();
        mixer_ = &mixer;
        rate_ = sampleRate;
        block_.assign(static_cast<size_t>(blockFrames) * kOutputChannels, 0.0f);
        blockFrames_ = blockFrames;
        started_ = false;
        const double interval = blockFrames / sampleRate;
        if (onMainRunLoop_) {
            timer_ = RunLoop::main().scheduleTimer(interval, true,
                                                   [this] { pump(RunLoop::main().clock().now()); });
        } else {
            thread_ = std::jthread([this, interval](std::stop_token token) {
                const auto clock = steadyClock();
                while (sleepFor(interval, token)) pump(clock->now());
            });
        }
        return true;
    }

    void stop() override {
        if (timer_) timer_->invalidate();
        timer_.reset();
        if (thread_.joinable()) {
            thread_.request_stop();
            thread_.join();
        }
    }

  private:
    // Renders every whole frame that fell due since the last call. A clock that went
    // back (a test set a new virtual clock) starts the count again.
    void pump(double now) {
        if (!started_ || now < last_) {
            started_ = true;
            last_ = now;
            carry_ = 0;
            return;
        }
        double due = (now - last_) * rate_ + carry_;
        last_ = now;
        int64_t frames = static_cast<int64_t>(std::floor(due));
        carry_ = due - static_cast<double>(frames);
        while (frames > 0) {
            const int n = static_cast<int>(std::min<int64_t>(frames, blockFrames_));
            mixer_->render(block_.data(), n, rate_);
            if (capture_)
                captured_.insert(captured_.end(), block_.begin(), block_.begin() + n * kOutputChannels);
            rendered_.fetch_add(n, std::memory_order_relaxed);
            frames -= n;
        }
    }

    bool onMainRunLoop_;
    bool capture_;
    std::vector<float> captured_;  // interleaved stereo, while capturing
    Mixer* mixer_ = nullptr;
    double rate_ = kDefaultSampleRate;
    int blockFrames_ = kDefaultBlockFrames;
    std::vector<float> block_;
    bool started_ = false;
    double last_ = 0;
    double carry_ = 0;
    std::atomic<int64_t> rendered_{0};
    std::shared_ptr<Timer> timer_;
    std::jthread thread_;
};

}  // namespace

std::unique_ptr<AudioBackend> makeNullBackend(bool onMainRunLoop, bool capture) {
    return std::make_unique<NullBackend>(onMainRunLoop, capture);
}

}  // namespace platform::audio
