#include "desktop/scenes/AMnewaveAppController.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "desktop/acquisition/globals.h"
#include "desktop/brainstate/AM3DSpectrumGLView.h"
#include "desktop/brainstate/globals.h"
#include "desktop/scenes/AMPirowlogo.h"
#include "desktop/scenes/AMnewave.h"
#include "desktop/scenes/AMnewaveGLView.h"
#include "desktop/spectrum3d/AM3DSpectrumAppController.h"
#include "platform/appkit/controls.h"
#include "platform/appkit/interface.h"
#include "platform/appkit/window.h"
#include "platform/foundation/log.h"
#include "platform/foundation/runloop.h"

namespace {

AMnewave& model() { return AMnewave::sharedAMnewave(); }

// Lower band limits of bands 1..7 in Hz; band 0 (Eye) takes the rest.
constexpr float kBandFloors[kNewaveBands] = {0, 2, 4, 8, 12, 15, 20, 30};
constexpr float kBandCeiling = 40;

}  // namespace

int newaveBandOf(float hz) {
    if (!(hz > 0) || hz >= kBandCeiling) return 0;  // NaN too
    for (int band = kNewaveBands - 1; band > 0; --band)
        if (hz >= kBandFloors[band]) return band;
    return 0;
}

AMnewaveAppController& AMnewaveAppController::sharedAMnewaveAppController() {
    static AMnewaveAppController controller{Windowless{}};
    return controller;
}

AMnewaveAppController::AMnewaveAppController(Windowless) : WindowAlphaKeeper(WnewaveAlphaValue) {}

AMnewaveAppController::AMnewaveAppController() : WindowAlphaKeeper(WnewaveAlphaValue) {
    platform::logText("awakeFromNib init \n");
    timer = platform::RunLoop::main().scheduleTimer(
        static_cast<double>(1.0f / 30.0f), true, [this] { timerUpdate(); },
        platform::kDefaultRunLoopMode | platform::kEventTrackingRunLoopMode);
}

AMnewaveAppController::~AMnewaveAppController() {
    if (timer) timer->invalidate();
}

void AMnewaveAppController::windowWillClose() {
    if (timer) timer->invalidate();
}

void AMnewaveAppController::redraw() {
    if (_glView) _glView->setNeedsDisplay(true);
}

// ---- the tick and the brain link --------------------------------------------------------------

void AMnewaveAppController::timerUpdate() {
    CubicTunnelControl();
    if (maxImageNZZ == 1) {
        platform::logText("awakeFromNib timerUpdate \n");
        setMaxTextuerSlider(maxImageNXopen);
        maxImageNZZ = 0;
    }
    redraw();
}

void AMnewaveAppController::CubicTunnelControl() {
    if (RunbyBrainswXValue == 0) return;
    const int r = std::clamp(setRerizEreriNumberX, 0, kCountRows - 1);
    const int b = std::clamp(setSoundPFCNumberX, 0, 8);
    AM3DSpectrumGLView::sharedAM3DSpectrumGLView().waven3DBSQC(r);
    const float hz = r > 3 ? peakSWcoherenceCount[r][b][0].hz.load() : peakSWfftCount[r][b][0].hz.load();
    const int band = newaveBandOf(hz);
    if (band != BSpeakFrequencyZZ) {
        setBSrhythmStateAllOff();
        CubicTunnelEffect(bandEffect[static_cast<size_t>(band)]);
        setBandButton(band, 1);
    }
    BSpeakFrequencyZZ = band;
}

void AMnewaveAppController::CubicTunnelEffect(float code) {
    if (!(std::fabs(code) < 1e9f)) return;
    const int c = static_cast<int>(code);
    if (c >= 0 && c <= 9) {
        model().setSpeeddn(2);
        model().resetdn(c);
        model().godn();
        return;
    }
    AMnewaveGLView* v = _glView;
    if (!v) return;
    switch (c) {
        case 10:
        case 11:
        case 12:
        case 13: v->setTextureModeX(c - 10); break;
        case 14: v->setRotateSpeedUpXX(10.0f); break;
        case 15: v->setRotateSpeedDownXX(10.0f); break;
        case 16: v->setRotateSpeedLeftXX(10.0f); break;
        case 17: v->setRotateSpeedRightXX(10.0f); break;
        case 18: v->setResetPositionX(1); break;
        case 19:
            v->setAutoStopX(1);
            stopRotationSliders();
            redraw();
            break;
        default: break;
    }
}

void AMnewaveAppController::setBSrhythmStateAllOff() {
    for (int band = 0; band < kNewaveBands; ++band) {
        if (platform::Button* b = bandButtons[static_cast<size_t>(band)]) b->setIntValue(0);
        bandFlag[static_cast<size_t>(band)] = 0;
    }
}

void AMnewaveAppController::setMaxTextuerSlider(int n) {
    platform::logf("setMaxTextuerSlider = %d\n", n);
    platform::Control* controls[] = {setColorMapXX, setDynamicTextureXX, RunTextureXButton, imageSliderCaptions[0],
                                     imageSliderCaptions[1]};
    if (n == 1) {
        for (platform::Slider* s : {setColorMapXX, setDynamicTextureXX})
            if (s) s->setMaxValue(1.0);
        for (platform::Control* c : controls)
            if (c) c->setHidden(true);
        if (displayHereTextureNumber) displayHereTextureNumber->setIntValue(1);
        return;
    }
    for (platform::Control* c : controls)
        if (c) c->setHidden(false);
    if (displayHereTextureNumber) displayHereTextureNumber->setIntValue(n);
    for (platform::Slider* s : {setColorMapXX, setDynamicTextureXX})
        if (s) {
            s->setMaxValue(n);
            s->setMinValue(1.0);
        }
}

// ---- source, state, link ----------------------------------------------------------------------

void AMnewaveAppController::selectRerizEreri(platform::Control* sender) {
    auto* p = dynamic_cast<platform::PopUpButton*>(sender);
    const int index = p ? p->indexOfSelectedItem() : 0;
    setRerizEreriNumber(index);
    setRerizEreriNumberX = index;
}

void AMnewaveAppController::selectSoundPFC(platform::Control* sender) {
    auto* p = dynamic_cast<platform::PopUpButton*>(sender);
    const int index = p ? p->indexOfSelectedItem() : 0;
    setSoundPFCNumber(index);
    setSoundPFCNumberX = index;
}

void AMnewaveAppController::RunbyBrainswX(platform::Control* sender) {
    setRunbyBrainswX(sender ? sender->intValue() : 0);
}

void AMnewaveAppController::setRunbyBrainswX(int v) {
    if (setRunbyBrainswXButton) setRunbyBrainswXButton->setIntValue(v);
    RunbyBrainswXValue = v;
}

void AMnewaveAppController::fillSourcePopup() {
    if (!RerizEreri) return;
    static const std::vector<std::string> kOne = {"CH 1", "---", "---", "---", "---", "---"};
    static const std::vector<std::string> kTwo = {"CH 1 (L)", "CH 2 (R)", "--", "---", "Coherence", "----"};
    static const std::vector<std::string> kThree = {"CH 1", "CH 2", "CH 3", "--", "Coherence", "---"};
    static const std::vector<std::string> kFour = {
        "CH 1", "CH 2", "CH 3", "CH 4", "CH 1 & CH 2 Coherence", "CH 3 & CH 4 Coherence",
        "CH 1 & CH 3 Coherence", "CH 2 & CH 4 Coherence", "CH 1 & CH 4 Coherence", "CH 2 & CH 3 Coherence"};
    static const std::vector<std::string> kOther = {"CH 1", "CH 2", "CH 3", "CH 4", "1 Brain Coherence",
                                                    "2 Brain Coherence"};
    const std::vector<std::string>* items = &kOther;
    switch (DeviceConfig.load()) {
        case 0: items = &kOne; break;
        case 1: items = &kTwo; break;
        case 2: items = &kThree; break;
        case 3: items = &kFour; break;
        default: break;
    }
    // The item index is the source row: the one-channel list's placeholder rows stay.
    RerizEreri->setKeepsRepeatedTitles(true);
    RerizEreri->removeAllItems();
    RerizEreri->addItemsWithTitles(*items);
    RerizEreri->selectItemAtIndex(setRerizEreriNumberX);
}

// ---- bands ------------------------------------------------------------------------------------

void AMnewaveAppController::setBandEffect(int band, float v) {
    if (band < 0 || band >= kNewaveBands) return;
    bandEffect[static_cast<size_t>(band)] = v;
    CubicTunnelEffect(v);
}

void AMnewaveAppController::setBandButton(int band, int v) {
    if (band < 0 || band >= kNewaveBands) return;
    setBSrhythmStateAllOff();
    if (platform::Button* b = bandButtons[static_cast<size_t>(band)]) b->setIntValue(v);
    bandFlag[static_cast<size_t>(band)] = v;
}

void AMnewaveAppController::bandSlider(platform::Control* sender) {
    if (sender) setBandEffect(sender->tag(), sender->floatValue());
}

void AMnewaveAppController::bandButton(platform::Control* sender) {
    if (!sender) return;
    const int band = sender->tag();
    setBandButton(band, sender->intValue());
    if (band >= 0 && band < kNewaveBands) setBandEffect(band, bandEffect[static_cast<size_t>(band)]);
}

// ---- controls passed to the view --------------------------------------------------------------

namespace {
float value(platform::Control* sender) { return sender ? sender->floatValue() : 0.0f; }
int intValue(platform::Control* sender) { return sender ? sender->intValue() : 0; }
int selectedTag(platform::Control* sender) {
    auto* m = dynamic_cast<platform::Matrix*>(sender);
    return m ? m->intValue() : intValue(sender);
}
}  // namespace

void AMnewaveAppController::setPColorX(platform::Control* sender) {
    if (_glView) _glView->setPColor_value(value(sender));
    redraw();
}
void AMnewaveAppController::setFColorX(platform::Control* sender) {
    if (_glView) _glView->setFColor_value(value(sender));
    redraw();
}
void AMnewaveAppController::setColorMapX(platform::Control* sender) {
    if (_glView) _glView->setColor_Map_value(value(sender));
    if (displayHereTextureNumber) displayHereTextureNumber->setIntValue(static_cast<int>(value(sender)));
    redraw();
}
void AMnewaveAppController::setDynamicTextureX(platform::Control* sender) {
    if (_glView) _glView->setDynamic_Texture_value(value(sender));
    if (displayHereTextureNumber) displayHereTextureNumber->setIntValue(static_cast<int>(value(sender)));
    redraw();
}
void AMnewaveAppController::setRotateSpeedUpX(platform::Control* sender) {
    if (_glView) _glView->setRotateSpeedUpXX(value(sender));
    redraw();
}
void AMnewaveAppController::setRotateSpeedDownX(platform::Control* sender) {
    if (_glView) _glView->setRotateSpeedDownXX(10 - value(sender));
    redraw();
}
void AMnewaveAppController::setRotateSpeedLeftX(platform::Control* sender) {
    if (_glView) _glView->setRotateSpeedLeftXX(10 - value(sender));
    redraw();
}
void AMnewaveAppController::setRotateSpeedRightX(platform::Control* sender) {
    if (_glView) _glView->setRotateSpeedRightXX(value(sender));
    redraw();
}
void AMnewaveAppController::imagePositionX(platform::Control* sender) {
    if (_glView) _glView->setimagePositionX(intValue(sender));
}
void AMnewaveAppController::ViewShowBrainSWX(platform::Control* sender) {
    if (_glView) _glView->setViewShowBrainSWX(intValue(sender));
}
void AMnewaveAppController::MoveModeX(platform::Control* sender) {
    if (_glView) _glView->setMoveModeX(selectedTag(sender));
}
void AMnewaveAppController::DrawModeX(platform::Control* sender) {
    const int tag = selectedTag(sender);
    if (_glView) _glView->setDrawModeX(tag);
    if (TextureModeXMatrix && tag == 3) TextureModeXMatrix->selectCellWithTag(0);
    if (TextureModeXMatrix && tag == 4) TextureModeXMatrix->selectCellWithTag(2);
}
void AMnewaveAppController::TextureModeX(platform::Control* sender) {
    const int tag = selectedTag(sender);
    if (_glView) _glView->setTextureModeX(tag);
    if (DrawModeXMatrix && (tag == 0 || tag == 1)) DrawModeXMatrix->selectCellWithTag(3);
    if (DrawModeXMatrix && (tag == 2 || tag == 3)) DrawModeXMatrix->selectCellWithTag(4);
}
void AMnewaveAppController::DrawSurfaceLineX(platform::Control* sender) {
    if (_glView) _glView->setDrawSurfaceLineX(intValue(sender));
}
void AMnewaveAppController::DrawLargeGridX(platform::Control* sender) {
    if (_glView) _glView->setDrawLargeGridX(selectedTag(sender));
}
void AMnewaveAppController::TextureEnvX(platform::Control* sender) {
    if (_glView) _glView->setTextureEnvX(intValue(sender));
}
void AMnewaveAppController::ReversedX(platform::Control* sender) {
    if (_glView) _glView->setReversedX(intValue(sender));
}
void AMnewaveAppController::RunTextureX(platform::Control* sender) {
    if (_glView) _glView->setRunTextureX(intValue(sender));
}
void AMnewaveAppController::ResetPositionX(platform::Control* sender) {
    if (_glView) _glView->setResetPositionX(intValue(sender));
}
void AMnewaveAppController::LoadTextuerX(platform::Control* sender) {
    LoadTextuerF = 1;
    MaxTextureDN = 0;
    if (_glView) _glView->setLoadTextuerX(intValue(sender));
}
void AMnewaveAppController::stopRotationSliders() {
    const std::pair<platform::Slider*, double> values[] = {
        {setRotateSpeedUpXX, 0}, {setRotateSpeedDownXX, 10}, {setRotateSpeedLeftXX, 10}, {setRotateSpeedRightXX, 0}};
    for (const auto& [slider, v] : values)
        if (slider) slider->setDoubleValue(v);
}
void AMnewaveAppController::AutoStopX(platform::Control* sender) {
    if (_glView) _glView->setAutoStopX(intValue(sender));
    stopRotationSliders();
    redraw();
}
void AMnewaveAppController::changeBackgroundColor(platform::Control* sender) {
    auto* well = dynamic_cast<platform::ColorWell*>(sender);
    if (_glView && well) _glView->setBackgroundColor(well->color());
    redraw();
}

void AMnewaveAppController::button(platform::Control* sender) {
    const int tag = sender ? sender->tag() : 0;
    platform::NSLog("Button %d!", tag);
    if (tag >= 0 && tag <= 9) {
        model().setSpeeddn(2);
        model().resetdn(tag);
        model().godn();
    } else if (tag == 10) {
        model().stopdn();
    }
    if (_glView) _glView->setColor(tag);
    if (tag == 1) restretOpen();
}

// ---- opening ----------------------------------------------------------------------------------

void AMnewaveAppController::showTheWindow(platform::Window* window) {
    if (!window) return;
    if (!window->isVisible()) window->setFrame(window->frame());
    window->makeKeyAndOrderFront();
}

void AMnewaveAppController::awakeFromNib() {
    if (_glView && backgroundColorWell) _glView->setBackgroundColor(backgroundColorWell->color());
    model().setSpeeddn(2);
    model().resetdn(1);
    model().godn();
    model().stopdn();
    setRerizEreriNumberX = 0;
    setSoundPFCNumberX = 0;
    BSpeakFrequencyZZ = 0;
    AMnewaveGLView::loadOwnPicturesWhenNoneLoaded();
    maxImageNXopen = maxImageN;
    maxImageNZZ = 1;
    bandEffect = {1, 2, 3, 4, 5, 6, 7, 8};
    platform::logf("awakeFromNib set maxImageNXopen=%d \n", maxImageNXopen);
    fillSourcePopup();
    if (SoundPFC) {
        SoundPFC->removeAllItems();
        SoundPFC->addItemsWithTitles({"BS 0", "BS 1", "BS 2", "BS 3", "BS 4", "BS 5", "BS 6", "BS 7", "BS 8"});
        SoundPFC->selectItemAtIndex(setSoundPFCNumberX);
    }
    showTheWindow(Window.get());
    if (Window) Window->setAlphaValue(WnewaveAlphaValue);
}
