#pragma once
// True while the transport is paused or a document is being saved or opened: the
// MIDI engines then send their shut-down once and stay silent. Any thread.
bool midiTransportHeld();
// True while the send ticks stay silent: midiTransportHeld() in the main build; in an
// edition that sends through a pause, only while a document is being saved or opened.
bool midiSendHeld();
