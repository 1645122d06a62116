#pragma once
// The 2D display's pacing positions (the transport resets them when the position jumps).
#include <atomic>

extern std::atomic<int> tploopAA;  // `ploop` when the 2D display last took a record-mode row
extern std::atomic<int> ploopZZZ;  // position at the last speed change of the 2D or 3D display
