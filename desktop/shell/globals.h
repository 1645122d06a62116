#pragma once
// Process-wide settings owned by the application shell, with their values at program start.
#include <atomic>
#include <cstdint>

// Script running switch: while 0, SimpleRunAppleScript runs nothing and answers -50.
extern std::atomic<int32_t> AppleScriptON;

// 1 while a movie-and-brain-wave recording must be ended and saved at the buffer end.
extern std::atomic<int> AutoSaveX;
// Passes through the buffer in loop mode while recording.
extern std::atomic<int> loopCount;
// Scratch path: the media browser puts the selected file's path here before opening it.
extern char outCHAR[1024];
// 1 while only the brain data of a document or backup is opened (every channel loads).
extern std::atomic<int> setOpenBrainDataOnlyActionX;
// MIDI time-stamp switch, toggled by the shell's menu command (0 or 1).
extern std::atomic<int> TimeStampON;

// Document opening and saving.
extern std::atomic<int> DataSwap;  // 1 = reverse the byte order of samples loaded from documents
extern int MaxTimeActionX;         // index of the chosen maximum recording time
extern int BrainWaveOnly;          // 1 while the recording has no movie
extern int OpenQTZ, ploopSyncXZ;   // saved copies of the movie-open and movie-follows flags
extern int StartRecordVideoandBrainwaveX;
extern int setBufferZeroNewBrainNoteAction;  // the next save clears the buffers and makes a new note
extern int applicationisOpened;              // 1 once the launch set-up has run

// Open modes, set by the open commands and cleared by the next read.
extern int setOpenPreferencesOnlyActionX, setOpenPreferencesOnlyAndPortActionX, setOpenPortRecordingActionX;

constexpr int kPathBufferSize = 1024;
extern int openSound;  // the sound-player slot the shell opens next

// Application controller.
// 1 until the first init of an application controller has registered the observers and set
// the output defaults; 0 afterwards.
extern std::atomic<int> firstTimeInitDeviceX;
// 1 only while the end-of-recording save runs its scripted save.
extern std::atomic<int> StartAutoSaveProcess;
// 1 while a movie-and-brain-wave recording started from the menu runs.
extern std::atomic<int> startRecordVideoandBrainwaveByMenuXXX;
