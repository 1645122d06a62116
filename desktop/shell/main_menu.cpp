// The interface "MainMenu": the menu instance, the menu bar's tables and the controller's
// two time dialogs.
//
// [commands]  how a row reaches its target
// [tables]    one table per menu
// [dialogs]   the go-to-time-point and buffer-length windows
// [build]     the builder
#include "desktop/shell/main_menu.h"

#include <iterator>
#include <memory>
#include <string_view>
#include <type_traits>

#include "desktop/acquisition/globals.h"
#include "desktop/document/globals.h"
#include "desktop/document/hooks.h"
#include "desktop/graphs/front_windows.h"
#include "desktop/output/globals.h"
#include "desktop/output/level_publisher.h"
#include "desktop/shell/AMAppController.h"
#include "desktop/shell/AMController.h"
#include "desktop/shell/Xelo4DrawAppDelegate.h"
#include "desktop/shell/application.h"
#include "desktop/shell/document_commands.h"
#include "desktop/shell/shell_edition.h"
#include "desktop/shell/shell_hooks.h"
#include "desktop/shell/window_menu.h"
#include "platform/appkit/controls.h"
#include "platform/appkit/interface.h"
#include "platform/appkit/main_menu_reset.h"
#include "platform/appkit/menu.h"
#include "platform/appkit/window.h"

namespace {

// [commands] -------------------------------------------------------------------------------

template <class T>
struct MemberOf;
template <class T>
struct MemberOf<void (T::*)(platform::Control*)> {
    using type = T;
};

// Commands of the controller go to the menu instance; the delegate's and the About panel's
// to their own instances.
template <class T>
T& targetOf(AMAppController& menu) {
    if constexpr (std::is_same_v<T, AMAppController>)
        return menu;
    else if constexpr (std::is_same_v<T, Xelo4DrawAppDelegate>)
        return Xelo4DrawAppDelegate::sharedXelo4DrawAppDelegate();
    else
        return AMController::sharedAMController();
}

template <auto M>
void on(AMAppController& menu, platform::Control* sender) {
    using T = typename MemberOf<decltype(M)>::type;
    (targetOf<T>(menu).*M)(sender);
}

// As the quit script does: through the shell's terminate hook when one is set.
void quit(AMAppController&, platform::Control*) {
    if (auto& terminate = shellHooks().terminate)
        terminate();
    else
        requestTermination();
}

using A = AMAppController;
using O = MenuOutlet;
constexpr MenuRow kSeparator{};

// [tables] ---------------------------------------------------------------------------------

constexpr MenuRow kXelo[] = {
    {"About Xelo", on<&AMController::showAboutPanel>},
    kSeparator,
    {"Save", on<&A::setSave>},
    kSeparator,
    {"Quit Xelo and Instances...", on<&A::QuitXelo>},
    {"Quit Without Asking", on<&A::QuitXelowithoutASK>},
    {"Quit Without Asking, Closing Documents", on<&A::QuitXelowithoutASKandResore>},
    {"Save All and Quit", on<&A::SaveAllQuitXelo>},
    {"Quit Xelo", quit, O::none, "q"},
};

constexpr MenuRow kOpenRecent[] = {
    {"Clear Menu", clearRecentBrainNotes},
};

constexpr MenuRow kFile[] = {
    {"New", newBrainNote, O::none, "n"},
    {"Open...", openBrainNote, O::none, "o"},
    {.title = "Open Recent", .submenu = kOpenRecent},
    kSeparator,
    {"Save Brain Note", on<&A::setSaveAsBrainNote>},
    {"Save As...", saveBrainNoteAs, O::none, "S"},
    {"Save Whole Recording", on<&A::setSaveStartToMaxAction>},
    {"Save and Start from Zero", on<&A::setBufferZeroNewBrainNote>},
    {"Save, Start from Zero and Close", on<&A::setBufferZeroNewBrainNoteCloseW>},
    kSeparator,
    {"Save as Reference", on<&A::setSaveAsReference>},
    {"Save Settings to Reference", on<&A::setSaveToReferenceAction>},
    {"Save Settings as New Reference", on<&A::setSaveAsReferenceAction>},
    kSeparator,
    {"Next Open: Recorded Data Only", on<&A::setOpenBrainDataOnlyAction>},
    {"Next Open: Settings Only", on<&A::setOpenPreferencesOnlyAction>},
    {"Next Open: Settings and Ports", on<&A::setOpenPreferencesOnlyAndPortAction>},
    {"Next Open: Port Recording", on<&A::setOpenPortRecordingAction>},
    kSeparator,
    {"Run Script File...", on<&A::setRunAppleScriptAction>},
    {"Close Script Window", on<&A::setOnWindowScriptAction>},
};

constexpr MenuRow kTransport[] = {
    {"Record", on<&A::setRecModeAction>},
    {"Play", on<&A::setPlayModeAction>},
    {"Pause", on<&A::setPauseAction>},
    {"Loop", on<&A::setLoopModeAction>},
    kSeparator,
    {"Go to Beginning", on<&A::setGoToBeginningAction>},
    {"Go to End", on<&A::setGoToEndAction>},
    {"Go to Time Point...", on<&A::setgotoTimePoint>},
    kSeparator,
    {"Record from Beginning", on<&A::setRecBeginToMaxAction>},
    {"Stop Recording", on<&A::setStopAction>},
};

constexpr MenuRow kAutoSaveData[] = {
    {"Off", on<&A::setAutoSaveOFF>, O::setAutoSaveOFFMenuItem},
    {"Every Minute", on<&A::setAutoSaveEvery1min>, O::setAutoSaveEvery1minMenuItem},
    {"Every 2 Minutes", on<&A::setAutoSaveEvery2min>, O::setAutoSaveEvery2minMenuItem},
    {"Every 5 Minutes", on<&A::setAutoSaveEvery5min>, O::setAutoSaveEvery5minMenuItem},
    {"Every 10 Minutes", on<&A::setAutoSaveEvery10min>, O::setAutoSaveEvery10minMenuItem},
    {"Every 20 Minutes", on<&A::setAutoSaveEvery20min>, O::setAutoSaveEvery20minMenuItem},
    {"Every 30 Minutes", on<&A::setAutoSaveEvery30min>, O::setAutoSaveEvery30minMenuItem},
    {"Every Hour", on<&A::setAutoSaveEvery60min>, O::setAutoSaveEvery60minMenuItem},
};
constexpr MenuRow kAutoSavePreSet[] = {
    {"Off", on<&A::setAutoSavePreSetOFF>, O::setAutoSavePreSetOFFMenuItem},
    {"Every Minute", on<&A::setAutoSavePreSetEvery1min>, O::setAutoSavePreSetEvery1minMenuItem},
    {"Every 2 Minutes", on<&A::setAutoSavePreSetEvery2min>, O::setAutoSavePreSetEvery2minMenuItem},
    {"Every 5 Minutes", on<&A::setAutoSavePreSetEvery5min>, O::setAutoSavePreSetEvery5minMenuItem},
    {"Every 10 Minutes", on<&A::setAutoSavePreSetEvery10min>, O::setAutoSavePreSetEvery10minMenuItem},
    {"Every 20 Minutes", on<&A::setAutoSavePreSetEvery20min>, O::setAutoSavePreSetEvery20minMenuItem},
    {"Every 30 Minutes", on<&A::setAutoSavePreSetEvery30min>, O::setAutoSavePreSetEvery30minMenuItem},
    {"Every Hour", on<&A::setAutoSavePreSetEvery60min>, O::setAutoSavePreSetEvery60minMenuItem},
};
constexpr MenuRow kByteOrder[] = {
    {"Swap Bytes of Loaded Data", on<&A::setDataSwap>, O::setDataSwapONMenuItem},
    {"Keep Bytes of Loaded Data", on<&A::setDataSwapOFF>, O::setDataSwapOFFMenuItem},
};
constexpr MenuRow kRecording[] = {
    {"Start Movie and Brain wave Recording from Beginning", on<&A::setStartRecord2VideoandBrainwave>},
    {"Stop Movie and Brain wave Recording", on<&A::setStopRecord2VideoandBrainwave>},
    {"Play Movie and Brain wave", on<&A::setPlayVideoandBrainwave>},
    {"Pause Movie and Brain wave", on<&A::setPauseVideoandBrainwave>},
    {"Show Only One Movie Window", on<&A::SetshowOnlyOneMovieWindow>, O::SetshowOnlyOneMovieWindowMenuItem},
    kSeparator,
    {"Start Live Video and Brain wave Recording", on<&A::setStartRecordVideoandBrainwave>},
    {"Pause Live Video and Brain wave Recording", on<&A::setPauseRecordVideoandBrainwave>},
    {"Stop Record and Save Live Video and Brain wave", on<&A::setStopRecordVideoandBrainwave>},
    kSeparator,
    {.title = "Auto-Save Brain Data", .submenu = kAutoSaveData},
    {.title = "Auto-Save PreSet", .submenu = kAutoSavePreSet},
    kSeparator,
    {"Save Brain Data Backup...", on<&A::setselectSaveAction>},
    {"Load Brain Data Backup...", on<&A::setselectOpenAction>},
    {"Backup Folder...", on<&A::setBackupFile>},
    {.title = "Byte Order", .submenu = kByteOrder},
};

constexpr MenuRow kBuffer[] = {
    {"3 Minutes", on<&A::setMaxTime3mAction>, O::setMaxTime3mMenuItem},
    {"5 Minutes", on<&A::setMaxTime5mAction>, O::setMaxTime5mMenuItem},
    {"10 Minutes", on<&A::setMaxTime10mAction>, O::setMaxTime10mMenuItem},
    {"30 Minutes", on<&A::setMaxTime30mAction>, O::setMaxTime30mMenuItem},
    {"1 Hour", on<&A::setMaxTime1hAction>, O::setMaxTime1hMenuItem},
    {"2 Hours", on<&A::setMaxTime2hAction>, O::setMaxTime2hMenuItem},
    {"4 Hours", on<&A::setMaxTime4hAction>, O::setMaxTime4hMenuItem},
    {"8 Hours", on<&A::setMaxTime8hAction>, O::setMaxTime8hMenuItem},
    {"16 Hours", on<&A::setMaxTime16hAction>, O::setMaxTime16hMenuItem},
    {"24 Hours", on<&A::setMaxTime24hAction>, O::setMaxTime24hMenuItem},
    {"Other Length...", on<&A::setMaxBufferTimeOthers>},
    kSeparator,
    {"Clear All Data...", on<&A::setAllBufferClearAction>},
    {"Clear Events...", on<&A::setEventBufferClearAction>},
    kSeparator,
    {"Clear Waterfall", on<&A::setClear3DWaterFallImageAction>},
    {"Clear Brain-State Waterfall", on<&A::setClear3DWaterFallMixerImageAction>},
};

constexpr MenuRow kPort[] = {
    {"Port On", on<&A::setPortONAction>},
    {"Port On and Save to PreSet", on<&A::setPortONandLoadPrefAction>},
    {"Port Off", on<&A::setPortOFFAction>},
    kSeparator,
    {"Distribute ON", on<&A::setONDistributePulviNotifications>, O::setDistributeONMenuItem},
    {"Distribute OFF", on<&A::setOFFDistributePulviNotifications>, O::setDistributeOFFMenuItem},
    {"Publish Set-up...", on<&A::setShowPulviNotificationsSetup>},
};

constexpr MenuRow kBrainNote[] = {
    {"Erase All Boxes", on<&A::setEraseAllBS>},
    kSeparator,
    {"Rhythm Boxes L/R (Default)", on<&A::set8BSRhythmLRBrainNoteDefault>},
    {"Rhythm Boxes L/R", on<&A::set8BSRhythmLRBrainNote>},
    {"Rhythm Boxes Coherence (Default)", on<&A::set8BSRhythmCoherenceBrainNoteDefault>},
    {"Rhythm Boxes Coherence", on<&A::set8BSRhythmCoherenceBrainNote>},
    kSeparator,
    {"Tool Palette", on<&Xelo4DrawAppDelegate::showToolPaletteAction>},
    {"Inspector", on<&Xelo4DrawAppDelegate::showInspectorPanelAction>},
    {"Grid", on<&Xelo4DrawAppDelegate::showGridPanelAction>},
    {"Arrow Tool", on<&Xelo4DrawAppDelegate::selectArrowToolAction>},
};

constexpr MenuRow kEEGRhythm[] = {
    {"Eye 0.5 Hz", on<&A::setEyeSinWave>, O::setEyeSinWaveMenuItem},
    {"Delta 2.5 Hz", on<&A::setDeltaSinWave>, O::setDeltaSinWaveMenuItem},
    {"Theta 5.5 Hz", on<&A::setThetaSinWave>, O::setThetaSinWaveMenuItem},
    {"Alpha 10 Hz", on<&A::setAlphaSinWave>, O::setAlphaSinWaveMenuItem},
    {"Beta Low 14 Hz", on<&A::setBetaLSinWave>, O::setBetaLSinWaveMenuItem},
    {"Beta Mid 18 Hz", on<&A::setBetaMSinWave>, O::setBetaMSinWaveMenuItem},
    {"Beta High 25 Hz", on<&A::setBetaHSinWave>, O::setBetaHSinWaveMenuItem},
    {"Gamma 35 Hz", on<&A::setGammaSinWave>, O::setGammaSinWaveMenuItem},
    {"Mains 50 Hz", on<&A::setAC50HzSinWave>, O::setAC50HzSinWaveMenuItem},
    {"Mains 60 Hz", on<&A::setAC60HzSinWave>, O::setAC60HzSinWaveMenuItem},
};
constexpr MenuRow kEEGAmplitude[] = {
    {"5 µV", on<&A::set5microV>, O::set5microVMenuItem},
    {"10 µV", on<&A::set10microV>, O::set10microVMenuItem},
    {"20 µV", on<&A::set20microV>, O::set20microVMenuItem},
    {"30 µV", on<&A::set30microV>, O::set30microVMenuItem},
};
constexpr MenuRow kEEGPhase[] = {
    {"0°", on<&A::setPhase0>, O::setPhase0MenuItem},
    {"30°", on<&A::setPhase30>, O::setPhase30MenuItem},
    {"45°", on<&A::setPhase45>, O::setPhase45MenuItem},
    {"50°", on<&A::setPhase50>, O::setPhase50MenuItem},
    {"60°", on<&A::setPhase60>, O::setPhase60MenuItem},
    {"70°", on<&A::setPhase70>, O::setPhase70MenuItem},
    {"80°", on<&A::setPhase80>, O::setPhase80MenuItem},
    {"90°", on<&A::setPhase90>, O::setPhase90MenuItem},
    {"135°", on<&A::setPhase135>, O::setPhase135MenuItem},
    {"180°", on<&A::setPhase180>, O::setPhase180MenuItem},
    {"225°", on<&A::setPhase225>, O::setPhase225MenuItem},
    {"270°", on<&A::setPhase270>, O::setPhase270MenuItem},
    {"315°", on<&A::setPhase315>, O::setPhase315MenuItem},
    {"360°", on<&A::setPhase360>, O::setPhase360MenuItem},
};
constexpr MenuRow kSoundTone[] = {
    {"8.18 Hz", on<&A::set8_18HzSinWave>, O::set8_18HzSinWaveMenuItem},
    {"13.75 Hz", on<&A::set13_75HzSinWave>, O::set13_75HzSinWaveMenuItem},
    {"27 Hz", on<&A::set27HzSinWave>, O::set27HzSinWaveMenuItem},
    {"55 Hz", on<&A::set55HzSinWave>, O::set55HzSinWaveMenuItem},
    {"110 Hz", on<&A::set110HzSinWave>, O::set110HzSinWaveMenuItem},
    {"220 Hz", on<&A::set220HzSinWave>, O::set220HzSinWaveMenuItem},
    {"440 Hz", on<&A::set440HzSinWave>, O::set440HzSinWaveMenuItem},
    {"880 Hz", on<&A::set880HzSinWave>, O::set880HzSinWaveMenuItem},
    {"1760 Hz", on<&A::set1760HzSinWave>, O::set1760HzSinWaveMenuItem},
    {"3520 Hz", on<&A::set3520HzSinWave>, O::set3520HzSinWaveMenuItem},
    {"7040 Hz", on<&A::set7040HzSinWave>, O::set7040HzSinWaveMenuItem},
    {"12544 Hz", on<&A::set12544HzSinWave>, O::set12544HzSinWaveMenuItem},
    {"14080 Hz", on<&A::set14080HzSinWave>, O::set14080HzSinWaveMenuItem},
    {"21120 Hz", on<&A::set21120HzSinWave>, O::set21120HzSinWaveMenuItem},
};
constexpr MenuRow kSoundAmplitude[] = {
    {"3 mV", on<&A::set3mV>, O::set3mVMenuItem},       {"10 mV", on<&A::set10mV>, O::set10mVMenuItem},
    {"30 mV", on<&A::set30mV>, O::set30mVMenuItem},    {"100 mV", on<&A::set100mV>, O::set100mVMenuItem},
    {"300 mV", on<&A::set300mV>, O::set300mVMenuItem}, {"1 V", on<&A::set1V>, O::set1VMenuItem},
};
constexpr MenuRow kSoundPhase[] = {
    {"0°", on<&A::setSoundPhase0>, O::setSoundPhase0MenuItem},
    {"30°", on<&A::setSoundPhase30>, O::setSoundPhase30MenuItem},
    {"45°", on<&A::setSoundPhase45>, O::setSoundPhase45MenuItem},
    {"50°", on<&A::setSoundPhase50>, O::setSoundPhase50MenuItem},
    {"60°", on<&A::setSoundPhase60>, O::setSoundPhase60MenuItem},
    {"70°", on<&A::setSoundPhase70>, O::setSoundPhase70MenuItem},
    {"80°", on<&A::setSoundPhase80>, O::setSoundPhase80MenuItem},
    {"90°", on<&A::setSoundPhase90>, O::setSoundPhase90MenuItem},
    {"135°", on<&A::setSoundPhase135>, O::setSoundPhase135MenuItem},
    {"180°", on<&A::setSoundPhase180>, O::setSoundPhase180MenuItem},
    {"225°", on<&A::setSoundPhase225>, O::setSoundPhase225MenuItem},
    {"270°", on<&A::setSoundPhase270>, O::setSoundPhase270MenuItem},
    {"315°", on<&A::setSoundPhase315>, O::setSoundPhase315MenuItem},
    {"360°", on<&A::setSoundPhase360>, O::setSoundPhase360MenuItem},
};
constexpr MenuRow kTestSignal[] = {
    {.title = "EEG Rhythm", .submenu = kEEGRhythm},
    {.title = "EEG Amplitude", .submenu = kEEGAmplitude},
    {.title = "EEG Phase", .submenu = kEEGPhase},
    kSeparator,
    {.title = "Sound Tone", .submenu = kSoundTone},
    {.title = "Sound Amplitude", .submenu = kSoundAmplitude},
    {.title = "Sound Phase", .submenu = kSoundPhase},
};

// The Preferences window's tabs in the order of its tab view, then the preference files.
constexpr MenuRow kPreferences[] = {
    {"Control Panel", on<&A::setControlPanelAction>},
    {"PreSet", on<&A::setPreSetAction>},
    {"Device", on<&A::setDeviceAction>},
    {"Analyze", on<&A::setAnalyzeAction>},
    {"Display", on<&A::setDisplayAction>},
    {"Internet", on<&A::setInternetAction>},
    {"Brain peak MIDI", on<&A::setBrainPeakMIDIAction>},
    {"Brain rhythm MIDI", on<&A::setBrainRhythmAction>},
    {"External Port", on<&A::setExPortAction>},
    kSeparator,
    {"Load Preferences...", on<&A::setLoadPreferenceAction>},
    {"Save Preferences...", on<&A::setSavePreferenceAction>},
};

constexpr MenuRow kWaterfall3D[] = {
    {"3D Waterfall Window", on<&A::showFFTPanel>},
    {"3D Waterfall Window in Front", on<&A::showFFTPanelFront>},
    {"3D Waterfall Window in Stereo", on<&A::showFFTPanelFrontStereo>},
};
constexpr MenuRow kEyeDistance[] = {
    {"1", on<&A::setStereo1EyeDistance>, O::setStereo1EyeDistanceMenuItem},
    {"2", on<&A::setStereo2EyeDistance>, O::setStereo2EyeDistanceMenuItem},
    {"3", on<&A::setStereo3EyeDistance>, O::setStereo3EyeDistanceMenuItem},
    {"4", on<&A::setStereo4EyeDistance>, O::setStereo4EyeDistanceMenuItem},
    {"5", on<&A::setStereo5EyeDistance>, O::setStereo5EyeDistanceMenuItem},
    {"6", on<&A::setStereo6EyeDistance>, O::setStereo6EyeDistanceMenuItem},
};
constexpr MenuRow kMoreFrontWindows[] = {
    {"Wave CH1 CH2 Mirrored", on<&A::showFrontWindowWaveC>},
    {"Round Brain", on<&A::showFrontWindowWaveB>},
    {"Close Front Window", on<&A::closeFrontWindowWave>},
};
constexpr MenuRow kMoreCompositions[] = {
    {"Composition Graph", on<&A::startQCgraph>},
    {"Composition Graph with Speech", on<&A::startQCBSgraphSpeech>},
    {"Brain-State Composition Graph", on<&A::startQCgraphBS>},
    kSeparator,
    {"With Text", on<&A::startQCgraphWithText>},
    {"With Text: Butterfly", on<&A::startQCgraphWithText8>},
    {"With Text: Rings", on<&A::startQCgraphWithText16>},
    {"With Text: Lines", on<&A::startQCgraphWithText32>},
    {"With Text: Radar", on<&A::startQCgraphWithTextA>},
    {"With Text: Heat Map", on<&A::startQCgraphWithTextB>},
    {"With Text: Mirror", on<&A::startQCgraphWithTextC>},
    {"With Text from File...", on<&A::startQCgraphWithText64>},
    {"Brain-State with Text", on<&A::startQCgraphWithTextBS>},
};
constexpr MenuRow kSoundCompositions[] = {
    {"Sound Composition Graph", on<&A::startQCSoundgraph>},
    {"Sound Brain-State Composition Graph", on<&A::startQCSoundgraphBS>},
    {"Butterfly", on<&A::startQCSoundgraph8>},
    {"Rings", on<&A::startQCSoundgraph16>},
    {"Lines", on<&A::startQCSoundgraph32>},
    {"Radar", on<&A::startQCSoundgraphA>},
    {"Heat Map", on<&A::startQCSoundgraphB>},
    {"Mirror", on<&A::startQCSoundgraphC>},
    {"From File...", on<&A::startQCSoundgraph64>},
    kSeparator,
    {"With Text", on<&A::startQCSoundgraphWithText>},
    {"Brain-State with Text", on<&A::startQCSoundgraphWithTextBS>},
    {"With Text: Butterfly", on<&A::startQCSoundgraphWithText8>},
    {"With Text: Rings", on<&A::startQCSoundgraphWithText16>},
    {"With Text: Lines", on<&A::startQCSoundgraphWithText32>},
    {"With Text: Radar", on<&A::startQCSoundgraphWithTextA>},
    {"With Text: Heat Map", on<&A::startQCSoundgraphWithTextB>},
    {"With Text: Mirror", on<&A::startQCSoundgraphWithTextC>},
    {"With Text from File...", on<&A::startQCSoundgraphWithText64>},
};
constexpr MenuRow kSoundWindows[] = {
    {"Sound Monitor", on<&A::startAudioMonitor>},
    {"Sound Rawwave Window", on<&A::startAudioRawwaveMonitor>},
    {"Sound Bargraph Window", on<&A::startAudioBargraphMonitor>},
    {"Sound Waterfall Window", on<&A::startAudioSpectrumMonitor>},
    {"Sound 3D Waterfall Window", on<&A::startAudio3DSpectrumMonitor>},
    {"Sound Brain-State Editor", on<&A::showSelectBezierPathSound>},
    {"Sound Settings", on<&A::showSoundSetup>},
    {"Audio Unit Host", on<&A::startAudioUnitHosting>},
    {.title = "Sound Composition Graphs", .submenu = kSoundCompositions},
};
constexpr MenuRow kSpeech[] = {
    {"Speech Window", on<&A::startSpeech>},
    {"Text Speech Window", on<&A::startSpeechText>},
    {"Stop Text Speech", on<&A::stopSpeechText>},
    kSeparator,
    {"Brain Switch Speech Windows", on<&A::startSpeechBS>},
    {"Close Brain Switch Speech Windows", on<&A::closeAllSpeechBS>},
    {"Sound Speech Windows", on<&A::startSpeechBSsound>},
    {"Close Sound Speech Windows", on<&A::closeAllSpeechBSsound>},
    {"Neurofeedback Speech Windows", on<&A::startEEGSpeech>},
    {"Close Neurofeedback Speech Windows", on<&A::closeAllEEGSpeech>},
};
constexpr MenuRow kOtherWindows[] = {
    {"Brain Note Window", on<&A::showSelectDrawWindow>},
    {"Brain-State Switch Panel", on<&A::showSelectBezierPath>},
    {"Export Recorded Data", on<&A::showSelectEasyExportBrainData>},
    {"Media Browser", on<&A::showSelectFilePanel>},
    {"Clipboard Viewer", on<&A::showSelectCLPanel>},
    {"Dot Window", on<&A::showSelectDotPanel>},
    {"Drawer Window", on<&A::showSelectDrawer>},
    kSeparator,
    {"Video Capture", on<&A::showAMVideo>},
    {"Video Mixer", on<&A::showVideoMixer>},
    {"Wave Mesh Scene", on<&A::showSelectAMnewave>},
    {"Letter Logo", on<&A::showSelectAMPirowlogo>},
    {"Tolva Brain", on<&A::showAMTolvaBrain>},
    kSeparator,
    {"Neurofeedback", on<&A::showEEGneurofeedbackWindow>},
    {"Threshold Training Set-up", on<&A::showAMEEGSpectrum>},
    {"Training Protocol Set-up", on<&A::showAMVesk>},
    {"Close Training Protocol Graph", on<&A::closeAMVesk>},
    kSeparator,
    {"About Window", on<&A::showAboutPanel>},
};
constexpr MenuRow kPhoneLink[] = {
    {"Phone Link Window", on<&A::showIphoneServer>},
    {"Phone Server Composition", on<&A::showPhoneServer>},
    {"Send Brain Rhythm to Phone", on<&A::sendBrainRhythmToIphone>, O::setsendBrainRhythmToIphoneMenuItem},
    {"Phone Auto Connection", on<&A::sendiPhoneAutoConnection>, O::setsendIphoneAutoConnectionMenuItem},
};
constexpr MenuRow kCloseWindows[] = {
    {"Close All Windows", on<&A::MenucloseAllWindowAction>},
    {"Close Analysis Windows", on<&A::closeAllBrainWindowAction>},
    {"Close Sound Windows and Instances", on<&A::MenucloseAllRerizEreriWindowAction>},
};

// The window commands; the stand-in list of open windows follows them (window_menu.h).
constexpr MenuRow kWindow[] = {
    {"Rawwave Window", on<&A::showAMRawwaveGraph>},
    {"Rawwave Window in Front", on<&A::showAMRawwaveGraphFront>},
    {"Bargraph Window", on<&A::showAM2DBarGarph>},
    {"Bargraph Window in Front", on<&A::showAM2DBarGarphFront>},
    {"Waterfall Window", on<&A::showAM2DSpectrum>},
    {"Waterfall Window in Front", on<&A::showAM2DSpectrumFront>},
    {"Waterfall Window in Stereo", on<&A::showAM2DSpectrumFrontStereo>},
    {"Front Window: Wave CH1 CH2", on<&A::showFrontWindowWave>},
    {"Front Window: Wave CH3 CH4", on<&A::showFrontWindowWave2>},
    {"Front Window: Bars CH1 CH2", on<&A::showFrontWindowWaveD>},
    {"Front Window: Mirrored Bars CH1 CH2", on<&A::showFrontWindowWaveE>},
    {"Front Window: Bars CH3 CH4", on<&A::showFrontWindowWaveD2>},
    {"Front Window: Mirrored Bars CH3 CH4", on<&A::showFrontWindowWaveE2>},
    {"Composition Graph: Butterfly", on<&A::startQCgraph8>},
    {"Composition Graph: Rings", on<&A::startQCgraph16>},
    {"Composition Graph: Lines", on<&A::startQCgraph32>},
    {"Composition Graph: Radar", on<&A::startQCgraphA>},
    {"Composition Graph: Heat Map", on<&A::startQCgraphB>},
    {"Composition Graph: Mirror", on<&A::startQCgraphC>},
    {"Composition Graph from File...", on<&A::startQCgraph64>},
    {.title = "3D Waterfall", .submenu = kWaterfall3D},
    {.title = "Stereo Eye Distance", .submenu = kEyeDistance},
    {.title = "More Front Windows", .submenu = kMoreFrontWindows},
    {.title = "More Composition Graphs", .submenu = kMoreCompositions},
    {.title = "Sound Windows", .submenu = kSoundWindows},
    {.title = "Speech", .submenu = kSpeech},
    {.title = "Other Windows", .submenu = kOtherWindows},
    {.title = "Phone Link", .submenu = kPhoneLink},
    {"Glidewave", on<&A::showAMGlidewave>},
    {.title = "Close", .submenu = kCloseWindows},
    {"URL Loader", on<&A::showURLLoader>},
};

constexpr MenuRow kHelpPages[] = {
    {"Index", on<&A::setOpenManual>},
    {"Installation", on<&A::setOpenManual1>},
    {"Start", on<&A::setOpenManual2>},
    {"Play MIDI", on<&A::setOpenManual3>},
    {"Menu", on<&A::setOpenManual4>},
    {"Preferences", on<&A::setOpenManual5>},
    {"Rawwave", on<&A::setOpenManual6>},
    {"Bar Graph", on<&A::setOpenManual7>},
    {"Waterfall", on<&A::setOpenManual8>},
    {"Brain-State Waterfall", on<&A::setOpenManual9>},
    {"Neurofeedback", on<&A::setOpenManual10>},
    {"New Brain Note", on<&A::setOpenManual11>},
    {"Phone Companion", on<&A::setOpenManual12>},
    {"Sound and Video", on<&A::setOpenManual13>},
    {"Brain-State Mixer", on<&A::setOpenManual14>},
    {"Phone Link", on<&A::setOpenManual15>},
    {"Sound Monitor", on<&A::setOpenManual16>},
    {"Glidewave", on<&A::setOpenManual17>},
    {"Level Notifications", on<&A::setOpenManual18>},
    {"Simple Peak MIDI", on<&A::setOpenManual19>},
    {"Front Rawwave", on<&A::setOpenManual20>},
    {"Brain Switch Inspector", on<&A::setOpenManual21>},
    {"Export", on<&A::setOpenManual22>},
    {"Composition Plug-in", on<&A::setOpenManual23>},
    {"Effect Plug-in", on<&A::setOpenManual24>},
    {"Max External", on<&A::setOpenManual25>},
    {"Scripting", on<&A::setOpenManual26>},
    {"Specification", on<&A::setOpenManual27>},
    {"Electrodes", on<&A::setOpenManual28>},
    {"Speed", on<&A::setOpenManual29>},
};
constexpr MenuRow kHelp[] = {
    {.title = "Manual", .submenu = kHelpPages},
    {"Scripting Dictionary", on<&A::setOpenApplescript>},
    {"If Help Isn't Working", on<&A::setIfHelpNotWork>},
    kSeparator,
    {"Update Information", on<&A::setOpenUpdateInfo>},
    {"Close Update Information", on<&A::setCloseUpdateInfoWindow>},
    {"Download...", on<&A::setOpenDownload>},
    {"Maker's Page", on<&A::setOpenTandor>},
};
constexpr MenuRow kSimplePlay[] = {
    {"Off", on<&A::setSimpleMIDIplayOFF>, O::setSimpleMIDIplayOFFMenuItem},
    {"Preset 1", on<&A::setSimpleMIDIplay1>, O::setSimpleMIDIplay1MenuItem},
    {"Preset 2", on<&A::setSimpleMIDIplay2>, O::setSimpleMIDIplay2MenuItem},
    {"Preset 3", on<&A::setSimpleMIDIplay3>, O::setSimpleMIDIplay3MenuItem},
    {"Preset 4", on<&A::setSimpleMIDIplay4>, O::setSimpleMIDIplay4MenuItem},
    {"Preset 5", on<&A::setSimpleMIDIplay5>, O::setSimpleMIDIplay5MenuItem},
    {"Preset 6", on<&A::setSimpleMIDIplay6>, O::setSimpleMIDIplay6MenuItem},
};
constexpr MenuRow kMIDI[] = {
    {"MIDI Out On", on<&A::setONMIDIout>},
    {"MIDI Out Off", on<&A::setOFFMIDIout>},
    {"Send Instruments", on<&A::setMIDIInstrument>},
    {"Time Stamps", on<&A::setMIDItimeStamp>, O::SetMIDItimeStampMenuItem},
    {.title = "Simple Play", .submenu = kSimplePlay},
};
constexpr MenuRow kSound[] = {
    {"Start All Sound Players", on<&A::setStartAllSound>},
    {"Stop All Sound Players", on<&A::setStopAllSound>},
    {"Reset Sound Bank", on<&A::setResetSoundBankIndex>},
    kSeparator,
    {"Start Xelosound A", on<&A::runRerizEreriA>},
    {"Start Xelosound B", on<&A::runRerizEreriB>},
    {"Start Xelosound C", on<&A::runRerizEreriC>},
    {"Quit Xelosound A", on<&A::QuitRerizEreriA>},
    {"Quit Xelosound B", on<&A::QuitRerizEreriB>},
    {"Quit Xelosound C", on<&A::QuitRerizEreriC>},
    kSeparator,
    {"New Movie Recording in the Player", on<&A::setOpenQuickTimePlayer>},
};

constexpr MenuRow kBrain1680[] = {
    {"Plain", on<&A::showAllBrain1680>},
    {"With Composition Graph", on<&A::showAllBrainQC1680>},
    {"With Sound Instances", on<&A::showAllBrain1Sound1680>},
    {"With Composition Graph and Sound Instances", on<&A::showAllBrain1SoundQC1680>},
};
constexpr MenuRow kBrain1920[] = {
    {"Plain", on<&A::showAllBrain1920>},
    {"With Composition Graph", on<&A::showAllBrainQC1920>},
    {"With Sound Instances", on<&A::showAllBrain1Sound1920>},
    {"With Composition Graph and Sound Instances", on<&A::showAllBrain1SoundQC1920>},
};
constexpr MenuRow kBrain1920B[] = {
    {"Plain", on<&A::showAllBrain1920B>},
    {"With Composition Graph", on<&A::showAllBrainQC1920B>},
    {"With Sound Instances", on<&A::showAllBrain1Sound1920B>},
    {"With Composition Graph and Sound Instances", on<&A::showAllBrain1SoundQC1920B>},
};
constexpr MenuRow kBrain2560[] = {
    {"Plain", on<&A::showAllBrain2560>},
    {"With Composition Graph", on<&A::showAllBrainQC2560>},
    {"With Sound Instances", on<&A::showAllBrain1Sound2560>},
    {"With Composition Graph and Sound Instances", on<&A::showAllBrain1SoundQC2560>},
};
constexpr MenuRow kLayout[] = {
    {"All Windows 1900", on<&A::showAll1900>},
    {"All Windows 1900 B", on<&A::showAll1900B>},
    {"All Windows 1600", on<&A::showAll1600>},
    {"All Windows 1440", on<&A::showAll1440>},
    {"All Windows 1280", on<&A::showAll1280>},
    {"All Windows 1280 B", on<&A::showAll1280B>},
    {"All Windows 1024", on<&A::showAll1024>},
    {"All Windows 1024 B", on<&A::showAll1024B>},
    kSeparator,
    {.title = "Brain Column 1680", .submenu = kBrain1680},
    {.title = "Brain Column 1920", .submenu = kBrain1920},
    {.title = "Brain Column 1920 B", .submenu = kBrain1920B},
    {.title = "Brain Column 2560", .submenu = kBrain2560},
};

constexpr MenuRow kAutoSavePeriod[] = {
    {"1 s", on<&A::setTimer01>},
    {"2 s", on<&A::setTimer02>},
    {"5 s", on<&A::setTimer05>},
    {"10 s", on<&A::setTimer10>, O::setTimer10MenuItem},
    {"20 s", on<&A::setTimer20>, O::setTimer20MenuItem},
    {"30 s", on<&A::setTimer30>, O::setTimer30MenuItem},
    {"60 s", on<&A::setTimer60>, O::setTimer60MenuItem},
    {"120 s", on<&A::setTimer120>, O::setTimer120MenuItem},
    {"180 s", on<&A::setTimer180>, O::setTimer180MenuItem},
    {"300 s", on<&A::setTimer300>, O::setTimer300MenuItem},
    {"600 s", on<&A::setTimer600>, O::setTimer600MenuItem},
};
constexpr MenuRow kCapture[] = {
    {"Grab Screen", on<&A::setGrabScreenAction>},
    {"Grab Selection", on<&A::setGrabSelectionAction>},
    {"Grab Window", on<&A::setGrabWindowAction>},
    {"Grab Timed Screen", on<&A::setGrabTimedScreenAction>},
    kSeparator,
    {"Copy Window", on<&A::setCopyWindowAction>},
    {"Copy Selection", on<&A::setCopySelectionAction>},
    {"Grab Sound On/Off", on<&A::setGrabSoundAction>},
    kSeparator,
    {"Save Grab Image", on<&A::setSaveGrabImageAction>},
    {"Print Grab Image", on<&A::setPrintGrabImageAction>},
    kSeparator,
    {"Auto-Save Screen Images", on<&A::setAutoScreenImage>, O::setAutoSaveScreenImageMenuItem},
    {"Auto-Save Selection Images", on<&A::setAutoSaveWindowImage>, O::setAutoSaveSelectionImageMenuItem},
    {"Pause Auto-Save", on<&A::setTimerPause>, O::setPauseAutoSaveMenuItem},
    {"Stop Auto-Save", on<&A::setTimerStop>, O::setStopAutoSaveMenuItem},
    {.title = "Auto-Save Period", .submenu = kAutoSavePeriod},
    kSeparator,
    {"FreeSnap Window Image", on<&A::setPrintWindowImage>},
};

constexpr MenuTable kMenus[] = {
    {"Xelo", kXelo},
    {"File", kFile},
    {"Transport", kTransport},
    {"Recording", kRecording},
    {"Buffer", kBuffer},
    {"Port", kPort},
    {"Brain Note", kBrainNote},
    {"Test Signal", kTestSignal},
    {"Preferences", kPreferences},
    {"Window", kWindow},
    {"Capture", kCapture},
    {"Layout", kLayout},
    {"MIDI", kMIDI},
    {"Sound", kSound},
    {"Help", kHelp},
};

// [dialogs] --------------------------------------------------------------------------------

struct TimeDialog {
    std::unique_ptr<platform::Window> window;
    platform::TextField *hours = nullptr, *minutes = nullptr, *seconds = nullptr;
};

// A small window of three time fields (hours, minutes, seconds) with OK and Cancel.
TimeDialog makeTimeDialog(AMAppController& owner, const char* title, const char* prompt,
                          void (AMAppController::*ok)(platform::Control*),
                          void (AMAppController::*cancel)(platform::Control*)) {
    using platform::NSMakeRect;
    TimeDialog d;
    d.window =
        std::make_unique<platform::Window>(NSMakeRect(0, 0, 300, 150), platform::NSTitledWindowMask, title);
    d.window->center();
    platform::View& v = d.window->contentView();
    v.addSubview(platform::TextField::label(NSMakeRect(20, 110, 260, 20), prompt));
    auto field = [&](const char* identifier, double x, const char* unit) {
        auto* f = v.add<platform::TextField>(NSMakeRect(x, 76, 44, 22), "0", true);
        f->setIdentifier(identifier);
        v.addSubview(platform::TextField::label(NSMakeRect(x + 46, 76, 40, 22), unit));
        return f;
    };
    d.hours = field("hours", 20, "h");
    d.minutes = field("minutes", 110, "min");
    d.seconds = field("seconds", 200, "s");
    auto* cancelButton = v.add<platform::Button>(NSMakeRect(100, 20, 90, 28), "Cancel");
    cancelButton->setIdentifier("cancel");
    cancelButton->setAction(&owner, cancel);
    auto* okButton = v.add<platform::Button>(NSMakeRect(196, 20, 90, 28), "OK");
    okButton->setIdentifier("ok");
    okButton->setKeyEquivalent("\r");
    okButton->setAction(&owner, ok);
    return d;
}

// The backup-path sheet: the folder of the backup files, a browse button and OK.
struct BackupPathSheet {
    std::unique_ptr<platform::Window> window;
    platform::TextField* path = nullptr;
    platform::Button* ok = nullptr;
};

BackupPathSheet makeBackupPathSheet(AMAppController& owner) {
    using platform::NSMakeRect;
    BackupPathSheet d;
    d.window = std::make_unique<platform::Window>(NSMakeRect(0, 0, 460, 140), platform::NSTitledWindowMask,
                                                  "Backup Folder");
    d.window->center();
    platform::View& v = d.window->contentView();
    v.addSubview(
        platform::TextField::label(NSMakeRect(20, 100, 420, 20), "Folder of the brain data backup files:"));
    d.path = v.add<platform::TextField>(NSMakeRect(20, 60, 320, 22), "", true);
    d.path->setIdentifier("BackupPathText");
    auto* browse = v.add<platform::Button>(NSMakeRect(350, 57, 90, 28), "Browse...");
    browse->setIdentifier("browse");
    browse->setAction(&owner, &AMAppController::browseBackupFile);
    d.ok = v.add<platform::Button>(NSMakeRect(350, 16, 90, 28), "OK");
    d.ok->setIdentifier("setOKBackupPathText");
    d.ok->setKeyEquivalent("\r");
    d.ok->setAction(&owner, &AMAppController::setOKBackupPathTextAction);
    return d;
}

// [build] ----------------------------------------------------------------------------------

struct MainMenuInterface {
    AMAppController controller;
    TimeDialog goToTime, bufferLength;
    BackupPathSheet backupPath;
    bool made = false;
};

// Never released (the menu instance lives as long as the program), so nothing of it is
// torn down after the application's window list at exit.
MainMenuInterface& interface() {
    static MainMenuInterface& i = *new MainMenuInterface;
    return i;
}

void addRows(platform::Menu& menu, std::span<const MenuRow> rows, AMAppController& target, int tag) {
    for (const MenuRow& row : rows) {
        if (!row.title) {
            menu.addSeparator();
            continue;
        }
        if (!shellEdition().keepsMenuItem(row.title)) continue;
        platform::MenuItem* item = nullptr;
        if (!row.submenu.empty()) {
            platform::Menu* sub = menu.addSubmenu(shellEdition().menuTitle(row.title));
            addRows(*sub, row.submenu, target, tag);
            item = sub->supermenuItem();
        } else {
            const MenuCommand command = row.command;
            item = menu.addItem(
                shellEdition().menuTitle(row.title),
                [command, &target](platform::Control* sender) { command(target, sender); },
                row.key ? row.key : "");
            if (row.outlet != MenuOutlet::none) target.setMenuItem(row.outlet, item);
        }
        if (item) item->setTag(tag);
    }
}

// The instance's outlets let go of the bar's items before the items go.
void forgetMenuItems(AMAppController& c) {
    for (size_t i = 0; i < kMenuOutletCount; ++i) c.setMenuItem(static_cast<MenuOutlet>(i), nullptr);
}

void buildMainMenu() {
    MainMenuInterface& i = interface();
    AMAppController& c = i.controller;
    if (!i.made) {
        i.made = true;
        // The first init of the process: this instance alone observes the notifications.
        c.init();
        i.goToTime = makeTimeDialog(c, "Go to Time Point",
                                    "Go to the time point:", &AMAppController::selectsetOKGoToTimePoint,
                                    &AMAppController::selectsetCancelGoToTimePoint);
        i.bufferLength = makeTimeDialog(c, "Buffer Length",
                                        "Record buffer length:", &AMAppController::selectsetOKSetMaxBuffer,
                                        &AMAppController::selectsetCancelSetMaxBuffer);
        c.GoToTimePointWindow = i.goToTime.window.get();
        c.GoToTimePointHHField = i.goToTime.hours;
        c.GoToTimePointMMField = i.goToTime.minutes;
        c.GoToTimePointSSField = i.goToTime.seconds;
        c.SetMaxBufferWindow = i.bufferLength.window.get();
        c.SetMaxBufferHHField = i.bufferLength.hours;
        c.SetMaxBufferMMField = i.bufferLength.minutes;
        c.SetMaxBufferSSField = i.bufferLength.seconds;
        i.backupPath = makeBackupPathSheet(c);
        c.BackupPathWindow = i.backupPath.window.get();
        c.BackupPathText = i.backupPath.path;
        c.setOKBackupPathText = i.backupPath.ok;
        // The document reader clears the length ticks through the menu instance.
        documentHooks().offAllMaxTime = [&c] { c.offAllMaxTime(); };
        // The level publisher ticks Distribute ON or OFF through it too.
        levelWindowHooks().tickMenu = [&c](int on) {
            c.tickRadio(on ? MenuOutlet::setDistributeONMenuItem : MenuOutlet::setDistributeOFFMenuItem);
        };
    }
    platform::Menu& bar = platform::Application::shared().mainMenu();
    forgetMenuItems(c);
    bar.removeAllItems();
    // An application reset empties the bar too: the outlets let its items go first.
    platform::setMainMenuClearedAction([] {
        if (AMAppController* m = menuInstance()) forgetMenuItems(*m);
    });
    for (const MenuTable& t : kMenus) addMainMenuTable(bar, t.title);
    // The interface's initial ticks: the length the buffers start with, the test signals'
    // first choices.
    c.tickRadio(MenuOutlet::setMaxTime1hMenuItem);
    c.tickRadio(MenuOutlet::setPhase0MenuItem);
    c.tickRadio(DataSwap.load() != 0 ? MenuOutlet::setDataSwapONMenuItem
                                     : MenuOutlet::setDataSwapOFFMenuItem);
    // The auto-save intervals the input stream runs with, when they are items of the menu.
    auto tickMinutes = [&c](MenuRadioGroup family, int minutes) {
        for (int i = 0; i < 8; ++i)
            if (menu_groups::kAutoSaveMinutes[i] == minutes)
                c.tickRadio(static_cast<MenuOutlet>(static_cast<int>(family.first) + i));
    };
    tickMinutes(menu_groups::kAutoSaveData, timeMX.load());
    tickMinutes(menu_groups::kAutoSavePreSet, timeMXPreSet.load());
    c.tickRadio(MenuOutlet::setSoundPhase0MenuItem);
    c.tickRadio(PublishAllX.load() != 0 ? MenuOutlet::setDistributeONMenuItem
                                        : MenuOutlet::setDistributeOFFMenuItem);
}

}  // namespace

std::span<const MenuTable> mainMenuTables() { return kMenus; }

AMAppController* menuInstance() { return interface().made ? &interface().controller : nullptr; }

void showProgramStarting(const std::string& program, bool starting) {
    struct Starter {
        std::string_view program, menu, item;
    };
    static constexpr Starter kStarters[] = {
        {"XelosoundA", "Sound", "Start Xelosound A"},
        {"XelosoundB", "Sound", "Start Xelosound B"},
        {"XelosoundC", "Sound", "Start Xelosound C"},
        {"Glidewave", "Window", "Glidewave"},
    };
    for (const Starter& s : kStarters) {
        if (s.program != program) continue;
        platform::MenuItem* menu = platform::Application::shared().mainMenu().itemWithTitle(s.menu);
        if (!menu || !menu->submenu()) return;
        const std::string plain(s.item);
        const std::string marked = plain + kStartingMark;
        platform::MenuItem* item = menu->submenu()->itemWithTitle(starting ? plain : marked);
        if (!item) return;
        item->setTitle(starting ? marked : plain);
        item->setEnabled(!starting);
    }
}

platform::Menu* addMainMenuTable(platform::Menu& bar, const char* title) {
    for (const MenuTable& t : kMenus) {
        if (std::string_view(t.title) != title) continue;
        platform::Menu* menu = bar.addSubmenu(shellEdition().menuTitle(t.title));
        const bool windows = std::string_view(t.title) == "Window";
        addRows(*menu, t.rows, interface().controller, windows ? kWindowCommandTag : 0);
        if (windows) menu->addSeparator();
        if (platform::MenuItem* recent = menu->itemWithTitle("Open Recent"); recent && recent->submenu())
            followRecentDocuments(*recent->submenu());
        // Close Front Window is there to choose while a round front window is open.
        if (platform::MenuItem* front = menu->itemWithTitle("More Front Windows"); front && front->submenu())
            front->submenu()->needsUpdate = [](platform::Menu& m) {
                if (platform::MenuItem* close = m.itemWithTitle("Close Front Window"))
                    close->setEnabled(!openFrontControllers(FrontKind::Brain).empty());
            };
        return menu;
    }
    return nullptr;
}

void registerMainMenuInterface() {
    platform::InterfaceRegistry::shared().add("MainMenu", [] { buildMainMenu(); });
}

void unloadMainMenu() {
    if (AMAppController* c = menuInstance()) forgetMenuItems(*c);
    platform::Application::shared().mainMenu().removeAllItems();
}

void loadMainMenu() {
    if (!platform::InterfaceRegistry::shared().contains("MainMenu")) registerMainMenuInterface();
    platform::loadNibNamed("MainMenu");
}
