#pragma once
// "Xelo4Sound": the sound players' per-slot arrays (rows 1..30, a label and the eleven
// entries), their ten file lists (rows 31..40, a label and 128 paths) and the two block
// counters (rows 41, 42), 1,666 elements in all. Main thread only.
#include <optional>
#include <string>

#include "desktop/settings/settings_group.h"
#include "platform/foundation/plist.h"

namespace settings {

constexpr int kSoundGroupRows = 43;
const Group& soundPlayerGroup();

}  // namespace settings

std::optional<std::string> getXelo4Sound(int row, int setup);
void putXelo4Sound(const platform::PlistValue& document, int version);
// The same decoder on `doc`.
void putXelo4Sound();
