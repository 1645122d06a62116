#pragma once
// Shared by the RtAudio output and the RtAudio device system.
#include <cstdlib>
#include <filesystem>

namespace platform::audio {

// Whether any sound system RtAudio could reach is there: a sound card, a sound server's
// socket or a JACK server. RtAudio itself prints to standard error while it looks for
// them, so a machine with none is told in our one line instead.
inline bool soundSystemPresent() {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (fs::exists("/dev/snd", ec)) return true;
    if (const char* server = std::getenv("PULSE_SERVER"); server && *server) return true;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
        if (fs::exists(fs::path(runtime) / "pulse" / "native", ec)) return true;
        if (fs::exists(fs::path(runtime) / "pipewire-0", ec)) return true;
    }
    for (fs::directory_iterator it("/dev/shm", ec), end; !ec && it != end; it.increment(ec))
        if (it->path().filename().string().rfind("jack", 0) == 0) return true;
    return false;
}

}  // namespace platform::audio
