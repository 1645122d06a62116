#pragma once
// The small speech windows that speak a stored text when a brain state crosses its
// threshold (the brain-switch and sound families), the neurofeedback ones that speak a
// fixed result word, and the text window that only speaks what is typed. All 22 member
// classes are one class driven by a row of kTriggeredSpeechMembers: its names, its
// window, its trigger, where it stands and which globals it keeps.
//
// The trigger handshake: a switch panel posts member n's trigger and raises n's speaking
// flag; the member speaks (or only stops a running speech) and lowers the flag at the
// end of its speech, so a state is not announced again while its member still speaks.
// Main thread only.
#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "desktop/speech/SpeakingCharacterView.h"
#include "platform/appkit/controls.h"
#include "platform/appkit/window.h"
#include "platform/speech/speech.h"

enum class SpeechFamily { BrainState, Neurofeedback, Text, Sound };

// One member class. Pointers name the member's process-wide globals (null where its
// family has none).
struct TriggeredSpeechMember {
    std::string_view className;  // "AMNSSpeechExampleWindowBS1"
    std::string_view suffix;     // "BS1": the character view's and the constants' suffix
    SpeechFamily family;
    int n;                         // the member's digit
    const char* interface;         // interface name; null: nothing creates its window
    const char* title;             // window title; null with no interface
    const char* trigger;           // trigger notification name; null for the text window
    const char* storedTextName;    // for trace lines and tests
    std::string* storedText;       // spoken on trigger, replaced by button speech
    const std::string* fixedText;  // neurofeedback: spoken on trigger, never replaced
    std::atomic<int>* rememberedVoice;
    std::atomic<int>* speakingFlag;
    int* openFlag;            // lowered when the window closes (placed families only)
    float* frameRecord;       // x, y, width, height computed at wake
    const float* panelFrame;  // the switch panel it stands beside
    const int* screenWidth;   // that panel's main screen width
};

inline constexpr int kFixedVoiceItems = 2;  // "Default Voice" and a separator
inline constexpr double kSpeechWindowWidth = 452;
inline constexpr double kSpeechWindowHeight = 78;

const TriggeredSpeechMember* triggeredSpeechMembers();
inline constexpr size_t kTriggeredSpeechMemberCount = 22;
// The member of that class name or interface name; null when there is none.
const TriggeredSpeechMember* triggeredSpeechMember(std::string_view name);

// The frame a placed member takes beside its switch panel: 452 × 78, against the
// panel's right edge when the room to the screen's right edge allows, else its left;
// its top 100 + D below the panel's top, D = 78 × (8 − n).
platform::Rect speechWindowPlacement(const float panel[4], int screenWidth, int n);

class TriggeredSpeechWindow final : public platform::speech::SpeechSynthesizerDelegate {
  public:
    explicit TriggeredSpeechWindow(const TriggeredSpeechMember& member) : member_(member) {}
    ~TriggeredSpeechWindow() override;
    TriggeredSpeechWindow(const TriggeredSpeechWindow&) = delete;
    TriggeredSpeechWindow& operator=(const TriggeredSpeechWindow&) = delete;

    const TriggeredSpeechMember& member() const { return member_; }

    // Outlets.
    platform::Button* _textToSpeechExampleSpeakButton = nullptr;
    platform::TextView* _textToSpeechExampleTextView = nullptr;
    platform::PopUpButton* _voicePop = nullptr;
    platform::Button* _saveButton = nullptr;
    SpeakingCharacterView* _characterView = nullptr;

    platform::Window* window() { return window_.get(); }
    void setWindow(std::unique_ptr<platform::Window> window) { window_ = std::move(window); }

    void awakeFromNib();

    // Actions.
    void speakTextButtonSelected(platform::Control* sender);
    void savetButtonSelected(platform::Control* sender);
    void startSpeakingTextViewToURL(const std::optional<std::string>& url);
    // The trigger: speak the stored (or fixed) text with the remembered voice.
    void didchangeStartSpeaking();
    void pushTextButton();
    void startSpeakingTextViewToURLX(const std::optional<std::string>& url);
    void getSpeechVoices();

    // Synthesizer callbacks.
    void willSpeakWord(platform::speech::SpeechSynthesizer&, platform::speech::CharacterRange range,
                       const std::string& text) override;
    void willSpeakPhoneme(platform::speech::SpeechSynthesizer&, int16_t opcode) override;
    void didFinishSpeaking(platform::speech::SpeechSynthesizer&, bool finished) override;

    // Window tracking (placed families).
    void windowDidMove();
    void windowDidResize();
    void windowWillClose();
    void showTheWindow(platform::Window& window);
    void setWframe(platform::Rect frame);
    void BSMixerWindowX(platform::Control* sender);
    void closeXWindow();
    void closeTheWindow(platform::Window& window);

    platform::speech::SpeechSynthesizer* synthesizer() { return _speechSynthesizer.get(); }
    platform::Rect boundsBSSpeech() const { return boundsBSSpeech_; }
    uint32_t offsetToSpokenText() const { return _offsetToSpokenText; }

  private:
    bool placed() const {
        return member_.family == SpeechFamily::BrainState || member_.family == SpeechFamily::Sound;
    }
    // Sets the synthesizer's voice from a popup index (0 or 1: the default voice).
    void useVoiceIndex(int index);
    void showSpeaking(bool intoFile);
    void traceStopRequest() const;
    void recordFrame();
    void endObserving();

    const TriggeredSpeechMember& member_;
    std::unique_ptr<platform::Window> window_;
    platform::Rect boundsBSSpeech_{};
    uint32_t _offsetToSpokenText = 0;
    platform::TextRange _orgSelectionRange;
    std::unique_ptr<platform::speech::SpeechSynthesizer> _speechSynthesizer;
    bool observing_ = false;
};

// The speech windows of these families open now, oldest first.
size_t openTriggeredSpeechWindowCount();
TriggeredSpeechWindow* triggeredSpeechWindow(size_t index);
// The open window of a member (the newest when there are several); null when none.
TriggeredSpeechWindow* openTriggeredSpeechWindow(std::string_view className);

// The windowless class-wide instance of a member, made on first use. Main thread.
TriggeredSpeechWindow& sharedTriggeredSpeechWindow(const TriggeredSpeechMember& member);

// The specified member classes as entry points to their shared instances (the text
// window has none).
#define XELO_SPEECH_MEMBER_CLASS(suffix)                                                                   \
    struct AMNSSpeechExampleWindow##suffix {                                                               \
        static TriggeredSpeechWindow& sharedAMNSSpeechExampleWindow##suffix() {                            \
            return sharedTriggeredSpeechWindow(*triggeredSpeechMember("AMNSSpeechExampleWindow" #suffix)); \
        }                                                                                                  \
    };
#define XELO_SPEECH_MEMBER_SUFFIXES(X)                                                              \
    X(BS0)                                                                                          \
    X(BS1)                                                                                          \
    X(BS2)                                                                                          \
    X(BS3) X(BS4) X(BS5) X(BS6) X(BS7) X(BS8) X(BS0eeg) X(BS1eeg) X(BS2eeg) X(BS0sound) X(BS1sound) \
        X(BS2sound) X(BS3sound) X(BS4sound) X(BS5sound) X(BS6sound) X(BS7sound) X(BS8sound)
XELO_SPEECH_MEMBER_SUFFIXES(XELO_SPEECH_MEMBER_CLASS)
#undef XELO_SPEECH_MEMBER_CLASS

// Registers the interfaces of every member that has one.
void registerTriggeredSpeechInterfaces();
