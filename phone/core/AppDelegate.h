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

#include "common/link/TCPServer.h"
#include "phone/core/BrowserViewController.h"
#include "phone/core/link_output.h"
#include "phone/runtime/application.h"
#include "phone/runtime/controller.h"
#include "phone/runtime/window.h"
#include "platform/foundation/notification.h"
#include "platform/foundation/plist.h"

namespace pulvane {

class AppDelegate;

struct AppDelegateHooks {
    // The main menu, the navigation controller's root (a plain titled screen without one).
    std::function<std::shared_ptr<phone::ViewController>()> makeMainMenu;
    // Launch step 6: the OpenGL ES window and view (nothing in display mode 2).
    std::function<void(AppDelegate&)> applicationRunPulvi;
    // Launch step 7 in place of the link window and the peer link (tests not about the link).
    std::function<void(AppDelegate&)> PulviWiViewX;
    // The record-and-play panel (only while recodingON is set).
    std::function<void(AppDelegate&, float offset)> setupAudioViewController;
    // The mesh colours' reset (initRunPulvi).
    std::function<void(AppDelegate&, int)> resetColorXZNb;
};

class Picker;
class AudioViewController;

class AppDelegate : public phone::ApplicationDelegate,
                    public phone::AccelerometerDelegate,
                    public TCPServerDelegate,
                    public BrowserViewControllerDelegate,
                    public phone::AlertViewDelegate {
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

    // A second place every record goes to beside the link's stream (a test's); not owned.
    LinkOutput* linkOutput() const { return linkOutput_; }
    void setLinkOutput(LinkOutput* output) { linkOutput_ = output; }
    // The text record of CstrA ("needsendTextNotification").
    void needsendTextX(const platform::Notification& notification);

    // ---- Peer link -----------------------------------------------------------------------------
    // Listens (a published TCPServer) and shows the waiting panel, while "Use Wifi" is on.
    void setup();
    void openStreams();
    void stream_handleEvent(platform::net::Stream& stream, platform::net::StreamEvent event);
    void deallocWi();
    void presentPicker(const std::string* name);
    void destroyPicker();
    void viewWiDisappear();
    void _showAlert(const std::string& title);
    // The link screen of the main menu: shows the waiting panel again, leaving a live
    // connection alone.
    void showLinkScreen();

    // TCPServerDelegate
    bool answersServerDidEnableBonjour() const override { return true; }
    void serverDidEnableBonjour(TCPServer* server, const std::string& name) override;
    bool answersDidAcceptConnection() const override { return true; }
    void didAcceptConnectionForServer(TCPServer* server, std::shared_ptr<platform::net::InputStream> input,
                                      std::shared_ptr<platform::net::OutputStream> output,
                                      const std::vector<uint8_t>& address) override;
    // BrowserViewControllerDelegate
    void browserViewController_didResolveInstance(BrowserViewController& browser,
                                                  std::shared_ptr<platform::net::NetService> service) override;
    // AlertViewDelegate: dismissing a link alert sets the link up again.
    void alertView_clickedButtonAtIndex(phone::AlertView& alert, int buttonIndex) override;

    // The name the phone publishes itself under: "Pulvane on HOST".
    static std::string publishedName();
    bool isConnected() const { return _inReady && _outReady; }
    bool isListening() const { return _server != nullptr; }
    // The last record read from the peer in one read event (64 at most).
    static constexpr int kRecordsPerEvent = 64;
    // A peer that sends no complete record for this long is let go, as the desktop lets an
    // idle phone go: one that came to the phone's listener from the start (it holds the only
    // slot, and the desktop program never connects to a phone), a desktop the phone chose
    // once it has sent a record (a desktop sends only while its send switch is on, so one
    // that never sent is the quiet desktop, not a silent one).
    static constexpr double kIdleSeconds = 30.0;

    // ---- Fields ------------------------------------------------------------------------------
    std::shared_ptr<phone::Window> window;   // the main window (reassigned by the audio panel)
    std::shared_ptr<phone::NavigationController> navigationController;
    std::shared_ptr<phone::Window> window2;  // only the teardown touches it
    std::shared_ptr<phone::Window> window3;  // the OpenGL ES window
    std::shared_ptr<AudioViewController> controller;  // the record-and-play panel
    // The last accelerometer reading after filtering, x, y, z.
    std::array<double, 3> accel{0, 0, 0};
    // The settings mirrors, in the order of the file's first fourteen keys.
    int CH1SoundSW = 0, CH2SoundSW = 0, CH3SoundSW = 0, CH4SoundSW = 0, HorizontalGridSW = 0, BSMaxOUTSW = 0,
        AccelerometerSW = 0, TouchAnimationSW = 0, LowPassFilterSW = 0, iTuneControlSW = 0, GetBrainRhythmSW = 0,
        AnimationSpeed = 0, TouchSpeed = 0, OpenGLEScolor = 0;
    int* mirror(int index);

    // The link's state.
    std::shared_ptr<phone::Window> _window;  // the link window
    std::shared_ptr<Picker> _picker;         // the waiting panel
    std::unique_ptr<TCPServer> _server;
    std::shared_ptr<platform::net::InputStream> _inStream;
    std::shared_ptr<platform::net::OutputStream> _outStream;
    bool _inReady = false, _outReady = false;

  private:
    void releaseStreams();
    void takeStreams(std::shared_ptr<platform::net::InputStream> input,
                     std::shared_ptr<platform::net::OutputStream> output, bool accepted);
    void checkIdle();
    // Writes what is left of a record the stream took only in part; true when none is left.
    bool flushPendingWrite();
    void readRecords();
    void handleRecord(const uint8_t* record);
    void showLinkWindow();
    LinkOutput* linkOutput_ = nullptr;
    uint8_t incoming_[68] = {};
    size_t incomingCount_ = 0;
    // The unwritten rest of a record the stream took only part of.
    phonelink::Record outgoing_{};
    size_t outgoingSent_ = phonelink::kRecordSize;
    // The connection's idle watch: whether the peer came to the listener, whether it has
    // sent a whole record, and when it last did (or connected), on the run loop's clock.
    bool accepted_ = false;
    bool heard_ = false;
    double lastRecordAt_ = 0;
    std::shared_ptr<platform::Timer> idleTimer_;
    bool observing_ = false;
};

}  // namespace pulvane
