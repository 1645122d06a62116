// [mapping]  rectangle -> limits, validity, numbering, automatic commit
// [commits]  automatic and Set commits into brainSWX
// [typed]    typed limits move the selected rectangle
#include "desktop/editor/Xelo4InspectorController.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "desktop/brainstate/box_scripts.h"
#include "desktop/document/document.h"
#include "desktop/document/registry.h"
#include "desktop/document/window_state.h"
#include "desktop/editor/Xelo4GraphicView.h"
#include "desktop/editor/globals.h"
#include "desktop/editor/shapes.h"
#include "desktop/switch-panel/BezierView.h"
#include "platform/foundation/log.h"

float FL = 0.29f, FH = 1.667f, PL = 2.52f, PH = 15.05f, FTL = 0, FTH = 0, TL = 0, TH = 0;
BrainSWWord brainSWXX[bsw::Rows][bsw::RowWords];
int BrainSWCH = 0;
int BSCHXZ[kInspectorGraphics] = {};
int BSCHXY[kInspectorGraphics] = {};
int BSCHXXX = -1;

namespace {

constexpr float kHzPerPoint = 0.072463766f;
constexpr float kLevelPerPoint = 0.09009009f;
constexpr float kTimePerPoint = 0.06369427f;

// Limits left of 0 Hz (or below level 0) read -0.01 beyond half a unit, 0 within it.
void clampLow(float& v) {
    if (v > -0.5f && v <= 0) v = 0;
    if (v < -0.5f) v = -0.01f;
}
void clampHigh(float& v, float cap) {
    if (v > cap && v <= cap + 0.5f) v = cap;
    if (v > cap + 0.5f) v = cap + 0.01f;
}

// Steps 1.1 .. 1.5: the limits of a rectangle; the unclamped frequencies come back.
std::pair<float, float> mapLimits(const GraphicRect& r, int ch) {
    const float x = static_cast<float>(r.x), y = static_cast<float>(r.y);
    const float w = static_cast<float>(r.width), h = static_cast<float>(r.height);
    PL = kLevelPerPoint * (300 - y - h);
    PH = kLevelPerPoint * (300 - y);
    FL = kHzPerPoint * (x - 36);
    FH = kHzPerPoint * (x + w - 36);
    const std::pair<float, float> unclamped{FL, FH};
    for (float* f : {&FL, &FH}) {
        clampLow(*f);
        clampHigh(*f, 1000);
    }
    const float cap = ch > 3 ? 10.0f : 20.0f;
    for (float* p : {&PL, &PH}) {
        clampLow(*p);
        clampHigh(*p, cap);
    }
    return unclamped;
}

// Step 1.6 (and its display form with `frequencyCap` 30).
void mapTimeScale(const GraphicRect& r, std::pair<float, float> unclamped, float frequencyCap) {
    const float y = static_cast<float>(r.y), h = static_cast<float>(r.height);
    TL = kTimePerPoint * (540 - y - h);
    TH = kTimePerPoint * (540 - y);
    FTL = unclamped.first;
    FTH = unclamped.second;
    for (float* f : {&FTL, &FTH})
        if (*f < 0 || *f > frequencyCap) *f = 0;
    for (float* t : {&TL, &TH})
        if (*t < 0 || *t > 12) *t = 0;
}

// The slot words of a record that carry the working limits, in the working order.
constexpr int kLimitWords[] = {bsw::PLX,  bsw::PHX, bsw::FLX,  bsw::FHX,
                               bsw::FTLX, bsw::TLX, bsw::FTHX, bsw::THX};
std::array<float, 8> workingLimits() { return {PL, PH, FL, FH, FTL, TL, FTH, TH}; }

// The inverse mapping of limits to a box (the rules the placement script follows).
GraphicRect boxOf(float fl, float pl, float fh, float ph, float top, float perPoint) {
    for (float* v : {&fl, &pl, &fh, &ph})
        if (*v < 0.0001f) *v = 0.00001f;
    const double x = std::trunc(fl / kHzPerPoint + 36);
    const double y = std::trunc(top - ph / perPoint);
    const double w = std::max(1.0, std::trunc(fh / kHzPerPoint + 36 - x));
    const double h = std::max(1.0, std::trunc(top - pl / perPoint - y));
    return {x, y, w, h};
}

}  // namespace

Xelo4InspectorController::Xelo4InspectorController() {
    for (int w = 0; w < bsw::RowWords; ++w) brainSWZ[w] = brainSWX[0][w];
}

Xelo4InspectorController& Xelo4InspectorController::sharedInspectorController() {
    static Xelo4InspectorController* shared = new Xelo4InspectorController();  // kept for the run
    return *shared;
}

// ---- [mapping] --------------------------------------------------------------------------------

void Xelo4InspectorController::setBrainSWrect(const GraphicRect& r, int g, int ch) {
    if (g < 0 || g >= kInspectorGraphics || !isBrainSWRow(ch)) return;
    BSCHX = g;
    XeloCHX = ch;
    mapTimeScale(r, mapLimits(r, ch), 1000);
    BSCHXZ[g] = PL > 0 && PH > 0 && FL > 0 && FH > 0 ? 1 : 0;
    BSCHX = 0;
    for (int i = 0; i < kInspectorGraphics; ++i) {
        if (BSCHXZ[i] != 1) continue;
        BSCHXY[i] = BSCHX;
        BSCHX = std::min(BSCHX + 1, 7);
    }
    if (BSCHXZ[g] != 1) return;
    // A rectangle is committed when it is another one than the last, or when what it stands
    // for is not what its slot holds (a lone rectangle that moved).
    const int s = BSCHXY[g];
    bool stored = true;
    const auto limits = workingLimits();
    for (int k = 0; k < 8; ++k) stored = stored && brainSWX[ch][kLimitWords[k] + s].f() == limits[k];
    if (AutoIncBSCHSW != 0 && (g != BSCHXXX || !stored)) setSetBSX(s, ch);
    BSCHXXX = g;
}

InspectorThresholdFields Xelo4InspectorController::setBrainSWrectA(const GraphicRect& r, int g, int ch) {
    InspectorThresholdFields f;
    if (!isBrainSWRow(ch)) return f;
    BSCHX = g;
    XeloCHX = ch;
    mapTimeScale(r, mapLimits(r, ch), 30);
    const bool pair = ch > 3;
    f.FL = FL, f.FH = FH;
    f.PL = pair ? 10 * PL : PL;
    f.PH = pair ? 10 * PH : PH;
    const float cap = pair ? 10.0f : 20.0f;
    f.limitsEnabled =
        pair ? !(PL < 0 || PH < 0 || FL < 0 || FH < 0 || PL > cap || PH > cap || FL > 30 || FH > 30)
             : !(PL <= 0 || PH <= 0 || FL <= 0 || FH <= 0 || PL > cap || PH > cap || FL > 30 || FH > 30);
    f.FTL = FTL, f.TL = TL, f.FTH = FTH, f.TH = TH;
    f.timeEnabled = !(TL <= 0 || TH <= 0 || FTL <= 0 || FTH <= 0);
    return f;
}

// ---- [commits] --------------------------------------------------------------------------------

void Xelo4InspectorController::commit(int s, int ch, bool automatic) {
    for (float* v : {&FL, &PL, &FTL, &TL})
        if (*v < 0) *v = 0;
    s = std::clamp(s, 0, 7);
    TargetBrainCH = ch;
    // The working record starts from what the record holds, and only the committed slot's
    // words (with words 0 and 1) go back: action codes and the other slots stay the record's.
    BrainSWWord* record = brainSWX[ch];
    for (int w = 0; w < bsw::RowWords; ++w) brainSWZ[w] = record[w];
    brainSWZ[bsw::TargetBrainCHX].setI(ch);
    brainSWZ[bsw::BrainSWCHX].setI(s);
    const auto limits = workingLimits();
    for (int k = 0; k < 8; ++k) brainSWZ[kLimitWords[k] + s].setF(limits[k]);
    brainSWZ[bsw::BrainSWCMode + s] = brainSWXX[ch][bsw::BrainSWCMode + s];
    if (automatic) brainSWZ[bsw::BrainSWdisplayMode + s].setI(2);
    for (int w : {bsw::TargetBrainCHX, bsw::BrainSWCHX, bsw::BrainSWCMode + s, bsw::BrainSWdisplayMode + s})
        record[w] = brainSWZ[w];
    for (int w : kLimitWords) record[w + s] = brainSWZ[w + s];
    if (automatic) {
        for (int k = 0; k < bsw::States; ++k)
            if (record[bsw::BrainSWdisplayMode + k].i() > 1) record[bsw::BrainSWdisplayMode + k].setI(1);
        record[bsw::BrainSWdisplayMode + s].setI(2);
        brainSWZ[bsw::BrainSWdisplayMode + s].setI(2);
        for (int k = 0; k < bsw::States; ++k)
            brainSWZ[bsw::BrainSWdisplayMode + k] = record[bsw::BrainSWdisplayMode + k];
    }
    if (TargetBrainCHpopup) TargetBrainCHpopup->selectItemAtIndex(ch);
}

void Xelo4InspectorController::setSetBSX(int s, int ch) {
    if (!isBrainSWRow(ch)) return;
    commit(s, ch, true);
}

void Xelo4InspectorController::setSetBS(int) {
    const int ch = TargetBrainCH;
    if (!isBrainSWRow(ch)) return;
    commit(BrainSWCH, ch, false);
}

void Xelo4InspectorController::setSetBSAction(platform::Control* sender) {
    const int value = sender ? sender->intValue() : 0;
    setSetBS(value);
    BezierView& panel = BezierView::sharedBezierView();
    panel.showBSWindow();
    panel.setReloadSW(value);
    panel.setNeedsDisplay();
}

void Xelo4InspectorController::setBrainSWCH(int n) {
    if (n > 7) n = 7;
    if (n < 0) n = 0;
    BrainSWCH = n;
    if (BrainSWCHpopup) BrainSWCHpopup->selectItemAtIndex(n);
}

void Xelo4InspectorController::setTargetBrainCH(int n) {
    if (isBrainSWRow(n)) TargetBrainCH = n;
}

void Xelo4InspectorController::setOffFlashBSdisplay() {
    const int ch = TargetBrainCH;
    if (!isBrainSWRow(ch)) return;
    for (int k = 0; k < bsw::States; ++k)
        if (brainSWX[ch][bsw::BrainSWdisplayMode + k].i() > 1)
            brainSWX[ch][bsw::BrainSWdisplayMode + k].setI(1);
}

void Xelo4InspectorController::setOffFlashBSAdisplay(int g, int ch) {
    if (g < 0 || g >= kInspectorGraphics || !isBrainSWRow(ch)) return;
    const int s = std::clamp(BSCHXY[g], 0, 7);
    if (brainSWX[ch][bsw::BrainSWdisplayMode + s].i() > 1) brainSWX[ch][bsw::BrainSWdisplayMode + s].setI(1);
}

// ---- [typed] ----------------------------------------------------------------------------------

namespace {

// The single selected graphic of a canvas; none for no canvas or another count.
Xelo4GraphicPtr singleSelection(Xelo4GraphicView* canvas) {
    if (!canvas) return nullptr;
    const auto selected = canvas->selectedGraphics();
    return selected.size() == 1 ? selected.front() : nullptr;
}

void setBoundsAsOneStep(Xelo4GraphicView& canvas, const Xelo4GraphicPtr& g, const GraphicRect& r) {
    platform::UndoManager* undo = g->undoManager();
    if (undo) undo->beginUndoGrouping();
    g->setBounds(r);
    if (undo) {
        undo->setActionName("Set Bounds");
        undo->endUndoGrouping();
    }
    canvas.setNeedsDisplay();
}

}  // namespace

void Xelo4InspectorController::typedLimits(float fl, float pl, float fh, float ph) {
    if (!std::isfinite(fl) || !std::isfinite(pl) || !std::isfinite(fh) || !std::isfinite(ph)) return;
    if (TargetBrainCH > 3) {
        pl /= 10;
        ph /= 10;
    }
    if (auto g = singleSelection(inspectingGraphicView)) {
        platform::logf("FPTextFieldAction\n");
        setBoundsAsOneStep(*inspectingGraphicView, g, boxOf(fl, pl, fh, ph, 300, kLevelPerPoint));
        return;
    }
    // Scripts count boxes front first: box 8 - numZ is the selected state's box only in a
    // note of exactly eight rectangles.
    auto front = DocumentRegistry::shared().document(0);
    if (!front) return;
    int rectangles = 0;
    for (const auto& g : front->graphics()) rectangles += dynamic_cast<Xelo4Rectangle*>(g.get()) ? 1 : 0;
    if (rectangles == 8) setBSrectangle(8 - numZ, pl, ph, fl, fh);
}

void Xelo4InspectorController::typedTimeLimits(float ftl, float tl, float fth, float th) {
    if (!std::isfinite(ftl) || !std::isfinite(tl) || !std::isfinite(fth) || !std::isfinite(th)) return;
    if (auto g = singleSelection(inspectingGraphicView))
        setBoundsAsOneStep(*inspectingGraphicView, g, boxOf(ftl, tl, fth, th, 540, kTimePerPoint));
}
