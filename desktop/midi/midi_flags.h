#pragma once
// True while the transport is paused or a document is being saved or opened: the
// MIDI engines then send their shut-down once and stay silent. Any thread.
bool midiTransportHeld();
