#pragma once
// The application controller: target of the menu commands and home of the output windows.
// Two instances exist: the menu instance (made when the main menu is built) and the shared
// one engines and worker threads reach. Everything they share lives in process-wide
// globals (desktop/shell/globals.h and the owners' globals); the first init of either
// registers the notification observers and sets the output defaults, every later init
// adds nothing.
//
// The commands are added by the files that implement them.
#include <atomic>

namespace platform {
class Control;
class Timer;
}  // namespace platform

class AMAppController {
  public:
    // Any thread: made (and initialised) on first request, safe against concurrent first
    // requests from worker threads.
    static AMAppController& sharedAMAppController();

    AMAppController() = default;
    ~AMAppController();
    AMAppController(const AMAppController&) = delete;
    AMAppController& operator=(const AMAppController&) = delete;

    // Main thread. Registers the eleven observers and sets the output defaults the first
    // time in the process (firstTimeInitDeviceX); later calls do nothing.
    AMAppController& init();
    void timerUpdate(platform::Timer*) {}

    // Notification handlers of the menu instance.
    void EndofBufferQ();
    void openMovieAndPlaywithBrainwaveQ();
    void setOptionPort1Q();
    void setOptionPort2Q();
    void setOptionPort3Q();
    void DistributeONMenuItemXQ();
    void DistributeOFFMenuItemXQ();
    void setOptionModeQ();
    void DistributeONXQ();
    void DistributeOFFXQ();
    void DistributeShowPulviQ();

    // Movie-and-brain-wave recording, as the device decoders use it (any thread; the
    // acquisition hands these to the main run loop).
    void StopRecord2VideoandBrainwave();
    void StartRecord2VideoandBrainwave(int ask);
    // Any thread: 1 only while the end-of-recording save runs its scripted save.
    int getSetStartAutoSaveProcess() const;

    // Main thread. Confirmation alerts ("OK", "CANCEL"): 1 for OK, -1 for CANCEL; each
    // prints its result.
    int showWarning();
    int showEventWarning();
    int showSaveWarning();
    int showNoPortWarning();

    // Phone link menu commands (sender: the menu item, whose check mark follows the switch).
    // Opens the phone link window ("AMDrawerSoundXA").
    void showIphoneServer(platform::Control* sender);
    // Toggles sendToIphoneY (switching on also runs the band generator's easy play), then
    // posts "needSendMIDIbandIphoneNotification".
    void sendBrainRhythmToIphone(platform::Control* sender);
    // Toggles iPhoneAutoReconnect, then posts "needsetIphoneAutoConnectionNotification".
    void sendiPhoneAutoConnection(platform::Control* sender);

    // Opens the URL loader window ("URLLoader").
    void showURLLoader(platform::Control* sender);

    // Menu command: opens one more free speech window ("MainMenuSpeech") each time; a
    // failed load logs "Failed to load MainMenuSpeech.nib" and beeps.
    void startSpeech(platform::Control* sender);

    // The notification names, in registration order.
    static const char* const kObservedNotifications[11];
};
