#include "desktop/graphs/graph_view.h"

#include <algorithm>
#include <iterator>

#include "desktop/display-kit/color_ramps.h"
#include "desktop/graphs/AM2DBarGraphController.h"
#include "desktop/graphs/AMRawwaveGraphController.h"
#include "desktop/graphs/globals.h"
#include "desktop/graphs/hooks.h"
#include "desktop/graphs/sound_graph_globals.h"
#include "platform/foundation/log.h"

namespace {
float* rawLineColorSlot() {
    return displaykit::colorRampKit(displaykit::RampKit::Rawwave).ambient(0)[0].data();
}
float* barLineColorSlot() {
    return displaykit::colorRampKit(displaykit::RampKit::Bar2D).ambient(0)[0].data();
}
float* rawSoundLineColorSlot() {
    return displaykit::colorRampKit(displaykit::RampKit::RawwaveSound).ambient(0)[0].data();
}
float* barSoundLineColorSlot() {
    return displaykit::colorRampKit(displaykit::RampKit::Bar2DSound).ambient(0)[0].data();
}
GraphWindowController* rawController() { return &AMRawwaveGraphController::sharedAMRawwaveGraphController(); }
GraphWindowController* barController() { return &AM2DBarGraphController::sharedAM2DBarGraphController(); }
// The sound windows are built above the graphs: their controllers come through the hooks.
GraphWindowController* rawSoundController() {
    auto& hook = graphsHooks().soundRawwaveController;
    return hook ? hook() : nullptr;
}
GraphWindowController* barSoundController() {
    auto& hook = graphsHooks().soundBargraphController;
    return hook ? hook() : nullptr;
}
}  // namespace

const GraphViewProfile kGraphViewProfiles[kGraphKinds] = {
    {GraphKind::Rawwave,
     resetColor,
     rawLineColorSlot,
     clear_rgbaRaw,
     1,
     &WinRawColor,
     &setDemoNumberRawA,
     &setDemoNumberRawDidChanged,
     &setDemoNumberRawB,
     &setDemoNumberRawBDidChanged,
     "setDemoNumberRawB %d",
     false,
     {1.0f, 0.787908f, 0.875f, 0.821112f},
     9,
     displaykit::MeterKind::Rawwave,
     &FPSXXRawwave,
     0,
     rawController},
    {GraphKind::Bargraph,
     resetColor2DBar,
     barLineColorSlot,
     clear_rgba2D,
     1,
     &Win2DColor,
     &setDemoNumberBarA,
     &setDemoNumberBarDidChanged,
     &setDemoNumberBarB,
     &setDemoNumberBarBDidChanged,
     "setResetPositionX %d",
     true,
     {1.0f, 0.869565f, 0.759038f, 0.867824f},
     10,
     displaykit::MeterKind::BarGraph,
     &FPSXX,
     1,
     barController},
    {GraphKind::SoundRawwave,
     resetColorSound,
     rawSoundLineColorSlot,
     &clear_rgbaRawSound[0][0],
     12,
     &WinRawColorSound,
     &setDemoNumberRawSoundA,
     &setDemoNumberRawSoundDidChanged,
     &setDemoNumberRawSoundB,
     &setDemoNumberRawSoundBDidChanged,
     "setDemoNumberRawSoundB %d",
     false,
     {1.0f, 0.787908f, 0.875f, 0.821112f},
     9,
     displaykit::MeterKind::RawwaveSound,
     &FPSXXRawwaveSound,
     0,
     rawSoundController},
    {GraphKind::SoundBargraph,
     resetColor2DBarSound,
     barSoundLineColorSlot,
     &clear_rgba2DSound[0][0],
     12,
     &Win2DColorSound,
     &setDemoNumberBarSoundA,
     &setDemoNumberBarSoundDidChanged,
     &setDemoNumberBarSoundB,
     &setDemoNumberBarSoundBDidChanged,
     nullptr,
     true,
     {1.0f, 0.869565f, 0.759038f, 0.867824f},
     10,
     displaykit::MeterKind::BarGraphSound,
     &FPSXXSound,
     1,
     barSoundController},
};
static_assert(std::size(kGraphViewProfiles) == kGraphKinds);

GraphView::GraphView(const GraphViewProfile& profile, platform::Rect frame)
    : QuartzView(frame), lineStyleType(profile.creationLineStyle), profile_(&profile) {
    profile.resetRamp(1);
}

void GraphView::initDisplay() {
    // Alpha, blue, green, red: the red call completes the colour.
    for (int n = 0; n < profile_->colorColumns; ++n)
        for (int k = 0; k < 4; ++k) setBackgroundColorA_ColorV(3 - k, profile_->defaultBackground[k], n);
}

void GraphView::setDemoNumberA(int mode) {
    *profile_->modeHandOver = mode;
    *profile_->modeHandOverFlag = 1;
}

void GraphView::setDemoNumberB(int code) {
    *profile_->viewHandOver = code;
    *profile_->viewHandOverFlag = 1;
    if (code > 9) {
        if (profile_->viewHandOverKeepsCode) {
            num2 = code;
            setNeedsDisplay();
        }
        handViewToController(code - 10);
    }
    if (profile_->viewHandOverTrace) platform::logf(profile_->viewHandOverTrace, code);
}

void GraphView::setColorStyleType(int tag) {
    colorStyleType = tag;
    profile_->resetRamp(tag + 1);
    setNeedsDisplay();
}

void GraphView::setLineStyleType(int tag) {
    lineStyleType = tag;
    setNeedsDisplay();
}

void GraphView::setLineColor(Color c) {
    if (lineColor_ == c) return;
    lineColor_ = c;
    float* slot = profile_->lineColorSlot();
    slot[0] = static_cast<float>(c.red);
    slot[1] = static_cast<float>(c.green);
    slot[2] = static_cast<float>(c.blue);
    slot[3] = static_cast<float>(c.alpha);
    profile_->resetRamp(5);
}

void GraphView::setBackgroundColor(Color c) {
    if (backgroundColor_ == c) return;
    backgroundColor_ = c;
    const int columns = profile_->colorColumns;
    const int n = std::clamp(setupN, 0, columns - 1);
    float* rgba = profile_->clearRgba;
    rgba[0 * columns + n] = static_cast<float>(c.red);
    rgba[1 * columns + n] = static_cast<float>(c.green);
    rgba[2 * columns + n] = static_cast<float>(c.blue);
    rgba[3 * columns + n] = static_cast<float>(c.alpha);
}

void GraphView::setCursorColor(Color c) { cursorColor_ = c; }
void GraphView::setgridColor(Color c) { gridColor_ = c; }

float GraphView::getBackgroundColor(int i, int n) const {
    const int columns = profile_->colorColumns;
    if (i < 0 || i >= 4 || n < 0 || n >= columns) return 0.0f;
    return profile_->clearRgba[i * columns + n];
}

void GraphView::setBackgroundColorA_ColorV(int i, float v, int n) {
    const int columns = profile_->colorColumns;
    // A setup outside the table stores nothing, but still counts as a call of its block.
    const bool inside = n >= 0 && n < columns;
    float* rgba = profile_->clearRgba;
    if (inside && i >= 0 && i < 4) rgba[i * columns + n] = v;
    int& count = *profile_->colorCount;
    if (count > 2) {
        if (i == 0 && inside) {
            const Color c{rgba[0 * columns + n], rgba[1 * columns + n], rgba[2 * columns + n],
                          rgba[3 * columns + n]};
            backgroundColor_ = c;
            handColorToController(c);
        }
        count = -1;
    }
    ++count;
}

void GraphView::applyModeHandOver() {
    if (!*profile_->modeHandOverFlag) return;
    setDemoNumber(*profile_->modeHandOver);
    handModeToController(*profile_->modeHandOver);
    *profile_->modeHandOverFlag = 0;
}

void GraphView::applyViewHandOver() {
    if (!*profile_->viewHandOverFlag) return;
    setDemoNumberB(*profile_->viewHandOver);
    *profile_->viewHandOverFlag = 0;
}

void GraphView::measureFrameRate() {
    *profile_->frameRate = displaykit::frameRateMeter(profile_->meter).frame();
}

void GraphView::fillBackground(platform::Canvas2D& context, platform::Rect rect) {
    context.setFillColor(Color::white());
    context.fillRect(rect);
    if (backgroundColor_) {
        context.setFillColor(*backgroundColor_);
        context.fillRect(bounds());
    }
}

void GraphView::handModeToController(int mode) {
    if (GraphWindowController* c = profile_->sharedController()) c->setDemoNumberAtoC(mode);
}

void GraphView::handViewToController(int choice) {
    if (GraphWindowController* c = profile_->sharedController()) c->setDemoNumberBtoC(choice);
}

void GraphView::handColorToController(Color c) {
    if (GraphWindowController* controller = profile_->sharedController())
        controller->setBackgroundColorWellA(c);
}

void strokeCursorColor(platform::Canvas2D& context, const std::optional<platform::Color>& color) {
    context.setStrokeColor(color ? *color : platform::Color{0, 0, 0, 0});
}

void strokeLine(platform::Canvas2D& c, double x0, double y0, double x1, double y1) {
    c.beginPath();
    c.moveTo(static_cast<float>(x0), static_cast<float>(y0));
    c.lineTo(static_cast<float>(x1), static_cast<float>(y1));
    c.strokePath();
}

void drawGraphGrid(platform::Canvas2D& context, float width, float height, int divisions, int on,
                   void (*color)(platform::Canvas2D&)) {
    if (on <= 0 || divisions < 1) return;
    const int W = static_cast<int>(width);
    const int H = static_cast<int>(height);
    context.beginPath();
    context.setLineWidth(1);
    for (int i = 0; i < divisions; ++i) {
        const float gx = static_cast<float>(i) * static_cast<float>(W) / static_cast<float>(divisions);
        color(context);
        strokeLine(context, gx, H, gx, 0);
        const float gy = static_cast<float>(i) * static_cast<float>(H) / static_cast<float>(divisions);
        color(context);
        strokeLine(context, W, gy, 0, gy);
    }
}
