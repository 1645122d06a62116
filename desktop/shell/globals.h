#pragma once
// Process-wide settings owned by the application shell, with their values at program start.
#include <atomic>
#include <cstdint>

// Application controller.
// 1 until the first init of an application controller has registered the observers and set
// the output defaults; 0 afterwards.
extern std::atomic<int> firstTimeInitDeviceX;
// 1 only while the end-of-recording save runs its scripted save.
extern std::atomic<int> StartAutoSaveProcess;

// Movie-and-brain-wave recording (main thread).
// Ticked on the menu; every movie recording start sets it.
extern int8_t showOnlyOneMovieWindowX;

// Window commands.
extern int fsPath;  // root folder choice of the media browser (0: the root)
// The media browser: visible items of the column it loaded last, the column selected then,
// and whether the item last shown in its inspector is a folder.
extern int RowsCount, selectedColumnXZ, selectDirectory;
extern int firsttimeOpenSoundWaterfallBS;  // 1 until the sound 3D waterfall's first-open rule ran
// 1 after the program started or activated sound instance A, B, C; 0 after it asked it to
// quit (runRerizEreriAstate .. runRerizEreriCstate).
extern int runRerizEreriState[3];

// Screen grabs (main thread).
// 1: the one-shot grabs sound when they start; 0: silent.
extern int GrabSound;

// 1 once the launch has finished (set at the end of applicationDidFinishLaunching).
extern int endOfApplicationDidFinishLaunching;
