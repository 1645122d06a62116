#pragma once
// Calls the generators make into the application controller, which lives in the
// shell. The shell installs them; until then they do nothing. Main thread.
#include <functional>

struct MIDIShellHooks {
    std::function<void(int)> showPanelMIDIX;  // Preferences window on the brain-peak MIDI tab
    std::function<void(int)> showPanelX;      // Preferences window on a tab (8: band MIDI)
};

MIDIShellHooks& midiShellHooks();
