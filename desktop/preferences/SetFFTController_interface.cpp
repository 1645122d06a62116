// The interface "SetFFT" (the analysis pane) and the actions of its controls.
#include "desktop/analysis/globals.h"
#include "desktop/preferences/SetFFTController.h"
#include "desktop/preferences/WindowController.h"
#include "desktop/preferences/pane_layout.h"
#include "platform/appkit/interface.h"

namespace {

int selectedTag(platform::Control* sender) {
    auto* matrix = dynamic_cast<platform::Matrix*>(sender);
    platform::Button* cell = matrix ? matrix->selectedCell() : nullptr;
    return cell ? cell->tag() : -1;
}

int selectedIndex(platform::Control* sender) {
    auto* popup = dynamic_cast<platform::PopUpButton*>(sender);
    return popup ? popup->indexOfSelectedItem() : -1;
}

int value(platform::Control* sender) { return sender ? sender->intValue() : 0; }

void buildFFTPane(SubViewController& owner) {
    auto pane = std::make_shared<SetFFTController>();
    SetFFTController& p = *pane;
    p.owner = &owner;
    using C = SetFFTController;
    PaneLayout l(p.view, 770, 430);
    l.row(48);
    l.label(110, "Transform size");
    p.setFFTpoint_ =
        l.radios(520, 2, {"128", "256", "512", "1024", "2048", "4096", "8192", "16384", "32768", "65536"},
                 "setFFTpoint");
    p.setFFTpoint_->setAction(&p, &C::FFTpoint);
    l.row();
    l.label(110, "Window");
    p.setwindowSelect_ = l.radios(620, 1, {"Rectangle", "Triangle", "Hamming", "Hanning", "Blackman", "None"},
                                  "setwindowSelect");
    p.setwindowSelect_->setAction(&p, &C::windowSelect);
    l.row();
    l.label(110, "Scaling");
    p.setFFTcalculationSelect_ = l.radios(
        620, 1, {"x 1.414", "x 1", "x 1.414 / window gain", "1 / window gain"}, "setFFTcalculationSelect");
    p.setFFTcalculationSelect_->setAction(&p, &C::FFTcalculationSelect);
    l.row();
    l.label(110, "Spectrum");
    p.setcalculationSelect_ =
        l.radios(380, 1, {"Plain", "Moving average", "Automatic gain"}, "setcalculationSelect");
    p.setcalculationSelect_->setAction(&p, &C::calculationSelect);
    l.row();
    l.label(110, "Peak search");
    p.setcalculatePeakSelect_ =
        l.radios(380, 1, {"None", "From the top", "From the bottom"}, "setcalculatePeakSelect");
    p.setcalculatePeakSelect_->setAction(&p, &C::calculatePeakSelect);
    l.row(34);
    p.setDCcut_ = l.checkBox(80, "DC cut", "setDCcut");
    p.setDCcut_->setAction(&p, &C::DCcut);
    p.popupDC = l.popup(120, "popupDC");
    p.popupDC->setAction(&p, &C::selectDC);
    l.skip(10);
    p.setACcut_ = l.checkBox(80, "AC cut", "setACcut");
    p.setACcut_->setAction(&p, &C::ACcut);
    p.popupAC = l.popup(120, "popupAC");
    p.popupAC->setAction(&p, &C::selectAC);
    l.skip(10);
    p.setLOGpower_ = l.checkBox(120, "Log power", "setLOGpower");
    p.setLOGpower_->setAction(&p, &C::LOGpower);
    p.setOtherFilterSetup = l.checkBox(110, "Other filter", "setOtherFilterSetup");
    p.setOtherFilterSetup->setAction(&p, &C::OtherFilterSetup);
    l.row();
    static const char* const kGainOutlets[4] = {"popupGain1", "popupGain2", "popupGain3", "popupGain4"};
    static const char* const kGainLabels[4] = {"Gain CH1", "CH2", "CH3", "CH4"};
    static constexpr void (C::*kGainActions[4])(platform::Control*) = {&C::selectGain1, &C::selectGain2,
                                                                       &C::selectGain3, &C::selectGain4};
    for (int c = 0; c < 4; ++c) {
        l.label(c == 0 ? 70 : 34, kGainLabels[c]);
        p.popupGain[c] = l.popup(90, kGainOutlets[c]);
        p.popupGain[c]->setAction(&p, kGainActions[c]);
    }
    l.row();
    l.label(110, "Coherence level");
    p.popupCoherenceLevel = l.popup(80, "popupCoherenceLevel");
    p.popupCoherenceLevel->setAction(&p, &C::selectCoherenceLevel);
    l.label(90, "Average time");
    p.popupAverageTime = l.popup(70, "popupAverageTime");
    p.popupAverageTime->setAction(&p, &C::selectAverageTime);
    l.label(70, "Auto gain");
    p.popupAutoGain = l.popup(200, "popupAutoGain");
    p.popupAutoGain->setAction(&p, &C::selectAutoGain);
    l.row(34);
    p.setReversPolarity_ = l.checkBox(190, "Reverse polarity CH2, CH4", "setReversPolarity");
    p.setReversPolarity_->setAction(&p, &C::ReversPolarity);
    p.setShowReversePolarity_ = l.checkBox(170, "Show reverse wave", "setShowReversePolarity");
    p.setShowReversePolarity_->setAction(&p, &C::ShowReversePolarity);
    p.setReversPolaritySound_ = l.checkBox(200, "Reverse polarity sound R", "setReversPolaritySound");
    p.setReversPolaritySound_->setAction(&p, &C::ReversPolaritySound);
    l.row();
    p.FrequencyResolutionLabel = l.label(170, "Frequency resolution (Hz)");
    p.FrequencyResolutionLabel->setIdentifier("FrequencyResolutionField");
    p.displayHereFrequencyResolution = l.display(90, "displayHereFrequencyResolution");
    p.displayHereFrequencyResolution->setBordered(true);
    p.awakeFromNib();
    auto view = std::move(p.view);
    owner.hold(pane, std::move(view));
}

}  // namespace

void registerSetFFTInterface() {
    platform::InterfaceRegistry::shared().add<SubViewController>("SetFFT", buildFFTPane);
}

// ---- actions ----------------------------------------------------------------------------------

void SetFFTController::FFTpoint(platform::Control* s) { setFFTpoint(selectedTag(s)); }
void SetFFTController::windowSelect(platform::Control* s) { setwindowSelect(selectedTag(s)); }
void SetFFTController::FFTcalculationSelect(platform::Control* s) { setFFTcalculationSelect(selectedTag(s)); }
void SetFFTController::calculationSelect(platform::Control* s) { setcalculationSelect(selectedTag(s)); }
void SetFFTController::calculatePeakSelect(platform::Control* s) { setcalculatePeakSelect(selectedTag(s)); }
void SetFFTController::DCcut(platform::Control* s) { setDCcut(value(s)); }
void SetFFTController::ACcut(platform::Control* s) { setACcut(value(s)); }
void SetFFTController::LOGpower(platform::Control* s) { setLOGpower(value(s)); }
void SetFFTController::ReversPolarity(platform::Control* s) { setReversPolarity(value(s)); }
void SetFFTController::ReversPolaritySound(platform::Control* s) { setReversPolaritySound(value(s)); }
void SetFFTController::ShowReversePolarity(platform::Control* s) { setShowReversePolarity(value(s)); }

void SetFFTController::selectDC(platform::Control* s) {
    setDCNumber = selectedIndex(s);
    redisplay();
}

void SetFFTController::selectAC(platform::Control* s) {
    setACNumber = selectedIndex(s);
    redisplay();
}

void SetFFTController::selectGain(int channel, platform::Control* s) {
    setGainNumberX(channel, selectedIndex(s));
    redisplay();
}

void SetFFTController::selectCoherenceLevel(platform::Control* s) {
    const int index = selectedIndex(s);
    setCoherenceLevelX(index);
    setCoherenceLevel = index;
    redisplay();
}

void SetFFTController::selectAverageTime(platform::Control* s) {
    const int index = selectedIndex(s);
    setAverageTimeX(index);
    setAverageTime = index;
    redisplay();
}

void SetFFTController::selectAutoGain(platform::Control* s) {
    const int index = selectedIndex(s);
    setAutoGainX(index);
    setAutoGain = index;
    redisplay();
}
