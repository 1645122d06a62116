// Speed of speech synthesis: a paragraph spoken into an AIFF file by the synthesis
// worker, against the time it takes to hear it. "times_real_time" is seconds of speech
// made per second of work; it must stay at 5 or more (x_goal_5x: 5 over it, at most 1).
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "platform/audio/sound_file.h"
#include "platform/foundation/runloop.h"
#include "platform/speech/speech.h"

namespace {

constexpr const char* kParagraph =
    "Alpha rhythm range from 8 Hz to 12 Hz. It is the basic rhythm of a relaxed person with closed eyes, a "
    "relaxed but awake state of mind. Theta rhythm range from 4 Hz to 8 Hz, the twilight between being "
    "deeply "
    "relaxed and sleeping.";

void SpeechSynthesisIntoAFile(benchmark::State& state) {
    platform::RunLoop::bindMainThread();
    const auto path = std::filesystem::temp_directory_path() / "xelo-bench-speech.aiff";
    platform::speech::SpeechSynthesizer synthesizer;
    synthesizer.availableVoices();  // the worker is up before timing starts
    double heard = 0, worked = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        synthesizer.startSpeakingString(kParagraph, path.string());
        platform::speech::waitUntilSynthesized();
        worked += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        const auto file = platform::audio::readSoundFile(path.string());
        if (file) heard += static_cast<double>(file->samples.size()) / file->sampleRate;
        platform::RunLoop::main().advance(0.02);  // the end report
        state.ResumeTiming();
    }
    state.counters["times_real_time"] = worked > 0 ? heard / worked : 0;
    // The goal as a figure that must stay at most 1, like every other goal.
    state.counters["x_goal_5x"] = heard > 0 ? 5.0 * worked / heard : 0;
    std::filesystem::remove(path);
}
BENCHMARK(SpeechSynthesisIntoAFile)->Unit(benchmark::kMillisecond);

}  // namespace
