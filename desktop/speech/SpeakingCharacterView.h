#pragma once
// The speaking character beside every speech window's text: named expressions (Sleep,
// Idle, Consonant, Vowel), each a looping list of image frames with a time per frame,
// read from a character description among the resources. Phonemes switch it between a
// vowel and a consonant mouth; 0.5 s after the last of them it rests in Idle. Main
// thread only.
//
// One class serves every speech window; the member classes differ only in the character
// they load (kSpeakingCharacters, one row per class).
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/foundation/plist.h"
#include "platform/quartz/canvas2d.h"

namespace platform {
class Timer;
}

inline constexpr const char* kCharacterExpressionIdentifierSleep = "ExpressionIdentifierSleep";
inline constexpr const char* kCharacterExpressionIdentifierIdle = "ExpressionIdentifierIdle";
inline constexpr const char* kCharacterExpressionIdentifierConsonant = "ExpressionIdentifierConsonant";
inline constexpr const char* kCharacterExpressionIdentifierVowel = "ExpressionIdentifierVowel";
inline constexpr const char* kCharacterExpressionFrameImageFileNameKey = "FrameImageFileName";
inline constexpr const char* kCharacterExpressionFrameDurationKey = "FrameDuration";

// One class of the family: its name, the suffix of its identifier constants, the
// character it loads and the window class that holds it.
struct SpeakingCharacterProfile {
    std::string_view className;
    std::string_view suffix;
    std::string_view character;
    std::string_view windowClass;
};

// The member classes after the first row: class suffix, character, window class suffix.
#define XELO_SPEAKING_CHARACTER_MEMBERS(X) \
    X(BS0eeg, "CropCircle0")               \
    X(BS1eeg, "CropCircle1")               \
    X(BS2eeg, "CropCircle1")               \
    X(Text, "CropCircle0")                 \
    X(BS0, "CropCircle0")                  \
    X(BS1, "CropCircle1")                  \
    X(BS2, "CropCircle2")                  \
    X(BS3, "CropCircle3")                  \
    X(BS4, "CropCircle4")                  \
    X(BS5, "CropCircle5")                  \
    X(BS6, "CropCircle5")                  \
    X(BS7, "CropCircle7")                  \
    X(BS8, "CropCircle8")                  \
    X(BS0sound, "CropCircle0")             \
    X(BS1sound, "CropCircle1")             \
    X(BS2sound, "CropCircle2")             \
    X(BS3sound, "CropCircle3")             \
    X(BS4sound, "CropCircle3")             \
    X(BS5sound, "CropCircle5")             \
    X(BS6sound, "CropCircle6")             \
    X(BS7sound, "CropCircle6")             \
    X(BS8sound, "CropCircle6")

#define XELO_SPEAKING_CHARACTER_ROW(suffix, character) \
    {"AMSpeakingCharacterView" #suffix, #suffix, character, "AMNSSpeechExampleWindow" #suffix},
inline constexpr SpeakingCharacterProfile kSpeakingCharacters[] = {
    {"SpeakingCharacterView", "", "CropCircle", "NSSpeechExampleWindow"},
    XELO_SPEAKING_CHARACTER_MEMBERS(XELO_SPEAKING_CHARACTER_ROW)};
#undef XELO_SPEAKING_CHARACTER_ROW
static_assert(std::size(kSpeakingCharacters) == 23);

// The row of a suffix ("" for SpeakingCharacterView); the first row when there is none.
constexpr const SpeakingCharacterProfile& speakingCharacterProfile(std::string_view suffix) {
    for (const auto& row : kSpeakingCharacters)
        if (row.suffix == suffix) return row;
    return kSpeakingCharacters[0];
}

class SpeakingCharacterView : public platform::QuartzView {
  public:
    // initWithFrame: loads the class's character and shows Sleep.
    explicit SpeakingCharacterView(platform::Rect frame = {},
                                   const SpeakingCharacterProfile& profile = kSpeakingCharacters[0]);
    // Ends both timers, so none reaches a destroyed view.
    ~SpeakingCharacterView() override;

    void loadChacaterByName(std::string_view name);
    void setExpression(std::string_view identifier);
    // The synthesizer's phoneme opcode: 0 and 1 rest, 2..17 are vowels, the rest consonants.
    void setExpressionForPhoneme(int16_t opcode);
    void startIdleExpression();
    void animateNextExpressionFrame();
    void drawRect(platform::Canvas2D& canvas, platform::Rect dirty) override;
    // Redraws now: the GUI shows the new frame at its next frame.
    void display();

    const SpeakingCharacterProfile& profile() const { return *profile_; }
    // Frames larger than the view are drawn shrunk to fit (the small speech windows'
    // views), instead of from the left edge and clipped.
    void setShrinksToFit(bool shrinks) { shrinksToFit_ = shrinks; }
    const std::string& currentExpression() const { return currentExpression_; }
    int curFrameIndex() const { return curFrameIndex_; }
    // File name of the frame on screen ("" when none).
    const std::string& currentImageName() const { return curFrameImageName_; }
    bool hasIdleTimer() const;
    bool hasFrameTimer() const;
    // Image files read from disk since the character was loaded.
    int imageReads() const { return imageReads_; }
    int displayCount() const { return displays_; }

  private:
    const SpeakingCharacterProfile* profile_;
    std::string currentExpression_;
    bool shrinksToFit_ = false;
    std::shared_ptr<platform::Timer> idleStartTimer_;
    std::shared_ptr<platform::Timer> expressionFrameTimer_;
    int curFrameIndex_ = 0;
    const platform::PlistValue::Array* curFrameArray_ = nullptr;  // of the description
    std::shared_ptr<const platform::ImageRGBA> curFrameImage_;    // of the cache
    std::string curFrameImageName_;
    platform::PlistValue characterDescription_;
    std::map<std::string, std::shared_ptr<const platform::ImageRGBA>, std::less<>> imageCache_;
    int imageReads_ = 0;
    int displays_ = 0;
};

// The member classes: AMSpeakingCharacterViewBS3sound and the rest, each loading its own
// character, with their identifier constants (kAMCharacterExpressionIdentifierIdleBS3sound
// and so on), whose texts are the four above.
#define XELO_SPEAKING_CHARACTER_CLASS(suffix, character)                             \
    class AMSpeakingCharacterView##suffix final : public SpeakingCharacterView {     \
      public:                                                                        \
        explicit AMSpeakingCharacterView##suffix(platform::Rect frame = {})          \
            : SpeakingCharacterView(frame, speakingCharacterProfile(#suffix)) {}     \
    };                                                                               \
    inline constexpr const char* kAMCharacterExpressionIdentifierSleep##suffix =     \
        kCharacterExpressionIdentifierSleep;                                         \
    inline constexpr const char* kAMCharacterExpressionIdentifierIdle##suffix =      \
        kCharacterExpressionIdentifierIdle;                                          \
    inline constexpr const char* kAMCharacterExpressionIdentifierConsonant##suffix = \
        kCharacterExpressionIdentifierConsonant;                                     \
    inline constexpr const char* kAMCharacterExpressionIdentifierVowel##suffix =     \
        kCharacterExpressionIdentifierVowel;
XELO_SPEAKING_CHARACTER_MEMBERS(XELO_SPEAKING_CHARACTER_CLASS)
#undef XELO_SPEAKING_CHARACTER_CLASS
