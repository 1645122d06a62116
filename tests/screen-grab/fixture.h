#pragma once
// The grab windows headless: a virtual clock, a home folder of the test's own, the scripted
// screen capture and a recording script runner; opening a grab window as the shell's grab
// commands do.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "desktop/acquisition/globals.h"
#include "desktop/screen-grab/MainController.h"
#include "desktop/screen-grab/globals.h"
#include "desktop/screen-grab/ImageReducer.h"
#include "desktop/screen-grab/screen_grab.h"
#include "platform/appkit/appkit.h"
#include "platform/capture/screen_capture.h"
#include "platform/foundation/files.h"
#include "platform/foundation/runloop.h"
#include "platform/quartz/image_decode.h"
#include "platform/script/applescript.h"
#include "tests/support/grab_sandbox.h"
#include "tests/support/test_output.h"

class GrabTest : public GrabSandboxTest {
  protected:
    void SetUp() override {
        setUpGrabSandbox("video", "home-");
        setRecModeX = 1;
        setPauseX = 0;
    }
    void TearDown() override {
        tearDownGrabSandbox();
        setRecModeX = 1;
        setPauseX = 0;
    }

    // What a grab command of the shell does once its capture changed the pasteboard.
    MainController* openGrabWindow(int width = 64, int height = 48, bool saveAtOnce = true) {
        capture_->pushColour(width, height, 200, 40, 10);
        grabToPasteboard(platform::capture::CaptureKind::Screen, true);
        if (saveAtOnce) {
            saveGrabImageX = 1;
            ++OpenMainReducer;
        }
        EXPECT_TRUE(platform::loadNibNamed("MainReducer"));
        return currentGrabController();
    }

    static void tick(int n = 1) {
        for (int i = 0; i < n; ++i) platform::RunLoop::main().advance(1.0);
    }
};

// A solid picture.
inline platform::ImageRGBA solid(int w, int h, uint8_t r, uint8_t g, uint8_t b) {
    platform::ImageRGBA image(w, h);
    for (size_t i = 0; i < image.pixels.size(); i += 4) {
        image.pixels[i] = r;
        image.pixels[i + 1] = g;
        image.pixels[i + 2] = b;
        image.pixels[i + 3] = 255;
    }
    return image;
}
