// The application controller's graph window commands.
#include "desktop/document/window_state.h"
#include "desktop/shell/AMAppController.h"
#include "platform/appkit/interface.h"

namespace {
void openGraph(AMAppController& owner, int& frontFlag, int front, const char* interface) {
    frontFlag = front;
    platform::loadNibNamed(interface, owner);
}
}  // namespace

void AMAppController::showAMRawwaveGraph(platform::Control*) {
    openGraph(*this, ::showAMRawwaveGraphFront, 0, "AMRawwaveGraph");
}
void AMAppController::showAMRawwaveGraphFront(platform::Control*) {
    openGraph(*this, ::showAMRawwaveGraphFront, 1, "AMRawwaveGraph");
}
void AMAppController::showAM2DBarGarph(platform::Control*) {
    openGraph(*this, ::showAM2DBarGarphFront, 0, "AM2DBarGraph");
}
void AMAppController::showAM2DBarGarphFront(platform::Control*) {
    openGraph(*this, ::showAM2DBarGarphFront, 1, "AM2DBarGraph");
}
