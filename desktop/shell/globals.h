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
