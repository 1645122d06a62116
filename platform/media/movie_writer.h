#pragma once
// Writing small movies through FFmpeg (QuickTime files, MPEG-4 pictures, 16-bit sound),
// for tests and benchmarks that need a real file. The picture of frame k is filled with
// syntheticColour(k) (movie.h), with a white bar whose place moves with k.
#include <cstdint>
#include <optional>
#include <string>

namespace platform::media {

struct MovieFileSpec {
    int width = 64;
    int height = 48;
    int framesPerSecond = 10;
    int frames = 10;  // 0: no video track
    int keyframeInterval = 30;
    double soundSeconds = 0;  // > 0: a sound track of a sine tone this long
    int soundRate = 44100;
    double toneHz = 440.0;
    std::optional<uint8_t> playByte;  // a "play" user-data item of one byte
    // Pictures full of moving detail (as costly to decode as filmed ones) instead of flat
    // colour.
    bool detailed = false;
    // Frame k is drawn as frame k + firstColour would be (movies told apart by colour).
    int firstColour = 0;
};

// Writes (or replaces) the file; false when it cannot.
bool writeMovieFile(const std::string& path, const MovieFileSpec& spec);

}  // namespace platform::media
