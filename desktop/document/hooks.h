#pragma once
// What the document subsystem asks of its neighbours (transport panel, port pane, shell,
// window controllers, MIDI generators, panes). The shell fills these in as those parts come
// into being; each starts as a harmless default, so documents save and open without them.
// Main thread only.
#include <functional>
#include <string>

#include "desktop/document/window_frame.h"

class Xelo4DrawDocument;

enum class WindowKind {
    CompositionGraph,       // AMGraphAppController
    Preferences,            // WindowController
    Rawwave,                // AMRawwaveGraphController
    Bargraph,               // AM2DBarGraphController
    Spectrum2D,             // AM2DSpectrumAppController
    Spectrum3D,             // AM3DSpectrumAppController
    SoundCompositionGraph,  // AMGraphSoundAppController
    SoundRawwave,           // AMRawwaveGraphSoundController
    SoundBargraph,          // AM2DBarGraphSoundController
    SoundWaterfall,         // AM2DSpectrumSoundAppController
    RoundBrain,             // AMRoundCustomView
    RoundRerizEreri,        // AMRoundRerizEreriCustomView
};

struct DocumentHooks {
    // Transport panel.
    std::function<std::string()> getdataTimeTextStr = [] { return std::string(); };
    std::function<std::string()> getcurrentTimePointTextStrX = [] { return std::string(" 00:00:00.000"); };
    std::function<std::string()> getdataTimeTextStrX = [] { return std::string(); };
    std::function<std::string()> gettotalchannelnumberTextStr;  // default: DeviceConfig + 1
    std::function<void()> setCalendarDate = [] {};
    std::function<void()> needupdatePloop = [] {};
    std::function<void(int)> setPlay = [](int) {};
    std::function<void(int)> setRec = [](int) {};
    std::function<void(int)> setGotoBeginning = [](int) {};
    std::function<void(int)> StartToSave = [](int) {};

    // Port pane.
    std::function<void(int)> setonSerialX = [](int) {};
    std::function<void(int)> setonSerialOutX = [](int) {};
    std::function<void()> setAutoPortON = [] {};
    std::function<void()> setMaxTime = [] {};

    // Shell.
    std::function<void()> initAPstart = [] {};
    std::function<void()> offAllMaxTime = [] {};
    std::function<int()> showNoPortWarning = [] { return 0; };
    std::function<int()> showWarning = [] { return 0; };
    std::function<void(const std::string& title, const std::string& message)> showAlert =
        [](const std::string&, const std::string&) {};
    std::function<void()> closeAllWindow = [] {};
    std::function<void()> PlayVideoandBrainwave = [] {};
    std::function<void(int kind)> showGraphWindow = [](int) {};  // 1 raw wave .. 4 3D spectrum
    std::function<int(const std::string& script)> SimpleRunAppleScript = [](const std::string&) { return 0; };
    // Loads an interface file by name with the document as owner; false when it cannot
    // (the caller logs). By default the interface registry's builders.
    std::function<bool(const std::string& name, Xelo4DrawDocument& owner)> loadInterface;

    // Window controllers.
    std::function<void(WindowKind, const WindowFrame&)> setWframe = [](WindowKind, const WindowFrame&) {};
    std::function<void(WindowKind, int mode)> drawRectWindowMode = [](WindowKind, int) {};
    std::function<int(WindowKind)> getViewMode = [](WindowKind) { return 0; };
    std::function<void(WindowKind, int)> setViewMode = [](WindowKind, int) {};
    std::function<void(float)> setWindowAlphaValue = [](float) {};  // movie controller

    // Re-apply steps after a settings group was read.
    std::function<void()> setWindowSetup = [] {};  // analysis pane
    std::function<void()> setAllText = [] {};      // internet pane
    std::function<void()> reloadSW = [] {};        // brain-state switch panel
    std::function<void()> reloadSoundSW = [] {};   // sound brain-state editor
    std::function<void()> initSoundNSStr = [] {};  // sound players' texts
    std::function<void()> initPositionZ = [] {};   // 2D spectrum history
    std::function<void()> initPosition = [] {};    // brain-state histories

    // MIDI generators.
    std::function<bool()> peakMIDIOpened = [] { return false; };
    std::function<bool()> bandMIDIOpened = [] { return false; };
    // Opens the brain-peak generator (init, reset, opened mark, names); with
    // setBandOutputPort also the band generator's output port.
    std::function<void(bool setBandOutputPort)> openPeakGenerator = [](bool) {};
    std::function<void(bool portSetup)> afterPeakGroup = [](bool) {};
    // Opens the band generator; the full set-up only when the peak generator is not open.
    std::function<void(bool peakOpened)> openBandGenerator = [](bool) {};
    std::function<void(bool portSetup)> afterBandGroup = [](bool) {};

    // Runs a command of the application controller by name: its window openers, the
    // sound speech windows' openers and closers ("startSpeechBSsound",
    // "closeAllSpeechBSsound") and the close of the sound windows ("closeSoundWindows");
    // false for a name it does not know or a window that failed to load.
    std::function<bool(const std::string& command)> runAppCommand = [](const std::string&) { return false; };

    // The main thread's pauses between reopened windows.
    std::function<void(double seconds)> sleep;

    // Folders: the mapped "~/Library/Preferences" and "/Users/Shared/XeloBackups".
    std::function<std::string()> preferencesFolder;
    std::function<std::string()> backupsFolder;
};

DocumentHooks& documentHooks();
// Back to the defaults (tests).
void resetDocumentHooks();
