#include "desktop/screen-grab/globals.h"

int AutoSaveWindowImage = 0;
int TimerStop = 1;
int TimerPause = 1;
int saveGrabImageX = 0;
int OpenMainReducer = 0;
int showImageReducerWindow = 0;
float imageDestinationRectX[4] = {0, 0, 0, 0};
int timerX = 10;
int AutoSaveImageTimer = 0;
int firsttimeGrab = 1;
std::string outputFolder = "~/Desktop/";
int usedbrowse = 0;
std::string string1 = "GrabOutput";
std::string outputPath = "GrabOutput";

const char* const setcloseXwindowGrabNotification = "setcloseXwindowGrabNotification";
const char* const setAutoSaveImagesNotification = "setAutoSaveImagesNotification";
