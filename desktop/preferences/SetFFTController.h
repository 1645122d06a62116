#pragma once
// The analysis pane: transform size, window shape, amplitude scaling, spectrum mode, peak
// search, DC cut and mains notch, logarithmic power, the four channel gains, the coherence
// level, the averaging and automatic-gain lengths and the polarity switches. Every setting
// is a process-wide value (desktop/analysis/globals.h, desktop/acquisition/globals.h,
// desktop/preferences/globals.h); the setters write it, move the pane's control and, where
// the transform changes, set the analysis engine and the brain-state model up again.
//
// The pane exists twice: the process-wide instance (sharedSetFFTController(), no controls:
// what it does to a control does nothing, so an open pane shows such a change only when it
// is loaded again) and the instance the interface "SetFFT" makes, which holds the controls.
//
// Files: SetFFTController.cpp           setters, the set-up and the restore state
//        SetFFTController_interface.cpp the interface "SetFFT" and the control actions
//
// Main thread only.
#include <memory>

#include "platform/appkit/controls.h"

class SubViewController;

class SetFFTController {
  public:
    static SetFFTController& sharedSetFFTController();
    SetFFTController() = default;
    ~SetFFTController();
    SetFFTController(const SetFFTController&) = delete;
    SetFFTController& operator=(const SetFFTController&) = delete;

    // ---- Setters (the process-wide values) -----------------------------------------------------
    // Re-applies every setting; mode becomes the restore state (1 from the launch and the
    // document readers: the size, window and scaling are kept as restore copies).
    void setWindowSetup(int mode);
    // Index 0..9 -> 128 .. 65536 points; any other index keeps the size (the index is
    // stored). Clears fftp512Band unless the index is 2; sets the engine and the
    // brain-state model up again and shows the resolution.
    void setFFTpoint(int index);
    // The same for the sound transform (no control).
    void setFFTpoint2(int index);
    // Index 0..5 -> 'r', 't', 'm', 'n', 'b', 'r' (any other keeps the letter); the scaling
    // follows the window; the engine is set up again.
    void setwindowSelect(int index);
    // Mode 0..3: scalerX and scalerY for the current window; any other mode keeps them.
    void setFFTcalculationSelect(int mode);
    // Mode 0..2 -> calculationSelectX and AutoGain (2: AutoGain 1); others move the matrix only.
    void setcalculationSelect(int mode);
    void setcalculatePeakSelect(int mode);
    void setDCcut(int on);
    void setACcut(int on);
    void setLOGpower(int on);
    void setReversPolarity(int on);
    void setReversPolaritySound(int on);
    void setShowReversePolarity(int on);
    void setDCNumberX(int index);
    void setACNumberX(int index);
    // Gain index of CH1..CH4 (channel 0..3); the display gains follow.
    void setGainNumberX(int channel, int index);
    void setGain1NumberX(int index) { setGainNumberX(0, index); }
    void setGain2NumberX(int index) { setGainNumberX(1, index); }
    void setGain3NumberX(int index) { setGainNumberX(2, index); }
    void setGain4NumberX(int index) { setGainNumberX(3, index); }
    // The display gain of a gain index: 10, 5, 3, 2, 1.5, 1, 0.5, 0.2, 0.1; 1.0 for an
    // index outside 0..8 (only a stored file brings one; the brain-state step divides by it).
    static float setDisplayGainX(int index);
    void DisplayGain();
    void setCoherenceLevelX(int index);  // 0..6; any other keeps CoherenceLevel
    void setAverageTimeX(int index);     // 1..6 -> 2 .. 64; any other 1
    void setAutoGainX(int index);        // 0..3 -> 1, 2, 5, 10; any other 0
    // SampleSpeed / fftp, shown in the resolution field and printed.
    void setFrequencyResolutionField();
    float frequencyResolution() const { return frequencyResolution_; }
    // Fills the popups and applies everything, then the restore copies (pane loading).
    void setAllSetup();
    void awakeFromNib();

    // ---- Actions of the controls -------------------------------------------------------------
    void FFTpoint(platform::Control* sender);
    void windowSelect(platform::Control* sender);
    void FFTcalculationSelect(platform::Control* sender);
    void calculationSelect(platform::Control* sender);
    void calculatePeakSelect(platform::Control* sender);
    void DCcut(platform::Control* sender);
    void ACcut(platform::Control* sender);
    void LOGpower(platform::Control* sender);
    void ReversPolarity(platform::Control* sender);
    void ReversPolaritySound(platform::Control* sender);
    void ShowReversePolarity(platform::Control* sender);
    void selectDC(platform::Control* sender);
    void selectAC(platform::Control* sender);
    void selectGain(int channel, platform::Control* sender);
    void selectGain1(platform::Control* sender) { selectGain(0, sender); }
    void selectGain2(platform::Control* sender) { selectGain(1, sender); }
    void selectGain3(platform::Control* sender) { selectGain(2, sender); }
    void selectGain4(platform::Control* sender) { selectGain(3, sender); }
    void selectCoherenceLevel(platform::Control* sender);
    void selectAverageTime(platform::Control* sender);
    void selectAutoGain(platform::Control* sender);
    void OtherFilterSetup(platform::Control*) {}

    platform::TextField* FrequencyResolutionField() const { return displayHereFrequencyResolution; }

    // ---- Outlets (null in the process-wide instance) ---------------------------------------------
    SubViewController* owner = nullptr;
    platform::Matrix *setFFTpoint_ = nullptr, *setwindowSelect_ = nullptr,
                     *setFFTcalculationSelect_ = nullptr, *setcalculationSelect_ = nullptr,
                     *setcalculatePeakSelect_ = nullptr;
    platform::PopUpButton *popupDC = nullptr, *popupAC = nullptr, *popupCoherenceLevel = nullptr,
                          *popupAverageTime = nullptr, *popupAutoGain = nullptr;
    platform::PopUpButton* popupGain[4] = {};  // popupGain1 .. popupGain4
    platform::Button *setDCcut_ = nullptr, *setACcut_ = nullptr, *setLOGpower_ = nullptr,
                     *setOtherFilterSetup = nullptr, *setReversPolarity_ = nullptr,
                     *setReversPolaritySound_ = nullptr, *setShowReversePolarity_ = nullptr;
    platform::TextField *FrequencyResolutionLabel = nullptr, *displayHereFrequencyResolution = nullptr;
    std::unique_ptr<platform::View> view;  // the pane's root view until the window takes it

  private:
    void redisplay();
    static void selectCell(platform::Matrix* matrix, int tag);
    static void setBox(platform::Button* box, int state);
    // A check box setter: the box, the value, a redisplay.
    template <class Global>
    void setChecked(platform::Button* box, Global& global, int on);
    float frequencyResolution_ = 0.0f;
};

// Registers the interface "SetFFT" (owner: the pane's SubViewController).
void registerSetFFTInterface();
