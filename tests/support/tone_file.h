#pragma once
// A sound file of one sine tone for the tests that play sound into the program: 16-bit
// stereo PCM at 44,100 Hz, both channels alike.
#include <filesystem>

void writeToneFile(const std::filesystem::path& path, double hz, double seconds, int amplitude);
// The same tone, its amplitude going from `amplitude` to `toAmplitude` over the file: a
// steady tone in a loop comes round again, so two pictures of it can match to the pixel;
// this one's never do within one pass of the file.
void writeToneFile(const std::filesystem::path& path, double hz, double seconds, int amplitude, int toAmplitude);
