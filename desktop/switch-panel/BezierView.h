#pragma once
// The brain-state switch panel (interface "MainMenuBezierPath"): one row of the brain-state
// table edited at a time with the eight states' live levels, a 0.3 s tick that turns the
// levels of all ten rows into player commands and spoken alerts, the window's life and the
// speech windows beside it, and a small drawing area. Main thread only.
//
// The sound switch window (BezierViewSound, desktop/sound-displays) is the same panel over
// the sound brain-state table: what tells the two apart is a BezierProfile, a table of
// the tables, globals, texts and the few behaviours that differ, which every operation
// below reads instead of naming the EEG side's globals.
//
// The eight states share one implementation indexed by state (1..8) and limit; the
// numbered names (setPL1Slider .. setFH8Slider, setBS1 .. setBS8C, ...) are thin entry
// points generated below.
//
// Sections: [table and live levels] BezierView_table.cpp, [tick and actions]
//           BezierView_actions.cpp, [window, speech windows, drawing] BezierView_window.cpp,
//           [interface] BezierView_interface.cpp
#include <atomic>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "desktop/brainstate/globals.h"
#include "platform/appkit/controls.h"
#include "platform/foundation/runloop.h"
#include "platform/quartz/canvas2d.h"

namespace platform {
class Window;
}

// The four limits of a state, in the order of their word groups in a table row.
enum class BSLimit { PL, PH, FL, FH };
inline constexpr int kBSLimits = 4;
inline constexpr int kBSStates = 8;

// The controls of one state (letters a..h and numbers 1..8 of the outlet names).
struct BSStateControls {
    platform::Slider* limitSlider[kBSLimits] = {};       // PLaSlider, PHaSlider, FLaSlider, FHaSlider
    platform::TextField* limitField[kBSLimits] = {};     // PL1Field, PH1Field, FL1Field, FH1Field
    platform::PopUpButton* actionPopup = nullptr;        // BS1popup
    platform::PopUpButton* countPopup = nullptr;         // BS1Cpopup
    platform::Slider* warningSlider = nullptr;           // BS1Slider
    platform::TextField* warningField = nullptr;         // BS1Mfield
    platform::LevelIndicator* levelIndicator = nullptr;  // BScountLevel1
    platform::TextField* liveField = nullptr;            // BS1field
};

// The shape the drawing area strokes, with the style it carries.
struct BezierPath {
    enum class Shape { none, rect, oval, arc, line };
    Shape shape = Shape::none;
    platform::Rect rect;                                  // rect, oval
    double radius = 0, startDegrees = 0, endDegrees = 0;  // arc about the origin
    platform::Point from, to;                             // line
    platform::LineCap cap = platform::LineCap::Butt;
    std::vector<double> dash;
    double lineWidth = 1;
    friend bool operator==(const BezierPath&, const BezierPath&) = default;
    void addTo(platform::Canvas2D& canvas) const;
};

// The outside player commands, in the order of their gates.
enum class PlayerCommand { play, pause, nextTrack, previousTrack, backTrack };
inline constexpr int kPlayerGates = 5;

// The script of a player command: for iTunes (player choice 0) and for the other player,
// with the ticks it is held (null: the gate holds until another command has run). An
// ungated command (previous and back track) is always sent and opens every gate.
struct BezierPlayerScript {
    const char* console;  // printed when it runs (null: nothing)
    const char* iTunes;
    const char* other;
    int* held;
    bool gated;
};

class BezierView;

// The differences between the EEG switch panel and the sound switch window. Pointers to
// globals name the family's own; a null pointer is a feature the family lacks.
struct BezierProfile {
    // The interface, the window's title and the view class the interface makes.
    const char* interfaceName;
    const char* title;
    std::unique_ptr<BezierView> (*makeView)(platform::Rect frame);

    // [table] Row r (0..9) of the table, the working row (word 0 = the row shown), the word
    // groups of a row and the eight warning levels of a row.
    BrainSWWord* (*row)(int r);
    BrainSWWord* working;
    int rowWords;
    int modeGroup;
    int countGroup;  // per-state count codes; -1: none (no count pop-ups)
    int limitGroups[kBSLimits];
    Relaxed<float>* (*warnings)(int r);
    // The count record whose first word is the live level of state n (1..8) of a row.
    BSCountRecord& (*liveRecord)(int row, int n);
    // One brain-state step of a row.
    void (*step)(int row);
    // The row pop-up's items (item index = row).
    std::vector<std::string> (*rowItems)();
    std::atomic<int>* targetRow;
    const char* rowTrace;  // printf format of the row chosen (null: none)
    // The table part of a row default (limits, warnings, the working copy) and of the
    // whole-table default.
    void (*defaultRow)(int row);
    void (*defaultAll)(BezierView& view);
    // Set by every reload; while 0 the window's wake defaults the table (null: never).
    int* didReload;

    // [ranges] Pop-up tables with the values of an index past them.
    std::span<const float> levelMaximums;
    float levelFallback;
    std::span<const float> frequencyMaximums;
    float frequencyFallback;
    std::span<const int> countResolutions;
    int countFallback;
    float *levelMin, *levelMax, *levelMaxChannel, *levelMaxCoherence, *frequencyMin, *frequencyMax;
    int *levelSave, *frequencySave, *countSave, *offsetSave;
    std::atomic<int>* countMax;
    std::atomic<int>* normaliseSwitch;
    // Factor 64 / count of published levels while normalising (null: levels are normalised
    // where they are counted); the level indicators then run up to the count resolution.
    std::atomic<float>* normaliser;
    std::atomic<float>* offset;
    // A reload applies the saved count resolution again.
    bool reloadAppliesCount;
    // Applying the slider ranges also shows every warning level in its slider and field;
    // otherwise a reload puts the levels in the sliders only.
    bool rangesShowWarnings;

    // [window]
    int* thisIsMain;
    unsigned char* needsUpdate;
    float* bounds;  // last frame of the window (x, y, width, height)
    int* screenWidth;
    int* windowOpen;  // 1 while a window is open (null: not kept)
    const char *screenTrace, *levelSaveTrace, *frequencySaveTrace;
    // Places the window when it wakes (null: centred on the screen).
    void (*place)(platform::Window& window);
    const char* closeNotification;  // closes the window (null: none)
    // The analysis stays held from the wake to the first tick (else released at the wake's end).
    bool analysisHeldUntilTick;
    // The EEG panel's links to the brain note and the 3D view: boxes follow the limits, the
    // warning slider stands in for a code-0 live value, edits and steps are announced.
    bool brainNoteLinks;

    // [speech] Notification names, open flags and speaking flags by state (index 1..8),
    // the interfaces "MainMenuSpeechBS<n><suffix>", the trace after the opening and the
    // speech windows' title before the number.
    const char* const* startSpeakingNames;
    int* speechWindowOpen;
    std::atomic<int>* speaking;
    const char* speechSuffix;
    const char* speechTrace;
    const char* speechWindowTitle;

    // [player] Play, pause and next track; the player choice (null: iTunes only) and the
    // threshold of the codes that act "when max".
    const BezierPlayerScript* playerScripts;
    int* playerChoice;
    float (*maxLevel)();
    // The commands playerScripts holds, in PlayerCommand order (play, pause, next track and
    // maybe previous and back track).
    int playerScriptCount = 3;
    // The console line is printed on every call of a command, sent or held (else only when
    // the text is sent).
    bool consoleOnEveryCall = false;

    // [rules] The codes and warning levels of the row the panel shows act on the levels of
    // all ten rows (else each row acts by its own).
    bool actsByShownRow = false;
    // A warning slider on a code-0 state also writes the live level (the EEG panel's link).
    bool warningSliderDrivesLevel = false;
};

// The EEG switch panel of the main build, and the one a build's edition chose (the sound
// instances act by the shown row, command iTunes only and re-arm a gate only by another
// command). Null puts the main build's back.
const BezierProfile& mainEEGBezierProfile();
void setEEGBezierProfile(const BezierProfile* profile);

// The EEG switch panel's profile.
const BezierProfile& eegBezierProfile();

class BezierView : public platform::QuartzView {
  public:
    explicit BezierView(platform::Rect frame = {}, const BezierProfile& profile = eegBezierProfile());
    ~BezierView() override;
    const BezierProfile& profile() const { return *profile_; }

    // The process-wide instance without a window; other subsystems send it reloads.
    static BezierView& sharedBezierView();

    // ---- [table and live levels] ----
    void setBrainChannel(int row);
    void selectBrainChannelpopup(platform::Control* sender);
    void setReloadSW(int unused);
    void reloadSW(platform::Control* sender);
    void BSwindowUpdateX();
    void setSlider();
    void didchangeBSfromBrainNote();
    void ReloadSWfromInspector(platform::Control* sender);
    void SetReloadSWfromInspector(int unused);
    void DefaultThisChannel(platform::Control* sender);
    void SetDefaultThisChannel(int unused);
    void DefaultAllChannel(platform::Control* sender);
    void SetDefaultAllChannel(int unused);

    // One implementation per family; `n` is the state 1..8.
    void limitSliderMoved(BSLimit limit, int n, platform::Control* slider);
    void setLimitX(BSLimit limit, int n, float value);
    void warningSliderMoved(int n, platform::Control* slider);
    void setWarningX(int n, float value);
    void setActionCode(int n, int code);
    void setCountCode(int n, int index);

    void selectBSMAxTotalCountpopup(platform::Control* sender);
    void setBSMAxTotalCount(int index);
    void selectPeakAVCoherenceBandOffsetpopup(platform::Control* sender);
    void setPeakAVCoherenceBandOffset(int index);
    void selectBSMaxVsliderpopup(platform::Control* sender);
    void setBSMaxVslider(int index);
    void selectBSMaxFXsliderpopup(platform::Control* sender);
    void setBSMaxFsliderpopup(int index);
    void TotalCountNormalizeSW(platform::Control* sender);
    void setTotalCountNormalizeSW(int value);

    void sendTextFrequencyField(platform::Control* sender);
    void sendTextLevelField(platform::Control* sender);

    void updateWaterfallBSGraph();
    void setNoneBrainNote();

    // ---- [tick and actions] ----
    void timerUpdate();
    void setLevelIndicator();
    void clearSetiTunes();
    void PlayiTune(int choice) { playerCommand(PlayerCommand::play, choice); }
    void PauseiTune(int choice) { playerCommand(PlayerCommand::pause, choice); }
    void NextTrackiTune(int choice) { playerCommand(PlayerCommand::nextTrack, choice); }
    void PreviousTrackiTune(int choice) { playerCommand(PlayerCommand::previousTrack, choice); }
    void BackTrackiTune(int choice) { playerCommand(PlayerCommand::backTrack, choice); }
    void playerCommand(PlayerCommand command, int choice);
    void startSpeakingRequest(int n, float threshold, float value);
    void AppModeSW(platform::Control* sender);
    void SetApp(int value);

    // ---- [window, speech windows, drawing] ----
    void awakeFromNib();
    void showTheWindow(platform::Window* window);
    void showBSWindow();
    void setTheXWindow(platform::Window* window, int sw);
    void putMainScreenWidth(int width);
    int getMainScreenWidth() const;
    void windowDidMove();
    void windowDidResize();
    void windowWillClose();
    void windowDidBecomeKey();
    void windowDidBecomeMain();
    void windowDidUpdate();
    void BSMixerWindowX();
    void closeXWindow();
    void closeTheWindow(platform::Window* window);
    void OpenSpeech(platform::Control* sender);
    void SetOpenSpeech(int unused);
    void RePositionSpeech(platform::Control* sender);
    void SetRePositionSpeech(int unused);

    void setLineColor(platform::Color color);
    void setFillColor(platform::Color color);
    void setBackgroundColor(platform::Color color);
    void setPath(const BezierPath& path);
    void setLineWidth(float width);
    void setAngle(float degrees);
    void setZoom(float zoom);
    void changeLineColor(platform::Control* well);
    void changeFillColor(platform::Control* well);
    void changeBackgroundColor(platform::Control* well);
    void changeLineWidth(platform::Control* slider);
    void changeAngleSlider(platform::Control* slider);
    void changeZoomSlider(platform::Control* slider);
    void setPathType(platform::Control* matrix);
    void setCapStyle(platform::Control* matrix);
    void setFilled(platform::Control* box);
    void changeLineType(platform::Control* matrix);
    platform::TextField* angleField() const { return displayHere; }
    platform::TextField* zoomField() const { return displayzoomHere; }
    platform::TextField* LineWidthField() const { return displayLineWidthHere; }

    void drawRect(platform::Canvas2D& canvas, platform::Rect dirty) override;
    bool renderContent(platform::ImageRGBA& out) override;
    // The drawing coordinates: they stay when a zoom changes the frame.
    platform::Rect drawingBounds() const { return {{0, 0}, boundsSize_}; }
    void setBoundsSize(platform::Size size) { boundsSize_ = size; }

    // ---- numbered entry points ----
#define XELO_BEZIER_STATE(n)                                                               \
    void setPL##n##Slider(platform::Control* s) { limitSliderMoved(BSLimit::PL, n, s); }   \
    void setPH##n##Slider(platform::Control* s) { limitSliderMoved(BSLimit::PH, n, s); }   \
    void setFL##n##Slider(platform::Control* s) { limitSliderMoved(BSLimit::FL, n, s); }   \
    void setFH##n##Slider(platform::Control* s) { limitSliderMoved(BSLimit::FH, n, s); }   \
    void setPL##n##SliderX(float v) { setLimitX(BSLimit::PL, n, v); }                      \
    void setPH##n##SliderX(float v) { setLimitX(BSLimit::PH, n, v); }                      \
    void setFL##n##SliderX(float v) { setLimitX(BSLimit::FL, n, v); }                      \
    void setFH##n##SliderX(float v) { setLimitX(BSLimit::FH, n, v); }                      \
    void setBS##n##Slider(platform::Control* s) { warningSliderMoved(n, s); }              \
    void setBS##n##SliderX(float v) { setWarningX(n, v); }                                 \
    void selectBS##n##popup(platform::Control* s) { setBS##n(s ? s->intValue() : 0); }     \
    void setBS##n(int code) { setActionCode(n, code); }                                    \
    void selectBS##n##Cpopup(platform::Control* s) { setBS##n##C(s ? s->intValue() : 0); } \
    void setBS##n##C(int index) { setCountCode(n, index); }                                \
    void StartSpeakingPrBS##n(float threshold, float value) { startSpeakingRequest(n, threshold, value); }
    XELO_BEZIER_STATE(1)
    XELO_BEZIER_STATE(2)
    XELO_BEZIER_STATE(3)
    XELO_BEZIER_STATE(4)
    XELO_BEZIER_STATE(5)
    XELO_BEZIER_STATE(6)
    XELO_BEZIER_STATE(7)
    XELO_BEZIER_STATE(8)
#undef XELO_BEZIER_STATE

    // ---- fields ----
    // Drawing state.
    platform::Color lineColor = platform::Color::black();
    platform::Color fillColor = platform::Color::white();
    platform::Color backgroundColor = platform::Color::white();
    BezierPath path;
    float lineWidth = 1, angle = 0, dashCount = 0;
    int pathType = 0, capStyle = 0;
    bool filled = false;
    float dashArray[3] = {0, 0, 0};

    // Outlets; all null in the shared instance.
    BezierView* owner = nullptr;
    platform::Window* BSWindow = nullptr;
    platform::Button *SetDefaultThisChannelButton = nullptr, *SetDefaultAllChannelButton = nullptr,
                     *SetReloadSWfromInspectorButton = nullptr;
    platform::TextField *displayHere = nullptr, *displayzoomHere = nullptr, *displayLineWidthHere = nullptr;
    platform::PopUpButton* BrainChannelpopup = nullptr;
    BSStateControls states[kBSStates];
    platform::ColorWell *lineColorWell = nullptr, *fillColorWell = nullptr, *backgroundColorWell = nullptr;
    platform::Slider *lineWidthSlider = nullptr, *angleSlider = nullptr, *zoomSlider = nullptr;
    platform::Matrix *pathTypeMatrix = nullptr, *capStyleMatrix = nullptr, *lineTypeMatrix = nullptr;
    platform::Button* filledBox = nullptr;
    platform::PopUpButton *BSMAxTotalCountpopup = nullptr, *PeakAVCoherenceBandOffsetpopup = nullptr,
                          *BSMaxVsliderpopup = nullptr, *BSMaxFsliderpopup = nullptr,
                          *BSMaxFXsliderpopup = nullptr;
    platform::Button *setTotalCountNormalizeSWBox = nullptr, *SetSpeech = nullptr,
                     *SetRePositionSpeechButton = nullptr, *setApp = nullptr;

    // The row being edited, 0..9.
    int BrainChannel = 0;
    // Last value set through each of the 32 limit setters (PL1Slider_value .. FH8Slider_value).
    float SliderValue[kBSLimits][kBSStates] = {};
    // Player gates: 1 while the command was sent and is held (PlayiTuneX, PauseiTuneX,
    // NextTrackiTuneX, PreviousTrackiTuneX, BackTrackiTuneX).
    int playerGate[kPlayerGates] = {};
    std::shared_ptr<platform::Timer> timer;

    // Whether the panel is torn down (its window closed).
    bool tornDown() const { return tornDown_; }

  private:
    BSStateControls* state(int n) { return n >= 1 && n <= kBSStates ? &states[n - 1] : nullptr; }
    void redraw() { setNeedsDisplay(); }
    void redrawOwner();
    void showLiveValues();
    void boxFollowsState(int n);
    void tearDown();
    void recordWindowFrame();

    BrainSWWord* row() const { return profile_->row(BrainChannel); }
    Relaxed<float>& warning(int n) const { return profile_->warnings(BrainChannel)[n - 1]; }
    int limitWord(BSLimit limit, int n) const {
        return profile_->limitGroups[static_cast<int>(limit)] + n - 1;
    }
    bool workingRow(int& row) const;

    const BezierProfile* profile_;
    platform::Size boundsSize_;
    bool tornDown_ = false;
};

// The word of a `brainSWX` row that holds a limit of state n (1..8).
int bsLimitWord(BSLimit limit, int n);
// Count resolution of pop-up index 0..11 (64 for any other index).
int bsCountResolution(int index);

// Registers the interface "MainMenuBezierPath" and the documents' reload. Main thread.
void registerSwitchPanelInterface();
// Registers the interface of a profile (its builder). Main thread.
void registerBezierInterface(const BezierProfile& profile);
// The panels of a profile open now (tests and the window list).
std::vector<BezierView*> openSwitchPanels(const BezierProfile& profile = eegBezierProfile());
