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

// Brain-switch speech requests: 1 from the moment the switch panel asked the window of
// state n (1..8) to speak until that window has finished speaking. Any thread (the speech
// worker clears them).
extern std::atomic<int> startSpeakingBS[kSpeechBrainStates];
// Last known frame of the switch panel's window (x, y, width, height) and the main
// screen's width at its wake; the brain-switch speech windows place themselves beside it.
extern float boundsBSMixer[4];
extern int MainScreenwidth;

// The sound brain states' counterparts: stored texts (SoundBS0MixerSpeechTextStr ..),
// remembered voices (popupVoiceSoundBS0 ..), speaking flags (startSpeakingBS0sound ..),
// the sound switch panel's frame and screen width.
extern std::string SoundBSMixerSpeechTextStr[kSpeechBrainStates];
extern std::atomic<int> popupVoiceSoundBS[kSpeechBrainStates];
extern std::atomic<int> startSpeakingBSsound[kSpeechBrainStates];
extern float boundsSoundBSMixer[4];
extern int MainSoundScreenwidth;

// The neurofeedback speech windows 0..2: their fixed texts (EEG0SpeechTextStr ..),
// remembered voices (popupVoiceEEG0 ..) and speaking flags (startSpeakingEEG0 ..).
inline constexpr int kNeurofeedbackSpeechMembers = 3;
extern const std::string EEGSpeechTextStr[kNeurofeedbackSpeechMembers];
extern std::atomic<int> popupVoiceEEG[kNeurofeedbackSpeechMembers];
extern std::atomic<int> startSpeakingEEG[kNeurofeedbackSpeechMembers];

// The frame each brain-switch and sound speech window computed when it woke
// (AMExampleWindowBS1X .., AMExampleWindowBS1soundX ..): x, y, width, height.
extern float AMExampleWindowBSX[kSpeechBrainStates][4];
extern float AMExampleWindowBSsoundX[kSpeechBrainStates][4];
