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
#include "desktop/editor/globals.h"
#include "desktop/editor/window_color.h"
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
constexpr int kRequestTicks = 3;
// The waterfall's entry in the brain-note window colours (kind 3).
AnalysisWindowColor& waterfallColor() { return analysisWindowColors()[2]; }

platform::Rect rectOf(const WindowFrame& f) { return platform::NSMakeRect(f.x, f.y, f.width, f.height); }
WindowFrame frameOf(const platform::Rect& r) {
    return {static_cast<float>(r.origin.x), static_cast<float>(r.origin.y), static_cast<float>(r.size.width),
            static_cast<float>(r.size.height)};
}

// Window-alpha animations 1..3: lower and upper bound.
struct AlphaRange {
    float low, high;
};
constexpr AlphaRange kAlphaRanges[3] = {{0.0f, 1.0f}, {0.2f, 1.0f}, {0.4f, 0.8f}};

// One step of a colour animation: modes 1, 2 wrap from above `top` to `restart`; modes 3,
// 4 turn at the ends. `tops` holds the top of modes 1/3 and 2/4.
template <class T>
void animate(T& value, int mode, T step, const T (&tops)[2], T low, T restart, int& up) {
    if (mode == 1 || mode == 2) {
        value += step;
        if (value > tops[mode - 1]) value = restart;
    } else if (mode == 3 || mode == 4) {
        const T top = tops[mode - 3];
        if (up) {
            value += step;
            if (value > top) {
                value = top;
                up = 0;
            }
        } else {
            value -= step;
            if (value < low) {
                value = low;
                up = 1;
            }
        }
    }
}

void setText(platform::TextField* field, const char* format, double value) {
    if (!field) return;
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    field->setStringValue(text);
}

}  // namespace

// ---- [shared instance and requests] ---------------------------------------------------------

AM2DSpectrumAppController::AM2DSpectrumAppController() : WindowAlphaKeeper(W2DAlphaValue) {
    timer_ = platform::RunLoop::main().scheduleTimer(static_cast<double>(1.0f / 30.0f), true,
                                                     [this] { timerUpdateX(); });
    platform::logText("init AM2DSpectumAppController\n");
}

AM2DSpectrumAppController::~AM2DSpectrumAppController() {
    if (timer_) timer_->invalidate();
    if (observing_) platform::NotificationCenter::defaultCenter().removeObserver(this);
}

AM2DSpectrumAppController& AM2DSpectrumAppController::sharedAM2DSpectrumAppController() {
    static auto* controller = new AM2DSpectrumAppController;  // ticks for the whole run
    return *controller;
}

void AM2DSpectrumAppController::setWframe(const WindowFrame& frame) {
    AM2DSpectrumX = frame;
    setWframeCotrol2D = 1;
}

void AM2DSpectrumAppController::setWindowColorValue(int) {
    ::setWindowColorValue(3);
    windowColor2DDidChanged = 1;
}

void AM2DSpectrumAppController::setDemoNumberAto3DC(int n) {
    setDemoNumber3DCA = n;
    setDemoNumber3DACount = kRequestTicks;
}

void AM2DSpectrumAppController::setDemoNumberBto3DC(int n) {
    setDemoNumber3DCB = n;
    setDemoNumber3DBCount = kRequestTicks;
}

void AM2DSpectrumAppController::setBackgroundColorWellA(platform::Color c) {
    if (backgroundColorWell) backgroundColorWell->setColor(c);
    bkColorC = c;
    needUpdateColorC = 1;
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

void AM2DSpectrumAppController::select2(platform::Control*) {
    if (AM2DSpectrumGLView* view = currentView()) {
        view->setDemoNumber2(popup2 ? popup2->indexOfSelectedItem() : 0);
        view->setNeedsDisplay(true);
    }
    platform::NotificationCenter::defaultCenter().post("setMovieSpeedNotification", this);
}

void AM2DSpectrumAppController::select3(platform::Control*) {
    selectX3(popup3 ? popup3->indexOfSelectedItem() : 0);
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

void AM2DSpectrumAppController::sendTextStartFrequencyField(platform::Control* sender) {
    const int points = fftp.load();
    const float scale =
        static_cast<float>(points / 128) / (static_cast<float>(SampleSpeed.load()) / 2.0f / 64.0f);
    float f = std::clamp(sender ? sender->floatValue() : 0.0f, 0.0f, 1000.0f);
    int bin = scene2d::whole(f * scale);
    const int highest = points / 2 - 64;
    if (bin > highest) {
        bin = highest;
        f = static_cast<float>(bin) / scale;
    }
    if (AM2DSpectrumGLView* v = currentView()) v->StartFrequecy(bin);
    if (displayHereStartFrequency) displayHereStartFrequency->setIntValue(scene2d::whole(f));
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

void AM2DSpectrumAppController::selectX3(int n) {
    if (popup3) popup3->selectItemAtIndex(n);
    if (n > 1) selectBXCHNXY = n;
    static constexpr float kAlphas[5] = {1.0f, 0.8f, 0.6f, 0.4f, 0.2f};
    if (n == 0 || n == 1) {
        viewA2D = n;
        setViewMode(n);
        AM2DSpectrumGLView::sharedAM2DSpectrumGLView().setviewA2D(n);
    } else if (n >= 2 && n <= 6) {
        AlphaAnime2D = 0;
        if (myParentWindow) myParentWindow->setAlphaValue(kAlphas[n - 2]);
    } else if (n >= 7 && n <= 10) {
        AlphaAnime2D = n - 6;
    } else {
        platform::logText("Invalid item\n");
    }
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

void AM2DSpectrumAppController::setSpeedPopupMenu(int n) {
    if (popup2) popup2->selectItemAtIndex(n);
    platform::logf("setSpeedPopupMenu 2D = %dmenuN\n", n);
}

void AM2DSpectrumAppController::timerStamp(int samples) {
    char text[32];
    scene2d::timeStampText(samples, SampleSpeed.load(), text, sizeof text);
    if (displayHereploop) displayHereploop->setStringValue(text);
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
        setText(fields[side][0], "%g", gain != 0.0f ? peak.value / gain : 0.0);
        setText(fields[side][1], "%g", peak.hz);
    }
}

void AM2DSpectrumAppController::animateColours() {
    static constexpr double kGainTops[2] = {2.0, 5.0};
    double gain = ColorGainSliderX;
    animate(gain, setColorGainAnimationX, 0.2, kGainTops, 0.2, 0.2, ColorGainSliderXUp);
    ColorGainSliderX = static_cast<float>(gain);
    static constexpr float kOffsetTops[2] = {50.0f, 100.0f};
    animate(ColorOffsetSliderX, setColorOffsetAnimationX, 2.0f, kOffsetTops, 0.0f, 0.0f,
            ColorOffsetSliderXUp);
}

void AM2DSpectrumAppController::timerUpdateX() {
    // 1. Transparency animation; the window gets the value clamped to 0..1.
    if (AlphaAnime2D >= 1 && AlphaAnime2D <= 3) {
        const AlphaRange& r = kAlphaRanges[AlphaAnime2D - 1];
        if (myParentWindow) myParentWindow->setAlphaValue(std::clamp(W2DAlphaValue, 0.0f, 1.0f));
        W2DAlphaValue += delta2D;
        if (W2DAlphaValue > r.high) delta2D = -0.01f;
        if (W2DAlphaValue < r.low) delta2D = 0.01f;
    }
    // 2-5. Requests left by other subsystems, unless a document cancelled them.
    if (windowColor2DNOX == 1) {
        setDemoNumber3DCADidChanged = setDemoNumber3DACount = 0;
        setDemoNumber3DCBDidChanged = setDemoNumber3DBCount = 0;
        waterfallColor().changed = waterfallColor().count = 0;
    }
    if (setDemoNumber3DCADidChanged || setDemoNumber3DACount > 0) {
        setDemoNumberA(setDemoNumber3DCA);
        setDemoNumber3DCADidChanged = 0;
        setDemoNumber3DACount = std::max(0, setDemoNumber3DACount - 1);
    }
    if (setDemoNumber3DCBDidChanged || setDemoNumber3DBCount > 0) {
        setDemoNumberB(setDemoNumber3DCB);
        setDemoNumber3DCBDidChanged = 0;
        setDemoNumber3DBCount = std::max(0, setDemoNumber3DBCount - 1);
    }
    AnalysisWindowColor& colour = waterfallColor();
    if (colour.changed || colour.count > 0) {
        if (backgroundColorWell && windowColor) backgroundColorWell->setColor(*windowColor);
        if (AM2DSpectrumGLView* v = currentView(); v && backgroundColorWell)
            v->setBackgroundColor(backgroundColorWell->color());
        colour.changed = 0;
        colour.count = std::max(0, colour.count - 1);
    }
    windowColor2DNOX = 0;
    // 6-10. Readouts.
    timerStamp(ploop.load());
    if (displayHereFFTpoint) displayHereFFTpoint->setIntValue(fftp.load());
    if (displayHereSampleSpeed) displayHereSampleSpeed->setIntValue(SampleSpeed.load());
    if (Open3DWaterFall > 0)
        setText(displayHereFPS, "%.1f",
                static_cast<float>(FPSXXnewwaveZ) / static_cast<float>(Open3DWaterFall));
    if (fftp.load() > 0)
        setText(displayHereFez, "%g",
                static_cast<float>(SampleSpeed.load()) / static_cast<float>(fftp.load()));
    writePeaks();
    // 11. Redraw, unless a document is being built.
    if (startToSaveData.load() == 0)
        if (AM2DSpectrumGLView* v = currentView()) v->setNeedsDisplay(true);
    // 12, 13. Colour animations.
    animateColours();
}

// ---- [window] -------------------------------------------------------------------------------

void AM2DSpectrumAppController::setWindow(std::unique_ptr<platform::Window> window) {
    ownedWindow_ = std::move(window);
    myParentWindow = ownedWindow_.get();
}

void AM2DSpectrumAppController::awakeFromNib() {
    ++Open3DWaterFall;
    platform::logf("Open3DWaterFall=%d\n", Open3DWaterFall);
    auto& center = platform::NotificationCenter::defaultCenter();
    observing_ = true;
    center.addObserver(this, "Waterfallupdate", [this](const platform::Notification&) { timerUpdateX(); });
    center.addObserver(this, "WaterfallCloseWindowNotification",
                       [this](const platform::Notification&) { closeXWindow(); });
    if (needUpdateColorC > 0) {
        if (backgroundColorWell && bkColorC) backgroundColorWell->setColor(*bkColorC);
        needUpdateColorC = 0;
    }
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
    const int config = DeviceConfig.load();
    if (popup) {
        // Through the menu: the short lists repeat titles, and each position must stay.
        popup->removeAllItems();
        for (const std::string& title : config >= 0 && config <= 2 ? kByConfig[config] : kDefault)
            popup->menu().addItem(title);
        popup->selectItemAtIndex(0);
    }
    if (config == 0) {
        if (popup) popup->selectItemAtIndex(2);
        if (AM2DSpectrumGLView* v = currentView()) {
            v->setDemoNumber(2);
            v->setNeedsDisplay(true);
        }
        selectX(2);
    }
    if (popup2) {
        popup2->removeAllItems();
        popup2->addItemsWithTitles({"X 0.25", "X 0.5", "X 1", "X 1.25", "X 1.67", "X 2", "X 2.5", "X 5",
                                    "X 10", "X 20", "X 100", "X 200", "X 1000", "X 2000", "X 5000",
                                    "X 10000"});
        popup2->selectItemAtIndex(tlongE.load());
    }
    if (popup3) {
        popup3->removeAllItems();
        popup3->addItemsWithTitles({"Normal View", "Full View", "Alpha 1.0", "Alpha 0.8", "Alpha 0.6",
                                    "Alpha 0.4", "Alpha 0.2", "Alpha Animation 1.0 .. 0.0",
                                    "Alpha Animation 1.0 .. 0.2", "Alpha Animation 0.8 .. 0.4"});
    }
    if (windowColor2DDidChanged) {
        if (backgroundColorWell && windowColor) backgroundColorWell->setColor(*windowColor);
        windowColor2DDidChanged = 0;
    }
    if (AM2DSpectrumGLView* v = currentView(); v && backgroundColorWell)
        v->setBackgroundColor(backgroundColorWell->color());
    if (myParentWindow) {
        showTheWindow(myParentWindow);
        myParentWindow->didMove = [this](platform::Window&) { windowDidMove(); };
        myParentWindow->didResize = [this](platform::Window&) { windowDidMove(); };
        if (setWframeCotrol2D) {
            myParentWindow->setFrame(rectOf(AM2DSpectrumX));
            setWframeCotrol2D = 0;
        }
        myParentWindow->setAlphaValue(std::clamp(W2DAlphaValue, 0.0f, 1.0f));
        if (showAM2DSpectrumFront) myParentWindow->setLevel(platform::NSStatusWindowLevel);
    }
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
    center.addObserver(this, "setMovieSpeedNotification",
                       [this](const platform::Notification&) { setSpeedPopupMenu(tlongE.load()); });
}

void AM2DSpectrumAppController::closeXWindow() { closeTheWindow(myParentWindow); }

void AM2DSpectrumAppController::closeTheWindow(platform::Window* window) {
    if (!window) return;
    window->close();
    platform::logText("closeTheWindow\n");
}

void AM2DSpectrumAppController::showTheWindow(platform::Window* window) {
    if (!window) return;
    if (!window->isVisible()) window->setFrame(window->frame());
    window->makeKeyAndOrderFront();
    boundsWaterFall = frameOf(window->frame());
}

void AM2DSpectrumAppController::windowDidMove() {
    if (myParentWindow) boundsWaterFall = frameOf(myParentWindow->frame());
}

void AM2DSpectrumAppController::windowWillClose() {
    ShowWindow3DWaterFall = 0;
    // One window closed: the count goes down by one, so the windows still open keep
    // their frame-rate readout and documents count them.
    Open3DWaterFall = std::max(0, Open3DWaterFall - 1);
    platform::logf("Open3DWaterFall=%d\n", Open3DWaterFall);
    if (viewA2D == 1) selectX3(0);
    AlphaAnime2D = 0;
    viewA2D = 0;
    platform::logText("dealloc AM2DSpectumAppController\n");
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    observing_ = false;
    if (timer_) timer_->invalidate();
}
