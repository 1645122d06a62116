#pragma once
// Tests that draw the windows through the offscreen GUI (platform/gui/gui.h; the test
// program links xelo_gui): the application reset to a screen of the fixture's size, the GUI
// made over it (the test skipped where there is no offscreen OpenGL), and both put back.
#include <gtest/gtest.h>

#include <memory>

#include "platform/appkit/appkit.h"
#include "platform/gui/gui.h"

class OffscreenGuiFixture : public ::testing::Test {
  protected:
    explicit OffscreenGuiFixture(int width = 800, int height = 600) : width_(width), height_(height) {}
    void SetUp() override {
        platform::Application::shared().reset();
        platform::Application::shared().setScreenFrame(platform::NSMakeRect(0, 0, width_, height_));
        gui = platform::gui::OffscreenGui::create(width_, height_);
        if (!gui) GTEST_SKIP() << "no offscreen OpenGL here";
    }
    void TearDown() override {
        gui.reset();
        platform::Application::shared().reset();
        platform::Application::shared().setScreenFrame(platform::NSMakeRect(0, 0, 1280, 800));
    }
    std::unique_ptr<platform::gui::OffscreenGui> gui;

  private:
    int width_, height_;
};
