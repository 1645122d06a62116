// The application controller's graph window commands.
#include "desktop/document/window_state.h"
#include "desktop/graphs/AMRoundCustomView.h"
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

namespace {
// A front window: the mode of the next one (none for -1), then the interface.
void openFront(AMAppController& owner, int mode, const char* interface) {
    if (mode >= 0) AMRoundCustomView::sharedAMRoundCustomView().drawRectWindowMode(mode);
    platform::loadNibNamed(interface, owner);
}
// A composition graph: the variant (kept for -1), then the interface.
void openComposition(AMAppController& owner, int variant, const char* interface) {
    if (variant >= 0) QCgraphWithText = variant;
    platform::loadNibNamed(interface, owner);
}
}  // namespace

#define XELO_FRONT(name, mode, file) \
    void AMAppController::name(platform::Control*) { openFront(*this, mode, file); }
XELO_FRONT(showFrontWindowWave, 0, "AMRoundWindow")
XELO_FRONT(showFrontWindowWaveC, 1, "AMRoundWindow")
XELO_FRONT(showFrontWindowWaveD, 2, "AMRoundWindow")
XELO_FRONT(showFrontWindowWaveE, 3, "AMRoundWindow")
XELO_FRONT(showFrontWindowWave2, 5, "AMRoundWindow")
XELO_FRONT(showFrontWindowWaveD2, 6, "AMRoundWindow")
XELO_FRONT(showFrontWindowWaveE2, 7, "AMRoundWindow")
XELO_FRONT(showFrontWindowWaveB, -1, "AMRoundWindowB")
#undef XELO_FRONT

void AMAppController::closeFrontWindowWave(platform::Control*) {}

#define XELO_COMPOSITION(name, variant, file) \
    void AMAppController::name(platform::Control*) { openComposition(*this, variant, file); }
XELO_COMPOSITION(startQCgraphWithText, -1, "AMGraphMainMenu")
XELO_COMPOSITION(startQCgraphWithText8, 2, "AMGraphMainMenu")
XELO_COMPOSITION(startQCgraphWithText16, 3, "AMGraphMainMenu")
XELO_COMPOSITION(startQCgraphWithText32, 4, "AMGraphMainMenu")
XELO_COMPOSITION(startQCgraphWithText64, 5, "AMGraphMainMenu")
XELO_COMPOSITION(startQCgraphWithTextA, 6, "AMGraphMainMenu")
XELO_COMPOSITION(startQCgraphWithTextB, 7, "AMGraphMainMenu")
XELO_COMPOSITION(startQCgraphWithTextC, 8, "AMGraphMainMenu")
XELO_COMPOSITION(startQCgraph, -1, "AMGraphBMainMenu")
XELO_COMPOSITION(startQCBSgraphSpeech, 1, "AMGraphBMainMenu")
XELO_COMPOSITION(startQCgraph8, 2, "AMGraphBMainMenu")
XELO_COMPOSITION(startQCgraph16, 3, "AMGraphBMainMenu")
XELO_COMPOSITION(startQCgraph32, 4, "AMGraphBMainMenu")
XELO_COMPOSITION(startQCgraph64, 5, "AMGraphBMainMenu")
XELO_COMPOSITION(startQCgraphA, 6, "AMGraphBMainMenu")
XELO_COMPOSITION(startQCgraphB, 7, "AMGraphBMainMenu")
XELO_COMPOSITION(startQCgraphC, 8, "AMGraphBMainMenu")
XELO_COMPOSITION(startQCgraphWithTextBS, 0, "AMGraphBSMainMenu")
XELO_COMPOSITION(startQCgraphBS, 0, "AMGraphBSBMainMenu")
#undef XELO_COMPOSITION
