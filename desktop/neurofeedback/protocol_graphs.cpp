// The two protocol graphs: the session graph (DrawingView) and the band-power mirror graph
// (DrawingView2), their profile rows, sampling, session end and drawing.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "desktop/acquisition/globals.h"
#include "desktop/analysis/AMFFT.h"
#include "desktop/analysis/globals.h"
#include "desktop/document/window_state.h"
#include "desktop/neurofeedback/band_levels.h"
#include "desktop/neurofeedback/protocol_globals.h"
#include "desktop/neurofeedback/protocol_view.h"
#include "desktop/spectrum2d/AM2DSpectrum.h"
#include "desktop/spectrum2d/globals.h"
#include "platform/foundation/log.h"

using platform::Canvas2D;
using platform::Color;
using platform::Point;
using platform::Rect;

namespace neurofeedback {

namespace {

constexpr Color kRed{1, 0, 0, 1}, kBlue{0, 0, 1, 1}, kGreen{0, 1, 0, 1}, kBlack{0, 0, 0, 1},
    kWhite{1, 1, 1, 1};

const ProtocolViewProfile kSessionGraph = {
    {"initWithFrame initWithFrameON=%d\n", "inside initWithFrame "},
    "awakeFromNib TimerIsON=%d\n",
    "windowWillClose DrawingView",
    "deallocRawwave",
    {0.2, 1.0},
    {"Beta Average graph: %d min session: %d min %.1f sec\n",
     "SMR Average graph: %d min session: %d min %.1f sec\n",
     "Alpha-Theta Average graph: %d min session: %d min %.1f sec\n",
     "Full spectrum advanced Average graph: %d min session: %d min %.1f sec\n",
     "Costumspectrum1 Average graph: %d min session: %d min %.1f sec\n",
     "Costumspectrum2 Average graph: %d min session: %d min %.1f sec\n",
     "Costumspectrum3 Average graph: %d min session: %d min %.1f sec\n"},
};

constexpr const char* kMirrorStatus = ": %d min session:  %d min %.1f sec\n";
const ProtocolViewProfile kMirrorGraph = {
    {"", "inside initWithFrame "},
    "awakeFromNib TimerIsON2=%d\n",
    "windowWillClose DrawingView2",
    "dealloc DrawingView2",
    {0.1, 0},
    {kMirrorStatus, kMirrorStatus, kMirrorStatus, kMirrorStatus, kMirrorStatus, kMirrorStatus, kMirrorStatus},
};

// Scale labels by gain index: session graph lower and upper line, mirror graph axis.
constexpr const char* kScaleLabels[9][3] = {
    {"1 micro V\n", "2 micro V\n", "2 micro V\n"},       {"2 micro V\n", "4 micro V\n", "4 micro V\n"},
    {"3 micro V\n", "6 micro V\n", "6 micro V\n"},       {"5 micro V\n", "10 micro V\n", "10 micro V\n"},
    {"6 micro V\n", "13 micro V\n", "12 micro V\n"},     {"10 micro V\n", "20 micro V\n", "20 micro V\n"},
    {"20 micro V\n", "40 micro V\n", "40 micro V\n"},    {"50 micro V\n", "100 micro V\n", "100 micro V\n"},
    {"100 micro V\n", "200 micro V\n", "200 micro V\n"},
};

// The mirror graph's bands: limits for the band query, labels while running and after.
struct MirrorBand {
    double low, high;
    const char* running;
    const char* after;
    double heightFactor;  // of the band curve's point
};
const MirrorBand kMirrorBands[DrawingView2::kBands] = {
    {1.0, 3.9, "2.5 Hz : Delta : 1..3 Hz :\n",
     "2.5 Hz : Delta : 1..3 Hz : Average: %.1f micro V : %.1f percent\n", 1},
    {4.0, 7.9, "5 Hz : Theta : 4..7 Hz :\n",
     "5 Hz : Theta : 4..7 Hz : Average: %.1f micro V : %.1f percent\n", 2},
    {8.0, 12.9, "8 Hz : Alpha : 8..12 Hz :\n",
     "8 Hz : Alpha : 8..12 Hz : Average: %.1f micro V : %.1f percent\n", 3.3},
    {13.0, 32.9, "15 Hz : Beta : 13..33 Hz :\n",
     "15 Hz : Beta : 13..33 Hz : Average: %.1f micro V : %.1f percent\n", 4.5},
    {33.0, 48.0, "35 Hz : Gamma : 34..48 Hz\n",
     "35 Hz : Gamma : 34..48 Hz : Average: %.1f micro V : %.1f percent\n", 5.5},
};

// A quadratic curve as the cubic the canvas draws.
void quadTo(Canvas2D& cv, Point from, Point control, Point to) {
    cv.curveTo(from.x + 2.0 / 3 * (control.x - from.x), from.y + 2.0 / 3 * (control.y - from.y),
               to.x + 2.0 / 3 * (control.x - to.x), to.y + 2.0 / 3 * (control.y - to.y), to.x, to.y);
}

// Clamps an index computed from the session length or the transform size into a history.
int slotIndex(double i) { return std::clamp(static_cast<int>(i), 0, kSlots - 1); }

}  // namespace

const char* scaleLabel(int column) {
    static const char* last[3] = {kScaleLabels[5][0], kScaleLabels[5][1], kScaleLabels[5][2]};
    column = std::clamp(column, 0, 2);
    if (setGain1Number >= 0 && setGain1Number < 9) last[column] = kScaleLabels[setGain1Number][column];
    return last[column];
}

// [session graph] ----------------------------------------------------------------------------

DrawingView::Data& DrawingView::data() { return processWide<DrawingView, Data>(); }
SessionState& DrawingView::state() { return processWide<DrawingView, SessionState>(); }
DrawingView& DrawingView::sharedDrawingView() { return sharedView<DrawingView>(); }

DrawingView::DrawingView(Rect frame) : ProtocolView(frame, kSessionGraph, state()) {
    Data& d = data();
    d.maxDataValue = fullScaleFromGenerator(kSlots - 1);
    std::fill(std::begin(d.sampledData), std::end(d.sampledData), 0.0F);
    std::fill(std::begin(d.sampledData2), std::end(d.sampledData2), 0.0F);
    std::fill(std::begin(d.sampledData3), std::end(d.sampledData3), 0.0F);
    std::fill(std::begin(d.sampledData4), std::end(d.sampledData4), 0.0F);
    d.TotalDataPoints = sessionlength * 300;
    startSession();
}

DrawingView::~DrawingView() = default;

void DrawingView::timerFired(int n) {
    if (state().runAll != 1) return;
    if (n == 0)
        updateSampledData(1);
    else
        setNeedsDisplay();
}

void DrawingView::updateSampledData(int) {
    SessionState& s = state();
    if (!countSample()) setNeedsDisplay();
    double left = 0, right = 0;
    const AMVesk& levels = AMVesk::sharedAMVesk();
    if (selectHemisphericModeX == 0 || selectHemisphericModeX == 1)
        left = levels.getBandData(0, selectProtocolX);
    if (selectHemisphericModeX == 0 || selectHemisphericModeX == 2)
        right = levels.getBandData(1, selectProtocolX);
    Data& d = data();
    const int slot = s.TotalSampling;
    d.sampledData[slot] = static_cast<float>(30000 * left);
    d.sampledData2[slot] = static_cast<float>(30000 * right);
    d.sampledData3[slot] = 300000.0F;
    d.sampledData4[slot] = 600000.0F;
}

void DrawingView::drawRect(Canvas2D& cv, Rect) {
    platform::NSLog("ty ");
    const Rect rect = bounds();
    const double w = rect.size.width, h = rect.size.height;
    cv.saveGState();
    cv.translate(0.5, 0.5);
    // Background: white, an axis and the base line.
    cv.setFillColor(kWhite);
    cv.fillRect({{-0.5, -0.5}, {w, h}});
    cv.setStrokeColor(kBlack);
    cv.setLineWidth(1);
    cv.strokeLine(10, h - 10, 10, 10);
    const double base = std::floor(h / 2) - h / 4;
    cv.strokeLine(10, base, w - 10, base);
    if (selectHemisphericModeX == 0 || selectHemisphericModeX == 1) drawAsLimitedLines(cv, rect, 0);
    if (selectHemisphericModeX == 0 || selectHemisphericModeX == 2) drawAsLimitedLines(cv, rect, 1);
    drawAsLimitedLines(cv, rect, 3);
    drawAsLimitedLines(cv, rect, 4);
    drawAsLimitedLines(cv, rect, 2);
    cv.restoreGState();
}

void DrawingView::drawAsLimitedLines(Canvas2D& cv, Rect rect, int layer) {
    const double w = rect.size.width, h = rect.size.height;
    SessionState& s = state();
    Data& d = data();
    if (layer == 2) {
        if (s.runAll == 0) s.timeZ = sessionlength * 60.0;
        const std::string text = statusText(s.timeZ);
        std::snprintf(s.text, sizeof s.text, "%s", text.c_str());
        cv.setFillColor(kGreen);
        drawLabel(cv, 20, std::floor(h / 8) - 50, s.text, 2);
        return;
    }
    struct Layer {
        const float* history;
        Color colour;
        const char* label;
        double labelY, size;
    };
    const Layer layers[5] = {
        {d.sampledData, kRed, "Left\n", std::floor(h / 8), 2},
        {d.sampledData2, kBlue, "              Right\n", std::floor(h / 8), 2},
        {},
        {d.sampledData3, kGreen, scaleLabel(0), std::floor(h / 2), 1},
        {d.sampledData4, kGreen, scaleLabel(1), std::floor(0.75 * h), 1},
    };
    if (layer < 0 || layer > 4) return;
    const Layer& l = layers[layer];
    if (layer <= 1) s.timeZ = elapsed();
    const int count = static_cast<int>(std::floor(w - 20));
    if (count > 1 && d.maxDataValue > 0) {
        const double scale = ((h - 20) / 2) / d.maxDataValue;
        const double step = static_cast<double>(d.TotalDataPoints) / count;
        cv.saveGState();
        cv.translate(10, std::floor(h / 4));
        cv.setStrokeColor(l.colour);
        cv.setLineWidth(1);
        cv.beginPath();
        for (int x = 0; x < count; ++x) {
            const double y = l.history[slotIndex(x * step)] * scale;
            (x == 0 ? cv.moveTo(x, y) : cv.lineTo(x, y));
        }
        cv.strokePath();
        cv.restoreGState();
    }
    cv.setFillColor(l.colour);
    drawLabel(cv, 20, l.labelY, l.label, l.size);
}

// [mirror graph] -----------------------------------------------------------------------------

DrawingView2::Data& DrawingView2::data() { return processWide<DrawingView2, Data>(); }
SessionState& DrawingView2::state() { return processWide<DrawingView2, SessionState>(); }
DrawingView2& DrawingView2::sharedDrawingView2() { return sharedView<DrawingView2>(); }

int DrawingView2::copiedBins() { return std::clamp(fftp.load() / 2, 0, std::min(kSlots, kMaxFFTPoints / 2)); }

DrawingView2::DrawingView2(Rect frame) : ProtocolView(frame, kMirrorGraph, state()) {
    Data& d = data();
    d.maxDataValue2 = fullScaleFromGenerator(2 * (kSlots - 1));
    std::fill(std::begin(d.sampledDataB), std::end(d.sampledDataB), 0.0F);
    std::fill(std::begin(d.sampledDataB2), std::end(d.sampledDataB2), 0.0F);
    for (auto& side : d.bandTotals)
        for (auto& band : side) std::fill(std::begin(band), std::end(band), 0.0F);
    for (auto& side : d.bandAverages) std::fill(std::begin(side), std::end(side), 0.0F);
    std::fill(std::begin(d.bandPercents), std::end(d.bandPercents), 0.0F);
    d.TotalDataPoints2 = sessionlength * 600;
    startSession();
}

DrawingView2::~DrawingView2() = default;

void DrawingView2::endSession() {
    Data& d = data();
    const int slots = std::clamp(d.TotalDataPoints2, 0, kSlots);
    const int divisor = d.TotalDataPoints2 == 0 ? 1 : d.TotalDataPoints2;
    for (int side = 0; side < 2; ++side)
        for (int b = 0; b < kBands; ++b) {
            double sum = 0;
            for (int i = 0; i < slots; ++i) sum += d.bandTotals[side][b][i];
            d.bandAverages[side][b] = static_cast<float>(sum / divisor);
        }
    float total = 0;
    for (int b = 0; b < kBands; ++b) {
        d.bandAverages[0][b] = (d.bandAverages[0][b] + d.bandAverages[1][b]) / 2;
        total += d.bandAverages[0][b];
    }
    if (total == 0) total = 1;
    for (int b = 0; b < kBands; ++b) d.bandPercents[b] = 100 * d.bandAverages[0][b] / total;
    setNeedsDisplay();
}

void DrawingView2::updateSampledData(int) {
    if (!countSample()) {
        endSession();
        return;
    }
    Data& d = data();
    const AMFFT& engine = AMFFT::sharedAMFFT();
    if (LinearModeX) {
        const int bins = copiedBins();
        for (int i = 0; i < bins; ++i) {
            d.sampledDataB[i] = static_cast<float>(26000 * engine.getcomplexDoubleFromBuffer(kStoreA, i).x);
            d.sampledDataB2[i] = static_cast<float>(26000 * engine.getcomplexDoubleFromBuffer(kStoreB, i).x);
        }
    }
    if (LogModeX) {
        AM2DSpectrum& kit = AM2DSpectrum::sharedAM2DSpectrum();
        float* sides[2][2] = {{d.sampledDataB, d.sampledDataB3}, {d.sampledDataB2, d.sampledDataB4}};
        for (auto& side : sides) side[0][0] = side[0][1] = 0;
        for (int i = 2; i <= 61; ++i) {
            kit.putToM512BandComplexDataB(0, i, 0);
            kit.putToM512BandComplexDataB(0, i, 1);
            d.sampledDataB[i] = static_cast<float>(26000 * complexDataA2B[0][i]);
            d.sampledDataB2[i] = static_cast<float>(26000 * complexDataB2B[0][i]);
        }
        for (auto& side : sides) {
            float* a = side[0];
            float* work = side[1];
            a[62] = a[63] = a[64] = 0;
            for (int k = 0; k <= 63; ++k) work[2 * k] = a[k], work[2 * k + 1] = (a[k] + a[k + 1]) / 2;
            work[128] = 0;
            for (int k = 0; k <= 127; ++k) a[2 * k] = work[k], a[2 * k + 1] = (work[k] + work[k + 1]) / 2;
        }
    }
    d.sampledDataB[0] = d.sampledDataB2[0] = 0;

    const AMVesk& levels = AMVesk::sharedAMVesk();
    const int slot = state().TotalSampling;
    double largest = 0;
    double level[2][kBands];
    for (int side = 0; side < 2; ++side)
        for (int b = 0; b < kBands; ++b) {
            level[side][b] = levels.BandData(side, 1, kMirrorBands[b].low, kMirrorBands[b].high);
            d.bandTotals[side][b][slot] = static_cast<float>(level[side][b]);
            largest = std::max(largest, level[side][b]);
        }
    d.pointsL[0] = d.pointsR[0] = {0, 0};
    for (int k = 1; k <= kBands; ++k) {
        const double y = std::floor(d.rectheight * kMirrorBands[k - 1].heightFactor / 6);
        d.pointsL[k] = {-10 * level[0][k - 1], y};
        d.pointsR[k] = {10 * level[1][k - 1], y};
    }
    if (mirrorPercentX) {
        // Silence leaves nothing to compare with: every band stays at the centre line.
        for (int k = 1; k <= kBands; ++k) {
            d.pointsL[k].x = largest > 0 ? d.rectWith * (d.pointsL[k].x / (10 * largest)) : 0;
            d.pointsR[k].x = largest > 0 ? d.rectWith * (d.pointsR[k].x / (10 * largest)) : 0;
        }
    }
    setNeedsDisplay();
}

void DrawingView2::drawBackground2(Canvas2D& cv, Rect rect) {
    const double w = rect.size.width, h = rect.size.height;
    Data& d = data();
    cv.setFillColor(kWhite);
    cv.fillRect({{-0.5, -0.5}, {w, h}});
    cv.saveGState();
    cv.translate(50, std::floor(h / 2));
    const double l = h / 2 - 50;
    cv.setStrokeColor(kBlack);
    cv.setLineWidth(1);
    cv.strokeLine(0, l, 0, -l);
    cv.strokeLine(0, -l, w - 100, -l);
    for (int k = 1; k <= kBands; ++k) cv.strokeLine(0, (k - 3) * l / 3, w - 100, (k - 3) * l / 3);
    cv.strokeLine(0, l, w - 100, l);
    cv.strokeLine(w - 100, l, w - 100, -l);
    cv.setFillColor(kBlack);
    drawLabel(cv, 0, 3 - (11.0 / 12) * h / 2, mirrorPercentX ? "100 percent\n" : scaleLabel(2), 1.5);
    const bool running = state().runAll != 0;
    for (int k = 1; k <= kBands; ++k) {
        char text[256];
        const MirrorBand& b = kMirrorBands[k - 1];
        if (running)
            std::snprintf(text, sizeof text, "%s", b.running);
        else
            std::snprintf(text, sizeof text, b.after, d.bandAverages[0][k - 1], d.bandPercents[k - 1]);
        cv.setFillColor(running ? kGreen : kBlack);
        drawLabel(cv, 0, (k - 3) * l / 3 + 3, text, 1.5);
    }
    cv.restoreGState();
}

void DrawingView2::drawSpectrumLines(Canvas2D& cv, Rect rect) {
    const double w = rect.size.width, h = rect.size.height;
    Data& d = data();
    const int rows = static_cast<int>(std::floor(h - 100));
    if (rows < 2) return;
    const double step = static_cast<double>(copiedBins()) / rows;
    const double s = d.maxDataValue2 > 0 ? ((w - 100) / 2) / d.maxDataValue2 : 0;
    const int last = std::max(copiedBins() - 1, 0);
    // The lines go into the fixed point buffers (one row a point; rows never pass them).
    const int points = std::min(rows, kLinePoints);
    Point* left = d.sampledPoints2;
    Point* right = d.sampledPointsR2;
    int counts[2] = {1, 1};
    left[0] = right[0] = {0, 0};
    for (int i = 2; i < points; ++i)
        left[counts[0]++] = {-d.sampledDataB[std::min(static_cast<int>(i * step), last)] * s, double(i)};
    for (int i = 1; i < points; ++i)
        right[counts[1]++] = {d.sampledDataB2[std::min(static_cast<int>(i * step), last)] * s, double(i)};
    if (mirrorPercentX) {
        double largest = 0;
        for (int k = 0; k < counts[0]; ++k) largest = std::max(largest, std::fabs(left[k].x));
        for (int k = 0; k < counts[1]; ++k) largest = std::max(largest, std::fabs(right[k].x));
        const double factor = largest > 0 ? ((w - 100) / 2 * 810 / 818) / largest : 0;
        for (int k = 0; k < counts[0]; ++k) left[k].x *= factor;
        for (int k = 0; k < counts[1]; ++k) right[k].x *= factor;
    }
    const double alpha = simpleGraphModeX ? 0.1 : 1.0;
    cv.setLineWidth(3);
    for (int side = 0; side < 2; ++side) {
        Color c = side == 0 ? kRed : kBlue;
        c.alpha = alpha;
        cv.setStrokeColor(c);
        const Point* line = side == 0 ? left : right;
        cv.beginPath();
        cv.moveTo(line[0].x, line[0].y);
        for (int k = 1; k < counts[side]; ++k) cv.lineTo(line[k].x, line[k].y);
        cv.strokePath();
    }
}

void DrawingView2::drawBandCurve(Canvas2D& cv, const Point* p, int side) {
    cv.setLineWidth(20);
    cv.setLineCap(platform::LineCap::Round);
    cv.setStrokeColor(side == 0 ? kRed : kBlue);
    cv.beginPath();
    cv.moveTo(p[0].x, p[0].y);
    for (int k = 0; k < kBands; ++k) {
        const double spread = std::floor(std::fabs(p[k].x - p[k + 1].x) / 2);
        dx = static_cast<int>(side == 0 ? -spread : spread);
        quadTo(cv, p[k], {dx + (p[k].x + p[k + 1].x) / 2, (p[k].y + p[k + 1].y) / 2}, p[k + 1]);
    }
    cv.strokePath();
}

void DrawingView2::drawAsLimitedLines(Canvas2D& cv, Rect rect, int layer) {
    const double w = rect.size.width, h = rect.size.height;
    SessionState& s = state();
    Data& d = data();
    if (layer == 2) {
        s.timeZ = s.runAll == 0 ? sessionlength * 60.0 : s.timeZ;
        std::snprintf(s.text, sizeof s.text, "%s", statusText(s.timeZ).c_str());
        const double y = std::floor(3 * h / 4) + std::floor(h / 8) + (s.runAll != 0 ? 50 : 0);
        cv.setFillColor(kGreen);
        drawLabel(cv, 100, y, s.text, 2);
        return;
    }
    cv.saveGState();
    cv.translate(50 + std::floor((w - 100) / 2), 50);
    if (layer == 0) {
        s.timeZ = elapsed();
        if (detailedGraphModeX) drawSpectrumLines(cv, rect);
        if (simpleGraphModeX) drawBandCurve(cv, d.pointsL, 0);
    } else if (layer == 1) {
        if (simpleGraphModeX) drawBandCurve(cv, d.pointsR, 1);
    }
    cv.restoreGState();
}

void DrawingView2::drawRect(Canvas2D& cv, Rect) {
    const Rect rect = bounds();
    Data& d = data();
    d.rectWith = static_cast<int>(std::floor((rect.size.width - 100) / 2));
    d.rectheight = static_cast<int>(std::floor(rect.size.height - 100));
    cv.saveGState();
    cv.translate(0.5, 0.5);
    drawBackground2(cv, rect);
    if (state().runAll != 0) {
        drawAsLimitedLines(cv, rect, 0);
        drawAsLimitedLines(cv, rect, 1);
    }
    drawAsLimitedLines(cv, rect, 2);
    cv.restoreGState();
}

}  // namespace neurofeedback
