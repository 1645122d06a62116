#pragma once
// The "Waterfall Window" controller: its two surfaces, the source, speed and view popups,
// readouts, element check boxes, 64-band and high-coherence boxes, start-frequency field
// and colour well; the 1/30 s tick (alpha and colour animations, requests from other
// subsystems, readouts, redraw). Every load of the interface "AM2DSpectrum" makes one; a
// windowless shared instance carries what other subsystems send and ticks too.
// Main thread only.
//
// What it shares with the 3D window's controller is in waterfall_window.h.
//
// Sections: [globals] [controller: shared instance, requests, elements, actions, internal,
//           window, accessors, outlets]
#include <memory>
#include <optional>
#include <string>

#include "desktop/document/window_frame.h"
#include "desktop/document/window_state.h"
#include "desktop/spectrum2d/waterfall_window.h"
#include "platform/appkit/appkit.h"
#include "platform/foundation/plist.h"
#include "platform/foundation/runloop.h"

class AM2DSpectrumGLView;

// ---- [globals] ----------------------------------------------------------------------------------
extern int ShowWindow3DWaterFall;                // 1 while a waterfall window is shown
extern int viewA2DX;                             // view to restore at the next first opening (1 full view)
extern float delta2D;                            // step of the alpha animation [0.01]
extern WindowFrame AM2DSpectrumX;                // frame requested for the next opening ...
extern int setWframeCotrol2D;                    // ... while this is 1
extern std::optional<platform::Color> bkColorC;  // background colour for the next opening ...
extern int needUpdateColorC;                     // ... while this is 1
extern int windowColor2DDidChanged;              // the next opened window takes the brain-note colour
extern int setDemoNumber3DCA, setDemoNumber3DCADidChanged, setDemoNumber3DACount;  // source request
extern int setDemoNumber3DCB, setDemoNumber3DCBDidChanged, setDemoNumber3DBCount;  // view request
extern int ColorGainSliderXUp, ColorOffsetSliderXUp;  // directions of the ping-pong animations

// The display-element check boxes: column of `displayMode2DX`, the box's identifier (its
// setter's name) and title. Columns 0..9 and 11; column 10 has no box.
struct WaterfallElement {
    int column;
    const char* setter;
    const char* title;
};
inline constexpr int kWaterfallElements = 11;
extern const WaterfallElement kWaterfallElementTable[kWaterfallElements];

class AM2DSpectrumAppController : public WaterfallWindowController {
  public:
    // init: starts the 1/30 s tick.
    AM2DSpectrumAppController();

    // ---- shared instance and requests from other subsystems ----
    static AM2DSpectrumAppController& sharedAM2DSpectrumAppController();
    void setWindowColorValue(int);
    void setViewMode(int mode) { viewA2DX = mode; }
    void setDemoNumberAto3DC(int n) { requestSelection(n); }
    void setDemoNumberBto3DC(int n) { requestView(n); }

    // ---- display elements ----
    // The setter of element `index` of kWaterfallElementTable: box state, state field,
    // the cell through the current surface.
    void setElement(int index, int state);
    void setFrequencyline(int v) { setElement(0, v); }
    void setFrequencylaval(int v) { setElement(1, v); }
    void setTimeline(int v) { setElement(2, v); }
    void setTransparentTimeline(int v) { setElement(3, v); }
    void setTimelaval(int v) { setElement(4, v); }
    void setTimesphere(int v) { setElement(5, v); }
    void setPowerflatmark5(int v) { setElement(6, v); }
    void setPowerflatmark10(int v) { setElement(7, v); }
    void setPowerPeakflat(int v) { setElement(8, v); }
    void setPowerlabel(int v) { setElement(9, v); }
    void setCoherenceHigh(int v) { setElement(10, v); }
    // The first ten setters with columns 0..9 of an element row (the view's setdisplayState).
    void setElementRow(const int* row);
    int elementState(int index) const { return elementStates_[index]; }

    // ---- actions (sender may be null) ----
    void select(platform::Control* sender);
    void button(platform::Control* sender);
    void ViewShowBrainSWX(platform::Control* sender);
    void DrawSurfaceLineX(platform::Control* sender);
    void DrawLargeGridX(platform::Control* sender);
    void RunTextureX(platform::Control* sender);
    void RunbyBrainswX(platform::Control* sender);
    void ResetPositionX(platform::Control* sender);
    void DrawModeX(platform::Control* sender);
    void TextureModeX(platform::Control* sender);
    void setPColorX(platform::Control* sender);
    void setFColorX(platform::Control* sender);
    void changeBackgroundColor(platform::Control* sender);
    // Any element box: its setter with the box's state.
    void elementAction(platform::Control* sender);

    // ---- internal ----
    void selectX(int n);
    void selectX3(int n);
    void setshowDisplayall(int row);
    void timerUpdateX() override;
    bool restsWithoutWindow() const override;
    // The surface settings go to: the full view when viewA2D is 1, else the normal one.
    AM2DSpectrumGLView* currentView() const;

    // ---- window ----
    // Opening, once the builder has connected the outlets.
    void awakeFromNib();
    void windowWillClose();

    // ---- accessors of the peak readouts ----
    platform::TextField* textpeakLVField() const { return displayHerepeakLV; }
    platform::TextField* textpeakLFField() const { return displayHerepeakLF; }
    platform::TextField* textpeakRVField() const { return displayHerepeakRV; }
    platform::TextField* textpeakRFField() const { return displayHerepeakRF; }

    // ---- outlets of the 2D window (the shared ones are in WaterfallWindowController) ----
    AM2DSpectrumGLView* _glView = nullptr;
    AM2DSpectrumGLView* _gl2View = nullptr;
    platform::TextField *peakLVField = nullptr, *peakLFField = nullptr, *peakRVField = nullptr,
                        *peakRFField = nullptr;
    platform::TextField *displayHerepeakLV = nullptr, *displayHerepeakLF = nullptr,
                        *displayHerepeakRV = nullptr, *displayHerepeakRF = nullptr;
    platform::TextField *peakLText = nullptr, *microVLText = nullptr, *HzLText = nullptr,
                        *peakRText = nullptr, *microVRText = nullptr, *HzRText = nullptr;
    platform::Button* elementBoxes[kWaterfallElements] = {};

    int viewA2D = 0;
    int& AlphaAnime2D = AlphaAnime;

  protected:
    void setDemoNumberA(int n) override;
    void setDemoNumberB(int n) override;
    void chooseView(int n) override;
    void takeWindowColour() override;
    void setSpeed(int index) override;
    void setStartBand(int band) override;

  private:
    void showCurrentView();
    void refreshCurrentView();
    void setPeakFieldsHidden(bool left, bool hidden);
    void writePeaks();
    int elementStates_[kWaterfallElements] = {};  // setFrequencylineX .. setPowerlabelX
};

// The settings group "Xelo4DisplayWaterfall": row 0 the count 13, rows 1..12 the rows of
// `displayMode2DX`, 12 elements each. The encoder's element, nothing outside the group.
std::optional<std::string> getXelo4DisplayWaterfall(int row, int setup);
void putXelo4DisplayWaterfall(const platform::PlistValue& document);

// Registers the interface "AM2DSpectrum", the settings group "Xelo4DisplayWaterfall", and
// the document and launch hooks of the 2D waterfall.
void registerWaterfall2D();
// Open waterfall windows, oldest first (tests).
size_t openWaterfallWindowCount();
AM2DSpectrumAppController* openWaterfallWindow(size_t index);
