#include "desktop/video/globals.h"

int AutoSaveWindowImage = 0;
int TimerStop = 1;
int TimerPause = 1;
int saveGrabImageX = 0;
int OpenMainReducer = 0;
int showImageReducerWindow = 0;
float SelectSizeR[4] = {0, 0, 0, 0};
int startRecordVideoandBrainwaveByMenu = 0;

const char* const setcloseXwindowGrabNotification = "setcloseXwindowGrabNotification";
const char* const setAutoSaveImagesNotification = "setAutoSaveImagesNotification";
