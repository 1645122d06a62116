#pragma once
// The hand-off of the sound windows (globals.h, Sound input) between their two writers,
// the input tap on the audio thread and the test sine on the main thread, and their
// readers on the main thread.
//
// A writer holds the claim while it writes; a writer that finds the claim taken writes
// nothing this time (it never waits). The input tap then writes a group of arrays only
// while that group's flag is 0 (its reader has copied the last window), so no reader is
// copying while it writes. The test sine runs on the readers' own thread, so it may
// rewrite a window whose flag is still 1.
#include <atomic>

namespace soundhandoff {

// Any thread. True when the caller now holds the claim.
bool claim();
// The holder of the claim.
void release();

}  // namespace soundhandoff
