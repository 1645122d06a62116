#pragma once
// Process-wide state the spectral engine keeps beside AMFFT, with start values: its
// results (written by the engine on the main thread, sound steps on any thread; read
// anywhere), then the parameters it reads on every step (set by the analysis pane, the
// settings groups and the sound set-up), the sound inputs' windows and the peak rings.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "desktop/analysis/AMFFT.h"
#include "desktop/analysis/relaxed.h"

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
// Sound test phase shift in degrees (0, 30, 45, 50, 60, 70, 80, 90, 135 .. 360); the shell's
// menu and the sound control window set it, the next test tone uses it.
extern std::atomic<int> SoundPhaseN;

// ==== Analysis parameters ==================================================================
// The analysis pane (and the settings groups) set them; the engine reads them on every step.
// [transform] size, window and calculation.
extern std::atomic<int> fftp;       // 128 .. 65536
extern std::atomic<int> fftpX;      // log2 of fftp
extern std::atomic<char> windSape;  // 'r', 't', 'm', 'n' or 'b'
extern double scalerX;
extern double scalerY;
extern int setGain1Number, setGain2Number, setGain3Number, setGain4Number;
extern int LOGpowerONed;
extern int DCcutONed, setDCNumber, ACcutONed, setACNumber;
extern int calculationSelectX;
extern int AverageTime;
extern int AutoGain;
extern int calculatePeakSelectX;
extern double CoherenceLevel;
// Per-channel display gain of CH1..CH4: panes write it, the brain-state step and the
// MIDI send threads read it.
extern std::atomic<float> displayGainX[4];
// 1: spectra are folded into the 64 bands of the 64-band mode (BandTables.h).
extern std::atomic<int> fftp512Band;
// [raw waves]
extern int rawwaveWindowing;
extern int autoGainRawData;
// [pane choices] Menu indexes that the analysis settings group carries; the pane's setters
// turn them into the values above.
extern int setCoherenceLevel;      // coherence level menu index [1]
extern int setAverageTime;         // averaging time menu index [0]
extern int setAutoGain;            // automatic gain menu index [0]
extern int FFTpointX;              // FFT size index 0..9 = 128 .. 65536 points [1]
extern int windowSelectX;          // window function choice 0..5 [3]
extern int FFTcalculationSelectX;  // FFT scaling choice 0..2 [2]

// [peak search] The MIDI peak set-ups' search ranges: the peak generator's window edits
// them, and the spectrum step of channel c searches the range of set-up c. Each has a
// saved twin (suffix Z), as the other set-up arrays of midi/globals.h.
inline constexpr int kMIDISetups = 128;
#define XELO_PEAK_RANGE_FLOAT_ARRAYS(X) X(LowFX) X(HighFX)
#define XELO_PEAK_RANGE_INT_ARRAYS(X) X(UsePeakModeX)
extern std::atomic<float> LowFX[kMIDISetups], LowFXZ[kMIDISetups];
extern std::atomic<float> HighFX[kMIDISetups], HighFXZ[kMIDISetups];
extern std::atomic<int> UsePeakModeX[kMIDISetups], UsePeakModeXZ[kMIDISetups];

// ==== Sound input ==========================================================================
// The two sound inputs' sample windows, which the sound input fills and the sound steps
// read, and the sound analysis parameters (the sound set-up window edits them).
//
// The windows are handed over whole (sound_handoff.h): a writer fills outputBuffer,
// outputBufferR and the bar copies only while startGetFromBuffer is 0, and the raw copies
// only while startGetFromBufferRaw is 0, then sets the flag (release); a reader copies
// while its flag is 1 (acquire) and clears it after copying.
constexpr int kSoundBufferSize = 65536;
extern float outputBuffer[kSoundBufferSize], outputBufferR[kSoundBufferSize];
extern float outputBufferBar[kSoundBufferSize], outputBufferBarR[kSoundBufferSize];
extern float outputBufferRaw[kSoundBufferSize], outputBufferRawR[kSoundBufferSize];
extern std::atomic<int> startGetFromBuffer;
extern std::atomic<int> startGetFromBufferRaw;
extern std::atomic<int> startSound;
extern std::atomic<int> mSampleRateSound;      // 44100
extern std::atomic<int> fftpSound;             // 128 .. 65536, 512
extern std::atomic<int> fftpXSound;            // log2 of fftpSound, 9
extern int setGain1NumberSound;                // 0..14, 8
extern float FFTGainAJ;                        // 4.0
extern float RawGainAJ;                        // 4.28, the sound raw-wave gain
extern int ReversChannelSoundX;                // 0 or 1
extern std::atomic<int> ReversPolaritySoundX;  // 0 or 1 (the input tap reads it)
extern int ACcutAJX;                           // 0, 50, 51, 52, 60, 61, 62
extern int LowFrequencyAJX;                    // 0 or 1
extern float setRecordingC1SliderX, setRecordingC2SliderX, setRecordingC3SliderX, setRecordingC4SliderX,
    setRecordingC5SliderX, setRecordingC8SliderX, setRecordingC10SliderX, setRecordingC20SliderX,
    setRecordingC30SliderX;
extern std::atomic<int> fftp512BandSound;  // 1; the sound brain-state step reads it on any thread

// ==== Peak rings ===========================================================================
// The spectrum steps write row 0; the brain-state step moves the 3D ring, the 2D display
// (AM2DSpectrum) its own, and the sound displays read theirs.
struct PeakRecord {
    Relaxed<float> value;   // peak magnitude
    Relaxed<float> hz;      // peak frequency
    Relaxed<int> bin;       // bin, or in 64-band mode the band of the frequency
    Relaxed<int> row;       // row the record sits in (0 when the spectrum step writes it)
    Relaxed<float> value2;  // peak magnitude again
};
static_assert(sizeof(PeakRecord) == 20);

constexpr int kPeakSlots = 8;  // 0..3 = CH1..CH4
// The 3D ring (64 rows, row 0 newest) and the 2D display's ring (128 rows).
extern PeakRecord PeakfftPowerFV[kPeakSlots][64][3];
extern PeakRecord PeakfftPower[kPeakSlots][128][3];

// The sound inputs' ring: blocks 0 (left) and 1 (right).
struct SoundPeakGroup {
    float value;
    float hz;
    int bin;
    int row;
    float value2;
};
extern SoundPeakGroup PeakfftPowerSound[8][128][3];

// The sound waterfall's newest displayed row: the level of bin k of the left (A) and right
// (B) sound spectrum; the waterfall's step writes them (on any thread that steps it), the
// phone link reads them.
extern Relaxed<float> SoundPowerOutA[128], SoundPowerOutB[128];
// The number of spectrum bins the sound waterfall shows: 64 or 128; any thread.
extern std::atomic<int> gridZSound;

// Conversions of the 64-band mode (any thread).
double cov512BandToFq(int band);   // band -> Hz (bins outside the 64-band mode)
int covFFT512Band(int hz);         // whole Hz -> band
int covFFT512BandFtoN(double hz);  // Hz -> band
