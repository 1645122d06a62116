#include "desktop/graphs/AMRawwaveGraphView.h"

#include <algorithm>
#include <iterator>

#include "desktop/acquisition/globals.h"
#include "desktop/analysis/globals.h"
#include "desktop/analysis/rawwave.h"
#include "desktop/display-kit/color_ramps.h"
#include "desktop/display-kit/globals.h"
#include "desktop/display-kit/pane_hooks.h"
#include "desktop/graphs/globals.h"
#include "platform/foundation/log.h"

namespace {

constexpr TraceBand band(const int* buffer, int num, int den) { return {buffer, nullptr, num, den}; }

constexpr TraceMode kModes[] = {
    {{band(datarawA, 3, 4), band(datarawB, 1, 4)}, 2, 400, 400},
    {{band(datarawD, 3, 4), band(datarawE, 1, 4)}, 2, 400, 400},
    {{band(datarawA, 1, 2)}, 1, 200, 200},
    {{band(datarawB, 1, 2)}, 1, 200, 200},
    {{band(datarawD, 1, 2)}, 1, 200, 200},
    {{band(datarawE, 1, 2)}, 1, 200, 200},
    {{band(datarawA, 7, 8), band(datarawB, 5, 8), band(datarawD, 3, 8), band(datarawE, 1, 8)}, 4, 800, 400},
    {{band(datarawF, 1, 2)}, 1, 200, 200},
    {{band(datarawF, 9, 10), band(datarawA, 7, 10), band(datarawB, 5, 10), band(datarawD, 3, 10), band(datarawE, 1, 10)},
     5,
     1000,
     400},
};
static_assert(std::size(kModes) == 9);

int eegPoints() { return fftp.load(); }
const TraceKind kEEGTraces{kModes, eegPoints, kMaxFFTPoints, &rawwaveGain, rampColorCN};

void drawMode(const TraceKind& kind, const TraceMode& m, platform::Canvas2D& c, platform::Rect rectX, int LineX,
              float SlideHX, float SlideWX, float SlideVX, float SlideFX,
              const std::optional<platform::Color>& CursorC, char CursorON) {
    const int h = static_cast<int>(rectX.size.height);
    const int w = static_cast<int>(rectX.size.width);
    // More than the whole window would read past the samples the readers wrote; the last
    // segment ends on the window's last sample.
    const int points = std::clamp(kind.points(), 1, kind.capacity);
    const float n = static_cast<float>(points) * std::min(SlideWX, 1.0f);
    const int N = static_cast<int>(n);
    const int last = points - 1;
    const float gain = *kind.gain;
    const double scale = static_cast<double>(h) / m.divisor;
    const double divisor = 0.3 + static_cast<double>(SlideHX);
    const float colorStep = 256.0f / n;
    c.setLineWidth(LineX + 1);
    for (int b = 0; b < m.count; ++b) {
        const TraceBand& band = m.bands[b];
        const int centre = band.num * h / band.den;
        auto y = [&](int i) {
            const int k = std::min(i, last);
            const float s = gain * (band.floats ? band.floats[k] : static_cast<float>(band.buffer[k]));
            return centre + scale * (static_cast<double>(s) / divisor);
        };
        double x0 = 2, y0 = y(0);
        for (int i = 0; i < N; ++i) {
            const double x1 = 2 + (w - 2) * static_cast<double>(i + 1) / static_cast<double>(n);
            const double y1 = y(i + 1);
            c.beginPath();
            c.moveTo(static_cast<float>(x0), static_cast<float>(y0));
            c.lineTo(static_cast<float>(x1), static_cast<float>(y1));
            kind.ramp(static_cast<int>(colorStep * static_cast<float>(i)), 1, c);
            c.strokePath();
            x0 = x1;
            y0 = y1;
        }
    }
    if (!CursorON) return;
    c.setLineWidth(1);
    strokeCursorColor(c, CursorC);
    const double cursorX = 2 + (w - 2) * static_cast<double>(SlideFX) / 100;
    strokeLine(c, cursorX, 2, cursorX, h - 2);
    const double u = static_cast<double>(h - 2) / m.unit;
    for (int b = 0; b < m.count; ++b) {
        const int centre = m.bands[b].num * h / m.bands[b].den;
        strokeLine(c, 2, centre + SlideVX * u, w - 2, centre + SlideVX * u);
        strokeLine(c, 2, (centre - 2) - SlideVX * u, w - 2, (centre - 2) - SlideVX * u);
    }
    c.setStrokeColor(platform::Color::black());
    for (int b = 0; b < m.count; ++b) {
        const int centre = m.bands[b].num * h / m.bands[b].den;
        strokeLine(c, 2, centre - 1, w - 2, centre - 1);
    }
}

}  // namespace

AMRawwaveGraphView& AMRawwaveGraphView::sharedAMRawwaveGraphView() {
    static AMRawwaveGraphView view;
    return view;
}

AMRawwaveGraphView::AMRawwaveGraphView(platform::Rect frame) : GraphView(kGraphViewProfiles[0], frame) {
    setcursor(1);
    setgrid(1);
    if (auto& hook = paneHooks().set2Dcolor) hook();
    setgridColor({2.0 / 3.0, 2.0 / 3.0, 2.0 / 3.0, 1});
}

void AMRawwaveGraphView::releaseALL() { releaseColors(); }

void AMRawwaveGraphView::setRawwaveV(float value) {
    RawwaveV = value;
    setNeedsDisplay();
}

void AMRawwaveGraphView::setRawwaveF(float value) {
    RawwaveF = value;
    setNeedsDisplay();
}

void AMRawwaveGraphView::setgridSlider(float value) {
    gridS = value;
    setNeedsDisplay();
}

void AMRawwaveGraphView::drawRect(platform::Canvas2D& context, platform::Rect) {
    applyModeHandOver();
    applyViewHandOver();
    measureFrameRate();
    const int p = ploop.load();
    getARawwave(p);
    getBRawwave(p);
    getDRawwave(p);
    getERawwave(p);
    const platform::Rect rect = bounds();
    fillBackground(context, rect);
    if (gridONed)
        drawRawWaveGrid(context, 0, 0, static_cast<float>(rect.size.width),
                        static_cast<float>(rect.size.height), static_cast<int>(gridS), 1);
    if (!drawRawwaveMode(num, context, rect, lineStyleType, RawwaveH, RawwaveW, RawwaveV, RawwaveF,
                         cursorColor(), cursorONedX))
        platform::NSLog("Invalid item");
}

bool drawRawwaveMode(int mode, platform::Canvas2D& context, platform::Rect rectX, int LineX, float SlideHX,
                     float SlideWX, float SlideVX, float SlideFX,
                     const std::optional<platform::Color>& CursorC, char CursorON) {
    return drawTraceMode(kEEGTraces, mode, context, rectX, LineX, SlideHX, SlideWX, SlideVX, SlideFX, CursorC,
                         CursorON);
}

bool drawTraceMode(const TraceKind& kind, int mode, platform::Canvas2D& context, platform::Rect rectX,
                   int LineX, float SlideHX, float SlideWX, float SlideVX, float SlideFX,
                   const std::optional<platform::Color>& CursorC, char CursorON) {
    if (mode < 0 || mode >= static_cast<int>(kind.modes.size())) return false;
    drawMode(kind, kind.modes[static_cast<size_t>(mode)], context, rectX, LineX, SlideHX, SlideWX, SlideVX,
             SlideFX, CursorC, CursorON);
    return true;
}

#define XELO_TRACE_ENTRY(name, mode)                                                               \
    void AMRawwaveGraphView::name(platform::Canvas2D& context, platform::Rect rectX, int LineX,    \
                                  float SlideHX, float SlideWX, float SlideVX, float SlideFX,      \
                                  const OptColor& CursorC, char CursorON) const {                  \
        drawMode(kEEGTraces, kModes[mode], context, rectX, LineX, SlideHX, SlideWX, SlideVX, SlideFX, \
                 CursorC, CursorON);                                                                        \
    }
XELO_TRACE_ENTRY(drawRawwave1LR, 0)
XELO_TRACE_ENTRY(drawRawwave2LR, 1)
XELO_TRACE_ENTRY(drawRawwave1, 2)
XELO_TRACE_ENTRY(drawRawwave2, 3)
XELO_TRACE_ENTRY(drawRawwave3, 4)
XELO_TRACE_ENTRY(drawRawwave4, 5)
XELO_TRACE_ENTRY(drawRawwaveALL, 6)
XELO_TRACE_ENTRY(drawRawwave5, 7)
XELO_TRACE_ENTRY(drawRawwave7, 8)
#undef XELO_TRACE_ENTRY

void rampColorCNRawWave(int, int, platform::Canvas2D& context) {
    context.setRGBStrokeColor(GridColorY[0], GridColorY[1], GridColorY[2], GridColorY[3]);
}

void drawRawWaveGrid(platform::Canvas2D& context, float, float, float width, float height, int divisions,
                     int on) {
    drawGraphGrid(context, width, height, divisions, on,
                  [](platform::Canvas2D& c) { rampColorCNRawWave(0, 0, c); });
}
