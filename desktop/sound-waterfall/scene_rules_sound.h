#pragma once
// The sound waterfall's drawing rules that need no OpenGL: what it draws differently from
// the 2D waterfall (pair placement by column count, the mark sizes, the panel's and the
// level labels' texts, the frequency labels of its edge, the peak and time labels of its
// rows). The drawing follows these; tests check them as tables. Main thread (they read the
// process-wide settings as they stand).
#include <cstddef>

namespace soundscene {

// Columns the sound surfaces are drawn with: gridZSound kept to 1..128.
int drawnColumns();
// Offsets along y of the two surfaces of a pair selection: selection 1 by the column
// count (64: 34 and -40, 128: 64 and -70, other counts: no pair), selection 2 always 34
// and -40. False when nothing is drawn.
bool pairDistances(int selection, int columns, float& first, float& second);
// Edge of a mark for a size code: 0, 3 and 4 give 2.0, 1 gives 1.5, any other 1.0.
float markSizeOfCode(int code);
// Edge of a first peak mark: the code setPeakWFSizeXZSound, overridden by
// setPeakSizeXSound when that is 0..4.
float markSize();

// Text of a level-panel label of `kind` for panel row `source` (labelfftBigXSound);
// false for a kind without one.
bool legendText(int kind, int source, char* out, std::size_t size);
// Divisor of a sound gain step on the millivolt labels: ten times the step's gain in this
// build's table; 1.0 for a step the table lacks.
double gainDivisor(int gainIndex);
// Text of a level label (powerNumberDrawZSound): the degree texts, or the millivolt value
// of step 0..2 for source 0 or 1 on the linear (log 0) or logarithmic (log 1) scale; false
// where nothing is written. A gain step outside the build's table shows the plain value on
// the linear scale and no label on the logarithmic one.
bool powerNumberText(int source, int step, int degree, int logFlag, char* out, std::size_t size);

// The frequency labels along the edge (drawCharInFrequency): up to nine numbers and "Hz".
struct EdgeLabel {
    float x, y;
    char text[24];
};
struct EdgeLabels {
    EdgeLabel labels[10];
    std::size_t count = 0;
    bool resetStart = false;  // the start frequency is put to 0 first (FFT-size entry 1, 64 columns)
};
// Labels for `columns`, FFT-size entry `tlongE`, sample rate `rate`, start frequency
// `startHz` and view width `width`.
EdgeLabels edgeLabels(int columns, int tlongE, int rate, float startHz, int width);

// MIDI note of a frequency, 12 log2(f / 440) + 69 to the nearest whole number; 0 for a
// frequency that gives none (0, negative, infinite, not a number).
int noteOfFrequency(double hz);
// Text of the peak label of rows 4p .. 4p+3 of peak source `channel` in note-label mode
// `mode` (1 note numbers, 2 names, 3 frequencies); false in other modes. Two spaces when a
// note is below 1, or in mode 2 above 127.
bool peakLabelText(int mode, int p, int channel, char* out, std::size_t size);
// Text of the time label of row time stamp 8k at `sampleSpeed` samples a second
// ("h:mm:ss"; a rate of 0 or less reads 0:00:00).
void timeLabelText(int k, int sampleSpeed, char* out, std::size_t size);

}  // namespace soundscene
