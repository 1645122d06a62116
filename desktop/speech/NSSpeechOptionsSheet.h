#pragma once
// The options sheet of the free speech window: voice, rate, volume, pitch, the boundary
// where pause and stop take effect, and the speaking modes. It edits the settings
// dictionary the window hands it and ends with 1 (OK), 0 (Cancel) or -1 (defaults).
// Main thread only.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/appkit/controls.h"
#include "platform/appkit/window.h"
#include "platform/speech/speech.h"

// Settings by the synthesizer's property names, plus "NSSpeechVoice" (a voice identifier)
// and "NSSpeechBoundary" (0, 1 or 2).
using SpeechSettings = std::map<std::string, platform::speech::SpeechValue, std::less<>>;
inline constexpr const char* kSpeechVoiceKey = "NSSpeechVoice";
inline constexpr const char* kSpeechBoundaryKey = "NSSpeechBoundary";

inline constexpr int kNumOfFixedMenuItemsInVoicePopup = 2;

class NSSpeechOptionsSheet {
  public:
    NSSpeechOptionsSheet() = default;

    // Outlets.
    platform::PopUpButton* _voicePopupButton = nullptr;
    platform::Slider* _rateSlider = nullptr;
    platform::Slider* _volumeSlider = nullptr;
    platform::Slider* _pitchBaseSlider = nullptr;
    platform::Slider* _pitchModSlider = nullptr;
    platform::Button* _immediatelyRadioButton = nullptr;
    platform::Button* _afterWordRadioButton = nullptr;
    platform::Button* _afterSentenceRadioButton = nullptr;
    platform::Button* _charByCharCheckboxButton = nullptr;
    platform::Button* _digitByDigitCheckboxButton = nullptr;
    platform::Button* _phonemeModeCheckboxButton = nullptr;

    platform::Window& window() { return *window_; }
    void setWindow(std::unique_ptr<platform::Window> window) { window_ = std::move(window); }

    // Shows the settings in the controls and keeps the dictionary to edit.
    void updateWithSettings(std::shared_ptr<SpeechSettings> settings);
    void saveSettingsButtonSelected(platform::Control* sender);
    void cancelButtonSelected(platform::Control* sender);
    void useDefaultsButtonSelected(platform::Control* sender);
    // A radio button turns the other two off.
    void boundaryRadioSelected(platform::Control* sender);
    void _updateVoicesPopup();

    const std::shared_ptr<SpeechSettings>& currentSettings() const { return _currentSettings; }
    const std::vector<std::string>& voiceIdentifierList() const { return _voiceIdentifierList; }

  private:
    void endSheet(int code);
    std::unique_ptr<platform::Window> window_;
    std::shared_ptr<SpeechSettings> _currentSettings;
    std::vector<std::string> _voiceIdentifierList;
};
