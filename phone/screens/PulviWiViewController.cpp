#include "phone/screens/PulviWiViewController.h"

#include "phone/core/AppDelegate.h"

namespace pulvane {

namespace {
// The link is the application delegate's alone: a second server on the shared object could
// take the connection while records left over the first.
AppDelegate& linkOwner() {
    AppDelegate* app = AppDelegate::applicationDelegate();
    return app ? *app : AppDelegate::sharedAppDelegate();
}
}  // namespace

PulviWiViewController::PulviWiViewController() { setTitle(phone::NSLocalizedString("Pulvi Wi connection")); }

PulviWiViewController::~PulviWiViewController() { AppDelegate::sharedAppDelegate().deallocWi(); }

void PulviWiViewController::loadView() {
    // Nothing of its own: the link window stands over a black screen.
    auto v = phone::make<phone::View>(phone::Screen::main().applicationFrame());
    v->setBackgroundColor(phone::Color::black());
    setView(v);
}

void PulviWiViewController::viewWillAppear(bool) { linkOwner().showLinkScreen(); }

void PulviWiViewController::viewWillDisappear(bool) { linkOwner().viewWiDisappear(); }

}  // namespace pulvane
