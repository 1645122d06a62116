#pragma once
// "Xelo4SoundRawDisplay" (12 rows) and "Xelo4SoundBarDisplay" (8 rows): per sound raw-wave or
// bar-graph window number 0..11 its frame (whole points), the raw wave's scales and the two
// popup choices and the view mode. While no window of the kind is open every number is
// written with fixed texts; files older than version 40956 restore the choices as 0.
// Main thread only.
#include <optional>
#include <string>

#include "desktop/settings/settings_group.h"

namespace settings {
constexpr int kSoundRawRows = 12;
constexpr int kSoundBarRows = 8;
constexpr int kSoundDisplaySetups = 12;
const Group& soundRawDisplayGroup();  // "Xelo4SoundRawDisplay"
const Group& soundBarDisplayGroup();  // "Xelo4SoundBarDisplay"
}  // namespace settings

std::optional<std::string> getXelo4SoundRawDisplay(int row, int setup);
std::optional<std::string> getXelo4SoundBarDisplay(int row, int setup);
void putXelo4SoundRawDisplay(const platform::PlistValue& document, int version);
void putXelo4SoundBarDisplay(const platform::PlistValue& document, int version);
void putXelo4SoundRawDisplay();
void putXelo4SoundBarDisplay();
