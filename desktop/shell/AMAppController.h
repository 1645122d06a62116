#pragma once
// The application controller: target of the menu commands and home of the output windows.
// Two instances exist: the menu instance (made when the main menu is built) and the shared
// one engines and worker threads reach. Everything they share lives in process-wide
// globals (desktop/shell/globals.h and the owners' globals); the first init of either
// registers the notification observers and sets the output defaults, every later init
// adds nothing.
//
// The commands are added by the files that implement them.
#include <array>
#include <atomic>
#include <cstddef>
#include <string>

#include "desktop/shell/menu_outlets.h"

namespace platform {
class Control;
class MenuItem;
class TextField;
class Timer;
class Window;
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

    // ---- Main menu outlets (main_menu.cpp connects them on the menu instance) ----------
    platform::MenuItem* menuItem(MenuOutlet outlet) const;
    void setMenuItem(MenuOutlet outlet, platform::MenuItem* item);
    // Radio groups: clears the ticks of the group `chosen` belongs to, then ticks it.
    void tickRadio(MenuOutlet chosen);
    void offAllMenuItems(MenuRadioGroup group);

    // Dialogs of the main menu (null on the shared instance).
    platform::Window* GoToTimePointWindow = nullptr;
    platform::TextField *GoToTimePointHHField = nullptr, *GoToTimePointMMField = nullptr,
                        *GoToTimePointSSField = nullptr;
    platform::Window* SetMaxBufferWindow = nullptr;
    platform::TextField *SetMaxBufferHHField = nullptr, *SetMaxBufferMMField = nullptr,
                        *SetMaxBufferSSField = nullptr;
    platform::MenuItem* menuItem_New = nullptr;

    // Main thread: shows one of the controller's own panels in front.
    void showTheWindow(platform::Window* window);

    // ---- Transport and buffer commands (AMAppController_transport.cpp) ------------------
    void setRecModeAction(platform::Control*) { setRecMode(); }
    void setRecMode();
    void setPlayModeAction(platform::Control* sender);
    void setPlayMode();
    void setPauseAction(platform::Control* sender);
    // 0 running, 1 paused, 2 the other state; the panel follows. Any other value only prints.
    void setPause(int n);
    void setLoopModeAction(platform::Control* sender);
    void setGoToBeginningAction(platform::Control* sender);
    void setGoToEndAction(platform::Control* sender);
    void setGoToTimePointAction(platform::Control*) {}
    void setRecBeginToMaxAction(platform::Control*) { RecBeginToMaxAction(); }
    void RecBeginToMaxAction();
    void setStopAction(platform::Control*) { StopAction(); }
    void StopAction();
    void setClear3DWaterFallMixerImageAction(platform::Control*) { setClear3DWaterFallMixerImage(); }
    void setClear3DWaterFallMixerImage();
    // The sound-brain source mode from a matrix of radio cells (tag of the selected cell).
    void RerizEreriMode(platform::Control* sender);
    void setRerizEreriMode(int mode);
    void setNewMenuAction(platform::Control* sender);
    // Buffer length from the menu: one routine over the ten items.
    void setMaxTime(MenuOutlet item);
#define XELO_MAX_TIME(length)                                 \
    void setMaxTime##length##Action(platform::Control*) {     \
        setMaxTime(MenuOutlet::setMaxTime##length##MenuItem); \
    }
    XELO_MAX_TIME(3m)
    XELO_MAX_TIME(5m)
    XELO_MAX_TIME(10m)
    XELO_MAX_TIME(30m)
    XELO_MAX_TIME(1h)
    XELO_MAX_TIME(2h)
    XELO_MAX_TIME(4h)
    XELO_MAX_TIME(8h)
    XELO_MAX_TIME(16h)
    XELO_MAX_TIME(24h)
#undef XELO_MAX_TIME
    void offAllMaxTime() { offAllMenuItems(menu_groups::kMaxTime); }
    void setAllBufferClearAction(platform::Control* sender);
    void setEventBufferClearAction(platform::Control* sender);
    // The go-to-time-point and buffer-length dialogs.
    void setgotoTimePoint(platform::Control* sender);
    void selectsetOKGoToTimePoint(platform::Control* sender);
    void selectsetCancelGoToTimePoint(platform::Control* sender);
    void setMaxBufferTimeOthers(platform::Control* sender);
    void selectsetOKSetMaxBuffer(platform::Control* sender);
    void selectsetCancelSetMaxBuffer(platform::Control* sender);

    // ---- Port, document and preset-box commands (AMAppController_documents.cpp) ----------
    void setPortONAction(platform::Control* sender);
    void setPortONandLoadPrefAction(platform::Control* sender);
    void setPortOFFAction(platform::Control* sender);
    // Level publishing (Distribute ON / OFF and the publish set-up window).
    void setONDistributePulviNotifications(platform::Control* sender);
    void setOFFDistributePulviNotifications(platform::Control* sender);
    void setShowPulviNotificationsSetup(platform::Control* sender);
    void setSaveStartToMaxAction(platform::Control* sender);
    void setSaveAsBrainNote(platform::Control* sender);
    void setBufferZeroNewBrainNote(platform::Control* sender);
    void setBufferZeroNewBrainNoteCloseW(platform::Control* sender);
    void setSaveAsReference(platform::Control* sender);
    void setSaveToReferenceAction(platform::Control* sender);
    void setSaveAsReferenceAction(platform::Control* sender);
    void setOnWindowScriptAction(platform::Control* sender);
    void setOpenBrainDataOnlyAction(platform::Control* sender);
    void setOpenPreferencesOnlyAction(platform::Control* sender);
    void setOpenPreferencesOnlyAndPortAction(platform::Control* sender);
    void setOpenPortRecordingAction(platform::Control* sender);
    void setRunAppleScriptAction(platform::Control*) { showSelectFileRunPanel(1); }
    // The panel for choosing and running a script file ("MainMenuC").
    void showSelectFileRunPanel(int mode);
    void setEraseAllBS(platform::Control* sender);
    void set8BSRhythmLRBrainNoteDefault(platform::Control* sender);
    void set8BSRhythmLRBrainNote(platform::Control* sender);
    void set8BSRhythmCoherenceBrainNoteDefault(platform::Control* sender);
    void set8BSRhythmCoherenceBrainNote(platform::Control* sender);
    // The string's text; "" for no string.
    static const char* NSStringToCXXX(const std::string* string);
    // Copies the string's text and its NUL into `out` (`size` bytes): a longer text is cut
    // and still ends with NUL; no string stores "". Never writes past the buffer.
    static void NSStringToCX(const std::string* string, char* out, size_t size);
    // Date names from the recording start time ("%a %d/%m/%Y %I:%M:%S %p").
    void saveDocumentwithDate(const std::string& startTime);
    void saveDocumentwithDateVideo(const std::string& startTime);
    void saveDocumentwithDateVideo2(const std::string& startTime);

    // ---- Test signals (AMAppController_testsignals.cpp) --------------------------------
    // One routine: ticks the item in its group and does the group's effect.
    void testSignal(MenuOutlet item);
    void offAllSinWaveMenu() { offAllMenuItems(menu_groups::kSinWave); }
    void offAllTestPowerMenu() { offAllMenuItems(menu_groups::kTestPower); }
    void offAllSoundSinWaveMenu() { offAllMenuItems(menu_groups::kSoundSinWave); }
    void offAllSoundTestPowerMenu() { offAllMenuItems(menu_groups::kSoundTestPower); }
    void offAllPhaseMenu() { offAllMenuItems(menu_groups::kPhase); }
    void offAllSoundPhaseMenu() { offAllMenuItems(menu_groups::kSoundPhase); }
#define XELO_TEST_SIGNAL(action) \
    void action(platform::Control*) { testSignal(MenuOutlet::action##MenuItem); }
    XELO_TEST_SIGNAL(setEyeSinWave)
    XELO_TEST_SIGNAL(setDeltaSinWave)
    XELO_TEST_SIGNAL(setThetaSinWave)
    XELO_TEST_SIGNAL(setAlphaSinWave)
    XELO_TEST_SIGNAL(setBetaLSinWave)
    XELO_TEST_SIGNAL(setBetaMSinWave)
    XELO_TEST_SIGNAL(setBetaHSinWave)
    XELO_TEST_SIGNAL(setGammaSinWave)
    XELO_TEST_SIGNAL(setAC50HzSinWave)
    XELO_TEST_SIGNAL(setAC60HzSinWave)
    XELO_TEST_SIGNAL(set5microV)
    XELO_TEST_SIGNAL(set10microV)
    XELO_TEST_SIGNAL(set20microV)
    XELO_TEST_SIGNAL(set30microV)
    XELO_TEST_SIGNAL(set8_18HzSinWave)
    XELO_TEST_SIGNAL(set13_75HzSinWave)
    XELO_TEST_SIGNAL(set27HzSinWave)
    XELO_TEST_SIGNAL(set55HzSinWave)
    XELO_TEST_SIGNAL(set110HzSinWave)
    XELO_TEST_SIGNAL(set220HzSinWave)
    XELO_TEST_SIGNAL(set440HzSinWave)
    XELO_TEST_SIGNAL(set880HzSinWave)
    XELO_TEST_SIGNAL(set1760HzSinWave)
    XELO_TEST_SIGNAL(set3520HzSinWave)
    XELO_TEST_SIGNAL(set7040HzSinWave)
    XELO_TEST_SIGNAL(set12544HzSinWave)
    XELO_TEST_SIGNAL(set14080HzSinWave)
    XELO_TEST_SIGNAL(set21120HzSinWave)
    XELO_TEST_SIGNAL(set3mV)
    XELO_TEST_SIGNAL(set10mV)
    XELO_TEST_SIGNAL(set30mV)
    XELO_TEST_SIGNAL(set100mV)
    XELO_TEST_SIGNAL(set300mV)
    XELO_TEST_SIGNAL(set1V)
    XELO_TEST_SIGNAL(setPhase0)
    XELO_TEST_SIGNAL(setPhase30)
    XELO_TEST_SIGNAL(setPhase45)
    XELO_TEST_SIGNAL(setPhase50)
    XELO_TEST_SIGNAL(setPhase60)
    XELO_TEST_SIGNAL(setPhase70)
    XELO_TEST_SIGNAL(setPhase80)
    XELO_TEST_SIGNAL(setPhase90)
    XELO_TEST_SIGNAL(setPhase135)
    XELO_TEST_SIGNAL(setPhase180)
    XELO_TEST_SIGNAL(setPhase225)
    XELO_TEST_SIGNAL(setPhase270)
    XELO_TEST_SIGNAL(setPhase315)
    XELO_TEST_SIGNAL(setPhase360)
    XELO_TEST_SIGNAL(setSoundPhase0)
    XELO_TEST_SIGNAL(setSoundPhase30)
    XELO_TEST_SIGNAL(setSoundPhase45)
    XELO_TEST_SIGNAL(setSoundPhase50)
    XELO_TEST_SIGNAL(setSoundPhase60)
    XELO_TEST_SIGNAL(setSoundPhase70)
    XELO_TEST_SIGNAL(setSoundPhase80)
    XELO_TEST_SIGNAL(setSoundPhase90)
    XELO_TEST_SIGNAL(setSoundPhase135)
    XELO_TEST_SIGNAL(setSoundPhase180)
    XELO_TEST_SIGNAL(setSoundPhase225)
    XELO_TEST_SIGNAL(setSoundPhase270)
    XELO_TEST_SIGNAL(setSoundPhase315)
    XELO_TEST_SIGNAL(setSoundPhase360)
#undef XELO_TEST_SIGNAL

    // The notification names, in registration order.
    static const char* const kObservedNotifications[11];

  private:
    std::array<platform::MenuItem*, kMenuOutletCount> menuOutlets_{};
};
