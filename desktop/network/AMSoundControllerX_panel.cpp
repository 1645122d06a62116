// AMSoundControllerX: the phone link panel's controls. Each family (switches, popups, value
// sliders, bands, rotations, transport buttons) is one implementation over a table.
//
// Sections: [tables] [switches] [popups] [sliders] [bands] [rotations] [play mode]
//           [transport] [window] [sound table]
#include <cmath>
#include <cstdio>
#include <iterator>

#include "desktop/acquisition/globals.h"
#include "desktop/midi/SetMIDIband.h"
#include "desktop/midi/globals.h"
#include "desktop/network/AMSoundControllerX.h"
#include "desktop/network/globals.h"
#include "desktop/output/level_notification.h"
#include "desktop/output/level_publisher.h"
#include "platform/appkit/controls.h"
#include "platform/appkit/window.h"
#include "platform/foundation/log.h"

using Control = platform::Control;

// [tables] ----------------------------------------------------------------------------------

namespace {

using C = AMSoundControllerX;

struct SwitchRow {
    bool movesBox;
    void (*store)(C&, int);
    int (*read)(const C&);
};
// In the order of AMSoundControllerX::Switch.
constexpr SwitchRow kSwitchRows[] = {
    {false, [](C& c, int v) { c.RateONX = v; }, [](const C& c) { return c.RateONX; }},
    {true, [](C&, int v) { UseBSONX = v; }, [](const C&) { return UseBSONX; }},
    {true, [](C&, int v) { sendToIphoneX.store(v); }, [](const C&) { return sendToIphoneX.load(); }},
    {true, [](C&, int v) { SoundControlX = v; }, [](const C&) { return SoundControlX; }},
    {true, [](C&, int v) { SpeedControlX = v; }, [](const C&) { return SpeedControlX; }},
    {true, [](C& c, int v) { c.FrameControlX = v; }, [](const C& c) { return c.FrameControlX; }},
    {true, [](C& c, int v) { c.OptionControlX = v; }, [](const C& c) { return c.OptionControlX; }},
    {true, [](C& c, int v) { c.SWmethodBSX = v; }, [](const C& c) { return c.SWmethodBSX; }},
    {true, [](C& c, int v) { c.UseBScX = v; }, [](const C& c) { return c.UseBScX; }},
    {true, [](C& c, int v) { c.OnOffSWBSX = v; }, [](const C& c) { return c.OnOffSWBSX; }},
    {true, [](C& c, int v) { c.UseFBSX = v; }, [](const C& c) { return c.UseFBSX; }},
    {true, [](C& c, int v) { c.SWBSOptionControlX = v; }, [](const C& c) { return c.SWBSOptionControlX; }},
    {true, [](C& c, int v) { c.FrameChangeBSX = v; }, [](const C& c) { return c.FrameChangeBSX; }},
};
static_assert(std::size(kSwitchRows) == C::kSwitches);

// The band value fields and globals, BS1..BS8.
constexpr float C::*kBandFields[] = {
    &C::EyedeltaLSlider_value, &C::EyedeltaHSlider_value, &C::ThetaLSlider_value, &C::ThetaHSlider_value,
    &C::AlphaLSlider_value,    &C::AlphaHSlider_value,    &C::BetaLSlider_value,  &C::BetaHSlider_value};
float* const kBandGlobals[] = {&EyedeltaLSlider_valueX, &EyedeltaHSlider_valueX, &ThetaLSlider_valueX,
                               &ThetaHSlider_valueX,    &AlphaLSlider_valueX,    &AlphaHSlider_valueX,
                               &BetaLSlider_valueX,     &BetaHSlider_valueX};
static_assert(std::size(kBandFields) == C::kBands && std::size(kBandGlobals) == C::kBands);

struct RotationRow {
    float C::*field;
    float* global;
    int entry;  // of bY
    const char* symbol;
};
const RotationRow kRotations[] = {
    {&C::XSlider_value, &XSlider_valueX, 9, "peakRV"},
    {&C::YSlider_value, &YSlider_valueX, 10, "peakLF"},
    {&C::ZSlider_value, &ZSlider_valueX, 11, "peakRF"},
};

struct ValueSliderRow {
    float C::*field;
    platform::Slider* C::PanelOutlets::*slider;
    bool moves;
    int entry;           // of bY set by the action, -1 none
    const char* symbol;  // published by the action
};
// In the order of AMSoundControllerX::ValueSlider.
constexpr ValueSliderRow kValueSliders[] = {
    {&C::VolumeSlider_value, &C::PanelOutlets::setVolumeSlider, true, 14, "peak2RV"},
    {&C::TimeSlider_value, &C::PanelOutlets::setTimeSlider, true, -1, nullptr},
    {&C::SpeedSlider_value, &C::PanelOutlets::setSpeedSlider, true, 13, "peak2LF"},
    {&C::UseBSSlider_value, &C::PanelOutlets::setUseBSSlider, false, -1, nullptr},
    {&C::OnOffSWBSSlider_value, &C::PanelOutlets::setOnOffSWBSSlider, false, -1, nullptr},
    {&C::UseFBSSlider_value, &C::PanelOutlets::setUseFBSSlider, false, -1, nullptr},
};

struct TransportRow {
    int code;
    int lit;  // index into the five transport buttons
    const char* line;
};
// In the order of AMSoundControllerX::Transport; buttons: beginning, end, play, back, forward.
constexpr TransportRow kTransport[] = {
    {6, 0, "goToBeginning =%d\n"}, {7, 1, "goToEnd =%d\n"},  {4, 2, "play =%d\n"},
    {7, 1, "stop =%d\n"},          {3, 3, "stepBack =%d\n"}, {2, 4, "stepForward =%d\n"},
};

// The music-player command of each command code 0..7 (none for 5 "Menu").
constexpr void (C::*kCommands[])() = {&C::VolumeUpiTune,  &C::VolumeDowniTune, &C::PreviousTrackiTune,
                                      &C::NextTrackiTune, &C::PlayiTune,       nullptr,
                                      &C::BackTrackiTune, &C::PauseiTune};

const std::vector<std::string> kChannelLists[] = {
    {"CH 1", "---", "---", "---", "---", "---"},
    {"CH 1 (L)", "CH 2 (R)", "--", "---", "Coherence", "----"},
    {"CH 1", "CH 2", "CH 3", "--", "Coherence", "---"},
    {"CH 1", "CH 2", "CH 3", "CH 4", "CH 1 & CH 2 Coherence", "CH 3 & CH 4 Coherence",
     "CH 1 & CH 3 Coherence", "CH 2 & CH 4 Coherence", "CH 1 & CH 4 Coherence", "CH 2 & CH 3 Coherence"},
};

// The link's levels follow the publishing switches, as the analysis's own do.
void publish(const char* symbol, int level) { sendSwitchedLevel(symbol, static_cast<double>(level)); }

platform::Button* transportButton(C::PanelOutlets& p, int index) {
    platform::Button* const buttons[] = {p.goToBeginningButton, p.goToEndButton, p.playButton,
                                         p.stepBackButton, p.stepForwardButton};
    return buttons[index];
}

// The whole part toward zero of a slider value, as the link's entries keep it.
int entryOf(float v) { return static_cast<int>(v); }

}  // namespace

// [switches] --------------------------------------------------------------------------------

void AMSoundControllerX::setSwitch(Switch which, int value) {
    const auto i = static_cast<size_t>(which);
    const SwitchRow& row = kSwitchRows[i];
    if (row.movesBox && panel.switches[i]) panel.switches[i]->setState(value);
    row.store(*this, value);
    switch (which) {
        case Switch::RateON:
            if (value == 0) {
                movieRate = 1.0f;
                if (panel.setRateSlider) panel.setRateSlider->setDoubleValue(1.0);
                if (panel.displayHereRate) panel.displayHereRate->setDoubleValue(1.0);
            }
            break;
        case Switch::UseBSON:
            platform::logf("setUseBSON %d\n", value);
            BSoutGain = value != 0 ? 1.0f : 0.25f;
            break;
        case Switch::VolumeTimeSpeedControl: platform::logf("sendToIphoneX = %d\n", value); break;
        default: break;
    }
}

void AMSoundControllerX::switchAction(Switch which, Control* sender) {
    setSwitch(which, sender ? sender->intValue() : 0);
}

int AMSoundControllerX::switchValue(Switch which) const {
    return kSwitchRows[static_cast<size_t>(which)].read(*this);
}

// [popups] ----------------------------------------------------------------------------------

std::vector<std::string> AMSoundControllerX::popupItems(Popup which, int deviceConfig) {
    switch (which) {
        case Popup::SelectSound: return {"By Mouse click", "Auto Next", "Random select"};
        case Popup::RerizEreri:
        case Popup::SpeedBrain:
        case Popup::VolumeBrain:
            return kChannelLists[deviceConfig >= 0 && deviceConfig <= 2 ? deviceConfig : 3];
        case Popup::TimeBrain: return {"Time", "Frame", "Loop"};
        case Popup::SoundPFC:
            return {"Non",
                    "Waterfall X, Y Rotation",
                    "WaterfallBS X, Y Rotation",
                    "Waterfall + RO zIvedi Rotation",
                    "WaterfallBS + RO zIvedi Rotation",
                    "RO zIvedi : X, Y, Z Rotation"};
        case Popup::VolumePFC:
            return {"Non",
                    "Waterfall X:BS1, Y:BS2, Z:BS3",
                    "WaterfallBS X:BS1, Y:BS2, Z:BS3",
                    "Waterfall + RO zIvedi BS1..8",
                    "WaterfallBS + RO zIvedi BS1..8",
                    "RO zIvedi BS1..8"};
        case Popup::TimePFC: return {"BS0", "BS1", "BS2", "BS3", "BS4", "BS5", "BS6", "BS7", "BS8"};
        case Popup::SpeedPFC:
            return {"Volume Up", "Volume Down", "Previous", "Next", "Play", "Menu", "Begin", "Stop"};
    }
    return {};
}

void AMSoundControllerX::fillPopups() {
    const int config = DeviceConfig.load();
    for (int p = 0; p < kPopups; ++p) {
        platform::PopUpButton* popup = panel.popups[static_cast<size_t>(p)];
        if (!popup) continue;
        popup->removeAllItems();
        // Through the menu: the channel lists repeat their "---" placeholders.
        for (std::string& title : popupItems(static_cast<Popup>(p), config))
            popup->menu().addItem(std::move(title));
        const int n = popupNumbers_[static_cast<size_t>(p)];
        if (n >= 0 && n < popup->numberOfItems()) popup->selectItemAtIndex(n);
    }
}

void AMSoundControllerX::setPopupNumber(Popup which, int n) {
    const auto i = static_cast<size_t>(which);
    popupNumbers_[i] = n;
    if (which == Popup::SoundPFC) XYZiPhoneX = n;
    if (which == Popup::VolumePFC) ABCiPhoneX = n;
    // The phone may send any index up to 15: one beyond the list is kept but selects nothing;
    // -1 (no channel) leaves no item selected.
    if (platform::PopUpButton* popup = panel.popups[i]; popup && n >= -1 && n < popup->numberOfItems())
        popup->selectItemAtIndex(n);
    if (which == Popup::SelectSound && n >= 1 && n <= 3) setPlaymodeMatrix(0);
    if (which == Popup::SpeedPFC && SoundControlX != 0 && n >= 0 &&
        n < static_cast<int>(std::size(kCommands)))
        if (auto command = kCommands[n]) (this->*command)();
}

void AMSoundControllerX::popupAction(Popup which, Control* sender) {
    setPopupNumber(which, sender ? sender->intValue() : 0);
}

// [sliders] ---------------------------------------------------------------------------------

void AMSoundControllerX::setValueSlider(ValueSlider which, float v) {
    const ValueSliderRow& row = kValueSliders[static_cast<size_t>(which)];
    this->*row.field = v;
    if (platform::Slider* slider = panel.*row.slider; slider && row.moves) slider->setDoubleValue(v);
}

void AMSoundControllerX::valueSliderAction(ValueSlider which, Control* sender) {
    const float v = sender ? sender->floatValue() : 0.0f;
    setValueSlider(which, v);
    const ValueSliderRow& row = kValueSliders[static_cast<size_t>(which)];
    if (row.entry < 0) return;
    bY[row.entry] = entryOf(v);
    publish(row.symbol, bY[row.entry]);
}

void AMSoundControllerX::setRateSlider(float v) {
    SpeedSlider_value = v == 0.0f ? 0.01f : v;
    if (RateONX == 0) return;
    movieRate = SpeedSlider_value;
    if (panel.displayHereRate) panel.displayHereRate->setDoubleValue(SpeedSlider_value);
}

void AMSoundControllerX::RateSlider(Control* sender) { setRateSlider(sender ? sender->floatValue() : 0.0f); }

// [bands] -----------------------------------------------------------------------------------

float AMSoundControllerX::bandValue(int k) const {
    return k >= 1 && k <= kBands ? this->*kBandFields[k - 1] : 0.0f;
}

int AMSoundControllerX::frameState(int k) const { return k >= 1 && k <= kBands ? frameStates[k - 1] : 0; }

void AMSoundControllerX::setBandSlider(int k, float v) {
    if (k < 1 || k > kBands) return;
    this->*kBandFields[k - 1] = v;
    *kBandGlobals[k - 1] = v;
    if (platform::Slider* slider = panel.bandSliders[k - 1]) slider->setDoubleValue(v);
}

void AMSoundControllerX::bandSliderAction(int k, Control* sender) {
    if (k < 1 || k > kBands) return;
    const float v = sender ? sender->floatValue() : 0.0f;
    setBandSlider(k, v);
    setOffAllBSsw();
    setFrameButton(k, 1);
    bY[k - 1] = entryOf(BSoutGain * v);
    // Published here only; nothing goes to the phone.
    if (ABCiPhoneX >= 3) {
        const std::string symbol = bandSymbol(k);
        if (!symbol.empty()) publish(symbol.c_str(), bY[k - 1]);
    }
}

void AMSoundControllerX::setFrameButton(int k, int state) {
    if (k < 1 || k > kBands) return;
    setBSrhythmStateAllOff();
    if (platform::Button* box = panel.frameButtons[k - 1]) box->setState(state);
    frameStates[k - 1] = state;
}

void AMSoundControllerX::frameButtonAction(int k, Control* sender) {
    if (k < 1 || k > kBands) return;
    setFrameButton(k, sender ? sender->intValue() : 0);
    setBandSlider(k, bandValue(k));
}

void AMSoundControllerX::setOffAllBSsw() {
    for (int k = 1; k <= kBands; ++k) setFrameButton(k, 0);
}

std::string AMSoundControllerX::bandSymbol(int k) {
    if (BSModeA > 1) BSModeA = 0;
    int row = -1;
    if (BSModeA == 0 && BSModeB >= 0 && BSModeB <= 3) row = BSModeB;
    if (BSModeA == 1 && BSModeB >= 0 && BSModeB <= 5) row = 4 + BSModeB;
    if (row < 0 || k < 1 || k > kBands) return {};
    char symbol[16];
    std::snprintf(symbol, sizeof symbol, "BS%dV%d", k, row);
    return symbol;
}

// [rotations] -------------------------------------------------------------------------------

void AMSoundControllerX::setRotationSlider(Rotation which, float v) {
    const auto r = static_cast<size_t>(which);
    this->*kRotations[r].field = v;
    *kRotations[r].global = v;
    if (platform::Slider* slider = panel.rotationSliders[r]) slider->setDoubleValue(v);
}

void AMSoundControllerX::rotationSliderAction(Rotation which, Control* sender) {
    const float v = sender ? sender->floatValue() : 0.0f;
    setRotationSlider(which, v);
    const RotationRow& row = kRotations[static_cast<size_t>(which)];
    bY[row.entry] = entryOf(v);
    publish(row.symbol, bY[row.entry]);
}

// [play mode] -------------------------------------------------------------------------------

void AMSoundControllerX::setPlaymodeMatrix(int tag) {
    if (panel.setPlaymodeMatrix) panel.setPlaymodeMatrix->selectCellWithTag(tag);
    if (tag < 0 || tag > 2) return;
    PlaymodeX.store(tag);
    // The band blocks need the band generator playing: set it up the first time only.
    if (tag == 0 && firstTimeeasyplaySetupMIDIband.load() != 0)
        SetMIDIband::sharedSetMIDIband().easyplaySetup(1);
}

void AMSoundControllerX::PlaymodeMatrix(Control* sender) {
    auto* matrix = dynamic_cast<platform::Matrix*>(sender);
    if (matrix && matrix->selectedCell()) setPlaymodeMatrix(matrix->selectedCell()->tag());
}

// [transport] -------------------------------------------------------------------------------

void AMSoundControllerX::transport(Transport which) {
    const TransportRow& row = kTransport[static_cast<size_t>(which)];
    for (int b = 0; b < 5; ++b)
        if (platform::Button* button = transportButton(panel, b)) button->setState(b == row.lit ? 1 : 0);
    bY[12] = row.code;
    publish("peak2LV", row.code);
    platform::logf(row.line, row.code);
    setSpeedPFCNumber(row.code);
}

// [window] ----------------------------------------------------------------------------------

void AMSoundControllerX::showTheWindow(platform::Window* window) {
    if (!window) return;
    if (!window->isVisible()) window->setFrame(window->frame());
    window->makeKeyAndOrderFront();
}

void AMSoundControllerX::newWindow(Control*) { showTheWindow(movieWindow.get()); }

void AMSoundControllerX::movieProperties(Control*) { showTheWindow(panel.moviePropertiesWindow); }

void AMSoundControllerX::showServerWindow() {
    showTheWindow(movieWindow.get());
    platform::logText("showServerWindow\n");
}

void AMSoundControllerX::closeTheWindow(platform::Window* window) {
    if (window && window->isOpen()) window->close();
    platform::logText("closeTheWindow\n");
}

void AMSoundControllerX::closeXWindow() {
    if (displayHereConnectionName) displayHereConnectionName->setStringValue("Peer Disconnected!!");
    iPhoneConnectionMessage = "Peer Disconnected!!";
    closeTheWindow(movieWindow.get());
}

// [sound table] -----------------------------------------------------------------------------

int AMSoundControllerX::numberOfRowsInTableView() const { return 0; }

void AMSoundControllerX::tableView_didClickTableColumn(int column) {
    selectedColumnX = column;
    platform::logf("%d : ", column);
}

void AMSoundControllerX::tableViewSelectionDidChange(int row) {
    selectedRowX = row;
    platform::logf("%d \n", row);
}
