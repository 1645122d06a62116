#include "desktop/midi/midi_flags.h"

#include "desktop/acquisition/globals.h"
#include "desktop/midi/midi_edition.h"

namespace {
bool documentHeld() {
    return startToSaveData.load(std::memory_order_relaxed) != 0 ||
           startToOpenData.load(std::memory_order_relaxed) != 0;
}
}  // namespace

bool midiTransportHeld() { return documentHeld() || setPauseX.load(std::memory_order_relaxed) != 0; }

bool midiSendHeld() { return midiEdition().pauseHoldsSending ? midiTransportHeld() : documentHeld(); }
