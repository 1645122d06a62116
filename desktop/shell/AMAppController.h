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
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "desktop/document/window_frame.h"
#include "desktop/shell/menu_outlets.h"

namespace platform {
class Button;
class Control;
class MenuItem;
class TextField;
class Timer;
class Window;
}  // namespace platform

// What a window command sets before its load: the switches the next window of the kind
// reads when it wakes.
enum class WindowSwitch : unsigned char {
    none,
    rawFront,       // showAMRawwaveGraphFront
    barFront,       // showAM2DBarGarphFront
    spectrumFront,  // showAM2DSpectrumFront
    stereo,         // stereoView
    fftFront,       // showFFTPanelFront
    stereo3D,       // stereoView3D
    qc,             // QCgraphWithText
    qcSound,        // QCSoundgraphWithText
    roundMode,      // the round view's drawing mode
};
// The condition or extra step of a window command.
enum class WindowOpenRule : unsigned char {
    plain,
    unlessVideoOpen,      // nothing while showAMVideoX; twice "setOptionNotification" after
    unlessMonitorOpen,    // nothing while SoundMonitorControllerX
    eventMonitorFirst,    // the input event monitor first, whatever it answers
    resetFsPath,          // fsPath = 0 before the load and after a successful one
    firstSoundWaterfall,  // the first-open rule of the sound 3D waterfall
    newBrainNote,         // a new untitled brain note, whose window the editor makes
};
struct WindowOpener {
    const char* command;
    const char* interface;
    std::pair<WindowSwitch, int> switches[2] = {};
    WindowOpenRule rule = WindowOpenRule::plain;
};

// The screen layout presets: the five main windows, and what a preset does after them.
enum class LayoutWindow : unsigned char { preferences, rawwave, bargraph, spectrum2D, spectrum3D };
enum class LayoutExtra : unsigned char {
    none,
    composition,              // a composition graph ("Graph3")
    activate,                 // the sound instances of the size
    compositionThenActivate,  // the instances only when the graph loaded
    activateThenComposition,
};
struct LayoutPreset {
    const char* name;
    bool closeAll;  // closeAllWindow (EEG and sound windows) instead of closeAllBrainWindow
    std::array<LayoutWindow, 5> order;
    std::array<WindowFrame, 5> frames;  // by LayoutWindow
    LayoutExtra extra = LayoutExtra::none;
    int instances = 0;  // XelosoundA .. this many are activated
};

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

    // ---- Movie-and-brain-wave recording (AMAppController_recording.cpp) -----------------
    // Main thread. A start or stop runs as steps of the main run loop: its 1 s, 3 s and
    // 10 s waits are timers, so the main thread goes on serving meanwhile; `done` runs after
    // the last step (never when the start is cancelled). The player's scripts keep their
    // texts; the movie file is removed, renamed and moved by file operations on the mapped
    // Movies and shared folders.
    // Start from the menu with a movie: BrainWaveOnly = 0, then a start that asks first.
    void setStartRecord2VideoandBrainwave(platform::Control* sender);
    // ask 1: from the menus (loopCount back to 0, the confirmation first); 0: the next loop.
    void StartRecord2VideoandBrainwave(int ask, std::function<void()> done = {});
    // Stop from the menu: loopCount = 0, BrainWaveOnly = 0, then the stop.
    void setStopRecord2VideoandBrainwave(platform::Control* sender);
    void StopRecord2VideoandBrainwave(std::function<void()> done = {});
    // The buffer end of a loop recording saved loop by loop (acquisition holds off until
    // `done`): saves the finished loop, moves to the start, counts it, starts the next.
    void nextLoopRecording(std::function<void()> done);
    // The start confirmation ("OK", "CANCEL"): 1 for OK, -1 for CANCEL; AutoSaveX = 0.
    int selectSavemessageForMovieRecording();
    // Moves the recording's movie from the Movies folder into the shared folder, replacing
    // one of that name.
    void moveMovieToFolder();
    // The video-capture recording ("MainMenuTV"): start, pause, stop and save.
    void setStartRecordVideoandBrainwave(platform::Control* sender);
    void setPauseRecordVideoandBrainwave(platform::Control* sender);
    void setStopRecordVideoandBrainwave(platform::Control* sender);
    void SetStartAutoSaveProcess(int on);
    // Any thread: 1 only while the end-of-recording save runs its scripted save.
    int getSetStartAutoSaveProcess() const;
    // End-of-recording saves of the front brain note (with the movie link recorded).
    void AutoSave2WhenRecEnd();
    void AutoSaveWhenRecEnd();
    // Plays the movie and the brain waves from the start.
    void setPlayVideoandBrainwave(platform::Control*) { PlayVideoandBrainwave(); }
    void PlayVideoandBrainwave();
    void setPauseVideoandBrainwave(platform::Control* sender);
    void SetshowOnlyOneMovieWindow(platform::Control*) { showOnlyOneMovieWindow(); }
    void showOnlyOneMovieWindow();

    // ---- Auto-save and backup commands (AMAppController_backups.cpp) --------------------
    // One routine for the sixteen interval items: ticks the item in its family and hands
    // its minutes to the input stream.
    void setAutoSaveInterval(MenuOutlet item);
    void offAllAutoSaveMenu() { offAllMenuItems(menu_groups::kAutoSaveData); }
    void offAllAutoSavePreSetMenu() { offAllMenuItems(menu_groups::kAutoSavePreSet); }
#define XELO_AUTO_SAVE(action) \
    void action(platform::Control*) { setAutoSaveInterval(MenuOutlet::action##MenuItem); }
    XELO_AUTO_SAVE(setAutoSaveOFF)
    XELO_AUTO_SAVE(setAutoSaveEvery1min)
    XELO_AUTO_SAVE(setAutoSaveEvery2min)
    XELO_AUTO_SAVE(setAutoSaveEvery5min)
    XELO_AUTO_SAVE(setAutoSaveEvery10min)
    XELO_AUTO_SAVE(setAutoSaveEvery20min)
    XELO_AUTO_SAVE(setAutoSaveEvery30min)
    XELO_AUTO_SAVE(setAutoSaveEvery60min)
    XELO_AUTO_SAVE(setAutoSavePreSetOFF)
    XELO_AUTO_SAVE(setAutoSavePreSetEvery1min)
    XELO_AUTO_SAVE(setAutoSavePreSetEvery2min)
    XELO_AUTO_SAVE(setAutoSavePreSetEvery5min)
    XELO_AUTO_SAVE(setAutoSavePreSetEvery10min)
    XELO_AUTO_SAVE(setAutoSavePreSetEvery20min)
    XELO_AUTO_SAVE(setAutoSavePreSetEvery30min)
    XELO_AUTO_SAVE(setAutoSavePreSetEvery60min)
#undef XELO_AUTO_SAVE
    // Byte order of channel data read from brain notes.
    void setDataSwap(platform::Control* sender);
    void setDataSwapOFF(platform::Control* sender);
    // Backups: load (then play, whatever was answered), save, and the backup-path sheet.
    void setselectOpenAction(platform::Control* sender);
    void setselectSaveAction(platform::Control* sender);
    void setBackupFile(platform::Control* sender);
    void browseBackupFile(platform::Control* sender);
    // The save panel's end: on OK (1) the chosen file's folder becomes the backup folder.
    void browseCaptureFilePanelDidEnd(const std::string& chosen, int returnCode);
    // The sheet's OK button: the folder typed in BackupPathText (empty: the default) and close.
    void setOKBackupPathTextAction(platform::Control* sender);
    // The backup-path sheet (null on the shared instance).
    platform::Window* BackupPathWindow = nullptr;
    platform::TextField* BackupPathText = nullptr;
    platform::Button* setOKBackupPathText = nullptr;

    // Main thread. Confirmation alerts ("OK", "CANCEL"): 1 for OK, -1 for CANCEL; each
    // prints its result.
    int showWarning();
    int showEventWarning();
    int showSaveWarning();
    int showNoPortWarning();

    // Phone link switches (their menu items' ticks follow them).
    // Toggles sendToIphoneY (switching on also runs the band generator's easy play), then
    // posts "needSendMIDIbandIphoneNotification".
    void sendBrainRhythmToIphone(platform::Control* sender);
    // Toggles iPhoneAutoReconnect, then posts "needsetIphoneAutoConnectionNotification".
    void sendiPhoneAutoConnection(platform::Control* sender);

    // Opens the URL loader window ("URLLoader").
    void showURLLoader(platform::Control* sender);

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

    // ---- Window commands (AMAppController_windows.cpp) -------------------------------------
    // One routine over one table: the switches the next window reads when it wakes, then
    // the interface loaded with this controller as owner (a missing one logs "Failed to load
    // NAME.nib" and beeps; the switches stay set). False when nothing was loaded.
    bool openWindow(std::string_view command);
    static std::span<const WindowOpener> windowOpeners();
    static const WindowOpener* windowOpener(std::string_view command);
#define XELO_OPENER(name) \
    void name(platform::Control*) { openWindow(#name); }
    // Analysis windows.
    XELO_OPENER(showAMRawwaveGraph)
    XELO_OPENER(showAMRawwaveGraphFront)
    XELO_OPENER(showAM2DBarGarph)
    XELO_OPENER(showAM2DBarGarphFront)
    XELO_OPENER(showAM2DSpectrum)
    XELO_OPENER(showAM2DSpectrumFront)
    XELO_OPENER(showAM2DSpectrumFrontStereo)
    XELO_OPENER(showFFTPanel)
    XELO_OPENER(showFFTPanelFront)
    XELO_OPENER(showFFTPanelFrontStereo)
    // Round front windows (the drawing mode of the next one).
    XELO_OPENER(showFrontWindowWave)
    XELO_OPENER(showFrontWindowWaveC)
    XELO_OPENER(showFrontWindowWaveD)
    XELO_OPENER(showFrontWindowWaveE)
    XELO_OPENER(showFrontWindowWave2)
    XELO_OPENER(showFrontWindowWaveD2)
    XELO_OPENER(showFrontWindowWaveE2)
    XELO_OPENER(showFrontWindowWaveB)
    // Windows of one interface each.
    XELO_OPENER(showAboutPanel)
    XELO_OPENER(showAMVideo)
    XELO_OPENER(showVideoMixer)
    XELO_OPENER(showAMTolvaBrain)
    XELO_OPENER(showSelectDrawWindow)
    XELO_OPENER(showSelectFileRunPanel)
    XELO_OPENER(showSelectFilePanel)
    XELO_OPENER(showSelectCLPanel)
    XELO_OPENER(showSelectDotPanel)
    XELO_OPENER(showSelectBezierPath)
    XELO_OPENER(showSelectBezierPathSound)
    XELO_OPENER(showSelectDrawer)
    XELO_OPENER(showSelectAMPirowlogo)
    XELO_OPENER(showSelectEasyExportBrainData)
    XELO_OPENER(showSoundSetup)
    XELO_OPENER(showSelectAMnewave)
    XELO_OPENER(showAMEEGSpectrum)
    XELO_OPENER(showAMVesk)
    XELO_OPENER(showIphoneServer)
    XELO_OPENER(showPhoneServer)
    XELO_OPENER(startSpeech)
    XELO_OPENER(startSpeechText)
    XELO_OPENER(stopSpeechText)
    XELO_OPENER(startAudioUnitHosting)
    XELO_OPENER(startAudioMonitor)
    XELO_OPENER(startAudioRawwaveMonitor)
    XELO_OPENER(startAudioBargraphMonitor)
    XELO_OPENER(startAudioSpectrumMonitor)
    XELO_OPENER(startAudio3DSpectrumMonitor)
    // Composition graphs (the choice of the next graph window, or none).
    XELO_OPENER(startQCgraph)
    XELO_OPENER(startQCBSgraphSpeech)
    XELO_OPENER(startQCgraphBS)
    XELO_OPENER(startQCgraph8)
    XELO_OPENER(startQCgraph16)
    XELO_OPENER(startQCgraph32)
    XELO_OPENER(startQCgraph64)
    XELO_OPENER(startQCgraphA)
    XELO_OPENER(startQCgraphB)
    XELO_OPENER(startQCgraphC)
    XELO_OPENER(startQCgraphWithText)
    XELO_OPENER(startQCgraphWithTextBS)
    XELO_OPENER(startQCgraphWithText8)
    XELO_OPENER(startQCgraphWithText16)
    XELO_OPENER(startQCgraphWithText32)
    XELO_OPENER(startQCgraphWithText64)
    XELO_OPENER(startQCgraphWithTextA)
    XELO_OPENER(startQCgraphWithTextB)
    XELO_OPENER(startQCgraphWithTextC)
    XELO_OPENER(startQCSoundgraph)
    XELO_OPENER(startQCSoundgraphBS)
    XELO_OPENER(startQCSoundgraph8)
    XELO_OPENER(startQCSoundgraph16)
    XELO_OPENER(startQCSoundgraph32)
    XELO_OPENER(startQCSoundgraph64)
    XELO_OPENER(startQCSoundgraphA)
    XELO_OPENER(startQCSoundgraphB)
    XELO_OPENER(startQCSoundgraphC)
    XELO_OPENER(startQCSoundgraphWithText)
    XELO_OPENER(startQCSoundgraphWithTextBS)
    XELO_OPENER(startQCSoundgraphWithText8)
    XELO_OPENER(startQCSoundgraphWithText16)
    XELO_OPENER(startQCSoundgraphWithText32)
    XELO_OPENER(startQCSoundgraphWithText64)
    XELO_OPENER(startQCSoundgraphWithTextA)
    XELO_OPENER(startQCSoundgraphWithTextB)
    XELO_OPENER(startQCSoundgraphWithTextC)
#undef XELO_OPENER
    // Closes the class-wide front window, which is never shown: nothing visible happens.
    void closeFrontWindowWave(platform::Control* sender);
    void closeFrontWindowWaveB(platform::Control*) {}
    // Speech window families: 0 brain switch (1..8), 1 sound (1..8), 2 neurofeedback (0..2).
    // Opening loads every closed member in order and stops at the first that fails;
    // closing closes the open ones by title.
    void startSpeechFamily(int family);
    void closeSpeechFamily(int family);
    void startSpeechBS(platform::Control*) { startSpeechFamily(0); }
    void closeAllSpeechBS(platform::Control*) { closeSpeechFamily(0); }
    void startSpeechBSsound(platform::Control*) { startSpeechFamily(1); }
    void closeAllSpeechBSsound(platform::Control*) { closeSpeechFamily(1); }
    void startEEGSpeech(platform::Control*) { startSpeechFamily(2); }
    void closeAllEEGSpeech(platform::Control*) { closeSpeechFamily(2); }
    // Closing by title: a script to the program itself closes its first window of that title.
    void closeWindowTitled(const std::string& title);
    void closeAllBrainWindow(int);
    void closeAllRerizEreriWindow(int);
    void closeAllWindow(int);
    void MenucloseAllRerizEreriWindow(int);
    void MenucloseAllWindow(int);
    // Steps 2 to 6 of closeAllRerizEreriWindow: the first two numbered sound windows of
    // each kind.
    void closeSoundWindows();
    void closeAllWindowAction(platform::Control*) { closeAllWindow(1); }
    void MenucloseAllWindowAction(platform::Control*) { MenucloseAllWindow(1); }
    void MenucloseAllRerizEreriWindowAction(platform::Control*) { MenucloseAllRerizEreriWindow(1); }
    void closeAllBrainWindowAction(platform::Control*) { closeAllBrainWindow(1); }
    // Stereo eye distance 1..6 of the stereo views.
    void setStereoEyeDistance(int distance);
    void setStereoEyeDistanceItem(int distance);
    void offAllStereoEyeDistancMenu() { offAllMenuItems(menu_groups::kStereo); }
    void setStereo1EyeDistance(platform::Control*) { setStereoEyeDistanceItem(1); }
    void setStereo2EyeDistance(platform::Control*) { setStereoEyeDistanceItem(2); }
    void setStereo3EyeDistance(platform::Control*) { setStereoEyeDistanceItem(3); }
    void setStereo4EyeDistance(platform::Control*) { setStereoEyeDistanceItem(4); }
    void setStereo5EyeDistance(platform::Control*) { setStereoEyeDistanceItem(5); }
    void setStereo6EyeDistance(platform::Control*) { setStereoEyeDistanceItem(6); }
    // Starts the flight-scene program and publishes the levels it flies by.
    void showAMGlidewave(platform::Control* sender);
    void showEEGneurofeedbackWindow(platform::Control* sender);
    void closeAMVesk(platform::Control* sender);
    // Clears the 2D spectrum history.
    void setClear3DWaterFallImage();
    void setClear3DWaterFallImageAction(platform::Control*) { setClear3DWaterFallImage(); }

    // ---- Screen layout presets (AMAppController_layouts.cpp) ------------------------------
    // Closes what is open, then for each of the five windows in the preset's order gives
    // its frame to the kind's class-wide controller and loads it (a failed load is quiet),
    // then the preset's extra steps. False for an unknown name.
    bool showLayout(std::string_view name);
    static std::span<const LayoutPreset> layoutPresets();
    static const char* layoutInterface(LayoutWindow kind);
#define XELO_LAYOUT(name) \
    void name(platform::Control*) { showLayout(#name); }
    XELO_LAYOUT(showAll1900)
    XELO_LAYOUT(showAll1900B)
    XELO_LAYOUT(showAll1600)
    XELO_LAYOUT(showAll1440)
    XELO_LAYOUT(showAll1280)
    XELO_LAYOUT(showAll1280B)
    XELO_LAYOUT(showAll1024)
    XELO_LAYOUT(showAll1024B)
    XELO_LAYOUT(showAllBrain1680)
    XELO_LAYOUT(showAllBrainQC1680)
    XELO_LAYOUT(showAllBrain1Sound1680)
    XELO_LAYOUT(showAllBrain1SoundQC1680)
    XELO_LAYOUT(showAllBrain1920)
    XELO_LAYOUT(showAllBrainQC1920)
    XELO_LAYOUT(showAllBrain1Sound1920)
    XELO_LAYOUT(showAllBrain1SoundQC1920)
    XELO_LAYOUT(showAllBrain1920B)
    XELO_LAYOUT(showAllBrainQC1920B)
    XELO_LAYOUT(showAllBrain1Sound1920B)
    XELO_LAYOUT(showAllBrain1SoundQC1920B)
    XELO_LAYOUT(showAllBrain2560)
    XELO_LAYOUT(showAllBrainQC2560)
    XELO_LAYOUT(showAllBrain1Sound2560)
    XELO_LAYOUT(showAllBrain1SoundQC2560)
#undef XELO_LAYOUT

    // ---- Help, MIDI, sound-instance and quit commands (AMAppController_help.cpp) --------
    // Help pages in the web browser: page 0 the index .. 29, 30 update information, 31 the
    // maker's page.
    static std::string helpPageScript(int page);
    void openHelpPage(int page);
    void setOpenManual(platform::Control*) { openHelpPage(0); }
    void setOpenManual1(platform::Control*) { openHelpPage(1); }
    void setOpenManual2(platform::Control*) { openHelpPage(2); }
    void setOpenManual3(platform::Control*) { openHelpPage(3); }
    void setOpenManual4(platform::Control*) { openHelpPage(4); }
    void setOpenManual5(platform::Control*) { openHelpPage(5); }
    void setOpenManual6(platform::Control*) { openHelpPage(6); }
    void setOpenManual7(platform::Control*) { openHelpPage(7); }
    void setOpenManual8(platform::Control*) { openHelpPage(8); }
    void setOpenManual9(platform::Control*) { openHelpPage(9); }
    void setOpenManual10(platform::Control*) { openHelpPage(10); }
    void setOpenManual11(platform::Control*) { openHelpPage(11); }
    void setOpenManual12(platform::Control*) { openHelpPage(12); }
    void setOpenManual13(platform::Control*) { openHelpPage(13); }
    void setOpenManual14(platform::Control*) { openHelpPage(14); }
    void setOpenManual15(platform::Control*) { openHelpPage(15); }
    void setOpenManual16(platform::Control*) { openHelpPage(16); }
    void setOpenManual17(platform::Control*) { openHelpPage(17); }
    void setOpenManual18(platform::Control*) { openHelpPage(18); }
    void setOpenManual19(platform::Control*) { openHelpPage(19); }
    void setOpenManual20(platform::Control*) { openHelpPage(20); }
    void setOpenManual21(platform::Control*) { openHelpPage(21); }
    void setOpenManual22(platform::Control*) { openHelpPage(22); }
    void setOpenManual23(platform::Control*) { openHelpPage(23); }
    void setOpenManual24(platform::Control*) { openHelpPage(24); }
    void setOpenManual25(platform::Control*) { openHelpPage(25); }
    void setOpenManual26(platform::Control*) { openHelpPage(26); }
    void setOpenManual27(platform::Control*) { openHelpPage(27); }
    void setOpenManual28(platform::Control*) { openHelpPage(28); }
    void setOpenManual29(platform::Control*) { openHelpPage(29); }
    void setOpenUpdateInfo(platform::Control*) { openHelpPage(30); }
    void setOpenTandor(platform::Control*) { openHelpPage(31); }
    void setOpenApplescript(platform::Control* sender);
    void setIfHelpNotWork(platform::Control* sender);
    void setOpenDownload(platform::Control* sender);
    void setCloseUpdateInfoWindow(platform::Control* sender);
    // The peak MIDI generator.
    void setONMIDIout(platform::Control* sender);
    void setOFFMIDIout(platform::Control* sender);
    void setMIDIInstrument(platform::Control* sender);
    void setMIDItimeStamp(platform::Control*) { setMIDItimeStampX(); }
    void setMIDItimeStampX();
    void setSimpleMIDIplay(int preset);
    void offAllSimpleMIDIplayMenu() { offAllMenuItems(menu_groups::kSimpleMIDIplay); }
    void setSimpleMIDIplayOFF(platform::Control*) { setSimpleMIDIplay(0); }
    void setSimpleMIDIplay1(platform::Control*) { setSimpleMIDIplay(1); }
    void setSimpleMIDIplay2(platform::Control*) { setSimpleMIDIplay(2); }
    void setSimpleMIDIplay3(platform::Control*) { setSimpleMIDIplay(3); }
    void setSimpleMIDIplay4(platform::Control*) { setSimpleMIDIplay(4); }
    void setSimpleMIDIplay5(platform::Control*) { setSimpleMIDIplay(5); }
    void setSimpleMIDIplay6(platform::Control*) { setSimpleMIDIplay(6); }
    // The sound players.
    void setResetSoundBankIndex(platform::Control* sender);
    void setStartAllSound(platform::Control* sender);
    void setStopAllSound(platform::Control* sender);
    // Sound instances A, B, C (0, 1, 2): start or activate, quit.
    void runRerizEreri(int instance);
    void QuitRerizEreri(int instance);
    void runRerizEreriA(platform::Control*) { runRerizEreri(0); }
    void runRerizEreriB(platform::Control*) { runRerizEreri(1); }
    void runRerizEreriC(platform::Control*) { runRerizEreri(2); }
    void QuitRerizEreriA(platform::Control*) { QuitRerizEreri(0); }
    void QuitRerizEreriB(platform::Control*) { QuitRerizEreri(1); }
    void QuitRerizEreriC(platform::Control*) { QuitRerizEreri(2); }
    // Quitting the running instances and the program.
    void QuitXelo(platform::Control* sender);
    void QuitXelowithoutASKandResore(platform::Control* sender);
    void QuitXelowithoutASK(platform::Control* sender);
    void SaveAllQuitXelo(platform::Control* sender);
    void setSave(platform::Control* sender);
    void setOpenQuickTimePlayer(platform::Control* sender);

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
    // Screen and window grabs (AMAppController_capture.cpp). The one-shot grabs put the
    // image on the general pasteboard and, when it changed, open an image window that
    // saves it at once as the next "GrabOutput%d.jpg".
    void setGrabScreenAction(platform::Control* sender);
    void setGrabSelectionAction(platform::Control* sender);
    void setGrabWindowAction(platform::Control* sender);
    // The whole screen ten seconds later (on the main run loop); GrabSound does not apply.
    void setGrabTimedScreenAction(platform::Control* sender);
    // Silent grabs onto the pasteboard alone.
    void setCopyWindowAction(platform::Control* sender);
    void setCopySelectionAction(platform::Control* sender);
    void setGrabSoundAction(platform::Control* sender);
    void setPrintGrabImageAction(platform::Control* sender);
    void setSaveGrabImageAction(platform::Control* sender);
    // Grabs the whole screen (by GrabSound); true when the pasteboard changed.
    bool getpboardToclipboard();
    // Image auto-save: start on the whole screen or on a selection, stop, pause, period.
    void setAutoScreenImage(platform::Control* sender);
    void setAutoSaveWindowImage(platform::Control* sender);
    void setTimerStop(platform::Control* sender);
    void setTimerPause(platform::Control* sender);
    void setTimer01(platform::Control* sender);
    void setTimer02(platform::Control* sender);
    void setTimer05(platform::Control* sender);
    void setTimer10(platform::Control* sender);
    void setTimer20(platform::Control* sender);
    void setTimer30(platform::Control* sender);
    void setTimer60(platform::Control* sender);
    void setTimer120(platform::Control* sender);
    void setTimer180(platform::Control* sender);
    void setTimer300(platform::Control* sender);
    void setTimer600(platform::Control* sender);
    void offAllAutoSaveSetMenu();
    void offAllTimerMenu();
    // The outside capture utility saves a fixed rectangle.
    void setPrintWindowImage(platform::Control* sender);
    void setSaveWindowImage(platform::Control*) {}
    void setSaveScreenImage(platform::Control*) {}
    void setPrintScreenImage(platform::Control*) {}

    // The notification names, in registration order.
    static const char* const kObservedNotifications[11];

  private:
    std::array<platform::MenuItem*, kMenuOutletCount> menuOutlets_{};
};
