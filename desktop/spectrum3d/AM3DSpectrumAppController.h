#pragma once
// The 3D waterfall window controller: the 3D twin of the 2D waterfall window's controller.
// What the two share (tick steps, popups, readouts, start frequency, window) is in
// desktop/spectrum2d/waterfall_window.h with the 3D row of its profile; here is what only
// the 3D window has: the display popup of 14 selections, the brain-state show buttons,
// twelve element boxes over `displayModeX`, view-angle and rotation sliders with the
// pointer's move modes, draw and texture groups, texture loading, the brain-note source
// handlers. Two kinds share it, their differences a row of `WaterfallBSKind`: the
// "WaterfallBS Window" over the EEG brain states (interface "AM3DSpectrum"; the windowless
// shared instance carries what other subsystems send and is also the 3D view's controls)
// and the sound one over the sound brain states (interface "AM3DSpectrumSound"), each with
// its own model, count tables, open count and window globals. Main thread only.
//
// Sections: [globals] [controller: shared instance, requests, selection, show buttons,
//           elements, move modes, actions, texture loading, tick, window, outlets]
#include <atomic>
#include <memory>
#include <optional>
#include <string>

#include "desktop/document/window_state.h"
#include "desktop/spectrum2d/waterfall_window.h"
#include "desktop/spectrum3d/globals.h"
#include "desktop/spectrum3d/view_controls.h"
#include "platform/appkit/appkit.h"
#include "platform/foundation/plist.h"

class AM3DSpectrum;
class AM3DSpectrumGLView;

// ---- [globals] --------------------------------------------------------------------------------
extern int viewA3DXX;          // view to restore at the next first opening (1 full view)
extern int viewA3DX;           // active view kept across a texture reload
extern int reloadTexture;      // 10 closed for a reload, 2 reopened (one tick pending), 0 idle
extern int setWframeCotrol3D;  // 1: AM3DSpectrumX is the frame for the next opening
extern WindowFrame AM3DSpectrumX;
extern float delta3D;                            // step of the alpha animation [0.01]
extern std::optional<platform::Color> bkColorD;  // background colour for the next opening ...
extern int needUpdateColorD;                     // ... while this is 1
extern int windowColor3DDidChanged;              // the next opened window takes the brain-note colour
extern int setDemoNumber3DBSCA, setDemoNumber3DBSACount, setDemoNumber3DBSCADidChanged;  // selection request
extern int setDemoNumber3DBSCB, setDemoNumber3DBSBCount, setDemoNumber3DBSCBDidChanged;  // view request
extern int ColorGainBSMixSliderXUp, ColorOffsetBSMixSliderXUp;
// The image browser's request flags (a texture load for the 3D window, its texture set).
extern int LoadTextuerF, MaxTextureDN;

// The element check boxes: column of `displayModeX`, identifier (the setter's name), title.
struct WaterfallBSElement {
    const char* setter;
    const char* title;
};
extern const WaterfallBSElement kWaterfallBSElements[kDisplayElements3D];

// The display popup's default items (also four channels) and those of configurations 0..2.
extern const std::vector<std::string> kWaterfallBSSources;
extern const std::vector<std::string> kWaterfallBSSourcesByConfig[3];

// The sound window's open count and shown flag (the EEG window's are Open3DWaterFallBS and
// ShowWindow3DWaterFallBS).
extern int soundWaterfallBSOpen;
extern std::atomic<int> soundWaterfallBSShown;
inline constexpr const char* kSoundWaterfallBSTitle = "RerizEreri WaterFallBS Window";
// The sound window's source popup: the sound inputs at the places of the EEG selections
// that show the same sources (0 both and their coherence, 2 L, 3 R, 6 the coherence).
extern const std::vector<std::string> kSoundWaterfallBSSources;

// What a kind of 3D window differs in.
struct WaterfallBSKind {
    const char* title;
    const WaterfallProfile& profile;
    AM3DSpectrum& (*model)();
    std::atomic<int>* shown;   // non-zero while a window of the kind is shown
    int* selection;            // the source selection a first window opens with
    const std::vector<std::string>& sources;
    // The lists by channel configuration; null: the device's configuration does not apply.
    const std::vector<std::string> (*sourcesByConfig)[3];
    // Its sources are the rows of the EEG brain-state table: the show buttons follow the
    // table's display flags and the brain-note source notifications, the 64-band box and
    // the texture loading are offered.
    bool eegStates;
};
// Kind 0 the EEG window, 1 the sound window.
const WaterfallBSKind& waterfallBSKind(int k);

class AM3DSpectrumAppController : public WaterfallWindowController, public WaterfallBSControls {
  public:
    // init: starts the 1/30 s tick.
    explicit AM3DSpectrumAppController(const WaterfallBSKind& kind = waterfallBSKind(0));
    const WaterfallBSKind& kind() const { return kind_; }

    // ---- shared instance and requests from other subsystems ----
    static AM3DSpectrumAppController& sharedAM3DSpectrumAppController();
    void setWindowColorValue(int);
    void setViewMode(int mode) { viewA3DXX = mode; }
    void setDemoNumberAto3DBSC(int n) override { requestSelection(n); }
    void setDemoNumberBto3DBSC(int n) override { requestView(n); }
    void setBackgroundColorWellA(platform::Color c) override {
        WaterfallWindowController::setBackgroundColorWellA(c);
    }
    void setElementColumn(int column, int state) override { setElement(column, state); }

    // ---- selection ----
    void select(platform::Control* sender);
    void selectX(int a);
    void selectX3(int t);
    void setBSButtonFromBSarray();
    void setshowDisplayall(int row);

    // ---- brain-state show buttons ----
    void setshowBS(int n, int v);  // n 1..8
    void setshowBSall(int v);
    void setshowBSinfo(int v);
    void setAllBSButton(int row);
    // Brain-note source handler of source row r (0..9): acts only while the popup shows it.
    void didchangeSelectBrainNote(int row);

    // ---- elements ----
    // The setter of column k: box state, state field and the column through the active view.
    void setElement(int column, int state);
    int elementState(int column) const { return elementStates_[column]; }

    // ---- move modes ----
    void MoveModeX(platform::Control* sender);
    void SetMoveModeXX(int m);
    void AutoStopX(platform::Control* sender);

    // ---- actions (sender may be null) ----
    void button(platform::Control* sender);
    void ViewX(platform::Control* sender);
    void imagePositionX(platform::Control* sender);
    void ViewShowBrainSWX(platform::Control* sender);
    void ViewShowMainX(platform::Control* sender);
    void viewSlider(platform::Control* sender);      // the six view-angle sliders
    void rotationSlider(platform::Control* sender);  // the four rotation sliders
    void AutoX(platform::Control* sender);           // the four automatic-rotation buttons (tags 0..3)
    void DrawModeX(platform::Control* sender);
    void TextureModeX(platform::Control* sender);
    void DrawSurfaceLineX(platform::Control* sender);
    void DrawLargeGridX(platform::Control* sender);
    void TextureEnvX(platform::Control* sender);
    void RunTextureX(platform::Control* sender);
    void RunbyBrainswX(platform::Control* sender);
    void colourSlider(platform::Control* sender);  // colour-value and texture sliders
    void ResetPositionX(platform::Control* sender);
    void changeBackgroundColor(platform::Control* sender);
    void showButton(platform::Control* sender);     // any brain-state show button
    void elementAction(platform::Control* sender);  // any element box

    // ---- texture loading ----
    void LoadTextuerX(platform::Control* sender);
    void setMaxTextuerSlider(int n);

    // ---- tick and window ----
    void timerUpdateX() override;
    bool restsWithoutWindow() const override;
    AM3DSpectrumGLView* currentView() const { return viewA3D ? _gl3View : _glView; }
    void awakeFromNib();
    void windowWillClose();

    // ---- outlets of the 3D window (the shared ones are in WaterfallWindowController) ----
    AM3DSpectrumGLView* _glView = nullptr;
    AM3DSpectrumGLView* _gl3View = nullptr;
    platform::TextField* displayHereTextureNumber = nullptr;
    platform::Matrix *DrawModeXMatrix = nullptr, *TextureModeXMatrix = nullptr, *MoveModeXMatrix = nullptr;
    platform::Slider *setViewAngleXX = nullptr, *setViewAngleXX1 = nullptr, *setViewAngleXX2 = nullptr,
                     *setViewModeXX = nullptr, *setViewAngleHXX = nullptr, *setViewAngleLXX = nullptr;
    platform::Slider *setRotateSpeedUpXX = nullptr, *setRotateSpeedDownXX = nullptr,
                     *setRotateSpeedLeftXX = nullptr, *setRotateSpeedRightXX = nullptr;
    platform::Slider *setPColorXX = nullptr, *setFColorXX = nullptr, *setColorMapXX = nullptr,
                     *setDynamicTextureXX = nullptr;
    // setshowBSall, setshowBS1 .. setshowBS8, setshowBSinfo.
    platform::Button* showButtons[10] = {};
    platform::Button* elementBoxes[kDisplayElements3D] = {};
    platform::TextField *AutoRotateField = nullptr, *BSsizeField = nullptr, *BSLVField = nullptr,
                        *BSHVField = nullptr, *BSLFField = nullptr, *BSHFField = nullptr;
    platform::TextField *TopField = nullptr, *MiddleField = nullptr, *BottomField = nullptr;

    int setshowBSallX = 0;
    int setshowBSX[8] = {};  // setshowBS1X .. setshowBS8X
    int maxImageNXopen = 1;
    int maxImageNZ = 0;
    int popup3selectX = 0;
    int viewA3D = 0;
    int& AlphaAnime3D = AlphaAnime;
    int MoveState = 0;

  protected:
    void setDemoNumberA(int n) override;
    void setDemoNumberB(int n) override;
    void chooseView(int n) override;
    void takeWindowColour() override;
    void setSpeed(int index) override;
    void setStartBand(int band) override;

  private:
    const WaterfallBSKind& kind_;
    void showCurrentView();
    void redraw();
    int elementStates_[kDisplayElements3D] = {};  // setFrequencylineX .. setFFTflatPowerX
    long lastFrames_ = -1;                        // the active view's frames at the last tick
};

// The settings group "Xelo4DisplayBS": row 0 the count 13, rows 1..12 the rows of
// `displayModeX`, 12 elements each.
std::optional<std::string> getXelo4DisplayBS(int row, int setup);
void putXelo4DisplayBS(const platform::PlistValue& document);

// Registers the interfaces "AM3DSpectrum" and "AM3DSpectrumSound", the settings group
// "Xelo4DisplayBS" and the document, launch and start-up hooks of the 3D waterfall.
void registerWaterfall3D();
// The controller of a sound window: the same controller with the sound row.
class AM3DSpectrumSoundAppController final : public AM3DSpectrumAppController {
  public:
    AM3DSpectrumSoundAppController() : AM3DSpectrumAppController(waterfallBSKind(1)) {}
};

// Open 3D waterfall windows, EEG and sound, oldest first (tests).
size_t openWaterfallBSWindowCount();
AM3DSpectrumAppController* openWaterfallBSWindow(size_t index);
size_t openSoundWaterfallBSWindowCount();
AM3DSpectrumAppController* openSoundWaterfallBSWindow(size_t index);
