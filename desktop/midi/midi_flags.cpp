#include "desktop/midi/midi_flags.h"

#include "desktop/acquisition/globals.h"

bool midiTransportHeld() {
    return startToSaveData.load(std::memory_order_relaxed) != 0 ||
           startToOpenData.load(std::memory_order_relaxed) != 0 ||
           setPauseX.load(std::memory_order_relaxed) != 0;
}
