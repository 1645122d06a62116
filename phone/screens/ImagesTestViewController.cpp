#include "phone/screens/ImagesTestViewController.h"

#include "platform/foundation/log.h"

namespace pulvane {

ImagesTestViewController::ImagesTestViewController() { setTitle(phone::NSLocalizedString("Pulvane Type")); }

ImagesTestViewController::~ImagesTestViewController() = default;

void ImagesTestViewController::loadView() {
    phone::Rect frame = phone::Screen::main().bounds();
    frame.origin.y += 60;
    frame.size.height -= 60;
    window_ = phone::make<phone::Window>(frame);
    myViewController_ = std::make_shared<MyViewController>();
    setView(myViewController_->viewShared());
    window_->addSubview(myViewController_->viewShared());
}

void ImagesTestViewController::viewWillAppear(bool) {
    if (auto* nav = navigationController()) nav->navigationBar()->setBarStyle(phone::BarStyle::Black);
    phone::Screen::main().setStatusBarStyle(phone::Screen::StatusBarStyle::BlackOpaque);
}

void ImagesTestViewController::viewWillDisappear(bool) {
    if (window_) window_->removeFromSuperview();
    platform::NSLog("dealloc ImagesTestViewController");
    if (auto* nav = navigationController()) nav->navigationBar()->setBarStyle(phone::BarStyle::Default);
    phone::Screen::main().setStatusBarStyle(phone::Screen::StatusBarStyle::Default);
}

}  // namespace pulvane
