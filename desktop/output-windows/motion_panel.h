#pragma once
// The motion-command rule panel "VUdedadazeve": per rule BS0..BS8 of the chosen channel
// its switch, text, number, condition and else switch; the master switch, line endings,
// period and channel; the plain and T motion buttons; the status scene beside them.
// Each load makes a new controller (its rules are the process-wide ones); closing the
// window lets the controller go. Main thread only.
#include <cstddef>

class VUdedadazeveAppController;

// Item titles of the period pop-ups (index = period index of the motion-rule thread) and
// of the condition pop-ups (index = condition code).
extern const char* const kMotionPeriodTitles[10];
extern const char* const kMotionConditionTitles[22];
extern const char* const kPaneConditionTitles[11];

// Registers the interface "VUdedadazeve" and the port pane's serial-output half.
void installMotionPanel();
// Fills the port pane's serial-output half hooks (desktop/output-windows/SetPortView_output.cpp).
void installPortPaneOutput();

// The panels open now, oldest first.
size_t openMotionPanelCount();
VUdedadazeveAppController* motionPanel(size_t index);
