// The interface "SetMIDIband": the band MIDI pane of the Preferences window (tab 8), a
// SetMIDIband instance with controls: the set-up controls above the eight band rows, each
// row laid out and connected by one loop over k = 1..8.
#include <string>

#include "desktop/midi/SetMIDIband.h"
#include "desktop/preferences/SetMIDI_interface.h"
#include "desktop/preferences/WindowController.h"
#include "desktop/preferences/pane_layout.h"
#include "platform/appkit/interface.h"

namespace {

using C = SetMIDIband;
using platform::Control;

template <class E>
size_t at(E e) {
    return static_cast<size_t>(e);
}

void pair(PaneLayout& l, midiwindow::FieldPair& p, const std::string& entry, const std::string& display,
          double entryWidth, double displayWidth) {
    if (entryWidth > 0) p.entry = l.input(entryWidth, entry.c_str());
    p.display = l.display(displayWidth, display.c_str());
    p.display->setBordered(entryWidth > 0);
}

void pair(PaneLayout& l, SetMIDIbandControls& w, BandField f, double entryWidth, double displayWidth) {
    pair(l, w.fields[at(f)], SetMIDIbandControls::kEntryNames[at(f)],
         SetMIDIbandControls::kDisplayNames[at(f)], entryWidth, displayWidth);
}

platform::Button* button(PaneLayout& l, SetMIDIbandControls& w, BandButton b, double width, const char* title,
                         bool checkBox) {
    const char* name = SetMIDIbandControls::kButtonNames[at(b)];
    platform::Button* v = checkBox
                              ? l.checkBox(width, title, name)
                              : l.add<platform::Button>(width, title, platform::ButtonType::MomentaryPush);
    v->setIdentifier(name);
    return w.buttons[at(b)] = v;
}

platform::PopUpButton* popup(PaneLayout& l, SetMIDIbandControls& w, BandPopup p, double width) {
    return w.popups[at(p)] = l.popup(width, SetMIDIbandControls::kPopupNames[at(p)]);
}

platform::Stepper* stepper(PaneLayout& l, double max, const std::string& name) {
    auto* v = l.add<platform::Stepper>(18, 0, max, 1);
    v->setValueWraps(false);
    v->setIdentifier(name);
    return v;
}

platform::Stepper* stepper(PaneLayout& l, SetMIDIbandControls& w, BandStepper s, double max) {
    return w.steppers[at(s)] = stepper(l, max, SetMIDIbandControls::kStepperNames[at(s)]);
}

void setUpSetupRows(PaneLayout& l, SetMIDIband& p) {
    SetMIDIbandControls& w = *p.window;
    l.row();
    l.label(44, "Set-up");
    popup(l, w, BandPopup::popupSetupN, 70)->setAction(&p, &C::selectSetupN);
    stepper(l, w, BandStepper::setSetCountX, 127)->setAction(&p, &C::SetCount);
    l.label(24, "No.");
    pair(l, w, BandField::SetupNinputField, 36, 34);
    w.fields[at(BandField::SetupNinputField)].entry->setAction(&p, &C::sendTextSetupNinputField);
    l.label(38, "Name");
    pair(l, w, BandField::SetupNstringField, 80, 80);
    w.fields[at(BandField::SetupNstringField)].entry->setAction(&p, &C::sendTextSetupNstringField);
    pair(l, w, BandField::SetupNField, 0, 30);
    button(l, w, BandButton::setSet, 44, "Set", false)->setAction(&p, &C::Set);
    button(l, w, BandButton::setCancel, 58, "Cancel", false)->setAction(&p, &C::Cancel);
    button(l, w, BandButton::setSetToDefault, 62, "Default", false)->setAction(&p, &C::SetToDefault);
    l.row();
    button(l, w, BandButton::setMIDIoutON, 84, "MIDI out", true)->setAction(&p, &C::MIDIoutON);
    button(l, w, BandButton::setONInput, 80, "Input on", true)->setAction(&p, &C::ONInput);
    button(l, w, BandButton::setSolo, 56, "Solo", true)->setAction(&p, &C::Solo);
    button(l, w, BandButton::setResetMIDI, 88, "Reset MIDI", false)->setAction(&p, &C::ResetMIDI);
    button(l, w, BandButton::setMIDIoff, 76, "MIDI off", false)->setAction(&p, &C::MIDIoff);
    l.label(70, "Brain state");
    popup(l, w, BandPopup::popupBSchannel, 50)->setAction(&p, &C::selectBSchannel);
    stepper(l, w, BandStepper::setSetBSCH, 7)->setAction(&p, &C::SetBSCH);
    l.row();
    l.label(44, "Data");
    popup(l, w, BandPopup::popupXelochannel, 170)->setAction(&p, &C::selectXelochannel);
    pair(l, w, BandField::XelodataChannelField, 0, 150);
    l.label(48, "Levels");
    w.setUsePeakMode = l.radios(220, 1, {"FFT band", "Brain states"}, "setUsePeakMode");
    w.setUsePeakMode->setAction(&p, &C::selectUsePeakMode);
    l.row();
    l.label(44, "Port");
    popup(l, w, BandPopup::popupMIDIport, 170)->setAction(&p, &C::selectMIDIport);
    pair(l, w, BandField::MIDIoutPortField, 0, 150);
    l.label(48, "Period");
    popup(l, w, BandPopup::popupSendMIDItiming, 150)->setAction(&p, &C::selectSendMIDItiming);
    l.row();
    l.label(44, "Style");
    button(l, w, BandButton::setNoteOnOff, 64, "Note", true)->setAction(&p, &C::NoteOnOff);
    button(l, w, BandButton::setNoteOffOn, 80, "Velocity", true)->setAction(&p, &C::NoteOffOn);
    button(l, w, BandButton::setControl, 90, "Controller", true)->setAction(&p, &C::ControlON);
    button(l, w, BandButton::setPeakPower, 96, "Peak value", true)->setAction(&p, &C::PeakPower);
    button(l, w, BandButton::setAveragePower, 100, "Band power", true)->setAction(&p, &C::AveragePower);
    l.label(34, "Gain");
    w.GainNoteSlider = l.slider(140, 0, 10, "GainNoteSlider");
    w.GainNoteSlider->setAction(&p, &C::changeGainNoteSlider);
    l.row();
    l.label(60, "Channels");
    button(l, w, BandButton::setCHto1to8, 70, "CH 1-8", false)->setAction(&p, &C::CHto1to8);
    button(l, w, BandButton::setCHto9to16, 76, "CH 9-16", false)->setAction(&p, &C::CHto9to16);
    std::vector<std::string> presets = {"CH 1-8", "CH 9-16"};
    for (int c = 1; c <= 16; ++c) presets.push_back("All on " + std::to_string(c));
    midiwindow::fill(popup(l, w, BandPopup::popupSetCH, 110), presets, -1);
    w[BandPopup::popupSetCH]->setAction(&p, &C::selectSetCH);
    stepper(l, w, BandStepper::setSetMIDIchannel, 15)->setAction(&p, &C::SetMIDIchannel);
    stepper(l, w, BandStepper::setSetMIDIprogramC, 127)->setAction(&p, &C::SetMIDIprogramC);
    l.label(70, "Edges up to");
    midiwindow::fill(popup(l, w, BandPopup::BSMaxFXsliderpopup, 90),
                     {"300 Hz", "200 Hz", "100 Hz", "50 Hz", "25 Hz", "10 Hz"}, -1);
    w[BandPopup::BSMaxFXsliderpopup]->setAction(&p, &C::selectBSMaxFXsliderpopup);
}

void setUpBandRows(PaneLayout& l, SetMIDIband& p) {
    SetMIDIbandControls& w = *p.window;
    l.row(22);
    for (auto [width, title] : {std::pair{32.0, "Band"},
                                {170.0, "Low edge (Hz)"},
                                {170.0, "High edge (Hz)"},
                                {146.0, "Level"},
                                {122.0, "Channel"},
                                {60.0, "Note"}})
        l.label(width, title);
    for (int k = 1; k <= 8; ++k) {
        BandRowControls& r = w.rows[k - 1];
        const std::string n = std::to_string(k);
        auto rowPair = [&](BandRowField f, double entryWidth, double displayWidth) {
            pair(l, r.fields[at(f)], SetMIDIbandControls::kRowEntryNames[at(f)] + n,
                 SetMIDIbandControls::kRowDisplayNames[at(f)] + n, entryWidth, displayWidth);
        };
        l.row();
        r.label = l.label(32, "BS" + n);
        r.label->setIdentifier("BS" + n + "Text");
        r.lowSlider = l.slider(70, 0, 50, ("setLowFSlider" + n).c_str());
        r.lowSlider->setAction([&p, k](Control* s) { p.changeLowFSlider(k, s); });
        rowPair(BandRowField::LowFSliderField, 44, 44);
        r.fields[at(BandRowField::LowFSliderField)].entry->setAction(
            [&p, k](Control* s) { p.sendTextLowFSliderField(k, s); });
        r.highSlider = l.slider(70, 0, 50, ("setHighFSlider" + n).c_str());
        r.highSlider->setAction([&p, k](Control* s) { p.changeHighFSlider(k, s); });
        rowPair(BandRowField::HighFSliderField, 44, 44);
        r.fields[at(BandRowField::HighFSliderField)].entry->setAction(
            [&p, k](Control* s) { p.sendTextHighFSliderField(k, s); });
        r.level = l.add<platform::LevelIndicator>(46, 0, 300);
        r.level->setIdentifier("BScountLevel" + n);
        r.levelControl = l.slider(50, -100, 300, ("bandSlider" + n).c_str());
        r.levelControl->setAction([&p, k](Control* s) { p.changebandSlider(k, s); });
        rowPair(BandRowField::bandField, 0, 38);
        // The level's entry field has no action and stays out of sight.
        r.fields[at(BandRowField::bandField)].entry =
            l.root().add<platform::TextField>(platform::Rect{}, std::string(), true);
        r.fields[at(BandRowField::bandField)].entry->setIdentifier("bandField" + n);
        r.fields[at(BandRowField::bandField)].entry->setHidden(true);
        r.channel = l.popup(48, ("popupMIDIchannel" + n).c_str());
        r.channel->setAction([&p, k](Control* s) { p.selectMIDIchannel(k, s); });
        r.channelStepper = stepper(l, 15, "setSetMIDIchannel" + n);
        r.channelStepper->setAction([&p, k](Control* s) { p.SetMIDIchannelK(k, s); });
        rowPair(BandRowField::MIDIchannelField, 26, 24);
        r.fields[at(BandRowField::MIDIchannelField)].entry->setAction(
            [&p, k](Control* s) { p.sendTextMIDIchannelField(k, s); });
        rowPair(BandRowField::bandNoteField, 34, 30);
        r.fields[at(BandRowField::bandNoteField)].entry->setAction(
            [&p, k](Control* s) { p.sendTextbandNoteField(k, s); });
    }
}

}  // namespace

std::shared_ptr<SetMIDIband> buildSetMIDIbandPane() {
    auto pane = std::make_shared<SetMIDIband>();
    SetMIDIband& p = *pane;
    p.window = std::make_unique<SetMIDIbandControls>();
    PaneLayout l(p.view, 770, 400);
    setUpSetupRows(l, p);
    setUpBandRows(l, p);
    p.awakeFromNib();
    return pane;
}

void registerSetMIDIbandInterface() {
    platform::InterfaceRegistry::shared().add<SubViewController>("SetMIDIband", [](SubViewController& owner) {
        auto pane = buildSetMIDIbandPane();
        auto view = std::move(pane->view);
        owner.hold(pane, std::move(view));
    });
}
