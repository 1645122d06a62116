#pragma once
// The bar-graph view: the spectra of CH1..CH4 as one bar per bin, coloured along the bar-graph
// ramp, with peak-hold marks, a grid, the cursor and level lines, in ten layouts. The singleton
// never shows; the front windows draw through its bar methods and the brain-note canvas draws
// its frequency backdrop through it (draw2DBarX/Y/Z). Main thread only.
#include <span>

#include "desktop/graphs/graph_view.h"

class AM2DBarGraphView : public GraphView {
  public:
    static AM2DBarGraphView& sharedAM2DBarGraphView();
    explicit AM2DBarGraphView(platform::Rect frame = {});

    void setDBarH(float value);
    void setDBarW(float value);
    void setDBarV(float value);
    void setDBarF(float value);

    // Stored only.
    void redComponentY(float v);
    void greenComponentY(float v);
    void blueComponentY(float v);
    void alphaComponentY(float v);
    void redComponentCY(float v);
    void greenComponentCY(float v);
    void blueComponentCY(float v);
    void alphaComponentCY(float v);

    void setSlideH(float value) override { setDBarH(value); }
    void setSlideW(float value) override { setDBarW(value); }
    void setSlideV(float value) override { setDBarV(value); }
    void setSlideF(float value) override { setDBarF(value); }

    void drawRect(platform::Canvas2D& context, platform::Rect dirty) override;

#define XELO_BAR_METHOD(name)                                                                             \
    void name(platform::Canvas2D& context, platform::Rect rectX, int LineX, float SlideHX, float SlideWX, \
              float SlideVX, float SlideFX, const OptColor& CursorC, char CursorON) const
    XELO_BAR_METHOD(draw2DBar1LR);
    XELO_BAR_METHOD(draw2DBarMirror1LR);
    XELO_BAR_METHOD(draw2DBar2LR);
    XELO_BAR_METHOD(draw2DBarMirror2LR);
    XELO_BAR_METHOD(draw2DBar1);
    XELO_BAR_METHOD(draw2DBar2);
    XELO_BAR_METHOD(draw2DBar3);
    XELO_BAR_METHOD(draw2DBar4);
    XELO_BAR_METHOD(draw2DBarALL);
    XELO_BAR_METHOD(draw2DBar3MirrorALL);
#undef XELO_BAR_METHOD

    // The brain-note canvas's backdrop, in its own coordinates: RectA is (left x, ignored,
    // right x, base y); CH the brain-channel code 1..10 (CH1..CH4, then the six pairs).
#define XELO_BACKDROP_METHOD(name)                                                                      \
    void name(platform::Canvas2D& context, platform::Rect RectA, int LineA, float SlideA, float SlideB, \
              int CH)
    XELO_BACKDROP_METHOD(draw2DBarX);
    XELO_BACKDROP_METHOD(draw2DBarY);
    XELO_BACKDROP_METHOD(draw2DBarZ);
#undef XELO_BACKDROP_METHOD
    // A frame of width LineX in opaque red with, when SWcenterL, five inner lines in raw-wave
    // ramp colours from index colorX.
    void drawRectXY(platform::Canvas2D& context, platform::Rect RectX, int LineX, int colorX, int SWcenterL);

    float DBarH = 0.7f;
    float DBarW = 1.0f;
    float DBarV = 0.0f;
    float DBarF = 0.0f;
};

// The bar layouts, one table per kind of bar view (the EEG one here, the sound one with the
// sound views). A position num × H / den + offset (integer division).
struct BarPos {
    int num, den, offset;
    constexpr int at(int H) const { return num * H / den + offset; }
};
enum class BarLevel { Half, Quarter, Whole };  // (H - 2) / 2, / 4 or whole × SlideVX / 100
// One trace: its spectrum store and peak-hold row, its base line and direction, its level
// line (base + sign × level) and whether it shows 5 × (log10 v + 3) instead of v.
struct BarChannel {
    int store;
    int row;
    BarPos base;
    int sign;  // +1 upward, -1 downward
    BarPos level;
    bool log;
};
struct BarMode {
    BarChannel channels[4];
    int count;
    int scaleDivisor;  // s = H / scaleDivisor
    bool halved;       // one-channel modes halve the bar value
    bool widerLines;   // 1 + (W - 2) / n instead of (W - 2) / n
    BarLevel level;
};
struct BarKind {
    std::span<const BarMode> modes;
    int (*points)();  // the FFT size: bars 0 .. points / 2 × SlideWX
    const float* gain;
    // Kind 1: ramp entry; 2: the peak-hold colour; 3: the grid colour.
    void (*ramp)(int index, int kind, platform::Canvas2D& context);
};
// Bars of a kind's display mode; false for a mode it does not have (nothing drawn).
bool drawBarMode(const BarKind& kind, int mode, platform::Canvas2D& context, platform::Rect rectX, int LineX,
                 float SlideHX, float SlideWX, float SlideVX, float SlideFX,
                 const std::optional<platform::Color>& CursorC, char CursorON);

void draw2DBarGrid(platform::Canvas2D& context, float x, float y, float width, float height, int divisions,
                   int on);

// Bars of display mode `mode` (0..9); false for another mode (nothing drawn).
bool draw2DBarMode(int mode, platform::Canvas2D& context, platform::Rect rectX, int LineX, float SlideHX,
                   float SlideWX, float SlideVX, float SlideFX, const std::optional<platform::Color>& CursorC,
                   char CursorON);

// The backdrop's spectrum history of a brain-channel code 1..10: the stored value (10 × the
// value read) of a row (0 newest .. 101) and bin; 0 for a code never drawn. Rows are reserved
// for a code the first time it is drawn.
double backdropHistory(int code, int row, int bin);
// Forgets every code's history, as at start (a test's fresh start).
void clearBackdropHistories();
constexpr int kBackdropRows = 102;
