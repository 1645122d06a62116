#pragma once
// What both MIDI generators share of their engines: the 0.1 s window timer on the main
// run loop with the 1 ms send tick on a thread of its own, the conversion of a mapped
// value to a message byte's int, and the display gain the band levels are divided by.
#include <memory>

#include "platform/foundation/runloop.h"

class MIDISendEngine {
  public:
    MIDISendEngine();
    ~MIDISendEngine();
    MIDISendEngine(const MIDISendEngine&) = delete;
    MIDISendEngine& operator=(const MIDISendEngine&) = delete;

    // Main thread. Schedules `windowTick` every 0.1 s on the main run loop and starts
    // the send thread running `sendTick` every 1 ms.
    void start(std::function<void()> windowTick, std::function<void()> sendTick);
    // Main thread. Stops and joins the send thread and invalidates the window timer;
    // nothing when not started.
    void stop();

  private:
    std::shared_ptr<platform::Timer> windowTimer_;
    struct SendThread;
    std::unique_ptr<SendThread> thread_;
};

// Truncates toward zero, saturating at +-2e9; NaN gives 0. Any thread.
int midiValueToInt(float v);
// `v` divided by the display gain of CH1..CH4 when that gain is positive; `v` as it is
// for any other channel or gain. Any thread.
float overDisplayGain(int channel, float v);
