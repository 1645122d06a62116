// The "RerizEreri WaterFall Window" controller.
// Sections: [globals] [shared instance and requests] [actions] [internal] [tick] [numbering]
//           [window]
#include "desktop/sound-waterfall/AM2DSpectrumSoundAppController.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "desktop/acquisition/globals.h"
#include "desktop/analysis/AMFFT.h"
#include "desktop/analysis/globals.h"
#include "desktop/display-kit/globals.h"
#include "desktop/display-kit/pane_hooks.h"
#include "desktop/document/globals.h"
#include "desktop/document/window_state.h"
#include "desktop/sound-input/globals.h"
#include "desktop/sound-input/sound_lists.h"
#include "desktop/sound-waterfall/AM2DSpectrumSound.h"
#include "desktop/sound-waterfall/AM2DSpectrumSoundGLView.h"
#include "desktop/sound-waterfall/globals.h"
#include "desktop/sound-waterfall/hooks.h"
#include "platform/foundation/log.h"

// ---- [globals] ------------------------------------------------------------------------------

int SoundWaterFallWindowNumberList[kNumberedPlaces + 1] = {};
WindowFrame AM2DSpectrumXSound;
int setWframeCotrol2DSound = 0;
int viewA2DSound = 0;
float W2DAlphaValueSound = 1.0f, delta2DSound = 0.01f;
int setDemoNumber3DCASound = 0, setDemoNumber3DCADidChangedSound = 0, setDemoNumber3DACountSound = 3;
int setDemoNumber3DCBSound = 0, setDemoNumber3DCBDidChangedSound = 0, setDemoNumber3DBCountSound = 3;
int windowColor2DChangedXSound = 0, setDemoNumber2DCCountSound = 3;
int ColorGainSliderXUpSound = 1, ColorOffsetSliderXUpSound = 1;
int selectBXCHNXYSound[kNumberedPlaces + 1] = {}, viewA2DXSound[kNumberedPlaces + 1] = {};
std::optional<platform::Color> bkColorCSound;
std::optional<platform::Color> keptColourSound;
int keptColourSoundPending = 0;

const SoundWaterfallFlag kSoundWaterfallFlagTable[kSoundWaterfallFlags] = {
    {"setFrequencyline", "Frequency lines"},   {"setFrequencylaval", "Frequency labels"},
    {"setTimeline", "Level frames"},           {"setTransparentTimeline", "Wide minor frames"},
    {"setTimelaval", "Time labels"},           {"setTimesphere", "Time cubes"},
    {"setPowerflatmark5", "Floor at 5"},       {"setPowerflatmark10", "Floor at 10"},
    {"setPowerPeakflat", "Floor at peak"},     {"setPowerlabel", "Level labels"},
};

bool soundFFTChoice(int index, SoundFFTChoice& out) {
    if (index < 0 || index >= soundlists::kFFTRowCount) return false;
    const soundlists::FFTRow& row = soundlists::kFFTRows[index];
    out = {row.allBand, row.points, row.code};
    return true;
}

const std::vector<std::string> kSoundWaterfallSources = {"LR Sound", "--", "CH 1 (L)", "CH 2 (R)",
                                                         "---",      "----", "Coherence"};

namespace {

// Only documents read the single frame of the shared controller kind; numbered windows keep
// theirs in boundsWaterFallSound.
WindowFrame unusedFrame;
int lastViewItemSound = 0;
int frontNever = 0;

int soundPoints() { return fftpSound.load(); }
int soundRate() { return mSampleRateSound.load(); }

const WaterfallProfile kProfileSound{
    "Open3DWaterFallSound=%d\n",
    3,
    2.0f,
    3,
    &Open3DWaterFallSound,
    &unusedFrame,
    &AM2DSpectrumXSound,
    &setWframeCotrol2DSound,
    &W2DAlphaValueSound,
    &delta2DSound,
    &keptColourSound,
    &keptColourSoundPending,
    &windowColor2DNOX,
    &setDemoNumber3DCASound,
    &setDemoNumber3DCADidChangedSound,
    &setDemoNumber3DACountSound,
    &setDemoNumber3DCBSound,
    &setDemoNumber3DCBDidChangedSound,
    &setDemoNumber3DBCountSound,
    &lastViewItemSound,
    &ColorGainSliderX,
    &ColorOffsetSliderX,
    &setColorGainAnimationX,
    &setColorOffsetAnimationX,
    &ColorGainSliderXUpSound,
    &ColorOffsetSliderXUpSound,
    &frontNever,
    &FPSXXnewwaveZSound,
    "Waterfallupdate",
    "WaterfallSoundCloseWindowNotification",
    &soundPoints,
    &soundRate,
    &windowColor2DChangedXSound,
    &setDemoNumber2DCCountSound,
};

// The element switches are kept per number: row e of displayMode2DXSound, entry n.
struct Slots {
    int* ints[3 + 12];
    Slots() {
        ints[0] = selectXCHNXYSound;
        ints[1] = selectBXCHNXYSound;
        ints[2] = viewA2DXSound;
        for (int e = 0; e < 12; ++e) ints[3 + e] = displayMode2DXSound[e];
    }
};

// Every window opens at the same place below the sound monitor; one in front there would
// hide the title (and so the number) of the one it covers. It moves right past that title,
// as far as the screen lets it.
platform::Rect besideOpenTitles(platform::Rect f, const platform::Window* self) {
    constexpr double kTitleClearance = 330;
    const platform::Rect screen = platform::Application::shared().visibleScreenFrame();
    // 900 below the monitor is below most screens: the window stands on the screen's bottom.
    f.origin.y = std::clamp(f.origin.y, screen.minY(), std::max(screen.minY(), screen.maxY() - f.size.height));
    for (int pass = 0; pass < kNumberedPlaces; ++pass) {
        bool moved = false;
        for (size_t i = 0; i < openSoundWaterfallWindowCount(); ++i) {
            const platform::Window* other = openSoundWaterfallWindow(i)->window();
            if (!other || other == self || !other->isVisible()) continue;
            const platform::Rect o = other->frame();
            const platform::Rect title = platform::NSMakeRect(o.origin.x, o.maxY() - platform::kTitleBarHeight,
                                                              kTitleClearance, platform::kTitleBarHeight);
            if (f.minX() < title.maxX() && f.maxX() > title.minX() && f.minY() < title.maxY() &&
                f.maxY() > title.minY()) {
                f.origin.x = title.maxX();
                moved = true;
            }
        }
        if (!moved) break;
    }
    f.origin.x = std::clamp(f.origin.x, screen.minX(), std::max(screen.minX(), screen.maxX() - f.size.width));
    return f;
}

platform::Rect rectOf(const WindowFrame& f) { return platform::NSMakeRect(f.x, f.y, f.width, f.height); }
WindowFrame frameOf(const platform::Rect& r) {
    return {static_cast<float>(r.origin.x), static_cast<float>(r.origin.y), static_cast<float>(r.size.width),
            static_cast<float>(r.size.height)};
}

}  // namespace

const NumberedWindowKind& soundWaterfallWindows() {
    static const Slots slots;
    static const NumberedWindowKind kind{kSoundWaterfallTitle,
                                         &Open3DWaterFallSound,
                                         SoundWaterFallWindowNumberList,
                                         boundsWaterFallSound,
                                         std::span<int* const>(slots.ints),
                                         {},
                                         &clear_rgbaASound[0][0],
                                         12};
    return kind;
}

NoteReadout noteReadout(double hz) {
    // No log of a frequency that has none.
    if (!(hz > 0.0) || !std::isfinite(hz)) return {0, " "};
    const double n = std::round(12.0 * std::log2(hz / 440.0)) + 69.0;
    if (n < 0) return {0, " "};
    const int note = static_cast<int>(n);
    // Above 127 there is no name: never another note's left over from an earlier peak.
    if (note > 127) return {note, " "};
    char name[16] = " ";
    AM2DSpectrumSound::NoteToEnames(note, name);
    return {note, name};
}

namespace {
// FFT bins per hertz of the displayed band; 0 when the rate gives none.
double binsPerHertz() {
    const double rate = mSampleRateSound.load();
    if (!(rate > 0.0)) return 0.0;
    return static_cast<double>(fftpSound.load() / 128) / ((rate / 2.0) / 64.0);
}
int lastStartBin() { return std::max(0, fftpSound.load() / 2 - 64); }
}  // namespace

StartBand startBandOfFrequency(float hz) {
    float f = std::clamp(std::isnan(hz) ? 0.0f : hz, 0.0f, 20000.0f);
    const double k = binsPerHertz();
    int bin = static_cast<int>(static_cast<double>(f) * k);
    if (bin > lastStartBin()) {
        bin = lastStartBin();
        f = static_cast<float>(bin / k);
    }
    return {bin, f};
}

StartBand startBandOfBin(int bin) {
    const double k = binsPerHertz();
    if (!(k > 0.0)) return {0, 0.0f};
    const int b = std::clamp(bin, 0, lastStartBin());
    return {b, static_cast<float>(std::clamp(b / k, 0.0, 20000.0))};
}

// ---- [shared instance and requests] ---------------------------------------------------------

AM2DSpectrumSoundAppController::AM2DSpectrumSoundAppController() : WaterfallWindowController(kProfileSound) {}

AM2DSpectrumSoundAppController& AM2DSpectrumSoundAppController::sharedAM2DSpectrumSoundAppController() {
    static auto* controller = new AM2DSpectrumSoundAppController;  // ticks for the whole run
    return *controller;
}

void AM2DSpectrumSoundAppController::setWindowColorValue() {
    windowColor2DChangedXSound = 1;
    setDemoNumber2DCCountSound = 3;
}

AM2DSpectrumSoundGLView* AM2DSpectrumSoundAppController::currentView() const {
    return viewA2DSound == 1 ? _gl2View : _glView;
}

// ---- [actions] ------------------------------------------------------------------------------

void AM2DSpectrumSoundAppController::select(platform::Control*) {
    const int n = popup ? popup->indexOfSelectedItem() : 0;
    selectX(n);
    setshowDisplayall(n);
}

void AM2DSpectrumSoundAppController::button(platform::Control* sender) {
    if (AM2DSpectrumSoundGLView* v = currentView()) v->setPositionZ(sender ? sender->tag() : 0);
}

void AM2DSpectrumSoundAppController::changeBackgroundColor(platform::Control* sender) {
    auto* well = dynamic_cast<platform::ColorWell*>(sender);
    if (AM2DSpectrumSoundGLView* v = currentView(); v && well) {
        v->setBackgroundColor(well->color(), windowListReturn());
        v->setNeedsDisplay(true);
    }
    windowColor2DNOX = 0;
}

void AM2DSpectrumSoundAppController::sendTextStartFrequencyField(platform::Control* sender) {
    const StartBand b = startBandOfFrequency(sender ? sender->floatValue() : 0.0f);
    inputStartFrequency = b.hz;
    setStartBand(b.bin);
    if (displayHereStartFrequency) displayHereStartFrequency->setIntValue(static_cast<int>(b.hz));
}

// ---- [internal] -----------------------------------------------------------------------------

void AM2DSpectrumSoundAppController::selectX(int n) {
    if (popup) popup->selectItemAtIndex(n);
    popupselectX = n;
    const int w = windowListReturn();
    selectXCHNXYSound[w] = n;
    displayMode2DXSound[10][w] = n;
    platform::logf("selectX %d\n", n);
    if (AM2DSpectrumSoundGLView* v = currentView()) {
        v->setDemoNumber(n);
        v->setNeedsDisplay(true);
    }
}

void AM2DSpectrumSoundAppController::showCurrentView() {
    if (_glView) _glView->setHidden(viewA2DSound == 1);
    if (_gl2View) _gl2View->setHidden(viewA2DSound != 1);
}

void AM2DSpectrumSoundAppController::chooseView(int n) {
    viewA2DSound = n;
    viewA2DXSound[windowListReturn()] = n;
    AM2DSpectrumSoundGLView::sharedAM2DSpectrumSoundGLView().setviewA2D(n);
}

void AM2DSpectrumSoundAppController::selectX3(int n) {
    const int w = windowListReturn();
    // Stored for the window whatever the item (an invalid one too).
    selectBXCHNXYSound[w] = n;
    popup3selectX = n;
    displayMode2DXSound[11][w] = n;
    viewItem(n);
    showCurrentView();
    if (AM2DSpectrumSoundGLView* v = currentView()) {
        if (backgroundColorWell) v->setBackgroundColor(backgroundColorWell->color(), windowListReturn());
        v->setDemoNumber(popupselectX);
        v->setNeedsDisplay(true);
    }
}

void AM2DSpectrumSoundAppController::setDemoNumberA(int n) {
    selectX(n);
    setDemoNumber3DCADidChangedSound = 1;
}

void AM2DSpectrumSoundAppController::setDemoNumberB(int n) {
    selectX3(n);
    setDemoNumber3DCBDidChangedSound = 1;
}

void AM2DSpectrumSoundAppController::takeWindowColour() {
    if (AM2DSpectrumSoundGLView* v = currentView(); v && backgroundColorWell)
        v->setBackgroundColor(backgroundColorWell->color(), windowListReturn());
}

void AM2DSpectrumSoundAppController::setSpeed(int index) {
    AM2DSpectrumSoundGLView::sharedAM2DSpectrumSoundGLView().setDemoNumber2(index);
    if (AM2DSpectrumSoundGLView* v = currentView()) v->setNeedsDisplay(true);
}

void AM2DSpectrumSoundAppController::setStartBand(int band) {
    if (AM2DSpectrumSoundGLView* v = currentView()) v->StartFrequecy(band);
}

// ---- [options] ------------------------------------------------------------------------------

namespace {
int intOf(platform::Control* sender) { return sender ? sender->intValue() : 0; }
int selectedTag(platform::Control* sender) {
    if (auto* matrix = dynamic_cast<platform::Matrix*>(sender))
        return matrix->selectedCell() ? matrix->selectedCell()->tag() : 0;
    if (auto* popupButton = dynamic_cast<platform::PopUpButton*>(sender)) return popupButton->indexOfSelectedItem();
    return sender ? sender->tag() : 0;
}
}  // namespace

void AM2DSpectrumSoundAppController::select2(platform::Control*) {
    const int i = popup2 ? popup2->indexOfSelectedItem() : 0;
    if (AM2DSpectrumSoundGLView* v = currentView()) {
        v->setDemoNumber2(i);
        v->setNeedsDisplay(true);
    }
    SoundFFTChoice c{};
    if (!soundFFTChoice(i, c)) return;
    fftp512BandSound = c.allBand;
    fftpSound = c.points;
    if (auto& hook = paneHooks().setFFTpoint2) hook(c.code);
    platform::logf("select2 %d\n", c.code);
}

void AM2DSpectrumSoundAppController::setFFTPointPopup(int grid) {
    if (grid != 64 && grid != 128) return;
    if (popup2) {
        popup2->removeAllItems();
        for (const soundlists::FFTRow& row : soundlists::kFFTRows)
            popup2->menu().addItem(grid == 128 ? row.title128 : row.title64);
    }
    if (grid == 128 && tlongESound <= 1) {
        tlongESound = 2;
        fftp512BandSound = 0;
        fftpSound = 256;
        if (auto& hook = paneHooks().setFFTpoint2) hook(1);
    }
    if (popup2) popup2->selectItemAtIndex(tlongESound);
}

void AM2DSpectrumSoundAppController::setFFTPointPopupX(platform::Control*) { setFFTPointPopup(gridZSound.load()); }

void AM2DSpectrumSoundAppController::setFlag(int row, int v) {
    if (row < 0 || row >= kSoundWaterfallFlags) return;
    const int w = windowListReturn();
    if (flagBoxes[row]) flagBoxes[row]->setIntValue(v);
    flagStates_[row] = v;
    displayMode2DXSound[row][w] = v;
    AM2DSpectrumSoundGLView* view = row == 5 ? _glView : currentView();
    if (view) view->didplayMode(row, w, v);
    if (row == 0 && currentView()) currentView()->setNeedsDisplay(true);
    platform::logf("%sX %d windowListReturnX %d\n", kSoundWaterfallFlagTable[row].setter, v, w);
}

void AM2DSpectrumSoundAppController::flagAction(platform::Control* sender) {
    for (int i = 0; i < kSoundWaterfallFlags; ++i)
        if (sender && flagBoxes[i] == sender) return setFlag(i, sender->intValue());
}

void AM2DSpectrumSoundAppController::setshowDisplayall(int source) {
    const int w = windowListReturn();
    for (int row = 0; row < kSoundWaterfallFlags; ++row) setFlag(row, displayMode2DXSound[row][w]);
    platform::logf("BrainCH=%d displayMode2DXSound setTimelineX = %d\n", source, displayMode2DXSound[2][w]);
    setGlobalall();
}

void AM2DSpectrumSoundAppController::wideRange(int v, bool andGrid) {
    AM2DSpectrumSoundGLView* view = currentView();
    const bool allBand = fftp512BandSound.load() == 1 && fftpSound.load() == 512;
    const bool points128 = fftp512BandSound.load() == 0 && fftpSound.load() == 128;
    if (v == 1 && (allBand || points128)) {
        // 128 bins never run at 128 points or all-band: they move to 256 points.
        fftp512BandSound = 0;
        fftpSound = 256;
        if (auto& hook = paneHooks().setFFTpoint2) hook(1);
        if (view) {
            view->setDemoNumber2(2);
            view->setNeedsDisplay(true);
        }
        if (popup2) popup2->selectItemAtIndex(2);
    } else if (v == 0 && view) {
        view->setPositionZ(positionZZSound);
    }
    if (andGrid && view) view->setDrawSurfaceLineX(v);
}

void AM2DSpectrumSoundAppController::DrawSurfaceLineX(platform::Control* s) { wideRange(intOf(s), true); }

void AM2DSpectrumSoundAppController::setSpectrumSoundLOG(int v) {
    if (setSpectrumSoundLOGBox) setSpectrumSoundLOGBox->setIntValue(v);
    platform::logf("setSpectrumSoundLOG =%d  \n", v);
    if (AM2DSpectrumSoundGLView* view = currentView()) view->setSpectrumSoundLOGX(v);
}
void AM2DSpectrumSoundAppController::SpectrumSoundLOG(platform::Control* s) { setSpectrumSoundLOG(intOf(s)); }

void AM2DSpectrumSoundAppController::setCoherenceHigh(int v) {
    if (setCoherenceHighBox) setCoherenceHighBox->setIntValue(v);
    ShowHorizontalLineSound = v;
}
void AM2DSpectrumSoundAppController::CoherenceHigh(platform::Control* s) { setCoherenceHigh(intOf(s)); }

#define XELO_TO_VIEW(action, call)                                      \
    void AM2DSpectrumSoundAppController::action(platform::Control* s) { \
        if (AM2DSpectrumSoundGLView* v = currentView()) v->call;        \
    }
XELO_TO_VIEW(DrawLargeGridX, setDrawLargeGridX(intOf(s)))
XELO_TO_VIEW(RunTextureX, setRunTextureX(intOf(s)))
XELO_TO_VIEW(RunbyBrainswX, setRunbyBrainswX(intOf(s)))
XELO_TO_VIEW(ResetPositionX, setResetPositionX(intOf(s)))
XELO_TO_VIEW(ViewShowBrainSWX, setViewShowBrainSWX(intOf(s)))
XELO_TO_VIEW(DrawModeX, setDrawModeX(selectedTag(s)))
XELO_TO_VIEW(PeakNumberX, setPeakNumberX(selectedTag(s)))
XELO_TO_VIEW(PeakSizeX, setPeakSizeX(selectedTag(s)))
XELO_TO_VIEW(PowerGainX, setPowerGainX(selectedTag(s)))
XELO_TO_VIEW(PeakMaterialX, setPeakMaterialX(selectedTag(s)))
XELO_TO_VIEW(WaterFallMaterialX, setWaterFallMaterialX(selectedTag(s)))
XELO_TO_VIEW(NoteLabelX, setNoteLabelX(selectedTag(s)))
XELO_TO_VIEW(TextureModeX, setTextureModeX(selectedTag(s)))
#undef XELO_TO_VIEW

void AM2DSpectrumSoundAppController::setPColorX(platform::Control* s) {
    if (AM2DSpectrumSoundGLView* v = currentView()) {
        v->setPColor_value(s ? s->floatValue() : 0.0f);
        v->setNeedsDisplay(true);
    }
}
void AM2DSpectrumSoundAppController::setFColorX(platform::Control* s) {
    if (AM2DSpectrumSoundGLView* v = currentView()) {
        v->setFColor_value(s ? s->floatValue() : 0.0f);
        v->setNeedsDisplay(true);
    }
}

void AM2DSpectrumSoundAppController::setGlobalall() {
    AM2DSpectrumSoundGLView* v = currentView();
    if (setFFT512Band) setFFT512Band->setIntValue(Draw2DBothsideSound);
    if (v) v->setDrawLargeGridX(Draw2DBothsideSound);
    setCoherenceHigh(ShowHorizontalLineSound);
    const int wide = gridZSound.load() == 128 ? 1 : 0;
    if (setWideFrequencyRange) setWideFrequencyRange->setIntValue(wide);
    wideRange(wide, false);
    if (v) v->setDrawSurfaceLineX(wide);
    // The stored start is a bin: sent kept to the bins there are, shown as its frequency,
    // and left as stored, however often this runs.
    const StartBand start = startBandOfBin(StartFrequencyXXX);
    const int stored = StartFrequencyXXX;
    if (v) v->StartFrequecy(start.bin);
    StartFrequencyXXX = stored;
    inputStartFrequency = start.hz;
    if (displayHereStartFrequency) displayHereStartFrequency->setIntValue(static_cast<int>(start.hz));
    // The texture step puts the draw mode to 3: the draw mode the settings hold is read first,
    // so that it comes back too.
    const int drawMode = displayUnnModeX;
    if (setTextureMode) setTextureMode->selectCellWithTag(textureModeX);
    if (v) v->setTextureModeX(textureModeX);
    if (setDrawMode) setDrawMode->selectCellWithTag(drawMode);
    if (v) v->setDrawModeX(drawMode);
    if (setNoteLavel) setNoteLavel->selectCellWithTag(::NoteLabelX);
    if (v) v->setNoteLabelX(::NoteLabelX);
    if (setPeakNnumber) setPeakNnumber->selectCellWithTag(setPeakModeXSound);
    if (v) v->setPeakNumberX(setPeakModeXSound);
    if (setPeakSize) setPeakSize->selectCellWithTag(setPeakSizeXSound);
    if (v) v->setPeakSizeX(setPeakSizeXSound);
    if (setPeakMaterial) setPeakMaterial->selectItemAtIndex(setTopMaterialXSound);
    if (v) v->setPeakMaterialX(setTopMaterialXSound);
    if (setWaterFallMaterial) setWaterFallMaterial->selectItemAtIndex(setMaterialXSound);
    if (v) v->setWaterFallMaterialX(setMaterialXSound);
    if (setPColor) setPColor->setDoubleValue(PColor_valueX);
    if (setFColor) setFColor->setDoubleValue(FColor_valueX);
    if (v) {
        v->setPColor_value(PColor_valueX);
        v->setFColor_value(FColor_valueX);
        v->setNeedsDisplay(true);
    }
    if (setRunTexture) setRunTexture->setIntValue(RunTextureXSound);
    if (v) v->setRunTextureX(RunTextureXSound);
}

// ---- [tick] ---------------------------------------------------------------------------------

void AM2DSpectrumSoundAppController::writePeaks() {
    struct Side {
        int slot;
        platform::TextField *value, *hz, *note, *name;
    };
    const Side sides[2] = {
        {0, displayHerepeakLV, displayHerepeakLF, displayHerepeakLNOTE, displayHerepeakLCODE},
        {1, displayHerepeakRV, displayHerepeakRF, displayHerepeakRNOTE, displayHerepeakRCODE},
    };
    for (platform::View* v : rightPeakViews)
        if (v) v->setHidden(false);
    // In volts, on the EEG waterfall's scale: the staging's own factors come off with the gain.
    const double gain = displayGainXSound[0].load(std::memory_order_relaxed) * AMFFT::soundStagingScale();
    for (const Side& s : sides) {
        const SoundPeakGroup& peak = PeakfftPowerSound[s.slot][0][0];
        waterfallui::setText(s.value, "%g", gain != 0.0 ? peak.value / gain : 0.0);
        waterfallui::setText(s.hz, "%g", peak.hz);
        const NoteReadout n = noteReadout(static_cast<double>(peak.hz));
        if (s.note) s.note->setIntValue(n.note);
        if (s.name) s.name->setStringValue(n.name);
    }
}

bool AM2DSpectrumSoundAppController::restsWithoutWindow() const {
    return WaterfallWindowController::restsWithoutWindow() && !currentView();
}

void AM2DSpectrumSoundAppController::timerUpdateX() {
    alphaStep();
    requestsStep();
    readoutsStep();
    writePeaks();
    // Redraw, unless a document is being built.
    if (startToSaveData.load() == 0)
        if (AM2DSpectrumSoundGLView* v = currentView()) v->setNeedsDisplay(true);
    animateColours();
}

// ---- [numbering] ----------------------------------------------------------------------------

int AM2DSpectrumSoundAppController::windowListReturn() const {
    return numberedWindowReturn(soundWaterfallWindows(), myParentWindow ? myParentWindow->windowNumber() : 0);
}

std::string AM2DSpectrumSoundAppController::displayWindowName() {
    if (MainWaterFallSoundNember > kNumberedPlaces) MainWaterFallSoundNember = 1;
    return numberedWindowName(soundWaterfallWindows(), MainWaterFallSoundNember);
}

void AM2DSpectrumSoundAppController::retitle() {
    // A window already closing keeps its title.
    if (!myParentWindow || closing()) return;
    MainWaterFallSoundNember = windowListReturn();
    myParentWindow->setTitle(displayWindowName());
}

// ---- [window] -------------------------------------------------------------------------------

void AM2DSpectrumSoundAppController::awakeFromNib() {
    stopWindFunction = 1;
    // The kind counts its windows itself: the count and the list entry go together.
    if (Open3DWaterFallSound < kNumberedPlaces) ++Open3DWaterFallSound;
    countOpening(false);
    const int opening = Open3DWaterFallSound;
    AM2DSpectrumSoundGLView& shared = AM2DSpectrumSoundGLView::sharedAM2DSpectrumSoundGLView();
    bkColorCSound = platform::Color{shared.getBackgroundColor(0, opening), shared.getBackgroundColor(1, opening),
                                    shared.getBackgroundColor(2, opening), shared.getBackgroundColor(3, opening)};
    if (backgroundColorWell) backgroundColorWell->setColor(*bkColorCSound);
    showCurrentView();
    if (popup) {
        popup->removeAllItems();
        popup->addItemsWithTitles(kSoundWaterfallSources);
        popup->selectItemAtIndex(0);
    }
    if (popup2) {
        popup2->removeAllItems();
        for (const soundlists::FFTRow& row : soundlists::kFFTRows)
            popup2->menu().addItem(gridZSound.load() == 128 ? row.title128 : row.title64);
        popup2->selectItemAtIndex(tlongESound);
    }
    if (popup3) {
        popup3->removeAllItems();
        popup3->addItemsWithTitles(kWaterfallViewItems);
    }
    if (myParentWindow) {
        // Below the sound monitor's control window; a reopened note's window takes its frame.
        const WindowFrame& m = boundsSoundMonitorControlWindow;
        myParentWindow->setFrame(besideOpenTitles(platform::NSMakeRect(m.x, m.y - 900, 635, 300), myParentWindow));
        if (openFromBrainNote == 1)
            myParentWindow->setFrame(rectOf(boundsWaterFallSound[std::clamp(opening, 0, kNumberedPlaces)]));
    }
    presentWindow();
    if (myParentWindow) {
        myParentWindow->didMove = [this](platform::Window&) { windowDidMove(); };
        myParentWindow->didResize = [this](platform::Window&) { windowDidResize(); };
        myParentWindow->didBecomeKey = [this](platform::Window&) { retitle(); };
        SoundWaterFallWindowNumberList[opening] = myParentWindow->windowNumber();
    }
    const int w = windowListReturn();
    if (myParentWindow) boundsWaterFallSound[w] = frameOf(myParentWindow->frame());
    if (AM2DSpectrumSoundGLView* v = currentView(); v && backgroundColorWell)
        v->setBackgroundColor(backgroundColorWell->color(), w);
    forGL = w;
    if (auto& hook = soundWaterfallHooks().setAllSoundSetup) hook();
    alphaZ = selectBXCHNXYSound[w];
    selectX(selectXCHNXYSound[w]);
    setshowDisplayall(selectXCHNXYSound[w]);
    if (viewA2DXSound[w] != 0) selectX3(1);
    if (alphaZ > 1) selectX3(alphaZ);
    retitle();
    stopWindFunction = 0;
}

void AM2DSpectrumSoundAppController::windowDidMove() {
    if (!myParentWindow) return;
    if (UseDidMove == 1) boundsWaterFallSound[windowListReturn()] = frameOf(myParentWindow->frame());
    retitle();
}

void AM2DSpectrumSoundAppController::windowDidResize() {
    if (!myParentWindow) return;
    boundsWaterFallSound[windowListReturn()] = frameOf(myParentWindow->frame());
    if (layoutViews) layoutViews();
    retitle();
}

void AM2DSpectrumSoundAppController::windowWillClose() {
    if (viewA2DSound == 1) selectX3(0);
    AlphaAnime = 0;
    viewA2DSound = 0;
    countClosing(false);
    if (myParentWindow && numberedWindowRemove(soundWaterfallWindows(), myParentWindow->windowNumber()) > 0) {
        // The later windows moved down with their frames, choices and colours: retitled at once.
        for (size_t i = 0; i < openSoundWaterfallWindowCount(); ++i)
            if (AM2DSpectrumSoundAppController* c = openSoundWaterfallWindow(i); c && c != this) c->retitle();
    }
}
