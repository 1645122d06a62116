#pragma once
// The free speech window: speaks the typed text (or its selection) aloud or into a sound
// file, pauses, continues and stops at a chosen boundary, saves the text's phonemes,
// adds pronunciation dictionaries, and keeps a time-stamped log of what the synthesizer
// reports while a speaking character moves its mouth and the spoken word is selected.
// Every "MainMenuSpeech" load makes one more window with a synthesizer of its own.
// Main thread only.
#include <memory>
#include <optional>
#include <string>

#include "desktop/speech/NSSpeechOptionsSheet.h"
#include "desktop/speech/SpeakingCharacterView.h"
#include "platform/appkit/controls.h"
#include "platform/appkit/window.h"
#include "platform/speech/speech.h"

inline constexpr size_t kSpeechLogLimit = 20000;  // characters kept before trimming
inline constexpr size_t kSpeechLogTrim = 2000;    // characters dropped from the front

class NSSpeechExampleWindow final : public platform::speech::SpeechSynthesizerDelegate {
  public:
    NSSpeechExampleWindow() = default;
    ~NSSpeechExampleWindow() override;

    // Outlets.
    platform::Button* _startOrStopSpeakingButton = nullptr;
    platform::Button* _pauseOrContinueSpeakingButton = nullptr;
    platform::TextView* _textToSpeechExampleTextView = nullptr;
    platform::TextView* _synthesizerLogTextView = nullptr;
    platform::SplitView* _textAndLogSplitView = nullptr;
    NSSpeechOptionsSheet* _optionsSheet = nullptr;
    SpeakingCharacterView* _characterView = nullptr;

    platform::Window& window() { return *window_; }
    void setWindow(std::unique_ptr<platform::Window> window) { window_ = std::move(window); }
    void setOptionsSheet(std::unique_ptr<NSSpeechOptionsSheet> sheet);

    void awakeFromNib();

    // Actions.
    void startOrStopSpeaking(platform::Control* sender);
    void pauseOrContinueSpeaking(platform::Control* sender);
    void showOptions(platform::Control* sender);
    void saveToFile(platform::Control* sender);
    void savePhonemesToFile(platform::Control* sender);
    void addDictionary(platform::Control* sender);
    void clearSynthesizerLog(platform::Control* sender);

    // Synthesizer callbacks.
    void willSpeakWord(platform::speech::SpeechSynthesizer&, platform::speech::CharacterRange range,
                       const std::string& text) override;
    void willSpeakPhoneme(platform::speech::SpeechSynthesizer&, int16_t opcode) override;
    void didFinishSpeaking(platform::speech::SpeechSynthesizer&, bool finished) override;
    void didEncounterError(platform::speech::SpeechSynthesizer&, uint32_t index, const std::string& text,
                           const std::string& message) override;
    void didEncounterSyncMessage(platform::speech::SpeechSynthesizer&, const std::string& message) override;

    void _startSpeakingTextViewToURL(const std::optional<std::string>& url);
    void _appendLogString(std::string_view text);
    void _optionsSheetEnded(int returnCode, const std::shared_ptr<SpeechSettings>& settings);

    // The window is closing: no callback or timer reaches it from now on. Speech under
    // way goes on to its end, which reaches no window.
    void windowWillClose();

    platform::speech::SpeechSynthesizer& synthesizer() { return *_synthesizer; }
    uint32_t currentStopPauseBoundary() const { return _currentStopPauseBoundary; }
    uint32_t offsetToSpokenText() const { return _offsetToSpokenText; }
    const std::string& logString() const { return _currentMutableLogString; }
    NSSpeechOptionsSheet& optionsSheet() { return *optionsSheet_; }

  private:
    void appendLogLine(const char* format, std::string_view value = {});
    std::unique_ptr<platform::Window> window_;
    std::unique_ptr<NSSpeechOptionsSheet> optionsSheet_;
    uint32_t _currentStopPauseBoundary = 0;
    uint32_t _offsetToSpokenText = 0;
    platform::TextRange _orgSelectionRange;
    std::unique_ptr<platform::speech::SpeechSynthesizer> _synthesizer;
    std::string _currentMutableLogString;
    size_t logCharacters_ = 0;
};

// The free speech windows open now, oldest first. Closing one takes it off the list; the
// window itself is let go on the main run loop's next turn.
size_t openFreeSpeechWindowCount();
NSSpeechExampleWindow* freeSpeechWindow(size_t index);

// Registers the interface "MainMenuSpeech". Safe to call more than once.
void registerSpeechInterfaces();
