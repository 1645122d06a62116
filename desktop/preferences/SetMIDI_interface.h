#pragma once
// The interfaces of the two MIDI panes: windows of the MIDI generators with their
// controls, shown in tabs 7 and 8 of the Preferences window. Main thread only.
#include <functional>
#include <memory>

class SetMIDI;
class SetMIDIband;

// A brain-peak MIDI window, loaded (its view still held in `view`); `setTheWindow`
// switches the Preferences window that shows it between its compact and full frames.
std::shared_ptr<SetMIDI> buildSetMIDIPane(std::function<void(int)> setTheWindow);
// Registers the interface "SetMIDI" (owner: the pane's SubViewController).
void registerSetMIDIInterface();
// A band MIDI window, loaded (its view still held in `view`).
std::shared_ptr<SetMIDIband> buildSetMIDIbandPane();
// Registers the interface "SetMIDIband" (owner: the pane's SubViewController).
void registerSetMIDIbandInterface();
