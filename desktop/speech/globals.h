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

// Open flags of the speech window families, indexed by member: the brain-switch windows
// 1..8 (MainMenuSpeechBS1window ..), the sound ones 1..8 (MainMenuSpeechBS1soundwindow ..)
// and the neurofeedback ones 0..2 (MainMenuSpeechBS0EEGwindow ..). Main thread only.
extern int MainMenuSpeechBSwindow[kSpeechBrainStates];
extern int MainMenuSpeechBSsoundwindow[kSpeechBrainStates];
extern int MainMenuSpeechBSEEGwindow[3];
