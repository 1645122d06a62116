// The graph window controller: [profiles] [hand-overs from outside] [actions] [layout and
// view choice] [slider values and readouts] [tick] [window] [open controllers]
#include "desktop/graphs/GraphWindowController.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>

#include "desktop/acquisition/globals.h"
#include "desktop/analysis/globals.h"
#include "desktop/display-kit/globals.h"
#include "desktop/document/globals.h"
#include "desktop/document/window_state.h"
#include "desktop/graphs/AM2DBarGraphView.h"
#include "desktop/graphs/AMRawwaveGraphView.h"
#include "desktop/graphs/globals.h"
#include "desktop/graphs/sound_graph_globals.h"
#include "platform/foundation/log.h"
#include "platform/foundation/notification.h"
#include "platform/foundation/runloop.h"
#include "platform/gui/gui.h"

using platform::Color;
using platform::Control;

// [profiles] --------------------------------------------------------------------------------

const ReadoutNames kReadoutNames[kReadoutCount] = {
    {"ploopField", "displayHereploop"},
    {"FPSField", "displayHereFPS"},
    {"FFTpointField", "displayHereFFTpoint"},
    {"SampleSpeedField", "displayHereSampleSpeed"},
    {"maxVField", "displayHeremaxV"},
    {"maxFField", "displayHeremaxF"},
    {"currentVField", "displayHerecurrentV"},
    {"currentFField", "displayHerecurrentF"},
    {"ppPowerLField", "displayHereppPowerL"},
    {"ppPowerRField", "displayHereppPowerR"},
    {"ppPowerL3Field", "displayHereppPowerL3"},
    {"ppPowerR4Field", "displayHereppPowerR4"},
    {"FezField", "displayHereFez"},
    {"PeakV1Field", "displayHerePeakV1"},
    {"PeakV2Field", "displayHerePeakV2"},
    {"PeakV3Field", "displayHerePeakV3"},
    {"PeakV4Field", "displayHerePeakV4"},
    {"PeakF1Field", "displayHerePeakF1"},
    {"PeakF2Field", "displayHerePeakF2"},
    {"PeakF3Field", "displayHerePeakF3"},
    {"PeakF4Field", "displayHerePeakF4"},
};

namespace {

constexpr const char* kRawFour[] = {"1 LR Raw wave", "2 LR Raw wave",       "CH 1", "CH 2", "CH 3",
                                    "CH 4",          "2 set of LR Raw wave"};
constexpr const char* kRawOne[] = {"-", "--", "CH 1", "---", "CH 1 Play only", "---", "---"};
constexpr const char* kRawTwo[] = {"LR Raw wave",        "LR Raw wave Play only", "CH 1 (L)", "CH 2 (R)",
                                   "CH 1 (L) Play only", "CH 2 (R) Play only",    "--"};
constexpr const char* kRawThree[] = {"LR Raw wave", "-", "CH 1", "CH 2", "CH 3", "--", "--"};

constexpr const char* kBarFour[] = {"1 LR 2D BarGarph",
                                    "1 LR 2D BarGarph:Mirror",
                                    "2 LR 2D BarGarph",
                                    "2 LR 2D BarGarph:Mirror",
                                    "CH 1",
                                    "CH 2",
                                    "CH 3",
                                    "CH 4",
                                    "2 set of LR 2D BarGarph",
                                    "2 set of LR 2D BarGarph:Mirror"};
constexpr const char* kBarOne[] = {"-",     "--",    "---",  "----", "CH 1", "-----", "CH 1 Play only",
                                   "-----", "-----", "-----"};
constexpr const char* kBarTwo[] = {"LR 2D BarGarph",
                                   "LR 2D BarGarph:Mirror",
                                   "LR 2D BarGarph Play only",
                                   "LR 2D BarGarph:Mirror Play only",
                                   "CH 1 (L)",
                                   "CH 2 (R)",
                                   "CH 1 (L) Play only",
                                   "CH 2 (R) Play only",
                                   "---",
                                   "---"};
constexpr const char* kBarThree[] = {
    "LR 2D BarGarph", "LR 2D BarGarph:Mirror", "-", "--", "CH 1", "CH 2", "CH 3", "---", "---", "---"};

constexpr const char* kViewChoices[] = {"Normal View",
                                        "Full View",
                                        "Alpha 1.0",
                                        "Alpha 0.8",
                                        "Alpha 0.6",
                                        "Alpha 0.4",
                                        "Alpha 0.2",
                                        "Alpha Animation 1.0 .. 0.0",
                                        "Alpha Animation 1.0 .. 0.2",
                                        "Alpha Animation 0.8 .. 0.4"};
static_assert(std::size(kViewChoices) == 10);

const GraphGlobals kRawGlobals{&AMRawwaveGraphX,
                               &setWframeCotrol,
                               &OpenRawwave,
                               &ShowWindowRawwave,
                               &firstTimwRawwave,
                               &needUpdateColorA,
                               &bkColorA,
                               &setDemoNumberRawCA,
                               &setDemoNumberRawACount,
                               &setDemoNumberRawADidChanged,
                               &setDemoNumberRawCB,
                               &setDemoNumberRawBCount,
                               &setDemoNumberRawCBDidChanged,
                               &windowColorRawChangedX,
                               &setDemoNumberRawCCount,
                               &selectCHXX,
                               &selectBCHXX,
                               &viewAX,
                               &setWRawGain,
                               &setWRawTime,
                               &WRawAlphaValue,
                               &delta,
                               &boundsRawwave,
                               &windowColorRawDidChanged,
                               &windowColorRawNOX,
                               &showAMRawwaveGraphFront,
                               GridColorY,
                               {&BrainCHrawX, &XpositionrawX, &YpositionrawX, &WsizerawX, &HsizerawX}};

const GraphGlobals kBarGlobals{&AM2DBarGraphX,
                               &setWframeCotrol2DBar,
                               &Open2DBarGraph,
                               &ShowWindowBargraph,
                               &firstTimw2DBarGraph,
                               &needUpdateColorB,
                               &bkColorB,
                               &setDemoNumberBarCA,
                               &setDemoNumberBarACount,
                               &setDemoNumberBarCADidChanged,
                               &setDemoNumberBarCB,
                               &setDemoNumberBarBCount,
                               &setDemoNumberBarCBDidChanged,
                               &windowColorBraChangedX,
                               &setDemoNumberBraCCount,
                               &selectCHX,
                               &selectBCHX,
                               &viewABarX,
                               &setWBarGain,
                               &setWBarFrequency,
                               &WBarAlphaValue,
                               &deltaBar,
                               &boundsBargraph,
                               &windowColorBarDidChanged,
                               &windowColorBarOX,
                               &showAM2DBarGarphFront,
                               GridColorX,
                               {&BrainCHbarX, &XpositionbarX, &YpositionbarX, &WsizebarX, &HsizebarX}};

constexpr float kGainTable[] = {10.0f, 5.0f, 3.0f, 2.0f, 1.5f, 1.0f, 0.5f, 0.2f, 0.1f};

// The sound kinds: one popup for every device, and globals of their own.
constexpr const char* kSoundBar[] = {"Linear L & R BarGarph", "Linear L & R BarGarph:Mirror",
                                     "Log10 L & R BarGarph",  "Log10 L & R BarGarph:Mirror",
                                     "Linear L BarGarph",     "Linear R BarGarph",
                                     "Log10 L BarGarph",      "Log10 R BarGarph"};
constexpr const char* kSoundRaw[] = {"L R Raw wave", "--", "CH 1 (L) Raw wave", "CH 2 (R) Raw wave"};

// What the sound kinds do not have: the EEG windows' single-window flags and positions.
int unusedShow[2], unusedNeedColor[2], unusedPositions[2][5];
std::optional<Color> unusedColor[2];

const GraphGlobals kSoundRawGlobals{&AMRawwaveGraphXSound,
                                    &setWframeCotrolSound,
                                    &OpenRawwaveSound,
                                    &unusedShow[0],
                                    &firstTimwRawwaveSound,
                                    &unusedNeedColor[0],
                                    &unusedColor[0],
                                    &setDemoNumberRawSoundCA,
                                    &setDemoNumberRawSoundACount,
                                    &setDemoNumberRawSoundADidChanged,
                                    &setDemoNumberRawSoundCB,
                                    &setDemoNumberRawSoundBCount,
                                    &setDemoNumberRawSoundCBDidChanged,
                                    &windowColorRawSoundChangedX,
                                    &setDemoNumberRawSoundCCount,
                                    selectCHXXSound,
                                    selectBCHXXSound,
                                    viewAXSound,
                                    &setWRawSoundGain,
                                    &setWRawSoundTime,
                                    &WRawSoundAlphaValue,
                                    &deltaSound,
                                    boundsRawwaveSound,
                                    &windowColorRawDidChanged,
                                    &windowColorRawNOX,
                                    &showAMRawwaveGraphFront,
                                    GridColorYSound,
                                    {&unusedPositions[0][0], &unusedPositions[0][1], &unusedPositions[0][2],
                                     &unusedPositions[0][3], &unusedPositions[0][4]}};

const GraphGlobals kSoundBarGlobals{&AM2DBarGraphSoundX,
                                    &setWframeCotrol2DBarSound,
                                    &Open2DBarGraphSound,
                                    &unusedShow[1],
                                    &firstTimw2DBarGraphSound,
                                    &unusedNeedColor[1],
                                    &unusedColor[1],
                                    &setDemoNumberBarSoundCA,
                                    &setDemoNumberBarSoundACount,
                                    &setDemoNumberBarSoundCADidChanged,
                                    &setDemoNumberBarSoundCB,
                                    &setDemoNumberBarSoundBCount,
                                    &setDemoNumberBarSoundCBDidChanged,
                                    &windowColorBraSoundChangedX,
                                    &setDemoNumberBraSoundCCount,
                                    selectCHSoundX,
                                    selectBCHSoundX,
                                    viewABarSoundX,
                                    &setWBarSoundGain,
                                    &setWBarSoundFrequency,
                                    &WBarSoundAlphaValue,
                                    &deltaBarSound,
                                    boundsBargraphSound,
                                    &windowColorBarDidChanged,
                                    &windowColorBarOX,
                                    &showAM2DBarGarphFront,
                                    GridColorSoundX,
                                    {&unusedPositions[1][0], &unusedPositions[1][1], &unusedPositions[1][2],
                                     &unusedPositions[1][3], &unusedPositions[1][4]}};

int* const kSoundRawInts[] = {selectCHXXSound, selectBCHXXSound, viewAXSound};
float* const kSoundRawFloats[] = {RawwaveH, RawwaveW, RawwaveV, RawwaveF};
int* const kSoundBarInts[] = {selectCHSoundX, selectBCHSoundX, viewABarSoundX};

const NumberedWindowKind kSoundRawWindows{"RerizEreri Rawwave Window", &OpenRawwaveSound,
                                          SoundRawwaveWindowNumberList, boundsRawwaveSound,
                                          kSoundRawInts, kSoundRawFloats, &clear_rgbaRawSound[0][0], 12};
const NumberedWindowKind kSoundBarWindows{"RerizEreri BarGraph Window", &Open2DBarGraphSound,
                                          SoundBarGraphWindowNumberList, boundsBargraphSound,
                                          kSoundBarInts, {}, &clear_rgba2DSound[0][0], 12};

int eegPoints() { return fftp.load(); }
int eegRate() { return SampleSpeed.load(); }
int soundPoints() { return fftpSound.load(); }
int soundRate() { return mSampleRateSound.load(); }

}  // namespace

const GraphWindowProfile kGraphWindowProfiles[kGraphKinds] = {
    {GraphKind::Rawwave,
     "AMRawwaveGraph",
     "Rawwave Window",
     RawdataCloseWindowNotification,
     &kRawGlobals,
     5,
     {kRawOne, kRawTwo, kRawThree, kRawFour},
     {7, 7, 7, 7},
     2,
     8,
     {"SSHHHHSS", "HHSSSSHH", "HHHHHHHH", "SSHHHHH-", "SHSHHHS-", "SHHSHHS-", "HSHHSHS-", "HSHHHSS-"},
     {0, 2, 0, 1, 2, 3, 0, 0, -1, -1},
     2.13f,
     "OpenRawwave=%d\n",
     true,
     true,
     true,
     false,
     true,
     true,
     nullptr,
     nullptr,
     eegChannelGainFactor,
     false,
     eegPoints,
     eegRate,
     1.0f,
     0.0f,
     1.0f,
     GraphReadoutSet::EEGWaves,
     &FPSXXRawwave,
     0,
     false,
     false,
     true,
     false},
    {GraphKind::Bargraph,
     "AM2DBarGraph",
     "Bargraph Window",
     BargraphCloseWindowNotification,
     &kBarGlobals,
     3,
     {kBarOne, kBarTwo, kBarThree, kBarFour},
     {10, 10, 10, 10},
     4,
     10,
     {"SSSSHHHHSS", "HHHHSSSSHH", "HHHHHHHHHH", "SSSSHHHHHH", "SSHHSHHHSS", "SSHHHSHHSS", "HHSSHHSHSS",
      "HHSSHHHSSS"},
     {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
     60.0f,
     "Open2DBarGraph=%d\n",
     false,
     false,
     false,
     true,
     false,
     false,
     "closeTheWindow\n",
     nullptr,
     eegChannelGainFactor,
     true,
     eegPoints,
     eegRate,
     1.0f,
     0.0f,
     1.0f,
     GraphReadoutSet::EEGSpectra,
     &FPSXX,
     0,
     false,
     true,
     true,
     false},
    {GraphKind::SoundRawwave,
     "AMRawwaveSoundGraph",
     "RerizEreri Rawwave Window",
     RawdataSoundCloseWindowNotification,
     &kSoundRawGlobals,
     5,
     {kSoundRaw, kSoundRaw, kSoundRaw, kSoundRaw},
     {4, 4, 4, 4},
     2,
     8,
     {"SSHHHHSS", "HHSSSSHH", "HHHHHHHH", "SSHHHHH-", "--------", "SSHHHH--", "--------", "--------"},
     {0, 2, 0, 1, 2, 3, 0, 0, -1, -1},
     2.13f,
     "OpenRawwaveSound=%d\n",
     true,
     true,
     true,
     false,
     true,
     true,
     nullptr,
     &kSoundRawWindows,
     soundChannelGainFactor,
     false,
     soundPoints,
     soundRate,
     1.0f,
     0.95f,
     2.0f,
     GraphReadoutSet::SoundWaves,
     &FPSXXRawwaveSound,
     300,
     true,
     false,
     false,
     true},
    {GraphKind::SoundBargraph,
     "AM2DBarGraphSound",
     "RerizEreri BarGraph Window",
     BargraphSoundCloseWindowNotification,
     &kSoundBarGlobals,
     3,
     {kSoundBar, kSoundBar, kSoundBar, kSoundBar},
     {8, 8, 8, 8},
     4,
     10,
     {"SSSSHHHHSS", "HHHHSSSSHH", "HHHHHHHHHH", "SSSSHHHHHH", "SSSSSHSH--", "SSSSHSHS--", "SSSSHHHH--",
      "----------"},
     {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
     60.0f,
     "Open2DBarGraphSound=%d\n",
     false,
     false,
     false,
     true,
     false,
     false,
     nullptr,
     &kSoundBarWindows,
     soundChannelGainFactor,
     true,
     soundPoints,
     soundRate,
     0.95392f,
     0.95f,
     1.0f,
     GraphReadoutSet::SoundSpectra,
     &FPSXXSound,
     600,
     true,
     true,
     true,
     false},
};
static_assert(std::size(kGraphWindowProfiles) == kGraphKinds);

float displayGainFactor(int index) {
    // A damaged document can bring any index: it draws as factor 1.
    return index >= 0 && index < static_cast<int>(std::size(kGainTable)) ? kGainTable[index] : 1.0f;
}

float eegChannelGainFactor(int channel) {
    const int indexes[] = {setGain1Number, setGain2Number, setGain3Number, setGain4Number};
    return displayGainFactor(indexes[std::clamp(channel, 0, 3)]);
}

float soundChannelGainFactor(int channel) {
    switch (channel) {
        case 0: return soundGainFactor(setGain1NumberSound);
        case 1: return displayGainFactor(setGain2Number);
        case 2: return displayGainFactor(setGain3Number);
        case 3: return displayGainFactor(setGain4Number);
        default: return 1.0f;
    }
}

GraphWindowController::GraphWindowController(const GraphWindowProfile& profile, bool shared)
    : profile_(&profile), shared_(shared) {
    scheduleTimer();
}

GraphWindowController::~GraphWindowController() {
    if (timer_) timer_->invalidate();
    if (observing_) platform::NotificationCenter::defaultCenter().removeObserver(this);
}

void GraphWindowController::scheduleTimer() {
    if (timer_) timer_->invalidate();
    timer_ = platform::RunLoop::main().scheduleTimer(0.01, true,
                                                     platform::Timer::Action([this](platform::Timer& t) {
                                                         timerUpdate();
                                                         if (idleWithoutWindow()) t.rest();
                                                     }));
}

bool GraphWindowController::idleWithoutWindow() const {
    // Without a window on screen its tick only hands over counts, animates the alpha and
    // publishes the gains, all from what the main thread sets, and fills readouts and a
    // view that are never drawn: with none of that pending the next tick would repeat this
    // one, until the main loop does something else.
    const GraphGlobals& g = *profile_->globals;
    const bool unseen = window ? !platform::gui::showingWindows() : shared_ && !currentView();
    return unseen && (AlphaAnime < 1 || AlphaAnime > 3) && *g.modeFlag == 0 && *g.modeCount == 0 &&
           *g.viewFlag == 0 && *g.viewCount == 0 && *g.colorFlag == 0 && *g.colorCount == 0 &&
           *g.launchedByDocument == 0;
}

namespace {
WindowFrame frameOf(platform::Rect r) {
    return {static_cast<float>(r.origin.x), static_cast<float>(r.origin.y), static_cast<float>(r.size.width),
            static_cast<float>(r.size.height)};
}
platform::Rect rectOf(const WindowFrame& f) { return platform::NSMakeRect(f.x, f.y, f.width, f.height); }
}  // namespace

// [hand-overs from outside] -------------------------------------------------------------------

void GraphWindowController::setWframe(platform::Rect frame) {
    *profile_->globals->frameRequest = frame;
    *profile_->globals->frameRequested = 1;
}

void GraphWindowController::setWindowAlphaValue(float alpha) { *profile_->globals->alpha = alpha; }
float GraphWindowController::windowAlphaValue() const { return *profile_->globals->alpha; }

void GraphWindowController::setWindowColorValue() {
    *profile_->globals->colorFlag = 1;
    *profile_->globals->colorCount = 3;
}

void GraphWindowController::setBackgroundColorWellA(Color c) {
    if (backgroundColorWell) backgroundColorWell->setColor(c);
    *profile_->globals->bkColor = c;
    *profile_->globals->needUpdateColor = 1;
}

void GraphWindowController::setDemoNumberAtoC(int mode) {
    *profile_->globals->modeValue = mode;
    *profile_->globals->modeCount = profile_->handOverTicks;
}

void GraphWindowController::setDemoNumberBtoC(int choice) {
    *profile_->globals->viewValue = choice;
    *profile_->globals->viewCount = profile_->handOverTicks;
}

void GraphWindowController::setDemoNumberA(int mode) {
    selectX(mode);
    *profile_->globals->modeFlag = 1;
}

void GraphWindowController::setDemoNumberB(int choice) {
    if (GraphView* v = currentView()) {
        v->setDemoNumber2(choice);
        v->setNeedsDisplay();
    }
    gridSliderPerView();
    selectX2(choice);
    *profile_->globals->viewFlag = 1;
}

// [actions] -----------------------------------------------------------------------------------

void GraphWindowController::select(Control*) {
    const int m = popup ? popup->indexOfSelectedItem() : 0;
    popupselectX = m;
    if (profile_->selectSavesMode) profile_->globals->savedMode[slot()] = m;
    if (GraphView* v = currentView()) {
        v->setDemoNumber(m);
        v->setNeedsDisplay();
    }
    gridSliderPerView();
    selectX(m);
}

void GraphWindowController::select2(Control*) {
    const int c = popup2 ? popup2->indexOfSelectedItem() : 0;
    if (GraphView* v = currentView()) {
        v->setDemoNumber2(c);
        v->setNeedsDisplay();
    }
    gridSliderPerView();
    selectX2(c);
}

void GraphWindowController::changeHSlider(Control* sender) {
    setGainValue(sender ? sender->floatValue() : HX);
}
void GraphWindowController::changeWSlider(Control* sender) {
    setSpanValue(sender ? sender->floatValue() : WX);
}

void GraphWindowController::changeVSlider(Control* sender) {
    const float value = sender ? sender->floatValue() : currentVX;
    if (GraphView* v = currentView()) v->setSlideV(value);
    if (profile_->logScale && LOGpowerONed)
        setReadout(kReadoutCurrentV, static_cast<float>(std::pow(10.0, value / 3.33f / 10 - 1)));
    else
        setReadout(kReadoutCurrentV, value * maxVX / 100);
    currentVX = value;
    if (GraphView* v = currentView()) v->setNeedsDisplay();
}

void GraphWindowController::changeFSlider(Control* sender) {
    const float value = sender ? sender->floatValue() : currentFX;
    if (GraphView* v = currentView()) v->setSlideF(value);
    setReadout(kReadoutCurrentF, value * maxFX / 100);
    currentFX = value;
    if (GraphView* v = currentView()) v->setNeedsDisplay();
}

void GraphWindowController::changegridSlider(Control* sender) {
    if (GraphView* v = currentView(); v && profile_->hasGridSlider) v->setgridSlider(sender ? sender->floatValue() : 20);
}

void GraphWindowController::changeColorStyleType(Control* sender) {
    auto* m = dynamic_cast<platform::Matrix*>(sender);
    if (GraphView* v = currentView())
        v->setColorStyleType(m && m->selectedCell() ? m->selectedCell()->tag() : 0);
}

void GraphWindowController::changeLineStyleType(Control* sender) {
    auto* m = dynamic_cast<platform::Matrix*>(sender);
    if (GraphView* v = currentView())
        v->setLineStyleType(m && m->selectedCell() ? m->selectedCell()->tag() : 0);
}

void GraphWindowController::changecursor(Control* sender) {
    if (GraphView* v = currentView()) v->setcursor(sender ? sender->intValue() : 1);
}

void GraphWindowController::changegrid(Control* sender) {
    if (GraphView* v = currentView(); v && profile_->hasGridSlider) v->setgrid(sender ? sender->intValue() : 1);
}

namespace {
std::optional<Color> wellColor(Control* sender) {
    if (auto* well = dynamic_cast<platform::ColorWell*>(sender)) return well->color();
    return std::nullopt;
}
}  // namespace

void GraphWindowController::changeLineColor(Control* sender) {
    GraphView* v = currentView();
    if (auto c = wellColor(sender); c && v) {
        v->setLineColor(*c);
        v->setNeedsDisplay();
    }
}

void GraphWindowController::changeBackgroundColor(Control* sender) {
    GraphView* v = currentView();
    if (auto c = wellColor(sender); c && v) {
        v->setBackgroundColor(*c);
        v->setNeedsDisplay();
    }
    *profile_->globals->launchedByDocument = 0;
}

void GraphWindowController::changeCursorColor(Control* sender) {
    GraphView* v = currentView();
    if (auto c = wellColor(sender); c && v) {
        v->setCursorColor(*c);
        v->setNeedsDisplay();
    }
}

void GraphWindowController::changegridColor(Control* sender) {
    GraphView* v = currentView();
    if (auto c = wellColor(sender); c && v) {
        v->setgridColor(*c);
        v->setNeedsDisplay();
    }
}

// [layout and view choice] ----------------------------------------------------------------------

void GraphWindowController::showViews() {
    if (aView) aView->setHidden(viewA == 1);
    if (bView) bView->setHidden(viewA != 1);
    gridSliderPerView();
}

void GraphWindowController::gridSliderPerView() {
    if (gridSlider) gridSlider->setHidden(viewA == 1);
}

void GraphWindowController::selectX(int mode) {
    if (popup) popup->selectItemAtIndex(mode);
    popupselectX = mode;
    if (profile_->selectXSavesMode) {
        selectXX = mode;
        profile_->globals->savedMode[slot()] = mode;
    }
    if (mode == profile_->layoutModes) return;
    if (mode < 0 || mode > profile_->layoutModes) {
        platform::NSLog("Invalid item");
        return;
    }
    applyLayout(mode);
    if (profile_->channelMode[mode] >= 0) CHmode = profile_->channelMode[mode];
}

void GraphWindowController::applyLayout(int mode) {
    for (int g = 0; g < kLayoutGroupCount; ++g) {
        const char state = profile_->layout[g][mode];
        if (state == '-') continue;
        for (platform::View* v : layoutGroups[g]) v->setHidden(state == 'H');
    }
}

void GraphWindowController::setWindowAlpha(double alpha) {
    if (window) window->setAlphaValue(alpha);
}

void GraphWindowController::selectX2(int choice) {
    if (popup2) popup2->selectItemAtIndex(choice);
    if (profile_->viewChoiceWritesHandOver) *profile_->globals->viewValue = choice;
    // The numbered kinds keep every choice of the view popup; the others only the alphas.
    if (choice > 1 || profile_->numbered) profile_->globals->savedAlpha[slot()] = choice;
    static constexpr double kFixedAlpha[] = {1.0, 0.8, 0.6, 0.4, 0.2};
    if (choice == 0 || choice == 1) {
        viewA = choice;
        setViewMode(choice);
    } else if (choice >= 2 && choice <= 6) {
        AlphaAnime = 0;
        setWindowAlpha(kFixedAlpha[choice - 2]);
    } else if (choice >= 7 && choice <= 10) {
        AlphaAnime = choice - 6;
    } else {
        platform::NSLog("Invalid item");
        return;
    }
    showViews();
    pushToView(currentView(), true);
    if (GraphView* v = currentView()) {
        v->setDemoNumber(popupselectX);
        v->setNeedsDisplay();
    }
    gridSliderPerView();
    if (profile_->selectSavesMode) profile_->globals->savedMode[slot()] = popupselectX;
    selectX(popupselectX);
}

// The wells' colours and the sliders' values into a view.
void GraphWindowController::pushToView(GraphView* v, bool styleZero) {
    if (!v) return;
    if (backgroundColorWell) v->setBackgroundColor(backgroundColorWell->color());
    if (lineColorWell) v->setLineColor(lineColorWell->color());
    if (cursorColorWell) v->setCursorColor(cursorColorWell->color());
    if (HSlider) v->setSlideH(HSlider->floatValue());
    if (WSlider) v->setSlideW(WSlider->floatValue());
    if (VSlider) v->setSlideV(VSlider->floatValue());
    if (FSlider) v->setSlideF(FSlider->floatValue());
    if (styleZero) v->setColorStyleType(0);
}

// [slider values and readouts] --------------------------------------------------------------------

float GraphWindowController::channelGain(int channel) const { return 1.0f / profile_->gainFactor(channel); }

float GraphWindowController::valueScale(float g) const {
    if (isRawKind(profile_->kind))
        return static_cast<float>(g * ((10 - static_cast<double>(HX)) * 20 + 6));
    return (6 + (10 - HX) * 20) * g;
}

void GraphWindowController::updateValueScale(float g) {
    maxVX = valueScale(g);
    setReadout(kReadoutMaxV, maxVX);
    setReadout(kReadoutCurrentV, currentVX * maxVX / 100);
}

void GraphWindowController::updateSpanScale() {
    const int rate = profile_->sampleRate();
    // Without a sampling rate the scale keeps what it shows.
    if (rate <= 0) return;
    const double top = profile_->spanTop;
    if (isRawKind(profile_->kind)) {
        const float q = static_cast<float>(profile_->fftPoints()) / static_cast<float>(rate);
        maxFX = static_cast<float>((top - static_cast<double>(WX)) * (static_cast<double>(q) / 2));
    } else {
        maxFX = static_cast<float>((top - static_cast<double>(WX)) *
                                   static_cast<double>(static_cast<float>(rate) / 2));
    }
    setReadout(kReadoutMaxF, maxFX);
    setReadout(kReadoutCurrentF, currentFX * maxFX / 100);
}

void GraphWindowController::setGainValue(float v) {
    *profile_->globals->gain = v;
    if (HSlider) HSlider->setFloatValue(v);
    const float g = isRawKind(profile_->kind) ? channelGain(0) : channelGain(CHmode);
    HX = v;
    if (GraphView* view = currentView()) view->setSlideH(v);
    updateValueScale(g);
    if (GraphView* view = currentView()) view->setNeedsDisplay();
}

void GraphWindowController::setSpanValue(float v) {
    WX = v;
    *profile_->globals->span = v;
    if (profile_->spanClamp > 0 && WX >= profile_->spanClamp) WX = *profile_->globals->span = profile_->spanClamp;
    // The slider keeps what was asked for; the scales take the limited value.
    if (WSlider) WSlider->setFloatValue(v);
    if (GraphView* view = currentView()) view->setSlideW(WX);
    updateSpanScale();
    if (GraphView* view = currentView()) view->setNeedsDisplay();
}

void GraphWindowController::setReadout(GraphReadout r, const std::string& text) {
    if (values[r]) values[r]->setStringValue(text);
}
void GraphWindowController::setReadout(GraphReadout r, float value) {
    if (values[r]) values[r]->setFloatValue(value);
}
void GraphWindowController::setReadout(GraphReadout r, int value) {
    if (values[r]) values[r]->setIntValue(value);
}

void GraphWindowController::timerStamp(int p) {
    const int rate = SampleSpeed.load();
    if (rate <= 0) return;
    const int s = p / rate;
    const int ms =
        static_cast<int>((static_cast<long long>(p) - static_cast<long long>(s) * rate) * 1000 / rate);
    char text[48];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d.%03d", s / 3600, (s % 3600) / 60, s % 60, ms);
    setReadout(kReadoutPloop, std::string(text));
}

// [tick] ---------------------------------------------------------------------------------------------

void GraphWindowController::alphaStep() {
    static constexpr struct { double upper, lower; } kBounds[] = {{1.0, 0.0}, {1.0, 0.2}, {0.8, 0.4}};
    if (AlphaAnime < 1 || AlphaAnime > 3) return;
    float& a = *profile_->globals->alpha;
    float& d = *profile_->globals->delta;
    setWindowAlpha(a);
    a += d;
    const auto& b = kBounds[AlphaAnime - 1];
    // Against 1.0 and 0.0 in single precision, against the others widened to double.
    if (b.upper == 1.0 ? a > 1.0f : static_cast<double>(a) > b.upper) d = -0.01f;
    if (b.lower == 0.0 ? a < 0.0f : static_cast<double>(a) < b.lower) d = 0.01f;
}

bool GraphWindowController::tickHandOver(int* value, int* count, int* flag,
                                         void (GraphWindowController::*apply)(int)) {
    if (*flag || *count > 0) {
        (this->*apply)(*value);
        *flag = 0;
        *count = std::max(0, *count - 1);
        return true;
    }
    return false;
}

void GraphWindowController::applyWindowColor(int) {
    if (!backgroundColorWell) return;
    if (windowColor) backgroundColorWell->setColor(*windowColor);
    if (GraphView* v = currentView()) v->setBackgroundColor(backgroundColorWell->color());
}

void GraphWindowController::timerUpdate() {
    const GraphGlobals& g = *profile_->globals;
    alphaStep();
    if (*g.launchedByDocument == 1) {
        *g.modeFlag = *g.modeCount = 0;
        *g.viewFlag = *g.viewCount = 0;
        *g.colorFlag = *g.colorCount = 0;
    }
    tickHandOver(g.modeValue, g.modeCount, g.modeFlag, &GraphWindowController::setDemoNumberA);
    tickHandOver(g.viewValue, g.viewCount, g.viewFlag, &GraphWindowController::setDemoNumberB);
    int unused = 0;
    tickHandOver(&unused, g.colorCount, g.colorFlag, &GraphWindowController::applyWindowColor);
    *g.launchedByDocument = 0;

    const float gain = profile_->tickGainFactor * channelGain(CHmode);
    if (profile_->publishesGains) {
        auto& gains = profile_->numbered ? displayGainXSound : displayGainX;
        for (int c = 0; c < 4; ++c) gains[c].store(profile_->gainFactor(c), std::memory_order_relaxed);
    }
    timerStamp(ploop.load());
    readoutsOfKind();
    const int points = profile_->fftPoints(), rate = profile_->sampleRate();
    setReadout(kReadoutFFTpoint, points);
    setReadout(kReadoutSampleSpeed, rate);
    if (*g.openCount > 0)
        setReadout(kReadoutFPS, static_cast<float>(*profile_->frameRate) / static_cast<float>(*g.openCount));
    if (!isRawKind(profile_->kind) && rate > 0 && points > 0)
        setReadout(kReadoutFez, static_cast<float>(rate) / static_cast<float>(points));
    if (profile_->logScale && LOGpowerONed) {
        HX = 8.8f;
        if (GraphView* v = currentView()) v->setSlideH(8.8f);
        if (HSlider) HSlider->setFloatValue(8.8f);
        maxVX = 100;
        setReadout(kReadoutMaxV, 100);
        setReadout(kReadoutCurrentV, static_cast<float>(std::pow(10.0, currentVX / 3.33f / 10 - 1)));
    } else {
        updateValueScale(gain);
    }
    updateSpanScale();
    if (GraphView* v = currentView()) v->setNeedsDisplay();
}

// The readouts one kind has and the other has not: peak-to-peak values, or the peaks.
void GraphWindowController::readoutsOfKind() {
    if (profile_->readoutSet == GraphReadoutSet::SoundWaves) {
        // Left CHmode, right the one after it; a channel past the four reads 0.
        auto pp = [](int k) {
            const double values[] = {ARawwaveSoundPP, BRawwaveSoundPP, DRawwaveSoundPP, ERawwaveSoundPP};
            return k >= 0 && k < 4 ? static_cast<float>(values[k]) : 0.0f;
        };
        setReadout(kReadoutPPL, pp(CHmode));
        setReadout(kReadoutPPR, pp(CHmode + 1));
        return;
    }
    if (profile_->readoutSet == GraphReadoutSet::SoundSpectra) {
        const float gain = displayGainXSound[0].load(std::memory_order_relaxed);
        const PeakSlot* records[2] = {peakFFTASound, peakFFTBSound};
        for (int c = 0; c < 2; ++c) {
            const float v = records[c][0].value.load(std::memory_order_relaxed);
            setReadout(static_cast<GraphReadout>(kReadoutPeakV1 + c), gain != 0 ? v / gain : 0.0f);
            setReadout(static_cast<GraphReadout>(kReadoutPeakF1 + c),
                       records[c][0].hz.load(std::memory_order_relaxed));
        }
        return;
    }
    if (profile_->readoutSet == GraphReadoutSet::EEGWaves) {
        const double pp[] = {ARawwavePP, BRawwavePP, DRawwavePP, ERawwavePP};
        for (int c = 0; c < 4; ++c)
            setReadout(static_cast<GraphReadout>(kReadoutPPL + c), static_cast<float>(pp[c]));
        return;
    }
    auto value = [](int c) {
        return LOGpowerONed ? static_cast<float>(std::pow(10.0, peakFFTX[c] / 10 - 1)) : peakFFTX[c];
    };
    for (int c : {0, 1}) setReadout(static_cast<GraphReadout>(kReadoutPeakV1 + c), value(c));
    for (int c : {0, 1}) setReadout(static_cast<GraphReadout>(kReadoutPeakF1 + c), peakFFTY[c]);
    for (int c : {2, 3}) setReadout(static_cast<GraphReadout>(kReadoutPeakV1 + c), value(c));
    for (int c : {2, 3}) setReadout(static_cast<GraphReadout>(kReadoutPeakF1 + c), peakFFTY[c]);
}

// [window] -------------------------------------------------------------------------------------------

void GraphWindowController::awakeFromNib() {
    const GraphWindowProfile& p = *profile_;
    const GraphGlobals& g = *p.globals;
    const NumberedWindowKind* numbered = p.numbered;
    if (p.holdsAnalysisWhileOpening) stopWindFunction = 1;
    // The saved choices as the document left them: the layout steps below write the mode.
    const int savedMode = *g.savedMode;
    const int savedAlpha = *g.savedAlpha;
    platform::NotificationCenter::defaultCenter().addObserver(
        this, p.closeNotification, [this](const platform::Notification&) { closeXWindow(); });
    observing_ = true;
    if (numbered) {
        // The window counts in at once, so its number holds from here on.
        if (!window || !numberedWindowRegister(*numbered, window->windowNumber())) {
            if (p.holdsAnalysisWhileOpening) stopWindFunction = 0;
            return;
        }
        const int n = slot();
        if (backgroundColorWell) {
            const GraphViewProfile& vp = kGraphViewProfiles[static_cast<int>(p.kind)];
            const float* c = vp.clearRgba;
            const int cols = vp.colorColumns;
            backgroundColorWell->setColor({c[0 * cols + n], c[1 * cols + n], c[2 * cols + n], c[3 * cols + n]});
        }
        setViewSlots(n);
    } else {
        *g.openCount += 1;
        if (*g.needUpdateColor > 0) {
            if (backgroundColorWell && *g.bkColor) backgroundColorWell->setColor(**g.bkColor);
            *g.needUpdateColor = 0;
        }
    }
    platform::logf(p.openTrace, *g.openCount);
    showViews();

    const int config = p.followsDeviceConfig ? DeviceConfig.load() : 3;
    if (popup) {
        popup->menu().removeAllItems();
        const int list = config >= 0 && config <= 3 ? config : 3;
        // Placeholder items repeat: added through the menu, they all stay.
        for (int i = 0; i < p.popupItems[list]; ++i) popup->menu().addItem(p.popups[list][i]);
        popup->selectItemAtIndex(0);
    }
    if (config == 0) {
        if (popup) popup->selectItemWithTitle("CH 1");
        if (GraphView* v = currentView()) v->setDemoNumber(p.oneChannelMode);
        gridSliderPerView();
        selectX(p.oneChannelMode);
    }
    if (popup2) {
        popup2->menu().removeAllItems();
        for (const char* title : kViewChoices) popup2->menu().addItem(title);
        popup2->selectItemAtIndex(0);
    }
    maxFX = p.maxFAtOpening;
    maxVX = 20;
    currentFX = 50;
    currentVX = 50;
    colorStyleMatrix = nullptr;
    setGainValue(*g.gain);
    setSpanValue(*g.span);
    if (p.firstOpeningTakesWindowColor && *g.firstTime == 0 && backgroundColorWell)
        windowColor = backgroundColorWell->color();
    if (*g.colorDidChange) {
        if (backgroundColorWell && windowColor) backgroundColorWell->setColor(*windowColor);
        *g.colorDidChange = 0;
    }
    if (numbered && window) {
        const WindowFrame& m = boundsSoundMonitorControlWindow;
        window->setFrame(platform::NSMakeRect(m.x, m.y - p.openingBelowMonitor, 635, 300));
        if (openFromBrainNote == 1) showTheWindow(window.get());
        numbered->frames[slot()] = frameOf(window->frame());
    }
    pushToView(currentView(), true);
    if (p.sendsCursorAndGrid) {
        if (GraphView* v = currentView()) v->setcursor(1);
        if (GraphView* v = currentView()) v->setgrid(1);
    }
    gridSliderPerView();
    if (config != 0) {
        for (platform::View* v : layoutGroups[kGroupVSlider]) v->setHidden(false);
        for (platform::View* v : layoutGroups[kGroupV2Slider]) v->setHidden(true);
        for (platform::View* v : layoutGroups[kGroupCurrentV2]) v->setHidden(true);
        if (!numbered) selectX(0);
    } else {
        selectX(p.oneChannelMode);
    }
    if (window) {
        if (!numbered) showTheWindow(window.get());
        window->didMove = [this](platform::Window&) { windowDidMove(); };
        window->didResize = [this](platform::Window&) { windowDidResize(); };
        window->willClose = [this](platform::Window&) { windowWillClose(); };
        if (numbered) window->didBecomeKey = [this](platform::Window&) { windowDidBecomeMain(); };
    }
    if (*g.frameRequested) {
        if (window) window->setFrame(*g.frameRequest);
        *g.frameRequested = 0;
    }
    if (*g.firstTime == 0) {
        std::fill(g.gridColor, g.gridColor + 4, 1.0f);
        *g.firstTime = 1;
    }
    setWindowAlpha(*g.alpha);
    *g.showWindow = 1;
    if (*g.front && window) window->setLevel(platform::NSStatusWindowLevel);
    if (numbered) {
        // Every window takes the choices its number keeps.
        const int n = slot();
        const int m = g.savedMode[n];
        if (GraphView* v = currentView()) {
            v->setDemoNumber(m);
            v->setNeedsDisplay();
        }
        alphaZ = g.savedAlpha[n];
        selectX(m);
        if (g.viewChoice[n] != 0) selectX2(1);
        if (alphaZ > 1) selectX2(alphaZ);
        if (p.showsBothTracesAfterOpening) {
            applyLayout(0);
            for (platform::View* v : layoutGroups[kGroupCurrentV2]) v->setHidden(true);
        }
        retitle();
        if (window && !window->isVisible()) window->makeKeyAndOrderFront();
    } else if (*g.openCount <= 1) {
        // A one-channel device shows "CH 1" whatever mode a document saved.
        const int m = config == 0 ? p.oneChannelMode : savedMode;
        if (GraphView* v = currentView()) {
            v->setDemoNumber(m);
            v->setNeedsDisplay();
        }
        gridSliderPerView();
        alphaZ = savedAlpha;
        selectX(m);
        if (*g.viewChoice != 0) selectX2(1);
        if (alphaZ > 1) selectX2(alphaZ);
    }
    if (p.holdsAnalysisWhileOpening) stopWindFunction = 0;
}

int GraphWindowController::slot() const {
    if (!profile_->numbered) return 0;
    return numberedWindowReturn(*profile_->numbered, window ? window->windowNumber() : 0);
}

std::string GraphWindowController::displayWindowName() const {
    return profile_->numbered ? numberedWindowName(*profile_->numbered, MainGraphNumber) : profile_->title;
}

void GraphWindowController::retitle() {
    // A window already closing (its timer stopped) keeps its title.
    if (!profile_->numbered || !window || !timer_) return;
    MainGraphNumber = slot();
    setViewSlots(MainGraphNumber);
    window->setTitle(displayWindowName());
}

void GraphWindowController::setViewSlots(int n) {
    for (GraphView* v : {aView, bView})
        if (v) v->setupN = n;
}

void GraphWindowController::windowDidBecomeMain() { retitle(); }

void GraphWindowController::showTheWindow(platform::Window* w) {
    if (!w) return;
    if (const NumberedWindowKind* k = profile_->numbered) {
        // While a note reopens its windows the count is the number of the one opening.
        if (!w->isVisible()) w->setFrame(rectOf(k->frames[std::clamp(*k->count, 0, kNumberedPlaces)]));
        w->makeKeyAndOrderFront();
        return;
    }
    if (!w->isVisible()) w->setFrame(w->frame());
    w->makeKeyAndOrderFront();
    const platform::Rect f = w->frame();
    *profile_->globals->bounds =
        WindowFrame{static_cast<float>(f.origin.x), static_cast<float>(f.origin.y),
                    static_cast<float>(f.size.width), static_cast<float>(f.size.height)};
}

void GraphWindowController::windowDidMove() {
    if (!window) return;
    if (const NumberedWindowKind* k = profile_->numbered) {
        if (UseDidMove != 0) k->frames[slot()] = frameOf(window->frame());
        retitle();
        return;
    }
    const platform::Rect f = window->frame();
    *profile_->globals->bounds =
        WindowFrame{static_cast<float>(f.origin.x), static_cast<float>(f.origin.y),
                    static_cast<float>(f.size.width), static_cast<float>(f.size.height)};
}

void GraphWindowController::windowDidResize() {
    if (!window) return;
    int w = static_cast<int>(window->frame().size.width);
    if (const NumberedWindowKind* k = profile_->numbered) {
        WindowFrame& f = k->frames[slot()];
        f = frameOf(window->frame());
        w = static_cast<int>(f.width);
    } else {
        windowDidMove();
    }
    if (layoutViews) layoutViews();
    // Narrow windows give up the colour controls, the line colour last.
    const bool all = w >= 600;
    if (lineColorWell) lineColorWell->setHidden(w <= 591);
    for (platform::View* v :
         std::initializer_list<platform::View*>{BackField, backgroundColorWell, cursorColorWell, cursorON})
        if (v) v->setHidden(!all);
}

void GraphWindowController::windowWillClose() {
    const GraphGlobals& g = *profile_->globals;
    *g.showWindow = 0;
    if (const NumberedWindowKind* k = profile_->numbered) {
        if (window && numberedWindowRemove(*k, window->windowNumber()) > 0) {
            // The later windows moved down with their slots: they carry their new numbers now.
            for (GraphWindowController* c : openGraphControllers(profile_->kind))
                if (c != this) c->retitle();
        }
        teardown();
        return;
    }
    *g.openCount = std::clamp(*g.openCount - 1, 0, kMaxNumberedWindows);
    if (profile_->kind == GraphKind::Rawwave) {
        // The frame name is kept; nothing reads a saved frame back, so none is saved.
        FrameUsingName[*g.openCount] = "RawwaveGraph " + std::to_string(*g.openCount);
        platform::logf("windowWillClose OpenRawwave=%d\n", *g.openCount);
        platform::logText("deallocRawwave\n");
    }
    teardown();
}

void GraphWindowController::teardown() {
    AlphaAnime = 0;
    viewA = 0;
    // The raw-wave kinds let their full view's colours go with the window.
    if (bView && isRawKind(profile_->kind)) bView->releaseColors();
    if (timer_) timer_->invalidate();
    timer_.reset();
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    observing_ = false;
    if (window) {
        window->didMove = nullptr;
        window->didResize = nullptr;
        window->willClose = nullptr;
    }
    layoutViews = nullptr;
    releaseGraphController(this);
}

void GraphWindowController::closeXWindow() { closeTheWindow(window.get()); }

void GraphWindowController::closeTheWindow(platform::Window* w) {
    if (profile_->closeTheWindowTrace) platform::logText(profile_->closeTheWindowTrace);
    if (w) w->close();
}

// [open controllers] ------------------------------------------------------------------------------

namespace {
// Never destroyed: open windows stay until the process ends.
std::vector<std::unique_ptr<GraphWindowController>>& openControllers() {
    static auto* controllers = new std::vector<std::unique_ptr<GraphWindowController>>;
    return *controllers;
}
}  // namespace

std::vector<GraphWindowController*> openGraphControllers(GraphKind kind) {
    std::vector<GraphWindowController*> out;
    for (auto& c : openControllers())
        if (c->profile().kind == kind) out.push_back(c.get());
    return out;
}

GraphWindowController& keepGraphController(std::unique_ptr<GraphWindowController> controller) {
    openControllers().push_back(std::move(controller));
    return *openControllers().back();
}

void releaseGraphController(GraphWindowController* controller) {
    // The window is still closing: the controller and its window go at the next turn.
    platform::releaseClosed(openControllers(), controller);
}
