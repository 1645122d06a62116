#pragma once
// The capture engine on a virtual clock: the main run loop stepped by hand, an in-process
// sound system with one stereo input, the test pattern as the only camera, and the
// notifications of the grabber and its channels counted by name.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "desktop/capture/SGAudio.h"
#include "desktop/capture/SGVideo.h"
#include "desktop/capture/SeqGrab.h"
#include "platform/appkit/window.h"
#include "platform/audio/audio.h"
#include "platform/audio/virtual_system.h"
#include "platform/foundation/notification.h"
#include "platform/foundation/runloop.h"
#include "tests/support/test_sounds.h"

class CaptureTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(useTestPlugins());
        platform::RunLoop::bindMainThread();
        platform::RunLoop::main().reset();
        clock_ = &platform::RunLoop::main().useVirtualClock(0.0);
        platform::audio::VirtualDevice mic;
        mic.info.name = "Test Microphone";
        mic.info.inputChannels = 2;
        mic.info.defaultInput = true;
        mic.info.nominalRate = 44100;
        platform::audio::VirtualDevice speaker;
        speaker.info.name = "Test Speaker";
        speaker.info.outputChannels = 2;
        speaker.info.defaultOutput = true;
        platform::audio::useAudioSystem(std::make_unique<platform::audio::VirtualAudioSystem>(
            std::vector<platform::audio::VirtualDevice>{mic, speaker}, true));
        // The sound output keeps what it plays (a channel's preview).
        platform::audio::AudioOutput::shared().startCaptureOnMainRunLoop(44100);
        platform::NotificationCenter::defaultCenter().addObserver(this, "", [this](const platform::Notification& n) {
            ++posted_[n.name];
        });
        grabber_ = SeqGrab::init();
        ASSERT_TRUE(grabber_);
    }
    void TearDown() override {
        grabber_.reset();
        platform::NotificationCenter::defaultCenter().removeObserver(this);
        platform::audio::useAudioSystem(nullptr);
        platform::audio::AudioOutput::shared().mixer().removeAll();
        platform::audio::AudioOutput::shared().startNullOnMainRunLoop();
        platform::RunLoop::main().reset();
    }
    // Steps the main run loop in idle-timer sized steps.
    void run(double seconds, double step = 0.02) {
        for (double t = 0; t < seconds - 1e-9; t += step) platform::RunLoop::main().advance(step);
    }
    int posted(const std::string& name) const {
        auto it = posted_.find(name);
        return it == posted_.end() ? 0 : it->second;
    }
    // A window the preview view lives in (pictures are shown only there).
    platform::Window& showInWindow(SGVideo& video) {
        window_ = std::make_unique<platform::Window>(platform::NSMakeRect(100, 100, 660, 500), 0, "Video Window");
        window_->contentView().addSubview(video.takePreviewView());
        return *window_;
    }

    platform::VirtualClock* clock_ = nullptr;
    std::unique_ptr<SeqGrab> grabber_;
    std::map<std::string, int> posted_;
    std::unique_ptr<platform::Window> window_;
};
