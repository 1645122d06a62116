#pragma once
// Process-wide settings of the brain-state switch panel read by the brain-state
// counting and the coherence band query.
#include <atomic>

extern std::atomic<int> maxBScount;                 // rows counted for BS0 (initial 64)
extern std::atomic<int> setTotalCountNormalizeSWX;  // 1 = levels scaled to 0..64, 0 = raw counts
extern std::atomic<float> coherenceSWoffset;        // band-share offset 0..5 (initial 5.0)

// Non-zero while a movie window that follows the data playback is open or requested.
extern std::atomic<int> OpenQT;
// 1 while the movie time follows the playback position ploop.
extern std::atomic<int> ploopSyncX;
// Window state that documents save and restore.
#include "desktop/document/window_frame.h"

extern WindowFrame NomalQTSizeR;
extern float WQTAlphaValue;
extern int showQTFront;

// Menu indexes of the switch panel that the brain-state settings group carries (main
// thread): total count, coherence band offset, level- and frequency-slider maximum.
// They come from files, so the panel checks each against its menu before use.
extern int setmaxBScountSaveX, setcoherenceSWoffsetSaveX, setBSMaxVsliderSaveX, setsetBSMaxFsliderSaveX;
