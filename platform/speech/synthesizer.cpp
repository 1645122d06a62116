#include <algorithm>

#include "platform/speech/engine.h"

namespace platform::speech {

using detail::Channel;
using detail::Engine;
using detail::Settings;
using detail::Utterance;

namespace {

// The numeric settings: name, member and range.
struct NumericSetting {
    const char* name;
    double Settings::*member;
    double minimum, maximum;
};
constexpr NumericSetting kNumericSettings[] = {
    {NSSpeechRateProperty, &Settings::rate, kMinimumRate, kMaximumRate},
    {NSSpeechVolumeProperty, &Settings::volume, 0, 1},
    {NSSpeechPitchBaseProperty, &Settings::pitchBase, 0, 100},
    {NSSpeechPitchModProperty, &Settings::pitchMod, 0, 100},
};
static_assert(std::size(kNumericSettings) == 4);

// The mode settings: name, member, and the value that turns the member on and off.
struct ModeSetting {
    const char* name;
    bool TextModes::*member;
    const char* on;
    const char* off;
};
constexpr ModeSetting kModeSettings[] = {
    {NSSpeechInputModeProperty, &TextModes::phonemeInput, NSSpeechModePhoneme, NSSpeechModeText},
    {NSSpeechCharacterModeProperty, &TextModes::characterLiteral, NSSpeechModeLiteral, NSSpeechModeNormal},
    {NSSpeechNumberModeProperty, &TextModes::numberLiteral, NSSpeechModeLiteral, NSSpeechModeNormal},
};
static_assert(std::size(kModeSettings) == 3);

}  // namespace

SpeechSynthesizer::SpeechSynthesizer() : channel_(std::make_shared<Channel>()) { channel_->owner = this; }

SpeechSynthesizer::~SpeechSynthesizer() {
    // The engine keeps the channel until its speech ends; nothing is reported any more.
    channel_->owner = nullptr;
    channel_->delegate = nullptr;
}

void SpeechSynthesizer::setDelegate(SpeechSynthesizerDelegate* delegate) { channel_->delegate = delegate; }
SpeechSynthesizerDelegate* SpeechSynthesizer::delegate() const { return channel_->delegate; }

bool SpeechSynthesizer::isSpeaking() const { return channel_->utterance != nullptr; }

SpeechStatus SpeechSynthesizer::status() const {
    SpeechStatus s;
    s.outputBusy = isSpeaking();
    s.outputPaused = s.outputBusy && channel_->utterance->isPaused();
    s.phonemeCode = channel_->lastPhoneme;
    return s;
}

namespace {
std::function<void(std::string_view, const std::string&)>& startObserver() {
    static std::function<void(std::string_view, const std::string&)> observer;
    return observer;
}
}  // namespace

void setStartObserverForTesting(
    std::function<void(std::string_view text, const std::string& voice)> observer) {
    startObserver() = std::move(observer);
}

bool SpeechSynthesizer::startSpeakingString(std::string_view text) {
    if (startObserver()) startObserver()(text, channel_->settings.voice);
    auto& engine = Engine::shared();
    engine.drop(*channel_);
    auto& output = audio::AudioOutput::shared();
    output.ensureStarted();
    auto utterance = std::make_shared<Utterance>(std::string(text), channel_->settings, nullptr);
    channel_->utterance = utterance;
    channel_->source = std::make_shared<detail::UtteranceSource>(utterance);
    output.mixer().add(channel_->source);
    engine.submit(utterance);
    engine.activate(channel_);
    return true;
}

bool SpeechSynthesizer::startSpeakingString(std::string_view text, const std::string& path) {
    if (startObserver()) startObserver()(text, channel_->settings.voice);
    auto& engine = Engine::shared();
    engine.drop(*channel_);
    auto file = audio::AiffWriter::create(path, kSynthesisSampleRate, 1);
    if (!file) return false;
    auto utterance = std::make_shared<Utterance>(std::string(text), channel_->settings, std::move(file));
    channel_->utterance = utterance;
    engine.submit(utterance);
    engine.activate(channel_);
    return true;
}

void SpeechSynthesizer::pauseSpeakingAtBoundary(Boundary boundary) {
    const auto& u = channel_->utterance;
    if (u && !u->toFile() && !u->isPaused()) u->request(Utterance::Request::Pause, boundary);
}

void SpeechSynthesizer::continueSpeaking() {
    if (channel_->utterance) channel_->utterance->resume();
}

void SpeechSynthesizer::stopSpeaking() {
    if (channel_->utterance) channel_->utterance->cancel();
}

void SpeechSynthesizer::stopSpeakingAtBoundary(Boundary boundary) {
    if (boundary == Boundary::Immediate) return stopSpeaking();
    if (channel_->utterance) channel_->utterance->request(Utterance::Request::Stop, boundary);
}

std::string SpeechSynthesizer::voice() const {
    return channel_->settings.voice.empty() ? defaultVoice() : channel_->settings.voice;
}

bool SpeechSynthesizer::setVoice(std::string_view identifier) {
    if (identifier.empty() || identifier == defaultVoice()) {
        channel_->settings.voice.clear();
        return true;
    }
    if (!attributesForVoice(identifier)) return false;
    channel_->settings.voice = std::string(identifier);
    return true;
}

std::string SpeechSynthesizer::defaultVoice() { return Engine::shared().defaultVoice(); }
std::vector<Voice> SpeechSynthesizer::availableVoices() { return Engine::shared().voices(); }

std::optional<Voice> SpeechSynthesizer::attributesForVoice(std::string_view identifier) {
    for (auto& v : availableVoices())
        if (v.identifier == identifier) return v;
    return std::nullopt;
}

std::optional<SpeechValue> SpeechSynthesizer::objectForProperty(std::string_view name) const {
    const Settings& s = channel_->settings;
    // Made in place: moving a finished variant into the optional makes GCC warn that the
    // string it does not hold may be used uninitialised.
    for (const auto& n : kNumericSettings)
        if (name == n.name) return std::make_optional<SpeechValue>(std::in_place_type<double>, s.*n.member);
    for (const auto& m : kModeSettings)
        if (name == m.name) return std::make_optional<SpeechValue>(std::in_place_type<std::string>,
                                                                   s.modes.*m.member ? m.on : m.off);
    return std::nullopt;
}

bool SpeechSynthesizer::setObject(const SpeechValue& value, std::string_view name) {
    Settings& s = channel_->settings;
    if (name == NSSpeechResetProperty) {
        Settings defaults;
        defaults.voice = s.voice;
        defaults.modes.dictionary = s.modes.dictionary;
        s = std::move(defaults);
        return true;
    }
    for (const auto& n : kNumericSettings) {
        if (name != n.name) continue;
        const double* v = std::get_if<double>(&value);
        if (!v || !(*v == *v)) return false;
        s.*n.member = std::clamp(*v, n.minimum, n.maximum);
        return true;
    }
    for (const auto& m : kModeSettings) {
        if (name != m.name) continue;
        const std::string* v = std::get_if<std::string>(&value);
        if (!v || (*v != m.on && *v != m.off)) return false;
        s.modes.*m.member = *v == m.on;
        return true;
    }
    return false;
}

std::optional<std::string> SpeechSynthesizer::phonemesFromText(std::string_view text) const {
    return Engine::shared().phonemes(channel_->settings, text);
}

bool SpeechSynthesizer::addSpeechDictionary(const PlistValue& dictionary) {
    const auto* entries = dictionary.dictionary();
    if (!entries) return false;
    auto merged = std::make_shared<PronunciationDictionary>();
    if (channel_->settings.modes.dictionary) *merged = *channel_->settings.modes.dictionary;
    bool added = false;
    for (const auto& [word, phonemes] : *entries) {
        const std::string* text = phonemes.string();
        const std::string key = dictionaryKey(word);
        if (!text || text->empty() || key.empty()) continue;
        (*merged)[key] = *text;
        added = true;
    }
    if (added) channel_->settings.modes.dictionary = std::move(merged);
    return added;
}

void useVoiceEngine(VoiceEngine engine) { Engine::shared().setEngine(engine); }
VoiceEngine voiceEngine() { return Engine::shared().engine(); }
void waitUntilSynthesized() { Engine::shared().waitUntilIdle(); }
void shutdownSpeech() { Engine::shared().shutdown(); }

}  // namespace platform::speech
