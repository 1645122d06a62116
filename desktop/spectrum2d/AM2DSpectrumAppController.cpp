// The "Waterfall Window" controller.
// Sections: [globals] [shared instance and requests] [elements] [actions] [internal]
//           [tick] [window]
#include "desktop/spectrum2d/AM2DSpectrumAppController.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "desktop/acquisition/globals.h"
#include "desktop/analysis/globals.h"
#include "desktop/display-kit/globals.h"
#include "desktop/display-kit/window_color.h"
#include "desktop/spectrum2d/AM2DSpectrumGLView.h"
#include "desktop/spectrum2d/scene_rules.h"
#include "platform/foundation/log.h"
#include "platform/foundation/notification.h"

// ---- [globals] ------------------------------------------------------------------------------

int ShowWindow3DWaterFall = 0;
int viewA2DX = 0;
float delta2D = 0.01f;
WindowFrame AM2DSpectrumX;
int setWframeCotrol2D = 0;
std::optional<platform::Color> bkColorC;
int needUpdateColorC = 0;
int windowColor2DDidChanged = 0;
int setDemoNumber3DCA = 0, setDemoNumber3DCADidChanged = 0, setDemoNumber3DACount = 3;
int setDemoNumber3DCB = 0, setDemoNumber3DCBDidChanged = 0, setDemoNumber3DBCount = 3;
int ColorGainSliderXUp = 1, ColorOffsetSliderXUp = 1;

const WaterfallElement kWaterfallElementTable[kWaterfallElements] = {
    {0, "setFrequencyline", "Frequency lines"}, {1, "setFrequencylaval", "Frequency labels"},
    {2, "setTimeline", "Level frames"},         {3, "setTransparentTimeline", "Wide minor frames"},
    {4, "setTimelaval", "Time labels"},         {5, "setTimesphere", "Time cubes"},
    {6, "setPowerflatmark5", "Floor at 5"},     {7, "setPowerflatmark10", "Floor at 10"},
    {8, "setPowerPeakflat", "Floor at peak"},   {9, "setPowerlabel", "Amplitude labels"},
    {11, "setCoherenceHigh", "High coherence"},
};

namespace {

constexpr int kCoherenceHighElement = 10;

const WaterfallProfile kProfile2D{
    "Open3DWaterFall=%d\n",
    3,
    2.0f,
    3,
    &Open3DWaterFall,
    &boundsWaterFall,
    &AM2DSpectrumX,
    &setWframeCotrol2D,
    &W2DAlphaValue,
    &delta2D,
    &bkColorC,
    &needUpdateColorC,
    &windowColor2DNOX,
    &setDemoNumber3DCA,
    &setDemoNumber3DCADidChanged,
    &setDemoNumber3DACount,
    &setDemoNumber3DCB,
    &setDemoNumber3DCBDidChanged,
    &setDemoNumber3DBCount,
    &selectBXCHNXY,
    &ColorGainSliderX,
    &ColorOffsetSliderX,
    &setColorGainAnimationX,
    &setColorOffsetAnimationX,
    &ColorGainSliderXUp,
    &ColorOffsetSliderXUp,
    &showAM2DSpectrumFront,
    &FPSXXnewwaveZ,
    "Waterfallupdate",
    "WaterfallCloseWindowNotification",
};

}  // namespace

// ---- [shared instance and requests] ---------------------------------------------------------

AM2DSpectrumAppController::AM2DSpectrumAppController() : WaterfallWindowController(kProfile2D) {
    platform::logText("init AM2DSpectumAppController\n");
}

AM2DSpectrumAppController& AM2DSpectrumAppController::sharedAM2DSpectrumAppController() {
    static auto* controller = new AM2DSpectrumAppController;  // ticks for the whole run
    return *controller;
}

void AM2DSpectrumAppController::setWindowColorValue(int) {
    ::setWindowColorValue(3);
    windowColor2DDidChanged = 1;
}

AM2DSpectrumGLView* AM2DSpectrumAppController::currentView() const {
    return viewA2D == 1 ? _gl2View : _glView;
}

// ---- [elements] -----------------------------------------------------------------------------

void AM2DSpectrumAppController::setElement(int index, int state) {
    if (index < 0 || index >= kWaterfallElements) return;
    const int column = kWaterfallElementTable[index].column;
    if (elementBoxes[index]) elementBoxes[index]->setIntValue(state);
    AM2DSpectrumGLView* view = currentView();
    if (index == kCoherenceHighElement) {
        if (popupselectX >= 0 && popupselectX <= 11) displayMode2DX[popupselectX][column] = state;
    } else {
        elementStates_[index] = state;
    }
    if (index == 5) view = _glView;  // the time cubes always go to the normal view
    if (view) view->didplayMode(column, state);
    if (index == 0 && currentView()) currentView()->setNeedsDisplay(true);
}

void AM2DSpectrumAppController::setElementRow(const int* row) {
    for (int i = 0; i < 10; ++i) setElement(i, row[kWaterfallElementTable[i].column]);
}

// ---- [actions] ------------------------------------------------------------------------------

void AM2DSpectrumAppController::select(platform::Control*) {
    const int n = popup ? popup->indexOfSelectedItem() : 0;
    selectX(n);
    setshowDisplayall(n);
}

void AM2DSpectrumAppController::button(platform::Control* sender) {
    const int tag = sender ? sender->tag() : 0;
    platform::logf("Button %d!\n", tag);
    if (AM2DSpectrumGLView* view = currentView()) view->setPositionZ(tag);
}

namespace {
int intOf(platform::Control* sender) { return sender ? sender->intValue() : 0; }
int selectedTag(platform::Control* sender) {
    if (auto* matrix = dynamic_cast<platform::Matrix*>(sender))
        return matrix->selectedCell() ? matrix->selectedCell()->tag() : 0;
    return sender ? sender->tag() : 0;
}
}  // namespace

void AM2DSpectrumAppController::ViewShowBrainSWX(platform::Control* s) {
    if (auto* v = currentView()) v->setViewShowBrainSWX(intOf(s));
}
void AM2DSpectrumAppController::DrawSurfaceLineX(platform::Control* s) {
    if (auto* v = currentView()) v->setDrawSurfaceLineX(intOf(s));
}
void AM2DSpectrumAppController::DrawLargeGridX(platform::Control* s) {
    if (auto* v = currentView()) v->setDrawLargeGridX(intOf(s));
}
void AM2DSpectrumAppController::RunTextureX(platform::Control* s) {
    if (auto* v = currentView()) v->setRunTextureX(intOf(s));
}
void AM2DSpectrumAppController::RunbyBrainswX(platform::Control* s) {
    if (auto* v = currentView()) v->setRunbyBrainswX(intOf(s));
}
void AM2DSpectrumAppController::ResetPositionX(platform::Control* s) {
    if (auto* v = currentView()) v->setResetPositionX(intOf(s));
}
void AM2DSpectrumAppController::DrawModeX(platform::Control* s) {
    if (auto* v = currentView()) v->setDrawModeX(selectedTag(s));
}
void AM2DSpectrumAppController::TextureModeX(platform::Control* s) {
    if (auto* v = currentView()) v->setTextureModeX(selectedTag(s));
}
void AM2DSpectrumAppController::setPColorX(platform::Control* s) {
    if (auto* v = currentView()) {
        v->setPColor_value(s ? s->floatValue() : 0.0f);
        v->setNeedsDisplay(true);
    }
}
void AM2DSpectrumAppController::setFColorX(platform::Control* s) {
    if (auto* v = currentView()) {
        v->setFColor_value(s ? s->floatValue() : 0.0f);
        v->setNeedsDisplay(true);
    }
}

void AM2DSpectrumAppController::changeBackgroundColor(platform::Control* sender) {
    auto* well = dynamic_cast<platform::ColorWell*>(sender);
    if (AM2DSpectrumGLView* v = currentView(); v && well) {
        v->setBackgroundColor(well->color());
        v->setNeedsDisplay(true);
    }
    windowColor2DNOX = 0;
}

void AM2DSpectrumAppController::setStartBand(int band) {
    if (AM2DSpectrumGLView* v = currentView()) v->StartFrequecy(band);
}

void AM2DSpectrumAppController::setSpeed(int index) {
    if (AM2DSpectrumGLView* view = currentView()) {
        view->setDemoNumber2(index);
        view->setNeedsDisplay(true);
    }
}

void AM2DSpectrumAppController::elementAction(platform::Control* sender) {
    for (int i = 0; i < kWaterfallElements; ++i)
        if (sender && elementBoxes[i] == sender) return setElement(i, sender->intValue());
}

// ---- [internal] -----------------------------------------------------------------------------

void AM2DSpectrumAppController::setPeakFieldsHidden(bool left, bool hidden) {
    platform::View* const fields[2][5] = {{peakLVField, peakLFField, peakLText, microVLText, HzLText},
                                          {peakRVField, peakRFField, peakRText, microVRText, HzRText}};
    for (platform::View* f : fields[left ? 0 : 1])
        if (f) f->setHidden(hidden);
}

void AM2DSpectrumAppController::selectX(int n) {
    if (popup) popup->selectItemAtIndex(n);
    popupselectX = selectXCHNXY = n;
    platform::logf("selectX %d\n", n);
    if (n >= 0) {
        const bool left = n <= 2 || n == 4 || n == 6 || n == 7;
        const bool right = n <= 1 || n == 3 || n == 5 || n == 6 || n == 7;
        setPeakFieldsHidden(true, !left);
        setPeakFieldsHidden(false, !right);
    }
    if (AM2DSpectrumGLView* v = currentView()) {
        v->setDemoNumber(n);
        v->setNeedsDisplay(true);
    }
}

void AM2DSpectrumAppController::showCurrentView() {
    if (_glView) _glView->setHidden(viewA2D == 1);
    if (_gl2View) _gl2View->setHidden(viewA2D != 1);
}

void AM2DSpectrumAppController::refreshCurrentView() {
    AM2DSpectrumGLView* v = currentView();
    if (!v) return;
    if (backgroundColorWell) v->setBackgroundColor(backgroundColorWell->color());
    v->setDemoNumber(popupselectX);
    v->setNeedsDisplay(true);
}

void AM2DSpectrumAppController::chooseView(int n) {
    viewA2D = n;
    setViewMode(n);
    AM2DSpectrumGLView::sharedAM2DSpectrumGLView().setviewA2D(n);
}

void AM2DSpectrumAppController::selectX3(int n) {
    viewItem(n);
    showCurrentView();
    refreshCurrentView();
}

void AM2DSpectrumAppController::setshowDisplayall(int row) {
    if (row < 0 || row > 11) return;
    for (int i = 0; i < kWaterfallElements; ++i)
        setElement(i, displayMode2DX[row][kWaterfallElementTable[i].column]);
}

void AM2DSpectrumAppController::setDemoNumberA(int n) {
    selectX(n);
    setDemoNumber3DCADidChanged = 1;
}

void AM2DSpectrumAppController::setDemoNumberB(int n) {
    selectX3(n);
    setDemoNumber3DCBDidChanged = 1;
}

// ---- [tick] ---------------------------------------------------------------------------------

void AM2DSpectrumAppController::writePeaks() {
    // Sources of the CH1/CH2 side and of the CH3/CH4 side.
    int left = -1;
    if (popupselectX == 0 || popupselectX == 2 || popupselectX == 3 || popupselectX == 6) left = 0;
    if (popupselectX == 1 || popupselectX == 4 || popupselectX == 5 || popupselectX == 7) left = 2;
    if (left < 0) return;
    platform::TextField* const fields[2][2] = {{displayHerepeakLV, displayHerepeakLF},
                                               {displayHerepeakRV, displayHerepeakRF}};
    for (int side = 0; side < 2; ++side) {
        const int channel = left + side;
        const PeakRecord& peak = PeakfftPower[channel][0][0];
        const float gain = displayGainX[channel].load(std::memory_order_relaxed);
        waterfallui::setText(fields[side][0], "%g", gain != 0.0f ? peak.value / gain : 0.0);
        waterfallui::setText(fields[side][1], "%g", peak.hz);
    }
}

void AM2DSpectrumAppController::takeWindowColour() {
    if (backgroundColorWell && windowColor) backgroundColorWell->setColor(*windowColor);
    if (AM2DSpectrumGLView* v = currentView(); v && backgroundColorWell)
        v->setBackgroundColor(backgroundColorWell->color());
}

bool AM2DSpectrumAppController::restsWithoutWindow() const {
    return WaterfallWindowController::restsWithoutWindow() && !currentView();
}

void AM2DSpectrumAppController::timerUpdateX() {
    alphaStep();
    requestsStep();
    readoutsStep();
    writePeaks();
    // Redraw, unless a document is being built.
    if (startToSaveData.load() == 0)
        if (AM2DSpectrumGLView* v = currentView()) v->setNeedsDisplay(true);
    animateColours();
}

// ---- [window] -------------------------------------------------------------------------------

void AM2DSpectrumAppController::awakeFromNib() {
    countOpening();
    showCurrentView();
    // The source popup: the default items, relabelled by the device's channel configuration
    // (the index always means the source of the default list).
    static const std::vector<std::string> kDefault = {"1 LR Brain (CH 1 & CH 2)",
                                                      "2 LR Brain (CH 3 & CH 4)",
                                                      "CH 1",
                                                      "CH 2",
                                                      "CH 3",
                                                      "CH 4",
                                                      "Coherence CH 1 & CH 2",
                                                      "Coherence CH 3 & CH 4",
                                                      "Coherence CH 1 & CH 3",
                                                      "Coherence CH 2 & CH 4",
                                                      "Coherence CH 1 & CH 4",
                                                      "Coherence CH 2 & CH 3"};
    static const std::vector<std::string> kByConfig[3] = {
        {"-", "--", "CH 1", "---", "CH 1 Play only", "---", "---", "---"},
        {"LR Brain", "LR Brain Play only", "CH 1 (L)", "CH 2 (R)", "CH 1 (L) Play only", "CH 2 (R) Play only",
         "Coherence", "Coherence Play only"},
        {"LR Brain", "-", "CH 1", "CH 2", "CH 3", "--", "Coherence", "---"}};
    fillSourcePopup(kDefault, kByConfig);
    const int config = DeviceConfig.load();
    if (config == 0) {
        if (popup) popup->selectItemAtIndex(2);
        if (AM2DSpectrumGLView* v = currentView()) {
            v->setDemoNumber(2);
            v->setNeedsDisplay(true);
        }
        selectX(2);
    }
    fillSpeedAndViewPopups();
    if (windowColor2DDidChanged) {
        if (backgroundColorWell && windowColor) backgroundColorWell->setColor(*windowColor);
        windowColor2DDidChanged = 0;
    }
    if (AM2DSpectrumGLView* v = currentView(); v && backgroundColorWell)
        v->setBackgroundColor(backgroundColorWell->color());
    presentWindow();
    ShowWindow3DWaterFall = 1;
    if (Open3DWaterFall <= 1) {
        alphaZ = selectBXCHNXY;
        selectX(selectXCHNXY);
        setshowDisplayall(selectXCHNXY);
        if (viewA2DX != 0) selectX3(1);
        if (alphaZ > 1) selectX3(alphaZ);
        if (setFFT512Band) setFFT512Band->setIntValue(fftp512Band.load());
        if (selectXCHNXY >= 0 && selectXCHNXY <= 11 && elementBoxes[kCoherenceHighElement])
            elementBoxes[kCoherenceHighElement]->setIntValue(displayMode2DX[selectXCHNXY][11]);
    }
    platform::logText("AM2Dnib\n");
    platform::NotificationCenter::defaultCenter().addObserver(
        this, "setMovieSpeedNotification",
        [this](const platform::Notification&) { setSpeedPopupMenu(tlongE.load()); });
}

void AM2DSpectrumAppController::windowWillClose() {
    ShowWindow3DWaterFall = 0;
    if (viewA2D == 1) selectX3(0);
    AlphaAnime2D = 0;
    viewA2D = 0;
    platform::logText("dealloc AM2DSpectumAppController\n");
    countClosing();
}
