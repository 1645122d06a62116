#pragma once
// Speech synthesis: one synthesizer per window, every one served by one synthesis
// worker (espeak-ng: 22,050 Hz mono samples with word, sentence and phoneme events),
// each window's voice and settings applied before each of its texts. Speech plays
// through the sound output's mixer (platform/audio), so windows speak at the same time;
// or it goes into an AIFF file.
//
// Callbacks reach the delegate on the main run loop as the output reaches each word and
// phoneme (for files: as they are written). Word ranges count characters of the text
// given to start. Without a sound card the null output keeps the timing on the clock,
// so every speech still reports its words and its end. When espeak-ng cannot start, a
// silent voice stands in for it: words and ends keep their timing, nothing is heard.
//
// Everything here is main thread only, except where a line says otherwise.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/foundation/plist.h"

namespace platform::speech {

class SpeechSynthesizer;
namespace detail {
struct Channel;
}

// Settings by name, as windows keep them in their settings dictionaries.
inline constexpr const char* NSSpeechRateProperty = "NSSpeechRateProperty";            // words per minute
inline constexpr const char* NSSpeechVolumeProperty = "NSSpeechVolumeProperty";        // 0..1
inline constexpr const char* NSSpeechPitchBaseProperty = "NSSpeechPitchBaseProperty";  // 0..100
inline constexpr const char* NSSpeechPitchModProperty = "NSSpeechPitchModProperty";    // 0..100
inline constexpr const char* NSSpeechInputModeProperty = "NSSpeechInputModeProperty";
inline constexpr const char* NSSpeechCharacterModeProperty = "NSSpeechCharacterModeProperty";
inline constexpr const char* NSSpeechNumberModeProperty = "NSSpeechNumberModeProperty";
// Setting it (with any value) restores every setting's default.
inline constexpr const char* NSSpeechResetProperty = "NSSpeechResetProperty";
inline constexpr const char* NSSpeechModeText = "text";
inline constexpr const char* NSSpeechModePhoneme = "phoneme";
inline constexpr const char* NSSpeechModeNormal = "normal";
inline constexpr const char* NSSpeechModeLiteral = "literal";

inline constexpr double kDefaultRate = 175;
inline constexpr double kMinimumRate = 80;
inline constexpr double kMaximumRate = 450;
inline constexpr int kSynthesisSampleRate = 22050;

using SpeechValue = std::variant<double, std::string>;

struct Voice {
    std::string identifier;
    std::string name;
};

// Where a pause or a stop takes effect.
enum class Boundary : uint32_t { Immediate = 0, Word = 1, Sentence = 2 };

struct CharacterRange {
    uint32_t location = 0;
    uint32_t length = 0;
    friend bool operator==(const CharacterRange&, const CharacterRange&) = default;
};

struct SpeechStatus {
    bool outputBusy = false;
    bool outputPaused = false;
    int16_t phonemeCode = 0;  // the last phoneme reported
};

class SpeechSynthesizerDelegate {
  public:
    virtual ~SpeechSynthesizerDelegate() = default;
    // The word at `range` of `text` (the text given to start) is about to be heard.
    virtual void willSpeakWord(SpeechSynthesizer&, CharacterRange range, const std::string& text) {
        (void)range;
        (void)text;
    }
    // The phoneme of this opcode (see phonemes.h) is about to be heard.
    virtual void willSpeakPhoneme(SpeechSynthesizer&, int16_t opcode) { (void)opcode; }
    // Speech ended: finished at its end (true) or stopped (false).
    virtual void didFinishSpeaking(SpeechSynthesizer&, bool finished) { (void)finished; }
    virtual void didEncounterError(SpeechSynthesizer&, uint32_t index, const std::string& text,
                                   const std::string& message) {
        (void)index;
        (void)text;
        (void)message;
    }
    // A "[[sync MESSAGE]]" command of the text was reached.
    virtual void didEncounterSyncMessage(SpeechSynthesizer&, const std::string& message) { (void)message; }
};

class SpeechSynthesizer {
  public:
    // A synthesizer with the default voice and settings.
    SpeechSynthesizer();
    // Speech under way goes on to its end, but no callback is sent any more.
    ~SpeechSynthesizer();
    SpeechSynthesizer(const SpeechSynthesizer&) = delete;
    SpeechSynthesizer& operator=(const SpeechSynthesizer&) = delete;

    void setDelegate(SpeechSynthesizerDelegate* delegate);
    SpeechSynthesizerDelegate* delegate() const;

    // True from a start until its end has been reported (also while paused).
    bool isSpeaking() const;
    SpeechStatus status() const;

    // Starts speaking the text (a speech under way is dropped without an end report).
    // False when there is nothing to speak with.
    bool startSpeakingString(std::string_view text);
    // Speaks into an AIFF file at `path` (22,050 Hz, 16-bit mono) instead of the output.
    // False, with no file made, when the file cannot be created.
    bool startSpeakingString(std::string_view text, const std::string& path);
    void pauseSpeakingAtBoundary(Boundary boundary);
    void continueSpeaking();
    void stopSpeaking();
    void stopSpeakingAtBoundary(Boundary boundary);

    // Voices. An empty identifier stands for the default voice.
    std::string voice() const;
    bool setVoice(std::string_view identifier);
    static std::string defaultVoice();
    static std::vector<Voice> availableVoices();
    static std::optional<Voice> attributesForVoice(std::string_view identifier);

    // The settings above by name; nothing for a name it does not know.
    std::optional<SpeechValue> objectForProperty(std::string_view name) const;
    // False for a name it does not know or a value of the wrong kind (ignored).
    bool setObject(const SpeechValue& value, std::string_view name);

    // The phonemes of a text in the synthesizer's notation (what phoneme input mode
    // reads), with its voice and dictionaries; nothing when they cannot be made.
    std::optional<std::string> phonemesFromText(std::string_view text) const;
    // Adds a pronunciation dictionary: a dictionary of word -> phonemes (strings). Later
    // dictionaries win for the same word; words match whole and ignoring case. False
    // when it holds no such entry.
    bool addSpeechDictionary(const PlistValue& dictionary);

  private:
    std::shared_ptr<detail::Channel> channel_;
};

// Tests and benchmarks: which voice engine serves every synthesizer. The silent voice
// times each character at 60 ms and makes no phonemes text.
enum class VoiceEngine { Espeak, Silent };
void useVoiceEngine(VoiceEngine engine);
VoiceEngine voiceEngine();
// Tests: sees every text a synthesizer starts, with the voice it starts with ("" for the
// default voice). Null stops it.
void setStartObserverForTesting(
    std::function<void(std::string_view text, const std::string& voice)> observer);
// Any thread: waits until the worker has synthesized every text handed to it.
void waitUntilSynthesized();
// Stops the synthesis worker (program end); it starts again on the next use.
void shutdownSpeech();

}  // namespace platform::speech
