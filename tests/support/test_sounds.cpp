#include "tests/support/test_sounds.h"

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
