// The speech menu commands of the application controller.
#include "desktop/shell/AMAppController.h"
#include "platform/appkit/interface.h"

void AMAppController::startSpeech(platform::Control*) {
    // The interface makes a new window with its own synthesizer; an open one is not reused.
    platform::loadNibNamed("MainMenuSpeech");
}
