#include "desktop/speech/NSSpeechOptionsSheet.h"

#include "desktop/speech/speech_window_kit.h"

namespace sp = platform::speech;

namespace {

// The sliders and check boxes with the settings they show.
struct SliderRow {
    platform::Slider* NSSpeechOptionsSheet::*control;
    const char* property;
};
constexpr SliderRow kSliders[] = {
    {&NSSpeechOptionsSheet::_rateSlider, sp::NSSpeechRateProperty},
    {&NSSpeechOptionsSheet::_volumeSlider, sp::NSSpeechVolumeProperty},
    {&NSSpeechOptionsSheet::_pitchBaseSlider, sp::NSSpeechPitchBaseProperty},
    {&NSSpeechOptionsSheet::_pitchModSlider, sp::NSSpeechPitchModProperty},
};
static_assert(std::size(kSliders) == 4);

struct CheckRow {
    platform::Button* NSSpeechOptionsSheet::*control;
    const char* property;
    const char* on;
    const char* off;
};
constexpr CheckRow kChecks[] = {
    {&NSSpeechOptionsSheet::_phonemeModeCheckboxButton, sp::NSSpeechInputModeProperty,
     sp::NSSpeechModePhoneme, sp::NSSpeechModeText},
    {&NSSpeechOptionsSheet::_charByCharCheckboxButton, sp::NSSpeechCharacterModeProperty,
     sp::NSSpeechModeLiteral, sp::NSSpeechModeNormal},
    {&NSSpeechOptionsSheet::_digitByDigitCheckboxButton, sp::NSSpeechNumberModeProperty,
     sp::NSSpeechModeLiteral, sp::NSSpeechModeNormal},
};
static_assert(std::size(kChecks) == 3);

}  // namespace

void NSSpeechOptionsSheet::updateWithSettings(std::shared_ptr<SpeechSettings> settings) {
    _updateVoicesPopup();
    _voicePopupButton->selectItemAtIndex(0);
    _currentSettings = std::move(settings);
    const SpeechSettings& s = *_currentSettings;
    // A control whose setting is absent is disabled (and stays so).
    for (const auto& row : kSliders) {
        auto it = s.find(row.property);
        const double* value = it == s.end() ? nullptr : std::get_if<double>(&it->second);
        if (value)
            (this->*row.control)->setFloatValue(static_cast<float>(*value));
        else
            (this->*row.control)->setEnabled(false);
    }
    for (const auto& row : kChecks) {
        auto it = s.find(row.property);
        const std::string* value = it == s.end() ? nullptr : std::get_if<std::string>(&it->second);
        if (value)
            (this->*row.control)->setState(*value == row.on ? platform::NSOnState : platform::NSOffState);
        else
            (this->*row.control)->setEnabled(false);
    }
    _voicePopupButton->selectItemAtIndex(0);
    if (auto it = s.find(kSpeechVoiceKey); it != s.end())
        if (const std::string* voice = std::get_if<std::string>(&it->second))
            for (size_t i = 0; i < _voiceIdentifierList.size(); ++i)
                if (_voiceIdentifierList[i] == *voice)
                    _voicePopupButton->selectItemAtIndex(static_cast<int>(i) +
                                                         kNumOfFixedMenuItemsInVoicePopup);
    platform::Button* radios[] = {_immediatelyRadioButton, _afterWordRadioButton, _afterSentenceRadioButton};
    auto boundary = s.find(kSpeechBoundaryKey);
    const double* b = boundary == s.end() ? nullptr : std::get_if<double>(&boundary->second);
    for (int i = 0; i < 3; ++i) {
        if (b)
            radios[i]->setState(static_cast<int>(*b) == i ? platform::NSOnState : platform::NSOffState);
        else
            radios[i]->setEnabled(false);
    }
}

void NSSpeechOptionsSheet::_updateVoicesPopup() {
    speech_kit::fillVoicePopup(*_voicePopupButton, kNumOfFixedMenuItemsInVoicePopup, &_voiceIdentifierList);
}

void NSSpeechOptionsSheet::saveSettingsButtonSelected(platform::Control*) {
    if (!_currentSettings) return endSheet(1);
    SpeechSettings& s = *_currentSettings;
    for (const auto& row : kSliders)
        if ((this->*row.control)->isEnabled())
            s[row.property] = static_cast<double>((this->*row.control)->floatValue());
    for (const auto& row : kChecks)
        if ((this->*row.control)->isEnabled())
            s[row.property] =
                std::string((this->*row.control)->state() == platform::NSOnState ? row.on : row.off);
    const int picked = _voicePopupButton->indexOfSelectedItem();
    if (picked < kNumOfFixedMenuItemsInVoicePopup)
        s[kSpeechVoiceKey] = sp::SpeechSynthesizer::defaultVoice();
    else if (static_cast<size_t>(picked - kNumOfFixedMenuItemsInVoicePopup) < _voiceIdentifierList.size())
        s[kSpeechVoiceKey] =
            _voiceIdentifierList[static_cast<size_t>(picked - kNumOfFixedMenuItemsInVoicePopup)];
    platform::Button* radios[] = {_immediatelyRadioButton, _afterWordRadioButton, _afterSentenceRadioButton};
    if (radios[0]->isEnabled() && radios[1]->isEnabled() && radios[2]->isEnabled())
        for (int i = 0; i < 3; ++i)
            if (radios[i]->state() == platform::NSOnState) {
                s[kSpeechBoundaryKey] = static_cast<double>(i);
                break;
            }
    endSheet(1);
}

void NSSpeechOptionsSheet::cancelButtonSelected(platform::Control*) { endSheet(0); }
void NSSpeechOptionsSheet::useDefaultsButtonSelected(platform::Control*) { endSheet(-1); }

void NSSpeechOptionsSheet::boundaryRadioSelected(platform::Control* sender) {
    for (platform::Button* radio :
         {_immediatelyRadioButton, _afterWordRadioButton, _afterSentenceRadioButton})
        if (radio != sender) radio->setState(platform::NSOffState);
}

void NSSpeechOptionsSheet::endSheet(int code) {
    if (platform::Window* parent = window_->sheetParent()) parent->endSheet(window_.get(), code);
}
