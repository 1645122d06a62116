#include "tests/support/test_sounds.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/audio/sound_file.h"
#include "tests/support/test_output.h"

bool useTestPlugins() {
    setenv("LV2_PATH", XELO_TEST_LV2_PATH, 1);
    return true;
}

std::string writeToneFile(const std::string& area, const std::string& name, double seconds, int rate) {
    std::vector<float> samples(static_cast<size_t>(seconds * rate));
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = 0.4f * static_cast<float>(std::sin(2 * M_PI * 300 * static_cast<double>(i) / rate));
    const std::string path = testOutputPath(area, name);
    platform::audio::writeFloatWav(path, rate, 1, samples);
    return path;
}

namespace {

constexpr float kAudible = 1e-4f;

struct Bundled {
    std::string name;
    std::vector<float> samples;  // mono
    size_t first = 0;            // first audible sample
};

const std::vector<Bundled>& bundledSounds() {
    static const std::vector<Bundled> sounds = [] {
        std::vector<Bundled> out;
        for (const char* name : {"Tink", "Morse", "Sosumi", "Hero", "Blow", "Funk"}) {
            const std::string path = std::string(XELO_SOURCE_DIR) + "/resources/Sounds/" + name + ".aiff";
            auto file = platform::audio::readSoundFileFloat(path);
            if (!file || file->channels != 1) continue;
            Bundled b{name, std::move(file->samples)};
            while (b.first < b.samples.size() && std::fabs(b.samples[b.first]) <= kAudible) ++b.first;
            out.push_back(std::move(b));
        }
        return out;
    }();
    return sounds;
}

}  // namespace

std::vector<size_t> soundOnsets(const std::vector<float>& stereo, size_t quiet) {
    std::vector<size_t> onsets;
    const size_t frames = stereo.size() / 2;
    size_t silent = quiet;
    for (size_t i = 0; i < frames; ++i) {
        if (std::fabs(stereo[2 * i]) > kAudible) {
            if (silent >= quiet) onsets.push_back(i);
            silent = 0;
        } else {
            ++silent;
        }
    }
    return onsets;
}

std::string heardSoundAt(const std::vector<float>& stereo, size_t onset) {
    const size_t frames = stereo.size() / 2;
    for (const Bundled& b : bundledSounds()) {
        const size_t n = std::min<size_t>(1000, b.samples.size() - b.first);
        if (onset + n > frames) continue;
        bool same = true;
        for (size_t j = 0; j < n && same; ++j)
            same = std::fabs(stereo[2 * (onset + j)] - b.samples[b.first + j]) < 1e-6f &&
                   std::fabs(stereo[2 * (onset + j) + 1] - b.samples[b.first + j]) < 1e-6f;
        if (same) return b.name;
    }
    return {};
}

std::vector<std::string> heardSounds(const std::vector<float>& stereo) {
    std::vector<std::string> names;
    for (size_t onset : soundOnsets(stereo)) names.push_back(heardSoundAt(stereo, onset));
    return names;
}
