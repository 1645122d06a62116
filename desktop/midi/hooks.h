#pragma once
// Calls the generators make into the layers that use them: the application controller,
// which lives in the shell and installs its hooks, and the phone link, which installs its
// own (desktop/network/globals.cpp). Until then they do nothing. Main thread.
#include <functional>

struct MIDIShellHooks {
    std::function<void(int)> showPanelMIDIX;  // Preferences window on the brain-peak MIDI tab
    std::function<void(int)> showPanelX;      // Preferences window on a tab (8: band MIDI)
    // Whether the phone link takes the band levels now (its send switch on, in band-level
    // mode): with no band window open the display tick then posts them to it. Empty: no.
    std::function<bool()> phoneTakesBandLevels;
};

MIDIShellHooks& midiShellHooks();
