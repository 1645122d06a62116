#pragma once
// Process-wide state the spectral engine keeps beside AMFFT, with start values.
// Written by the engine (main thread; sound steps on any thread), read anywhere.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "desktop/analysis/AMFFT.h"

// One slot of a spectral peak record: magnitude and frequency in Hz. Slot 0 is the
// strongest bin of the search range, slots 1 and 2 the winners of the second and third
// comparisons of the scan (not a ranking).
struct PeakSlot {
    std::atomic<float> value{0.0f};
    std::atomic<float> hz{0.0f};
};

// 1 until the first init has started the timer.
extern int firstTimeRunFFT;

// Bin-0 value of the last CH1..CH4 spectrum, before the cuts (read by the raw waves).
extern std::atomic<double> DCoffsetA, DCoffsetB, DCoffsetD, DCoffsetE;
// The same for the two sound inputs (kept apart from CH1's slot).
extern std::atomic<double> DCoffsetASound, DCoffsetBSound;

// Peak records: three slots each.
extern PeakSlot peakFFTA[3], peakFFTB[3], peakFFTD[3], peakFFTE[3];
extern PeakSlot peakFFTASound[3], peakFFTBSound[3];

// Averaging rings (the last spectra, one per slot) of CH1..CH4 and the sound inputs.
extern double complexDataAav[kRingSlots][kRingBins], complexDataBav[kRingSlots][kRingBins],
    complexDataDav[kRingSlots][kRingBins], complexDataEav[kRingSlots][kRingBins];
extern double complexDataAavSound[kRingSlots][kRingBins], complexDataBavSound[kRingSlots][kRingBins];
// Strongest peak value of recent steps, for the automatic gain.
extern double peakFFTAav[kRingSlots], peakFFTBav[kRingSlots], peakFFTDav[kRingSlots], peakFFTEav[kRingSlots];
extern double peakFFTAavSound[kRingSlots], peakFFTBavSound[kRingSlots];
// Next averaging slot and peak-history slot of CH1..CH4 (index 0..3).
extern std::atomic<int> avCount[4], avPeakCount[4];
// The same for the sound inputs: index 0 left, 1 right (each input has its own).
extern std::atomic<int> avCountSound[2], avPeakCountSound[2];

// Window weights (32767 = 1.0), oldest sample first. A rebuild builds a new table and
// swaps it in; a reader that loaded the old one keeps it alive. Null = no table.
using WindowTable = std::vector<int32_t>;

// A table pointer that one thread swaps while others take snapshots. Any thread; a
// load or store holds a short lock and never allocates, and the table a store
// replaces is released outside the lock.
class SwappedTable {
  public:
    std::shared_ptr<const WindowTable> load() const {
        std::lock_guard lock(mutex_);
        return table_;
    }
    void store(std::shared_ptr<const WindowTable> table) {
        {
            std::lock_guard lock(mutex_);
            table_.swap(table);
        }
    }

  private:
    mutable std::mutex mutex_;
    std::shared_ptr<const WindowTable> table_;
};
extern SwappedTable wind;   // EEG, fftp entries
extern SwappedTable wind2;  // sound, fftpSound entries
// 1 while fftinit rebuilds wind.
extern std::atomic<int> stratFFTinit;

// Peak frequency (Hz) found by the last peakFFTband.
extern std::atomic<float> peakFrequencyX;
// Magnitude spectra of FFTpackA / FFTpackB (position 2k: |X_k| / n).
extern double complexDataPackA[kMaxFFTPoints], complexDataPackB[kMaxFFTPoints];

// Raw waves of CH1..CH4 (main thread) and their peak-to-peak values.
extern int datarawA[kMaxFFTPoints], datarawB[kMaxFFTPoints], datarawD[kMaxFFTPoints], datarawE[kMaxFFTPoints];
extern double ARawwavePP, BRawwavePP, DRawwavePP, ERawwavePP;

// The engine's amplified copies of the current left and right sound windows.
extern float outputBuffer2[kMaxFFTPoints], outputBuffer2R[kMaxFFTPoints];
// Amplitude of the sound test sine.
extern std::atomic<float> PPvoltSound;
