#include "desktop/graphs/install.h"

#include "desktop/document/hooks.h"
#include "desktop/graphs/AM2DBarGraphController.h"
#include "desktop/graphs/AMRawwaveGraphController.h"
#include "platform/appkit/interface.h"

namespace {

GraphWindowController* sharedController(WindowKind kind) {
    switch (kind) {
        case WindowKind::Rawwave: return &AMRawwaveGraphController::sharedAMRawwaveGraphController();
        case WindowKind::Bargraph: return &AM2DBarGraphController::sharedAM2DBarGraphController();
        default: return nullptr;
    }
}

}  // namespace

void installGraphs() {
    registerGraphInterfaces();
    // The other window kinds keep whatever their own windows put there.
    auto& hooks = documentHooks();
    hooks.setWframe = [next = hooks.setWframe](WindowKind kind, const WindowFrame& f) {
        if (GraphWindowController* c = sharedController(kind))
            c->setWframe(platform::NSMakeRect(f.x, f.y, f.width, f.height));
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
    hooks.showGraphWindow = [next = hooks.showGraphWindow](int kind) {
        if (kind == 1)
            platform::loadNibNamed("AMRawwaveGraph");
        else if (kind == 2)
            platform::loadNibNamed("AM2DBarGraph");
        else if (next)
            next(kind);
    };
}
