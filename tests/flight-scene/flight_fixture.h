#pragma once
// The flight globals a test sets up, put back as they were afterwards: the height field
// and its scales, the viewer, the flock, the frame counter, the buttons and the generator.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "flight-scene/libraries/Velta.h"
#include "flight-scene/glidewave/globals.h"

class FlightTest : public ::testing::Test {
  protected:
    void SetUp() override {
        savedA_ = A;
        savedGrid_ = GridDim;
        savedXY_ = XYScale;
        savedZ_ = ScaleZ;
        std::fill(std::begin(flock), std::end(flock), paper_plane{});
        _frame = 0;
        Keyboard_mode = 0;
        glidewave::releaseButtons();
        srandom(1);
    }
    void TearDown() override {
        A = savedA_;
        GridDim = savedGrid_;
        XYScale = savedXY_;
        ScaleZ = savedZ_;
        std::fill(std::begin(flock), std::end(flock), paper_plane{});
        _frame = 0;
        Keyboard_mode = 0;
        glidewave::releaseButtons();
    }
    // A side x side field of sample(i, j), i along x.
    template <class F>
    void useField(int side, float xyScale, float scaleZ, F sample) {
        field_.assign(static_cast<size_t>(side) * side, 0.0f);
        for (int i = 0; i < side; ++i)
            for (int j = 0; j < side; ++j) field_[static_cast<size_t>(i * side + j)] = sample(i, j);
        A = field_.data();
        GridDim = side;
        XYScale = xyScale;
        ScaleZ = scaleZ;
    }
    void useFlat(float height, int side = 8, float xyScale = 32.0f) {
        useField(side, xyScale, 1.0f, [height](int, int) { return height; });
    }

    std::vector<float> field_;

  private:
    float* savedA_ = nullptr;
    int savedGrid_ = 0;
    float savedXY_ = 0, savedZ_ = 0;
};

// The draws as the flight makes them: random() as a float over the float 2^31, times n,
// truncated.
inline int drawOf(long r, int n) { return static_cast<int>(static_cast<float>(r) / 2147483648.0f * static_cast<float>(n)); }
