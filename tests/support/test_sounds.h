#pragma once
// Sounds and plug-ins the sound tests share.
#include <string>

// Points LV2_PATH at the tests' own plug-ins (tests/lv2-plugins). Call before lilv first
// looks for plug-ins: it looks once per process. Always true (for a static initialiser).
bool useTestPlugins();

// A mono 32-bit float WAV of a 300 Hz sine at 0.4, `seconds` long, in the test output of
// `area`; its path.
std::string writeToneFile(const std::string& area, const std::string& name, double seconds, int rate = 44100);
