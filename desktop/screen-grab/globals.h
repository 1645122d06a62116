#pragma once
#include <string>

#include "desktop/capture/globals.h"
#include "desktop/display-kit/globals.h"

// Process-wide state of the screen grabs and the image auto-save, with the values at
// program start. The shell's capture commands set them; the image window and its
// auto-save read them. Main thread only. The capture rectangle SelectSizeR lives in the
// display kit (the connection monitor writes it), the capture window's recording switch
// startRecordVideoandBrainwaveByMenu with the capture window.

// 1: the image auto-save cuts every grab to SelectSizeR (selection auto-save); 0: whole screen.
extern int AutoSaveWindowImage;
// 1: the image auto-save is stopped.
extern int TimerStop;
// 1: the image auto-save is paused; also held at 1 while the selection frame is open.
extern int TimerPause;
// 1: the next image window saves its image as soon as it opens and clears the switch.
extern int saveGrabImageX;
// Number of the next image file "GrabOutput%d.jpg".
extern int OpenMainReducer;
// Live image reducers less reducer windows closed, never below 0.
extern int showImageReducerWindow;
// The frame for the grab window, x, y, width, height: written by each rendering of a
// reducer's output (the reduced image plus 30 of width and 60 of height).
extern float imageDestinationRectX[4];

// The auto-save period in whole seconds (initially 10).
extern int timerX;
// Ticks counted towards the next auto-save.
extern int AutoSaveImageTimer;
// 1 until the first grab window has started the tick timer and set the default folder.
extern int firsttimeGrab;
// The capture folder, initially "~/Desktop/"; a leading tilde is the home folder.
extern std::string outputFolder;
// 1 once a folder was chosen in the folder panel: the folder is then used as it stands.
extern int usedbrowse;
// The numbered file name of the current grab.
extern std::string string1;
// The output file name without folder, shared by every grab window.
extern std::string outputPath;

// Posted by the shell when an auto-save starts: the image window closes its grab image window.
extern const char* const setcloseXwindowGrabNotification;
// Posted every second by the first image window's timer: one image auto-save tick.
extern const char* const setAutoSaveImagesNotification;
