#include "desktop/capture/dialogs.h"

#include "platform/appkit/appkit.h"

bool runOkCancelPanel(platform::Window& panel, double y) {
    platform::View& v = panel.contentView();
    const double width = v.bounds().size.width;
    bool ok = false, running = true;
    auto* cancel = v.add<platform::Button>(platform::NSMakeRect(width - 212, y, 96, 28), "Cancel");
    cancel->setIdentifier("cancel");
    cancel->setAction([&](platform::Control*) { running = false; });
    auto* done = v.add<platform::Button>(platform::NSMakeRect(width - 108, y, 96, 28), "OK");
    done->setIdentifier("ok");
    done->setAction([&](platform::Control*) {
        ok = true;
        running = false;
    });
    platform::ModalPanels::run(panel, [&running] { return running; });
    panel.close();
    return ok;
}
