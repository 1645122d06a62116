#pragma once
// The 3D view's rules as data: what each display selection shows, the camera presets per
// layout, the re-framing when squares or surfaces are switched, the history speed, the
// brain-state records a selection's show buttons write, the pointer's hit zones, the
// default box sizes and the overlay's texts and layout. Plain functions without OpenGL, so
// tests read them directly.
#include <cstddef>
#include <string>

#include "desktop/brainstate/globals.h"
#include "platform/gl/camera.h"

namespace view3d {

// "kept": a camera or layout field the row leaves unchanged.
inline constexpr float kKept = -1.0e30f;
inline bool isKept(float v) { return v == kKept; }

// ---- selections ----
struct Selection {
    const char* title;  // the popup's title in the four-channel list
    int viewModeX, oneBrainwave, towBrainwave, shapeChange;
    float viweMode;  // Viwe_Mode_value, or kKept
};
inline constexpr int kSelections = 14;
const Selection* selection(int n);  // null outside 0..13

// The `displayModeX` row a selection writes and pushes back: the source row for the single
// sources 2..11, row 0 for the combined displays (0, 1, 12, 13); -1 outside 0..13.
int elementRowOfSelection(int n);
// The `brainSWX` records whose show flags a selection's BS buttons write (up to 8).
std::size_t recordsOfSelection(int n, int out[8]);

// ---- camera ----
struct Preset {
    float sphiA, sthetaA, XpositionA, YpositionA, sdepthA;
    float angle, angle1, angle2, mode, modeH, modeL;  // Viwe_* values or kKept
    int TopNO;
};
// The row of preset p (0..4) for layout 0..13 and main-surface switch 0 or 1; null when
// none applies.
const Preset* preset(int p, int layout, int drawSWMain);

// Re-framing when squares or main surfaces are switched in a pair layout: the row for the
// window's selection (selectXCHNX) and what is shown; null when nothing changes.
struct Reframe {
    float angle, angle1, angle2, mode, modeH, modeL, sdepth, Yposition;  // kKept: unchanged
};
const Reframe* reframe(int selectXCHNX, int drawSWMain, int drawSW);

// ---- speed ----
// Samples between two history rows for speed index 0..15 at `sampleSpeed`; -1 outside.
int tploopOfSpeed(int index, int sampleSpeed);

// ---- pointer ----
// Hit zone 0..5 of the point (px, py) in a w x h view; zone 5 (the centre) first.
int hitZone(int w, int h, int px, int py);

// ---- boxes ----
struct BoxSize {
    float fLow, fHigh;
};
extern const BoxSize kDefaultBoxes[8];
// Amplitude bounds of a default box: channels 2.52..15.05, coherence pairs 8.6486..10.
BoxSize defaultAmplitudes(int record);

// ---- overlay texts ----
// Epoch rows of an epoch code (64 outside 0..11).
int epochRowsOfCode(int code);
// Value line of brain state n (0..8) of a count-table row.
std::string valueLine(int n, const BSCountRecord (&places)[kCountPlaces]);
// Definition lines of the full overlay (n 1..8) and of the squares-only overlay.
std::string definitionLine(int n, int record, int shapeChange);
std::string onlyDefinitionLine(int n, int record, const BSCountTable& counts);
std::string peakLine(int channel);
// The camera line: the record's position, its direction (not the point looked at) and
// its aperture.
std::string cameraLine(const platform::gl::Camera& c);
// The camera record's perspective frustum: depth range from the shape size around the
// position's depth (near never below 1), height from the aperture, width from the view's
// proportions (the wider side keeps the height; a view of no size counts as square).
platform::gl::Frustum cameraFrustum(const platform::gl::Camera& c, float shapeSize);

// Where the full overlay puts its columns: W and H the view's size.
struct OverlayLayout {
    float y0, x0;
};
OverlayLayout overlayLayout(int W, int H);

}  // namespace view3d
