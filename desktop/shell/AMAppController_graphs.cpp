// The application controller's front window close command (the openers are rows of the
// window command table, AMAppController_windows.cpp).
#include "desktop/graphs/front_windows.h"
#include "desktop/shell/AMAppController.h"

// The class-wide front window is never shown, so closing it alone would change nothing on the
// screen: the command closes the round front windows that are open.
void AMAppController::closeFrontWindowWave(platform::Control*) {
    for (AMRoundController* c : openFrontControllers(FrontKind::Brain)) c->closeXWindow();
}
