#pragma once
// Process-wide values owned by document persistence, with their values at program start.
#include <atomic>

// 1 while a document or preference file is written: no acquisition port is read or written.
extern std::atomic<int> setNoPortAccess;
// 1 while a document is being written / read; the MIDI generators and the display
// timers skip their work meanwhile.
extern std::atomic<int> startToSaveData;
extern std::atomic<int> startToOpenData;
