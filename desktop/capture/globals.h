#pragma once
// Process-wide state of the capture window, with its value at program start. Main thread only.

// 1 only while the shell starts a video-and-brain-wave recording: the capture window then
// names its movie after stringDateTime.
extern int startRecordVideoandBrainwaveByMenu;
