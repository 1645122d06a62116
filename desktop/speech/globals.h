#pragma once
// Process-wide values of the speech output that documents carry, with their values at
// program start.
#include <atomic>
#include <string>

inline constexpr int kSpeechBrainStates = 9;  // state 0 (any activity) and BS1..BS8

// The text each brain-switch speech window speaks (BS0MixerSpeechTextStr ..
// BS8MixerSpeechTextStr as one array). Main thread only.
extern std::string BSMixerSpeechTextStr[kSpeechBrainStates];
// The voice index chosen in each of those windows (popupVoiceBS0 .. popupVoiceBS8); 0 is
// the default voice. Restored from documents, so the window checks it against its menu.
extern std::atomic<int> popupVoiceBS[kSpeechBrainStates];
