#pragma once
// "XeloFrontDisplay" and "XeloRerizEreriFrontDisplay": per front window instance 0..11 its
// frame (whole points), display gain and drawing mode. While no window of the family is
// open every instance is written with fixed texts; a document opened for its brain data only
// restores nothing; files older than version 50030 restore fixed values. Main thread only.
#include <optional>
#include <string>

#include "desktop/settings/settings_group.h"

namespace settings {
constexpr int kFrontRows = 7;
constexpr int kFrontInstances = 12;
const Group& frontDisplayGroup();            // "XeloFrontDisplay"
const Group& rerizEreriFrontDisplayGroup();  // "XeloRerizEreriFrontDisplay"
}  // namespace settings

std::optional<std::string> getXeloFrontDisplay(int row, int setup);
std::optional<std::string> getXeloRerizEreriFrontDisplay(int row, int setup);
void putXeloFrontDisplay(const platform::PlistValue& document, int version);
void putXeloRerizEreriFrontDisplay(const platform::PlistValue& document, int version);
void putXeloFrontDisplay();
void putXeloRerizEreriFrontDisplay();
