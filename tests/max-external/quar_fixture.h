#pragma once
// Puts the libraries' globals back to their load values between tests, and gives the
// host's sample buffers.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "max-external/include/quarlo.h"
#include "max-external/include/quarmix.h"

void resetQuar();

class QuarTest : public ::testing::Test {
  protected:
    void SetUp() override { resetQuar(); }
    void TearDown() override { resetQuar(); }
    // Samples of channel 0..3 (the buffer stays until the test ends).
    void setSamples(int channel, std::vector<int32_t> samples);
    // fftinit for fftp points (a power of two) with window letter w; sets fftp.
    static void init(int points, char w);

    std::vector<int32_t> buffers_[4];
};
