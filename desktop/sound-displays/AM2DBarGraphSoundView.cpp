#include "desktop/sound-displays/AM2DBarGraphSoundView.h"

#include <iterator>

#include "desktop/acquisition/globals.h"
#include "desktop/analysis/globals.h"
#include "desktop/display-kit/color_ramps.h"
#include "desktop/display-kit/globals.h"
#include "desktop/display-kit/pane_hooks.h"
#include "desktop/document/window_state.h"
#include "desktop/sound-displays/globals.h"
#include "desktop/sound-waterfall/globals.h"
#include "platform/foundation/log.h"

namespace {

constexpr BarPos kHalf{1, 2, 0}, kBottom{0, 1, 2}, kHalfBelow{1, 2, -2};
constexpr int L = kStoreASound, R = kStoreBSound;
constexpr BarChannel lin(int store, int row, BarPos base, int sign, BarPos level) {
    return {store, row, base, sign, level, false};
}
constexpr BarChannel lg(int store, int row, BarPos base, int sign, BarPos level) {
    return {store, row, base, sign, level, true};
}

// Modes 0..7 are the popup's items; 8 and 9 show the four EEG spectra.
constexpr BarMode kSoundModes[] = {
    {{lin(L, 0, kHalf, 1, kHalf), lin(R, 1, kBottom, 1, kBottom)}, 2, 400, false, false, BarLevel::Half},
    {{lin(L, 0, kHalf, 1, kHalf), lin(R, 1, kHalfBelow, -1, kHalfBelow)}, 2, 400, false, false, BarLevel::Half},
    {{lg(L, 2, kHalf, 1, kHalf), lg(R, 3, kBottom, 1, kBottom)}, 2, 400, false, false, BarLevel::Half},
    {{lg(L, 2, kHalf, 1, kHalf), lg(R, 3, kHalfBelow, -1, kHalfBelow)}, 2, 400, false, false, BarLevel::Half},
    {{lin(L, 0, kBottom, 1, kBottom)}, 1, 100, true, true, BarLevel::Whole},
    {{lin(R, 1, kBottom, 1, kBottom)}, 1, 100, true, true, BarLevel::Whole},
    {{lg(L, 2, kBottom, 1, kBottom)}, 1, 100, true, true, BarLevel::Whole},
    {{lg(R, 3, kBottom, 1, kBottom)}, 1, 100, true, true, BarLevel::Whole},
    {{lin(kStoreA, 0, {3, 4, 0}, 1, {3, 4, 1}), lin(kStoreB, 1, {1, 2, 0}, 1, {1, 2, 1}),
      lin(kStoreD, 2, {1, 4, 0}, 1, {1, 4, 1}), lin(kStoreE, 3, kBottom, 1, {0, 1, 1})},
     4,
     800,
     false,
     true,
     BarLevel::Quarter},
    {{lin(kStoreA, 0, {3, 4, 0}, 1, {3, 4, 0}), lin(kStoreB, 1, {3, 4, -2}, -1, {3, 4, -2}),
      lin(kStoreD, 2, {1, 4, 0}, 1, {1, 4, 0}), lin(kStoreE, 3, {1, 4, -2}, -1, {1, 4, -2})},
     4,
     800,
     false,
     true,
     BarLevel::Quarter},
};
static_assert(std::size(kSoundModes) == 10);

int soundPoints() { return fftpSound.load(); }
const BarKind kSoundBars{kSoundModes, soundPoints, &barSoundGain, rampColorCN2DBarSound};

}  // namespace

AM2DBarGraphSoundView& AM2DBarGraphSoundView::sharedAM2DBarGraphSoundView() {
    static AM2DBarGraphSoundView view;
    return view;
}

AM2DBarGraphSoundView::AM2DBarGraphSoundView(platform::Rect frame)
    : GraphView(kGraphViewProfiles[static_cast<int>(GraphKind::SoundBargraph)], frame) {
    setcursor(1);
    if (auto& hook = paneHooks().set2Dcolor) hook();
    if (auto& hook = paneHooks().setShowGrid2DBar) hook(1);
}

void AM2DBarGraphSoundView::initDisplay() {
    Open2DBarGraphSound = 0;
    GraphView::initDisplay();
}

void AM2DBarGraphSoundView::setDBarH(float value) {
    DBarH = 10 - value;
    setNeedsDisplay();
}
void AM2DBarGraphSoundView::setDBarW(float value) {
    // 0.9539, not 1: the widest span stops short of the whole half spectrum.
    DBarW = 0.9539f - value;
    setNeedsDisplay();
}
void AM2DBarGraphSoundView::setDBarV(float value) {
    DBarV = value;
    setNeedsDisplay();
}
void AM2DBarGraphSoundView::setDBarF(float value) {
    DBarF = value;
    setNeedsDisplay();
}

void AM2DBarGraphSoundView::drawRect(platform::Canvas2D& context, platform::Rect) {
    measureFrameRate();
    applyModeHandOver();
    applyViewHandOver();
    AMFFT& fft = AMFFT::sharedAMFFT();
    const int position = ploop.load();
    fft.getAndfftASound(position, 0, 0);
    fft.getAndfftBSound(position, 0, 0);
    const float gain = displayGainXSound[0].load(std::memory_order_relaxed);
    const PeakSlot* records[2] = {peakFFTASound, peakFFTBSound};
    for (int c = 0; c < 2; ++c) {
        const float v = records[c][0].value.load(std::memory_order_relaxed);
        peakFFTSoundX[c].store(gain != 0 ? v / gain : 0.0f, std::memory_order_relaxed);
        peakFFTSoundY[c].store(records[c][0].hz.load(std::memory_order_relaxed), std::memory_order_relaxed);
    }
    const platform::Rect rect = bounds();
    fillBackground(context, rect);
    draw2DBarSoundGrid(context, 0, 0, static_cast<float>(rect.size.width), static_cast<float>(rect.size.height),
                       GridSize2DBarX, ShowGrid2DBarX);
    if (!draw2DBarSoundMode(num, context, rect, lineStyleType, DBarH, DBarW, DBarV, DBarF, cursorColor(),
                            cursorONedX))
        platform::NSLog("Invalid item");
}

bool draw2DBarSoundMode(int mode, platform::Canvas2D& context, platform::Rect rectX, int LineX, float SlideHX,
                        float SlideWX, float SlideVX, float SlideFX,
                        const std::optional<platform::Color>& CursorC, char CursorON) {
    return drawBarMode(kSoundBars, mode, context, rectX, LineX, SlideHX, SlideWX, SlideVX, SlideFX, CursorC,
                       CursorON);
}

#define XELO_SOUND_BAR_ENTRY(name, mode)                                                                  \
    void AM2DBarGraphSoundView::name(platform::Canvas2D& context, platform::Rect rectX, int LineX,        \
                                     float SlideHX, float SlideWX, float SlideVX, float SlideFX,          \
                                     const OptColor& CursorC, char CursorON) const {                      \
        draw2DBarSoundMode(mode, context, rectX, LineX, SlideHX, SlideWX, SlideVX, SlideFX, CursorC,      \
                           CursorON);                                                                     \
    }
XELO_SOUND_BAR_ENTRY(draw2DBar1LR, 0)
XELO_SOUND_BAR_ENTRY(draw2DBarMirror1LR, 1)
XELO_SOUND_BAR_ENTRY(draw2DBar2LR, 2)
XELO_SOUND_BAR_ENTRY(draw2DBarMirror2LR, 3)
XELO_SOUND_BAR_ENTRY(draw2DBar1, 4)
XELO_SOUND_BAR_ENTRY(draw2DBar2, 5)
XELO_SOUND_BAR_ENTRY(draw2DBar3, 6)
XELO_SOUND_BAR_ENTRY(draw2DBar4, 7)
XELO_SOUND_BAR_ENTRY(draw2DBarSoundAll, 8)
XELO_SOUND_BAR_ENTRY(draw2DBar3MirrorALL, 9)
#undef XELO_SOUND_BAR_ENTRY

void draw2DBarSoundGrid(platform::Canvas2D& context, float, float, float width, float height, int divisions,
                        int show) {
    drawGraphGrid(context, width, height, divisions, show,
                  [](platform::Canvas2D& c) { rampColorCN2DBarSound(0, 3, c); });
}
