#include "desktop/shell/globals.h"

std::atomic<int> firstTimeInitDeviceX{1};
std::atomic<int> StartAutoSaveProcess{0};
int8_t showOnlyOneMovieWindowX = 0;

int fsPath = 0;
int RowsCount = 0, selectedColumnXZ = 0, selectDirectory = 0;
int firsttimeOpenSoundWaterfallBS = 1;
int runRerizEreriState[3] = {0, 0, 0};
int GrabSound = 1;
int endOfApplicationDidFinishLaunching = 0;
