#pragma once
// A small outside media player for the tests: it owns an MPRIS name on the session bus
// the environment names and records every player command it receives, from a thread of
// its own.
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class FakeMprisPlayer {
  public:
    struct Call {
        std::string method;  // "Play", "Pause", "Stop", "Next", "Previous"
        std::chrono::steady_clock::time_point at;
    };
    // Null when there is no bus or the name cannot be had.
    static std::unique_ptr<FakeMprisPlayer> start(const std::string& name);
    ~FakeMprisPlayer();
    std::vector<Call> calls() const;

  private:
    FakeMprisPlayer() = default;
    struct State;
    std::unique_ptr<State> state_;
    friend struct State;
};
