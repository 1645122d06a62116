#include "desktop/graphs/install.h"

#include <iterator>

#include "desktop/analysis/globals.h"
#include "desktop/display-kit/globals.h"
#include "desktop/document/hooks.h"
#include "desktop/graphs/AM2DBarGraphController.h"
#include "desktop/graphs/AM2DBarGraphView.h"
#include "desktop/graphs/AMGraphAppController.h"
#include "desktop/graphs/AMRawwaveGraphController.h"
#include "desktop/graphs/AMRawwaveGraphView.h"
#include "desktop/graphs/front_windows.h"
#include "desktop/settings/color_channels.h"
#include "desktop/settings/display_groups.h"
#include "platform/appkit/interface.h"

namespace {

GraphWindowController* sharedController(WindowKind kind) {
    switch (kind) {
        case WindowKind::Rawwave: return &AMRawwaveGraphController::sharedAMRawwaveGraphController();
        case WindowKind::Bargraph: return &AM2DBarGraphController::sharedAM2DBarGraphController();
        default: return nullptr;
    }
}

// The display options in the rows of "Xelo4Display", 1..56.
void bindDisplayOptions() {
    using V = settings::DisplayValue;
    const V rows[] = {
        &DrawBothside,
        &Draw2DBothside,
        &ShowText,
        &ShowTextBSMix,
        &AlwaysUpdateBSX,
        &rawwaveWindowing,
        &autoGainRawData,
        &PeakHoldColorX[0],
        &PeakHoldColorX[1],
        &PeakHoldColorX[2],
        &PeakHoldColorX[3],
        &GridColorX[0],
        &GridColorX[1],
        &GridColorX[2],
        &GridColorX[3],
        &GridColorY[0],
        &GridColorY[1],
        &GridColorY[2],
        &GridColorY[3],
        &UsePeakHoldColorX,
        &PeakHoldSizeX,
        &ShowPeakHoldX,
        &PeakHoldSize2DBarX,
        &ShowGrid2DBarX,
        &GridSize2DBarX,
        &AutoGainRawwaveX,
        &PeakHoldModeX,
        &ColorGainSliderX,
        &ColorOffsetSliderX,
        &ColorGainBSMixSliderX,
        &ColorOffsetBSMixSliderX,
        &setPeakModeX,
        &setBSPeakModeX,
        &setFqTextModeX,
        &setBSFqTextModeX,
        &setMaterialX,
        &setPeakWFModeX,
        &setGridSize2DBarNumberX,
        &setPeakHoldSize2DBarX,
        &setAutoGainRawwaveX,
        &setPeakHoldModeX,
        &setColorGainAnimationX,
        &setColorOffsetAnimationX,
        &setColorGainBSMixAnimationX,
        &setColorOffsetBSMixAnimationX,
        &setPeakSizeX,
        &setBSPeakSizeX,
        &setTopMaterialX,
        &set2DMaterialX,
        &setBSTopMaterialX,
        &setBSMaterialX,
        &setPeakWFSizeX,
        &setPeakWFMaterialX,
        &ShowPeakLine,
        &ShowHorizontalLine,
        &setHorizontalLineModeX,
    };
    static_assert(std::size(rows) == settings::kDisplayRows - 1);
    settings::bindDisplayGroup(rows);
}

// The two graph views' backgrounds as the display-colour group reads and writes them.
template <class View>
FourCallColor channelOf(View& view) {
    FourCallColor c;
    c.get = [&view](int i) { return view.getBackgroundColor(i); };
    c.set = [&view](int i, float v) { view.setBackgroundColorA_ColorV(i, v); };
    c.restart = [&view] { view.restartBackgroundCount(); };
    return c;
}

}  // namespace

void installGraphViewColors() {
    setFourCallColor(ColorView::Rawwave, channelOf(AMRawwaveGraphView::sharedAMRawwaveGraphView()));
    setFourCallColor(ColorView::Bargraph, channelOf(AM2DBarGraphView::sharedAM2DBarGraphView()));
}

void installGraphs() {
    registerGraphInterfaces();
    registerFrontWindowInterfaces();
    registerCompositionGraphInterfaces();
    bindDisplayOptions();
    installGraphViewColors();
    // The other window kinds keep whatever their own windows put there.
    auto& hooks = documentHooks();
    hooks.setWframe = [next = hooks.setWframe](WindowKind kind, const WindowFrame& f) {
        const platform::Rect r = platform::NSMakeRect(f.x, f.y, f.width, f.height);
        if (GraphWindowController* c = sharedController(kind))
            c->setWframe(r);
        else if (kind == WindowKind::RoundBrain)
            sharedFrontView(FrontKind::Brain).setWframe(r);
        else if (kind == WindowKind::RoundRerizEreri)
            sharedFrontView(FrontKind::RerizEreri).setWframe(r);
        else if (kind == WindowKind::CompositionGraph)
            AMGraphAppController::sharedAMGraphAppController().setWframe(r);
        else if (next)
            next(kind, f);
    };
    hooks.drawRectWindowMode = [next = hooks.drawRectWindowMode](WindowKind kind, int mode) {
        if (kind == WindowKind::RoundBrain)
            sharedFrontView(FrontKind::Brain).drawRectWindowMode(mode);
        else if (kind == WindowKind::RoundRerizEreri)
            sharedFrontView(FrontKind::RerizEreri).drawRectWindowMode(mode);
        else if (next)
            next(kind, mode);
    };
    hooks.getViewMode = [next = hooks.getViewMode](WindowKind kind) {
        if (GraphWindowController* c = sharedController(kind)) return c->getViewMode();
        return next ? next(kind) : 0;
    };
    hooks.setViewMode = [next = hooks.setViewMode](WindowKind kind, int mode) {
        if (GraphWindowController* c = sharedController(kind))
            c->setViewMode(mode);
        else if (next)
            next(kind, mode);
    };
    hooks.showGraphWindow = [next = hooks.showGraphWindow](int kind) {
        if (kind == 1)
            platform::loadNibNamed("AMRawwaveGraph");
        else if (kind == 2)
            platform::loadNibNamed("AM2DBarGraph");
        else if (next)
            next(kind);
    };
}
