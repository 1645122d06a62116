#pragma once
// The capture window headless: the main run loop on a virtual clock, an in-process sound
// system (a stereo microphone playing a tone, two speakers), the test pattern as camera,
// the shared folder inside the test's own folder, and stand-ins for the movie check and
// the movie opener. Alerts are answered at once and recorded.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "desktop/acquisition/globals.h"
#include "desktop/document/globals.h"
#include "desktop/document/window_state.h"
#include "desktop/screen-grab/MainController.h"
#include "desktop/capture/DirudirTVController.h"
#include "desktop/capture/SGAudio.h"
#include "desktop/screen-grab/globals.h"
#include "platform/appkit/appkit.h"
#include "platform/audio/audio.h"
#include "platform/audio/virtual_system.h"
#include "platform/foundation/log.h"
#include "platform/foundation/notification.h"
#include "platform/foundation/runloop.h"
#include "tests/support/test_output.h"

class CaptureWindowTest : public ::testing::Test {
  protected:
    static constexpr double kRate = 44100;

    void SetUp() override {
        platform::RunLoop::bindMainThread();
        platform::RunLoop::main().reset();
        platform::RunLoop::main().useVirtualClock(0.0);
        platform::Application::shared().reset();
        folder_ = testOutputFolder("capture-window") /
                  std::string(::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        setenv("XDG_DATA_HOME", (folder_ / "data").c_str(), 1);
        useDevices(tone(2, 0.5f));
        platform::audio::AudioOutput::shared().startCaptureOnMainRunLoop(44100);
        captureWindowHooks().canWriteMovies = [this] { return canWrite_; };
        captureWindowHooks().openMovie = [this](const std::string& path) {
            opened_.push_back(path);
            return 0;
        };
        platform::NotificationCenter::defaultCenter().addObserver(
            this, "openMovieAndPlaywithBrainwaveNotification", [this](const platform::Notification&) { ++handOvers_; });
        platform::Alert::clearShown();
        platform::FilePanels::clearShown();
        registerVideoInterfaces();
        useQTplayer = 1;
        firsttimeTV = 1;
        showAMVideoX = 0;
        startRecordVideoandBrainwaveByMenu = 0;
        outCHAR.store("");
    }
    void TearDown() override {
        for (platform::Window* w : platform::Application::shared().windows()) w->close();
        platform::RunLoop::main().runOnce();
        platform::NotificationCenter::defaultCenter().removeObserver(this);
        platform::FilePanels::resetPolicy();
        platform::Alert::resetAnswerPolicy();
        platform::audio::useAudioSystem(nullptr);
        platform::audio::AudioOutput::shared().mixer().removeAll();
        platform::audio::AudioOutput::shared().startNullOnMainRunLoop();
        platform::Application::shared().reset();
        platform::RunLoop::main().reset();
        platform::RunLoop::main().setClock(platform::steadyClock());
        unsetenv("XDG_DATA_HOME");
        useQTplayer = 1;
        firsttimeTV = 1;
        showAMVideoX = 0;
        startRecordVideoandBrainwaveByMenu = 0;
    }

    // A tone of 441 Hz on every channel at the amplitude, one second, interleaved.
    static std::vector<float> tone(int channels, float amplitude) {
        std::vector<float> frames(static_cast<size_t>(kRate) * static_cast<size_t>(channels));
        for (size_t i = 0; i < frames.size(); ++i)
            frames[i] = amplitude * static_cast<float>(std::sin(2 * M_PI * 441.0 * static_cast<double>(i / channels) / kRate));
        return frames;
    }
    static void useDevices(std::vector<float> microphone, int channels = 2) {
        platform::audio::VirtualDevice mic;
        mic.info.name = "Test Microphone";
        mic.info.inputChannels = channels;
        mic.info.defaultInput = true;
        mic.info.nominalRate = kRate;
        mic.inputFrames = std::move(microphone);
        mic.loopInput = true;
        platform::audio::VirtualDevice a;
        a.info.name = "Speaker A";
        a.info.outputChannels = 2;
        a.info.defaultOutput = true;
        platform::audio::VirtualDevice b;
        b.info.name = "Speaker B";
        b.info.outputChannels = 2;
        platform::audio::useAudioSystem(std::make_unique<platform::audio::VirtualAudioSystem>(
            std::vector<platform::audio::VirtualDevice>{mic, a, b}, true));
    }

    // Opens the window as the shell's menu command does: the interface, then two option notices.
    DirudirTVController* open() {
        EXPECT_TRUE(platform::loadNibNamed("MainMenuTV"));
        post("setOptionNotification");
        post("setOptionNotification");
        return DirudirTVController::current();
    }
    void post(const char* name) { platform::NotificationCenter::defaultCenter().post(name, this); }
    static void run(double seconds, double step = 0.02) {
        for (double t = 0; t < seconds - 1e-9; t += step) platform::RunLoop::main().advance(step);
    }
    static std::vector<std::string> alerts() {
        std::vector<std::string> texts;
        for (const auto& a : platform::Alert::shown()) texts.push_back(a.messageText + ": " + a.informativeText);
        return texts;
    }
    static std::vector<std::string> rows(DirudirTVController& c) {
        std::vector<std::string> out;
        for (int r = 0; r < c.numberOfRowsInTableView(); ++r) out.push_back(c.objectValueForTableColumn("Type", r));
        return out;
    }
    static bool isOpen(const platform::Window* w) {
        for (platform::Window* open : platform::Application::shared().windows())
            if (open == w) return true;
        return false;
    }
    static int openWindowsTitled(const char* title) {
        int n = 0;
        for (platform::Window* w : platform::Application::shared().windows())
            if (w->title() == title) ++n;
        return n;
    }
    std::string sharedFolder() const { return (folder_ / "data" / "Xelo").string(); }

    std::filesystem::path folder_;
    bool canWrite_ = true;
    std::vector<std::string> opened_;
    int handOvers_ = 0;
};
