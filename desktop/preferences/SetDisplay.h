#pragma once
// The display pane: drawing switches, the bar graphs' grid and peak-hold marks and colours,
// the grid colours, the gain and offset of the spectrum colour ramps with their animation
// modes, peak, text and line modes, peak-mark sizes, material presets, the transparency of
// the display windows, the movie window's floating and the front raw-wave windows. Every
// setting is a process-wide value (desktop/display-kit/globals.h, and the few named there
// that live lower); the displays read them on their next redraw.
//
// The pane exists twice: the process-wide instance (sharedSetDisplay(), no controls and no
// colours) and the instance the interface "SetDisplay" makes. The families of settings
// are tables (SetDisplay.cpp); the specified setters are thin entry points over them.
//
// Files: SetDisplay.cpp           tables, setters, colours, transparency, loading
//        SetDisplay_interface.cpp the interface "SetDisplay" and its actions
//
// Main thread only.
#include <memory>
#include <optional>

#include "desktop/display-kit/globals.h"
#include "platform/appkit/controls.h"

class SubViewController;

// Notifications of the colour sliders (the 2D and 3D waterfalls redraw on them; the
// brain-state waterfall's WaterfallBSupdateNotification, which other windows post too, is
// in desktop/display-kit/globals.h).
extern const char* const WaterfallupdateNotification;  // "Waterfallupdate"

class SetDisplay {
  public:
    // The families, in the order the pane re-applies them.
    enum Switch {
        kDrawBothside,
        kDraw2DBothside,
        kRawwaveWindowing,
        kAutoGainRawData,
        kShowGrid2DBar,
        kShowPeakHold,
        kPeakHoldSize,
        kUsePeakHoldColor,
        kShowText,
        kShowPeakLine,
        kShowHorizontalLine,
        kShowTextBSMix,
        kAlwaysUpdateBS,
        kShowToFront,
        kSwitchCount
    };
    enum ValuePopup { kGridSize2DBar, kPeakHoldSize2DBar, kAutoGainRawwave, kPeakHoldMode, kValuePopupCount };
    enum SizePopup { kPeakSize, kBSPeakSize, kPeakWFSize, kSizePopupCount };
    enum MaterialPopup {
        kTopMaterial,
        kMaterial,
        kBSTopMaterial,
        kBSMaterial,
        kPeakWFMaterial,
        kMaterialPopupCount
    };
    enum ModeMatrix {
        kPeakMode,
        kBSPeakMode,
        kPeakWFMode,
        kFqTextMode,
        kBSFqTextMode,
        kHorizontalLineMode,
        kModeCount
    };
    enum Ramp { kColorGain, kColorOffset, kColorGainBSMix, kColorOffsetBSMix, kRampCount };
    enum HeldColor { kPeakHoldColor, kGridColor, kGridColor1, kHeldColorCount };
    enum Alpha {
        kAlphaRawwave,
        kAlpha2DBargraph,
        kAlpha3DWaterFall,
        kAlpha3DWaterFallBSMix,
        kAlphaQTMovie,
        kAlphaCubicTunnel,
        kAlphaGlidewave,
        kAlphaCount
    };

    static SetDisplay& sharedSetDisplay();
    SetDisplay() = default;
    ~SetDisplay();
    SetDisplay(const SetDisplay&) = delete;
    SetDisplay& operator=(const SetDisplay&) = delete;

    // ---- The families -------------------------------------------------------------------------
    // Sets the check box, writes the switch, redisplays.
    void setSwitch(Switch which, int on);
    // Writes the index, then the value the displays read (no control moves).
    void setValuePopup(ValuePopup which, int index);
    // Size 0, 1, 2 stays; any other becomes 3.
    void setSize(SizePopup which, int index);
    // Index -> preset: 0 -> 1, 1..12 the same, 13 -> 1, any other -> 3. The 2D material
    // also keeps its index (set2DMaterialX).
    void setMaterialPopup(MaterialPopup which, int index);
    static int materialPreset(int index);
    // Selects the cell with the tag; writes the mode for tags 0..3 only.
    void setMode(ModeMatrix which, int tag);
    // Slider, value and display field.
    void setRamp(Ramp which, float value);
    // Mode 0 puts the value back to its default (slider and field too), 1..5 are kept,
    // any other becomes 0 and leaves the value.
    void setRampAnimation(Ramp which, int mode);
    // A slider moved: posts the ramp's notification, mode 5, the value.
    void rampSliderMoved(Ramp which, platform::Control* slider);
    // A value typed: clamped to 0..5 (gains) or 0..100 (offsets), mode 5, the value.
    void rampTyped(Ramp which, platform::Control* field);
    // A picked colour: nothing when it is the colour already held; otherwise held and
    // written into the row's globals.
    void setHeldColor(HeldColor which, platform::Color color);
    std::optional<platform::Color> heldColor(HeldColor which) const { return held_[which]; }
    // A transparency typed: clamped to 0..1, shown, sent to the window kind's controller.
    void alphaTyped(Alpha which, platform::Control* field);

    // ---- Specified entry points ------------------------------------------------------------------
    // The held peak-hold colour into PeakHoldColorX (zeros while none is held).
    void set2Dcolor();
    void setDrawBothside(int on) { setSwitch(kDrawBothside, on); }
    void setDraw2DBothside(int on) { setSwitch(kDraw2DBothside, on); }
    void setrawwaveWindowingDisplay(int on) { setSwitch(kRawwaveWindowing, on); }
    void setAutoGainrawwave(int on) { setSwitch(kAutoGainRawData, on); }
    void setShowGrid2DBar(int on) { setSwitch(kShowGrid2DBar, on); }
    void setShowPeakHold(int on) { setSwitch(kShowPeakHold, on); }
    void setPeakHoldSize(int on) { setSwitch(kPeakHoldSize, on); }
    void setUsePeakHoldColor(int on) { setSwitch(kUsePeakHoldColor, on); }
    void setShowText(int on) { setSwitch(kShowText, on); }
    void setShowPeakLine(int on) { setSwitch(kShowPeakLine, on); }
    void setShowHorizontalLine(int on) { setSwitch(kShowHorizontalLine, on); }
    void setShowTextBSMix(int on) { setSwitch(kShowTextBSMix, on); }
    void setAlwaysUpdateBS(int on) { setSwitch(kAlwaysUpdateBS, on); }
    void setShowToFront(int on) { setSwitch(kShowToFront, on); }
    void setGridSize2DBar(int index) { setValuePopup(kGridSize2DBar, index); }
    void setPeakHoldSize2DBar(int index) { setValuePopup(kPeakHoldSize2DBar, index); }
    void setAutoGainRawwave(int index) { setValuePopup(kAutoGainRawwave, index); }
    void setPeakHoldMode(int index) { setValuePopup(kPeakHoldMode, index); }
    void setPeakSize(int index) { setSize(kPeakSize, index); }
    void setBSPeakSize(int index) { setSize(kBSPeakSize, index); }
    void setPeakWFSize(int index) { setSize(kPeakWFSize, index); }
    void setTopMaterial(int index) { setMaterialPopup(kTopMaterial, index); }
    void set2DMaterial(int index) { setMaterialPopup(kMaterial, index); }
    void setBSTopMaterial(int index) { setMaterialPopup(kBSTopMaterial, index); }
    void setBSMaterial(int index) { setMaterialPopup(kBSMaterial, index); }
    void setPeakWFMaterial(int index) { setMaterialPopup(kPeakWFMaterial, index); }
    void setPeakMode(int tag) { setMode(kPeakMode, tag); }
    void setBSPeakMode(int tag) { setMode(kBSPeakMode, tag); }
    void setPeakWFMode(int tag) { setMode(kPeakWFMode, tag); }
    void setFqTextMode(int tag) { setMode(kFqTextMode, tag); }
    void setBSFqTextMode(int tag) { setMode(kBSFqTextMode, tag); }
    void setHorizontalLineMode(int tag) { setMode(kHorizontalLineMode, tag); }
    void setColorGainSlider(float v) { setRamp(kColorGain, v); }
    void setColorOffsetSlider(float v) { setRamp(kColorOffset, v); }
    void setColorGainBSMixSlider(float v) { setRamp(kColorGainBSMix, v); }
    void setColorOffsetBSMixSlider(float v) { setRamp(kColorOffsetBSMix, v); }
    void setColorGainAnimation(int m) { setRampAnimation(kColorGain, m); }
    void setColorOffsetAnimation(int m) { setRampAnimation(kColorOffset, m); }
    void setColorGainBSMixAnimation(int m) { setRampAnimation(kColorGainBSMix, m); }
    void setColorOffsetBSMixAnimation(int m) { setRampAnimation(kColorOffsetBSMix, m); }
    void setPeakHoldColor(platform::Color c) { setHeldColor(kPeakHoldColor, c); }
    void setGridColor(platform::Color c) { setHeldColor(kGridColor, c); }
    void setGridColor1(platform::Color c) { setHeldColor(kGridColor1, c); }
    // Front raw-wave window in drawing mode 0..3 (A..D): the mode, then "AMRoundWindow".
    void selectOpenFrontRawave(int mode);
    // The file-selection window "MainMenuB".
    void selectOpenAV(platform::Control* sender);
    // Re-applies every stored setting through its setter.
    void setALLstate();
    void awakeFromNib();
    // Marks the pane's view for redisplay (nothing without one).
    void redisplay();

    // ---- Outlets (null in the process-wide instance) ----------------------------------------------
    SubViewController* owner = nullptr;
    platform::Button* switches[kSwitchCount] = {};
    platform::PopUpButton* valuePopups[kValuePopupCount] = {};
    platform::PopUpButton* sizePopups[kSizePopupCount] = {};
    platform::PopUpButton* materialPopups[kMaterialPopupCount] = {};
    platform::Matrix* modeMatrices[kModeCount] = {};
    platform::Slider* rampSliders[kRampCount] = {};
    platform::TextField* rampFields[kRampCount] = {};       // ColorGainField, ...
    platform::TextField* rampDisplays[kRampCount] = {};     // displayHerepColorGain, ...
    platform::PopUpButton* rampPopups[kRampCount] = {};     // popupColorGainAnimation, ...
    platform::ColorWell* colorWells[kHeldColorCount] = {};  // PeakHoldColor, GridColor, GridColor1
    platform::TextField* alphaFields[kAlphaCount] = {};     // AlphaRawwaveField, ...
    platform::TextField* alphaDisplays[kAlphaCount] = {};   // displayHereAlphaRawwave, ...
    std::unique_ptr<platform::View> view;                   // the root view until the window takes it

  private:
    platform::View* root() const;
    std::optional<platform::Color> held_[kHeldColorCount];
};

// Registers the interface "SetDisplay" (owner: the pane's SubViewController).
void registerSetDisplayInterface();
