// The phone link window ("AMDrawerSoundXA"): its controller and the status fields.
#include "desktop/network/AMSoundControllerX.h"
#include "desktop/network/BrowserViewController.h"
#include "desktop/network/URLController.h"
#include "platform/appkit/controls.h"
#include "platform/appkit/interface.h"
#include "platform/appkit/window.h"

namespace {
std::unique_ptr<AMSoundControllerX>& slot() {
    static std::unique_ptr<AMSoundControllerX> controller;
    return controller;
}

platform::TextField* statusRow(platform::View& content, double y, const char* caption,
                               const char* identifier) {
    using platform::NSMakeRect;
    content.addSubview(platform::TextField::label(NSMakeRect(20, y, 130, 22), caption));
    auto* field = static_cast<platform::TextField*>(
        content.addSubview(platform::TextField::label(NSMakeRect(150, y, 330, 22), "")));
    field->setIdentifier(identifier);
    return field;
}

void buildPhoneLinkWindow(AMSoundControllerX& c) {
    using platform::NSMakeRect;
    c.movieWindow = std::make_unique<platform::Window>(
        NSMakeRect(40, 520, 500, 150),
        platform::NSTitledWindowMask | platform::NSClosableWindowMask | platform::NSMiniaturizableWindowMask,
        "iPhone Server");
    auto& content = c.movieWindow->contentView();
    c.displayHeresoundName = statusRow(content, 100, "Auto connection:", "displayHeresoundName");
    c.displayHereHostName = statusRow(content, 70, "Published as:", "displayHereHostName");
    c.displayHereConnectionName = statusRow(content, 40, "Connection:", "displayHereConnectionName");
}
}  // namespace

void AMSoundControllerX::registerInterface() {
    platform::InterfaceRegistry::shared().add("AMDrawerSoundXA", [] {
        // A window already open keeps its link; the new one replaces it only once it is up.
        auto controller = std::make_unique<AMSoundControllerX>();
        buildPhoneLinkWindow(*controller);
        auto old = std::move(slot());
        if (old) old->windowWillClose();
        slot() = std::move(controller);
        slot()->awakeFromNib();
        if (old && old->movieWindow) {
            old->movieWindow->willClose = nullptr;
            old->movieWindow->close();
        }
        // The old controller may be inside one of its own callbacks: let it go at the next turn.
        if (old)
            platform::RunLoop::main().perform([o = std::shared_ptr<AMSoundControllerX>(std::move(old))] {});
    });
    BrowserViewController::registerInterface();
    URLController::registerInterface();
}

AMSoundControllerX* AMSoundControllerX::showIphoneServer() {
    if (!platform::loadNibNamed("AMDrawerSoundXA")) return nullptr;
    return slot().get();
}

AMSoundControllerX* AMSoundControllerX::current() { return slot().get(); }
