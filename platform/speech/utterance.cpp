// One text on its way from the synthesis worker to the listener: the samples and events
// the worker made, how far the listener has got, and pause and stop requests that take
// effect at a word or sentence boundary.
#include <algorithm>
#include <cmath>

#include "platform/speech/engine.h"

namespace platform::speech::detail {

namespace {
constexpr uint64_t packRequest(uint64_t seq, Utterance::Request kind, Boundary boundary) {
    return seq << 16 | static_cast<uint64_t>(kind) << 8 | static_cast<uint64_t>(boundary);
}
constexpr uint64_t requestSeq(uint64_t word) { return word >> 16; }
constexpr Utterance::Request requestKind(uint64_t word) {
    return static_cast<Utterance::Request>((word >> 8) & 0xFF);
}
constexpr Boundary requestBoundary(uint64_t word) { return static_cast<Boundary>(word & 0xFF); }
}  // namespace

Utterance::Utterance(std::string text_, Settings settings_, std::unique_ptr<audio::AiffWriter> file)
    : text(std::move(text_)),
      settings(std::move(settings_)),
      toFile_(file != nullptr),
      file_(std::move(file)) {}

void Utterance::end(Ending how) {
    int running = static_cast<int>(Ending::Running);
    end_.compare_exchange_strong(running, static_cast<int>(how), std::memory_order_acq_rel);
}

int64_t Utterance::boundaryAfter(Boundary boundary, int64_t from, size_t& scan) const {
    const Event::Kind kind = boundary == Boundary::Sentence ? Event::Kind::Sentence : Event::Kind::Word;
    while (scan < events_.size() && events_[scan].sample <= from) ++scan;
    for (size_t i = scan; i < events_.size(); ++i)
        if (events_[i].kind == kind && events_[i].sample > from) return events_[i].sample;
    return -1;
}

// ---- Main thread -----------------------------------------------------------------------

void Utterance::request(Request kind, Boundary boundary) {
    requestFrom_.store(heard(), std::memory_order_relaxed);
    const uint64_t seq = requestSeq(request_.load(std::memory_order_relaxed)) + 1;
    request_.store(packRequest(seq, kind, boundary), std::memory_order_release);
}

void Utterance::cancel() { cancelled_.store(true, std::memory_order_release); }

void Utterance::resume() {
    // A pause still on its way to its boundary is called off too.
    request(Request::None, Boundary::Immediate);
    paused_.store(false, std::memory_order_release);
}

void Utterance::collect(std::vector<Event>& out) {
    std::lock_guard lock(mutex_);
    const bool all = ending() == Ending::Finished;
    const int64_t heardNow = heard();
    while (delivered_ < events_.size() && (all || events_[delivered_].sample < heardNow))
        out.push_back(std::move(events_[delivered_++]));
}

// ---- Worker ----------------------------------------------------------------------------

bool Utterance::append(const int16_t* samples, int count, std::vector<Event>& events) {
    std::lock_guard lock(mutex_);
    for (auto& e : events) events_.push_back(std::move(e));
    events.clear();
    if (cancelled_.load(std::memory_order_acquire)) {
        if (toFile_) end(Ending::Stopped);
        return false;
    }
    if (toFile_) return writeFile(samples, count);
    samples_.insert(samples_.end(), samples, samples + count);
    return ending() == Ending::Running;
}

bool Utterance::writeFile(const int16_t* samples, int count) {
    const uint64_t word = request_.load(std::memory_order_acquire);
    if (requestSeq(word) != handledSeq_) {
        handledSeq_ = requestSeq(word);
        activeKind_ = requestKind(word);
        activeBoundary_ = requestBoundary(word);
        activeFrom_ = written_;
        limit_ = -1;
    }
    // A file cannot pause; a stop ends it at the boundary.
    if (activeKind_ == Request::Stop && limit_ < 0)
        limit_ = activeBoundary_ == Boundary::Immediate ? written_
                                                        : boundaryAfter(activeBoundary_, activeFrom_, scan_);
    int64_t n = count;
    if (limit_ >= 0) n = std::clamp<int64_t>(limit_ - written_, 0, count);
    if (n > 0 && !file_->write(samples, n)) {
        Event error;
        error.kind = Event::Kind::Error;
        error.sample = written_;
        error.text = "The sound file could not be written.";
        events_.push_back(std::move(error));
        file_->close();
        heard_.store(written_, std::memory_order_release);
        end(Ending::Stopped);
        return false;
    }
    written_ += n;
    heard_.store(written_, std::memory_order_release);
    if (limit_ >= 0 && written_ >= limit_) {
        file_->close();
        end(Ending::Stopped);
        return false;
    }
    return true;
}

void Utterance::finishSynthesis(const std::string& error) {
    std::lock_guard lock(mutex_);
    if (!error.empty()) {
        Event e;
        e.kind = Event::Kind::Error;
        e.sample = toFile_ ? written_ : static_cast<int64_t>(samples_.size());
        e.text = error;
        events_.push_back(std::move(e));
    }
    synthesized_ = true;
    if (toFile_) {
        // A stop at a boundary that never came ends with the text.
        file_->close();
        heard_.store(written_, std::memory_order_release);
        end(cancelled_.load(std::memory_order_acquire) || activeKind_ == Request::Stop ? Ending::Stopped
                                                                                       : Ending::Finished);
    }
}

// ---- Audio thread ----------------------------------------------------------------------

void Utterance::render(float* out, int frames, double sampleRate) {
    if (ending() != Ending::Running) return;
    if (cancelled_.load(std::memory_order_acquire)) return end(Ending::Stopped);
    const uint64_t word = request_.load(std::memory_order_acquire);
    const bool fresh = requestSeq(word) != handledSeq_;
    if (paused_.load(std::memory_order_acquire)) {
        // A stop while paused ends the speech where it stands.
        if (fresh && requestKind(word) == Request::Stop) end(Ending::Stopped);
        if (fresh) handledSeq_ = requestSeq(word);
        return;
    }
    std::unique_lock lock(mutex_, std::try_to_lock);
    if (!lock.owns_lock()) return;
    const int64_t total = static_cast<int64_t>(samples_.size());
    const bool done = synthesized_;
    if (fresh) {
        handledSeq_ = requestSeq(word);
        activeKind_ = requestKind(word);
        activeBoundary_ = requestBoundary(word);
        activeFrom_ = static_cast<int64_t>(position_);
        limit_ = -1;
    }
    if (activeKind_ != Request::None && limit_ < 0) {
        limit_ = activeBoundary_ == Boundary::Immediate ? activeFrom_
                                                        : boundaryAfter(activeBoundary_, activeFrom_, scan_);
        if (limit_ < 0 && done) limit_ = total;
    }
    const double step = kSynthesisSampleRate / sampleRate;
    constexpr float kScale = 1.0f / 32768.0f;
    bool reached = false, finished = false;
    for (int i = 0; i < frames; ++i) {
        const int64_t at = static_cast<int64_t>(position_);
        if (limit_ >= 0 && at >= limit_) {
            reached = true;
            break;
        }
        if (at >= total) {
            finished = done;
            break;
        }
        if (at + 1 >= total && !done) break;  // the worker has not caught up: wait for it
        const float a = samples_[static_cast<size_t>(at)];
        const float b = at + 1 < total ? samples_[static_cast<size_t>(at + 1)] : 0.0f;
        const float v = (a + (b - a) * static_cast<float>(position_ - static_cast<double>(at))) * kScale;
        out[2 * i] += v;
        out[2 * i + 1] += v;
        position_ += step;
    }
    // What was heard is published before the end, so the main thread hands out every
    // event up to it.
    if (!reached) {
        heard_.store(std::min<int64_t>(static_cast<int64_t>(position_), total), std::memory_order_release);
        if (finished) end(Ending::Finished);
        return;
    }
    position_ = static_cast<double>(limit_);
    heard_.store(limit_, std::memory_order_release);
    if (activeKind_ == Request::Stop)
        end(Ending::Stopped);
    else
        paused_.store(true, std::memory_order_release);
    activeKind_ = Request::None;
    limit_ = -1;
}

}  // namespace platform::speech::detail
