#pragma once
// What both MIDI generators share of their engines: the 0.1 s window timer on the main
// run loop with the 1 ms send tick on a thread of its own, the conversion of a mapped
// value to a message byte's int, and the display gain the band levels are divided by.
//
// The send tick runs only while it has something to do: once `busy` says a tick would
// send nothing (no set-up on and no note-off owed), the send thread stops its timer and
// sleeps; the window timer wakes it again within 0.1 s of `busy` turning true.
#include <atomic>
#include <functional>
#include <memory>
#include <span>

#include "platform/foundation/runloop.h"

class MIDISendEngine {
  public:
    MIDISendEngine();
    ~MIDISendEngine();
    MIDISendEngine(const MIDISendEngine&) = delete;
    MIDISendEngine& operator=(const MIDISendEngine&) = delete;

    // Main thread. Schedules `windowTick` every 0.1 s on the main run loop and starts
    // the send thread running `sendTick` every 1 ms while `busy` (any thread) holds; an
    // empty `busy` keeps the tick running.
    void start(std::function<void()> windowTick, std::function<void()> sendTick,
               std::function<bool()> busy = {});
    // Whether the send thread's 1 ms timer is running (tests and benchmarks).
    bool sending() const;
    // Main thread. Stops and joins the send thread and invalidates the window timer;
    // nothing when not started.
    void stop();

  private:
    std::shared_ptr<platform::Timer> windowTimer_;
    struct SendThread;
    std::unique_ptr<SendThread> thread_;
};

// The class-wide instance of a generator, made and initialised on first use. It stays
// for the life of the process: the engine's threads and timers may still run at exit.
template <class Generator>
Generator& sharedGenerator() {
    static Generator* shared = [] {
        auto* generator = new Generator();
        generator->init();
        return generator;
    }();
    return *shared;
}

// Whether a generator's send tick has work: a set-up whose output is on, or the note-off
// step still owed by the transport switch (held with `needOff` 1: one shutdown to send;
// running with `needOff` 0: the tick re-arms it). Any thread.
bool sendTickBusy(std::span<const std::atomic<int>> outputOn, const std::atomic<int>& needOff);

// Truncates toward zero, saturating at +-2e9; NaN gives 0. Any thread.
int midiValueToInt(float v);
// `v` divided by the display gain of CH1..CH4 when that gain is positive; `v` as it is
// for any other channel or gain. Any thread.
float overDisplayGain(int channel, float v);
