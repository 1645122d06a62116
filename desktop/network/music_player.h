#pragma once
// The music player as the phone link drives it: three-line scripts to "itunes" with their
// gates (play and pause run once until another command has run; next, previous and back
// run every time), the volume step, and the queue that runs the scripts away from the
// main thread.
#include <array>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

namespace phonelink {

enum class PlayerCommand { Play, Pause, NextTrack, PreviousTrack, BackTrack };
inline constexpr int kPlayerCommands = 5;

// The exact script of a command ("tell application \"itunes\"\nplay\nend tell", ...).
std::string playerScript(PlayerCommand command);
// "tell application \"itunes\"\nset sound volume to N\nend tell".
std::string volumeScript(int volume);

// Runs the scripts the link sends to the music player, in order, on a thread of its own, so
// a player that does not answer never holds the main loop. At most kCapacity scripts wait;
// a newer one pushes the oldest waiting one out (logged once). The runner's player call
// gives up after a second (platform/script), so a silent player holds each script at most
// that long. Any thread.
class PlayerScriptQueue {
  public:
    static constexpr size_t kCapacity = 16;
    static PlayerScriptQueue& shared();
    ~PlayerScriptQueue();  // stops and joins the thread

    void send(std::string script);
    // Tests: waits until every script handed over has run (false after `seconds`).
    bool waitIdle(double seconds = 5.0);
    size_t waiting() const;
    size_t dropped() const;

  private:
    PlayerScriptQueue() = default;
    void run();
    mutable std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<std::string> queue_;
    bool busy_ = false;
    bool stop_ = false;
    size_t dropped_ = 0;
    std::thread thread_;
};

// One set of command gates: a gated command (play, pause) runs only while its own gate is
// down and then raises it, lowering the others; an ungated one runs and lowers them all.
// The phone link panel keeps five gates, the composition window four. Main thread only.
class MusicPlayerGates {
  public:
    explicit MusicPlayerGates(int commands) : commands_(commands) {}
    // Sends the command's script when its gate lets it; true when it did. A command beyond
    // this set's commands does nothing.
    bool run(PlayerCommand command);
    int gate(PlayerCommand command) const { return gates_[static_cast<size_t>(command)]; }

  private:
    int commands_;
    std::array<int, kPlayerCommands> gates_{};
};

// The volume commands: sets the volume of the current step (VolumeDowniTuneX), then steps
// it up or down within 0..10. Main thread only.
void stepPlayerVolume(int step);

}  // namespace phonelink
