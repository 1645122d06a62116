#pragma once
// Calls the acquisition decoders make into subsystems built around them: the application
// shell, the transport panel, the port set-up pane and the analysis engine. Each owner installs its hooks at
// start-up, before the reader thread starts (they are read without a lock); an empty
// hook does nothing (an empty getLengthofTime leaves the play head where it is).
//
// Threads: the transport and port-pane hooks are called on the thread that decodes (the
// device reader thread, or the main thread for Bluetooth packets). The shell's recording
// hooks are handed to the main run loop, in order, because they save documents, script
// the movie recorder and may take seconds; the reader never waits for them.
// A hook must not re-size the record buffers while it runs on the decoding thread.
#include <functional>

struct AcquisitionHooks {
    // Application shell.
    std::function<void()> StopRecord2VideoandBrainwave;
    // The buffer end of a loop recording that is saved loop by loop. Acquisition is held
    // off (acquisition::Hold) and the position stays at the end, so the finished loop is
    // saved as it stood; the bytes read after the loop's last record wait. The shell saves
    // the loop, moves to the start, counts the loop, starts the next recording and then
    // calls `done`, which lets acquisition go on with the waiting bytes.
    std::function<void(std::function<void()> done)> nextLoopRecording;
    // Asks the shell's transfer thread to run putToData() (reader thread, must not block).
    std::function<void(int)> doSomethingSlow;

    // Transport panel.
    std::function<void()> gotoStartWhenLoopmodeAndEnd;
    std::function<int()> getLengthofTime;   // play head from the playback clock, in samples
    std::function<void(int)> setPause;      // toggles the transport pause and its buttons
    std::function<void(int)> autoReONport;  // reopen acquisition port 1 automatically

    // Alert panels: shows a modal alert with a default and a second button; returns when
    // it is answered. Called on the main run loop. Empty: nothing is shown.
    std::function<int(const char* title, const char* message, const char* otherButton)> runAlert;

    // Port set-up pane.
    std::function<void(int)> setoffSerialX;  // close acquisition port 1

    // Analysis engine: builds its tables for the current transform size and window (the
    // first call makes the engine, which starts its tick). Called by initbitrevAndFFT, on
    // the thread that lists the ports.
    std::function<void()> initFFT;
};

// The process-wide hooks. Install before the reader thread starts; tests reset them.
AcquisitionHooks& acquisitionHooks();
