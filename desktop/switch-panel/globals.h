#pragma once
// Process-wide state of the brain-state switch panel that other windows read. Main thread.

// 1 while the switch panel's window is open (it then runs the brain-state step itself).
extern int ShowWindowBSmixer;
// Posted by the panel after each of its steps and when a level slider changes.
inline constexpr const char* didchangeupdateDataStorageHMNotification =
    "didchangeupdateDataStorageHMNotification";
