#pragma once
// The choices of the sound analysis as the sound settings window lists them and documents
// store them: the fifteen input gain steps (`setGain1NumberSound` is an index into them),
// the FFT sizes with the all-band mode (`fftpSound`, `fftp512BandSound`), the two bin
// counts of the sound waterfall that choose the FFT list's titles (`gridZSound`) and the
// entry chosen in that list (`tlongESound`). Here, below the windows and the documents, so
// that a value read from a file is checked against the same tables the window offers.
// Constant tables; any thread.
#include <iterator>

namespace soundlists {

// Any build's gain steps: the main build's fifteen (an instance's thirteen are its first
// thirteen numbers, analysis/sound_gain.h). A file keeps the step it was written with.
inline constexpr int kGainStepCount = 15;
inline constexpr int kDefaultGainStep = 8;

// An FFT list row: titles for a waterfall of 64 and of 128 bins (the bracket is the highest
// frequency shown), the all-band flag, the points and the FFT pane's size code.
struct FFTRow {
    const char* title64;
    const char* title128;
    int allBand;
    int points;
    int code;
};
inline constexpr FFTRow kFFTRows[] = {
    {"All Band 512 Point FFT", "-", 1, 512, 2},
    {"128 Point FFT (22050 Hz)", "--", 0, 128, 0},
    {"256 Point FFT (11025 Hz)", "256 Point FFT (22050 Hz)", 0, 256, 1},
    {"512 Point FFT (5512.50 Hz)", "512 Point FFT (11025 Hz)", 0, 512, 2},
    {"1024 Point FFT (2756.25 Hz)", "1024 Point FFT (5512.50 Hz)", 0, 1024, 3},
    {"2048 Point FFT (1378.12 Hz)", "2048 Point FFT (2756.25 Hz)", 0, 2048, 4},
    {"4096 Point FFT (689.06 Hz)", "4096 Point FFT (1378.12 Hz)", 0, 4096, 5},
    {"8192 Point FFT (344.53 Hz)", "8192 Point FFT (689.06 Hz)", 0, 8192, 6},
    {"16384 Point FFT (172.27 Hz)", "16384 Point FFT (334.53 Hz)", 0, 16384, 7},
    {"32768 Point FFT (86.13 Hz)", "32768 Point FFT (172.27 Hz)", 0, 32768, 8},
};
inline constexpr int kFFTRowCount = 10;
static_assert(std::size(kFFTRows) == kFFTRowCount);
inline constexpr int kDefaultFFTRow = 3;  // 512 points

// The waterfall's bin counts, each with its column of FFT titles.
inline constexpr int kGrids[] = {64, 128};

constexpr bool validGainStep(int index) { return index >= 0 && index < kGainStepCount; }

// The list row of an all-band flag and a point count; -1 when the list has none.
constexpr int fftRowOf(int allBand, int points) {
    if (allBand == 1 && points == 512) return 0;
    for (int row = 1; row < kFFTRowCount; ++row)
        if (kFFTRows[row].points == points) return row;
    return -1;
}

// A point count the list offers (128 .. 32,768).
constexpr bool validFFTPoints(int points) { return fftRowOf(0, points) >= 0; }

constexpr bool validGrid(int bins) {
    for (int g : kGrids)
        if (g == bins) return true;
    return false;
}

// The chosen entry as the sound waterfall takes it: 0..10.
inline constexpr int kLastFFTListIndex = 10;
constexpr bool validFFTListIndex(int index) { return index >= 0 && index <= kLastFFTListIndex; }

}  // namespace soundlists
