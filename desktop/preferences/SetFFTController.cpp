#include "desktop/preferences/SetFFTController.h"

#include <iterator>

#include "desktop/acquisition/globals.h"
#include "desktop/analysis/AMFFT.h"
#include "desktop/analysis/globals.h"
#include "desktop/brainstate/AM3DSpectrum.h"
#include "desktop/preferences/globals.h"
#include "desktop/preferences/pane_layout.h"
#include "platform/foundation/log.h"

namespace {

// The square root of two as the scaling table writes it (ten digits).
constexpr double kRoot2 = 1.414213562;
constexpr double kBandScale = 0.390625;

// Per window letter: 1 / its coherent gain and 0.390625 / that gain, as stored constants.
struct WindowGain {
    char letter;
    double inverse;
    double band;
};
constexpr WindowGain kWindowGains[] = {
    {'r', 1.0, kBandScale},
    {'t', 2.0, 0.78125},
    {'n', 2.0, 0.78125},
    {'m', 50.0 / 27.0, 625.0 / 864.0},
    {'b', 50.0 / 21.0, 625.0 / 672.0},
};
static_assert(std::size(kWindowGains) == 5);

constexpr char kWindowLetters[6] = {'r', 't', 'm', 'n', 'b', 'r'};
constexpr float kDisplayGains[9] = {10.0f, 5.0f, 3.0f, 2.0f, 1.5f, 1.0f, 0.5f, 0.2f, 0.1f};
constexpr double kCoherenceLevels[7] = {0.01, 0.05, 0.1, 0.5, 1.0, 2.0, 5.0};
constexpr int kAverageTimes[7] = {1, 2, 5, 10, 20, 32, 64};
constexpr int kAutoGains[4] = {1, 2, 5, 10};

int* const kGainNumbers[4] = {&setGain1Number, &setGain2Number, &setGain3Number, &setGain4Number};

}  // namespace

SetFFTController& SetFFTController::sharedSetFFTController() {
    static SetFFTController& shared = *new SetFFTController;  // never released
    return shared;
}

SetFFTController::~SetFFTController() { platform::logText("dealloc"); }

void SetFFTController::redisplay() {
    if (view) view->setNeedsDisplay(true);
}

void SetFFTController::selectCell(platform::Matrix* matrix, int tag) {
    if (matrix) matrix->selectCellWithTag(tag);
}

void SetFFTController::setBox(platform::Button* box, int state) {
    if (box) box->setState(state);
}

// ---- the set-up -----------------------------------------------------------------------------

void SetFFTController::setWindowSetup(int mode) {
    firstTimeSetWindowSetup = mode;
    setDCcut(DCcutONed);
    setACcut(ACcutONed);
    setDCNumberX(setDCNumber);
    setACNumberX(setACNumber);
    setCoherenceLevelX(setCoherenceLevel);
    for (int c = 0; c < 4; ++c) setGainNumberX(c, *kGainNumbers[c]);
    setcalculationSelect(calculationSelectX);
    setcalculatePeakSelect(calculatePeakSelectX);
    setAverageTimeX(setAverageTime);
    setAutoGainX(setAutoGain);
    setLOGpower(LOGpowerONed);
    if (firstTimeSetWindowSetup == 1) {
        FFTpointXZ = FFTpointX;
        windowSelectXZ = windowSelectX;
        FFTcalculationSelectXZ = FFTcalculationSelectX;
        firstTimeSetWindowSetup = 2;
    }
    setFFTpoint(FFTpointX);
    setFFTpoint2(FFTpointXSound);
    setwindowSelect(windowSelectX);
    setFFTcalculationSelect(FFTcalculationSelectX);
    setFrequencyResolutionField();
    setReversPolarity(ReversPolarityX.load());
    setShowReversePolarity(ShowReverseWaveX.load());
    redisplay();
}

void SetFFTController::setAllSetup() {
    fillPopup(popupDC,
              {"0 Hz", "0 .. 0.1 Hz", "0 .. 0.5 Hz", "0 .. 1 Hz", "0 .. 2 Hz", "0 .. 3 Hz", "0 .. 4 Hz",
               "0 .. 8 Hz", "0 .. 16 Hz", "0 .. 32 Hz", "0 .. 64 Hz"},
              setDCNumber);
    fillPopup(popupAC,
              {"50 Hz", "60 Hz", "45 .. 65 Hz", "48 .. 52 Hz", "45 .. 55 Hz", "58 .. 62 Hz", "55 .. 65 Hz",
               "55 .. 70 Hz"},
              setACNumber);
    for (int c = 0; c < 4; ++c)
        fillPopup(popupGain[c],
                  {"X 10.0", "X 5.0", "X 3.0", "X 2.0", "X 1.5", "X 1.0", "X 0.5", "X 0.2", "X 0.1"},
                  *kGainNumbers[c]);
    fillPopup(popupCoherenceLevel, {"0.01", "0.05", "0.1", "0.5", "1.0", "2.0", "5.0"}, setCoherenceLevel);
    setCoherenceLevelX(setCoherenceLevel);
    fillPopup(popupAverageTime, {"1", "2", "5", "10", "20", "32", "64"}, setAverageTime);
    fillPopup(popupAutoGain,
              {"Use peak", "Use peak AverageTime 2", "Use peak AverageTime 5", "Use peak AverageTime 10"},
              setAutoGain);
    setWindowSetup(firstTimeSetWindowSetup);
    if (firstTimeSetWindowSetup == 2) {
        // What other windows changed since the launch or the last document (the 64-band
        // grid, brain-note rectangles) goes back to the saved size, window and scaling.
        setFFTpoint(FFTpointXZ);
        setwindowSelect(windowSelectXZ);
        setFFTcalculationSelect(FFTcalculationSelectXZ);
        firstTimeSetWindowSetup = 0;
    }
}

void SetFFTController::awakeFromNib() {
    stopWindFunction = 1;
    setAllSetup();
    stopWindFunction = 0;
}

// ---- transform --------------------------------------------------------------------------------

void SetFFTController::setFFTpoint(int index) {
    FFTpointX = index;
    selectCell(setFFTpoint_, index);
    if (index >= 0 && index <= 9) {
        fftp = 128 << index;
        fftpX = 7 + index;
    }
    // The 64-band display needs 512 points.
    if (FFTpointX != 2) fftp512Band = 0;
    AMFFT::sharedAMFFT().fftinit(fftpX, windSape);
    setFrequencyResolutionField();
    AM3DSpectrum::sharedAM3DSpectrum().initPosition();
}

void SetFFTController::setFFTpoint2(int index) {
    FFTpointXSound = index;
    if (index >= 0 && index <= 9) {
        fftpSound = 128 << index;
        fftpXSound = 7 + index;
    }
    if (index != 2) fftp512BandSound = 0;
    AMFFT::sharedAMFFT().fftinit2(fftpXSound, windSape);
}

void SetFFTController::setwindowSelect(int index) {
    windowSelectX = index;
    selectCell(setwindowSelect_, index);
    if (index >= 0 && index <= 5) windSape = kWindowLetters[index];
    setFFTcalculationSelect(FFTcalculationSelectX);
    AMFFT::sharedAMFFT().fftinit(fftpX, windSape);
}

void SetFFTController::setFFTcalculationSelect(int mode) {
    FFTcalculationSelectX = mode;
    selectCell(setFFTcalculationSelect_, mode);
    const WindowGain* gain = nullptr;
    for (const WindowGain& g : kWindowGains)
        if (g.letter == windSape) gain = &g;
    switch (mode) {
        case 0:
            scalerX = kRoot2;
            scalerY = kBandScale;
            break;
        case 1:
            scalerX = 1.0;
            scalerY = kBandScale;
            break;
        case 2:
            if (!gain) break;
            // For 't' and 'n' this is s + s.
            scalerX = kRoot2 * gain->inverse;
            scalerY = gain->band;
            break;
        case 3:
            if (!gain) break;
            scalerX = gain->inverse;
            scalerY = gain->band;
            break;
        default: break;
    }
}

void SetFFTController::setcalculationSelect(int mode) {
    selectCell(setcalculationSelect_, mode);
    if (mode < 0 || mode > 2) return;
    calculationSelectX = mode;
    AutoGain = mode == 2 ? 1 : 0;
}

void SetFFTController::setcalculatePeakSelect(int mode) {
    selectCell(setcalculatePeakSelect_, mode);
    if (mode >= 0 && mode <= 2) calculatePeakSelectX = mode;
}

// ---- switches -----------------------------------------------------------------------------------

template <class Global>
void SetFFTController::setChecked(platform::Button* box, Global& global, int on) {
    setBox(box, on);
    global = on;
    redisplay();
}

void SetFFTController::setDCcut(int on) { setChecked(setDCcut_, DCcutONed, on); }
void SetFFTController::setACcut(int on) { setChecked(setACcut_, ACcutONed, on); }
void SetFFTController::setLOGpower(int on) { setChecked(setLOGpower_, LOGpowerONed, on); }
void SetFFTController::setReversPolarity(int on) { setChecked(setReversPolarity_, ReversPolarityX, on); }
void SetFFTController::setReversPolaritySound(int on) {
    setChecked(setReversPolaritySound_, ReversPolaritySoundX, on);
}
void SetFFTController::setShowReversePolarity(int on) {
    setChecked(setShowReversePolarity_, ShowReverseWaveX, on);
}

void SetFFTController::setDCNumberX(int index) { setDCNumber = index; }
void SetFFTController::setACNumberX(int index) { setACNumber = index; }

// ---- gains and lengths ------------------------------------------------------------------------

void SetFFTController::setGainNumberX(int channel, int index) {
    if (channel < 0 || channel > 3) return;
    *kGainNumbers[channel] = index;
    DisplayGain();
}

float SetFFTController::setDisplayGainX(int index) {
    return index >= 0 && index <= 8 ? kDisplayGains[index] : 1.0f;
}

void SetFFTController::DisplayGain() {
    for (int c = 0; c < 4; ++c)
        displayGainX[c].store(setDisplayGainX(*kGainNumbers[c]), std::memory_order_relaxed);
}

void SetFFTController::setCoherenceLevelX(int index) {
    if (index >= 0 && index <= 6) CoherenceLevel = kCoherenceLevels[index];
}

void SetFFTController::setAverageTimeX(int index) {
    AverageTime = index >= 1 && index <= 6 ? kAverageTimes[index] : 1;
}

void SetFFTController::setAutoGainX(int index) {
    AutoGain = index >= 0 && index <= 3 ? kAutoGains[index] : 0;
}

void SetFFTController::setFrequencyResolutionField() {
    const int points = fftp;
    frequencyResolution_ =
        points > 0 ? static_cast<float>(SampleSpeed.load()) / static_cast<float>(points) : 0.0f;
    if (displayHereFrequencyResolution) displayHereFrequencyResolution->setFloatValue(frequencyResolution_);
    redisplay();
    platform::logf("%02.2f\n ", static_cast<double>(frequencyResolution_));
}
