// The bar-graph view: [layouts] [bars and peak hold] [view] [backdrop]
#include "desktop/graphs/AM2DBarGraphView.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <memory>
#include <vector>

#include "desktop/acquisition/globals.h"
#include "desktop/analysis/globals.h"
#include "desktop/display-kit/color_ramps.h"
#include "desktop/display-kit/globals.h"
#include "desktop/display-kit/pane_hooks.h"
#include "desktop/graphs/globals.h"
#include "platform/foundation/log.h"

namespace {

// [layouts] -------------------------------------------------------------------------------

using Pos = BarPos;
using Level = BarLevel;

constexpr Pos kHalf{1, 2, 0}, kBottom{0, 1, 2}, kHalfBelow{1, 2, -2};
constexpr BarChannel ch(int store, int row, Pos base, int sign, Pos level) {
    return {store, row, base, sign, level, false};
}

constexpr BarMode kModes[] = {
    {{ch(0, 0, kHalf, 1, kHalf), ch(1, 1, kBottom, 1, kBottom)}, 2, 400, false, false, Level::Half},
    {{ch(0, 0, kHalf, 1, kHalf), ch(1, 1, kHalfBelow, -1, kHalfBelow)}, 2, 400, false, false, Level::Half},
    {{ch(3, 2, kHalf, 1, kHalf), ch(4, 3, kBottom, 1, kBottom)}, 2, 400, false, false, Level::Half},
    {{ch(3, 2, kHalf, 1, kHalf), ch(4, 3, kHalfBelow, -1, kHalfBelow)}, 2, 400, false, false, Level::Half},
    {{ch(0, 0, kBottom, 1, kBottom)}, 1, 100, true, true, Level::Whole},
    {{ch(1, 1, kBottom, 1, kBottom)}, 1, 100, true, true, Level::Whole},
    {{ch(3, 2, kBottom, 1, kBottom)}, 1, 100, true, true, Level::Whole},
    {{ch(4, 3, kBottom, 1, kBottom)}, 1, 100, true, true, Level::Whole},
    {{ch(0, 0, {3, 4, 0}, 1, {3, 4, 1}), ch(1, 1, {1, 2, 0}, 1, {1, 2, 1}), ch(3, 2, {1, 4, 0}, 1, {1, 4, 1}),
      ch(4, 3, kBottom, 1, {0, 1, 1})},
     4,
     800,
     false,
     true,
     Level::Quarter},
    {{ch(0, 0, {3, 4, 0}, 1, {3, 4, 0}), ch(1, 1, {3, 4, -2}, -1, {3, 4, -2}),
      ch(3, 2, {1, 4, 0}, 1, {1, 4, 0}), ch(4, 3, {1, 4, -2}, -1, {1, 4, -2})},
     4,
     800,
     false,
     true,
     Level::Quarter},
};
static_assert(std::size(kModes) == 10);

int eegPoints() { return fftp.load(); }
const BarKind kEEGBars{kModes, eegPoints, &barGain, rampColorCN2DBar};

// [bars and peak hold] ----------------------------------------------------------------------

void drawChannel(const BarKind& kind, const BarMode& m, const BarChannel& chn, platform::Canvas2D& c, int W,
                 int H, float n, int N, int LineX, float SlideHX) {
    const auto ramp = kind.ramp;
    const AMFFT& fft = AMFFT::sharedAMFFT();
    const double y0 = chn.base.at(H);
    const double s = chn.sign * static_cast<double>(H) / m.scaleDivisor;
    const double gain = m.halved ? *kind.gain / 2 : *kind.gain;
    const double divisor = static_cast<double>(SlideHX) + 0.3;
    const float colorStep = 256.0f / n;
    const double slot = (W - 2) / static_cast<double>(n);
    c.setLineWidth(LineX == 0 ? 1.0 : (m.widerLines ? 1 + slot : slot));
    const bool hold = ShowPeakHoldX != 0;
    const double mark = PeakHoldSizeX ? static_cast<double>(static_cast<float>(PeakHoldSize2DBarX)) : 2.0;
    const int average = PeakHoldModeX;
    double* holds = peakHold[chn.row];
    double* sums = peakHoldZ[chn.row];
    for (int i = 0; i < N; ++i) {
        double v = fft.getcomplexDoubleFromBuffer(chn.store, i).x;
        if (chn.log) {
            // A level below the scale's foot, silence included, draws as 0.
            v = 5 * (std::log10(v) + 3);
            if (!(v >= 0)) v = 0;
        }
        const double b = gain * v / divisor;
        const double x = 2 + (W - 2) * static_cast<double>(i) / static_cast<double>(n);
        const int color = static_cast<int>(colorStep * static_cast<float>(i));
        c.beginPath();
        c.moveTo(static_cast<float>(x), static_cast<float>(y0));
        c.lineTo(static_cast<float>(x), static_cast<float>(y0 + s * b));
        ramp(color, 1, c);
        c.strokePath();
        if (!hold) continue;
        if (average == 0) holds[i] = b;
        c.beginPath();
        c.moveTo(static_cast<float>(x), static_cast<float>(y0 + s * (holds[i] - mark)));
        c.lineTo(static_cast<float>(x), static_cast<float>(y0 + s * holds[i]));
        if (UsePeakHoldColorX) {
            ramp(color, 2, c);
        } else {
            int k = color + 56;
            if (k > 255) k -= 256;
            ramp(k, 1, c);
        }
        c.strokePath();
        if (average > 0) sums[i] += b;
    }
    if (!hold || average <= 0) return;
    if (++PeakHoldModeZ[chn.row] >= average) {
        for (int i = 0; i < N; ++i) {
            holds[i] = sums[i] / average;
            sums[i] = 0;
        }
        PeakHoldModeZ[chn.row] = 0;
    }
}

void drawMode(const BarKind& kind, const BarMode& m, platform::Canvas2D& c, platform::Rect rectX, int LineX,
              float SlideHX, float SlideWX, float SlideVX, float SlideFX,
              const std::optional<platform::Color>& CursorC, char CursorON) {
    const int W = static_cast<int>(rectX.size.width);
    const int H = static_cast<int>(rectX.size.height);
    // More than the whole spectrum would read past it and past the peak-hold rows.
    const float n = static_cast<float>(std::min(kind.points() / 2, kPeakHoldBins)) * std::min(SlideWX, 1.0f);
    const int N = static_cast<int>(n);
    for (int k = 0; k < m.count; ++k) drawChannel(kind, m, m.channels[k], c, W, H, n, N, LineX, SlideHX);
    if (!CursorON) return;
    c.setLineWidth(1);
    strokeCursorColor(c, CursorC);
    const double cursorX = 2 + (W - 2) * static_cast<double>(SlideFX) / 100;
    strokeLine(c, cursorX, 2, cursorX, H - 2);
    const float span = static_cast<float>(H - 2);
    const float q = m.level == Level::Half      ? span / 2 * SlideVX / 100
                    : m.level == Level::Quarter ? span / 4 * SlideVX / 100
                                                : span * SlideVX / 100;
    for (int k = 0; k < m.count; ++k) {
        const double y = m.channels[k].level.at(H) + m.channels[k].sign * static_cast<double>(q);
        strokeLine(c, 2, y, W - 2, y);
    }
}

}  // namespace

// [view] -------------------------------------------------------------------------------------

AM2DBarGraphView& AM2DBarGraphView::sharedAM2DBarGraphView() {
    static AM2DBarGraphView view;
    return view;
}

AM2DBarGraphView::AM2DBarGraphView(platform::Rect frame) : GraphView(kGraphViewProfiles[1], frame) {
    setcursor(1);
    if (auto& hook = paneHooks().set2Dcolor) hook();
    if (auto& hook = paneHooks().setShowGrid2DBar) hook(1);
}

void AM2DBarGraphView::setDBarH(float value) {
    DBarH = 10 - value;
    setNeedsDisplay();
}
void AM2DBarGraphView::setDBarW(float value) {
    DBarW = 1 - value;
    setNeedsDisplay();
}
void AM2DBarGraphView::setDBarV(float value) {
    DBarV = value;
    setNeedsDisplay();
}
void AM2DBarGraphView::setDBarF(float value) {
    DBarF = value;
    setNeedsDisplay();
}

void AM2DBarGraphView::redComponentY(float v) { redComponentX = v; }
void AM2DBarGraphView::greenComponentY(float v) { greenComponentX = v; }
void AM2DBarGraphView::blueComponentY(float v) { blueComponentX = v; }
void AM2DBarGraphView::alphaComponentY(float v) { alphaComponentX = v; }
void AM2DBarGraphView::redComponentCY(float v) { redComponentCX = v; }
void AM2DBarGraphView::greenComponentCY(float v) { greenComponentCX = v; }
void AM2DBarGraphView::blueComponentCY(float v) { blueComponentCX = v; }
void AM2DBarGraphView::alphaComponentCY(float v) { alphaComponentCX = v; }

void AM2DBarGraphView::drawRect(platform::Canvas2D& context, platform::Rect) {
    measureFrameRate();
    applyModeHandOver();
    applyViewHandOver();
    const PeakSlot* records[4] = {peakFFTA, peakFFTB, peakFFTD, peakFFTE};
    for (int c = 0; c < 4; ++c) {
        const float gain = displayGainX[c].load(std::memory_order_relaxed);
        peakFFTX[c] = gain != 0 ? records[c][0].value.load(std::memory_order_relaxed) / gain : 0.0f;
        peakFFTY[c] = records[c][0].hz.load(std::memory_order_relaxed);
    }
    const platform::Rect rect = bounds();
    fillBackground(context, rect);
    if (ShowGrid2DBarX > 0)
        draw2DBarGrid(context, 0, 0, static_cast<float>(rect.size.width),
                      static_cast<float>(rect.size.height), GridSize2DBarX, 1);
    if (!draw2DBarMode(num, context, rect, lineStyleType, DBarH, DBarW, DBarV, DBarF, cursorColor(),
                       cursorONedX))
        platform::NSLog("Invalid item");
}

bool draw2DBarMode(int mode, platform::Canvas2D& context, platform::Rect rectX, int LineX, float SlideHX,
                   float SlideWX, float SlideVX, float SlideFX, const std::optional<platform::Color>& CursorC,
                   char CursorON) {
    return drawBarMode(kEEGBars, mode, context, rectX, LineX, SlideHX, SlideWX, SlideVX, SlideFX, CursorC,
                       CursorON);
}

bool drawBarMode(const BarKind& kind, int mode, platform::Canvas2D& context, platform::Rect rectX, int LineX,
                 float SlideHX, float SlideWX, float SlideVX, float SlideFX,
                 const std::optional<platform::Color>& CursorC, char CursorON) {
    if (mode < 0 || mode >= static_cast<int>(kind.modes.size())) return false;
    drawMode(kind, kind.modes[static_cast<size_t>(mode)], context, rectX, LineX, SlideHX, SlideWX, SlideVX,
             SlideFX, CursorC, CursorON);
    return true;
}

#define XELO_BAR_ENTRY(name, mode)                                                                           \
    void AM2DBarGraphView::name(platform::Canvas2D& context, platform::Rect rectX, int LineX, float SlideHX, \
                                float SlideWX, float SlideVX, float SlideFX, const OptColor& CursorC,        \
                                char CursorON) const {                                                       \
        drawMode(kEEGBars, kModes[mode], context, rectX, LineX, SlideHX, SlideWX, SlideVX, SlideFX, CursorC, \
                 CursorON);                                                                                  \
    }
XELO_BAR_ENTRY(draw2DBar1LR, 0)
XELO_BAR_ENTRY(draw2DBarMirror1LR, 1)
XELO_BAR_ENTRY(draw2DBar2LR, 2)
XELO_BAR_ENTRY(draw2DBarMirror2LR, 3)
XELO_BAR_ENTRY(draw2DBar1, 4)
XELO_BAR_ENTRY(draw2DBar2, 5)
XELO_BAR_ENTRY(draw2DBar3, 6)
XELO_BAR_ENTRY(draw2DBar4, 7)
XELO_BAR_ENTRY(draw2DBarALL, 8)
XELO_BAR_ENTRY(draw2DBar3MirrorALL, 9)
#undef XELO_BAR_ENTRY

void draw2DBarGrid(platform::Canvas2D& context, float, float, float width, float height, int divisions,
                   int on) {
    drawGraphGrid(context, width, height, divisions, on,
                  [](platform::Canvas2D& c) { rampColorCN2DBar(0, 3, c); });
}

// [backdrop] ---------------------------------------------------------------------------------

namespace {

constexpr int kBackdropCodes = 10;

// Per code, bin-major: entry bin × kBackdropRows + row, so a bin's shift is one move.
std::array<std::unique_ptr<double[]>, kBackdropCodes>& histories() {
    static std::array<std::unique_ptr<double[]>, kBackdropCodes> tables;
    return tables;
}

double* historyOf(int code, bool reserve) {
    if (code < 1 || code > kBackdropCodes) return nullptr;
    auto& table = histories()[static_cast<size_t>(code - 1)];
    if (!table && reserve)
        table = std::make_unique<double[]>(static_cast<size_t>(kPeakHoldBins) * kBackdropRows);
    return table.get();
}

// The bins of the backdrop: 0 Hz up to 60 × SlideB Hz whatever the rate and FFT size. Null
// when nothing can be drawn (no code, no sampling rate).
struct BackdropGeometry {
    int L, R, B;
    float n;
    int N;
};
bool backdropGeometry(platform::Rect RectA, float SlideB, int CH, BackdropGeometry& g) {
    const int rate = SampleSpeed.load();
    if (CH <= 0 || rate <= 0) return false;
    g.L = static_cast<int>(RectA.origin.x);
    g.R = static_cast<int>(RectA.size.width);
    g.B = static_cast<int>(RectA.size.height);
    g.n = 120.0f / static_cast<float>(rate) * static_cast<float>(fftp.load() / 2) * SlideB;
    // Bins past the spectrum hold nothing.
    g.N = std::clamp(static_cast<int>(g.n), 0, std::min(fftp.load() / 2, kPeakHoldBins));
    return true;
}

double binX(const BackdropGeometry& g, int i) { return g.L + (g.R - g.L) * static_cast<double>(i) / g.n; }

void beginBars(platform::Canvas2D& c, const BackdropGeometry& g, int LineA) {
    c.setLineWidth(LineA == 0 ? 4.0 : (g.R - g.L) / static_cast<double>(g.n));
    c.beginPath();
    c.moveTo(g.L, g.B);
}

}  // namespace

void clearBackdropHistories() {
    for (auto& table : histories()) table.reset();
}

double backdropHistory(int code, int row, int bin) {
    const double* table = historyOf(code, false);
    if (!table || row < 0 || row >= kBackdropRows || bin < 0 || bin >= kPeakHoldBins) return 0;
    return table[static_cast<size_t>(bin) * kBackdropRows + static_cast<size_t>(row)];
}

void AM2DBarGraphView::drawRectXY(platform::Canvas2D& c, platform::Rect r, int lw, int colorX, int sw) {
    const double x = r.origin.x, y = r.origin.y, w = r.size.width, h = r.size.height;
    c.setLineWidth(lw);
    c.setStrokeColor({1, 0, 0, 1});
    strokeLine(c, x, y, x + w, y);
    strokeLine(c, x, y + h, x + w, y + h);
    strokeLine(c, x, y, x, y + h);
    strokeLine(c, x + w, y, x + w, y + h);
    if (!sw) return;
    c.setLineWidth(1);
    const struct {
        double x0, y0, x1, y1;
        int offset;
    } inner[] = {
        {x, y + h / 4, x + w, y + h / 4, 50},          {x, y + h / 2, x + w, y + h / 2, 150},
        {x, y + 3 * h / 4, x + w, y + 3 * h / 4, 200}, {x + w / 3, y, x + w / 3, y + h, 50},
        {x + 2 * w / 3, y, x + 2 * w / 3, y + h, 50},
    };
    for (const auto& l : inner) {
        c.beginPath();
        c.moveTo(l.x0, l.y0);
        c.lineTo(l.x1, l.y1);
        rampColorCN(colorX + l.offset, 1, c);
        c.strokePath();
    }
}

void AM2DBarGraphView::draw2DBarX(platform::Canvas2D& c, platform::Rect RectA, int LineA, float SlideA,
                                  float SlideB, int CH) {
    BackdropGeometry g;
    if (!backdropGeometry(RectA, SlideB, CH, g)) return;
    static constexpr platform::Rect kChannelFrames[] = {
        {{37, 75}, {410, 226}}, {{6, 72}, {442, 308}}, {{447, 75}, {1000, 226}}, {{447, 72}, {1000, 308}}};
    static constexpr platform::Rect kPairFrames[] = {{{37, 188}, {410, 113}},
                                                     {{6, 185}, {442, 188}},
                                                     {{447, 188}, {1000, 113}},
                                                     {{447, 185}, {1000, 188}}};
    const platform::Rect* frames = CH <= 4 ? kChannelFrames : kPairFrames;
    for (int k = 0; k < 4; ++k) drawRectXY(c, frames[k], 3, k % 2 == 0 ? 30 : 100, k % 2 == 0 ? 1 : 0);

    AMFFT& fft = AMFFT::sharedAMFFT();
    using Coherence = double (AMFFT::*)(double, int);
    static constexpr Coherence kPairs[] = {&AMFFT::CoherenceM,  &AMFFT::CoherenceM2, &AMFFT::CoherenceM3,
                                           &AMFFT::CoherenceM4, &AMFFT::CoherenceM6, &AMFFT::CoherenceM5};
    static constexpr int kStores[] = {kStoreA, kStoreB, kStoreD, kStoreE};
    double* table = historyOf(CH, true);
    const double size = g.B / 400.0 / (static_cast<double>(SlideA) + 0.3);
    const float colorStep = 256.0f / g.n;
    const double divisorFftp = fftp.load();
    beginBars(c, g, LineA);
    for (int i = 0; i < g.N; ++i) {
        double value = 0;
        if (table) {
            float d;
            if (CH <= 4) {
                d = 10.0f * static_cast<float>(fft.getcomplexDoubleFromBuffer(kStores[CH - 1], i).x);
                const float gain = displayGainX[CH - 1].load(std::memory_order_relaxed);
                value = gain != 0 ? d * 1.4 / gain : 0;
            } else {
                d = static_cast<float>(10 * (fft.*kPairs[CH - 5])(divisorFftp, i));
                value = d * 1.48 / 10;
            }
            double* rows = table + static_cast<size_t>(i) * kBackdropRows;
            rows[0] = d;
            std::copy_backward(rows, rows + kBackdropRows - 1, rows + kBackdropRows);
        }
        const double x = binX(g, i);
        c.moveTo(x, g.B);
        c.lineTo(x, g.B - size * value);
        rampColorCBN2DBar(static_cast<int>(colorStep * static_cast<float>(i)), 100, 0, c);
        c.strokePath();
    }
    c.strokePath();
}

void AM2DBarGraphView::draw2DBarY(platform::Canvas2D& c, platform::Rect RectA, int LineA, float SlideA,
                                  float SlideB, int CH) {
    BackdropGeometry g;
    if (!backdropGeometry(RectA, SlideB, CH, g)) return;
    const double length = g.B / 400.0 * 20 / (static_cast<double>(SlideA) + 0.3);
    const float colorStep = 256.0f / g.n;
    beginBars(c, g, LineA);
    for (int i = 0; i < g.N; ++i) {
        const double x = binX(g, i);
        c.moveTo(x, g.B);
        c.lineTo(x, g.B - length);
        rampColorCBN2DBar(static_cast<int>(colorStep * static_cast<float>(i)), 100, 0, c);
        c.strokePath();
    }
    c.strokePath();
}

void AM2DBarGraphView::draw2DBarZ(platform::Canvas2D& c, platform::Rect RectA, int LineA, float SlideA,
                                  float SlideB, int CH) {
    BackdropGeometry g;
    if (!backdropGeometry(RectA, SlideB, CH, g)) return;
    // Every code shows its own history, the coherence pairs included.
    const double* table = historyOf(CH, false);
    const double h = 5 / (static_cast<double>(SlideA) + 0.3);
    const float colorStep = 256.0f / g.n;
    beginBars(c, g, LineA);
    for (int k = 0; k < 32; ++k) {
        for (int j = 0; j < g.N; ++j) {
            const double d =
                table ? table[static_cast<size_t>(j) * kBackdropRows + static_cast<size_t>(k)] : 0;
            const double x = binX(g, j);
            c.moveTo(x, g.B - k * h);
            c.lineTo(x, g.B - (k + 1) * h);
            rampColorCBN2DBar(static_cast<int>(colorStep * static_cast<float>(j)),
                              static_cast<int>(std::clamp(10 * d, -1.0, 1000.0)), 0, c);
            c.strokePath();
        }
    }
    c.strokePath();
}
