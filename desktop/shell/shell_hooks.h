#pragma once
// What the launch and the application controller ask of subsystems that fill them in as
// they come into being: the port pane, the shared display views, the sound players, the
// motion rules, the editor's panels, the window commands, the recording commands and the
// document registry the program's own scripts address. Each starts as the least that
// keeps the program running. Main thread only, unless a hook says otherwise.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/script/script_forms.h"

struct ShellHooks {
    // Called with each step name of the start-up sequence, the launch and the termination
    // as it runs (tests compare the trace). Empty: nothing.
    std::function<void(const char* step)> trace;

    // Start-up steps of later subsystems.
    std::function<void()> initPortPane;                 // -[SetPortView init] on the shared pane
    std::function<void(const char* view)> initDisplay;  // initDisplay on the named shared view
    std::function<void()> initSoundNSStr;               // -[AMSoundController initSoundNSStr]
    std::function<void()> initSL;                       // -[VUdedadazeveAppController initSL]

    // Window commands.
    std::function<void(int)> showAMRawwaveGraph;  // one raw-wave window
    std::function<void(int tab)> showPanelMIDIX;  // Preferences on the brain-peak MIDI tab
    std::function<void(int tab)> showPanelX;      // Preferences on a tab
    std::function<void()> showAboutPanel;
    // The input event monitor window (the video mixer opens it first); answers 1 until the
    // monitor exists.
    std::function<int()> DomainEventMonitor;
    // The sound players' sound bank back to its first entry.
    std::function<void()> ResetSoundBankIndex;
    // Closes the training-protocol graph window (the neurofeedback windows fill it in).
    std::function<void()> closeProtocolGraph;

    // Editor panels (the delegate's menu actions).
    std::function<void()> showToolPalette, showInspectorPanel, showGridPanel, selectArrowTool;

    // Handlers of the menu instance's notifications that belong to other commands.
    std::function<void()> DistributeONMenuItemXQ, DistributeOFFMenuItemXQ;

    // The document registry the program's own scripts address. By default the document
    // subsystem's open brain notes (DocumentRegistry).
    struct Documents {
        std::function<std::vector<std::string>()> names;  // front to back
        std::function<int(size_t index)> close;           // 0-based
        std::function<int(const std::string& name, bool atBeginning)> make;
        std::function<int(size_t index)> save;
    } documents;

    // Commands of the brain notes' object model (boxes and other graphics); a value the
    // command gives, or the message it fails with, goes to `result`. The Return key for a
    // save sheet.
    std::function<int(const platform::script::SelfCommand&, std::string& result)> boxCommand;
    std::function<int()> keystrokeReturn;

    // Any thread: asks the program to end (the quit command); the run loop ends and the
    // termination runs on the main thread.
    std::function<void()> terminate;
};

// A save the user agreed to before a command's scripts replace the front brain note, so
// that a cancel could still leave every note as it was: the next scripted save goes to
// `file` when it saves a note that has no file yet, and asks nothing again. Main thread only.
struct AgreedSave {
    std::optional<std::string> file;
    bool leavesOutAgreed = false;  // the play-position question was answered (or need not be)
};
// While one lives, the next scripted save takes its agreement; gone, saves ask as usual.
class ScopedAgreedSave {
  public:
    explicit ScopedAgreedSave(AgreedSave agreed);
    ~ScopedAgreedSave();
    ScopedAgreedSave(const ScopedAgreedSave&) = delete;
    ScopedAgreedSave& operator=(const ScopedAgreedSave&) = delete;
};

ShellHooks& shellHooks();
// Back to the defaults (tests).
void resetShellHooks();
