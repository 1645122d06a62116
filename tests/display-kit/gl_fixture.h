#pragma once
// An offscreen OpenGL context for the tests that read OpenGL state back; they skip
// where no context can be made.
#include <gtest/gtest.h>

#include <memory>

#include "platform/gl/offscreen.h"

class GLContextTest : public ::testing::Test {
  protected:
    void SetUp() override {
        context_ = platform::gl::OffscreenContext::create(64, 64);
        if (!context_) GTEST_SKIP() << "no offscreen OpenGL here";
    }
    void TearDown() override {
        context_.reset();
        platform::gl::OffscreenContext::clearCurrent();
    }
    std::unique_ptr<platform::gl::OffscreenContext> context_;
};
