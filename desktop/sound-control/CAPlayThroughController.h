#pragma once
// The sound monitor control window: the input and output devices of the play-through
// engine, start and stop, the monitored output switch, test sines into the sound
// analysis, simple MIDI play of the sound peaks, level publishing, and the launchers of
// every sound window. One controller is active at a time (SoundMonitorControllerX); a
// further "PlayThroughAM" load stays inert. Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "desktop/document/window_frame.h"
#include "desktop/sound-input/AudioDevice.h"
#include "desktop/sound-input/CAPlayThrough.h"
#include "platform/appkit/controls.h"
#include "platform/appkit/menu.h"
#include "platform/appkit/window.h"

// Process-wide state of the window that documents do not carry.
extern int sendrX;  // the window's height toggle: 1 small (105), 0 tall (180)
// The frame to come back to while a brain note is being opened.
extern WindowFrame boundsSoundMonitorControlWindowX;

// The test-signal, MIDI and publishing menus: each a group of items of which one is
// checked.
enum class MonitorMenu { Level, Phase, Sine, SimpleMIDI, Publish };

class CAPlayThroughController {
  public:
    CAPlayThroughController();
    ~CAPlayThroughController();
    CAPlayThroughController(const CAPlayThroughController&) = delete;
    CAPlayThroughController& operator=(const CAPlayThroughController&) = delete;

    // Outlets.
    platform::Window* RerizEreriMonitorControlWindow = nullptr;
    platform::PopUpButton* mInputDevices = nullptr;
    platform::PopUpButton* mOutputDevices = nullptr;
    platform::Button* mStartButton = nullptr;
    platform::ProgressIndicator* mProgress = nullptr;
    platform::Button* mNoOutputButton = nullptr;
    // The menus' pop-ups, by MonitorMenu.
    platform::PopUpButton* menus[5] = {};

    void setWindow(std::unique_ptr<platform::Window> window);
    void awakeFromNib();
    bool isActive() const { return active_; }

    // Devices and engine.
    void inputDeviceSelected(platform::Control* sender);
    void outputDeviceSelected(platform::Control* sender);
    void autoInputDeviceSelect(int index);
    void autoOutputDeviceSelect(int index);
    void resetPlayThrough();
    void startStop(platform::Control* sender = nullptr);
    void start(platform::Control* sender = nullptr);
    void stop(platform::Control* sender = nullptr);
    void NoOutput(platform::Control* sender);
    void setNoOutput(int value);
    void setWindowSize(platform::Control* sender);
    void closeXWindow();
    void SetToFrontRerizEreriMonitorControlWindow();

    // The menus: item `index` of a group (its action, then its check mark alone).
    void chooseMenuItem(MonitorMenu menu, int index);
    platform::MenuItem* menuItem(MonitorMenu menu, int index) const;

    // Launchers and closers by action name ("startAudioSpectrumMonitor", "ShowAllRerizEreriTo1920_1200",
    // "setCloseAllRerizEreriWindows", "startSpeechBSsound", ...); false for a name it has not.
    bool launch(const std::string& action);
    void setSave(platform::Control* sender);
    void setSaveAs(platform::Control* sender);
    void showXeloMenu();

    unsigned long inputDevice = 0, outputDevice = 0;
    CAPlayThroughHost* host() const { return playThroughHost.get(); }
    AudioDeviceList& inputDeviceList() { return *mInputDeviceList; }

    void windowDidMove();
    void windowWillClose();
    // A sound instance's starting place for the screen (its origin by width, H - 100) into
    // boundsSoundMonitorControlWindow; false in the main build. The "up 1920" lines are
    // logged once for each screen width the window is placed for: the launch places it for
    // the screen assumed before the display answers, then again for the real one.
    bool placeByEdition(const platform::Rect& screen);

  private:
    void teardown();
    void selectDevice(bool input, int index, bool fromUser);

    std::unique_ptr<platform::Window> window_;
    std::unique_ptr<CAPlayThroughHost> playThroughHost;
    std::unique_ptr<AudioDeviceList> mInputDeviceList, mOutputDeviceList;
    bool active_ = false;
    bool tornDown_ = false;
    double loggedWidth_ = -1.0;  // the screen width of the last "up" line
};

// Device menus: item i for entry i of the list; a name already in the menu gets a blank
// appended (in the list itself) until it is told apart, up to 63 characters.
void BuildDeviceMenu(AudioDeviceList& list, platform::PopUpButton& menu, unsigned long selectedId);

// Registers the interface "PlayThroughAM". Safe to call more than once.
void registerSoundMonitorInterface();
size_t openSoundMonitorCount();
// Once the screen's size is known (the launch opened the window before): a sound instance's
// active control window goes to its starting place for that screen, unless a note restores it.
void placeSoundMonitorsForScreen();
bool isSoundMonitorWindow(const platform::Window* window);
CAPlayThroughController* soundMonitor(size_t index);
