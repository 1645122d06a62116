// The three protocol animations: the coherence staircase (DrawingView3), the two-person ring
// (DrawingView4) and the coherence steps of the composition (DrawingView5), over the ring
// views' shared colours and status line.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>

#include "desktop/document/window_state.h"
#include "desktop/neurofeedback/band_levels.h"
#include "desktop/neurofeedback/protocol_globals.h"
#include "desktop/neurofeedback/protocol_view.h"
#include "platform/appkit/controls.h"
#include "platform/appkit/window.h"
#include "platform/composer/composition.h"
#include "platform/foundation/log.h"
#include "platform/paths/paths.h"

using platform::Canvas2D;
using platform::Color;
using platform::Rect;

namespace neurofeedback {

int coherenceCount = 0, coherenceStep = 0;

namespace {

constexpr Color kGreen{0, 1, 0, 1};

#define XELO_COHERENCE_FORMATS(end)                                                                 \
    {                                                                                               \
        "Beta coherence step animation: %d min session: %d min %.1f sec" end,                       \
            "SMR coherence step animation: %d min session: %d min %.1f sec" end,                    \
            "Alpha-Theta coherence step animation: %d min session: %d min %.1f sec" end,            \
            "Full spectrum advanced coherence step animation: %d min session: %d min %.1f sec" end, \
            "Costumspectrum 1 coherence step animation: %d min session: %d min %.1f sec" end,       \
            "Costumspectrum 2 coherence step animation: %d min session: %d min %.1f sec" end,       \
            "Costumspectrum 3 coherence step animation: %d min session: %d min %.1f sec" end        \
    }

const ProtocolViewProfile kCoherenceSteps = {
    {"initWithFrame initWithFrameON3=%d\n", "inside initWithFrame "},
    "",
    "windowWillClose DrawingView3",
    "deallocRawwave",
    {0.1, 0},
    XELO_COHERENCE_FORMATS("\n"),
};
const ProtocolViewProfile kTwoPersons = {
    {"initWithFrame initWithFrameON4=%d\n", "inside initWithFrame DrawingView4 "},
    "awakeFromNib TimerIsON4=%d\n",
    "windowWillClose DrawingView4",
    "deallocRawwave",
    {0.1, 0},
    {"Beta two person animation: %d min session: %d min %.1f sec\n",
     "SMR two person animation: %d min session: %d min %.1f sec\n",
     "Alpha-Theta two person animation: %d min session: %d min %.1f sec\n",
     "Full spectrum two person animation: %d min session: %d min %.1f sec\n",
     "Costumspectrum 1 two person animation: %d min session: %d min %.1f sec\n",
     "Costumspectrum 2 two person animation: %d min session: %d min %.1f sec\n",
     "Costumspectrum 3 two person animation: %d min session: %d min %.1f sec\n"},
};
const ProtocolViewProfile kCompositionSteps = {
    {"initWithFrame initWithFrameON5=%d\n", "inside initWithFrame "},
    "",
    "windowWillClose DrawingView5",
    "deallocRawwave",
    {0.1, 0},
    XELO_COHERENCE_FORMATS(""),
};
#undef XELO_COHERENCE_FORMATS

void printCoherenceSettings() {
    platform::logf("coherenceLevel=%d\n", static_cast<int>(coherenceLevel));
    platform::logf("coherenceTime=%d\n", coherenceTime);
}

// The coherence of CH1 and CH2 over the protocol band.
double protocolCoherence() { return AMVesk::sharedAMVesk().getBandData(2, selectProtocolX); }

}  // namespace

void stepCoherence(double coherence, int lastStep) {
    if (coherence > coherenceLevel) ++coherenceCount;
    if (coherenceCount > coherenceTime) {
        ++coherenceStep;
        coherenceCount = 0;
    }
    if (coherenceStep > lastStep) coherenceStep = 0;
}

// [ring views] -------------------------------------------------------------------------------

void RingView::changeLineColor(platform::Control* sender) {
    if (auto* w = dynamic_cast<platform::ColorWell*>(sender)) setLineColor(w->color());
    setNeedsDisplay();
}
void RingView::changeFillColor(platform::Control* sender) {
    if (auto* w = dynamic_cast<platform::ColorWell*>(sender)) setFillColor(w->color());
    setNeedsDisplay();
}
void RingView::changeBackgroundColor(platform::Control* sender) {
    if (auto* w = dynamic_cast<platform::ColorWell*>(sender)) setBackgroundColor(w->color());
    setNeedsDisplay();
}

void RingView::takeWellColors() {
    if (lineColorWell) lineColor = lineColorWell->color();
    if (fillColorWell) fillColor = fillColorWell->color();
    if (backgroundColorWell) backgroundColor = backgroundColorWell->color();
}

void RingView::drawBackground(Canvas2D& cv, Rect rect) {
    cv.setFillColor(backgroundColor);
    cv.fillRect(rect);
    cv.setFillColor(fillColor);
    cv.setStrokeColor(fillColor);
}

void RingView::drawCircle(Rect ring, Canvas2D& cv) {
    setPath(ring);
    cv.setStrokeColor(lineColor);
    cv.setLineWidth(20);
    cv.strokeEllipseInRect(ring);
}

void RingView::drawAsLimitedLines(Canvas2D& cv, Rect, int layer) {
    if (layer != 2) return;
    cv.setFillColor(kGreen);
    drawLabel(cv, 20, 20, status_.c_str(), 2);
}

// [coherence steps] --------------------------------------------------------------------------

SessionState& DrawingView3::state() { return processWide<DrawingView3, SessionState>(); }
DrawingView3& DrawingView3::sharedDrawingView() { return sharedView<DrawingView3>(); }

DrawingView3::DrawingView3(Rect frame) : RingView(frame, kCoherenceSteps, state()) {
    startSession();
    coherenceCount = coherenceStep = 0;
}
DrawingView3::~DrawingView3() = default;

void DrawingView3::awakeFromNib() {
    printCoherenceSettings();
    ProtocolView::awakeFromNib();
    takeWellColors();
    setNeedsDisplay();
}

void DrawingView3::updateSampledData(int) {
    countSample();
    stepCoherence(protocolCoherence(), 5);
    setNeedsDisplay();
}

void DrawingView3::drawRect(Canvas2D& cv, Rect) {
    const Rect rect = bounds();
    const double w = rect.size.width, h = rect.size.height;
    const double c = std::floor((w - 20) / 6);
    drawBackground(cv, rect);
    cv.saveGState();
    cv.translate(0.5, 0.5);
    cv.saveGState();
    cv.translate(10, std::floor(h / 2));
    cv.setLineWidth(5);
    cv.beginPath();
    cv.moveTo(0, -h / 4);
    for (int k = 0; k < 6; ++k) {
        const double y = (k - 2) * h / 8;
        if (k > 0) cv.lineTo(k * c, y);
        cv.lineTo((k + 1) * c, y);
    }
    cv.strokePath();
    cv.restoreGState();
    const int step = coherenceStep;
    drawCircle({{std::floor(((w - 20) / 6) * step + (w - 20) / 12 - 10),
                 std::floor(((h - 20) / 8) * step + (h - 20) / 4 + 13)},
                {std::floor(c / 2), std::floor(std::floor((h - 20) / 6) / 2)}},
               cv);
    const double seconds = state().runAll != 0 ? elapsed() : sessionlength * 60.0;
    status_ = statusText(seconds);
    drawAsLimitedLines(cv, rect, 2);
    cv.restoreGState();
}

// [two persons] ------------------------------------------------------------------------------

DrawingView4::Data& DrawingView4::data() { return processWide<DrawingView4, Data>(); }
SessionState& DrawingView4::state() { return processWide<DrawingView4, SessionState>(); }
DrawingView4& DrawingView4::sharedDrawingView() { return sharedView<DrawingView4>(); }

DrawingView4::DrawingView4(Rect frame) : RingView(frame, kTwoPersons, state()) {
    Data& d = data();
    std::fill(std::begin(d.sampledDataD), std::end(d.sampledDataD), 0.0F);
    std::fill(std::begin(d.sampledDataD2), std::end(d.sampledDataD2), 0.0F);
    startSession();
}
DrawingView4::~DrawingView4() = default;

void DrawingView4::awakeFromNib() {
    ProtocolView::awakeFromNib();
    Data& d = data();
    d.TotalCountAll = d.TotalCountCH12 = d.TotalCountCH34 = 0;
    takeWellColors();
}

void DrawingView4::setGain(float gain) { TwoPersonGain = gain; }
float DrawingView4::getGain() const { return TwoPersonGain; }

void DrawingView4::updateSampledData(int) {
    countSample();
    const AMVesk& levels = AMVesk::sharedAMVesk();
    const int mode = selectHemisphericModeX;
    double ch[5] = {};
    if (mode == 0 || mode == 1)
        ch[0] = levels.getBandData(0, selectProtocolX), ch[3] = levels.getBandData(3, selectProtocolX);
    if (mode == 0 || mode == 2)
        ch[1] = levels.getBandData(1, selectProtocolX), ch[4] = levels.getBandData(4, selectProtocolX);
    Data& d = data();
    const int slot = state().TotalSampling;
    if (mode == 0) {
        d.sampledDataD[slot] = static_cast<float>((ch[0] + ch[1]) / 2);
        d.sampledDataD2[slot] = static_cast<float>((ch[3] + ch[4]) / 2);
    } else if (mode == 1 || mode == 2) {
        d.sampledDataD[slot] = static_cast<float>(ch[mode - 1]);
        d.sampledDataD2[slot] = static_cast<float>(ch[mode + 2]);
    }
    setNeedsDisplay();
}

void DrawingView4::drawRect(Canvas2D& cv, Rect) {
    const Rect rect = bounds();
    const double w = rect.size.width, h = rect.size.height;
    const double c = std::floor((w - 20) / 6), half = std::floor((w - 20) / 2);
    Data& d = data();
    SessionState& s = state();
    drawBackground(cv, rect);
    cv.saveGState();
    cv.translate(0.5, 0.5);
    cv.saveGState();
    cv.translate(10, std::floor(h / 2));
    cv.setLineWidth(2);
    cv.strokeLine(0, 0, w - 20, 0);
    cv.strokeLine((w - 20) / 2, std::floor(h / 16), (w - 20) / 2, std::floor(3 * h / 16));
    cv.restoreGState();
    // The sample taken half a second before the latest; until there is one the ring stands
    // at the centre and the drawing is not counted.
    const int earlier = s.TotalSampling - 5;
    int difference = 0;
    if (earlier >= 0) {
        difference = static_cast<int>(d.sampledDataD2[earlier] - d.sampledDataD[earlier]);
        ++d.TotalCountAll;
        if (difference >= 0) ++d.TotalCountCH12;
        if (difference <= 0) ++d.TotalCountCH34;
    }
    double x = std::trunc((half - std::floor(c / 6)) + TwoPersonGain * difference * 10);
    x = std::clamp(x, 0.0, std::floor(w));
    drawCircle({{x, std::floor((h - 20) / 2)}, {std::floor(c / 2), std::floor(std::floor((h - 20) / 6) / 2)}},
               cv);
    if (s.runAll != 0) {
        status_ = statusText(elapsed());
    } else {
        char text[256];
        const double all = d.TotalCountAll > 0 ? d.TotalCountAll : 1;
        std::snprintf(text, sizeof text, "Total active : CH1-2  %.1f percent   CH3-4  %.1f percent\n",
                      d.TotalCountCH34 * 100 / all, d.TotalCountCH12 * 100 / all);
        status_ = text;
    }
    drawAsLimitedLines(cv, rect, 2);
    cv.restoreGState();
}

// [composition] ------------------------------------------------------------------------------

SessionState& DrawingView5::state() { return processWide<DrawingView5, SessionState>(); }
DrawingView5& DrawingView5::sharedDrawingView() { return sharedView<DrawingView5>(); }

double DrawingView5::scaleOfStep(int step) { return static_cast<float>(step * 0.266666666666667 - 0.6); }

DrawingView5::DrawingView5(Rect frame) : ProtocolView(frame, kCompositionSteps, state()) {
    startSession();
    coherenceCount = coherenceStep = 0;
}
DrawingView5::~DrawingView5() = default;

void DrawingView5::awakeFromNib() {
    // A composition that does not load leaves the window without its picture; the session
    // and the time text go on.
    auto path = platform::paths::resourcePath("chakra", "qtz", "Compositions");
    if (!view || !path || !view->loadCompositionFromFile(path->string()))
        platform::NSLog("Composition loading failed");
    if (view) view->setValue("Scale", scaleOfStep(coherenceStep));
    printCoherenceSettings();
    if (window) window->center();
    ProtocolView::awakeFromNib();
}

void DrawingView5::timerFired(int) {
    if (state().runAll != 1) return;
    updateSampledData(1);
    drawModeTime();
    setNeedsDisplay();
}

void DrawingView5::updateSampledData(int) {
    countSample();
    stepCoherence(protocolCoherence(), 6);
    if (view) view->setValue("Scale", scaleOfStep(coherenceStep));
    setNeedsDisplay();
}

void DrawingView5::drawModeTime() {
    const double seconds = state().runAll != 0 ? elapsed() : sessionlength * 60.0;
    if (auto* f = modeTimeField()) f->setStringValue(statusText(seconds));
}

void DrawingView5::changeTimeSlider(platform::Control* sender) {
    setTimeSlider(sender ? sender->floatValue() : 0.0F);
}

void DrawingView5::setTimeSlider(float value) {
    if (setTimeSliderOutlet) setTimeSliderOutlet->setFloatValue(value);
    platform::logf("setTimeSlider = %.1f\n", value);
    setNeedsDisplay();
}

void DrawingView5::updateChart() {
    if (!view) return;
    std::vector<platform::composer::DataRow> rows;
    for (double v : _data) rows.push_back({"", v, 0, 0});
    view->setValue("Data", rows);
}

void DrawingView5::drawRect(Canvas2D&, Rect) {}

}  // namespace neurofeedback
