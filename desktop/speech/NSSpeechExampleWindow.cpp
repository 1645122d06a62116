#include "desktop/speech/NSSpeechExampleWindow.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "desktop/speech/speech_window_kit.h"
#include "platform/appkit/alert.h"
#include "platform/foundation/log.h"
#include "platform/foundation/plist.h"
#include "platform/foundation/utf8.h"

namespace sp = platform::speech;

namespace {

// The seven synthesizer settings the options sheet shows.
constexpr const char* kSheetProperties[] = {
    sp::NSSpeechRateProperty,       sp::NSSpeechVolumeProperty,    sp::NSSpeechPitchBaseProperty,
    sp::NSSpeechPitchModProperty,   sp::NSSpeechInputModeProperty, sp::NSSpeechCharacterModeProperty,
    sp::NSSpeechNumberModeProperty,
};
static_assert(std::size(kSheetProperties) == 7);

constexpr const char* kClearedLog = "Synthesizer Log\n";

}  // namespace

NSSpeechExampleWindow::~NSSpeechExampleWindow() {
    if (_synthesizer) _synthesizer->setDelegate(nullptr);
}

void NSSpeechExampleWindow::setOptionsSheet(std::unique_ptr<NSSpeechOptionsSheet> sheet) {
    optionsSheet_ = std::move(sheet);
    _optionsSheet = optionsSheet_.get();
}

void NSSpeechExampleWindow::awakeFromNib() {
    _synthesizer = std::make_unique<sp::SpeechSynthesizer>();
    _synthesizer->setDelegate(this);
    _characterView->setExpression(kCharacterExpressionIdentifierIdle);
    _pauseOrContinueSpeakingButton->setEnabled(false);
    _currentStopPauseBoundary = 0;
    _currentMutableLogString.clear();
    logCharacters_ = 0;
    _textAndLogSplitView->setPosition(_textAndLogSplitView->frame().size.height / 2, 0);
}

// ---- Speaking --------------------------------------------------------------------------

void NSSpeechExampleWindow::startOrStopSpeaking(platform::Control*) {
    _startSpeakingTextViewToURL(std::nullopt);
}

void NSSpeechExampleWindow::_startSpeakingTextViewToURL(const std::optional<std::string>& url) {
    if (_synthesizer->isSpeaking() || _synthesizer->status().outputPaused) {
        _synthesizer->stopSpeakingAtBoundary(static_cast<sp::Boundary>(_currentStopPauseBoundary));
        return;
    }
    const speech_kit::SpokenText spoken = speech_kit::spokenText(*_textToSpeechExampleTextView);
    _orgSelectionRange = spoken.selection;
    _offsetToSpokenText = spoken.offset;
    appendLogLine("%s Starting to speak: %s\n", spoken.text);
    if (url) {
        _startOrStopSpeakingButton->setEnabled(false);
        if (!_synthesizer->startSpeakingString(spoken.text, *url)) {
            // Refused (the file cannot be made): no end will come to enable it again.
            _startOrStopSpeakingButton->setEnabled(true);
            appendLogLine("%s Encountered error: %s\n", "The sound file cannot be written.");
        }
    } else if (_synthesizer->startSpeakingString(spoken.text)) {
        _startOrStopSpeakingButton->setTitle("Stop Speaking");
        _pauseOrContinueSpeakingButton->setEnabled(true);
        _pauseOrContinueSpeakingButton->setTitle("Pause Speaking");
    }
}

void NSSpeechExampleWindow::pauseOrContinueSpeaking(platform::Control*) {
    if (_synthesizer->status().outputPaused) {
        _synthesizer->continueSpeaking();
        _pauseOrContinueSpeakingButton->setTitle("Pause Speaking");
        appendLogLine("%s Did continue speaking.\n");
    } else if (_synthesizer->isSpeaking()) {
        _synthesizer->pauseSpeakingAtBoundary(static_cast<sp::Boundary>(_currentStopPauseBoundary));
        _pauseOrContinueSpeakingButton->setTitle("Continue Speaking");
        appendLogLine("%s Did pause speaking.\n");
    }
}

void NSSpeechExampleWindow::saveToFile(platform::Control*) {
    if (_synthesizer->isSpeaking() || _synthesizer->status().outputPaused) {
        _synthesizer->stopSpeakingAtBoundary(static_cast<sp::Boundary>(_currentStopPauseBoundary));
        return;
    }
    if (auto path = speech_kit::askSavePath("Synthesized Speech.aiff")) _startSpeakingTextViewToURL(*path);
}

void NSSpeechExampleWindow::savePhonemesToFile(platform::Control*) {
    const auto phonemes = _synthesizer->phonemesFromText(_textToSpeechExampleTextView->string());
    if (!phonemes) {
        platform::NSRunAlertPanel("An error occurred while generating the phonemes.", "Please try again.",
                                  "OK", nullptr, nullptr);
        return;
    }
    const auto path = speech_kit::askSavePath("Phonemes.txt");
    if (!path) return;
    std::ofstream out(*path, std::ios::binary | std::ios::trunc);
    out << *phonemes;
    out.close();
    if (!out) {
        platform::NSLog("The phonemes could not be saved to %s", path->c_str());
        platform::NSBeep();
    }
}

void NSSpeechExampleWindow::addDictionary(platform::Control*) {
    platform::OpenPanel panel;
    if (panel.runModalForDirectory("", "", {"plist"}) != platform::NSOKButton || panel.filenames().empty())
        return;
    const std::string& path = panel.filenames().front();
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    if (in) text << in.rdbuf();
    const auto dictionary = in ? platform::parsePlist(text.str()) : std::nullopt;
    if (!dictionary || !_synthesizer->addSpeechDictionary(*dictionary))
        platform::NSLog("The pronunciation dictionary %s cannot be read", path.c_str());
}

// ---- Synthesizer callbacks -------------------------------------------------------------

void NSSpeechExampleWindow::willSpeakWord(sp::SpeechSynthesizer&, sp::CharacterRange range,
                                          const std::string& text) {
    speech_kit::highlightWord(*_textToSpeechExampleTextView, _offsetToSpokenText, range);
    appendLogLine("%s Will speak word: %s\n", platform::utf8::substring(text, range.location, range.length));
}

void NSSpeechExampleWindow::willSpeakPhoneme(sp::SpeechSynthesizer&, int16_t opcode) {
    _characterView->setExpressionForPhoneme(opcode);
    appendLogLine("%s Will speak phoneme: %s\n", std::to_string(opcode));
}

void NSSpeechExampleWindow::didFinishSpeaking(sp::SpeechSynthesizer&, bool finished) {
    _textToSpeechExampleTextView->setSelectedRange(_orgSelectionRange);
    _startOrStopSpeakingButton->setTitle("Start Speaking");
    _startOrStopSpeakingButton->setEnabled(true);
    _pauseOrContinueSpeakingButton->setEnabled(false);
    _pauseOrContinueSpeakingButton->setTitle("Pause Speaking");
    appendLogLine(finished ? "%s Speaking finished.\n\n" : "%s Speaking was stopped.\n\n");
}

void NSSpeechExampleWindow::didEncounterError(sp::SpeechSynthesizer&, uint32_t, const std::string&,
                                              const std::string& message) {
    appendLogLine("%s Encountered error: %s\n", message);
}

void NSSpeechExampleWindow::didEncounterSyncMessage(sp::SpeechSynthesizer&, const std::string& message) {
    appendLogLine("%s Encountered sync message: %s\n", message);
}

// ---- Log -------------------------------------------------------------------------------

void NSSpeechExampleWindow::appendLogLine(const char* format, std::string_view value) {
    // The formats hold the date and at most one value, both texts.
    std::string line;
    const std::string date = speech_kit::logDate();
    const std::string_view f(format);
    size_t used = 0;
    for (size_t i = 0; i < f.size(); ++i) {
        if (f.compare(i, 2, "%s") == 0) {
            line += used++ == 0 ? std::string_view(date) : value;
            ++i;
        } else {
            line += f[i];
        }
    }
    _appendLogString(line);
}

void NSSpeechExampleWindow::_appendLogString(std::string_view text) {
    // Counted in characters; the cut never falls inside one.
    if (logCharacters_ > kSpeechLogLimit) {
        platform::utf8::dropFront(_currentMutableLogString, kSpeechLogTrim);
        logCharacters_ -= kSpeechLogTrim;
    }
    _currentMutableLogString.append(text);
    logCharacters_ += platform::utf8::length(text);
    _synthesizerLogTextView->setString(_currentMutableLogString);
    // The newest line stays in sight.
    _synthesizerLogTextView->scrollRangeToVisible({logCharacters_, 0});
}

void NSSpeechExampleWindow::clearSynthesizerLog(platform::Control*) {
    _currentMutableLogString = kClearedLog;
    logCharacters_ = platform::utf8::length(_currentMutableLogString);
    _synthesizerLogTextView->setString(_currentMutableLogString);
}

// ---- Options ---------------------------------------------------------------------------

void NSSpeechExampleWindow::showOptions(platform::Control*) {
    _synthesizer->stopSpeaking();
    auto settings = std::make_shared<SpeechSettings>();
    for (const char* property : kSheetProperties)
        if (auto value = _synthesizer->objectForProperty(property)) (*settings)[property] = *value;
    const std::string voice = _synthesizer->voice();
    if (!voice.empty() && voice != sp::SpeechSynthesizer::defaultVoice())
        (*settings)[kSpeechVoiceKey] = voice;
    (*settings)[kSpeechBoundaryKey] = static_cast<double>(_currentStopPauseBoundary);
    _optionsSheet->updateWithSettings(settings);
    window_->beginSheet(&_optionsSheet->window(),
                        [this, settings](int returnCode) { _optionsSheetEnded(returnCode, settings); });
}

void NSSpeechExampleWindow::_optionsSheetEnded(int returnCode,
                                               const std::shared_ptr<SpeechSettings>& settings) {
    if (returnCode == 1) {
        if (auto it = settings->find(kSpeechVoiceKey); it != settings->end())
            if (const std::string* voice = std::get_if<std::string>(&it->second))
                _synthesizer->setVoice(*voice);
        for (const auto& [key, value] : *settings) {
            if (key == kSpeechBoundaryKey) {
                if (const double* b = std::get_if<double>(&value))
                    _currentStopPauseBoundary = static_cast<uint32_t>(std::clamp(static_cast<int>(*b), 0, 2));
            } else {
                _synthesizer->setObject(value, key);
            }
        }
    } else if (returnCode == -1) {
        _synthesizer->setVoice("");
        _synthesizer->setObject(0.0, sp::NSSpeechResetProperty);
    }
    _optionsSheet->window().orderOut();
}

void NSSpeechExampleWindow::windowWillClose() {
    if (_synthesizer) _synthesizer->setDelegate(nullptr);
}
