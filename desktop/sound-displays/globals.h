#pragma once
// Process-wide state of the sound bar-graph and raw-wave windows and views, with the values
// at program start. Main thread only, except the sound blocks the input hands over
// (desktop/analysis/globals.h). What documents carry (open counts, frames, per-number
// choices and scales) lives with the documents (desktop/document/window_state.h); the
// display gain and the published peaks with the sound waterfall, which reads them; the
// windows' and views' state that the shared graph window and view classes read by kind
// with the graphs (desktop/graphs/sound_graph_globals.h).
//
// Sections: [switch window]
#include <atomic>

#include "desktop/graphs/sound_graph_globals.h"

// [switch window] ------------------------------------------------------------------------
// The sound brain-state switch window and editor (BezierViewSound); the table itself, its
// saved pop-up indexes and ranges live with the sound brain states (brainstate/sound_states.h).
inline constexpr const char* SoundBSMixerCloseWindowNotification = "SoundBSMixerCloseWindowNotification";
extern float VSliderSound_Max_valuePower, VSliderSound_Max_valueCoherence;  // reload's power maximum [20, 10]
extern std::atomic<float> coherenceSoundSWoffset;  // coherence band offset of its pop-up [0.0]
extern int thisIsMainSoundWindow;                  // 1 once the editor window has been main [0]
extern unsigned char needsSoundUpdateX;            // a reload is pending [0]
// Mixer placement settings; stored by their setters, read by nothing.
extern int SoundCHBSmixerX, XpositionSoundBSmixerX, YpositionSoundBSmixerX, WsizeSoundBSmixerX,
    HsizeSoundBSmixerX;  // [0, 430, 0, 625, 570]
