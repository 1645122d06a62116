#pragma once
// Process-wide state of the brain-state switch panel that other windows read. Main thread.

// 1 while the switch panel's window is open (it then runs the brain-state step itself).
extern int ShowWindowBSmixer;
// Posted by the panel after each of its steps and when a level slider changes.
inline constexpr const char* didchangeupdateDataStorageHMNotification =
    "didchangeupdateDataStorageHMNotification";

// The brain-note window clears the first and sets the second when it becomes the main
// window; the panel then redraws from the window's page.
extern int thisIsMainWindow;
extern unsigned char needsUpdateX;
