#include "desktop/sound-displays/install.h"

#include <string_view>

#include "desktop/analysis/AMFFT.h"
#include "desktop/document/hooks.h"
#include "desktop/graphs/hooks.h"
#include "desktop/settings/color_channels.h"
#include "desktop/sound-displays/AM2DBarGraphSoundController.h"
#include "desktop/sound-displays/AM2DBarGraphSoundView.h"
#include "desktop/sound-displays/AMGraphSoundAppController.h"
#include "desktop/sound-displays/AMRawwaveGraphSoundController.h"
#include "desktop/sound-displays/AMRawwaveGraphSoundView.h"
#include "desktop/sound-waterfall/AM2DSpectrumSoundGLView.h"

namespace {

GraphWindowController* sharedController(WindowKind kind) {
    switch (kind) {
        case WindowKind::SoundRawwave: return &AMRawwaveGraphSoundController::sharedAMRawwaveGraphSoundController();
        case WindowKind::SoundBargraph: return &AM2DBarGraphSoundController::sharedAM2DBarGraphSoundController();
        default: return nullptr;
    }
}

// The background of every window number through the shared view, one component a call.
template <class View>
FourCallColor channelOf(View& (*shared)()) {
    FourCallColor c;
    c.getAt = [shared](int i, int n) { return shared().getBackgroundColor(i, n); };
    c.setAt = [shared](int i, float v, int n) { shared().setBackgroundColorA_ColorV(i, v, n); };
    c.get = [shared](int i) { return shared().getBackgroundColor(i, 0); };
    c.set = [shared](int i, float v) { shared().setBackgroundColorA_ColorV(i, v, 0); };
    c.restart = [shared] { shared().restartBackgroundCount(); };
    return c;
}

// The round sound window's modes: 0 the L/R wave, 2 linear and 3 logarithmic mirrored bars.
void refreshSoundData(int mode, int position) {
    if (mode == 0) {
        getARawwaveSound();
        getBRawwaveSound();
    } else if (mode == 2 || mode == 3) {
        AMFFT& fft = AMFFT::sharedAMFFT();
        fft.getAndfftASound(position, 0, 0);
        fft.getAndfftBSound(position, 0, 0);
    }
}

void drawSound(int mode, platform::Canvas2D& context, platform::Rect rect, float gain, const platform::Color& cursor) {
    const std::optional<platform::Color> c = cursor;
    if (mode == 0)
        AMRawwaveGraphSoundView::sharedAMRawwaveGraphSoundView().drawRawwave1LR(context, rect, 1, gain, 1.0f, 0, 0, c,
                                                                                1);
    else if (mode == 2)
        AM2DBarGraphSoundView::sharedAM2DBarGraphSoundView().draw2DBarMirror1LR(context, rect, 1, gain, 1.0f, 0, 0,
                                                                                c, 1);
    else if (mode == 3)
        AM2DBarGraphSoundView::sharedAM2DBarGraphSoundView().draw2DBarMirror2LR(context, rect, 1, gain, 1.0f, 0, 0,
                                                                                c, 1);
}

}  // namespace

bool initSoundDisplay(const char* view) {
    const std::string_view name(view);
    if (name == "AM2DBarGraphSoundView")
        AM2DBarGraphSoundView::sharedAM2DBarGraphSoundView().initDisplay();
    else if (name == "AMRawwaveGraphSoundView")
        AMRawwaveGraphSoundView::sharedAMRawwaveGraphSoundView().initDisplay();
    else if (name == "AM2DSpectrumSoundGLView")
        AM2DSpectrumSoundGLView::sharedAM2DSpectrumSoundGLView().initDisplay();
    else
        return false;
    return true;
}

void installSoundDisplays() {
    registerSoundGraphInterfaces();
    registerSoundCompositionGraphInterfaces();
    setFourCallColor(ColorView::SoundBargraph, channelOf(&AM2DBarGraphSoundView::sharedAM2DBarGraphSoundView));
    setFourCallColor(ColorView::SoundRawwave, channelOf(&AMRawwaveGraphSoundView::sharedAMRawwaveGraphSoundView));
    auto& graphs = graphsHooks();
    graphs.refreshSoundData = refreshSoundData;
    graphs.drawSound = drawSound;
    graphs.soundRawwaveController = [] { return sharedController(WindowKind::SoundRawwave); };
    graphs.soundBargraphController = [] { return sharedController(WindowKind::SoundBargraph); };
    auto& hooks = documentHooks();
    hooks.setWframe = [next = hooks.setWframe](WindowKind kind, const WindowFrame& f) {
        if (GraphWindowController* c = sharedController(kind))
            c->setWframe(platform::NSMakeRect(f.x, f.y, f.width, f.height));
        else if (kind == WindowKind::SoundCompositionGraph)
            AMGraphSoundAppController::sharedAMGraphSoundAppController().setWframe(
                platform::NSMakeRect(f.x, f.y, f.width, f.height));
        else if (next)
            next(kind, f);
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
}
