// Playing a movie against the main run loop's clock; its sound through a ring that the
// main thread fills ahead, in the direction of play, and the audio thread drains at the
// movie's speed.
#include "platform/media/movie.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>

#include "platform/audio/audio.h"
#include "platform/foundation/runloop.h"

namespace platform::media {

// Interleaved stereo frames at the output rate, in the order they are to be heard (a
// movie playing backwards pushes its sound reversed). One writer, the main thread, and one
// reader, the audio thread; they share only atomics, so the audio thread never waits,
// allocates or prints. Commands (speed, gain, dropping what is queued) travel the same way.
static_assert(std::atomic<uint64_t>::is_always_lock_free && std::atomic<double>::is_always_lock_free &&
              std::atomic<float>::is_always_lock_free);
class SoundFeed final : public audio::AudioSource {
  public:
    explicit SoundFeed(size_t capacityFrames)
        : ring_(std::bit_ceil(capacityFrames) * 2), mask_(std::bit_ceil(capacityFrames) - 1) {}

    // Audio thread.
    void render(float* out, int frames, double) override {
        uint64_t read = read_.load(std::memory_order_relaxed);
        const uint32_t flushes = flushes_.load(std::memory_order_acquire);
        if (flushes != flushesSeen_) {
            flushesSeen_ = flushes;
            read = std::max(read, flushTo_.load(std::memory_order_relaxed));
            pos_ = 0;
        }
        const double speed = speed_.load(std::memory_order_relaxed);
        const float gain = gain_.load(std::memory_order_relaxed);
        const uint64_t available = write_.load(std::memory_order_acquire) - read;
        if (speed > 0) {
            for (int i = 0; i < frames; ++i) {
                const auto whole = static_cast<uint64_t>(pos_);
                if (whole >= available) break;  // ran dry: the rest of the block stays silent
                const auto frac = static_cast<float>(pos_ - static_cast<double>(whole));
                const size_t a = static_cast<size_t>((read + whole) & mask_);
                const size_t b = whole + 1 < available ? static_cast<size_t>((read + whole + 1) & mask_) : a;
                if (gain > 0) {
                    for (int c = 0; c < 2; ++c) {
                        const float x = ring_[a * 2 + c];
                        out[i * 2 + c] += (x + (ring_[b * 2 + c] - x) * frac) * gain;
                    }
                }
                pos_ += speed;
            }
            const auto used = std::min(static_cast<uint64_t>(pos_), available);
            read += used;
            pos_ -= static_cast<double>(used);
        }
        read_.store(read, std::memory_order_release);
    }

    // Main thread from here on.
    // Drops every frame queued so far; what is pushed next is heard next.
    void clear() {
        flushTo_.store(write_.load(std::memory_order_relaxed), std::memory_order_relaxed);
        flushes_.fetch_add(1, std::memory_order_release);
        flushedAt_ = write_.load(std::memory_order_relaxed);
    }
    // Frames queued and not yet heard.
    size_t buffered() const {
        const uint64_t from = std::max(read_.load(std::memory_order_acquire), flushedAt_);
        return static_cast<size_t>(write_.load(std::memory_order_relaxed) - from);
    }
    size_t capacity() const { return mask_ + 1; }
    // Queues up to n frames (fewer when the ring is full); returns how many.
    size_t push(const float* frames, size_t n) {
        const uint64_t write = write_.load(std::memory_order_relaxed);
        const uint64_t used = write - read_.load(std::memory_order_acquire);
        n = std::min<size_t>(n, capacity() - static_cast<size_t>(used));
        for (size_t i = 0; i < n; ++i) {
            const size_t at = static_cast<size_t>((write + i) & mask_);
            ring_[at * 2] = frames[i * 2];
            ring_[at * 2 + 1] = frames[i * 2 + 1];
        }
        write_.store(write + n, std::memory_order_release);
        return n;
    }
    // Frames of the ring heard per output frame (0: paused where it is).
    void setSpeed(double speed) { speed_.store(speed, std::memory_order_relaxed); }
    void setGain(float gain) { gain_.store(gain, std::memory_order_relaxed); }

  private:
    std::vector<float> ring_;
    const uint64_t mask_;
    std::atomic<uint64_t> write_{0};  // frames ever pushed (main thread writes)
    std::atomic<uint64_t> read_{0};   // frames ever passed (audio thread writes)
    std::atomic<uint64_t> flushTo_{0};
    std::atomic<uint32_t> flushes_{0};
    std::atomic<double> speed_{0};
    std::atomic<float> gain_{1};
    uint64_t flushedAt_ = 0;     // main thread: where the last clear() left the queue
    uint32_t flushesSeen_ = 0;   // audio thread
    double pos_ = 0;             // audio thread: frames past read_, with the fraction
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
    audio::AudioOutput::shared().catchUp();
    if (!std::isfinite(rate)) rate = 0;
    const TimeValue t = time();
    const float was = rate_;
    rate_ = rate;
    if (rate != 0) {
        preferredRate_ = rate;
        lastBackward_ = rate < 0;
    }
    anchor(t);
    if (sound_) {
        sound_->setSpeed(std::fabs(rate));
        // The queued sound runs on at the new speed unless the direction turned.
        if (rate != 0 && (was == 0 || (was < 0) != (rate < 0))) restartSound();
    }
    updateTimer();
}

void Movie::setVolume(int volume) {
    audio::AudioOutput::shared().catchUp();
    volume_ = std::clamp(volume, int{INT16_MIN}, int{INT16_MAX});
    if (sound_) sound_->setGain(volume_ > 0 ? static_cast<float>(volume_) / kFullVolume : 0.0f);
}

void Movie::setLooping(bool on) {
    const TimeValue t = time();
    looping_ = on;
    anchor(t);
    restartSound();
}

void Movie::setSelection(TimeValue start, TimeValue length) {
    const TimeValue t = time();
    selStart_ = std::clamp<TimeValue>(start, 0, duration());
    selLength_ = std::clamp<TimeValue>(length, 0, duration() - selStart_);
    anchor(t);
    restartSound();
}

void Movie::setPlaysSelectionOnly(bool on) {
    const TimeValue t = time();
    selectionOnly_ = on;
    anchor(std::clamp(t, rangeStart(), rangeEnd()));
    restartSound();
}

// [sound] ----------------------------------------------------------------------------------
// The sound is queued ahead of the audio thread from a cursor that walks the play range in
// the direction of play: forwards straight from the source, backwards a stretch at a time,
// each stretch read forwards and queued reversed. Positions are frames at the output rate
// counted from the movie's time 0.

namespace {
constexpr int kStretch = 2048;  // frames read at a time
// Frames read before a backward stretch and dropped, so the resampler has settled.
constexpr int kPreRoll = 64;
}  // namespace

void Movie::restartSound() {
    if (!sound_) return;
    audio::AudioOutput::shared().catchUp();
    sound_->clear();
    if (rate_ == 0) return;
    soundRate_ = outputRate();
    soundNext_ = static_cast<int64_t>(std::llround(static_cast<double>(anchorTime_) * soundRate_ / kMovieTimeScale));
    sourceAt_ = -1;
    fillSound();  // the end, if the play head stands there, is the timer's to find
}

int Movie::readSoundAt(int64_t frame, float* out, int frames) {
    if (frame != sourceAt_) source_->seekSound(frame, soundRate_);
    const int n = source_->readSound(out, frames);
    sourceAt_ = frame + n;
    return n;
}

void Movie::fillSound() {
    const auto framesAt = [this](TimeValue t) {
        return static_cast<int64_t>(std::llround(static_cast<double>(t) * soundRate_ / kMovieTimeScale));
    };
    const int64_t lo = framesAt(rangeStart()), hi = framesAt(rangeEnd());
    if (hi <= lo) return;
    const auto want = std::min(sound_->capacity(),
                               static_cast<size_t>(soundRate_ * kSoundAhead * std::max(1.0f, std::fabs(rate_))));
    stretch_.resize(static_cast<size_t>(kStretch + kPreRoll) * 2);
    bool wrapped = false;  // a loop turns once a fill at most, so a silent source cannot spin
    while (sound_->buffered() < want) {
        if (rate_ > 0) {
            if (soundNext_ < lo || soundNext_ >= hi) {
                if (!looping_ || wrapped) break;
                soundNext_ = lo;
                wrapped = true;
            }
            const int n = readSoundAt(soundNext_, stretch_.data(),
                                      static_cast<int>(std::min<int64_t>(kStretch, hi - soundNext_)));
            if (n <= 0) {
                soundNext_ = hi;  // the sound ends before the movie does
                continue;
            }
            sound_->push(stretch_.data(), static_cast<size_t>(n));
            soundNext_ += n;
        } else {
            if (soundNext_ <= lo || soundNext_ > hi) {
                if (!looping_ || wrapped) break;
                soundNext_ = hi;
                wrapped = true;
            }
            const int64_t from = std::max(lo, soundNext_ - kStretch);
            const int64_t readFrom = std::max<int64_t>(0, from - kPreRoll);
            const auto skip = static_cast<int>(from - readFrom);
            const auto count = static_cast<int>(soundNext_ - from);
            const int n = readSoundAt(readFrom, stretch_.data(), skip + count) - skip;
            float* frames = stretch_.data() + static_cast<ptrdiff_t>(skip) * 2;
            // A sound shorter than the movie is silent where it has no frames.
            std::fill(frames + std::max(n, 0) * 2, frames + count * 2, 0.0f);
            for (int a = 0, b = count - 1; a < b; ++a, --b) {
                std::swap(frames[a * 2], frames[b * 2]);
                std::swap(frames[a * 2 + 1], frames[b * 2 + 1]);
            }
            sound_->push(frames, static_cast<size_t>(count));
            soundNext_ = from;
        }
    }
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
    audio::AudioOutput::shared().catchUp();
    const double elapsed = (clockNow() - anchorClock_) * rate_ * kMovieTimeScale;
    const TimeValue raw = anchorTime_ + static_cast<TimeValue>(std::floor(elapsed));
    const TimeValue lo = rangeStart(), hi = rangeEnd();
    const bool pastEnd = rate_ > 0 ? raw >= hi : raw <= lo;
    if (pastEnd) {
        if (looping_ && hi > lo) {
            anchor(time());  // the queued sound has turned the loop already
        } else {
            const bool forward = rate_ > 0;
            anchor(forward ? hi : lo);
            rate_ = 0;
            // The queued sound ends at the range's end by itself.
            updateTimer();
            // Only the stop end played forwards is an end; a backward run that reaches the
            // beginning just stops there.
            if (forward && endCallback_) {
                auto callback = endCallback_;  // the callback may re-arm or replace itself
                callback();
            }
            return;
        }
    }
    if (sound_) fillSound();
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
    void seekSound(int64_t frame, double rate) override {
        rate_ = rate;
        next_ = frame;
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
