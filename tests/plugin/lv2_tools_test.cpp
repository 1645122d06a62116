// The built bundles as another LV2 host sees them: lv2ls lists them and lv2apply runs
// them over a sound file (both from the lilv-utils package, and not built with our
// sanitizers, which is why the bundles are not either).
#include <gtest/gtest.h>
#include <sndfile.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>
#include "tests/support/test_output.h"

namespace fs = std::filesystem;

namespace {

const char* const kNames[] = {"Lorix8", "Lorix4", "Lorix7", "Lorix6", "Lorix1"};

bool haveTool(const char* tool) {
    return std::system(("command -v " + std::string(tool) + " >/dev/null 2>&1").c_str()) == 0;
}

// Runs a command with LV2_PATH on the bundles; its standard output, and its exit status in `status`.
std::string run(const std::string& command, int* status = nullptr) {
    const std::string line = "LV2_PATH=" + shellQuoted(XELO_LORIX_LV2_PATH) + " " + command + " 2>/dev/null";
    std::string out;
    FILE* p = popen(line.c_str(), "r");
    if (!p) return out;
    std::array<char, 4096> buf{};
    size_t n;
    while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
    const int rc = pclose(p);
    if (status) *status = rc;
    return out;
}

class Lv2Tools : public testing::Test {
  protected:
    void SetUp() override {
        if (!haveTool("lv2ls") || !haveTool("lv2apply")) GTEST_SKIP() << "lilv-utils is not installed";
        dir_ = testFolder("lorix");
    }
    void TearDown() override {
        std::error_code ec;
        if (!dir_.empty()) fs::remove_all(dir_, ec);
    }

    // One second of stereo at 0.5 on both channels.
    std::string constantStereo() {
        const std::string path = (dir_ / "in.wav").string();
        SF_INFO info{};
        info.samplerate = 44100;
        info.channels = 2;
        info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
        SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
        EXPECT_NE(f, nullptr);
        std::vector<float> frames(44100 * 2, 0.5f);
        sf_writef_float(f, frames.data(), 44100);
        sf_close(f);
        return path;
    }

    // The plug-in `uri` over the file with the given controls; the interleaved result.
    std::vector<float> apply(const std::string& uri, const std::string& controls) {
        const std::string in = constantStereo(), out = (dir_ / "out.wav").string();
        int status = -1;
        run("lv2apply -i " + shellQuoted(in) + " -o " + shellQuoted(out) + " " + controls + " " + uri,
            &status);
        EXPECT_EQ(status, 0);
        SF_INFO info{};
        SNDFILE* f = sf_open(out.c_str(), SFM_READ, &info);
        if (!f) return {};
        EXPECT_EQ(info.channels, 2);
        std::vector<float> frames(static_cast<size_t>(info.frames * info.channels));
        sf_readf_float(f, frames.data(), info.frames);
        sf_close(f);
        return frames;
    }

    fs::path dir_;
};

}  // namespace

TEST_F(Lv2Tools, Lv2lsListsTheFiveBundles) {
    const std::string list = run("lv2ls");
    for (const char* name : kNames) EXPECT_NE(list.find(std::string("urn:xelo:plugin:") + name), std::string::npos) << name;
}

TEST_F(Lv2Tools, Lv2applySwingsAConstantFromThreeQuartersBetweenHalfAndWhole) {
    for (const char* name : {"Lorix8", "Lorix1"}) {
        SCOPED_TRACE(name);
        const auto out = apply(std::string("urn:xelo:plugin:") + name, "-c frequency 2 -c gain 50");
        ASSERT_EQ(out.size(), 44100u * 2);
        EXPECT_NEAR(out[0], 0.375f, 1e-4);  // 0.5 × 0.75, both channels
        EXPECT_NEAR(out[1], 0.375f, 1e-4);
        const auto [lo, hi] = std::minmax_element(out.begin(), out.end());
        EXPECT_NEAR(*lo, 0.25f, 1e-3);
        EXPECT_NEAR(*hi, 0.5f, 1e-3);
        EXPECT_NEAR(out[2 * 5512], 0.5f, 1e-3);
        EXPECT_NEAR(out[2 * 16537 + 1], 0.25f, 1e-3);
    }
}

TEST_F(Lv2Tools, FastAndHardIsASteadyGainOfOnePointEight) {
    const auto out = apply("urn:xelo:plugin:Lorix8", "-c frequency 20 -c gain 90 -c select_bs_channel 2");
    ASSERT_EQ(out.size(), 44100u * 2);
    for (size_t i = 0; i < out.size(); i += 101) ASSERT_NEAR(out[i], 0.9f, 1e-5) << i;
}
