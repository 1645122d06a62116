// The 3D waterfall window controller (what it shares with the 2D window's controller is
// in desktop/spectrum2d/waterfall_window.cpp, driven by the 3D rows below).
// Sections: [globals] [kinds] [shared instance and requests] [selection] [show buttons] [elements]
//           [move modes] [actions] [texture loading] [tick] [window]
#include "desktop/spectrum3d/AM3DSpectrumAppController.h"

#include <algorithm>
#include <cstdio>

#include "desktop/acquisition/globals.h"
#include "desktop/analysis/globals.h"
#include "desktop/brainstate/AM3DSpectrum.h"
#include "desktop/brainstate/AM3DSpectrumGLView.h"
#include "desktop/display-kit/globals.h"
#include "desktop/display-kit/window_color.h"
#include "desktop/spectrum3d/view_rules.h"
#include "platform/foundation/log.h"
#include "platform/foundation/notification.h"

// ---- [globals] --------------------------------------------------------------------------------

int viewA3DXX = 0;
int viewA3DX = 0;
int reloadTexture = 0;
float delta3D = 0.01f;
std::optional<platform::Color> bkColorD;
int needUpdateColorD = 0;
int windowColor3DDidChanged = 0;
int setDemoNumber3DBSCA = 0, setDemoNumber3DBSACount = 0, setDemoNumber3DBSCADidChanged = 0;
int setDemoNumber3DBSCB = 0, setDemoNumber3DBSBCount = 0, setDemoNumber3DBSCBDidChanged = 0;
int ColorGainBSMixSliderXUp = 1, ColorOffsetBSMixSliderXUp = 1;
int LoadTextuerF = 0, MaxTextureDN = 0;

const WaterfallBSElement kWaterfallBSElements[kDisplayElements3D] = {
    {"setFrequencyline", "Frequency lines"}, {"setFrequencylaval", "Frequency labels"},
    {"setTimeline", "Level frames"},         {"setTransparentTimeline", "Wide minor frames"},
    {"setTimelaval", "Time labels"},         {"setTimesphere", "Time cubes"},
    {"setPowerflatmark5", "Floor at 5"},     {"setPowerflatmark10", "Floor at 10"},
    {"setPowerPeakflat", "Floor at peak"},   {"setPowerlabel", "Amplitude labels"},
    {"setBSlaval", "Brain-state marks"},     {"setFFTflatPower", "Flat FFT power"},
};

const std::vector<std::string> kWaterfallBSSources = {"1 LR Brain & Coherence",
                                                      "2 LR Brain & Coherence",
                                                      "CH 1",
                                                      "CH 2",
                                                      "CH 3",
                                                      "CH 4",
                                                      "Coherence CH1 & CH2",
                                                      "Coherence CH3 & CH4",
                                                      "Coherence CH1 & CH3",
                                                      "Coherence CH2 & CH4",
                                                      "Coherence CH1 & CH4",
                                                      "Coherence CH2 & CH3",
                                                      "1 LR Brain, Heart & Coherence",
                                                      "2 set of LR Brain & Coherence"};
const std::vector<std::string> kWaterfallBSSourcesByConfig[3] = {
    {"-", "--", "CH 1", "---", "CH 1 Play only", "---", "---", "---", "---", "---"},
    {"LR Brain & Coherence", "LR Brain & Coherence Play only", "CH 1 (L)", "CH 2 (R)", "CH 1 (L) Play only",
     "CH 2 (R) Play only", "Coherence", "Coherence Play only", "----", "----"},
    {"LR Brain & Coherence", "-", "CH 1", "CH 2", "CH 3", "--", "Coherence CH1 & CH2", "---",
     "Coherence CH1 & CH3", "-----", "------", "Coherence CH2 & CH3", "LR Brain, Heart & Coherence",
     "-------"}};

int soundWaterfallBSOpen = 0;
std::atomic<int> soundWaterfallBSShown{0};
const std::vector<std::string> kSoundWaterfallBSSources = {"LR Sound & Coherence", "--", "CH 1 (L)", "CH 2 (R)",
                                                           "---", "----", "Coherence"};

namespace {

constexpr int kWaterfallBSKind = 4;  // window graphics' kind of this window

const WaterfallProfile kProfile3D{
    "Open3DWaterFallBS=%d\n",
    5,
    1.0f,
    kWaterfallBSKind,
    &Open3DWaterFallBS,
    &boundsWaterFallBS,
    &AM3DSpectrumX,
    &setWframeCotrol3D,
    &W3DAlphaValue,
    &delta3D,
    &bkColorD,
    &needUpdateColorD,
    &windowColor3DNOX,
    &setDemoNumber3DBSCA,
    &setDemoNumber3DBSCADidChanged,
    &setDemoNumber3DBSACount,
    &setDemoNumber3DBSCB,
    &setDemoNumber3DBSCBDidChanged,
    &setDemoNumber3DBSBCount,
    &selectBXCHNX,
    &ColorGainBSMixSliderX,
    &ColorOffsetBSMixSliderX,
    &setColorGainBSMixAnimationX,
    &setColorOffsetBSMixAnimationX,
    &ColorGainBSMixSliderXUp,
    &ColorOffsetBSMixSliderXUp,
    &showFFTPanelFront,
    &FPSXXnewwave,
    "WaterfallBSupdate",
    "WaterfallBSCloseWindowNotification",
};

// ---- [kinds] ----------------------------------------------------------------------------------

// The sound window keeps its own window state: it is in no document, takes no outside
// request and never opens at the front; it shares the display pane's colour animations.
namespace sound {
WindowFrame bounds, requestedFrame;
int frameRequested = 0;
float alpha = 1.0f;
std::optional<platform::Color> keptColour;
int keptColourPending = 0, cancelRequests = 0;
int requestA = 0, requestAChanged = 0, requestACount = 0;
int requestB = 0, requestBChanged = 0, requestBCount = 0;
int lastViewItem = 0, gainUp = 1, offsetUp = 1, front = 0;
int selection = 0;
int points() { return fftpSound.load(); }
int rate() { return mSampleRateSound.load(); }
}  // namespace sound

const WaterfallProfile kProfile3DSound{
    "soundWaterfallBSOpen=%d\n",
    5,
    1.0f,
    kWaterfallBSKind,
    &soundWaterfallBSOpen,
    &sound::bounds,
    &sound::requestedFrame,
    &sound::frameRequested,
    &sound::alpha,
    &delta3D,
    &sound::keptColour,
    &sound::keptColourPending,
    &sound::cancelRequests,
    &sound::requestA,
    &sound::requestAChanged,
    &sound::requestACount,
    &sound::requestB,
    &sound::requestBChanged,
    &sound::requestBCount,
    &sound::lastViewItem,
    &ColorGainBSMixSliderX,
    &ColorOffsetBSMixSliderX,
    &setColorGainBSMixAnimationX,
    &setColorOffsetBSMixAnimationX,
    &sound::gainUp,
    &sound::offsetUp,
    &sound::front,
    &FPSXXnewwave,
    "WaterfallBSupdate",
    "WaterfallBSSoundCloseWindowNotification",
    &sound::points,
    &sound::rate,
};

const WaterfallBSKind kKinds[] = {
    {"WaterfallBS Window", kProfile3D, &AM3DSpectrum::sharedAM3DSpectrum, &ShowWindow3DWaterFallBS,
     &selectXCHNX, kWaterfallBSSources, &kWaterfallBSSourcesByConfig, true},
    {kSoundWaterfallBSTitle, kProfile3DSound, &AM3DSpectrum::sharedAM3DSpectrumSound, &soundWaterfallBSShown,
     &sound::selection, kSoundWaterfallBSSources, nullptr, false},
};
static_assert(std::size(kKinds) == 2);

// The brain-note window's source notifications, by source row.
constexpr const char* kBrainNoteSources[10] = {
    "didchangeSelectCH1BrainNote",         "didchangeSelectCH2BrainNote",
    "didchangeSelectCH3BrainNote",         "didchangeSelectCH4BrainNote",
    "didchangeSelectCoherenceBrainNote",   "didchangeSelectCoherence34BrainNote",
    "didchangeSelectCoherence13BrainNote", "didchangeSelectCoherence24BrainNote",
    "didchangeSelectCoherence14BrainNote", "didchangeSelectCoherence23BrainNote"};

bool singleSource(int a) { return a >= 2 && a <= 11; }
int intOf(platform::Control* sender) { return sender ? sender->intValue() : 0; }
float floatOf(platform::Control* sender) { return sender ? sender->floatValue() : 0.0f; }
int selectedTag(platform::Control* sender) {
    if (auto* matrix = dynamic_cast<platform::Matrix*>(sender))
        return matrix->selectedCell() ? matrix->selectedCell()->tag() : 0;
    return sender ? sender->tag() : 0;
}
void show(platform::View* v, bool shown) {
    if (v) v->setHidden(!shown);
}

}  // namespace

const WaterfallBSKind& waterfallBSKind(int k) { return kKinds[k == 1 ? 1 : 0]; }

// ---- [shared instance and requests] -----------------------------------------------------------

AM3DSpectrumAppController::AM3DSpectrumAppController(const WaterfallBSKind& kind)
    : WaterfallWindowController(kind.profile), kind_(kind) {
    platform::logText("init\n");
}

AM3DSpectrumAppController& AM3DSpectrumAppController::sharedAM3DSpectrumAppController() {
    static auto* controller = new AM3DSpectrumAppController;  // ticks for the whole run
    return *controller;
}

void AM3DSpectrumAppController::setWindowColorValue(int) { ::setWindowColorValue(kWaterfallBSKind); }

void AM3DSpectrumAppController::redraw() {
    if (AM3DSpectrumGLView* v = currentView()) v->setNeedsDisplay(true);
}

// ---- [selection] ------------------------------------------------------------------------------

void AM3DSpectrumAppController::select(platform::Control*) {
    const int n = popup ? popup->indexOfSelectedItem() : 0;
    popupselectX = *kind_.selection = n;
    if (AM3DSpectrumGLView* v = currentView()) v->setDemoNumber(n);
    setBSButtonFromBSarray();
    selectX(n);
}

void AM3DSpectrumAppController::selectX(int a) {
    *kind_.selection = a;
    if (popup) popup->selectItemAtIndex(a);
    popupselectX = a;
    if (singleSource(a)) {
        for (platform::Button* b : showButtons) show(b, true);
        show(elementBoxes[11], false);
    } else {
        for (int i = 0; i < 9; ++i) show(showButtons[i], false);
        show(showButtons[9], true);
        show(elementBoxes[11], true);
        // The flat-power box shows the row the combined display writes (row 0), never a
        // row past the table.
        const int row = view3d::elementRowOfSelection(a);
        if (elementBoxes[11] && row >= 0) elementBoxes[11]->setIntValue(displayModeX[row][11]);
    }
    redraw();
}

void AM3DSpectrumAppController::chooseView(int n) {
    viewA3D = n;
    setViewMode(n);
    AM3DSpectrumGLView::sharedAM3DSpectrumGLView().setviewA3D(n);
}

void AM3DSpectrumAppController::selectX3(int t) {
    viewItem(t);
    showCurrentView();
    if (AM3DSpectrumGLView* v = currentView()) {
        if (backgroundColorWell) v->setBackgroundColor(backgroundColorWell->color());
        v->setDemoNumber(popupselectX);
    }
    selectX(popupselectX);
}

void AM3DSpectrumAppController::setBSButtonFromBSarray() {
    if (!kind_.eegStates || !singleSource(*kind_.selection)) return;
    const int r = *kind_.selection - 2;
    for (int n = 1; n <= 8; ++n) setshowBS(n, brainSWX[r][bsw::BrainSWdisplayMode + n - 1].i());
    setshowDisplayall(r);
}

void AM3DSpectrumAppController::setshowDisplayall(int row) {
    if (row < 0 || row >= kDisplayRows3D) return;
    for (int k = 0; k < kDisplayElements3D; ++k) setElement(k, displayModeX[row][k]);
}

void AM3DSpectrumAppController::setDemoNumberA(int n) {
    selectX(n);
    setDemoNumber3DBSCADidChanged = 1;
}

void AM3DSpectrumAppController::setDemoNumberB(int n) {
    selectX3(n);
    setDemoNumber3DBSCBDidChanged = 1;
}

// ---- [show buttons] ---------------------------------------------------------------------------

void AM3DSpectrumAppController::setshowBS(int n, int v) {
    if (n < 1 || n > 8) return;
    if (showButtons[n]) showButtons[n]->setIntValue(v);
    setshowBSX[n - 1] = v;
    if (AM3DSpectrumGLView* view = currentView()) view->setXelochBS(n - 1, v);
    if (v == 1) SetMoveModeXX(MoveState);
}

void AM3DSpectrumAppController::setshowBSall(int v) {
    const int index = popup ? popup->indexOfSelectedItem() : popupselectX;
    if (showButtons[0]) showButtons[0]->setIntValue(v);
    setshowBSallX = v;
    // A combined display names no record of its own: it writes none directly.
    if (kind_.eegStates && singleSource(index))
        for (int k = 0; k < bsw::States; ++k) brainSWX[index - 2][bsw::BrainSWdisplayMode + k].setI(v);
    for (int n = 1; n <= 8; ++n) setshowBS(n, v);
}

void AM3DSpectrumAppController::setshowBSinfo(int v) {
    if (showButtons[9]) showButtons[9]->setIntValue(v);
    if (AM3DSpectrumGLView* view = currentView()) view->setBSinfo(v);
}

void AM3DSpectrumAppController::setAllBSButton(int row) {
    if (!isBrainSWRow(row)) return;
    for (int k = 0; k < bsw::States; ++k) brainSWX[row][bsw::BrainSWdisplayMode + k].setI(1);
    setshowBSall(1);
    setshowDisplayall(row);
}

void AM3DSpectrumAppController::didchangeSelectBrainNote(int row) {
    const int index = popup ? popup->indexOfSelectedItem() : -1;
    if (isBrainSWRow(row) && index == row + 2) setAllBSButton(row);
}

// ---- [elements] -------------------------------------------------------------------------------

void AM3DSpectrumAppController::setElement(int column, int state) {
    if (column < 0 || column >= kDisplayElements3D) return;
    if (elementBoxes[column]) elementBoxes[column]->setIntValue(state);
    elementStates_[column] = state;
    if (AM3DSpectrumGLView* v = currentView()) v->didplayMode(column, state);
    if (column == 0) redraw();
}

// ---- [move modes] -----------------------------------------------------------------------------

void AM3DSpectrumAppController::MoveModeX(platform::Control* sender) {
    const int tag = selectedTag(sender);
    if (AM3DSpectrumGLView* v = currentView()) v->setMoveModeX(tag);
    MoveState = tag == 2 ? 3 : tag;
    SetMoveModeXX(MoveState);
}

void AM3DSpectrumAppController::SetMoveModeXX(int m) {
    const bool box = m == 3;
    platform::Slider* sliders[4] = {setRotateSpeedUpXX, setRotateSpeedDownXX, setRotateSpeedLeftXX,
                                    setRotateSpeedRightXX};
    const double values[4] = {0, box ? 0.0 : 10.0, box ? 0.0 : 10.0, 0};
    for (int i = 0; i < 4; ++i) {
        if (!sliders[i]) continue;
        sliders[i]->setMinValue(box ? -10 : 0);
        sliders[i]->setMaxValue(10);
        sliders[i]->setDoubleValue(values[i]);
    }
    if (box) {
        if (_gl3View) {
            _gl3View->setRotateSpeedUpXX(0);
            _gl3View->setRotateSpeedDownXX(0);
            _gl3View->setRotateSpeedLeftXX(0);
            _gl3View->setRotateSpeedRightXX(0);
        }
    } else {
        platform::NotificationCenter::defaultCenter().post("setAutoStopXNotification", this);
    }
    show(AutoRotateField, !box);
    for (platform::TextField* f : {BSsizeField, BSLVField, BSHVField, BSLFField, BSHFField}) show(f, box);
}

void AM3DSpectrumAppController::AutoStopX(platform::Control* sender) {
    if (AM3DSpectrumGLView* v = currentView()) v->setAutoStopX(intOf(sender));
    const double rest = MoveState == 3 ? 0.0 : 10.0;
    if (setRotateSpeedUpXX) setRotateSpeedUpXX->setDoubleValue(0);
    if (setRotateSpeedRightXX) setRotateSpeedRightXX->setDoubleValue(0);
    if (setRotateSpeedDownXX) setRotateSpeedDownXX->setDoubleValue(rest);
    if (setRotateSpeedLeftXX) setRotateSpeedLeftXX->setDoubleValue(rest);
    redraw();
}

// ---- [actions] --------------------------------------------------------------------------------

void AM3DSpectrumAppController::button(platform::Control* sender) {
    const int tag = sender ? sender->tag() : -1;
    if (tag >= 0 && tag <= 4)
        if (AM3DSpectrumGLView* v = currentView()) v->setResetPositionX(tag);
}

#define XELO_VIEW_ACTION(action, call)                                              \
    void AM3DSpectrumAppController::action([[maybe_unused]] platform::Control* s) { \
        if (AM3DSpectrumGLView* v = currentView()) v->call;                         \
    }
XELO_VIEW_ACTION(ViewX, setViewX(selectedTag(s)))
XELO_VIEW_ACTION(imagePositionX, setimagePositionX(intOf(s)))
XELO_VIEW_ACTION(ViewShowBrainSWX, setViewShowBrainSWX(intOf(s)))
XELO_VIEW_ACTION(ViewShowMainX, setViewShowMainX(intOf(s)))
XELO_VIEW_ACTION(DrawModeX, setDrawModeX(selectedTag(s)))
XELO_VIEW_ACTION(TextureModeX, setTextureModeX(selectedTag(s)))
XELO_VIEW_ACTION(DrawSurfaceLineX, setDrawSurfaceLineX(intOf(s)))
XELO_VIEW_ACTION(DrawLargeGridX, setDrawLargeGridX(intOf(s)))
XELO_VIEW_ACTION(TextureEnvX, setTextureEnvX(intOf(s)))
XELO_VIEW_ACTION(RunTextureX, setRunTextureX(intOf(s)))
XELO_VIEW_ACTION(RunbyBrainswX, setRunbyBrainswX(intOf(s)))
XELO_VIEW_ACTION(ResetPositionX, setResetPositionX(0))
#undef XELO_VIEW_ACTION

void AM3DSpectrumAppController::viewSlider(platform::Control* s) {
    AM3DSpectrumGLView* v = currentView();
    if (!v || !s) return;
    const float f = floatOf(s);
    if (s == setViewAngleXX) v->setViewAngleXX(f);
    if (s == setViewAngleXX1) v->setViewAngleXX1(f);
    if (s == setViewAngleXX2) v->setViewAngleXX2(f);
    if (s == setViewModeXX) v->setViewModeXX(f);
    if (s == setViewAngleHXX) v->setViewAngleHXX(f);
    if (s == setViewAngleLXX) v->setViewAngleLXX(f);
    v->setNeedsDisplay(true);
}

void AM3DSpectrumAppController::rotationSlider(platform::Control* s) {
    AM3DSpectrumGLView* v = currentView();
    if (!v || !s) return;
    const float f = floatOf(s);
    // Down and left run backwards outside box editing: the slider's rest at 10 is no turn.
    const float inverted = MoveState == 3 ? -f : 10 - f;
    if (s == setRotateSpeedUpXX) v->setRotateSpeedUpXX(f);
    if (s == setRotateSpeedRightXX) v->setRotateSpeedRightXX(f);
    if (s == setRotateSpeedDownXX) v->setRotateSpeedDownXX(inverted);
    if (s == setRotateSpeedLeftXX) v->setRotateSpeedLeftXX(inverted);
    v->setNeedsDisplay(true);
}

void AM3DSpectrumAppController::AutoX(platform::Control* s) {
    AM3DSpectrumGLView* v = currentView();
    if (!v || !s) return;
    switch (s->tag()) {
        case 0: v->setAutoUpX(intOf(s)); break;
        case 1: v->setAutoDownX(intOf(s)); break;
        case 2: v->setAutoLeftX(intOf(s)); break;
        case 3: v->setAutoRightX(intOf(s)); break;
        default: break;
    }
}

void AM3DSpectrumAppController::colourSlider(platform::Control* s) {
    AM3DSpectrumGLView* v = currentView();
    if (!v || !s) return;
    const float f = floatOf(s);
    if (s == setPColorXX) v->setPColor_value(f);
    if (s == setFColorXX) v->setFColor_value(f);
    if (s == setColorMapXX) v->setColor_Map_value(f);
    if (s == setDynamicTextureXX) v->setDynamic_Texture_value(f);
    if ((s == setColorMapXX || s == setDynamicTextureXX) && displayHereTextureNumber)
        displayHereTextureNumber->setIntValue(static_cast<int>(f));
    v->setNeedsDisplay(true);
}

void AM3DSpectrumAppController::changeBackgroundColor(platform::Control* sender) {
    auto* well = dynamic_cast<platform::ColorWell*>(sender);
    if (AM3DSpectrumGLView* v = currentView(); v && well) {
        v->setBackgroundColor(well->color());
        v->setNeedsDisplay(true);
    }
    windowColor3DNOX = 0;
}

void AM3DSpectrumAppController::showButton(platform::Control* sender) {
    if (!sender) return;
    if (sender == showButtons[0]) return setshowBSall(sender->intValue());
    if (sender == showButtons[9]) return setshowBSinfo(sender->intValue());
    for (int n = 1; n <= 8; ++n)
        if (sender == showButtons[n]) return setshowBS(n, sender->intValue());
}

void AM3DSpectrumAppController::elementAction(platform::Control* sender) {
    for (int k = 0; k < kDisplayElements3D; ++k)
        if (sender && elementBoxes[k] == sender) return setElement(k, sender->intValue());
}

void AM3DSpectrumAppController::setSpeed(int index) {
    if (AM3DSpectrumGLView* v = currentView()) {
        v->setDemoNumber2(index);
        v->setNeedsDisplay(true);
    }
}

void AM3DSpectrumAppController::setStartBand(int band) {
    if (AM3DSpectrumGLView* v = currentView()) v->StartFrequecy(band);
}

// ---- [texture loading] ------------------------------------------------------------------------

void AM3DSpectrumAppController::LoadTextuerX(platform::Control* sender) {
    LoadTextuerF = 1;
    MaxTextureDN = 1;
    if (backgroundColorWell) setBackgroundColorWellA(backgroundColorWell->color());
    viewA3DX = viewA3D;
    AM3DSpectrumGLView* normal = _glView;
    closeXWindow();
    reloadTexture = 10;
    if (normal) normal->setLoadTextuerX(intOf(sender));
}

void AM3DSpectrumAppController::setMaxTextuerSlider(int n) {
    platform::logf("setMaxTextuerSlider 2 =%d \n", n);
    for (platform::Slider* s : {setColorMapXX, setDynamicTextureXX}) {
        if (!s) continue;
        if (n == 1) {
            s->setMaxValue(1.0);
            s->setHidden(true);
        } else {
            s->setHidden(false);
            s->setMinValue(1.0);
            s->setMaxValue(n);
        }
    }
    if (n != 1 && displayHereTextureNumber) displayHereTextureNumber->setIntValue(n);
}

// ---- [tick] -----------------------------------------------------------------------------------

void AM3DSpectrumAppController::takeWindowColour() {
    if (backgroundColorWell && windowColor) backgroundColorWell->setColor(*windowColor);
    if (AM3DSpectrumGLView* v = currentView(); v && backgroundColorWell)
        v->setBackgroundColor(backgroundColorWell->color());
}

bool AM3DSpectrumAppController::restsWithoutWindow() const {
    return WaterfallWindowController::restsWithoutWindow() && !currentView() && maxImageNZ == 0 &&
           reloadTexture != 2;
}

void AM3DSpectrumAppController::timerUpdateX() {
    alphaStep();
    requestsStep();
    if (maxImageNZ) {
        setMaxTextuerSlider(maxImageNXopen);
        maxImageNZ = 0;
        platform::logf("setMaxTextuerSlider=%d \n", maxImageNXopen);
    }
    if (reloadTexture == 2) {
        AM3DSpectrumGLView& shared = AM3DSpectrumGLView::sharedAM3DSpectrumGLView();
        shared.setTextureModeX(3);
        shared.setTextureModeX(2);
        shared.setDrawModeX(4);
        platform::logf("reloadTexture timerUpdate=%d \n", reloadTexture);
        reloadTexture = 0;
    }
    readoutsStep();
    if (AM3DSpectrumGLView* v = currentView()) {
        // While the window is open the outputs' step entry is off and the frames step the
        // model; a view that draws no frames (no display, no OpenGL) steps it from here.
        if (v->framesDrawn() == lastFrames_) v->waven3DBS();
        lastFrames_ = v->framesDrawn();
        if (startToSaveData.load() == 0) v->setNeedsDisplay(true);
    }
    animateColours();
}

// ---- [window] ---------------------------------------------------------------------------------

void AM3DSpectrumAppController::showCurrentView() {
    show(_glView, viewA3D == 0);
    show(_gl3View, viewA3D != 0);
}

void AM3DSpectrumAppController::awakeFromNib() {
    countOpening();
    platform::NotificationCenter::defaultCenter().addObserver(this, "WaterfallBSFrontWindowNotification",
                                                              [this](const platform::Notification&) {
                                                                  if (myParentWindow)
                                                                      myParentWindow->miniaturize();
                                                              });
    kind_.model().setOpen3DWaterFallBSX(*profile().openCount);
    for (AM3DSpectrumGLView* v : {_glView, _gl3View})
        if (v) v->setModel(&kind_.model());
    if (reloadTexture == 10) viewA3D = viewA3DX;
    elementStates_[11] = 1;
    showCurrentView();
    maxImageNXopen = getMaxOpen();
    maxImageNZ = 1;
    // The sound sources do not depend on the device's channels.
    const int config = kind_.sourcesByConfig ? DeviceConfig.load() : -1;
    if (kind_.sourcesByConfig)
        fillSourcePopup(kind_.sources, *kind_.sourcesByConfig);
    else if (popup) {
        popup->removeAllItems();
        for (const std::string& title : kind_.sources) popup->menu().addItem(title);
        popup->selectItemAtIndex(0);
    }
    if (config == 0) {
        if (popup) popup->selectItemAtIndex(2);
        if (AM3DSpectrumGLView* v = currentView()) v->setDemoNumber(2);
        selectX(2);
    }
    fillSpeedAndViewPopups();
    if (windowColor3DDidChanged) {
        if (backgroundColorWell && windowColor) backgroundColorWell->setColor(*windowColor);
        windowColor3DDidChanged = 0;
    }
    if (AM3DSpectrumGLView* v = currentView(); v && backgroundColorWell)
        v->setBackgroundColor(backgroundColorWell->color());
    if (config == 0)
        selectX(2);
    else if (kind_.eegStates)
        for (platform::Button* b : showButtons) show(b, false);
    // The view-angle sliders by channel configuration: top, middle, bottom.
    static constexpr bool kAngles[4][3] = {
        {false, false, false}, {true, false, false}, {true, false, true}, {true, true, true}};
    if (config >= 0 && config <= 3) {
        show(setViewAngleXX, kAngles[config][0]);
        show(TopField, kAngles[config][0]);
        show(setViewAngleXX1, kAngles[config][1]);
        show(MiddleField, kAngles[config][1]);
        show(setViewAngleXX2, kAngles[config][2]);
        show(BottomField, kAngles[config][2]);
    }
    if (AM3DSpectrumGLView* v = currentView()) v->setupDrawText();
    presentWindow();
    *kind_.shown = 1;
    auto& center = platform::NotificationCenter::defaultCenter();
    if (kind_.eegStates)
        for (int r = 0; r < 10; ++r)
            center.addObserver(this, kBrainNoteSources[r],
                               [this, r](const platform::Notification&) { didchangeSelectBrainNote(r); });
    if (*profile().openCount <= 1) {
        const int selection = *kind_.selection;
        if (AM3DSpectrumGLView* v = currentView()) v->setDemoNumber(selection);
        alphaZ = *profile().lastViewItem;
        selectX(selection);
        platform::logf("reloadTexture==10 =%d \n", selection);
        if (viewA3DXX) selectX3(1);
        if (alphaZ > 1) selectX3(alphaZ);
        setBSButtonFromBSarray();
        if (setFFT512Band) setFFT512Band->setIntValue(fftp512Band.load());
    }
    if (reloadTexture > 9) {
        AM3DSpectrumGLView::sharedAM3DSpectrumGLView().setDrawModeX(4);
        platform::logf("reloadTexture awakeFromNib =%d \n", reloadTexture);
        if (DrawModeXMatrix) DrawModeXMatrix->selectCellWithTag(4);
        if (TextureModeXMatrix) TextureModeXMatrix->selectCellWithTag(2);
        if (AM3DSpectrumGLView* v = viewA3DX ? _gl3View : _glView) v->setTextureModeX(2);
        reloadTexture = 2;
    }
    center.addObserver(this, "setMovieSpeedNotification",
                       [this](const platform::Notification&) { setSpeedPopupMenu(tlongE.load()); });
}

void AM3DSpectrumAppController::windowWillClose() {
    *kind_.shown = 0;
    if (viewA3D == 1) selectX3(0);
    platform::logText("dealloc\n");
    AlphaAnime3D = 0;
    viewA3D = 0;
    countClosing();
}
