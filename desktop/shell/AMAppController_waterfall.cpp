// The application controller's 2D waterfall clear command.
#include "desktop/shell/AMAppController.h"
#include "desktop/spectrum2d/AM2DSpectrum.h"

void AMAppController::showFFTPanel(platform::Control*) { openWaterfallBS(*this, 0, 0); }
void AMAppController::showFFTPanelFront(platform::Control*) { openWaterfallBS(*this, 1, 0); }
void AMAppController::showFFTPanelFrontStereo(platform::Control*) { openWaterfallBS(*this, 1, 1); }

void AMAppController::setClear3DWaterFallImage() { AM2DSpectrum::sharedAM2DSpectrum().initPositionZ(); }
