#include "phone/screens/PulviXViewController.h"

#include "phone/core/AppDelegate.h"
#include "phone/screens/BrainMesh.h"
#include "phone/screens/MainViewController.h"
#include "phone/screens/PulviView.h"
#include "phone/runtime/window.h"
#include "platform/foundation/log.h"

namespace pulvane {

namespace {
AppDelegate& applicationsDelegate() {
    AppDelegate* d = AppDelegate::applicationDelegate();
    return d ? *d : AppDelegate::sharedAppDelegate();
}
}  // namespace

PulviXViewController::PulviXViewController() { setTitle("Brain Rhythm"); }

std::shared_ptr<PulviXViewController> PulviXViewController::sharedPulviXViewController() {
    static auto* shared = new std::shared_ptr<PulviXViewController>(std::make_shared<PulviXViewController>());
    return *shared;
}

void PulviXViewController::loadView() {
    phone::ViewController::loadView();
    view()->setBackgroundColor(phone::Color::black());
    platform::NSLog("loadView applicationRunPulvi");
    if (loadViewApplicationRunPulvi == 0) {
        applicationsDelegate().applicationRunPulvi();
        platform::NSLog("loadView applicationRunPulvi");
    }
    loadViewApplicationRunPulvi = 1;
}

void PulviXViewController::viewWillAppear(bool) {
    if (auto* nav = navigationController()) nav->navigationBar()->setBarStyle(phone::BarStyle::Black);
    phone::Screen::main().setStatusBarStyle(phone::Screen::StatusBarStyle::BlackOpaque);
    platform::NSLog("viewWillAppear PulviXViewController");
    BrainMesh::shared().godnb();
}

void PulviXViewController::viewWillDisappear(bool) {
    ExapplicationRunPulvi(applicationsDelegate());
    platform::NSLog("viewWillDisappear PulviXViewController");
    if (auto* nav = navigationController()) nav->navigationBar()->setBarStyle(phone::BarStyle::Default);
    phone::Screen::main().setStatusBarStyle(phone::Screen::StatusBarStyle::Default);
}

}  // namespace pulvane
