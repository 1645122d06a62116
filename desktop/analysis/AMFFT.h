#pragma once
// The spectral engine: the spectrum store, the 0.01 s channel tick, the sound-input
// steps, coherence, band queries and the FFT kernel entry points.
//
// Sections:
//   [types]      complexDouble, store size limits
//   [engine]     AMFFT: lifecycle, store access, channel and sound steps
//   [kernel]     FFT routines and table rebuilds (tables themselves: fft_tables.h)
//   [coherence]  per-bin coherence of channel pairs and the band query over it
//   [bands]      band power, band peak, eight fixed bands, packers
//   [rawwave]    raw-wave extraction for the wave displays (rawwave.h)
//
// The store is sized for the largest transform the analysis pane offers
// (65,536 points), so no size needs capping. Every access clamps its index.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

namespace platform {
class Timer;
class WorkerPool;
}  // namespace platform

// [types] -----------------------------------------------------------------------

// One element of the spectrum store.
struct complexDouble {
    double x = 0.0;
    double y = 0.0;
};

// The largest transform offered; every per-size array holds this many entries.
constexpr int kMaxFFTPoints = 65536;
// Entries of every store array (time samples are staged into the full length).
constexpr int kSpectrumStoreSize = kMaxFFTPoints;
// Transforms from this size on spread the tick over worker threads.
constexpr int kParallelTickPoints = 16384;
// Slots of the averaging rings and peak histories.
constexpr int kRingSlots = 64;
// Bins of one averaging-ring slot (half the largest transform).
constexpr int kRingBins = kMaxFFTPoints / 2;

// Store types of getcomplexDoubleFromBuffer / putcomplexDoubleToBuffer.
enum StoreType : int {
    kStoreA = 0,  // CH1 magnitude
    kStoreB = 1,  // CH2 magnitude
    kStoreC = 2,  // spare
    kStoreD = 3,  // CH3 magnitude
    kStoreE = 4,  // CH4 magnitude
    kStoreF = 5,  // spare
    kStoreG = 6,
    kStoreH = 7,
    kStoreI = 8,
    kStoreJ = 9,
    kStoreAX = 10,      // CH1 complex
    kStoreBX = 11,      // CH2 complex
    kStoreDX = 12,      // CH3 complex
    kStoreEX = 13,      // CH4 complex
    kStoreASound = 14,  // left sound magnitude (read only)
    kStoreBSound = 15,  // right sound magnitude (read only)
    kStoreTypeCount = 16,
};

// [engine] ----------------------------------------------------------------------

class AMFFT {
  public:
    // Any thread. Created on first use; the 0.01 s timer starts with it.
    static AMFFT& sharedAMFFT();

    // Main thread. Starts the 0.01 s tick on the main run loop (default and
    // event-tracking modes) the first time only; prints "init FFT" then.
    AMFFT& init();
    // Main thread: the tick (CH1..CH4 channel steps at the current ploop). From
    // kParallelTickPoints on, the steps run side by side on the tick's workers, and so do
    // the six coherence rows while a reader wants them; the results are the same.
    void timerUpdate(platform::Timer* timer);
    // Main thread: the tick timerUpdate runs. With onWorkers, a large tick runs on the
    // workers or wholly on the calling thread, whichever its recent ticks found faster for
    // the calling thread (the other is tried again now and then); false keeps every piece
    // on the calling thread (for comparison: the results are the same). True when another tick at
    // the same position, on the same samples and settings, would only repeat this one
    // (no averaging or automatic gain counts ticks, no reader waits for coherence rows):
    // the timer then rests until the position moves or the main loop has other work.
    bool tick(bool onWorkers);
    // Any thread but a tick's. Stops and joins the tick's workers and starts `threads` new
    // ones (0: every tick runs on the calling thread). init() starts them.
    void setTickWorkers(int threads);
    // Any thread. How many large ticks with workers at hand ran on the calling thread
    // because that was faster.
    uint64_t largeTicksOnCallingThread() const;

    // Any thread. Element `samplepoint` of the array of `type` (0..15); the index is
    // clamped into the store, an unknown type reads {0, 0}.
    complexDouble getcomplexDoubleFromBuffer(int type, int samplepoint) const;
    // Any thread. Stores {inDataX, 0}; types 0..13 only, index clamped.
    void putcomplexDoubleToBuffer(int type, int samplepoint, double inDataX);

    // Main thread. Channel steps of CH1, CH2, CH3, CH4: position = ploop, co non-zero
    // produces only the complex spectrum, bs = 1 writes the peak row only into
    // PeakfftPowerFV.
    void getAndfftA(int position, int co, int bs);
    void getAndfftB(int position, int co, int bs);
    void getAndfftD(int position, int co, int bs);
    void getAndfftE(int position, int co, int bs);
    // Any thread (one sound step runs at a time). Sound steps of the left and right input.
    void getAndfftASound(int position, int co, int bs);
    void getAndfftBSound(int position, int co, int bs);

    // Stages the windowed input of source `type` (0..3 CH1..CH4, 4..5 sound inputs)
    // into its magnitude and complex arrays. The third argument is not read.
    void getDataToBuffer(int type, int pt, int co);
    // Transforms the input staged in m (positions 0..n-1 of x) into magnitudes in m and
    // the packed complex spectrum in x, then applies the cuts. m may equal x (co != 0).
    // ch 0..3 selects the DC slot DCoffsetA/B/D/E; other values store none.
    void dofftJon(complexDouble* m, complexDouble* x, int co, int ch, int fftP, int sampleSpeed,
                  int logPower);
    // Transforms the complex array of channel c (0..3) in place (export's coherence).
    void doCoherence(int c);
    // Any thread. Stages CH1..CH4 for the band queries.
    void getDataToBufferX(int type, int pt);
    // Any thread. Weight i of the EEG window table, 0 while rebuilding or absent.
    int windReturn(int i) const;
    // DC and mains cuts on both arrays (size n entries each, rate sampleS).
    void ACDCfilter(complexDouble* inData, complexDouble* inData2, int dcCut, int setDC, int acCut,
                    int setACN, int sampleS, int fft);

    // Sound test signal: PPvoltSound = level * 0.1085 / 100.
    void sinwaveSoundTestPower(float level);
    // What the sound staging multiplies the input samples by beyond what the EEG staging
    // does to its samples (besides the gain steps both undo for their read-outs): a sound
    // peak divided by its display gain and by this is in volts, as an EEG peak divided by
    // its display gain is in microvolts. Any thread.
    static double soundStagingScale();
    // Writes a test sine of frequency x (phase p degrees) into the sound buffers.
    void sinwaveSoundTest(float x, int offsetPoint);

    // [kernel] ---------------------------------------------------------------
    // data: zero-based, 2*point doubles (complex pairs). X_k = sum x_j e^{+2 pi i jk/m}.
    void FFTJ(double* data, int point);
    // data: 2*point real samples, replaced by the packed half spectrum; ch == 0 then
    // turns it into magnitudes / n (pairs {mag, 0}).
    void RealFFT(double* data, int point, int ch);
    // As RealFFT; co == 0 writes the magnitudes into power and keeps the packed spectrum.
    void RealFFTobj(double* data, double* power, int point, int co);
    // Any thread. Rebuild the EEG window table for 2^k points (clears avCount and
    // avPeakCount) and the sound window table. Readers keep the table they hold.
    void fftinit(int k, char windowType);
    void fftinit2(int k, char windowType);

    // [coherence] ------------------------------------------------------------
    // Any thread. Coherence 0..100 of one bin of a pair's complex spectra; the divisor
    // scales the magnitudes before the threshold test. The bin is clamped into the store.
    double CoherenceM(double divisor, int point);   // CH1-CH2
    double CoherenceM2(double divisor, int point);  // CH3-CH4
    double CoherenceM3(double divisor, int point);  // CH1-CH3
    double CoherenceM4(double divisor, int point);  // CH2-CH4
    double CoherenceM5(double divisor, int point);  // CH2-CH3
    double CoherenceM6(double divisor, int point);  // CH1-CH4
    double CoherenceMSound(double divisor, int point);
    // Any thread. Coherence of `count` bins from `first` of pair 0..5 (the pairs of
    // CoherenceM .. CoherenceM6 in that order) into out: the values those give bin by bin,
    // computed four bins at a time. Displays and band queries use this for whole rows.
    void coherenceRow(int pair, double divisor, int first, int count, double* out);
    // Any thread. Pair code 4..9, mode 1 mean coherence over the band, 0 band share.
    float peakAVCoherenceBand(int pair, float lowF, float highF, int mode);

    // [bands] ----------------------------------------------------------------
    // Any thread. Source 0..9, mode 0 band sum, 1 band peak; sets peakFrequencyX.
    float peakFFTband(int source, float lowF, float highF, int mode);
    // Any thread. The strongest peak value of source 0..9 in each of `count` bands
    // (limits in Hz), from one staging and transform: what peakFFTband mode 1 gives for
    // each band. Leaves peakFrequencyX alone.
    void peakFFTbands(int source, const float (*limits)[2], int count, float* out);
    // Pair arrays of n samples (x read; the mean is removed in place).
    void SpectrumPeak(complexDouble* data, int numberOfS, double lowF, double highF, double& peakF,
                      double& peakV);
    void Power(complexDouble* data, int numberOfS, double lowF, double highF, double& bandP, double& percentP,
               double& totalP);
    // Double arrays of n samples: eight fixed bands (eye, delta, theta, alpha, low, mid,
    // high beta, mains) and a total.
    void MultiPower(double* data, int numberOfS, double& eyeP, double& deltaP, double& thetaP, double& alphaP,
                    double& lowbetaP, double& midbetaP, double& highbetaP, double& acP, double& totalP);
    void MultiPowerPeak(double* data, int numberOfS, double& eyeP, double& deltaP, double& thetaP,
                        double& alphaP, double& lowbetaP, double& midbetaP, double& highbetaP, double& acP,
                        double& totalP);
    void MultiPowerPeakNumbers(const double* magnitudes, int numberOfS, double& eyeP, double& deltaP,
                               double& thetaP, double& alphaP, double& lowbetaP, double& midbetaP,
                               double& highbetaP, double& acP, double& totalP);
    void MultiPowerPercent(double* data, int numberOfS, double& eyePer, double& deltaPer, double& thetaPer,
                           double& alphaPer, double& lowbetaPer, double& midbetaPer, double& highbetaPer,
                           double& acPer, double& totalP);
    // Magnitude spectrum of n samples into complexDataPackA / complexDataPackB.
    void FFTpackA(double* data, int numberOfS, double lowF, double highF);
    void FFTpackB(double* data, int numberOfS, double lowF, double highF);

    // Direct read-only view of a store array (type 0..15), or null. Main-thread readers
    // only (display snapshots); other threads use getcomplexDoubleFromBuffer.
    const complexDouble* storeArray(int type) const;

    AMFFT(const AMFFT&) = delete;
    AMFFT& operator=(const AMFFT&) = delete;

    // Tests: clears the store, rings, positions and records to their start values.
    void resetForTesting();
    // Tests: stores {inDataX, 0} into a sound store (14 or 15), which only the sound steps
    // write otherwise; main thread, no sound step running.
    void putSoundStoreForTesting(int type, int samplepoint, double inDataX);

  private:
    AMFFT();
    ~AMFFT();
    // The band queries' staging of source 0..9 into this thread's block (spare: the
    // pair's store array the mean-free samples go back to, else null).
    complexDouble* stageBand(int source, int n, complexDouble*& spare);
    void channelStep(int c, int position, int co, int bs);
    // The step of channel c at n points (a valid size) in the scratch of channel `lane`, but
    // for its transform, which stays in the channel's own work array where `keepSpectrum`
    // (the coherence rows read the four from there); eegMutex held. Steps of different
    // channels may run at once when their lanes differ.
    void channelStepLocked(int c, int n, int position, int co, int bs, int lane, bool keepSpectrum);
    // The six coherence rows of the spectra the tick just made (n points), on the workers
    // when there are any; eegMutex held.
    void makeCoherenceRows(int n, platform::WorkerPool* workers);
    void soundStep(int input, int position, int co, int bs);
    void stageSound(int input, double* work, int n);
    // Copies count entries (pairs; magnitudes with y = 0) into store array `type` and
    // clears what a larger earlier step left above them.
    void publish(int type, const complexDouble* values, int count);
    // Clears what a larger earlier step left above count entries of store array `type` and
    // records count as its extent (publish does this after its copy).
    void settle(int type, int count);
    // The staged input {v, 0} into a store array, clearing what a larger size left.
    void publishStaged(int type, const double* values, int count);
    double coherence(int xType, int yType, bool soundPair, double divisor, int point, double firstThreshold);
    double coherenceOfPair(int pair, double divisor, int point);
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::shared_ptr<platform::Timer> timer_;
};

// The arithmetic of dofftJon on arrays and scratch the caller owns, touching no engine
// state: the fftP staged values in m (real parts, scaled by scalerX) are transformed;
// co == 0 leaves the magnitudes (or their log) in m, co != 0 leaves m alone; x gets the
// packed spectrum; then the DC and mains cuts. work holds fftP doubles, mags fftP / 2
// entries; m may equal x when co != 0. Returns the block's DC term (co == 0), which
// dofftJon records as the channel's DC offset. Any thread.
double transformBlock(complexDouble* m, complexDouble* x, int co, int fftP, int sampleSpeed, int logPower,
                      double* work, complexDouble* mags);
// The coherence CoherenceM .. CoherenceM6 (pair 0..5) give at one bin, computed from the
// transformed complex spectra of CH1..CH4 the caller holds (spectra[0..3]; only the
// pair's two are read) instead of the engine's arrays. Any thread.
double pairCoherence(int pair, const complexDouble* const spectra[4], double divisor, int point);

// Plain functions of the band queries.
float peakFFTbandF();
void Peak(const double* magnitudes, int n, double lowF, double highF, double& peakF, double& peakV);
void PowerNumbers(const double* magnitudes, int n, double lowF, double highF, double& bandP, double& percentP,
                  double& totalP);
void MultiPowerNumbers(const double* magnitudes, int n, double& eyeP, double& deltaP, double& thetaP,
                       double& alphaP, double& lowbetaP, double& midbetaP, double& highbetaP, double& acP,
                       double& totalP);
void MultiPowerPercentNumbers(const double* magnitudes, int n, double& eyePer, double& deltaPer,
                              double& thetaPer, double& alphaPer, double& lowbetaPer, double& midbetaPer,
                              double& highbetaPer, double& acPer, double& totalP);
int AverageA(const double* data, int n);
int RMS(const double* data, int n);
