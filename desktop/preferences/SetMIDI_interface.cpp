// The interface "SetMIDI": the brain-peak MIDI pane of the Preferences window (tab 7),
// a SetMIDI instance with controls. The layout is this file's; the families of controls
// (switches, sliders, field pairs) are laid out and connected from their tables.
#include "desktop/preferences/SetMIDI_interface.h"

#include "desktop/midi/SetMIDI.h"
#include "desktop/preferences/WindowController.h"
#include "desktop/preferences/pane_layout.h"
#include "platform/appkit/interface.h"

namespace {

using C = SetMIDI;
using platform::Control;

template <class E>
size_t at(E e) {
    return static_cast<size_t>(e);
}

// An entry field and its display twin side by side.
void pair(PaneLayout& l, SetMIDIControls& w, PeakField f, double entryWidth, double displayWidth) {
    midiwindow::FieldPair& p = w.fields[at(f)];
    if (entryWidth > 0) p.entry = l.input(entryWidth, SetMIDIControls::kEntryNames[at(f)]);
    p.display = l.display(displayWidth, SetMIDIControls::kDisplayNames[at(f)]);
    p.display->setBordered(entryWidth > 0);
}

platform::Button* button(PaneLayout& l, SetMIDIControls& w, PeakButton b, double width, const char* title,
                         bool checkBox) {
    platform::Button* v = checkBox
                              ? l.checkBox(width, title, SetMIDIControls::kButtonNames[at(b)])
                              : l.add<platform::Button>(width, title, platform::ButtonType::MomentaryPush);
    v->setIdentifier(SetMIDIControls::kButtonNames[at(b)]);
    w.buttons[at(b)] = v;
    return v;
}

platform::PopUpButton* popup(PaneLayout& l, SetMIDIControls& w, PeakPopup p, double width) {
    return w.popups[at(p)] = l.popup(width, SetMIDIControls::kPopupNames[at(p)]);
}

platform::Stepper* stepper(PaneLayout& l, SetMIDIControls& w, PeakStepper s, double max) {
    auto* v = l.add<platform::Stepper>(18, 0, max, 1);
    v->setValueWraps(false);
    v->setIdentifier(SetMIDIControls::kStepperNames[at(s)]);
    return w.steppers[at(s)] = v;
}

platform::Slider* slider(PaneLayout& l, SetMIDIControls& w, PeakSlider s, double width, double min,
                         double max) {
    return w.sliders[at(s)] = l.slider(width, min, max, SetMIDIControls::kSliderNames[at(s)]);
}

// One row of the mapping: a label, the slider, its entry and display fields.
struct MappingRow {
    PeakSlider slider;
    PeakField field;
    const char* label;
    double min, max;
};
constexpr MappingRow kFrequencyRows[] = {
    {PeakSlider::setLowFSlider, PeakField::LowFSliderField, "Low F", 0, 60},
    {PeakSlider::setHighFSlider, PeakField::HighFSliderField, "High F", 0, 60},
    {PeakSlider::setLowFNSlider, PeakField::LowFNSliderField, "Low out", 0, 127},
    {PeakSlider::setHighFNSlider, PeakField::HighFNSliderField, "High out", 0, 127},
    {PeakSlider::setInputFSlider, PeakField::InputFSliderField, "Input Hz", 0, 60},
    {PeakSlider::setOutputFSlider, PeakField::OutputFSliderField, "Output", 0, 127},
};
constexpr MappingRow kLevelRows[] = {
    {PeakSlider::setLowVSlider, PeakField::LowVSliderField, "Low V", 0, 100},
    {PeakSlider::setHighVSlider, PeakField::HighVSliderField, "High V", 0, 100},
    {PeakSlider::setLowVNSlider, PeakField::LowVNSliderField, "Low out", 0, 127},
    {PeakSlider::setHighVNSlider, PeakField::HighVNSliderField, "High out", 0, 127},
    {PeakSlider::setInputVSlider, PeakField::InputVSliderField, "Input", 0, 100},
    {PeakSlider::setOutputVSlider, PeakField::OutputVSliderField, "Output", 0, 127},
};

void connectMappingRow(SetMIDI& p, const MappingRow& r) {
    SetMIDIControls& w = *p.window;
    platform::Slider* s = w.sliders[at(r.slider)];
    platform::TextField* entry = w.fields[at(r.field)].entry;
    switch (r.slider) {
        case PeakSlider::setInputFSlider:
            s->setAction(&p, &C::changeInputFSlider);
            entry->setAction(&p, &C::sendTextInputFSliderField);
            break;
        case PeakSlider::setInputVSlider:
            s->setAction(&p, &C::changeInputVSlider);
            entry->setAction(&p, &C::sendTextInputVSliderField);
            break;
        case PeakSlider::setOutputFSlider:
            s->setAction(&p, &C::changeOutputFSlider);
            entry->setAction(&p, &C::sendTextOutputFSliderField);
            break;
        case PeakSlider::setOutputVSlider:
            s->setAction(&p, &C::changeOutputVSlider);
            entry->setAction(&p, &C::sendTextOutputVSliderField);
            break;
        default: {
            const PeakSlider which = r.slider;
            s->setAction([&p, which](Control* sender) { p.changeRangeSlider(which, sender); });
            entry->setAction([&p, which](Control* sender) { p.sendTextRangeField(which, sender); });
        }
    }
}

// The assignment switches: F side in one row, V side in the next.
constexpr const char* kSwitchTitles[7] = {"Note",       "Velocity",   "Channel",    "Program",
                                          "Pitch bend", "Ctrl value", "Ctrl number"};

void setUpSetupRows(PaneLayout& l, SetMIDI& p) {
    SetMIDIControls& w = *p.window;
    l.row();
    l.label(44, "Set-up");
    popup(l, w, PeakPopup::popupSetupN, 70)->setAction(&p, &C::selectSetupN);
    stepper(l, w, PeakStepper::setSetCountX, 127)->setAction(&p, &C::SetCount);
    l.label(24, "No.");
    pair(l, w, PeakField::SetupNinputField, 36, 34);
    w.fields[at(PeakField::SetupNinputField)].entry->setAction(&p, &C::sendTextSetupNinputField);
    l.label(38, "Name");
    pair(l, w, PeakField::SetupNstringField, 80, 80);
    w.fields[at(PeakField::SetupNstringField)].entry->setAction(&p, &C::sendTextSetupNstringField);
    pair(l, w, PeakField::SetupNField, 0, 30);
    button(l, w, PeakButton::setSet, 44, "Set", false)->setAction(&p, &C::Set);
    button(l, w, PeakButton::setCancel, 58, "Cancel", false)->setAction(&p, &C::Cancel);
    button(l, w, PeakButton::setSetToDefault, 62, "Default", false)->setAction(&p, &C::SetToDefault);
    l.row();
    button(l, w, PeakButton::setMIDIoutON, 84, "MIDI out", true)->setAction(&p, &C::MIDIoutON);
    button(l, w, PeakButton::setSolo, 56, "Solo", true)->setAction(&p, &C::SoloAction);
    button(l, w, PeakButton::setResetMIDI, 88, "Reset MIDI", false)->setAction(&p, &C::ResetMIDI);
    button(l, w, PeakButton::setMIDIoff, 76, "MIDI off", false)->setAction(&p, &C::MIDIoff);
    button(l, w, PeakButton::setSimpleSetup, 104, "Simple set-up", false)->setAction(&p, &C::SimpleSetup);
    button(l, w, PeakButton::setSmallWindow, 110, "Small window", true)->setAction(&p, &C::SmallWindow);
    l.row();
    l.label(44, "Data");
    popup(l, w, PeakPopup::popupXelochannel, 170)->setAction(&p, &C::selectXelochannel);
    pair(l, w, PeakField::XelodataChannelField, 0, 160);
    l.label(70, "Brain state");
    popup(l, w, PeakPopup::popupBSchannel, 50)->setAction(&p, &C::selectBSchannel);
    stepper(l, w, PeakStepper::setSetBSCH, 8)->setAction(&p, &C::SetBSCH);
    l.row();
    l.label(44, "Port");
    popup(l, w, PeakPopup::popupMIDIport, 170)->setAction(&p, &C::selectMIDIport);
    pair(l, w, PeakField::MIDIoutPortField, 0, 160);
    l.label(54, "Channel");
    popup(l, w, PeakPopup::popupMIDIchannel, 52)->setAction(&p, &C::selectMIDIchannel);
    stepper(l, w, PeakStepper::setSetMIDIchannel, 15)->setAction(&p, &C::SetMIDIchannel);
    pair(l, w, PeakField::MIDIchannelField, 30, 26);
    w.fields[at(PeakField::MIDIchannelField)].entry->setAction(&p, &C::sendTextMIDIchannelField);
    l.row();
    l.label(54, "Program");
    popup(l, w, PeakPopup::popupProgramChange, 160)->setAction(&p, &C::selectProgramChange);
    stepper(l, w, PeakStepper::setSetMIDIprogramC, 127)->setAction(&p, &C::SetMIDIprogramC);
    pair(l, w, PeakField::MIDIprogramchangeField, 36, 30);
    w.fields[at(PeakField::MIDIprogramchangeField)].entry->setAction(&p, &C::sendTextMIDIprogramchangeField);
    button(l, w, PeakButton::setInstrument, 84, "Instrument", true)->setAction(&p, &C::Instrument);
    pair(l, w, PeakField::InstrumentField, 0, 170);
    l.row();
    l.label(44, "Timing");
    popup(l, w, PeakPopup::popupSendMIDItiming, 170)->setAction(&p, &C::selectSendMIDItiming);
    l.label(44, "Tempo");
    slider(l, w, PeakSlider::setTempoSlider, 150, 1, 6000)->setAction(&p, &C::changeTempoSlider);
    pair(l, w, PeakField::TempoField, 50, 50);
    w.fields[at(PeakField::TempoField)].entry->setAction(&p, &C::sendTextTempoField);
}

void setUpSwitchRows(PaneLayout& l, SetMIDI& p) {
    SetMIDIControls& w = *p.window;
    l.row();
    button(l, w, PeakButton::setUseQTMIDI, 108, "Built-in synth", true)->setAction(&p, &C::UseQTMIDI);
    button(l, w, PeakButton::setPlay3Peaks, 72, "3 peaks", true)->setAction(&p, &C::Play3Peaks);
    button(l, w, PeakButton::setNoteOnOff, 96, "Note on-off", true)->setAction(&p, &C::NoteOnOff);
    button(l, w, PeakButton::setNoteOffOn, 96, "Note off-on", true)->setAction(&p, &C::NoteOffOn);
    button(l, w, PeakButton::setONInput, 76, "Input on", true)->setAction(&p, &C::ONInput);
    button(l, w, PeakButton::setPlayOnlyNoteChanged, 140, "Changed notes only", true)
        ->setAction(&p, &C::PlayOnlyNoteChanged);
    l.row();
    button(l, w, PeakButton::setPeakPower, 92, "Peak power", true)->setAction(&p, &C::PeakPower);
    button(l, w, PeakButton::setAveragePower, 112, "Average power", true)->setAction(&p, &C::AveragePower);
    w.setUsePeakMode = l.radios(400, 1, {"Peaks", "Band peak", "Brain state", "BS0"}, "setUsePeakMode");
    w.setUsePeakMode->setAction(&p, &C::selectUsePeakMode);
    l.row();
    l.label(44, "Band");
    w.setInputFrequencyRange = l.radios(
        704, 1, {"0-40", "0-1", "2-3", "4-7", "8-12", "13-15", "16-20", "21-30", "13-30", "31-40", "Custom"},
        "setInputFrequencyRange");
    w.setInputFrequencyRange->setAction(&p, &C::selectInputFrequencyRange);
}

void setUpMappingRows(PaneLayout& l, SetMIDI& p) {
    SetMIDIControls& w = *p.window;
    l.row(22);
    pair(l, w, PeakField::MiniFInputField, 0, 30);
    l.label(64, "Hz  range");
    pair(l, w, PeakField::MaxFInputField, 0, 30);
    l.skip(164);
    pair(l, w, PeakField::NameField, 0, 130);
    pair(l, w, PeakField::MiniInputField, 0, 70);
    pair(l, w, PeakField::MaxInputField, 0, 80);
    pair(l, w, PeakField::InputNameField, 0, 64);
    pair(l, w, PeakField::InputUnitField, 0, 46);
    for (size_t i = 0; i < std::size(kFrequencyRows); ++i) {
        l.row(24);
        for (const MappingRow& r : {kFrequencyRows[i], kLevelRows[i]}) {
            l.label(56, r.label);
            slider(l, w, r.slider, 150, r.min, r.max);
            pair(l, w, r.field, 50, 70);
            connectMappingRow(p, r);
            l.skip(8);
        }
    }
    for (int side = 0; side < 2; ++side) {
        l.row(24);
        l.label(44, side == 0 ? "From F" : "From V");
        for (int k = 0; k < 7; ++k) {
            const auto which = static_cast<PeakSwitch>(side * 7 + k);
            platform::Button* b =
                l.checkBox(k < 4 ? 84 : 98, kSwitchTitles[k], SetMIDIControls::kSwitchNames[at(which)]);
            w.switches[at(which)] = b;
            b->setAction([&p, which](Control* sender) { p.mappingSwitchAction(which, sender); });
        }
    }
}

}  // namespace

std::shared_ptr<SetMIDI> buildSetMIDIPane(std::function<void(int)> setTheWindow) {
    auto pane = std::make_shared<SetMIDI>();
    SetMIDI& p = *pane;
    p.window = std::make_unique<SetMIDIControls>();
    p.window->setTheWindow = std::move(setTheWindow);
    PaneLayout l(p.view, 770, 470);
    setUpSetupRows(l, p);
    setUpSwitchRows(l, p);
    setUpMappingRows(l, p);
    p.awakeFromNib();
    return pane;
}

void registerSetMIDIInterface() {
    platform::InterfaceRegistry::shared().add<SubViewController>("SetMIDI", [](SubViewController& owner) {
        WindowController* controller = owner.owner();
        auto pane = buildSetMIDIPane([controller](int state) {
            if (controller) controller->setTheWindow(state);
        });
        auto view = std::move(pane->view);
        owner.hold(pane, std::move(view));
    });
}
