#pragma once
// The raw-wave view: the newest window of samples of one to five wave buffers as traces in
// horizontal bands, each segment coloured along the raw-wave ramp, over a background, a grid,
// the cursor, level and zero lines. The singleton never shows; other windows draw through its
// trace methods into their own canvases. Main thread only.
#include <span>

#include "desktop/graphs/graph_view.h"

class AMRawwaveGraphView : public GraphView {
  public:
    static AMRawwaveGraphView& sharedAMRawwaveGraphView();
    explicit AMRawwaveGraphView(platform::Rect frame = {});

    // Releases the four colours (the full view, when its window closes).
    void releaseALL();
    void setputNumber(int) {}

    void setRawwaveH(float value) { RawwaveH = 10 - value; }
    void setRawwaveW(float value) { RawwaveW = 1 - value; }
    void setRawwaveV(float value);
    void setRawwaveF(float value);
    void setgrid(int on) override { gridONed = static_cast<char>(on); }
    void setgridSlider(float value) override;

    void setSlideH(float value) override { setRawwaveH(value); }
    void setSlideW(float value) override { setRawwaveW(value); }
    void setSlideV(float value) override { setRawwaveV(value); }
    void setSlideF(float value) override { setRawwaveF(value); }

    void drawRect(platform::Canvas2D& context, platform::Rect dirty) override;

    // The trace methods: the buffers of the mode, laid out from the context's origin over
    // the size of rectX; they read no field of the receiver.
#define XELO_TRACE_METHOD(name)                                                                           \
    void name(platform::Canvas2D& context, platform::Rect rectX, int LineX, float SlideHX, float SlideWX, \
              float SlideVX, float SlideFX, const OptColor& CursorC, char CursorON) const
    XELO_TRACE_METHOD(drawRawwave1LR);
    XELO_TRACE_METHOD(drawRawwave2LR);
    XELO_TRACE_METHOD(drawRawwave1);
    XELO_TRACE_METHOD(drawRawwave2);
    XELO_TRACE_METHOD(drawRawwave3);
    XELO_TRACE_METHOD(drawRawwave4);
    XELO_TRACE_METHOD(drawRawwaveALL);
    XELO_TRACE_METHOD(drawRawwave5);
    XELO_TRACE_METHOD(drawRawwave7);
#undef XELO_TRACE_METHOD

    float RawwaveH = 0.7f;
    float RawwaveW = 1.0f;
    float RawwaveV = 0.0f;
    float RawwaveF = 0.0f;
    char gridONed = 1;
    float gridS = 20.0f;
};

// The grid: divisions vertical and horizontal lines from the left and bottom edges, in GridColorY.
void drawRawWaveGrid(platform::Canvas2D& context, float x, float y, float width, float height, int divisions,
                     int on);
void rampColorCNRawWave(int index, int kind, platform::Canvas2D& context);

// The trace layouts, one table per kind of raw-wave view (the EEG one here, the sound one
// with the sound views). A band: its buffer (whole samples, or floats when `floats` is set)
// and its centre line num × H / den.
struct TraceBand {
    const int* buffer;
    const float* floats;
    int num, den;
};
// A display mode: bands from the top down, the amplitude divisor D and the level-line unit
// divisor of u = (h - 2) / unit.
struct TraceMode {
    TraceBand bands[5];
    int count;
    int divisor;
    int unit;
};
struct TraceKind {
    std::span<const TraceMode> modes;
    int (*points)();  // samples in a window
    int capacity;     // samples the buffers hold
    const float* gain;
    void (*ramp)(int index, int unused, platform::Canvas2D& context);
};
// Traces of a kind's display mode; false for a mode it does not have (nothing drawn).
bool drawTraceMode(const TraceKind& kind, int mode, platform::Canvas2D& context, platform::Rect rectX,
                   int LineX, float SlideHX, float SlideWX, float SlideVX, float SlideFX,
                   const std::optional<platform::Color>& CursorC, char CursorON);

// Traces of display mode `mode` (0..8); false for another mode (nothing drawn).
bool drawRawwaveMode(int mode, platform::Canvas2D& context, platform::Rect rectX, int LineX, float SlideHX,
                     float SlideWX, float SlideVX, float SlideFX,
                     const std::optional<platform::Color>& CursorC, char CursorON);
