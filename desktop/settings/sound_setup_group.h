#pragma once
// "Xelo4SoundSetup": the sound analysis settings of the sound settings window (rows 1..22)
// and the sound monitor's devices, play state, set-up flag and output switch (rows 23..27),
// one element a row. The decoder only stores; the readers then reopen the sound monitor,
// which applies rows 23..27. Main thread only.
#include <optional>
#include <string>

#include "desktop/settings/settings_group.h"
#include "platform/foundation/plist.h"

namespace settings {

constexpr int kSoundSetupRows = 28;
const Group& soundSetupGroup();

}  // namespace settings

std::optional<std::string> getXelo4SoundSetup(int row);
// A row whose value no list of the sound analysis offers (the bin count, the FFT size,
// the FFT list entry, the gain step) keeps the current value and logs one line.
void putXelo4SoundSetup(const platform::PlistValue& document, int version);
// The same decoder on `doc`.
void putXelo4SoundSetup();
