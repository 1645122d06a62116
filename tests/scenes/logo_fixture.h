#pragma once
// The letter logo headless on the virtual clock: the interface registered and the shared
// fly-in, background and reshape size put back to their start values around every test.
#include <gtest/gtest.h>

#include "desktop/scenes/AMPirowlogoAppController.h"
#include "desktop/scenes/globals.h"
#include "platform/appkit/window.h"
#include "platform/foundation/runloop.h"

inline void resetLogoScene() {
    progressa = 1.0f;
    speeda = 0.0f;
    clear_rgbaLogo = rgba_colorsLogo[0];
    wwa = hha = 0;
}

class LogoTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::RunLoop::bindMainThread();
        platform::RunLoop::main().reset();
        platform::RunLoop::main().useVirtualClock(0.0);
        resetLogoScene();
        registerLetterLogoInterface();
    }
    void TearDown() override {
        while (openLetterLogoWindowCount() > 0) openLetterLogoWindow(0)->Window->close();
        platform::RunLoop::main().advance(0.1);
        platform::RunLoop::main().reset();
        platform::Application::shared().reset();
        resetLogoScene();
    }
};
