#pragma once
// The window controller of the raw-wave and bar-graph windows, EEG and sound: one class, the
// differences of the kinds in a profile row (kGraphWindowProfiles). The sound kinds are
// numbered windows (numbered_windows.h): several open at once, each on its number's slots. Two kinds of instance exist per
// kind: the class-wide shared one, which has no window but ticks like the others (it uses up
// hand-over counts and keeps the process-wide choices), and one per open window, made by the
// window's builder. Everything they share lives in process-wide globals. Main thread only.
//
// Sections: [profile] [controller]
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "desktop/document/window_frame.h"
#include "desktop/graphs/graph_view.h"
#include "desktop/graphs/numbered_windows.h"
#include "platform/appkit/appkit.h"

namespace platform {
class Timer;
}

// [profile] -------------------------------------------------------------------------------

// The readouts: a caption field (…Field) and a value field (displayHere…) each.
enum GraphReadout : int {
    kReadoutPloop,
    kReadoutFPS,
    kReadoutFFTpoint,
    kReadoutSampleSpeed,
    kReadoutMaxV,
    kReadoutMaxF,
    kReadoutCurrentV,
    kReadoutCurrentF,
    kReadoutPPL,  // raw wave: peak-to-peak of CH1..CH4
    kReadoutPPR,
    kReadoutPPL3,
    kReadoutPPR4,
    kReadoutFez,  // bar graph: Hz per bin, peak values and frequencies of CH1..CH4
    kReadoutPeakV1,
    kReadoutPeakV2,
    kReadoutPeakV3,
    kReadoutPeakV4,
    kReadoutPeakF1,
    kReadoutPeakF2,
    kReadoutPeakF3,
    kReadoutPeakF4,
    kReadoutCount,
};
struct ReadoutNames {
    const char* caption;  // e.g. "ploopField"
    const char* value;    // e.g. "displayHereploop"
};
extern const ReadoutNames kReadoutNames[kReadoutCount];

// Groups of controls the channel layout shows and hides together.
enum LayoutGroup : int {
    kGroupVSlider,    // VSlider, currentVXField
    kGroupV2Slider,   // V2Slider, currentV2XField
    kGroupCurrentV2,  // currentV2Field
    kGroupLRText,     // displayLtext, displayRtext
    kGroupChannel1,   // the CH1 readouts and labels
    kGroupChannel2,
    kGroupChannel3,
    kGroupChannel4,
    kLayoutGroupCount,
};

// The process-wide variables of one kind. The choice arrays (savedMode, savedAlpha,
// viewChoice) and the frames (bounds) are indexed by the window's number in the numbered
// kinds and are single values (entry 0) in the others.
struct GraphGlobals {
    platform::Rect* frameRequest;  // AMRawwaveGraphX
    int* frameRequested;           // setWframeCotrol
    int* openCount;                // OpenRawwave
    int* showWindow;               // ShowWindowRawwave
    int* firstTime;                // firstTimwRawwave
    int* needUpdateColor;          // needUpdateColorA
    std::optional<platform::Color>* bkColor;
    int *modeValue, *modeCount, *modeFlag;  // display-mode hand-over
    int *viewValue, *viewCount, *viewFlag;  // view-choice hand-over
    int *colorFlag, *colorCount;            // window-colour hand-over
    int* savedMode;                         // selectCHXX
    int* savedAlpha;                        // selectBCHXX
    int* viewChoice;                        // viewAX
    float* gain;                            // setWRawGain
    float* span;                            // setWRawTime
    float* alpha;                           // WRawAlphaValue
    float* delta;
    WindowFrame* bounds;      // boundsRawwave
    int* colorDidChange;      // windowColorRawDidChanged
    int* launchedByDocument;  // windowColorRawNOX
    int* front;               // showAMRawwaveGraphFront
    float* gridColor;         // GridColorY / GridColorX, white at the first opening
    int* positions[5];        // BrainCHrawX, XpositionrawX, YpositionrawX, WsizerawX, HsizerawX
};

// The readouts a kind fills besides the common ones.
enum class GraphReadoutSet { EEGWaves, EEGSpectra, SoundWaves, SoundSpectra };

struct GraphWindowProfile {
    GraphKind kind;
    const char* interface;  // "AMRawwaveGraph"
    const char* title;      // "Rawwave Window"
    const char* closeNotification;
    const GraphGlobals* globals;
    int handOverTicks;  // ticks a hand-over from a view lasts
    // Channel popups by DeviceConfig 0..3; the item's index is the display mode.
    const char* const* popups[4];
    int popupItems[4];
    int oneChannelMode;  // the mode of "CH 1" with one channel
    // Layout modes 0 .. layoutModes - 1 show and hide by `layout` ('S' shown, 'H' hidden,
    // '-' unchanged); the mode `layoutModes` changes nothing further; others are invalid.
    int layoutModes;
    const char* layout[kLayoutGroupCount];
    int channelMode[10];  // CHmode by mode; -1: left as it is
    float maxFAtOpening;
    const char* openTrace;
    bool hasGridSlider;                 // raw wave
    bool firstOpeningTakesWindowColor;  // raw wave
    bool selectXSavesMode;              // raw wave: selectX writes selectCHXX
    bool selectSavesMode;               // bar graph: select: and selectX2 write selectCHX
    bool viewChoiceWritesHandOver;      // raw wave: selectX2 writes setDemoNumberRawCB
    bool sendsCursorAndGrid;            // raw wave: opening sends setcursor: and setgrid:
    const char* closeTheWindowTrace;    // bar graph
    // The kinds' sources and scales.
    const NumberedWindowKind* numbered;  // null: one window of the kind at a time
    float (*gainFactor)(int channel);    // display gain g of channel 0..3 (another: 1)
    bool publishesGains;                 // the bar kinds' ticks write the views' display gains
    int (*fftPoints)();                  // FFT size readout and the raw span
    int (*sampleRate)();                 // rate readout, spans and the bar kinds' Hz per bin
    float spanTop;                       // the bar span reads (spanTop - WX) × rate / 2
    float spanClamp;                     // the span value kept at most this (0: no limit)
    float tickGainFactor;                // the tick's value scale takes this × the gain
    GraphReadoutSet readoutSet;
    double* frameRate;            // the views' rate, shown divided by the open windows
    int openingBelowMonitor;      // > 0: opens at the sound monitor's origin less this in y
    bool holdsAnalysisWhileOpening;  // stopWindFunction while the window builds itself
    bool logScale;                   // LOGpowerONed pins the height and logs the levels
    bool followsDeviceConfig;        // a one-channel device shows oneChannelMode
    bool showsBothTracesAfterOpening;  // the layout of mode 0 whatever the stored mode
};
extern const GraphWindowProfile kGraphWindowProfiles[kGraphKinds];

// The display-gain factor of gain index 0..8 (10 .. 0.1); another index gives 1.
float displayGainFactor(int index);
// The EEG channels' and the sound kinds' display gains of channel 0..3.
float eegChannelGainFactor(int channel);
float soundChannelGainFactor(int channel);

// [controller] ----------------------------------------------------------------------------

class GraphWindowController {
  public:
    GraphWindowController(const GraphWindowProfile& profile, bool shared);
    virtual ~GraphWindowController();
    GraphWindowController(const GraphWindowController&) = delete;
    GraphWindowController& operator=(const GraphWindowController&) = delete;

    const GraphWindowProfile& profile() const { return *profile_; }
    bool isShared() const { return shared_; }

    // Outlets (null on the shared instance and where a window leaves them out).
    std::unique_ptr<platform::Window> window;
    platform::PopUpButton* popup = nullptr;   // channel popup: the display mode
    platform::PopUpButton* popup2 = nullptr;  // view popup: the view choice
    GraphView* aView = nullptr;               // normal view
    GraphView* bView = nullptr;               // full view
    platform::Button* cursorON = nullptr;
    platform::Button* gridON = nullptr;
    platform::ColorWell *lineColorWell = nullptr, *backgroundColorWell = nullptr, *cursorColorWell = nullptr,
                        *gridColorWell = nullptr;
    platform::Matrix *colorStyleMatrix = nullptr, *lineStyleMatrix = nullptr;
    platform::Slider *HSlider = nullptr, *WSlider = nullptr, *VSlider = nullptr, *V2Slider = nullptr,
                     *FSlider = nullptr, *gridSlider = nullptr;
    platform::View *currentVXField = nullptr, *currentV2Field = nullptr, *currentV2XField = nullptr,
                   *BackField = nullptr;
    platform::TextField* captions[kReadoutCount] = {};
    platform::TextField* values[kReadoutCount] = {};
    std::vector<platform::View*> layoutGroups[kLayoutGroupCount];

    // Instance state.
    float maxFX = 0, currentFX = 0, maxVX = 0, currentVX = 0;
    float HX = 0;  // amplitude / height slider value (RawwaveHX, DBarHX)
    float WX = 0;  // time / frequency-range slider value (RawwaveWX, DBarWX)
    int CHmode = 0;
    int selectXX = 0;
    int popupselectX = 0;
    int viewA = 0;
    int AlphaAnime = 0;
    int alphaZ = 0;

    // The current view: the full view while viewA is 1.
    GraphView* currentView() const { return viewA == 1 ? bView : aView; }

    // The opening: run by the builder once the window and its controls exist.
    void awakeFromNib();

    // What other subsystems send to the shared instance.
    void setWframe(platform::Rect frame);
    void setWindowAlphaValue(float alpha);
    float windowAlphaValue() const;
    void setWindowColorValue();
    void setViewMode(int mode) { profile_->globals->viewChoice[slot()] = mode; }
    int getViewMode() const { return profile_->globals->viewChoice[slot()]; }

    // Numbered kinds: the window's number now (1 for a window the list does not hold, and
    // for the shared instance); 0 in the one-window kinds.
    int slot() const;
    // The number field and the title, from the window's place now.
    int MainGraphNumber = 0;
    std::string displayWindowName() const;
    void retitle();
    void windowDidBecomeMain();
    void setBackgroundColorWellA(platform::Color c);
    void setDemoNumberAtoC(int mode);
    void setDemoNumberBtoC(int choice);

    // Actions of the window's controls (sender: the control).
    void select(platform::Control* sender);
    void runAgain(platform::Control* sender) { select(sender); }
    void select2(platform::Control* sender);
    void changeHSlider(platform::Control* sender);
    void changeWSlider(platform::Control* sender);
    void changeVSlider(platform::Control* sender);
    void changeFSlider(platform::Control* sender);
    void changegridSlider(platform::Control* sender);
    void changeColorStyleType(platform::Control* sender);
    void changeLineStyleType(platform::Control* sender);
    void changecursor(platform::Control* sender);
    void changegrid(platform::Control* sender);
    void changeLineColor(platform::Control* sender);
    void changeBackgroundColor(platform::Control* sender);
    void changeCursorColor(platform::Control* sender);
    void changegridColor(platform::Control* sender);

    // What the controller sends itself.
    void selectX(int mode);
    void selectX2(int choice);
    void setDemoNumberA(int mode);
    void setDemoNumberB(int choice);
    void setGainValue(float value);  // setWRawGainValue / setWBarGainValue
    void setSpanValue(float value);  // setWRawTimeValue / setWBarFrequencyValue
    // 1 / the display gain of channel 0..3.
    float channelGain(int channel) const;
    void timerStamp(int position);
    void timerUpdate();

    // The window.
    void showTheWindow(platform::Window* w);
    void windowDidMove();
    void windowDidResize();
    void windowWillClose();
    void closeXWindow();
    void closeTheWindow(platform::Window* w);

    // Lays the views out for the window's size (set by the window's builder).
    std::function<void()> layoutViews;

    // Restarts the 0.01 s timer (tests that reset the main run loop).
    void scheduleTimer();
    // The shared instance with nothing pending: its timer rests.
    bool idleWithoutWindow() const;

  private:
    void setReadout(GraphReadout r, const std::string& text);
    void setReadout(GraphReadout r, float value);
    void setReadout(GraphReadout r, int value);
    void showViews();
    void gridSliderPerView();
    void pushToView(GraphView* view, bool styleZero);
    void setViewSlots(int n);
    void applyLayout(int mode);
    float valueScale(float g) const;
    void updateValueScale(float g);
    void updateSpanScale();
    void alphaStep();
    bool tickHandOver(int* value, int* count, int* flag, void (GraphWindowController::*apply)(int));
    void applyWindowColor(int);
    void setWindowAlpha(double alpha);
    void teardown();
    void readoutsOfKind();

    const GraphWindowProfile* profile_;
    bool shared_;
    std::shared_ptr<platform::Timer> timer_;
    bool observing_ = false;
};

// Open window controllers of a kind, and the builders' place to keep a new one. A closed
// window's controller goes at the next turn of the main run loop.
std::vector<GraphWindowController*> openGraphControllers(GraphKind kind);
GraphWindowController& keepGraphController(std::unique_ptr<GraphWindowController> controller);
void releaseGraphController(GraphWindowController* controller);
