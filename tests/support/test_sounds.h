#pragma once
// Sounds and plug-ins the sound tests share.
#include <string>
#include <vector>

// Points LV2_PATH at the tests' own plug-ins (tests/lv2-plugins). Call before lilv first
// looks for plug-ins: it looks once per process. Always true (for a static initialiser).
bool useTestPlugins();

// A mono 32-bit float WAV of a 300 Hz sine at 0.4, `seconds` long, in the test output of
// `area`; its path.
std::string writeToneFile(const std::string& area, const std::string& name, double seconds, int rate = 44100);

// Where sounds start in captured stereo output (frame numbers): the first audible frame
// after at least `quiet` silent frames (and the very first audible one).
std::vector<size_t> soundOnsets(const std::vector<float>& stereo, size_t quiet = 2205);
// The bundled named sound ("Tink" .. "Funk") that captured stereo output plays from frame
// `onset` on, found sample for sample (the null output runs at the sounds' own rate); empty
// when none fits there.
std::string heardSoundAt(const std::vector<float>& stereo, size_t onset);
// The names heard at every onset, in order.
std::vector<std::string> heardSounds(const std::vector<float>& stereo);
