#pragma once
// A sound file of one sine tone for the tests that play sound into the program: 16-bit
// stereo PCM at 44,100 Hz, both channels alike.
#include <filesystem>

void writeToneFile(const std::filesystem::path& path, double hz, double seconds, int amplitude);
