// Encoding and decoding the largest settings groups (band MIDI 7,482 elements, peak MIDI
// 6,321, brain states 2,808): each element is formatted or converted once.
#include <benchmark/benchmark.h>

#include <string>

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

void quiet() {
    settings::setTraceSink([](const std::string&) {});
    SetMIDI::setStartsEngine(false);
    settingsHooks().settlongX = [](int, int) {};
}

void BM_EncodeGroup(benchmark::State& state) {
    quiet();
    const settings::Group& g = *groupAt(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(settings::encodeGroup(g));
    state.SetItemsProcessed(state.iterations() * settings::elementCount(g));
    state.SetLabel(g.key);
}

void BM_DecodeGroup(benchmark::State& state) {
    quiet();
    const settings::Group& g = *groupAt(static_cast<int>(state.range(0)));
    platform::PlistValue::Dictionary d;
    d.emplace(g.key, platform::PlistValue(settings::encodeGroup(g)));
    const platform::PlistValue document{std::move(d)};
    for (auto _ : state) benchmark::DoNotOptimize(settings::decodeGroup(g, document, 50115));
    state.SetItemsProcessed(state.iterations() * settings::elementCount(g));
    state.SetLabel(g.key);
}

}  // namespace

BENCHMARK(BM_EncodeGroup)->DenseRange(0, 2);
BENCHMARK(BM_DecodeGroup)->DenseRange(0, 2);
