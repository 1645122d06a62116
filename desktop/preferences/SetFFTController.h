#pragma once
// The analysis pane's value setters: transform size, window, calculation, averaging,
// automatic gain, peak search, coherence level and display gains. Each updates the
// process-wide value and whatever depends on it; documents, scripts and the pane's
// controls call them. Main thread only.
#include <functional>

class SetFFTController {
  public:
    static SetFFTController& sharedSetFFTController();

    // Index 0..9: fftp = 128 << index, fftpX = 7 + index; clears fftp512Band unless the
    // index is 2; rebuilds the EEG window table, updates the resolution field and clears
    // the brain-state histories. Other indexes change nothing.
    void setFFTpoint(int index);
    // The same for the sound transform (fftpSound, fftpXSound, fftp512BandSound, wind2).
    void setFFTpoint2(int index);
    // Choice 0..5 -> window letter 'r', 't', 'm', 'n', 'b', 'r'; re-applies the
    // calculation choice and rebuilds the EEG window table.
    void setwindowSelect(int choice);
    // Choice 0..3: scalerX (and scalerY) from the choice and the window letter.
    void setFFTcalculationSelect(int choice);
    // Applies the stored calculation choice (start-up).
    void setWindowSetup();
    // Choice 0..2: calculationSelectX, AutoGain 0 for 0 and 1, 1 for 2.
    void setcalculationSelect(int choice);
    // Index 1..6 -> 2, 5, 10, 20, 32, 64; any other -> 1.
    void setAverageTimeX(int index);
    // Index 0..3 -> 1, 2, 5, 10; any other -> 0.
    void setAutoGainX(int index);
    // Choice 0..2 -> calculatePeakSelectX; other choices are ignored.
    void setcalculatePeakSelect(int choice);
    // Choice 0..6 -> CoherenceLevel 0.01, 0.05, 0.1, 0.5, 1, 2, 5; others ignored.
    void setCoherenceLevelX(int choice);
    // Shows SampleSpeed / fftp in the resolution field.
    void setFrequencyResolutionField();
    // displayGainX[channel] from a gain step 0..8 (0.0 outside).
    void setDisplayGainX(int channel, int step);
    // All four display gains from setGain1Number..setGain4Number.
    void DisplayGain();

    float frequencyResolution() const { return frequencyResolution_; }
    int calculationChoice() const { return calculationChoice_; }

  private:
    SetFFTController() = default;
    float frequencyResolution_ = 0.0f;
    int calculationChoice_ = 0;
};
