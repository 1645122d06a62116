// Playing a movie against the main run loop's clock; its sound through a ring that the
// main thread fills ahead and the audio thread drains at the movie's rate.
#include "platform/media/movie.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "platform/audio/audio.h"
#include "platform/foundation/runloop.h"

namespace platform::media {

// Interleaved stereo frames at the output rate. The main thread writes, the audio thread
// reads; the audio thread never waits for the lock (a busy block stays silent).
class SoundFeed final : public audio::AudioSource {
  public:
    explicit SoundFeed(size_t capacityFrames) : ring_(capacityFrames * 2) {}

    void render(float* out, int frames, double) override {
        const float rate = rate_.load(std::memory_order_relaxed);
        const float gain = gain_.load(std::memory_order_relaxed);
        if (rate <= 0) return;
        std::unique_lock lock(mutex_, std::try_to_lock);
        if (!lock.owns_lock()) return;
        const size_t cap = ring_.size() / 2;
        for (int i = 0; i < frames; ++i) {
            const auto whole = static_cast<size_t>(pos_);
            if (whole + 1 >= count_) break;  // ran dry: the rest of the block stays silent
            const auto frac = static_cast<float>(pos_ - static_cast<double>(whole));
            const size_t a = (head_ + whole) % cap, b = (head_ + whole + 1) % cap;
            for (int c = 0; c < 2; ++c) {
                const float s = ring_[a * 2 + c] + (ring_[b * 2 + c] - ring_[a * 2 + c]) * frac;
                if (gain > 0) out[i * 2 + c] += s * gain;
            }
            pos_ += rate;
        }
        const auto used = std::min(static_cast<size_t>(pos_), count_);
        head_ = (head_ + used) % cap;
        count_ -= used;
        pos_ -= static_cast<double>(used);
    }

    void clear() {
        std::lock_guard lock(mutex_);
        head_ = count_ = 0;
        pos_ = 0;
    }
    size_t buffered() const {
        std::lock_guard lock(mutex_);
        return count_;
    }
    size_t capacity() const { return ring_.size() / 2; }
    void push(const float* frames, size_t n) {
        std::lock_guard lock(mutex_);
        const size_t cap = ring_.size() / 2;
        n = std::min(n, cap - count_);
        for (size_t i = 0; i < n; ++i) {
            const size_t at = (head_ + count_ + i) % cap;
            ring_[at * 2] = frames[i * 2];
            ring_[at * 2 + 1] = frames[i * 2 + 1];
        }
        count_ += n;
    }
    void setRate(float r) { rate_.store(r, std::memory_order_relaxed); }
    void setGain(float g) { gain_.store(g, std::memory_order_relaxed); }

  private:
    mutable std::mutex mutex_;
    std::vector<float> ring_;
    size_t head_ = 0, count_ = 0;
    double pos_ = 0;
    std::atomic<float> rate_{0};
    std::atomic<float> gain_{1};
};

namespace {
constexpr double kSoundAhead = 0.5;  // seconds read ahead of the audio thread
constexpr double kServiceInterval = 1.0 / 60;

double outputRate() {
    auto& out = audio::AudioOutput::shared();
    if (!out.isRunning()) out.ensureStarted();
    const double rate = out.sampleRate();
    return rate > 0 ? rate : audio::kDefaultSampleRate;
}
}  // namespace

Movie::Movie(std::unique_ptr<MovieSource> source)
    : source_(std::move(source)), alive_(std::make_shared<bool>(true)) {}

std::shared_ptr<Movie> Movie::fromSource(std::unique_ptr<MovieSource> source) {
    if (!source) return nullptr;
    std::shared_ptr<Movie> movie(new Movie(std::move(source)));
    if (movie->source_->hasSound()) {
        movie->sound_ = std::make_shared<SoundFeed>(static_cast<size_t>(2 * 96000));
        audio::AudioOutput::shared().mixer().add(movie->sound_);
    }
    return movie;
}

Movie::~Movie() {
    if (timer_) timer_->invalidate();
    if (sound_) audio::AudioOutput::shared().mixer().remove(sound_.get());
}

double Movie::clockNow() const { return RunLoop::main().clock().now(); }

TimeValue Movie::rangeStart() const { return selectionOnly_ && selLength_ > 0 ? selStart_ : 0; }
TimeValue Movie::rangeEnd() const {
    return selectionOnly_ && selLength_ > 0 ? std::min(selStart_ + selLength_, duration()) : duration();
}

TimeValue Movie::time() const {
    if (rate_ == 0) return anchorTime_;
    const TimeValue t = anchorTime_ + static_cast<TimeValue>(
                                          std::floor((clockNow() - anchorClock_) * rate_ * kMovieTimeScale));
    const TimeValue lo = rangeStart(), hi = rangeEnd();
    if (looping_ && hi > lo) {
        if (t >= hi) return lo + (t - lo) % (hi - lo);
        if (t < lo) return hi - 1 - ((lo - 1 - t) % (hi - lo));
        return t;
    }
    return std::clamp(t, lo, std::max(lo, hi));
}

void Movie::anchor(TimeValue t) {
    anchorTime_ = t;
    anchorClock_ = clockNow();
}

void Movie::setTime(TimeValue t) {
    lastError_ = 0;
    anchor(std::clamp<TimeValue>(t, 0, duration()));
    restartSound();
}

TimeValue Movie::nextVideoSampleTime(TimeValue t, bool edgeOK) const {
    const auto& times = source_->videoSampleTimes();
    auto it = edgeOK ? std::lower_bound(times.begin(), times.end(), t)
                     : std::upper_bound(times.begin(), times.end(), t);
    return it == times.end() ? -1 : *it;
}

TimeValue Movie::previousVideoSampleTime(TimeValue t) const {
    const auto& times = source_->videoSampleTimes();
    auto it = std::lower_bound(times.begin(), times.end(), t);
    return it == times.begin() ? -1 : *(it - 1);
}

void Movie::stepForward() {
    const TimeValue next = nextVideoSampleTime(time());
    setRate(0);
    setTime(next < 0 ? duration() : next);
}

void Movie::stepBackward() {
    // The sample on show starts at or before now; one back is the one before that.
    const auto& times = source_->videoSampleTimes();
    const TimeValue now = time();
    auto it = std::upper_bound(times.begin(), times.end(), now);
    setRate(0);
    if (it == times.begin() || it - 1 == times.begin()) {
        setTime(0);
        return;
    }
    setTime(*(it - 2));
}

bool Movie::isDone() const {
    const TimeValue t = time();
    return lastBackward_ ? t <= rangeStart() : t >= rangeEnd();
}

void Movie::setRate(float rate) {
    if (!std::isfinite(rate)) rate = 0;
    const TimeValue t = time();
    const bool soundWasRunning = rate_ > 0;
    rate_ = rate;
    if (rate != 0) {
        preferredRate_ = rate;
        lastBackward_ = rate < 0;
    }
    anchor(t);
    if (sound_) {
        sound_->setRate(rate > 0 ? rate : 0);
        if (rate > 0 && !soundWasRunning) restartSound();
    }
    updateTimer();
}

void Movie::setVolume(int volume) {
    volume_ = static_cast<int16_t>(volume);
    if (sound_) sound_->setGain(volume_ > 0 ? static_cast<float>(volume_) / kFullVolume : 0.0f);
}

void Movie::setLooping(bool on) {
    const TimeValue t = time();
    looping_ = on;
    anchor(t);
}

void Movie::setSelection(TimeValue start, TimeValue length) {
    const TimeValue t = time();
    selStart_ = std::clamp<TimeValue>(start, 0, duration());
    selLength_ = std::clamp<TimeValue>(length, 0, duration() - selStart_);
    anchor(t);
}

void Movie::setPlaysSelectionOnly(bool on) {
    const TimeValue t = time();
    selectionOnly_ = on;
    anchor(std::clamp(t, rangeStart(), rangeEnd()));
}

void Movie::restartSound() {
    if (!sound_) return;
    sound_->clear();
    if (rate_ <= 0) return;
    source_->seekSound(anchorTime_, outputRate());
    task();
}

void Movie::updateTimer() {
    if (rate_ == 0) {
        if (timer_) timer_->invalidate();
        timer_.reset();
        return;
    }
    if (timer_) return;
    std::weak_ptr<bool> alive = alive_;
    timer_ = RunLoop::main().scheduleTimer(
        kServiceInterval, true,
        [this, alive] {
            if (alive.lock()) task();
        },
        kCommonRunLoopModes);
}

void Movie::task() {
    if (rate_ == 0) return;
    const double elapsed = (clockNow() - anchorClock_) * rate_ * kMovieTimeScale;
    const TimeValue raw = anchorTime_ + static_cast<TimeValue>(std::floor(elapsed));
    const TimeValue lo = rangeStart(), hi = rangeEnd();
    const bool pastEnd = rate_ > 0 ? raw >= hi : raw <= lo;
    if (pastEnd) {
        if (looping_ && hi > lo) {
            anchor(time());
            restartSound();
        } else {
            anchor(rate_ > 0 ? hi : lo);
            rate_ = 0;
            if (sound_) sound_->setRate(0);
            updateTimer();
            if (endCallback_) {
                auto callback = endCallback_;  // the callback may re-arm or replace itself
                callback();
            }
            return;
        }
    }
    if (sound_ && rate_ > 0) {
        const double out = audio::AudioOutput::shared().sampleRate() > 0
                               ? audio::AudioOutput::shared().sampleRate()
                               : audio::kDefaultSampleRate;
        const auto want =
            std::min(sound_->capacity(), static_cast<size_t>(out * kSoundAhead * std::max(1.0f, rate_)));
        float block[2 * 1024];
        while (sound_->buffered() < want) {
            const int n = source_->readSound(block, 1024);
            if (n > 0) sound_->push(block, static_cast<size_t>(n));
            if (n < 1024) break;
        }
    }
}

std::optional<MediaKind> Movie::trackKind(int track) const {
    const auto kinds = source_->trackKinds();
    if (track < 1 || track > static_cast<int>(kinds.size())) return std::nullopt;
    return kinds[static_cast<size_t>(track - 1)];
}

std::string Movie::trackMediaTypeName(int track) const {
    const auto kind = trackKind(track);
    if (!kind) return {};
    switch (*kind) {
        case MediaKind::video: return "Video Media Handler";
        case MediaKind::sound: return "Sound Media Handler";
        case MediaKind::text: return "Text Media Handler";
        case MediaKind::data: return "Data Media Handler";
        case MediaKind::other: break;
    }
    return "Base Media Handler";
}

const Image& Movie::frameAt(TimeValue t) {
    const auto& times = source_->videoSampleTimes();
    if (times.empty()) {
        frame_ = Image{};
        return frame_;
    }
    auto it = std::upper_bound(times.begin(), times.end(), t);
    const TimeValue sample = it == times.begin() ? times.front() : *(it - 1);
    if (sample == frameSample_ && !frame_.empty()) return frame_;
    if (source_->frameAt(sample, frame_)) frameSample_ = sample;
    return frame_;
}

// [synthetic movies] ---------------------------------------------------------------------

std::array<uint8_t, 3> syntheticColour(int k) {
    return {static_cast<uint8_t>(40 + (k * 53) % 176), static_cast<uint8_t>(200 - (k * 29) % 150),
            static_cast<uint8_t>(60 + (k * 97) % 160)};
}

namespace {

class SyntheticSource final : public MovieSource {
  public:
    explicit SyntheticSource(const SyntheticMovieSpec& spec) : spec_(spec) {
        for (int k = 0; k < spec.frames; ++k) times_.push_back(spec.duration * k / spec.frames);
        if (spec.frames > 0) kinds_.push_back(MediaKind::video);
        if (spec.sound) kinds_.push_back(MediaKind::sound);
    }
    TimeValue duration() const override { return spec_.duration; }
    const std::vector<TimeValue>& videoSampleTimes() const override { return times_; }
    std::vector<MediaKind> trackKinds() const override { return kinds_; }
    std::optional<std::string> userData(const std::string& type) const override {
        if (type == "play" && spec_.playByte) return std::string(1, static_cast<char>(*spec_.playByte));
        return std::nullopt;
    }
    int width() const override { return spec_.frames > 0 ? spec_.width : 0; }
    int height() const override { return spec_.frames > 0 ? spec_.height : 0; }
    bool frameAt(TimeValue t, Image& out) override {
        if (times_.empty()) return false;
        const auto k =
            static_cast<int>(std::upper_bound(times_.begin(), times_.end(), t) - times_.begin()) - 1;
        const auto c = syntheticColour(std::max(k, 0));
        out.resize(spec_.width, spec_.height);
        for (size_t i = 0; i < out.pixels.size(); i += 4) {
            out.pixels[i] = c[0];
            out.pixels[i + 1] = c[1];
            out.pixels[i + 2] = c[2];
            out.pixels[i + 3] = 255;
        }
        return true;
    }
    bool hasSound() const override { return spec_.sound; }
    void seekSound(TimeValue t, double rate) override {
        rate_ = rate;
        next_ = static_cast<int64_t>(static_cast<double>(t) * rate / kMovieTimeScale);
        end_ = static_cast<int64_t>(static_cast<double>(spec_.duration) * rate / kMovieTimeScale);
    }
    int readSound(float* out, int frames) override {
        int n = 0;
        for (; n < frames && next_ < end_; ++n, ++next_) {
            const auto s = static_cast<float>(
                0.5 * std::sin(2 * M_PI * spec_.toneHz * static_cast<double>(next_) / rate_));
            out[n * 2] = out[n * 2 + 1] = s;
        }
        return n;
    }

  private:
    SyntheticMovieSpec spec_;
    std::vector<TimeValue> times_;
    std::vector<MediaKind> kinds_;
    double rate_ = audio::kDefaultSampleRate;
    int64_t next_ = 0, end_ = 0;
};

}  // namespace

std::unique_ptr<MovieSource> makeSyntheticSource(const SyntheticMovieSpec& spec) {
    return std::make_unique<SyntheticSource>(spec);
}

}  // namespace platform::media
