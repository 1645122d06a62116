#pragma once
// Process-wide state of the front windows and the composition graph window beyond what the
// documents carry (desktop/document/window_state.h, front_state.h). Main thread only.
#include "platform/appkit/geometry.h"

// [front windows] Slots 1..11: entry k is the window number of the window in slot k.
extern int RoundBrainWindowNumberList[12];
extern float RawDisplayGainX;         // what the gain sliders show
extern platform::Rect AMRoundWindow;  // the rectangle last given to setWframe
inline constexpr const char* setRoundRawGainNotification = "setRoundRawGainNotification";
// The sound-brain twins.
extern int RerizEreriWindowModeX;
extern int RoundRerizEreriWindowNumberList[12];
extern float RawRerizEreriDisplayGainX;
extern platform::Rect AMRoundRerizEreri;
inline constexpr const char* setRoundRerizEreriRawGainNotification = "setRoundRerizEreriRawGainNotification";

// [composition graph] 1 from a window's set-up until it closes; the shell closes the window
// by its title only while it is 1.
extern int QCGraphWindowX;
