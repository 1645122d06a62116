// The synthesis worker every synthesizer shares, and the main-thread side that hands the
// heard words, phonemes and ends to the synthesizers' delegates.
#include "platform/speech/engine.h"

#include "platform/foundation/runloop.h"

namespace platform::speech::detail {

namespace {
constexpr double kDeliveryInterval = 0.01;
}

Engine& Engine::shared() {
    static Engine engine;
    return engine;
}

Engine::~Engine() { shutdown(); }

// ---- Worker ----------------------------------------------------------------------------

void Engine::ensureWorker() {
    std::lock_guard start(startMutex_);
    if (worker_.joinable()) return;
    std::promise<void> ready;
    auto started = ready.get_future();
    worker_ = std::jthread([this, ready = std::move(ready)](std::stop_token token) mutable {
        workerLoop(token, std::move(ready));
    });
    started.wait();
}

void Engine::workerLoop(std::stop_token token, std::promise<void> ready) {
    std::unique_ptr<VoiceBackend> backend;
    if (kind_.load() == VoiceEngine::Espeak) backend = makeEspeakBackend();
    if (!backend) backend = makeSilentBackend();
    voices_ = backend->voices();
    defaultVoice_ = backend->defaultVoice();
    ready.set_value();
    for (;;) {
        std::function<void(VoiceBackend&)> job;
        {
            std::unique_lock lock(mutex_);
            if (!wake_.wait(lock, token, [this] { return !jobs_.empty(); })) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        job(*backend);
        {
            std::lock_guard lock(mutex_);
            --busy_;
        }
        idle_.notify_all();
    }
}

void Engine::run(std::function<void(VoiceBackend&)> job) {
    ensureWorker();
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
        ++busy_;
    }
    wake_.notify_one();
}

void Engine::submit(std::shared_ptr<Utterance> utterance) {
    run([utterance](VoiceBackend& backend) {
        if (utterance->shouldAbort()) return utterance->finishSynthesis();
        backend.synthesize(*utterance);
    });
}

std::vector<Voice> Engine::voices() {
    ensureWorker();
    return voices_;
}

std::string Engine::defaultVoice() {
    ensureWorker();
    return defaultVoice_;
}

std::optional<std::string> Engine::phonemes(const Settings& settings, std::string_view text) {
    std::promise<std::optional<std::string>> result;
    auto answer = result.get_future();
    run([&](VoiceBackend& backend) { result.set_value(backend.phonemes(settings, text)); });
    return answer.get();
}

void Engine::waitUntilIdle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return jobs_.empty() && busy_ == 0; });
}

void Engine::shutdown() {
    std::lock_guard start(startMutex_);
    if (!worker_.joinable()) return;
    waitUntilIdle();
    worker_.request_stop();
    worker_.join();
    worker_ = {};
}

void Engine::setEngine(VoiceEngine engine) {
    if (engine == kind_.load() && worker_.joinable()) return;
    shutdown();
    kind_.store(engine);
}

// ---- Main thread -----------------------------------------------------------------------

void Engine::activate(const std::shared_ptr<Channel>& channel) {
    if (std::find(active_.begin(), active_.end(), channel) == active_.end()) active_.push_back(channel);
    if (!timer_ || !timer_->isValid())
        timer_ = RunLoop::main().scheduleTimer(kDeliveryInterval, true, [this] { tick(); });
}

void Engine::drop(Channel& channel) {
    if (!channel.utterance) return;
    channel.utterance->cancel();
    if (channel.source) audio::AudioOutput::shared().mixer().remove(channel.source.get());
    channel.source.reset();
    channel.utterance.reset();
}

void Engine::tick() {
    // Delegates may start, stop or end speech (and so change the list) from their callbacks.
    const std::vector<std::shared_ptr<Channel>> channels = active_;
    for (const auto& channel : channels) deliver(channel);
    std::erase_if(active_, [](const auto& c) { return !c->utterance; });
    if (active_.empty() && timer_) {
        timer_->invalidate();
        timer_.reset();
    }
}

void Engine::deliver(const std::shared_ptr<Channel>& channel) {
    const std::shared_ptr<Utterance> utterance = channel->utterance;
    if (!utterance) return;
    // The ending is read before the events, so an ended speech has handed out all of its own.
    const Ending ending = utterance->ending();
    std::vector<Event> events = std::move(scratch_);
    events.clear();
    utterance->collect(events);
    for (const Event& e : events) {
        if (channel->utterance != utterance) break;
        if (e.kind == Event::Kind::Phoneme) channel->lastPhoneme = e.opcode;
        SpeechSynthesizerDelegate* delegate = channel->delegate;
        SpeechSynthesizer* owner = channel->owner;
        if (!delegate || !owner) continue;
        switch (e.kind) {
            case Event::Kind::Word:
                delegate->willSpeakWord(*owner, {e.location, e.length}, utterance->text);
                break;
            case Event::Kind::Phoneme: delegate->willSpeakPhoneme(*owner, e.opcode); break;
            case Event::Kind::Mark: delegate->didEncounterSyncMessage(*owner, e.text); break;
            case Event::Kind::Error:
                delegate->didEncounterError(*owner, e.location, utterance->text, e.text);
                break;
            case Event::Kind::Sentence: break;
        }
    }
    scratch_ = std::move(events);
    if (ending == Ending::Running || channel->utterance != utterance) return;
    if (channel->source) audio::AudioOutput::shared().mixer().remove(channel->source.get());
    channel->source.reset();
    channel->utterance.reset();
    if (channel->delegate && channel->owner)
        channel->delegate->didFinishSpeaking(*channel->owner, ending == Ending::Finished);
}

}  // namespace platform::speech::detail
