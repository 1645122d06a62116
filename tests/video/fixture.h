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
#include "desktop/video/MainController.h"
#include "desktop/video/globals.h"
#include "desktop/video/grab/ImageReducer.h"
#include "desktop/video/screen_grab.h"
#include "platform/appkit/appkit.h"
#include "platform/capture/screen_capture.h"
#include "platform/foundation/files.h"
#include "platform/foundation/runloop.h"
#include "platform/quartz/image_decode.h"
#include "platform/script/applescript.h"
#include "tests/support/test_output.h"

class GrabTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::RunLoop::bindMainThread();
        platform::RunLoop::main().reset();
        platform::RunLoop::main().useVirtualClock();
        platform::Application::shared().reset();
        home_ = testOutputFolder("video") /
                ("home-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(home_);
        std::filesystem::create_directories(home_ / "Desktop");
        if (const char* h = std::getenv("HOME")) oldHome_ = h;
        setenv("HOME", home_.c_str(), 1);
        setenv("XDG_CONFIG_HOME", (home_ / "config").c_str(), 1);
        auto scripted = std::make_unique<platform::capture::ScriptedCapture>();
        capture_ = scripted.get();
        platform::capture::setScreenCaptureBackend(std::move(scripted));
        runner_ = std::make_shared<platform::RecordingScriptRunner>();
        platform::installScriptRunner(runner_);
        registerVideoInterfaces();
        forgetGrabControllers();
        AutoSaveWindowImage = 0;
        TimerStop = 1;
        TimerPause = 1;
        saveGrabImageX = 0;
        OpenMainReducer = 0;
        showImageReducerWindow = 0;
        timerX = 10;
        AutoSaveImageTimer = 0;
        outputFolder = "~/Desktop/";
        usedbrowse = 0;
        setRecModeX = 1;
        setPauseX = 0;
    }
    void TearDown() override {
        TimerStop = 1;
        for (platform::Window* w : platform::Application::shared().windows()) w->close();
        platform::RunLoop::main().runOnce();
        forgetGrabControllers();
        platform::RunLoop::main().runOnce();
        platform::capture::setScreenCaptureBackend(nullptr);
        platform::installScriptRunner(nullptr);
        platform::FilePanels::resetPolicy();
        platform::Application::shared().reset();
        platform::RunLoop::main().reset();
        platform::RunLoop::main().setClock(platform::steadyClock());
        if (!oldHome_.empty()) setenv("HOME", oldHome_.c_str(), 1);
        unsetenv("XDG_CONFIG_HOME");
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

    std::filesystem::path desktop() const { return home_ / "Desktop"; }
    std::vector<std::string> savedFiles() const {
        std::vector<std::string> names;
        for (auto& entry : std::filesystem::directory_iterator(desktop()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    std::optional<platform::ImageRGBA> savedImage(const std::string& name) const {
        auto bytes = platform::readWholeFile((desktop() / name).string());
        if (!bytes) return std::nullopt;
        return platform::decodeImage(bytes->span());
    }
    static void tick(int n = 1) {
        for (int i = 0; i < n; ++i) platform::RunLoop::main().advance(1.0);
    }

    std::filesystem::path home_;
    std::string oldHome_;
    platform::capture::ScriptedCapture* capture_ = nullptr;
    std::shared_ptr<platform::RecordingScriptRunner> runner_;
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
