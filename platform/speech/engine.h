#pragma once
// Inside the speech layer: an utterance (one text on its way from the synthesis worker
// to the output or a file), the voice engines the worker drives, and the engine that
// owns the worker and hands callbacks to the main run loop. Not for use outside
// platform/speech.
//
// Sections: Utterance, VoiceBackend, Channel, Engine.
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/audio/sound_file.h"
#include "platform/speech/prepared_text.h"
#include "platform/speech/speech.h"

namespace platform {
class Timer;
}

namespace platform::speech::detail {

// ---- Utterance -------------------------------------------------------------------------

struct Event {
    enum class Kind : uint8_t { Word, Phoneme, Sentence, Mark, Error };
    Kind kind = Kind::Word;
    int64_t sample = 0;  // where it is heard, in samples of the synthesis rate
    uint32_t location = 0, length = 0;
    int16_t opcode = 0;
    std::string text;  // sync message or error message
};

struct Settings {
    std::string voice;  // identifier; empty for the default voice
    double rate = kDefaultRate;
    double volume = 1.0;
    double pitchBase = 50;
    double pitchMod = 50;
    TextModes modes;
};

enum class Ending : int { Running = 0, Finished = 1, Stopped = 2 };

class Utterance {
  public:
    // `file` null: the speech goes to the output.
    Utterance(std::string text, Settings settings, std::unique_ptr<audio::AiffWriter> file);

    const std::string text;
    const Settings settings;
    bool toFile() const { return toFile_; }

    // Worker: adds samples and the events heard with them (moved out of `events`).
    // False when the synthesis should end here.
    bool append(const int16_t* samples, int count, std::vector<Event>& events);
    // Worker: the synthesis is over (an error message when it failed).
    void finishSynthesis(const std::string& error = {});
    // Worker: whether to give up synthesizing.
    bool shouldAbort() const {
        return ending() != Ending::Running || cancelled_.load(std::memory_order_acquire);
    }

    // Audio thread: adds the next frames of the speech into `out`. Never waits.
    void render(float* out, int frames, double sampleRate);

    // Main thread.
    enum class Request : uint8_t { None, Pause, Stop };
    void request(Request kind, Boundary boundary);
    void cancel();
    void resume();
    bool isPaused() const { return paused_.load(std::memory_order_acquire); }
    Ending ending() const { return static_cast<Ending>(end_.load(std::memory_order_acquire)); }
    int64_t heard() const { return heard_.load(std::memory_order_acquire); }
    // Moves the events now heard and not yet handed out into `out`.
    void collect(std::vector<Event>& out);

  private:
    void end(Ending how);
    // Under the lock: the first boundary of that kind heard after sample `from`, or -1.
    int64_t boundaryAfter(Boundary boundary, int64_t from, size_t& scan) const;
    // Under the lock, worker: writes to the file up to the request's boundary.
    bool writeFile(const int16_t* samples, int count);

    const bool toFile_;
    std::unique_ptr<audio::AiffWriter> file_;  // worker only

    mutable std::mutex mutex_;
    std::vector<int16_t> samples_;  // guarded: speech to the output
    std::vector<Event> events_;     // guarded
    bool synthesized_ = false;      // guarded
    int64_t written_ = 0;           // guarded: samples in the file

    // Requests travel as one word: sequence << 16 | kind << 8 | boundary.
    std::atomic<uint64_t> request_{0};
    std::atomic<int64_t> requestFrom_{0};
    std::atomic<bool> cancelled_{false};
    std::atomic<bool> paused_{false};
    std::atomic<int64_t> heard_{0};
    std::atomic<int> end_{0};

    // Of the thread that consumes samples (audio thread, or the worker for files).
    uint64_t handledSeq_ = 0;
    Request activeKind_ = Request::None;
    Boundary activeBoundary_ = Boundary::Immediate;
    int64_t activeFrom_ = 0;
    int64_t limit_ = -1;
    size_t scan_ = 0;
    double position_ = 0;

    size_t delivered_ = 0;  // main thread
};

// What the output mixer plays for one utterance.
class UtteranceSource final : public audio::AudioSource {
  public:
    explicit UtteranceSource(std::shared_ptr<Utterance> utterance) : utterance_(std::move(utterance)) {}
    void render(float* out, int frames, double sampleRate) override {
        utterance_->render(out, frames, sampleRate);
    }

  private:
    std::shared_ptr<Utterance> utterance_;
};

// ---- VoiceBackend ----------------------------------------------------------------------

// A voice engine, driven by the worker thread only.
class VoiceBackend {
  public:
    virtual ~VoiceBackend() = default;
    virtual std::vector<Voice> voices() = 0;
    virtual std::string defaultVoice() = 0;
    // Synthesizes the utterance through append() and ends with finishSynthesis().
    virtual void synthesize(Utterance& utterance) = 0;
    virtual std::optional<std::string> phonemes(const Settings& settings, std::string_view text) = 0;
};

// espeak-ng in synchronous mode; null (after one log line) when it cannot start.
std::unique_ptr<VoiceBackend> makeEspeakBackend();
std::unique_ptr<VoiceBackend> makeSilentBackend();

// ---- Channel ---------------------------------------------------------------------------

// One synthesizer's speech as the engine sees it; outlives the synthesizer while its
// speech is under way. Main thread only.
struct Channel {
    SpeechSynthesizer* owner = nullptr;  // null once the synthesizer is gone
    SpeechSynthesizerDelegate* delegate = nullptr;
    Settings settings;
    std::shared_ptr<Utterance> utterance;
    std::shared_ptr<UtteranceSource> source;  // in the mixer while speaking to the output
    int16_t lastPhoneme = 0;
};

// ---- Engine ----------------------------------------------------------------------------

class Engine {
  public:
    static Engine& shared();
    ~Engine();

    // Any thread.
    void submit(std::shared_ptr<Utterance> utterance);
    std::vector<Voice> voices();
    std::string defaultVoice();
    std::optional<std::string> phonemes(const Settings& settings, std::string_view text);
    void waitUntilIdle();
    void shutdown();
    void setEngine(VoiceEngine engine);
    VoiceEngine engine() const { return kind_.load(); }

    // Main thread: the channel's speech is under way; its callbacks go out from now on.
    void activate(const std::shared_ptr<Channel>& channel);
    // Main thread: ends the channel's speech without an end report.
    void drop(Channel& channel);

  private:
    Engine() = default;
    void ensureWorker();
    void workerLoop(std::stop_token token, std::promise<void> ready);
    void run(std::function<void(VoiceBackend&)> job);
    void tick();
    void deliver(const std::shared_ptr<Channel>& channel);

    std::mutex mutex_;
    std::condition_variable_any wake_;
    std::condition_variable idle_;
    std::mutex startMutex_;
    std::deque<std::function<void(VoiceBackend&)>> jobs_;
    int busy_ = 0;
    std::jthread worker_;
    std::atomic<VoiceEngine> kind_{VoiceEngine::Espeak};
    // Set by the worker before it reports ready; read-only afterwards.
    std::vector<Voice> voices_;
    std::string defaultVoice_;

    std::vector<std::shared_ptr<Channel>> active_;  // main thread
    std::shared_ptr<Timer> timer_;                  // main thread
    std::vector<Event> scratch_;                    // main thread
};

}  // namespace platform::speech::detail
