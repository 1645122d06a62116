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

    // Preferences windows (AMAppController_preferences.cpp). Each opener passes the tab and
    // the frame for the next window (cascaded by numberPreferences, placed on the main
    // screen) to the class-wide WindowController and loads the window's interface.
    void showPanel(platform::Control* sender);
    void showPanelX(int tab);
    void showPanelMIDIX(int tab);
    void showPanelMIDIRhythmX(int tab);
    // The tab commands of the menus.
    void setPreSetAction(platform::Control*) { showPanelX(2); }
    void setDeviceAction(platform::Control*) { showPanelX(3); }
    void setAnalyzeAction(platform::Control*) { showPanelX(4); }
    void setDisplayAction(platform::Control*) { showPanelX(5); }
    void setInternetAction(platform::Control*) { showPanelX(6); }
    void setBrainPeakMIDIAction(platform::Control*) { showPanelMIDIX(7); }
    void setBrainRhythmAction(platform::Control*) { showPanelMIDIRhythmX(8); }
    void setExPortAction(platform::Control*) { showPanelX(12); }
    void setControlPanelAction(platform::Control*) { showPanelX(1); }
    // Ask the preset pane to load or save the all-preferences file (it asks first). Before
    // the pane exists, the preset tab is opened (which makes it) and closed again.
    void setLoadPreferenceAction(platform::Control* sender);
    void setSavePreferenceAction(platform::Control* sender);

    // Graph windows (AMAppController_graphs.cpp): each opens one more window; the Front forms
    // float it at the status level. A missing interface logs "Failed to load NAME.nib".
    void showAMRawwaveGraph(platform::Control* sender);
    void showAMRawwaveGraphFront(platform::Control* sender);
    void showAM2DBarGarph(platform::Control* sender);
    void showAM2DBarGarphFront(platform::Control* sender);
    // Front windows: each sets the drawing mode of the next one (B: none) and opens it.
    void showFrontWindowWave(platform::Control* sender);
    void showFrontWindowWaveC(platform::Control* sender);
    void showFrontWindowWaveD(platform::Control* sender);
    void showFrontWindowWaveE(platform::Control* sender);
    void showFrontWindowWave2(platform::Control* sender);
    void showFrontWindowWaveD2(platform::Control* sender);
    void showFrontWindowWaveE2(platform::Control* sender);
    void showFrontWindowWaveB(platform::Control* sender);
    // Closes the class-wide front window, which is never shown: nothing visible happens.
    void closeFrontWindowWave(platform::Control* sender);
    void closeFrontWindowWaveB(platform::Control*) {}
    // Composition graph windows: each sets the composition variant QCgraphWithText (or keeps
    // it) and opens one more window from its interface.
    void startQCgraphWithText(platform::Control* sender);
    void startQCgraphWithText8(platform::Control* sender);
    void startQCgraphWithText16(platform::Control* sender);
    void startQCgraphWithText32(platform::Control* sender);
    void startQCgraphWithText64(platform::Control* sender);
    void startQCgraphWithTextA(platform::Control* sender);
    void startQCgraphWithTextB(platform::Control* sender);
    void startQCgraphWithTextC(platform::Control* sender);
    void startQCgraph(platform::Control* sender);
    void startQCBSgraphSpeech(platform::Control* sender);
    void startQCgraph8(platform::Control* sender);
    void startQCgraph16(platform::Control* sender);
    void startQCgraph32(platform::Control* sender);
    void startQCgraph64(platform::Control* sender);
    void startQCgraphA(platform::Control* sender);
    void startQCgraphB(platform::Control* sender);
    void startQCgraphC(platform::Control* sender);
    void startQCgraphWithTextBS(platform::Control* sender);
    void startQCgraphBS(platform::Control* sender);
    // The 2D waterfall (AMAppController_waterfall.cpp). Each opener sets the front and
    // stereo switches (0/0, 1/0, 1/1) and loads one more "Waterfall Window"; a failed load
    // logs "Failed to load AM2DSpectrum.nib" and beeps.
    void showAM2DSpectrum(platform::Control* sender);
    void showAM2DSpectrumFront(platform::Control* sender);
    void showAM2DSpectrumFrontStereo(platform::Control* sender);
    // Clears the 2D spectrum history.
    void setClear3DWaterFallImage();
    void setClear3DWaterFallImageAction(platform::Control*) { setClear3DWaterFallImage(); }

    // The notification names, in registration order.
    static const char* const kObservedNotifications[11];
};
