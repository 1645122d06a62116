#pragma once
// Holding acquisition and playback off while the recording is replaced as a whole (a
// document read re-sizes the buffers and sets the transport step by step). While a Hold
// lives, no read step, playback step or split runs: each of them passes a Gate first and
// does nothing while the gate is shut.
#include <mutex>

namespace acquisition {

// Any thread but one inside a Gate of another thread's making. Shuts the gates; returns
// once a step that was inside a gate has left it. Nestable.
class Hold {
  public:
    Hold();
    ~Hold();
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;
};

// Reading threads: taken around one step; open() is false while a Hold lives, and the
// step must then do nothing. Gates nest on one thread.
class Gate {
  public:
    Gate();
    ~Gate() = default;
    Gate(const Gate&) = delete;
    Gate& operator=(const Gate&) = delete;
    bool open() const { return open_; }

  private:
    std::unique_lock<std::recursive_mutex> lock_;
    bool open_;
};

// Whether a Hold lives. Any thread.
bool held();

}  // namespace acquisition
