#pragma once
// The "RerizEreri WaterFall Window" controller: the waterfall window controller of the 2D
// waterfalls (spectrum2d/waterfall_window.h) with the sound profile. Several windows may be
// open at once, each numbered 1..11 by its place among the open ones (graphs/
// numbered_windows.h): the number ends the title and picks the window's frame, colour and
// stored choices. Each window holds two sound waterfall views (normal and full); the
// 1/30 s tick runs the opacity and colour animations, the requests, the readouts (time,
// frame rate over the open windows, bin width, FFT size, rate, and the L and R peaks with
// their note number and name) and the redraw. A windowless shared instance carries what
// the view and the documents send. Main thread only.
//
// Sections: [globals] [controller: shared instance, requests, actions, internal, tick,
//           window, outlets]
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "desktop/display-kit/drawer_controller.h"
#include "desktop/document/window_frame.h"
#include "desktop/graphs/numbered_windows.h"
#include "desktop/spectrum2d/waterfall_window.h"
#include "platform/appkit/appkit.h"

class AM2DSpectrumSoundGLView;

// The ten display flags: row of displayMode2DXSound, setter's name (the box's identifier)
// and the box's title.
struct SoundWaterfallFlag {
    const char* setter;
    const char* title;
};
inline constexpr int kSoundWaterfallFlags = 10;
extern const SoundWaterfallFlag kSoundWaterfallFlagTable[kSoundWaterfallFlags];

// A row of the FFT-size popup's sizes: all-band flag, points and the size code sent.
struct SoundFFTChoice {
    int allBand, points, code;
};
// Index 0..9 of the popup (either list); another index is none.
bool soundFFTChoice(int index, SoundFFTChoice& out);

// ---- [globals] ------------------------------------------------------------------------------
inline constexpr const char* kSoundWaterfallTitle = "RerizEreri WaterFall Window";
extern int SoundWaterFallWindowNumberList[kNumberedPlaces + 1];  // entries 1..Open3DWaterFallSound
extern WindowFrame AM2DSpectrumXSound;  // frame requested for the next opening ...
extern int setWframeCotrol2DSound;      // ... while this is 1
extern int viewA2DSound;                // 1: every sound waterfall window shows its full view
extern float W2DAlphaValueSound, delta2DSound;  // opacity of the next window / its animation [1.0, 0.01]
extern int setDemoNumber3DCASound, setDemoNumber3DCADidChangedSound, setDemoNumber3DACountSound;
extern int setDemoNumber3DCBSound, setDemoNumber3DCBDidChangedSound, setDemoNumber3DBCountSound;
extern int windowColor2DChangedXSound, setDemoNumber2DCCountSound;  // colour request [0, 3]
extern int ColorGainSliderXUpSound, ColorOffsetSliderXUpSound;      // [1, 1]
// Per number 1..11: the view-mode item above 1 and the full-view choice the window reopens with.
extern int selectBXCHNXYSound[kNumberedPlaces + 1], viewA2DXSound[kNumberedPlaces + 1];
extern std::optional<platform::Color> bkColorCSound;  // the colour the last opening read back
extern std::optional<platform::Color> keptColourSound;
extern int keptColourSoundPending;

// The numbered-window row of the sound waterfall: its list, frames, per-number choices,
// element switches and background colours.
const NumberedWindowKind& soundWaterfallWindows();

// The source popup's items (indices 0..6).
extern const std::vector<std::string> kSoundWaterfallSources;

// The note readout of a peak frequency: the MIDI note (0 for a frequency with none: 0,
// negative, not a number, or a note below 0) and its name; " " where there is no name
// (no note, or a note above 127).
struct NoteReadout {
    int note;
    std::string name;
};
NoteReadout noteReadout(double hz);

// The start of the displayed band for a typed frequency: `hz` kept to 0..20000, the bin
// (truncated) at the sound FFT size and rate, at most fftpSound / 2 - 64, and the frequency
// shown for it (lowered to that last bin's when it is reached).
struct StartBand {
    int bin;
    float hz;
};
StartBand startBandOfFrequency(float hz);
// The frequency shown for a stored start bin, the bin kept to 0..fftpSound / 2 - 64 (a
// rate of 0 gives bin 0 at 0 Hz) and the frequency to 0..20000.
StartBand startBandOfBin(int bin);

class AM2DSpectrumSoundAppController : public WaterfallWindowController {
  public:
    // init: starts the 1/30 s tick.
    AM2DSpectrumSoundAppController();

    // ---- shared instance and requests from other subsystems ----
    static AM2DSpectrumSoundAppController& sharedAM2DSpectrumSoundAppController();
    void setDemoNumberAto3DC(int v) { requestSelection(v); }
    void setDemoNumberBto3DC(int v) { requestView(v); }
    void setWindowColorValue();
    void setWindowAlphaValue(float a) { W2DAlphaValueSound = a; }

    // ---- actions (sender may be null) ----
    void select(platform::Control* sender);
    void button(platform::Control* sender);
    void changeBackgroundColor(platform::Control* sender);
    // The start-frequency entry: the band's first bin to the view, the frequency shown.
    void sendTextStartFrequencyField(platform::Control* sender);
    // The FFT-size popup: the index to the view, the sound FFT's size from the table.
    void select2(platform::Control* sender);
    // Refills the FFT-size popup for 64 or 128 bins; 128 bins never run at 128 points or
    // all-band (they move to 256 points).
    void setFFTPointPopup(int grid);
    void setFFTPointPopupX(platform::Control* sender);
    // Any of the ten flag boxes: its setter with the box's state.
    void flagAction(platform::Control* sender);
    // The wide-frequency-range box: 128 bins for 1, 64 for 0.
    void DrawSurfaceLineX(platform::Control* sender);
    void SpectrumSoundLOG(platform::Control* sender);
    void CoherenceHigh(platform::Control* sender);
    void DrawLargeGridX(platform::Control* sender);
    void RunTextureX(platform::Control* sender);
    void RunbyBrainswX(platform::Control* sender);
    void ResetPositionX(platform::Control* sender);
    void ViewShowBrainSWX(platform::Control* sender);
    void DrawModeX(platform::Control* sender);
    void PeakNumberX(platform::Control* sender);
    void PeakSizeX(platform::Control* sender);
    void PowerGainX(platform::Control* sender);
    void PeakMaterialX(platform::Control* sender);
    void WaterFallMaterialX(platform::Control* sender);
    void NoteLabelX(platform::Control* sender);
    void TextureModeX(platform::Control* sender);
    void setPColorX(platform::Control* sender);
    void setFColorX(platform::Control* sender);

    // ---- display flags ----
    // Flag `row` 0..9: its box, this window's entry of displayMode2DXSound, the view in use
    // (the time cubes, row 5, always the normal view).
    void setFlag(int row, int v);
    void setFrequencyline(int v) { setFlag(0, v); }
    void setFrequencylaval(int v) { setFlag(1, v); }
    void setTimeline(int v) { setFlag(2, v); }
    void setTransparentTimeline(int v) { setFlag(3, v); }
    void setTimelaval(int v) { setFlag(4, v); }
    void setTimesphere(int v) { setFlag(5, v); }
    void setPowerflatmark5(int v) { setFlag(6, v); }
    void setPowerflatmark10(int v) { setFlag(7, v); }
    void setPowerPeakflat(int v) { setFlag(8, v); }
    void setPowerlabel(int v) { setFlag(9, v); }
    int flagState(int row) const { return row >= 0 && row < kSoundWaterfallFlags ? flagStates_[row] : 0; }
    void setSpectrumSoundLOG(int v);
    void setCoherenceHigh(int v);
    // The wide-range switch: sizes 128 bins cannot take move to 256 points; 64 bins aim at
    // the last preset again; then (when `andGrid`) the bin count itself.
    void wideRange(int v, bool andGrid);

    // ---- internal ----
    void selectX(int n);
    void selectX3(int n);
    // This window's flags of its column of displayMode2DXSound, then setGlobalall.
    void setshowDisplayall(int source);
    // The shared settings back into the controls and the view in use.
    void setGlobalall();
    void timerUpdateX() override;
    bool restsWithoutWindow() const override;
    // The view the settings go to: the full view when viewA2DSound is 1, else the normal one.
    AM2DSpectrumSoundGLView* currentView() const;

    // ---- numbering ----
    // This window's number 1..11 (1 without a window or when the list holds it nowhere).
    int windowListReturn() const;
    std::string displayWindowName();
    // The number and title from the window's place now.
    void retitle();

    // ---- window ----
    // Opening, once the builder has connected the outlets.
    void awakeFromNib();
    void windowWillClose();
    void windowDidMove();
    void windowDidResize();

    // ---- accessors of the peak readouts ----
    platform::TextField* textpeakLVField() const { return displayHerepeakLV; }
    platform::TextField* textpeakLFField() const { return displayHerepeakLF; }
    platform::TextField* textpeakLNOTEField() const { return displayHerepeakLNOTE; }
    platform::TextField* textpeakLCODEField() const { return displayHerepeakLCODE; }
    platform::TextField* textpeakRVField() const { return displayHerepeakRV; }
    platform::TextField* textpeakRFField() const { return displayHerepeakRF; }
    platform::TextField* textpeakRNOTEField() const { return displayHerepeakRNOTE; }
    platform::TextField* textpeakRCODEField() const { return displayHerepeakRCODE; }

    // ---- outlets (the shared ones are in WaterfallWindowController) ----
    AM2DSpectrumSoundGLView* _glView = nullptr;
    AM2DSpectrumSoundGLView* _gl2View = nullptr;
    platform::TextField *displayHerepeakLV = nullptr, *displayHerepeakLF = nullptr,
                        *displayHerepeakLNOTE = nullptr, *displayHerepeakLCODE = nullptr;
    platform::TextField *displayHerepeakRV = nullptr, *displayHerepeakRF = nullptr,
                        *displayHerepeakRNOTE = nullptr, *displayHerepeakRCODE = nullptr;
    // The right side's fields and captions, made visible by the tick.
    std::vector<platform::View*> rightPeakViews;
    // What the window's bring-to-front is sent by; the interface connects no item to it.
    platform::MenuItem* menuItem_New = nullptr;
    // The window's second timer, kept from the interface and never started: its tick,
    // timerUpdateB, does nothing.
    std::shared_ptr<platform::Timer> timerB;
    void timerUpdateB(platform::Timer*) {}
    // The option controls (in the left drawer).
    platform::Button* flagBoxes[kSoundWaterfallFlags] = {};
    platform::Button *setCoherenceHighBox = nullptr, *setWideFrequencyRange = nullptr,
                     *setSpectrumSoundLOGBox = nullptr, *setRunTexture = nullptr;
    platform::Matrix *setDrawMode = nullptr, *setTextureMode = nullptr, *setNoteLavel = nullptr,
                     *setPeakNnumber = nullptr, *setPeakSize = nullptr;
    platform::PopUpButton *setPeakMaterial = nullptr, *setWaterFallMaterial = nullptr;
    platform::Slider *setPColor = nullptr, *setFColor = nullptr;
    // The window's drawers (the left one holds the options).
    std::unique_ptr<FourDrawerController> drawers;
    int popup3selectX = 0;

    int MainWaterFallSoundNember = 1;
    // Places the views and controls for the window's size (set by the builder).
    std::function<void()> layoutViews;

  protected:
    void setDemoNumberA(int n) override;
    void setDemoNumberB(int n) override;
    void chooseView(int n) override;
    void takeWindowColour() override;
    void setSpeed(int index) override;
    void setStartBand(int band) override;

  private:
    void showCurrentView();
    void writePeaks();
    int flagStates_[kSoundWaterfallFlags] = {};  // setFrequencylineX .. setPowerlabelX
};

// The window's drawers: the display kit's four-drawer controller, left drawer 230 x 230 to
// 300 x 300.
std::unique_ptr<FourDrawerController> makeSoundWaterfallDrawers();

// Registers the interface "AM2DSpectrumSound", its three settings groups and the documents'
// frame request for it.
void registerSoundWaterfall();
// Open sound waterfall windows, oldest first (tests).
size_t openSoundWaterfallWindowCount();
AM2DSpectrumSoundAppController* openSoundWaterfallWindow(size_t index);
