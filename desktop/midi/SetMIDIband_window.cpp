// The band MIDI window: outlet names, the setters that store and show, loading, the menus
// it rebuilds, the 0.1 s level refresh, the band table with its edge write-back into the
// brain states, and the actions of the controls.
//
// Sections: [outlet names] [controls] [set-up setters] [band table] [loading and menus]
// [set-up actions] [band actions]
#include <algorithm>
#include <cmath>
#include <string>

#include "desktop/acquisition/globals.h"
#include "desktop/brainstate/box_scripts.h"
#include "desktop/brainstate/globals.h"
#include "desktop/midi/AMMidiPort.h"
#include "desktop/midi/SetMIDIband.h"
#include "desktop/midi/destinations.h"
#include "desktop/midi/globals.h"
#include "desktop/midi/hooks.h"
#include "desktop/midi/midi_edition.h"
#include "platform/foundation/log.h"
#include "platform/foundation/notification.h"

using midiwindow::selectedIndex;
using midiwindow::senderFloat;
using midiwindow::senderInt;
using midiwindow::typedFloat;
using midiwindow::typedInt;

// [outlet names] ------------------------------------------------------------------------
const char* const SetMIDIbandControls::kButtonNames[] = {XELO_BAND_BUTTONS(XELO_OUTLET_NAME)};
const char* const SetMIDIbandControls::kStepperNames[] = {XELO_BAND_STEPPERS(XELO_OUTLET_NAME)};
const char* const SetMIDIbandControls::kPopupNames[] = {XELO_BAND_POPUPS(XELO_OUTLET_NAME)};
const char* const SetMIDIbandControls::kEntryNames[] = {XELO_BAND_FIELD_PAIRS(XELO_ENTRY_NAME)};
const char* const SetMIDIbandControls::kDisplayNames[] = {XELO_BAND_FIELD_PAIRS(XELO_DISPLAY_NAME)};
const char* const SetMIDIbandControls::kRowEntryNames[] = {XELO_BAND_ROW_PAIRS(XELO_ENTRY_NAME)};
const char* const SetMIDIbandControls::kRowDisplayNames[] = {XELO_BAND_ROW_PAIRS(XELO_DISPLAY_NAME)};

namespace {

int current() { return clampSetup(SetupBandNX.load()); }
bool isBand(int k) { return k >= 1 && k <= kMIDIBands; }
float capLevel(float v) {
    const float limit = midiEdition().bandLevelLimit;
    return v > limit ? limit : v;
}
// Truncated toward zero, as the note column shows a level.
std::string truncated(float v) { return std::to_string(midiValueToInt(v)); }

// Top of the sixteen edge sliders by band-frequency scale index; 50 Hz for any other.
constexpr float kScaleTops[6] = {300, 200, 100, 50, 25, 10};
float scaleTop(int index) { return index >= 0 && index < 6 ? kScaleTops[index] : 50.0f; }

}  // namespace

// [controls] ----------------------------------------------------------------------------
platform::Button* SetMIDIband::out(BandButton b) const { return window ? (*window)[b] : nullptr; }
platform::Stepper* SetMIDIband::out(BandStepper s) const { return window ? (*window)[s] : nullptr; }
platform::PopUpButton* SetMIDIband::out(BandPopup p) const { return window ? (*window)[p] : nullptr; }

const midiwindow::FieldPair& SetMIDIband::field(BandField f) const {
    static const midiwindow::FieldPair none;
    return window ? (*window)[f] : none;
}

const BandRowControls* SetMIDIband::row(int k) const {
    return window && isBand(k) ? &window->rows[k - 1] : nullptr;
}

platform::TextField* SetMIDIband::rowField(int k, BandRowField f) const {
    const BandRowControls* r = row(k);
    return r ? (*r)[f].display : nullptr;
}

void SetMIDIband::redraw() {
    if (view) view->setNeedsDisplay();
}

// [set-up setters] ----------------------------------------------------------------------
void SetMIDIband::setSetupN(int n) {
    n = clampSetup(n);
    SetupBandNX.store(n);
    setMIDIoff(1);
    midiwindow::selectItem(out(BandPopup::popupSetupN), n);
    if (auto* popup = out(BandPopup::popupSetupN))
        field(BandField::SetupNstringField).show(popup->titleOfSelectedItem());
    setMIDIsetupWindow(n);
    field(BandField::SetupNField).showInt(n + 1);
    field(BandField::SetupNinputField).showInt(n + 1);
    midiwindow::showValue(out(BandStepper::setSetCountX), n);
    redraw();
}

// Showing a set-up stores what it shows: channels into 0..15, notes into 0..127,
// levels capped at 300, the power pair as the band-power flag and its complement, and
// the level source applied again. 54 pauses of 3 ms space the messages some steps send.
void SetMIDIband::setMIDIsetupWindow(int n) {
    n = clampSetup(n);
    auto pause = [] { midiSleep(0.003); };
    setXelochannel(XelochannelEX[n].load()), pause();
    setMIDIport(midiPortReturn(n)), pause();
    setBSchannel(BSchannelEX[n].load()), pause();
    setMIDIoutON(MIDIoutONEX[n].load()), pause();
    setNoteOnOff(NoteOnOffEX[n].load()), pause();
    setNoteOffOn(NoteOffOnEX[n].load());
    setControl(ControlEX[n].load()), pause();
    setAveragePower(AveragePowerEX[n].load()), pause();
    setPeakPower(PeakPowerEX[n].load()), pause();
    setONInput(ONInputEX[n].load()), pause();
    setSendMIDItiming(SendMIDItimingEX[n].load()), pause(), pause();
    for (int k = 1; k <= kMIDIBands; ++k) setMIDIchannel(k, bandChannel[k - 1][n].load()), pause(), pause();
    GainNoteSlider(gainNoteX[n].load()), pause();
    for (int k = 1; k <= kMIDIBands; ++k) {
        setLowFSlider(k, bandLowF[k - 1][n].load()), pause();
        setHighFSlider(k, bandHighF[k - 1][n].load()), pause();
    }
    for (int k = 1; k <= kMIDIBands; ++k) bandSlider(k, bandOut[k - 1][n].load()), pause();
    setUsePeakMode(UsePeakModeEX[n].load()), pause();
    field(BandField::XelodataChannelField).show(midiwindow::dataChannelTitle(XelochannelEX[n].load()));
    for (int k = 1; k <= kMIDIBands; ++k) setSetbandNote(k, bandNote[k - 1][n].load());
    pause();
    redraw();
}

void SetMIDIband::setMIDIport(int index) {
    setMIDIoff(1);
    midiwindow::selectItem(out(BandPopup::popupMIDIport), index);
    field(BandField::MIDIoutPortField).show(MIDIportEXstr[current()]);
    setOutMIDIPort(midiPortReturn(current()));
    redraw();
}

void SetMIDIband::setMIDIoutON(int on) {
    MIDIoutONEX[current()].store(on);
    midiwindow::showState(out(BandButton::setMIDIoutON), on);
    if (on == 0) setMIDIoff(1);
    redraw();
}

void SetMIDIband::setONInput(int on) {
    ONInputEX[current()].store(on);
    midiwindow::showState(out(BandButton::setONInput), on);
    redraw();
}

void SetMIDIband::setXelochannel(int row) {
    midiwindow::selectItem(out(BandPopup::popupXelochannel), row);
    if (row > 3) setUsePeakMode(1);
    redraw();
}

void SetMIDIband::setBSchannel(int state) {
    BSchannelEX[current()].store(state);
    midiwindow::selectItem(out(BandPopup::popupBSchannel), state);
    midiwindow::showValue(out(BandStepper::setSetBSCH), state);
    redraw();
}

void SetMIDIband::setSendMIDItiming(int index) {
    midiwindow::selectItem(out(BandPopup::popupSendMIDItiming), index);
    redraw();
}

namespace {
void storeStyle(std::atomic<int>* flags, platform::Button* button, int v) {
    flags[current()].store(v);
    midiwindow::showState(button, v);
}
}  // namespace

void SetMIDIband::setNoteOnOff(int v) { storeStyle(NoteOnOffEX, out(BandButton::setNoteOnOff), v), redraw(); }

// The velocity and controller styles play the fixed notes: the note column shows them.
void SetMIDIband::showFixedNotes() {
    for (int k = 1; k <= kMIDIBands; ++k)
        if (const BandRowControls* r = row(k))
            if (auto* column = (*r)[BandRowField::bandNoteField].entry)
                column->setIntValue(bandNote[k - 1][current()].load());
}

void SetMIDIband::setNoteOffOn(int v) {
    storeStyle(NoteOffOnEX, out(BandButton::setNoteOffOn), v);
    if (v != 0) showFixedNotes();
    redraw();
}

void SetMIDIband::setControl(int v) {
    storeStyle(ControlEX, out(BandButton::setControl), v);
    if (v != 0) showFixedNotes();
    redraw();
}

void SetMIDIband::setPeakPower(int v) {
    storeStyle(PeakPowerEX, out(BandButton::setPeakPower), v);
    storeStyle(AveragePowerEX, out(BandButton::setAveragePower), v ? 0 : 1);
    redraw();
}

void SetMIDIband::setAveragePower(int v) {
    storeStyle(AveragePowerEX, out(BandButton::setAveragePower), v);
    storeStyle(PeakPowerEX, out(BandButton::setPeakPower), v ? 0 : 1);
    redraw();
}

void SetMIDIband::setCHto1to8(int) {
    for (int k = 1; k <= kMIDIBands; ++k) setMIDIchannel(k, k - 1);
}

void SetMIDIband::setCHto9to16(int) {
    for (int k = 1; k <= kMIDIBands; ++k) setMIDIchannel(k, k + 7);
}

void SetMIDIband::setSetCH(int preset) {
    midiwindow::selectItem(out(BandPopup::popupSetCH), preset);
    if (preset == 0) {
        setCHto1to8(0);
    } else if (preset == 1) {
        setCHto9to16(0);
    } else if (preset >= 2 && preset <= 17) {
        for (int k = 1; k <= kMIDIBands; ++k) setMIDIchannel(k, preset - 2);
    }
}

void SetMIDIband::setBSMaxFsliderpopup(int index) {
    setMIDIbandBSMaxFsliderSaveX.store(index);
    MIDIbandFSlider_Max_value.store(scaleTop(index));
    midiwindow::selectItem(out(BandPopup::BSMaxFXsliderpopup), index);
    for (int k = 1; k <= kMIDIBands; ++k)
        if (const BandRowControls* r = row(k))
            for (platform::Slider* edge : {r->lowSlider, r->highSlider})
                if (edge) edge->setMaxValue(MIDIbandFSlider_Max_value.load());
    redraw();
}

// [band table] --------------------------------------------------------------------------
// The setters apply no limit to an edge: stored whatever its sign or size.
void SetMIDIband::setLowFSlider(int k, float hz) {
    if (!isBand(k)) return;
    if (const BandRowControls* r = row(k)) {
        midiwindow::showValue(r->lowSlider, hz);
        (*r)[BandRowField::LowFSliderField].showNumber(hz);
    }
    bandLowF[k - 1][current()].store(hz);
    redraw();
}

void SetMIDIband::setHighFSlider(int k, float hz) {
    if (!isBand(k)) return;
    if (const BandRowControls* r = row(k)) {
        midiwindow::showValue(r->highSlider, hz);
        (*r)[BandRowField::HighFSliderField].showNumber(hz);
    }
    bandHighF[k - 1][current()].store(hz);
    redraw();
}

// Any thread on the engine object (no controls): the store only.
void SetMIDIband::bandSlider(int k, float level) {
    if (!isBand(k)) return;
    bandOut[k - 1][current()].store(capLevel(level), std::memory_order_relaxed);
    if (window) bandSliderX(k, bandOut[k - 1][current()].load());
}

void SetMIDIband::bandSliderX(int k, float level) {
    const BandRowControls* r = row(k);
    if (!r) return;
    level = capLevel(level);
    midiwindow::showValue(r->level, level);
    (*r)[BandRowField::bandField].showNumber(level);
    if (NoteOnOffEX[current()].load() == 1)
        if (auto* column = (*r)[BandRowField::bandNoteField].entry) column->setStringValue(truncated(level));
    redraw();
}

void SetMIDIband::setMIDIchannel(int k, int channel) {
    if (!isBand(k)) return;
    channel = std::clamp(channel, 0, 15);
    bandChannel[k - 1][current()].store(channel);
    if (const BandRowControls* r = row(k)) {
        midiwindow::selectItem(r->channel, channel);
        (*r)[BandRowField::MIDIchannelField].showInt(channel + 1);
        midiwindow::showValue(r->channelStepper, channel);
    }
    redraw();
}

void SetMIDIband::setSetbandNote(int k, int note) {
    if (!isBand(k)) return;
    note = std::clamp(note, 0, 127);
    bandNote[k - 1][current()].store(note);
    if (const BandRowControls* r = row(k)) (*r)[BandRowField::bandNoteField].showInt(note);
    redraw();
}

void SetMIDIband::GainNoteSlider(float gain) {
    const int s = current();
    midiwindow::showValue(window ? window->GainNoteSlider : nullptr, gain);
    gainNoteX[s].store(gain);
    if (NoteOnOffEX[s].load() != 0)
        for (int k = 1; k <= kMIDIBands; ++k)
            if (const BandRowControls* r = row(k))
                if (auto* column = (*r)[BandRowField::bandNoteField].entry)
                    column->setStringValue(truncated(gain * bandOut[k - 1][s].load()));
    redraw();
}

// A moved edge of band k is written into brain state BSk of the set-up's data channel
// and box 9 - k of the front brain note follows, while the levels come from the brain
// states. The data channel may come from a file: outside the table nothing is written.
void SetMIDIband::edgeWriteBack(int k, bool high) {
    const int s = current();
    if (!isBand(k) || UsePeakModeEX[s].load() == 0) return;
    const int c = XelochannelEX[s].load();
    if (!isBrainSWRow(c)) return;
    BrainSWWord* r = brainSWX[c];
    const int b = k - 1;
    if (high)
        r[bsw::FHX + b].setF(bandHighF[b][s].load());
    else
        r[bsw::FLX + b].setF(bandLowF[b][s].load());
    setBSrectangle(9 - k, r[bsw::PLX + b].f(), r[bsw::PHX + b].f(), r[bsw::FLX + b].f(), r[bsw::FHX + b].f());
}

// [loading and menus] -------------------------------------------------------------------
void SetMIDIband::awakeFromNib() {
    stopWindFunction = 1;
    if (setSoloBandX.load() == 1) {
        setSoloBandX.store(0);
        MIDIbandAll.store(1);
    }
    sharedSetMIDIband();  // the timers and the send thread belong to the engine object
    init();
    SetupBandNX.store(clampSetup(SetupPopupEX.load()));
    setBSMaxFsliderpopup(setMIDIbandBSMaxFsliderSaveX.load());
    const int s = current();
    std::vector<std::string> ports;
    for (int i = 1; i <= 12; ++i) ports.push_back("MIDI port " + std::to_string(i));
    midiwindow::fill(out(BandPopup::popupMIDIport), ports, MIDIportEX[s].load());
    const auto titles = midiEdition().bandTimingTitles;
    midiwindow::fill(out(BandPopup::popupSendMIDItiming), std::vector<std::string>(titles.begin(), titles.end()),
                     SendMIDItimingEX[s].load());
    for (int k = 1; k <= kMIDIBands; ++k)
        if (const BandRowControls* r = row(k))
            midiwindow::fill(r->channel, midiwindow::channelItems(), bandChannel[k - 1][s].load());
    midiwindow::fill(out(BandPopup::popupBSchannel), midiwindow::numberItems(1, 8), BSchannelEX[s].load());
    midiwindow::fill(out(BandPopup::popupXelochannel), midiwindow::dataChannelItems(DeviceConfig.load()),
                     XelochannelEX[s].load());
    if (MIDIbandAll.load() == 0) {
        const bool opened = itsOpendE.load() != 0;
        if (!opened) setSetToDefault(1);
        if (!opened && itsOpend.load() == 0) setResetMIDI(1);
        itsOpendE.store(1);
    }
    setSetupPopup();
    setGetOutMIDIPort();
    setSetupN(SetupBandNX.load());
    if (MIDIbandAll.load() == 1) {
        midiSleep(midiEdition().bandPlayAllReopenPause);
        setSoloBandX.store(1);
        setSolo(1);
    } else {
        setSoloBandX.store(0);
        setSolo(0);
    }
    stopWindFunction = 0;
}

// A window shows the current set-up's levels scaled by its gain; the engine object hands
// the levels on to the phone link.
void SetMIDIband::needUpdateInputBandDataQ() {
    if (window) {
        const int s = current();
        for (int k = 1; k <= kMIDIBands; ++k) bandSliderX(k, gainNoteX[s].load() * bandOut[k - 1][s].load());
        return;
    }
    if (auto& phone = midiShellHooks().phoneTakesBandLevels; phone && phone())
        platform::NotificationCenter::defaultCenter().post("needUpdateMIDIbandIphoneNotification", this);
}

void SetMIDIband::setGetOutMIDIPort() {
    ::setGetOutMIDIPort(bandGeneratorArrays());
    midiwindow::rebuildPortMenu(out(BandPopup::popupMIDIport));
}

void SetMIDIband::setSetupPopup() {
    ::setSetupPopup(bandGeneratorArrays());
    midiwindow::rebuildSetupMenu(out(BandPopup::popupSetupN), strEX, kMIDISetups, current(),
                                 field(BandField::SetupNinputField), field(BandField::SetupNstringField));
    redraw();
}

// [set-up actions] ----------------------------------------------------------------------
void SetMIDIband::selectSetupN(platform::Control* sender) {
    setSolo(0);
    setSetupN(clampSetup(selectedIndex(sender)));
}

void SetMIDIband::SetCount(platform::Control* sender) {
    setSolo(0);
    setSetCount(clampSetup(senderInt(sender)));
}

void SetMIDIband::MIDIoutON(platform::Control* sender) { setMIDIoutON(senderInt(sender)); }
void SetMIDIband::ONInput(platform::Control* sender) { setONInput(senderInt(sender)); }

// With three styles a style button turned off changes nothing; with two, unticking one
// ticks the other. Either way one style stays chosen.
void SetMIDIband::NoteOnOff(platform::Control* sender) {
    const int v = senderInt(sender) != 0 ? 1 : 0;
    if (midiEdition().noteBoxesExclusive) return setNoteOnOff(v), setNoteOffOn(1 - v);
    if (v != 1) return;
    setNoteOnOff(1), setNoteOffOn(0), setControl(0);
}
void SetMIDIband::NoteOffOn(platform::Control* sender) {
    const int v = senderInt(sender) != 0 ? 1 : 0;
    if (midiEdition().noteBoxesExclusive) return setNoteOffOn(v), setNoteOnOff(1 - v);
    if (v != 1) return;
    setNoteOffOn(1), setNoteOnOff(0), setControl(0);
}
void SetMIDIband::ControlON(platform::Control* sender) {
    if (!midiEdition().bandHasControlMode || senderInt(sender) != 1) return;
    setControl(1), setNoteOffOn(0), setNoteOnOff(0);
}

void SetMIDIband::PeakPower(platform::Control* sender) { setPeakPower(senderInt(sender)); }
void SetMIDIband::AveragePower(platform::Control* sender) { setAveragePower(senderInt(sender)); }

void SetMIDIband::setUsePeakModeShown(int source) {
    midiwindow::selectCell(window ? window->setUsePeakMode : nullptr, source);
    for (int k = 1; k <= kMIDIBands; ++k)
        if (const BandRowControls* r = row(k))
            if (r->label) r->label->setHidden(source == 0);
    redraw();
}

void SetMIDIband::selectUsePeakMode(platform::Control* sender) {
    setUsePeakMode(midiwindow::selectedTag(sender));
}

void SetMIDIband::selectXelochannel(platform::Control* sender) {
    const int index = selectedIndex(sender);
    XelochannelEX[current()].store(index);
    if (auto* popup = dynamic_cast<platform::PopUpButton*>(sender))
        field(BandField::XelodataChannelField).show(popup->titleOfSelectedItem());
    setXelochannel(index);
}

void SetMIDIband::selectMIDIport(platform::Control* sender) {
    const int s = current();
    auto* popup = dynamic_cast<platform::PopUpButton*>(sender);
    MIDIportEXstr[s] = outputCFStringFromC(popup ? popup->titleOfSelectedItem().c_str() : "");
    MIDIportEX[s].store(selectedIndex(sender));
    setMIDIport(MIDIportEX[s].load());
}

void SetMIDIband::selectSendMIDItiming(platform::Control* sender) {
    SendMIDItimingEX[current()].store(selectedIndex(sender));
    setSendMIDItiming(selectedIndex(sender));
}

void SetMIDIband::selectBSchannel(platform::Control* sender) { setBSchannel(selectedIndex(sender)); }
void SetMIDIband::SetBSCH(platform::Control* sender) { setSetBSCH(senderInt(sender)); }
void SetMIDIband::SetMIDIchannel(platform::Control*) { redraw(); }
void SetMIDIband::SetMIDIprogramC(platform::Control*) { redraw(); }
void SetMIDIband::CHto1to8(platform::Control*) { setCHto1to8(1); }
void SetMIDIband::CHto9to16(platform::Control*) { setCHto9to16(1); }
void SetMIDIband::selectSetCH(platform::Control* sender) { setSetCH(selectedIndex(sender)); }
void SetMIDIband::Solo(platform::Control* sender) { setSolo(senderInt(sender)); }
void SetMIDIband::Set(platform::Control* sender) { setSet(senderInt(sender)); }
void SetMIDIband::Cancel(platform::Control* sender) { setCancel(senderInt(sender)); }
void SetMIDIband::SetToDefault(platform::Control* sender) { setSetToDefault(senderInt(sender)); }
void SetMIDIband::ResetMIDI(platform::Control*) { setResetMIDI(1); }
void SetMIDIband::MIDIoff(platform::Control*) { setMIDIoff(1); }
void SetMIDIband::selectBSMaxFXsliderpopup(platform::Control* sender) {
    setBSMaxFsliderpopup(selectedIndex(sender));
}
void SetMIDIband::changeGainNoteSlider(platform::Control* sender) { GainNoteSlider(senderFloat(sender)); }

// Unlike the set-up menu, a typed number sends no shut-down before the switch.
void SetMIDIband::sendTextSetupNinputField(platform::Control* sender) {
    setSolo(0);
    const int n = std::clamp(typedInt(sender), 1, 128);
    field(BandField::SetupNinputField).showInt(n);
    SetupBandNX.store(n - 1);
    midiwindow::selectItem(out(BandPopup::popupSetupN), n - 1);
    midiwindow::showValue(out(BandStepper::setSetCountX), n - 1);
    if (auto* popup = out(BandPopup::popupSetupN))
        field(BandField::SetupNstringField).show(popup->titleOfSelectedItem());
    midiSleep(0.003);
    setMIDIsetupWindow(SetupBandNX.load());
    field(BandField::SetupNField).showInt(current() + 1);
    redraw();
}

void SetMIDIband::sendTextSetupNstringField(platform::Control* sender) {
    const std::string name = sender ? sender->stringValue() : std::string();
    field(BandField::SetupNstringField).show(name);
    const int s = current();
    midiwindow::renameItem(out(BandPopup::popupSetupN), s, name);
    if (auto* popup = out(BandPopup::popupSetupN))
        field(BandField::SetupNstringField).show(popup->titleOfSelectedItem());
    strEX[s] = name;
    setSetupPopup();
}

// [band actions] ------------------------------------------------------------------------
void SetMIDIband::changeLowFSlider(int k, platform::Control* sender) {
    setLowFSlider(k, senderFloat(sender));
    edgeWriteBack(k, false);
}

void SetMIDIband::changeHighFSlider(int k, platform::Control* sender) {
    setHighFSlider(k, senderFloat(sender));
    edgeWriteBack(k, true);
}

void SetMIDIband::sendTextLowFSliderField(int k, platform::Control* sender) {
    setLowFSlider(k, typedFloat(sender));
    edgeWriteBack(k, false);
    redraw();
}

void SetMIDIband::sendTextHighFSliderField(int k, platform::Control* sender) {
    setHighFSlider(k, typedFloat(sender));
    edgeWriteBack(k, true);
    redraw();
}

void SetMIDIband::changebandSlider(int k, platform::Control* sender) { bandSlider(k, senderFloat(sender)); }

// The channel comes from the row's menu itself (nothing selected reads -1: channel 0).
void SetMIDIband::selectMIDIchannel(int k, platform::Control*) {
    const BandRowControls* r = row(k);
    setMIDIchannel(k, r && r->channel ? r->channel->indexOfSelectedItem() : -1);
}

void SetMIDIband::SetMIDIchannelK(int k, platform::Control* sender) { setMIDIchannel(k, senderInt(sender)); }

void SetMIDIband::sendTextMIDIchannelField(int k, platform::Control* sender) {
    setMIDIchannel(k, std::clamp(typedInt(sender), 0, 17) - 1);
    redraw();
}

void SetMIDIband::sendTextbandNoteField(int k, platform::Control* sender) {
    setSetbandNote(k, typedInt(sender));
    redraw();
}
