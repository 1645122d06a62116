#pragma once
// The Preferences tests: process-wide values back at their start, the interfaces
// registered, scripts and alerts recorded, and the windows the tests opened closed and
// released again.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/foundation/log.h"
#include "platform/script/applescript.h"

class WindowController;

#include "platform/appkit/geometry.h"

namespace platform {
class Window;
// Readable rectangles in failure messages.
void PrintTo(const Rect& r, std::ostream* os);
}  // namespace platform

class PreferencesTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    // Back to how a fresh process starts (window, analysis, display and preset values).
    static void resetPreferenceValues();
    // Closes every open window and lets the released controllers go.
    static void closeAllWindows();
    // Turns the main run loop once (released controllers, handed-over work).
    static void turnRunLoop();
    // The window made last by a Preferences interface.
    static platform::Window* lastWindow();
    static WindowController* controllerOf(const platform::Window* window);

    std::shared_ptr<platform::RecordingScriptRunner> scripts =
        std::make_shared<platform::RecordingScriptRunner>();
    std::unique_ptr<platform::ScopedScriptRunner> scriptScope;
};
