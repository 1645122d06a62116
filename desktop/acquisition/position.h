#pragma once
// The recording position has one owner. While a decoder steps through records (the device
// reader thread, the playback stepper, or the main thread decoding a Bluetooth packet),
// only that thread stores ploop. Every other thread asks: a jump, a pause or a loop change
// made during a step waits as a command and the stepping thread applies it between two
// records, so it lands exactly where it was asked and the step's own bookkeeping (the
// position it holds while paused) never undoes it. Outside a step a command applies at
// once, on the asking thread.
//
// The asker's flags (setPauseX, setLoopModeX) change at once, so a window that reads them
// back sees its own change; the stepping thread goes by its own copies, which change only
// when the command is applied. Commands coalesce: of two jumps asked within one gap
// between records, the later one lands.
#include <functional>
#include <string>

namespace position {

// Any thread. `moved` is called, on the thread that did it, after every step that recorded
// samples or moved the position and after every move outside a step: the analysis tick
// rests while nothing new comes. It must be quick and must not take a step.
void followPosition(std::function<void()> moved);

// Any thread. Moves the position to p.
void moveTo(int p);
// Any thread. Sets setPauseX; a stepping reader holds the position from where the pause lands.
void setPause(int paused);
// Any thread. Sets setLoopModeX.
void setLoopMode(int loop);

// Decoding threads. While a Step lives, the calling thread owns the position; steps nest
// on one thread, and a second thread's step waits for the first to end. Waiting commands
// are applied when the step begins and ends.
class Step {
  public:
    Step();
    ~Step();
    Step(const Step&) = delete;
    Step& operator=(const Step&) = delete;
};

// The owning thread, between records: applies waiting commands (one relaxed load when none
// wait).
void applyWaiting();
// The owning thread: the pause and loop flags in effect for this step.
bool paused();
bool looping();
// The owning thread: the position the step holds while paused (where the step began, or
// where the last command landed), and the reader's own moves of it.
int held();
void hold(int p);
// The owning thread: the reader pauses itself at the buffer end (sets setPauseX too).
void pauseHere();

// The owning thread, after each recorded sample: the recorded end reaches `end`.
void recorded(int end);
// Where play stops or loops: the recorded end when something was recorded, never past the
// buffer end; with nothing recorded (signals written straight into the buffers) the buffer end.
int playEnd();

// The progress line shown without windows: the samples recorded and, in play mode, the play
// head apart from them, with the four channels' values at the latest sample.
std::string progressLine();

}  // namespace position
