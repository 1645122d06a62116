// Encoding and decoding the largest settings groups (band MIDI 7,482 elements, peak MIDI
// 6,321, brain states 2,808): each element is formatted or converted once.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/side_by_side.h"
#include "desktop/midi/SetMIDI.h"
#include "desktop/settings/groups.h"
#include "desktop/settings/hooks.h"

namespace {

const settings::Group* groupAt(int index) {
    switch (index) {
        case 0: return &settings::bandMIDIGroup();
        case 1: return &settings::peakMIDIGroup();
        default: return &settings::brainStateGroup();
    }
}

// Elements formatted or converted a second, by wall time.
void elementRate(benchmark::State& state, const sidebyside::WallClock& wall, const settings::Group& g) {
    state.counters["elements_per_s"] =
        wall.perSecond(static_cast<double>(state.iterations()) * static_cast<double>(settings::elementCount(g)));
}

void quiet() {
    settings::setTraceSink([](const std::string&) {});
    SetMIDI::setStartsEngine(false);
    settingsHooks().settlongX = [](int, int) {};
}

void BM_EncodeGroup(benchmark::State& state) {
    quiet();
    const settings::Group& g = *groupAt(static_cast<int>(state.range(0)));
    sidebyside::WallClock wall;
    wall.start();
    for (auto _ : state) benchmark::DoNotOptimize(settings::encodeGroup(g));
    wall.stop();
    elementRate(state, wall, g);
    state.SetLabel(g.key);
}

void BM_DecodeGroup(benchmark::State& state) {
    quiet();
    const settings::Group& g = *groupAt(static_cast<int>(state.range(0)));
    platform::PlistValue::Dictionary d;
    d.emplace(g.key, platform::PlistValue(settings::encodeGroup(g)));
    const platform::PlistValue document{std::move(d)};
    sidebyside::WallClock wall;
    wall.start();
    for (auto _ : state) benchmark::DoNotOptimize(settings::decodeGroup(g, document, 50115));
    wall.stop();
    elementRate(state, wall, g);
    state.SetLabel(g.key);
}

}  // namespace

BENCHMARK(BM_EncodeGroup)->DenseRange(0, 2);
BENCHMARK(BM_DecodeGroup)->DenseRange(0, 2);
