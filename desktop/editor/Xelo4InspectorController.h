#pragma once
// The inspector: where a rectangle on a channel page of a brain note becomes a brain state.
// Every drawing pass of a canvas hands each graphic's bounds here; the mapping turns them
// into frequency, level and time-scale limits (13.8 points per Hz right of x 36, 11.1 per
// level unit up from y 300, 15.7 per time unit up from y 540), decides validity, numbers the
// valid rectangles BS1..BS8 from the back and commits them into `brainSWX`. The Set button
// commits the working limits into the state and record chosen in the pop-ups; typed limits
// move the selected rectangle. Main thread only.
#include <array>
#include <functional>
#include <memory>

#include "desktop/brainstate/globals.h"
#include "desktop/document/graphic.h"
#include "desktop/switch-panel/globals.h"  // brainSWZ, the working record shared with the switch panel
#include "platform/appkit/controls.h"
#include "platform/appkit/window.h"

class Xelo4Graphic;
class Xelo4GraphicView;

// The working limits: frequency (Hz), level (µV, or coherence 0..10 for a pair), the time
// scale's frequency and time limits. Every mapping overwrites them; both commits read them.
extern float FL, FH, PL, PH, FTL, FTH, TL, TH;
// The channel switch's saved copy of the records; commits take epoch codes from it.
extern BrainSWWord brainSWXX[bsw::Rows][bsw::RowWords];
// The state chosen in the brain-state pop-up (0..7).
extern int BrainSWCH;
// Per back index (place from the back of the drawing): valid brain state of the last mapping,
// and the slot given to it.
inline constexpr int kInspectorGraphics = 1024;
extern int BSCHXZ[kInspectorGraphics];
extern int BSCHXY[kInspectorGraphics];
// Back index of the last valid rectangle mapped; -1 until one is (so a lone back-most one is
// committed too).
extern int BSCHXXX;

// The eight threshold fields as the display mapping shows them.
struct InspectorThresholdFields {
    float FL = 0, PL = 0, FH = 0, PH = 0;  // PL and PH ×10 for a pair
    bool limitsEnabled = false;
    float FTL = 0, TL = 0, FTH = 0, TH = 0;
    bool timeEnabled = false;
};

class Xelo4InspectorController {
  public:
    static Xelo4InspectorController& sharedInspectorController();

    // ---- mapping and commits --------------------------------------------------------------
    // The mapping of one graphic (back index g) into record ch: limits, validity, numbering,
    // automatic commit.
    void setBrainSWrect(const GraphicRect& r, int g, int ch);
    // The display form for a single selected graphic: limits as the fields show them.
    InspectorThresholdFields setBrainSWrectA(const GraphicRect& r, int g, int ch);
    // Commits the working limits into slot s of record ch (the automatic commit).
    void setSetBSX(int s, int ch);
    // Commits the working limits into slot BrainSWCH of record TargetBrainCH (the Set button).
    void setSetBS(int unused);
    void setSetBSAction(platform::Control* sender);
    void setBrainSWCH(int n);
    void setTargetBrainCH(int n);
    void setBrainSWMode(int) {}
    // Every display mode above 1 of record TargetBrainCH (of the one slot of back index g in
    // record ch) becomes 1.
    void setOffFlashBSdisplay();
    void setOffFlashBSAdisplay(int g, int ch);
    void setAutoIncBSCH(int value) { AutoIncBSCHSW = value; }

    // ---- typed limits ------------------------------------------------------------------------
    // Levels and frequencies as typed (pair levels ×10): the selected rectangle of the
    // inspected canvas moves to them by the inverse mapping, one "Set Bounds" step. With no
    // single selection, box 8 - numZ of the front note moves by script, but only when the
    // note holds exactly eight rectangles (another box would move otherwise).
    void typedLimits(float fl, float pl, float fh, float ph);
    // The time scale's limits as typed: x from FTL/FTH, y on the time scale.
    void typedTimeLimits(float ftl, float tl, float fth, float th);

    // ---- the panel ("Inspector", inspector_panel.cpp) -------------------------------------------
    platform::Window* window();
    bool isWindowLoaded() const { return window_ != nullptr; }
    void showWindow(platform::Control* sender);
    void windowDidLoad();
    void setMainWindow(platform::Window* window);
    // The refresh of the panel from the inspected canvas's selection (pending updates only).
    void windowDidUpdate();
    void fillCheckboxAction(platform::Control* sender);
    void fillColorWellAction(platform::Control* sender);
    void lineCheckboxAction(platform::Control* sender);
    void lineColorWellAction(platform::Control* sender);
    void lineWidthSliderAction(platform::Control* sender);
    void lineWidthTextFieldAction(platform::Control* sender);
    void dimensionTextFieldAction(platform::Control* sender);
    void FPTextFieldAction(platform::Control* sender);
    void FTTextFieldAction(platform::Control* sender);
    void selectBrainSWModepopup(platform::Control* sender);
    void selectTargetBrainCHpopup(platform::Control* sender);
    void selectBrainSWCHpopup(platform::Control* sender);
    void AutoIncBSCH(platform::Control* sender);
    // The panel's content size by code: 0 small, 1 with the thresholds, 2 whole.
    static void setTheXWindow(platform::Window* window, int code);

    platform::CheckBox *fillCheckbox = nullptr, *lineCheckbox = nullptr, *AutoIncBSCHCheckbox = nullptr;
    platform::ColorWell *fillColorWell = nullptr, *lineColorWell = nullptr;
    platform::Slider* lineWidthSlider = nullptr;
    platform::TextField *lineWidthTextField = nullptr, *xTextField = nullptr, *yTextField = nullptr,
                        *widthTextField = nullptr, *heightTextField = nullptr;
    platform::TextField *FLTextField = nullptr, *PLTextField = nullptr, *FHTextField = nullptr,
                        *PHTextField = nullptr, *FTLTextField = nullptr, *TLTextField = nullptr,
                        *FTHTextField = nullptr, *THTextField = nullptr;
    platform::PopUpButton* BrainSWModepopup = nullptr;
    platform::Button* SetBS = nullptr;
    std::unique_ptr<platform::Window> window_;
    bool needsUpdate = false;

    // The canvas of the current main brain-note window; none when another window is main.
    Xelo4GraphicView* inspectingGraphicView = nullptr;
    // The two pop-ups of the panel (none until it is built): they follow the commits and the
    // canvas's selection.
    platform::PopUpButton* TargetBrainCHpopup = nullptr;
    platform::PopUpButton* BrainSWCHpopup = nullptr;
    int AutoIncBSCHSW = 1;
    int BSCHX = 0;
    int XeloCHX = 0;

  private:
    Xelo4InspectorController();
    void commit(int s, int ch, bool automatic);
    void markNeedsUpdate();
    void forEachSelected(const char* undoName, const std::function<void(Xelo4Graphic&)>& fn);
};
