#pragma once
// "Xelo4SoundRawDisplay" (12 rows) and "Xelo4SoundBarDisplay" (8 rows): per sound raw-wave or
// bar-graph window number 0..11 its frame (whole points), the raw wave's scales and the two
// popup choices and the view mode; files older than version 40956 restore the choices as 0.
// "XeloSoundQCDisplay" (11 rows): per sound composition-graph window number its frame, line
// mode, three display choices, top-side switch and composition number (the readers skip the
// group in files older than 50023). While no window of the kind is open every number is
// written with fixed texts. Main thread only.
#include <optional>
#include <string>

#include "desktop/settings/settings_group.h"

namespace settings {
constexpr int kSoundRawRows = 12;
constexpr int kSoundBarRows = 8;
constexpr int kSoundQCRows = 11;
constexpr int kSoundDisplaySetups = 12;
const Group& soundRawDisplayGroup();  // "Xelo4SoundRawDisplay"
const Group& soundBarDisplayGroup();  // "Xelo4SoundBarDisplay"
const Group& soundQCDisplayGroup();   // "XeloSoundQCDisplay"
}  // namespace settings

std::optional<std::string> getXelo4SoundRawDisplay(int row, int setup);
std::optional<std::string> getXelo4SoundBarDisplay(int row, int setup);
void putXelo4SoundRawDisplay(const platform::PlistValue& document, int version);
void putXelo4SoundBarDisplay(const platform::PlistValue& document, int version);
void putXelo4SoundRawDisplay();
void putXelo4SoundBarDisplay();
std::optional<std::string> getXeloSoundQCDisplay(int row, int setup);
void putXeloSoundQCDisplay(const platform::PlistValue& document, int version);
void putXeloSoundQCDisplay();
