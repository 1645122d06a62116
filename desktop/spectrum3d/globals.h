#pragma once
// Process-wide values of the 3D spectrum display.
#include <atomic>

// 1 selects the 64-band display mode (512-point spectra folded into 64 bands); the
// analysis pane's size setter clears it for every size but 512.
extern std::atomic<int> fftp512Band;
