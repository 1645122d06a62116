#pragma once
// "Xelo4Display" (the 56 display options, 57 rows) and "Xelo4DisplayColor" (the background
// colours of the four EEG analysis views, 17 rows). The display options belong to the
// displays, a layer above the settings: they bind their globals here, row by row, when the
// program starts (until then the rows keep values of their own). Main thread only.
#include <optional>
#include <span>
#include <string>
#include <variant>

#include "desktop/settings/settings_group.h"

namespace settings {

constexpr int kDisplayRows = 57;
constexpr int kDisplayColorRows = 17;

// Where the value of one row of "Xelo4Display" lives.
using DisplayValue = std::variant<std::monostate, int*, float*, double*>;
// Binds rows 1..56 in order (row 0 is the count).
void bindDisplayGroup(std::span<const DisplayValue> rows);
// The value row r is bound to (the monostate for row 0 and unknown rows).
DisplayValue displayBinding(int row);

const Group& displayGroup();       // "Xelo4Display"
const Group& displayColorGroup();  // "Xelo4DisplayColor"

}  // namespace settings

std::optional<std::string> getXelo4Display(int row);
std::optional<std::string> getXelo4DisplayColor(int row);
void putXelo4Display(const platform::PlistValue& document, int version);
void putXelo4DisplayColor(const platform::PlistValue& document, int version);
void putXelo4Display();
void putXelo4DisplayColor();
