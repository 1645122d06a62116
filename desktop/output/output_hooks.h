#pragma once
// Connects the outputs to the acquisition side: the input stream's worker threads run the
// level publisher, the two rule engines and the reply readers, its one-shot thread registers
// the program's own level observer, and the port 1 route may reach the device port.
// Main thread, once, before the input stream starts its threads.
void installOutputHooks();

// Registers the outputs' observers of the in-process notifications: "setOptionPort1Notification"
// .. "setOptionPort3Notification" and "setOptionModeNotification" (port pane buttons),
// "setDistributeONXNotification", "setDistributeOFFXNotification" and
// "setShowPulviNotifications" (menu items). Main thread, once.
void installOutputObservers();

// The output defaults of the controller's first start, unless output settings were
// already read from a file (openfromFileOutputPortX): output off, format 3, rhythm format 1,
// port defaults, no pause, every rule at its default, the publisher's flags and memory cleared.
void applyOutputDefaultsAtLaunch();
