#pragma once
// A pulseaudio of our own in a private runtime folder (its own HOME and XDG_RUNTIME_DIR,
// put back when it stops), with a null sink "xelo_null", stopped with the test. Tests that
// reach it through RtAudio skip when ready() stays false (pulseaudio missing or not
// coming up).
#include <sys/types.h>

#include <filesystem>
#include <string>

class PulseServer {
  public:
    PulseServer();
    ~PulseServer();
    PulseServer(const PulseServer&) = delete;
    PulseServer& operator=(const PulseServer&) = delete;
    bool ready() const { return pid_ && std::filesystem::exists(folder_ / "pulse" / "native"); }
    // Whether a pulseaudio program is installed at all.
    static bool installed();

  private:
    std::filesystem::path folder_;
    std::string savedRuntime_, savedHome_;
    bool hadRuntime_ = false;
    pid_t pid_ = 0;
};
