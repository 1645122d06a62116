#pragma once
// The settings file "Pulvane.txt": an old-style property-list dictionary of 21 keys, each
// value a decimal integer as text, in the program's configuration folder
// ($XDG_CONFIG_HOME/Pulvane). Main thread only.
#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/plist.h"

namespace pulvane::settings {

// One key of the file: the value it feeds (an int or a float), the range a read value is
// kept in (a hand-edited row must not index past a table), and where the delegate keeps
// its mirror of it (-1: none).
struct Key {
    const char* name;
    int* intValue;
    float* floatValue;
    int low, high;  // low > high: any value
    int mirror;
};

constexpr int kKeyCount = 21;
const std::array<Key, kKeyCount>& keys();

// The folder and the file.
std::filesystem::path folder();
std::filesystem::path pathOf(std::string_view fileName);

// The dictionary of the current values ("%d" texts, floats cut toward zero).
platform::PlistValue dictionary();
// Writes it to the file, replacing the old one whole; false (logged once a run) when it
// cannot.
bool write(std::string_view fileName);
// The dictionary of the file, or none when it is missing, does not parse or is no
// dictionary.
std::optional<platform::PlistValue::Dictionary> read(std::string_view fileName);
// A value's text as the file reads it: leading blanks, a sign and digits; anything else
// reads as 0.
int valueOf(const platform::PlistValue::Dictionary& dict, std::string_view key);

}  // namespace pulvane::settings
