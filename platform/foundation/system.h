#pragma once
// The process's place in the system: the wall clock, the machine, and the termination
// signals. Any thread unless a function says otherwise.
#include <ctime>
#include <stop_token>
#include <string>

namespace platform {

// Seconds since the epoch of the wall clock, with microseconds.
double wallClockSeconds();
// Absolute time: seconds since the reference date, 1 January 2001 00:00:00 UTC.
inline constexpr double kReferenceDateSinceEpoch = 978307200.0;
inline double absoluteTime() { return wallClockSeconds() - kReferenceDateSinceEpoch; }
// The local calendar time now.
std::tm localTimeNow();

// The machine type the system reports ("x86_64", "aarch64"), "unknown" when it reports none.
std::string hostMachineType();

// Raises the calling thread to the highest priority the system gives an ordinary thread,
// for work that must keep its time (a metronome's beats). True when it did; false, with the
// system's reason in `why`, when the system refused (a user without the right to raise a
// priority). The thread's own priority only: the threads it starts later inherit it.
bool raiseThreadPriority(std::string* why = nullptr);
// Tests: the next `count` raises are refused as the system refuses them.
void refuseThreadPriorityForTesting(int count);

// Blocks SIGINT and SIGTERM in the calling thread and in every thread it starts from then
// on, so that one thread can wait for them (waitForTerminationSignal). Call it on the main
// thread before any thread starts.
void blockTerminationSignals();
// Waits up to `seconds` for a blocked SIGINT or SIGTERM; true when one arrived.
bool waitForTerminationSignal(double seconds);
// Waits for a blocked SIGINT or SIGTERM (true) until `token` asks to stop (false, at once),
// without waking in between.
bool waitForTerminationSignal(std::stop_token token);

}  // namespace platform
