// The application controller's 2D waterfall commands.
#include "desktop/document/window_state.h"
#include "desktop/shell/AMAppController.h"
#include "desktop/spectrum2d/AM2DSpectrum.h"
#include "desktop/spectrum2d/AM2DSpectrumGLView.h"
#include "platform/appkit/interface.h"

namespace {
void openWaterfall(AMAppController& owner, int front, int stereo) {
    showAM2DSpectrumFront = front;
    stereoView = stereo;
    platform::loadNibNamed("AM2DSpectrum", owner);
}
}  // namespace

void AMAppController::showAM2DSpectrum(platform::Control*) { openWaterfall(*this, 0, 0); }
void AMAppController::showAM2DSpectrumFront(platform::Control*) { openWaterfall(*this, 1, 0); }
void AMAppController::showAM2DSpectrumFrontStereo(platform::Control*) { openWaterfall(*this, 1, 1); }

void AMAppController::setClear3DWaterFallImage() { AM2DSpectrum::sharedAM2DSpectrum().initPositionZ(); }
