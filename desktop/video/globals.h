#pragma once
// Process-wide state of the screen grabs and the image auto-save, with the values at
// program start. The shell's capture commands set them; the image window and its
// auto-save read them. Main thread only.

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
// Count of open image windows.
extern int showImageReducerWindow;
// The capture rectangle: x, y, width, height in screen coordinates (origin bottom left).
extern float SelectSizeR[4];

// Posted by the shell when an auto-save starts: the image window closes its grab image window.
extern const char* const setcloseXwindowGrabNotification;
// Posted every second by the first image window's timer: one image auto-save tick.
extern const char* const setAutoSaveImagesNotification;

// 1 only while the shell starts a video-and-brain-wave recording: the capture window then
// names its movie after stringDateTime.
extern int startRecordVideoandBrainwaveByMenu;
