// The interface "AMDownload": the download window, its controls, and the life of its
// object (one window at a time; closing it ends the object).
#include "desktop/network/AMDownload.h"
#include "desktop/network/hooks.h"
#include "platform/appkit/controls.h"
#include "platform/appkit/interface.h"
#include "platform/appkit/window.h"
#include "platform/foundation/notification.h"
#include "platform/foundation/runloop.h"

using platform::NSMakeRect;

namespace {

std::vector<std::unique_ptr<AMDownload>>& openObjects() {
    static auto* open = new std::vector<std::unique_ptr<AMDownload>>;  // lives to the end
    return *open;
}

platform::TextField* label(platform::View& content, double x, double y, double width, const char* text) {
    return static_cast<platform::TextField*>(
        content.addSubview(platform::TextField::label(NSMakeRect(x, y, width, 22), text)));
}

platform::TextField* display(platform::View& content, double x, double y, double width,
                             const char* identifier) {
    auto* f = label(content, x, y, width, "");
    f->setBordered(true);
    f->setIdentifier(identifier);
    return f;
}

void buildDownloadWindow(AMDownload& d) {
    d.window = std::make_unique<platform::Window>(
        NSMakeRect(320, 360, 540, 340),
        platform::NSTitledWindowMask | platform::NSClosableWindowMask | platform::NSMiniaturizableWindowMask,
        "Download");
    platform::View& content = d.window->contentView();
    label(content, 20, 286, 200, "Installed version");
    d.Xelo4versionField = display(content, 230, 286, 100, "Xelo4versionField");
    label(content, 230, 256, 100, "Available");

    static const char* const kNames[AMDownload::kArchives] = {"Xelo", "QC plugin", "AU plugin"};
    static const char* const kFields[AMDownload::kArchives] = {"newXelo4versionField", "newQCversionField",
                                                               "newAUversionField"};
    static const char* const kButtons[AMDownload::kArchives] = {
        "downloadCancelButton", "downloadCancelQCButton", "downloadCancelAUButton"};
    using Action = void (AMDownload::*)(platform::Control*);
    static constexpr Action kActions[AMDownload::kArchives] = {
        &AMDownload::downloadOrCancel, &AMDownload::downloadOrCancelQC, &AMDownload::downloadOrCancelAU};
    for (int a = 0; a < AMDownload::kArchives; ++a) {
        const double y = 226 - 32 * a;
        label(content, 20, y, 200, kNames[a]);
        d.newVersionFields[a] = display(content, 230, y, 100, kFields[a]);
        auto* b = content.add<platform::Button>(NSMakeRect(345, y - 3, 175, 28),
                                                AMDownload::kArchiveRows[a].buttonTitle);
        b->setIdentifier(kButtons[a]);
        b->setKeyEquivalent("\r");
        b->setAction(&d, kActions[a]);
        d.startButtons[a] = b;
    }

    label(content, 20, 120, 80, "Save to");
    d.directoryMatrix = content.add<platform::Matrix>(NSMakeRect(100, 104, 240, 40), 2, 1);
    d.directoryMatrix->setIdentifier("directoryMatrix");
    d.directoryMatrix->cellWithTag(0)->setTitle("Desktop");
    d.directoryMatrix->cellWithTag(1)->setTitle("Ask where to save");
    d.openButton = content.add<platform::Button>(NSMakeRect(345, 124, 180, 22), "Open when finished",
                                                 platform::ButtonType::Switch);
    d.openButton->setIdentifier("openButton");
    d.openButton->setState(1);
    d.decodeButton =
        content.add<platform::Button>(NSMakeRect(345, 100, 180, 22), "Decode", platform::ButtonType::Switch);
    d.decodeButton->setIdentifier("decodeButton");

    d.progressIndicator = content.add<platform::ProgressIndicator>(NSMakeRect(20, 66, 380, 20), 0, 1);
    d.progressIndicator->setIdentifier("progressIndicator");
    d.URLField = display(content, 410, 66, 110, "URLField");

    d.updateInfoButton = content.add<platform::Button>(NSMakeRect(20, 16, 170, 30), "Update Info...");
    d.updateInfoButton->setIdentifier("updateInfoButton");
    d.updateInfoButton->setAction(&d, &AMDownload::showupdateInfo);
    d.setCloseWinodwButton = content.add<platform::Button>(NSMakeRect(420, 16, 100, 30), "Close");
    d.setCloseWinodwButton->setIdentifier("setCloseWinodw");
    d.setCloseWinodwButton->setAction(&d, &AMDownload::CloseWinodw);

    d.window->willClose = [&d](platform::Window&) { d.windowWillClose(); };
    d.window->didMove = [&d](platform::Window&) { d.windowDidMove(); };
    d.window->didResize = [&d](platform::Window&) { d.windowDidResize(); };
}

}  // namespace

AMDownload* AMDownload::current() { return openObjects().empty() ? nullptr : openObjects().back().get(); }

void AMDownload::registerInterface() {
    platform::InterfaceRegistry::shared().add(windowNibName(), [] {
        // One download window: a second load brings the open one to the front.
        if (AMDownload* open = current(); open && open->window && open->window->isOpen()) {
            open->window->makeKeyAndOrderFront();
            return;
        }
        auto d = std::make_unique<AMDownload>();
        buildDownloadWindow(*d);
        AMDownload& object = *d;
        openObjects().push_back(std::move(d));
        object.awakeFromNib();
    });
}

void AMDownload::windowWillClose() {
    if (closing_) return;
    closing_ = true;
    cancel();
    if (timer) timer->invalidate();
    timer.reset();
    networkHooks().setTimerPause(0);
    if (observing_) platform::NotificationCenter::defaultCenter().removeObserver(this);
    observing_ = false;
    platform::releaseClosed(openObjects(), this);
}
