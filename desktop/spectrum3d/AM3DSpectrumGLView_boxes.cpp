// The 3D view's box editing (moving and resizing the one shown brain-state square of a
// single source), its show flags, and the pointer, wheel and key events.
// Sections: [show flags] [box editing] [events]
#include <algorithm>
#include <cmath>

#include "desktop/acquisition/AMSerialPort.h"
#include "desktop/acquisition/globals.h"
#include "desktop/brainstate/AM3DSpectrumGLView.h"
#include "desktop/spectrum3d/globals.h"
#include "desktop/spectrum3d/view_rules.h"
#include "platform/appkit/event.h"
#include "platform/foundation/log.h"
#include "platform/foundation/notification.h"

// ---- [show flags] -----------------------------------------------------------------------------

namespace {
void snapshot(int record) {
    if (!isBrainSWRow(record)) return;
    for (int w = 0; w < bsw::RowWords; ++w) brainSWXZ[record][w] = brainSWX[record][w];
}

void saveSliders(int record, float up, float down, float left, float right) {
    if (!isBrainSWRow(record)) return;
    RotateSpeedUp_valueZ[record] = up;
    RotateSpeedDown_valueZ[record] = down;
    RotateSpeedLeft_valueZ[record] = left;
    RotateSpeedRight_valueZ[record] = right;
}

void boxesChanged(AM3DSpectrumGLView* view) {
    platform::NotificationCenter::defaultCenter().post("BSwindowUpdateNotification", view);
}
}  // namespace

void AM3DSpectrumGLView::setXelochBS(int b, int v) {
    if (b < 0 || b >= bsw::States) return;
    int records[8];
    const std::size_t n = view3d::recordsOfSelection(num, records);
    for (std::size_t i = 0; i < n; ++i) brainSWX[records[i]][bsw::BrainSWdisplayMode + b].setI(v);
    if (v == 1) snapshot(selectedChannel);
}

bool AM3DSpectrumGLView::isThisBSonlyON(int record, int box) {
    selectedChannel = record;
    if (!isBrainSWRow(record) || box < 0 || box >= bsw::States) return false;
    if (brainSWX[record][bsw::BrainSWdisplayMode + box].i() != 1) return false;
    int others = 0;
    for (int k = 0; k < bsw::States; ++k)
        if (k != box) others += brainSWX[record][bsw::BrainSWdisplayMode + k].i();
    return others == 0;
}

// ---- [box editing] ----------------------------------------------------------------------------
// A combined display (shapeChange 0 or 1) names no record: its box edits touch nothing.

namespace {
// The box being edited: the one shown box of the source record, or -1.
int editedBox(AM3DSpectrumGLView& view) {
    for (int k = 0; k < bsw::States; ++k)
        if (view.isThisBSonlyON(view.shapeChange - 2, k)) return k;
    return -1;
}
}  // namespace

void AM3DSpectrumGLView::drawBSmoveRectaction() {
    if (static_cast<float>(downX) == static_cast<float>(mouse_pos.x) &&
        static_cast<float>(downY) == static_cast<float>(mouse_pos.y))
        return;
    const int k = editedBox(*this);
    if (!isBrainSWRow(selectedChannel)) return;
    const float dx = XBSposition - XBSpositionZ, dy = YBSposition - YBSpositionZ;
    if (k >= 0) {
        BrainSWWord* row = brainSWX[selectedChannel];
        for (int word : {bsw::PLX, bsw::PHX}) row[word + k].setF(row[word + k].f() + dy);
        for (int word : {bsw::FLX, bsw::FHX}) row[word + k].setF(row[word + k].f() + dx);
    }
    XBSpositionZ = XBSposition;
    YBSpositionZ = YBSposition;
    snapshot(selectedChannel);
    boxesChanged(this);
}

void AM3DSpectrumGLView::drawBSsizeRectaction() {
    const int record = shapeChange - 2;
    if (!isBrainSWRow(record)) return;
    const bool up = RotateSpeedUp_value != RotateSpeedUp_valueZ[record];
    const bool down = RotateSpeedDown_value != RotateSpeedDown_valueZ[record];
    const bool left = RotateSpeedLeft_value != RotateSpeedLeft_valueZ[record];
    const bool right = RotateSpeedRight_value != RotateSpeedRight_valueZ[record];
    if (!up && !down && !left && !right) return;
    const int k = editedBox(*this);
    if (k >= 0) {
        BrainSWWord* row = brainSWX[selectedChannel];
        const BrainSWWord* snap = brainSWXZ[selectedChannel];
        if (down) row[bsw::PLX + k].setF(snap[bsw::PLX + k].f() - RotateSpeedDown_value);
        if (up) row[bsw::PHX + k].setF(RotateSpeedUp_value + snap[bsw::PHX + k].f());
        if (left) row[bsw::FLX + k].setF(snap[bsw::FLX + k].f() - RotateSpeedLeft_value);
        if (right) row[bsw::FHX + k].setF(RotateSpeedRight_value + snap[bsw::FHX + k].f());
    }
    boxesChanged(this);
    saveSliders(selectedChannel, RotateSpeedUp_value, RotateSpeedDown_value, RotateSpeedLeft_value,
                RotateSpeedRight_value);
}

void AM3DSpectrumGLView::drawBSDefaultsizeRectaction() {
    if (MoveModeX != 3 || !isBrainSWRow(shapeChange - 2)) return;
    const int k = editedBox(*this);
    if (k >= 0) {
        BrainSWWord* row = brainSWX[selectedChannel];
        const view3d::BoxSize amplitude = view3d::defaultAmplitudes(selectedChannel);
        row[bsw::PLX + k].setF(amplitude.fLow);
        row[bsw::PHX + k].setF(amplitude.fHigh);
        row[bsw::FLX + k].setF(view3d::kDefaultBoxes[k].fLow);
        row[bsw::FHX + k].setF(view3d::kDefaultBoxes[k].fHigh);
    }
    snapshot(selectedChannel);
    saveSliders(selectedChannel, RotateSpeedUp_value, RotateSpeedDown_value, RotateSpeedLeft_value,
                RotateSpeedRight_value);
}

// ---- [events] ---------------------------------------------------------------------------------

namespace {
struct Modifier {
    unsigned mask;
    const char* line;
};
constexpr Modifier kModifiers[] = {
    {platform::NSCommandKeyMask, "NSCommandKeyMask = %d\n"},
    {platform::NSControlKeyMask, "NSControlKeyMask = %d\n"},
    {platform::NSAlternateKeyMask, "NSAlternateKeyMask = %d\n"},
    {platform::NSShiftKeyMask, "NSShiftKeyMask = %d\n"},
};
unsigned logModifiers(const platform::Event& e) {
    unsigned mask = 0;
    for (const Modifier& m : kModifiers)
        if (e.modifierFlags & m.mask) {
            platform::logf(m.line, static_cast<int>(m.mask));
            mask = m.mask;
        }
    return mask;
}
}  // namespace

void AM3DSpectrumGLView::keyDown(const platform::Event& e) { getKey(e.keyCode, logModifiers(e)); }

void AM3DSpectrumGLView::keyUp(const platform::Event& e) { logModifiers(e); }

void AM3DSpectrumGLView::getKey(int keyCode, unsigned mask) {
    if (mask == platform::NSShiftKeyMask) {
        if (keyCode == platform::kVK_DownArrow) sdepth += 1;
        if (keyCode == platform::kVK_UpArrow) sdepth -= 1;
        return;
    }
    switch (keyCode) {
        case platform::kVK_ANSI_J: rotateX = 0; break;
        case platform::kVK_ANSI_K: rotateX = 1; break;
        case platform::kVK_ANSI_Comma: sdepth -= 1; break;
        case platform::kVK_ANSI_Period: sdepth += 1; break;
        case platform::kVK_LeftArrow: Xposition -= 1; break;
        case platform::kVK_RightArrow: Xposition += 1; break;
        case platform::kVK_DownArrow: Yposition -= 1; break;
        case platform::kVK_UpArrow: Yposition += 1; break;
        default: break;
    }
}

void AM3DSpectrumGLView::mouseDown(const platform::Event& e) {
    mouse_down = 1;
    mouseDragged(e);
}

void AM3DSpectrumGLView::mouseDragged(const platform::Event& e) {
    const platform::Point p = convertFromWindow(e.locationInWindow);
    mouse_pos = {p.x, -p.y};
    ++mouse_down_count;
}

void AM3DSpectrumGLView::mouseUp(const platform::Event&) {
    mouse_down = 0;
    mouse_down_count = 0;
}

void AM3DSpectrumGLView::scrollWheel(const platform::Event& e) {
    const float s = static_cast<float>(e.deltaX) + static_cast<float>(e.deltaY);
    if (s == 0.0f) return;
    camera.aperture += static_cast<float>(s * static_cast<float>(-camera.aperture) / 200.0f);
    camera.aperture = std::clamp(camera.aperture, 0.1, 179.9);
    updateProjection();
    setNeedsDisplay(true);
}
