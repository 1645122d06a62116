#pragma once
// Process-wide state of the neurofeedback windows that documents use. Main thread only.
extern int openEEGneurofeedbackWindow;  // 1 while the neurofeedback window is open
