// The application controller's 2D waterfall clear command.
#include "desktop/shell/AMAppController.h"
#include "desktop/spectrum2d/AM2DSpectrum.h"

void AMAppController::setClear3DWaterFallImage() { AM2DSpectrum::sharedAM2DSpectrum().initPositionZ(); }
