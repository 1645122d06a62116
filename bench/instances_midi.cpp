// Cost of one 1 ms send tick of both MIDI engines of a sound instance (its MIDI edition
// installed), sixteen set-ups of each switched on and due at every tick, sending to the
// capture backend on a virtual clock with steady analysis results. The peak generator
// plays all set-ups with three peaks each; the band generator serves its shown set-up
// (play-all sleeps 10 ms a set-up by design). Goal: <= 20 us a tick by wall time, printed as
// x_goal_20us.
#include <benchmark/benchmark.h>

#include "bench/midi_layer.h"
#include "bench/side_by_side.h"
#include "desktop/instances/midi_edition.h"

namespace {

void BM_InstanceEnginesTick(benchmark::State& state) {
    MIDIBenchLayer layer(&instances::instanceMIDIEdition());
    switchOnSixteenSetups(/*bandNotes=*/false);
    SetMIDI& peak = SetMIDI::sharedSetMIDI();
    SetMIDIband& band = SetMIDIband::sharedSetMIDIband();
    long ticks = 0;
    sidebyside::WallClock wall;
    wall.start();
    for (auto _ : state) {
        layer.clock->advance(0.001);
        peak.timerUpdate();
        band.timerUpdate();
        // The capture record is preallocated; emptying it now and then keeps it from filling.
        if (++ticks % 1000 == 0) layer.capture->clear();
    }
    wall.stop();
    const double iterations = static_cast<double>(state.iterations());
    state.counters["us_per_tick"] = iterations > 0 ? wall.seconds() / iterations * 1e6 : 0.0;
    state.counters["x_goal_20us"] = wall.shareOf(20e-6, iterations);
}

}  // namespace

BENCHMARK(BM_InstanceEnginesTick)->Unit(benchmark::kMicrosecond);
