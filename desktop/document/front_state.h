#pragma once
// The front windows' display gain as brain notes carry it, per slot. Entries 0 and 1 are
// written together by a gain slider: entry 1 is the gain every front window draws with,
// entry 0 the one a reopened window shows. Main thread only.
extern float RawDisplayGain[16];
extern float RawRerizEreriDisplayGain[16];
