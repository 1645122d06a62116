// The brain-peak MIDI window: outlet names, loading, the menus it rebuilds, the 0.1 s
// refresh and the actions of its controls. The setters they call (SetMIDI.cpp) store
// and show.
//
// Sections: [outlet names] [loading] [menus] [set-up actions] [send actions] [switch
// actions] [mapping actions]
#include <algorithm>
#include <cstdio>
#include <string>

#include "desktop/acquisition/globals.h"
#include "desktop/midi/AMMidiPort.h"
#include "desktop/midi/SetMIDI.h"
#include "desktop/midi/destinations.h"
#include "desktop/midi/globals.h"
#include "desktop/midi/gm_instruments.h"
#include "desktop/midi/midi_edition.h"
#include "platform/foundation/log.h"

using midiwindow::selectedIndex;
using midiwindow::senderFloat;
using midiwindow::senderInt;
using midiwindow::typedFloat;
using midiwindow::typedInt;

// [outlet names] ------------------------------------------------------------------------
const char* const SetMIDIControls::kButtonNames[] = {XELO_PEAK_BUTTONS(XELO_OUTLET_NAME)};
const char* const SetMIDIControls::kStepperNames[] = {XELO_PEAK_STEPPERS(XELO_OUTLET_NAME)};
const char* const SetMIDIControls::kSwitchNames[] = {XELO_PEAK_MAPPING_SWITCHES(XELO_OUTLET_NAME)};
const char* const SetMIDIControls::kPopupNames[] = {XELO_PEAK_POPUPS(XELO_OUTLET_NAME)};
const char* const SetMIDIControls::kSliderNames[] = {XELO_PEAK_SLIDERS(XELO_OUTLET_NAME)};
const char* const SetMIDIControls::kEntryNames[] = {XELO_PEAK_FIELD_PAIRS(XELO_ENTRY_NAME)};
const char* const SetMIDIControls::kDisplayNames[] = {XELO_PEAK_FIELD_PAIRS(XELO_DISPLAY_NAME)};

namespace {

// The send-period menu; its index is SendMIDItimingX (periods in SetMIDItiming).
std::vector<std::string> timingItems() {
    std::vector<std::string> items;
    for (const PeakTimingRow& row : midiEdition().peakTimings) items.emplace_back(row.title);
    return items;
}

std::vector<std::string> programItems() { return {kGMInstrumentNames.begin(), kGMInstrumentNames.end()}; }

int current() { return clampSetup(SetupNX.load()); }

}  // namespace

// [loading] -----------------------------------------------------------------------------
void SetMIDI::awakeFromNib() {
    stopWindFunction = 1;
    if (setSoloX.load() == 1) {
        setSoloX.store(0);
        MIDIAll.store(1);
    }
    sharedSetMIDI();  // the timers and the send thread belong to the class-wide instance
    init();
    // A stored set-up number may come from a file: it indexes the arrays only in range.
    SetupNX.store(clampSetup(SetupPopupX.load()));
    const int s = current();
    std::vector<std::string> ports;
    for (int i = 1; i <= kMIDIPortSlots; ++i) ports.push_back("MIDI port " + std::to_string(i));
    midiwindow::fill(out(PeakPopup::popupMIDIport), ports, -1);
    midiwindow::fill(out(PeakPopup::popupSendMIDItiming), timingItems(), SendMIDItimingX[s].load());
    midiwindow::fill(out(PeakPopup::popupMIDIchannel), midiwindow::channelItems(), MIDIchannelX[s].load());
    midiwindow::fill(out(PeakPopup::popupProgramChange), programItems(), ProgramChangeXXX[s].load());
    midiwindow::fill(out(PeakPopup::popupBSchannel), midiwindow::numberItems(0, 9), BSchannelX[s].load());
    midiwindow::fill(out(PeakPopup::popupXelochannel), midiwindow::dataChannelItems(DeviceConfig.load()),
                     XelochannelX[s].load());
    if (MIDIAll.load() == 0) {
        const bool opened = itsOpend.load() != 0;
        if (!opened) setSetToDefault(1);
        if (!opened && itsOpendE.load() == 0) setResetMIDI(1);
        itsOpend.store(1);
    }
    setSetupPopup();
    setGetOutMIDIPort();
    setSetupN(midiEdition().opensOnStoredSetup ? current() : 0);
    if (MIDIAll.load() == 1) {
        midiSleep(0.01);
        setSoloX.store(1);
    } else {
        setSoloX.store(0);
    }
    setSolo(setSoloX.load());
    platform::logf("end of awakeFromNib MIDIAll=%d\n", MIDIAll.load());
    stopWindFunction = 0;
}

// While the current set-up takes its input from the analysis, the window follows it:
// the frequency side is shown only, the level side is stored and mapped.
void SetMIDI::needUpdateInputDataQ() {
    int s = current();
    if (ONInputX[s].load() != 1) return;
    if (window) setInputFSliderX(InputFX[s].load());
    setInputVSlider(InputVX[s].load(), s);
}

// [menus] -------------------------------------------------------------------------------
void SetMIDI::setGetOutMIDIPort() {
    ::setGetOutMIDIPort(peakGeneratorArrays());
    midiwindow::rebuildPortMenu(out(PeakPopup::popupMIDIport));
}

void SetMIDI::setSetupPopup() {
    ::setSetupPopup(peakGeneratorArrays());
    midiwindow::rebuildSetupMenu(out(PeakPopup::popupSetupN), strX, kMIDISetups, current(),
                                 field(PeakField::SetupNinputField), field(PeakField::SetupNstringField));
    redraw();
}

// [set-up actions] ----------------------------------------------------------------------
void SetMIDI::selectSetupN(platform::Control* sender) {
    setSolo(0);
    SetupNX.store(clampSetup(selectedIndex(sender)));
    if (auto* popup = dynamic_cast<platform::PopUpButton*>(sender))
        field(PeakField::SetupNstringField).show(popup->titleOfSelectedItem());
    setSetupN(SetupNX.load());
}

void SetMIDI::SetCount(platform::Control* sender) {
    setSolo(0);
    SetupNX.store(clampSetup(senderInt(sender)));
    setSetCount(SetupNX.load());
}

void SetMIDI::sendTextSetupNinputField(platform::Control* sender) {
    setSolo(0);
    const int n = std::clamp(typedInt(sender), 1, 128);
    field(PeakField::SetupNinputField).showInt(n);
    SetupNX.store(n - 1);
    if (midiEdition().remembersChosenSetup) SetupNumberX.store(n - 1);
    midiwindow::selectItem(out(PeakPopup::popupSetupN), n - 1);
    midiwindow::showValue(out(PeakStepper::setSetCountX), n - 1);
    if (auto* popup = out(PeakPopup::popupSetupN))
        field(PeakField::SetupNstringField).show(popup->titleOfSelectedItem());
    waitTimeForSetup();
    setMIDIsetupWindow(SetupNX.load());
    field(PeakField::SetupNField).showInt(current() + 1);
    redraw();
}

void SetMIDI::sendTextSetupNstringField(platform::Control* sender) {
    const std::string name = NSStringToCXXX(sender ? sender->stringValue() : std::string());
    field(PeakField::SetupNstringField).show(name);
    const int s = current();
    midiwindow::renameItem(out(PeakPopup::popupSetupN), s, name);
    strX[s] = outputCFStringFromC(name.c_str());
    setSetupPopup();
}

void SetMIDI::SetToDefault(platform::Control* sender) { setSetToDefault(senderInt(sender)); }
void SetMIDI::Set(platform::Control* sender) { setSet(senderInt(sender)); }
void SetMIDI::Cancel(platform::Control* sender) { setCancel(senderInt(sender)); }
void SetMIDI::SoloAction(platform::Control* sender) { Solo(senderInt(sender)); }
void SetMIDI::SimpleSetup(platform::Control*) { setSimpleSetup(1); }
void SetMIDI::ResetMIDI(platform::Control*) { setResetMIDI(1); }
void SetMIDI::MIDIoff(platform::Control*) { setMIDIoff(1); }
void SetMIDI::SmallWindow(platform::Control* sender) { setSmallWindow(senderInt(sender)); }

// [send actions] ------------------------------------------------------------------------
void SetMIDI::selectSendMIDItiming(platform::Control* sender) {
    const int index = selectedIndex(sender);
    const int s = current();
    SendMIDItimingX[s].store(index);
    tlongX[s].store(SetMIDItiming(index));
    setSendMIDItiming(index);
}

void SetMIDI::changeTempoSlider(platform::Control* sender) { setTempoSlider(senderFloat(sender)); }

void SetMIDI::sendTextTempoField(platform::Control* sender) {
    const float tempo = std::clamp(typedFloat(sender), 1.0f, midiEdition().maxTypedTempo);
    field(PeakField::TempoField).showNumber(tempo);
    setTempoSlider(tempo);
}

void SetMIDI::selectMIDIport(platform::Control* sender) {
    const int s = current();
    auto* popup = dynamic_cast<platform::PopUpButton*>(sender);
    MIDIportXstr[s] = outputCFStringFromC(NSStringToCXXX(popup ? popup->titleOfSelectedItem() : "").c_str());
    MIDIportX[s].store(selectedIndex(sender));
    setMIDIport(MIDIportX[s].load());
}

void SetMIDI::selectMIDIchannel(platform::Control* sender) {
    MIDIchannelX[current()].store(std::clamp(selectedIndex(sender), 0, 15));
    if (auto* popup = dynamic_cast<platform::PopUpButton*>(sender))
        field(PeakField::MIDIchannelField).show(popup->titleOfSelectedItem());
    setMIDIchannel(0);
}

void SetMIDI::SetMIDIchannel(platform::Control* sender) {
    MIDIchannelX[current()].store(std::clamp(senderInt(sender), 0, 15));
    setMIDIoutTempON(0);
    setSetMIDIchannel(0);
    setMIDIoutTempON(1);
}

void SetMIDI::sendTextMIDIchannelField(platform::Control* sender) {
    const int n = std::clamp(typedInt(sender), 1, 16);
    MIDIchannelX[current()].store(n - 1);
    field(PeakField::MIDIchannelField).showInt(n);
    midiwindow::selectItem(out(PeakPopup::popupMIDIchannel), n - 1);
    midiwindow::showValue(out(PeakStepper::setSetMIDIchannel), n - 1);
    setMIDIchannel(0);
}

void SetMIDI::selectProgramChange(platform::Control* sender) {
    ProgramChangeXXX[current()].store(std::clamp(selectedIndex(sender), 0, 127));
    if (auto* popup = dynamic_cast<platform::PopUpButton*>(sender))
        field(PeakField::InstrumentField).show(popup->titleOfSelectedItem());
    setProgramChange(0);
}

void SetMIDI::SetMIDIprogramC(platform::Control* sender) {
    ProgramChangeXXX[current()].store(std::clamp(senderInt(sender), 0, 127));
    setSetMIDIprogramC(0);
}

void SetMIDI::sendTextMIDIprogramchangeField(platform::Control* sender) {
    const int program = std::clamp(typedInt(sender), 0, 127);
    ProgramChangeXXX[current()].store(program);
    field(PeakField::MIDIprogramchangeField).showInt(program);
    midiwindow::selectItem(out(PeakPopup::popupProgramChange), program);
    midiwindow::showValue(out(PeakStepper::setSetMIDIprogramC), program);
    setProgramChange(0);
    field(PeakField::InstrumentField).show(": ");
}

void SetMIDI::Instrument(platform::Control* sender) { setInstrument(senderInt(sender)); }

void SetMIDI::selectBSchannel(platform::Control* sender) {
    BSchannelX[current()].store(selectedIndex(sender));
    setBSchannel(BSchannelX[current()].load());
}

void SetMIDI::SetBSCH(platform::Control* sender) { setSetBSCH(senderInt(sender)); }

void SetMIDI::selectXelochannel(platform::Control* sender) {
    const int index = selectedIndex(sender);
    XelochannelX[current()].store(index);
    if (auto* popup = dynamic_cast<platform::PopUpButton*>(sender))
        field(PeakField::XelodataChannelField).show(popup->titleOfSelectedItem());
    setXelochannel(index);
}

// [switch actions] ----------------------------------------------------------------------
void SetMIDI::PeakPower(platform::Control* sender) { setPeakPower(senderInt(sender)); }
void SetMIDI::AveragePower(platform::Control* sender) { setAveragePower(senderInt(sender)); }
void SetMIDI::MIDIoutON(platform::Control* sender) { setMIDIoutON(senderInt(sender)); }
void SetMIDI::UseQTMIDI(platform::Control* sender) { setUseQTMIDI(senderInt(sender)); }
void SetMIDI::Play3Peaks(platform::Control* sender) { setPlay3Peaks(senderInt(sender)); }
void SetMIDI::ONInput(platform::Control* sender) { setONInput(senderInt(sender)); }
void SetMIDI::PlayOnlyNoteChanged(platform::Control* sender) { setPlayOnlyNoteChanged(senderInt(sender)); }

void SetMIDI::NoteOnOff(platform::Control* sender) {
    const int v = senderInt(sender);
    setNoteOnOff(v);
    setNoteOffOn(v ? 0 : 1);
}

void SetMIDI::NoteOffOn(platform::Control* sender) {
    const int v = senderInt(sender);
    setNoteOffOn(v);
    setNoteOnOff(v ? 0 : 1);
}

// [mapping actions] ---------------------------------------------------------------------
namespace {
// A coupled switch turned on: its opposite-source twin off, the other field from the
// same source off, the other field from the other source on.
struct Coupling {
    PeakSwitch which, twinOff, fieldOff, fieldOn;
};
constexpr Coupling kCouplings[] = {
    {PeakSwitch::setMIDInoteF, PeakSwitch::setMIDInoteV, PeakSwitch::setMIDIvelocityF,
     PeakSwitch::setMIDIvelocityV},
    {PeakSwitch::setMIDIvelocityF, PeakSwitch::setMIDIvelocityV, PeakSwitch::setMIDInoteF,
     PeakSwitch::setMIDInoteV},
    {PeakSwitch::setMIDInoteV, PeakSwitch::setMIDInoteF, PeakSwitch::setMIDIvelocityV,
     PeakSwitch::setMIDIvelocityF},
    {PeakSwitch::setMIDIvelocityV, PeakSwitch::setMIDIvelocityF, PeakSwitch::setMIDInoteV,
     PeakSwitch::setMIDInoteF},
    {PeakSwitch::setMIDIcontrolchangeVF, PeakSwitch::setMIDIcontrolchangeVV,
     PeakSwitch::setMIDIcontrolchangeNF, PeakSwitch::setMIDIcontrolchangeNV},
    {PeakSwitch::setMIDIcontrolchangeNF, PeakSwitch::setMIDIcontrolchangeNV,
     PeakSwitch::setMIDIcontrolchangeVF, PeakSwitch::setMIDIcontrolchangeVV},
    {PeakSwitch::setMIDIcontrolchangeVV, PeakSwitch::setMIDIcontrolchangeVF,
     PeakSwitch::setMIDIcontrolchangeNV, PeakSwitch::setMIDIcontrolchangeNF},
    {PeakSwitch::setMIDIcontrolchangeNV, PeakSwitch::setMIDIcontrolchangeNF,
     PeakSwitch::setMIDIcontrolchangeVV, PeakSwitch::setMIDIcontrolchangeVF},
};
}  // namespace

void SetMIDI::mappingSwitchAction(PeakSwitch which, platform::Control* sender) {
    const int v = senderInt(sender);
    setMappingSwitch(which, v);
    if (v == 0) return;
    for (const Coupling& c : kCouplings)
        if (c.which == which) {
            setMappingSwitch(c.twinOff, 0);
            setMappingSwitch(c.fieldOff, 0);
            setMappingSwitch(c.fieldOn, 1);
        }
}

void SetMIDI::changeRangeSlider(PeakSlider slider, platform::Control* sender) {
    const bool band = slider == PeakSlider::setLowFSlider || slider == PeakSlider::setHighFSlider;
    if (band) setInputFrequencyRange(10);
    setRangeSlider(slider, senderFloat(sender));
}

void SetMIDI::sendTextRangeField(PeakSlider slider, platform::Control* sender) {
    const float v = typedFloat(sender);
    setRangeSlider(slider, v);
    if (slider == PeakSlider::setLowFSlider || slider == PeakSlider::setHighFSlider)
        setInputFrequencyRange(10);
    redraw();
}

void SetMIDI::changeInputFSlider(platform::Control* sender) {
    setInputFSlider(senderFloat(sender), current());
}
void SetMIDI::sendTextInputFSliderField(platform::Control* sender) {
    setInputFSlider(typedFloat(sender), current());
}
void SetMIDI::changeInputVSlider(platform::Control* sender) {
    setInputVSlider(senderFloat(sender), current());
}
void SetMIDI::sendTextInputVSliderField(platform::Control* sender) {
    setInputVSlider(typedFloat(sender), current());
}
void SetMIDI::changeOutputFSlider(platform::Control* sender) { setOutputFSlider(senderFloat(sender)); }
void SetMIDI::sendTextOutputFSliderField(platform::Control* sender) { setOutputFSlider(typedFloat(sender)); }
void SetMIDI::changeOutputVSlider(platform::Control* sender) { setOutputVSlider(senderFloat(sender)); }
void SetMIDI::sendTextOutputVSliderField(platform::Control* sender) { setOutputVSlider(typedFloat(sender)); }

void SetMIDI::selectInputFrequencyRange(platform::Control* sender) {
    setInputFrequencyRange(midiwindow::selectedTag(sender));
}

void SetMIDI::selectUsePeakMode(platform::Control* sender) {
    setUsePeakMode(midiwindow::selectedTag(sender));
}
