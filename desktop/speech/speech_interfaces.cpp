// The interface "MainMenuSpeech": the free speech window, its options sheet and its
// speaking character, and the list of free speech windows open now.
#include <vector>

#include "desktop/speech/NSSpeechExampleWindow.h"
#include "desktop/speech/TriggeredSpeechWindow.h"
#include "desktop/speech/speech_window_kit.h"
#include "platform/appkit/interface.h"
#include "platform/foundation/runloop.h"
#include "platform/speech/speech.h"

using platform::Button;
using platform::ButtonType;
using platform::NSMakeRect;
using platform::PopUpButton;
using platform::Slider;
using platform::TextField;

namespace {

std::vector<std::unique_ptr<NSSpeechExampleWindow>>& openWindows() {
    static std::vector<std::unique_ptr<NSSpeechExampleWindow>> windows;
    return windows;
}

template <class Owner>
Button* button(platform::View& root, platform::Rect frame, const char* title, Owner* owner,
               void (Owner::*action)(platform::Control*), ButtonType type = ButtonType::MomentaryPush) {
    auto* b = root.add<Button>(frame, title, type);
    b->setIdentifier(title);
    b->setAction(owner, action);
    return b;
}

void label(platform::View& root, platform::Rect frame, const char* text) {
    root.addSubview(TextField::label(frame, text));
}

std::unique_ptr<NSSpeechOptionsSheet> buildOptionsSheet() {
    auto sheet = std::make_unique<NSSpeechOptionsSheet>();
    auto window = std::make_unique<platform::Window>(NSMakeRect(0, 0, 440, 330), platform::NSTitledWindowMask,
                                                     "Speech Options");
    platform::View& v = window->contentView();
    NSSpeechOptionsSheet* s = sheet.get();
    label(v, NSMakeRect(20, 280, 100, 22), "Voice:");
    s->_voicePopupButton = v.add<PopUpButton>(NSMakeRect(130, 280, 290, 22));
    s->_voicePopupButton->setIdentifier("voice");
    s->_voicePopupButton->addItemWithTitle("Default Voice");
    s->_voicePopupButton->menu().addSeparator();
    struct SliderRow {
        const char* title;
        Slider* NSSpeechOptionsSheet::*outlet;
        double minimum, maximum, value;
    };
    const SliderRow sliders[] = {
        {"Rate:", &NSSpeechOptionsSheet::_rateSlider, platform::speech::kMinimumRate,
         platform::speech::kMaximumRate, platform::speech::kDefaultRate},
        {"Volume:", &NSSpeechOptionsSheet::_volumeSlider, 0, 1, 1},
        {"Pitch:", &NSSpeechOptionsSheet::_pitchBaseSlider, 0, 100, 50},
        {"Pitch range:", &NSSpeechOptionsSheet::_pitchModSlider, 0, 100, 50},
    };
    double y = 248;
    for (const auto& row : sliders) {
        label(v, NSMakeRect(20, y, 100, 22), row.title);
        Slider* slider = v.add<Slider>(NSMakeRect(130, y, 290, 22), row.minimum, row.maximum, row.value);
        slider->setIdentifier(row.title);
        s->*row.outlet = slider;
        y -= 28;
    }
    label(v, NSMakeRect(20, y, 200, 22), "Pause and stop:");
    y -= 26;
    s->_immediatelyRadioButton = button(v, NSMakeRect(30, y, 120, 22), "Immediately", s,
                                        &NSSpeechOptionsSheet::boundaryRadioSelected, ButtonType::Radio);
    s->_afterWordRadioButton = button(v, NSMakeRect(150, y, 120, 22), "After word", s,
                                      &NSSpeechOptionsSheet::boundaryRadioSelected, ButtonType::Radio);
    s->_afterSentenceRadioButton = button(v, NSMakeRect(270, y, 150, 22), "After sentence", s,
                                          &NSSpeechOptionsSheet::boundaryRadioSelected, ButtonType::Radio);
    y -= 30;
    s->_charByCharCheckboxButton =
        v.add<platform::CheckBox>(NSMakeRect(20, y, 200, 22), "Character by character");
    s->_digitByDigitCheckboxButton = v.add<platform::CheckBox>(NSMakeRect(220, y, 200, 22), "Digit by digit");
    y -= 26;
    s->_phonemeModeCheckboxButton =
        v.add<platform::CheckBox>(NSMakeRect(20, y, 300, 22), "The text is phonemes");
    button(v, NSMakeRect(20, 14, 120, 26), "Use Defaults", s,
           &NSSpeechOptionsSheet::useDefaultsButtonSelected);
    button(v, NSMakeRect(220, 14, 95, 26), "Cancel", s, &NSSpeechOptionsSheet::cancelButtonSelected);
    button(v, NSMakeRect(325, 14, 95, 26), "OK", s, &NSSpeechOptionsSheet::saveSettingsButtonSelected);
    sheet->setWindow(std::move(window));
    return sheet;
}

// Builds one more free speech window; it lives until its window closes.
void buildSpeechWindow() {
    auto controller = std::make_unique<NSSpeechExampleWindow>();
    NSSpeechExampleWindow* c = controller.get();
    auto window = std::make_unique<platform::Window>(NSMakeRect(0, 0, 620, 560),
                                                     platform::NSStandardWindowMask, "Speech Synthesizer");
    platform::View& v = window->contentView();
    const double top = v.frame().size.height;
    c->_characterView = v.add<SpeakingCharacterView>(NSMakeRect(14, top - 164, 150, 150));
    c->_characterView->setIdentifier("character");
    const double x1 = 190, x2 = 400, w = 190;
    c->_startOrStopSpeakingButton = button(v, NSMakeRect(x1, top - 40, w, 26), "Start Speaking", c,
                                           &NSSpeechExampleWindow::startOrStopSpeaking);
    c->_pauseOrContinueSpeakingButton = button(v, NSMakeRect(x1, top - 72, w, 26), "Pause Speaking", c,
                                               &NSSpeechExampleWindow::pauseOrContinueSpeaking);
    button(v, NSMakeRect(x1, top - 104, w, 26), "Options...", c, &NSSpeechExampleWindow::showOptions);
    button(v, NSMakeRect(x1, top - 136, w, 26), "Clear Log", c, &NSSpeechExampleWindow::clearSynthesizerLog);
    button(v, NSMakeRect(x2, top - 40, w, 26), "Save As File...", c, &NSSpeechExampleWindow::saveToFile);
    button(v, NSMakeRect(x2, top - 72, w, 26), "Save Phonemes...", c,
           &NSSpeechExampleWindow::savePhonemesToFile);
    button(v, NSMakeRect(x2, top - 104, w, 26), "Add Dictionary...", c,
           &NSSpeechExampleWindow::addDictionary);
    auto* split = v.add<platform::SplitView>(NSMakeRect(14, 14, 592, top - 190));
    c->_textAndLogSplitView = split;
    c->_textToSpeechExampleTextView = split->add<platform::TextView>(
        platform::Rect{},
        "Type or paste a text here, then press Start Speaking. Select a part of it to speak only "
        "that part.");
    c->_textToSpeechExampleTextView->setIdentifier("text");
    c->_synthesizerLogTextView = split->add<platform::TextView>(platform::Rect{}, "Synthesizer Log\n");
    c->_synthesizerLogTextView->setIdentifier("log");
    c->_synthesizerLogTextView->setEditable(false);
    split->adjustSubviews();
    c->setWindow(std::move(window));
    c->setOptionsSheet(buildOptionsSheet());
    c->window().willClose = [c](platform::Window&) {
        c->windowWillClose();
        platform::releaseClosed(openWindows(), c);
    };
    c->awakeFromNib();
    c->window().center();
    c->window().makeKeyAndOrderFront();
    openWindows().push_back(std::move(controller));
}

}  // namespace

size_t openFreeSpeechWindowCount() { return openWindows().size(); }

NSSpeechExampleWindow* freeSpeechWindow(size_t index) {
    return index < openWindows().size() ? openWindows()[index].get() : nullptr;
}

void registerSpeechInterfaces() {
    platform::InterfaceRegistry::shared().add("MainMenuSpeech", buildSpeechWindow);
    registerTriggeredSpeechInterfaces();
}
