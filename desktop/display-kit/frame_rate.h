#pragma once
// Frame-rate meters: each kind of display calls its meter once per redraw and gets the
// frames per second since the previous call, smoothed by a first-order low-pass filter.
// All views of one kind share one meter, so their controllers divide by the number of
// open windows. Time comes from the main run loop's clock. Main thread only.
namespace displaykit {

struct FrameRateMeter {
    double t1 = 0;                      // time of the previous call, seconds
    double t2 = 0;                      // time of this call
    double t = 0;                       // last sample handed to the filter
    double th[4] = {0, 0, 0, 0};        // previous output, output, previous input, input
    static constexpr double k1 = 0.9;   // weight of the previous output
    static constexpr double k2 = 0.05;  // weight of the last two inputs

    // The clock's time in seconds.
    static double now();
    // One filter step: the new output.
    static double filter(double input, double* state);
    // One frame: the filtered rate.
    double frame();
};

enum class MeterKind { BarGraph, Rawwave, BarGraphSound, RawwaveSound, Count };
FrameRateMeter& frameRateMeter(MeterKind kind);

}  // namespace displaykit

// The bar-graph view's meter.
double mtimeat();
double filterat(double input, double* state);
double displayFPS();
// The raw-wave view's meter.
double mtimeatRawwave();
double filteratRawwave(double input, double* state);
double displayFPSRawwave();
// The sound bar-graph and sound raw-wave views' own meters.
double displayFPSSound();
double displayFPSRawwaveSound();
