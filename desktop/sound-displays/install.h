#pragma once
// Puts the sound bar-graph, raw-wave and composition-graph windows in place: their interface builders, the
// document hooks of their kinds (pending frames, view choices), the round sound window's
// drawing through the shared views and the shared views' background channels. Main thread;
// the shell runs it once at start-up.
void installSoundDisplays();
// The builders of "AMRawwaveSoundGraph" and "AM2DBarGraphSound".
void registerSoundGraphInterfaces();
// The launch step of the shared views "AM2DBarGraphSoundView" and "AMRawwaveGraphSoundView";
// false for another name.
bool initSoundDisplay(const char* view);
