#include "desktop/preferences/SetDisplay.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "desktop/acquisition/globals.h"
#include "desktop/analysis/globals.h"
#include "desktop/display-kit/globals.h"
#include "desktop/document/window_state.h"
#include "desktop/graphs/AM2DBarGraphController.h"
#include "desktop/graphs/AMRawwaveGraphController.h"
#include "desktop/graphs/AMRoundCustomView.h"
#include "desktop/preferences/WindowController.h"
#include "desktop/preferences/pane_layout.h"
#include "desktop/preferences/set_display_tables.h"
#include "desktop/scenes/AMnewaveAppController.h"
#include "desktop/spectrum2d/AM2DSpectrumAppController.h"
#include "desktop/spectrum3d/AM3DSpectrumAppController.h"
#include "desktop/movies/AMMovieController.h"
#include "platform/appkit/interface.h"
#include "platform/foundation/log.h"
#include "platform/foundation/notification.h"

const char* const WaterfallupdateNotification = "Waterfallupdate";

namespace displaypane {

const SwitchRow kSwitches[SetDisplay::kSwitchCount] = {
    {"setDrawBothside", &DrawBothside, "3D surfaces on both sides"},
    {"setDraw2DBothside", &Draw2DBothside, "2D surfaces on both sides"},
    {"setrawwaveWindowingDisplay", &rawwaveWindowing, "Window the raw wave"},
    {"setAutoGainrawwave", &autoGainRawData, "Raw wave automatic gain"},
    {"setShowGrid2DBar", &ShowGrid2DBarX, "Bar graph grid"},
    {"setShowPeakHold", &ShowPeakHoldX, "Peak hold"},
    {"setPeakHoldSize", &PeakHoldSizeX, "Peak hold width"},
    {"setUsePeakHoldColor", &UsePeakHoldColorX, "Peak hold colour"},
    {"setShowText", &ShowText, "Waterfall texts"},
    {"setShowPeakLine", &ShowPeakLine, "Peak line"},
    {"setShowHorizontalLine", &ShowHorizontalLine, "Horizontal line"},
    {"setShowTextBSMix", &ShowTextBSMix, "Brain-state labels"},
    {"setAlwaysUpdateBS", &AlwaysUpdateBSX, "Always update brain states"},
    {"setShowToFront", &showQTFront, "Movie in front"},
};

namespace {
constexpr const char* kGridItems[] = {"X 20", "X 10", "X 5"};
constexpr const char* kPeakHoldSizeItems[] = {"10", "8", "6", "4", "2", "1"};
constexpr const char* kAutoGainItems[] = {"use raw wave peak", "use raw wave peak average"};
constexpr const char* kPeakHoldModeItems[] = {"peak real time", "peak one sampling back", "2 peak average",
                                              "5 peak average", "10 peak average"};
constexpr const char* kSizeItems[] = {"Regular", "Small", "Mini"};
constexpr const char* kGainAnimationItems[] = {"default", "Color Animation: 0.2..2.0",
                                               "Color Animation: 0.2..5.0", "Color Animation: 0.2..2.0..0.2",
                                               "Color Animation: 0.2..5.0..0.2"};
constexpr const char* kOffsetAnimationItems[] = {"default", "Color Animation: 0..50",
                                                 "Color Animation: 0..100", "Color Animation: 0..50..0",
                                                 "Color Animation: 0..100..0"};

void gridSize(int i) {
    static constexpr int kSpacing[3] = {20, 10, 5};
    GridSize2DBarX = i >= 0 && i <= 2 ? kSpacing[i] : 2;
}
void peakHoldSize(int i) {
    static constexpr double kWidths[6] = {10, 8, 6, 4, 2, 1};
    if (i >= 0 && i <= 5)
        PeakHoldSize2DBarX = kWidths[i];
    else if (i != 6)  // 6 leaves the width as it is
        PeakHoldSize2DBarX = 2;
}
void autoGainRawwave(int i) {
    static constexpr int kGains[7] = {1, 2, 5, 10, 20, 32, 64};
    AutoGainRawwaveX = i >= 0 && i <= 6 ? kGains[i] : 0;
}
void peakHoldMode(int i) {
    static constexpr int kModes[5] = {0, 1, 2, 5, 10};
    PeakHoldModeX = i >= 1 && i <= 4 ? kModes[i] : 0;
}
}  // namespace

const ValuePopupRow kValuePopups[SetDisplay::kValuePopupCount] = {
    {"popupGridSize2DBar", &setGridSize2DBarNumberX, kGridItems, std::size(kGridItems), gridSize},
    {"popupPeakHoldSize2DBar", &setPeakHoldSize2DBarX, kPeakHoldSizeItems, std::size(kPeakHoldSizeItems),
     peakHoldSize},
    {"popupAutoGainRawwave", &setAutoGainRawwaveX, kAutoGainItems, std::size(kAutoGainItems),
     autoGainRawwave},
    {"popupPeakHoldMode", &setPeakHoldModeX, kPeakHoldModeItems, std::size(kPeakHoldModeItems), peakHoldMode},
};

const SizeRow kSizes[SetDisplay::kSizePopupCount] = {
    {"popupPeakSize", &setPeakSizeX},
    {"popupBSPeakSize", &setBSPeakSizeX},
    {"popupPeakWFSize", &setPeakWFSizeX},
};
const char* const* const kSizeItemList = kSizeItems;
const size_t kSizeItemCount = std::size(kSizeItems);

const char* const kMaterialItems[14] = {"0: Regular",
                                        "1: diffuse reflection",
                                        "2: diffuse, spec reflection, Lshin",
                                        "3: diffuse, spec reflection, Hshin",
                                        "4: diffuse reflection; emission",
                                        "5: colored ambient, diffuse reflection",
                                        "6: colored ambient, dif, spec reflection, Lshin",
                                        "7: colored ambient, dif, spec reflection, Hshin",
                                        "8: colored ambient, dif reflection, emission",
                                        "9: ambient dif reflection",
                                        "10: ambient, dif, spec reflection, Lshin",
                                        "11: ambient, dif, spec reflection, Hshin",
                                        "12: ambient, dif reflection, emission",
                                        nullptr};

// The 2D material keeps its popup index apart; the others show their preset.
const MaterialRow kMaterials[SetDisplay::kMaterialPopupCount] = {
    {"popupTopMaterial", &setTopMaterialX, &setTopMaterialX},
    {"popupMaterial", &set2DMaterialX, &setMaterialX},
    {"popupBSTopMaterial", &setBSTopMaterialX, &setBSTopMaterialX},
    {"popupBSMaterial", &setBSMaterialX, &setBSMaterialX},
    {"popupPeakWFMaterial", &setPeakWFMaterialX, &setPeakWFMaterialX},
};

const ModeRow kModes[SetDisplay::kModeCount] = {
    {"setPeakMode", &setPeakModeX, {"None", "1 peak", "2 peaks", "3 peaks"}},
    {"setBSPeakMode", &setBSPeakModeX, {"None", "1 peak", "2 peaks", "3 peaks"}},
    {"setPeakWFMode", &setPeakWFModeX, {"None", "1 peak", "2 peaks", "3 peaks"}},
    {"setFqTextMode", &setFqTextModeX, {"0", "1", "2", "3"}},
    {"setBSFqTextMode", &setBSFqTextModeX, {"0", "1", "2", "3"}},
    {"setHorizontalLineMode", &setHorizontalLineModeX, {"Off", "1", "2", "3"}},
};

const RampRow kRamps[SetDisplay::kRampCount] = {
    {"ColorGain", &ColorGainSliderX, &setColorGainAnimationX, kDefaultColorGain, 5.0f, "setColorGainSlider",
     "ColorGainField", "displayHerepColorGain", "popupColorGainAnimation", WaterfallupdateNotification,
     kGainAnimationItems},
    {"ColorOffset", &ColorOffsetSliderX, &setColorOffsetAnimationX, kDefaultColorOffset, 100.0f,
     "setColorOffsetSlider", "ColorOffsetField", "displayHereColorOffset", "popupColorOffsetAnimation",
     WaterfallupdateNotification, kOffsetAnimationItems},
    {"ColorGainBSMix", &ColorGainBSMixSliderX, &setColorGainBSMixAnimationX, kDefaultColorGain, 5.0f,
     "setColorGainBSMixSlider", "ColorGainBSMixField", "displayHereColorGainBSMix",
     "popupColorGainBSMixAnimation", WaterfallBSupdateNotification, kGainAnimationItems},
    {"ColorOffsetBSMix", &ColorOffsetBSMixSliderX, &setColorOffsetBSMixAnimationX, kDefaultColorOffset,
     100.0f, "setColorOffsetBSMixSlider", "ColorOffsetBSMixField", "displayHereColorOffsetBSMix",
     "popupColorOffsetBSMixAnimation", WaterfallBSupdateNotification, kOffsetAnimationItems},
};
const size_t kAnimationItemCount = std::size(kGainAnimationItems);

const HeldColorRow kHeldColors[SetDisplay::kHeldColorCount] = {
    {"PeakHoldColor", PeakHoldColorX, nullptr},
    {"GridColor", GridColorX, GridColorSoundX},
    {"GridColor1", GridColorY, GridColorYSound},
};

const AlphaRow kAlphas[SetDisplay::kAlphaCount] = {
    {"AlphaRawwaveField", "displayHereAlphaRawwave", "Raw wave",
     [](float a) { AMRawwaveGraphController::sharedAMRawwaveGraphController().setWindowAlphaValue(a); },
     nullptr},
    {"Alpha2DBargraphField", "displayHereAlpha2DBargraph", "Bar graph",
     [](float a) { AM2DBarGraphController::sharedAM2DBarGraphController().setWindowAlphaValue(a); },
     "sendTextAlpha2DBargraphField = %f\n"},
    {"Alpha3DWaterFallField", "displayHereAlpha3DWaterFall", "Waterfall",
     [](float a) { AM2DSpectrumAppController::sharedAM2DSpectrumAppController().setWindowAlphaValue(a); },
     "sendTextAlpha3DWaterFallField = %f\n"},
    {"Alpha3DWaterFallBSMixField", "displayHereAlpha3DWaterFallBSMix", "Brain-state waterfall",
     [](float a) { AM3DSpectrumAppController::sharedAM3DSpectrumAppController().setWindowAlphaValue(a); },
     "sendTextAlpha3DWaterFallBSMixField = %f\n"},
    {"AlphaQTMovieField", "displayHereAlphaQTMovie", "Movie",
     [](float a) { AMMovieController::sharedAMMovieController().setWindowAlphaValue(a); },
     "sendTextAlphaQTMovieField = %f\n"},
    {"AlphaCubicTunnelField", "displayHereAlphaCubicTunnel", "Wave mesh",
     [](float a) { AMnewaveAppController::sharedAMnewaveAppController().setWindowAlphaValue(a); },
     "sendTextAlphaCubicTunnelField = %f\n"},
    {"AlphaGlidewaveField", "displayHereAlphaGlidewave", "Glidewave", nullptr,
     "sendTextAlphaGlidewaveField = %f\n"},
};

}  // namespace displaypane

using namespace displaypane;

// ---- instance ------------------------------------------------------------------------------

SetDisplay& SetDisplay::sharedSetDisplay() {
    static SetDisplay& shared = *new SetDisplay;  // never released
    return shared;
}

SetDisplay::~SetDisplay() = default;

platform::View* SetDisplay::root() const {
    if (view) return view.get();
    return owner ? owner->view() : nullptr;
}

void SetDisplay::redisplay() {
    if (platform::View* v = root()) v->setNeedsDisplay(true);
}

// ---- families ------------------------------------------------------------------------------

void SetDisplay::setSwitch(Switch which, int on) {
    if (which < 0 || which >= kSwitchCount) return;
    if (platform::Button* box = switches[which]) box->setState(on);
    *kSwitches[which].global = on;
    redisplay();
}

void SetDisplay::setValuePopup(ValuePopup which, int index) {
    if (which < 0 || which >= kValuePopupCount) return;
    *kValuePopups[which].index = index;
    kValuePopups[which].apply(index);
}

void SetDisplay::setSize(SizePopup which, int index) {
    if (which < 0 || which >= kSizePopupCount) return;
    *kSizes[which].global = index >= 0 && index <= 2 ? index : 3;
}

int SetDisplay::materialPreset(int index) {
    if (index == 0 || index == 13) return 1;
    return index >= 1 && index <= 12 ? index : 3;
}

void SetDisplay::setMaterialPopup(MaterialPopup which, int index) {
    if (which < 0 || which >= kMaterialPopupCount) return;
    const MaterialRow& row = kMaterials[which];
    if (row.shown != row.preset) *row.shown = index;
    *row.preset = materialPreset(index);
}

void SetDisplay::setMode(ModeMatrix which, int tag) {
    if (which < 0 || which >= kModeCount) return;
    if (platform::Matrix* m = modeMatrices[which]) m->selectCellWithTag(tag);
    if (tag >= 0 && tag <= 3) *kModes[which].global = tag;
}

void SetDisplay::setRamp(Ramp which, float value) {
    if (which < 0 || which >= kRampCount) return;
    if (platform::Slider* s = rampSliders[which]) s->setFloatValue(value);
    *kRamps[which].value = value;
    if (platform::TextField* f = rampDisplays[which]) f->setFloatValue(value);
    redisplay();
}

void SetDisplay::setRampAnimation(Ramp which, int mode) {
    if (which < 0 || which >= kRampCount) return;
    const RampRow& row = kRamps[which];
    // Mode 5 (set by hand) has no item: the popup then shows none.
    if (platform::PopUpButton* p = rampPopups[which]) p->selectItemAtIndex(mode);
    if (mode == kColorAnimationDefault) {
        *row.mode = kColorAnimationDefault;
        *row.value = row.defaultValue;
        setRamp(which, row.defaultValue);
    } else if (mode >= 1 && mode <= kColorAnimationByHand) {
        *row.mode = mode;
    } else {
        *row.mode = kColorAnimationDefault;
    }
}

void SetDisplay::rampSliderMoved(Ramp which, platform::Control* slider) {
    if (which < 0 || which >= kRampCount) return;
    platform::NotificationCenter::defaultCenter().post(kRamps[which].notification, this);
    *kRamps[which].mode = kColorAnimationByHand;
    if (platform::PopUpButton* p = rampPopups[which]) p->selectItemAtIndex(kColorAnimationByHand);
    setRamp(which, slider ? slider->floatValue() : 0.0f);
}

void SetDisplay::rampTyped(Ramp which, platform::Control* field) {
    if (which < 0 || which >= kRampCount) return;
    const float typed = field ? field->floatValue() : 0.0f;
    *kRamps[which].mode = kColorAnimationByHand;
    if (platform::PopUpButton* p = rampPopups[which]) p->selectItemAtIndex(kColorAnimationByHand);
    setRamp(which, std::clamp(typed, 0.0f, kRamps[which].maximum));
}

void SetDisplay::setHeldColor(HeldColor which, platform::Color color) {
    if (which < 0 || which >= kHeldColorCount) return;
    if (held_[which] && *held_[which] == color) return;
    held_[which] = color;
    const float rgba[4] = {static_cast<float>(color.red), static_cast<float>(color.green),
                           static_cast<float>(color.blue), static_cast<float>(color.alpha)};
    for (float* target : {kHeldColors[which].first, kHeldColors[which].second})
        if (target) std::copy(std::begin(rgba), std::end(rgba), target);
}

void SetDisplay::set2Dcolor() {
    const platform::Color c = held_[kPeakHoldColor].value_or(platform::Color{0, 0, 0, 0});
    PeakHoldColorX[0] = static_cast<float>(c.red);
    PeakHoldColorX[1] = static_cast<float>(c.green);
    PeakHoldColorX[2] = static_cast<float>(c.blue);
    PeakHoldColorX[3] = static_cast<float>(c.alpha);
}

void SetDisplay::alphaTyped(Alpha which, platform::Control* field) {
    if (which < 0 || which >= kAlphaCount) return;
    const AlphaRow& row = kAlphas[which];
    const float alpha = std::clamp(field ? field->floatValue() : 0.0f, 0.0f, 1.0f);
    if (platform::TextField* shown = alphaDisplays[which]) shown->setFloatValue(alpha);
    if (row.send) row.send(alpha);
    if (row.trace) platform::logf(row.trace, static_cast<double>(alpha));
}

// ---- windows the pane opens --------------------------------------------------------------------

void SetDisplay::selectOpenFrontRawave(int mode) {
    AMRoundCustomView::sharedAMRoundCustomView().drawRectWindowMode(mode);
    platform::loadNibNamed("AMRoundWindow", *this);
}

void SetDisplay::selectOpenAV(platform::Control*) { platform::loadNibNamed("MainMenuB", *this); }

// ---- loading ----------------------------------------------------------------------------------

void SetDisplay::setALLstate() {
    for (int s = 0; s < kShowToFront; ++s) setSwitch(static_cast<Switch>(s), *kSwitches[s].global);
    for (int p = 0; p < kValuePopupCount; ++p)
        setValuePopup(static_cast<ValuePopup>(p), *kValuePopups[p].index);
    setShowToFront(showQTFront);
    for (int r = 0; r < kRampCount; ++r) setRamp(static_cast<Ramp>(r), *kRamps[r].value);
    for (int m = 0; m < kModeCount; ++m) setMode(static_cast<ModeMatrix>(m), *kModes[m].global);
    setPeakSize(setPeakSizeX);
    setBSPeakSize(setBSPeakSizeX);
    setTopMaterial(setTopMaterialX);
    set2DMaterial(set2DMaterialX);
    setBSTopMaterial(setBSTopMaterialX);
    setBSMaterial(setBSMaterialX);
    setPeakWFSize(setPeakWFSizeX);
    setPeakWFMaterial(setPeakWFMaterialX);
    redisplay();
}

void SetDisplay::awakeFromNib() {
    stopWindFunction = 1;
    set2Dcolor();
    setALLstate();
    auto items = [](const char* const* list, size_t count) {
        return std::vector<std::string>(list, list + count);
    };
    for (int p = 0; p < kValuePopupCount; ++p)
        fillPopup(valuePopups[p], items(kValuePopups[p].items, kValuePopups[p].count),
                  *kValuePopups[p].index);
    for (int r = 0; r < kRampCount; ++r)
        fillPopup(rampPopups[r], items(kRamps[r].animationItems, kAnimationItemCount), *kRamps[r].mode);
    for (int s = 0; s < kSizePopupCount; ++s)
        fillPopup(sizePopups[s], items(kSizeItemList, kSizeItemCount), *kSizes[s].global);
    for (int m = 0; m < kMaterialPopupCount; ++m)
        fillPopup(materialPopups[m], items(kMaterialItems, 13), *kMaterials[m].shown);
    if (alphaDisplays[kAlphaQTMovie]) alphaDisplays[kAlphaQTMovie]->setFloatValue(WQTAlphaValue);
    stopWindFunction = 0;
}
