// The application controller's front window close command (the openers are rows of the
// window command table, AMAppController_windows.cpp).
#include "desktop/shell/AMAppController.h"

void AMAppController::closeFrontWindowWave(platform::Control*) {}
