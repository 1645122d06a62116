#pragma once
// The phone program's application delegate: the launch, the settings file, becoming and
// leaving active, the accelerometer's records and piece moves, and the record senders
// every screen uses. Main thread only.
//
// Two objects exist: the application's own delegate (made by the main interface) and the
// shared one (sharedAppDelegate) that screens use for the settings operations. Settings
// act on process-wide values, so either object serves; every record sender forwards to the
// application's own delegate, whose link is the only one.
//
// Later parts of the program fill the hooks: the peer link and its waiting panel, the
// OpenGL ES window, the record-and-play panel, the main menu and the mesh colours.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "phone/core/link_output.h"
#include "phone/runtime/application.h"
#include "phone/runtime/controller.h"
#include "phone/runtime/window.h"
#include "platform/foundation/plist.h"

namespace pulvane {

class AppDelegate;

struct AppDelegateHooks {
    // The main menu, the navigation controller's root (a plain titled screen without one).
    std::function<std::shared_ptr<phone::ViewController>()> makeMainMenu;
    // Launch step 6: the OpenGL ES window and view (nothing in display mode 2).
    std::function<void(AppDelegate&)> applicationRunPulvi;
    // Launch step 7: the link window and the peer link, while "Use Wifi" is on.
    std::function<void(AppDelegate&)> PulviWiViewX;
    // The record-and-play panel (only while recodingON is set).
    std::function<void(AppDelegate&, float offset)> setupAudioViewController;
    // The mesh colours' reset (initRunPulvi).
    std::function<void(AppDelegate&, int)> resetColorXZNb;
    // The link's teardown (dealloc).
    std::function<void(AppDelegate&)> deallocWi;
};

class AppDelegate : public phone::ApplicationDelegate, public phone::AccelerometerDelegate {
  public:
    AppDelegate();
    ~AppDelegate() override;

    // The second, process-wide object the screens use.
    static AppDelegate& sharedAppDelegate();
    // The application's own delegate, or null before the main interface made it.
    static AppDelegate* applicationDelegate();
    static AppDelegateHooks& hooks();

    // ---- The main interface and the launch ----------------------------------------------------
    // What the main interface file does: makes the application's delegate, the navigation
    // controller and the main menu; the main menu's awakening reads the settings through the
    // shared object first. The delegate is owned by the caller.
    static std::unique_ptr<AppDelegate> loadMainInterface();

    void applicationDidFinishLaunching(phone::Application& app) override;
    void applicationWillResignActive(phone::Application& app) override;
    void applicationDidBecomeActive(phone::Application& app) override;
    void applicationDidReceiveMemoryWarning(phone::Application&) override {}

    // ---- Settings ------------------------------------------------------------------------------
    void openSetup();
    void openDataForAllPreference(std::string_view fileName);
    void selectSave();
    void saveAllPreferenceSetup(std::string_view fileName);
    platform::PlistValue saveDicForAllPreference();

    // ---- Launch steps --------------------------------------------------------------------------
    void initRunPulvi();
    void applicationRunPulvi();
    void PulviWiViewX();
    void setupAudioViewController(float offset);
    void RunNavigationController();

    // ---- Accelerometer -------------------------------------------------------------------------
    void accelerometer_didAccelerate(phone::Accelerometer& accelerometer,
                                     const phone::Acceleration& acceleration) override;

    // ---- Record senders ------------------------------------------------------------------------
    // The entry points of every screen: mode is the selection BSModeA × 4 + BSModeB (negative
    // counts as 0), the value is kept in 0..255; forwarded to the application's delegate.
    void activateViewNewX(int mode, int index, int value);
    void deactivateViewNewX(int mode, int index, int value);
    // Press (255) and release (254) records of nibble mode + 1.
    void activateViewNew(int mode, int index, int value);
    void deactivateViewNew(int mode, int index, int value);
    // One record {0, MSG1, MSG2, MSG3, 64 data bytes or zeros}, to the link output.
    void NewsendY(uint8_t MSG1, uint8_t MSG2, uint8_t MSG3, const uint8_t* DataX);

    // The link output the records leave through (the peer link's, or a test's); not owned.
    LinkOutput* linkOutput() const { return linkOutput_; }
    void setLinkOutput(LinkOutput* output) { linkOutput_ = output; }

    // ---- Fields ------------------------------------------------------------------------------
    std::shared_ptr<phone::Window> window;   // the main window (reassigned by the audio panel)
    std::shared_ptr<phone::NavigationController> navigationController;
    std::shared_ptr<phone::Window> window2;  // only the teardown touches it
    std::shared_ptr<phone::Window> window3;  // the OpenGL ES window
    // The last accelerometer reading after filtering, x, y, z.
    std::array<double, 3> accel{0, 0, 0};
    // The settings mirrors, in the order of the file's first fourteen keys.
    int CH1SoundSW = 0, CH2SoundSW = 0, CH3SoundSW = 0, CH4SoundSW = 0, HorizontalGridSW = 0, BSMaxOUTSW = 0,
        AccelerometerSW = 0, TouchAnimationSW = 0, LowPassFilterSW = 0, iTuneControlSW = 0, GetBrainRhythmSW = 0,
        AnimationSpeed = 0, TouchSpeed = 0, OpenGLEScolor = 0;
    int* mirror(int index);

  private:
    LinkOutput* linkOutput_ = nullptr;
    bool observing_ = false;
};

}  // namespace pulvane
