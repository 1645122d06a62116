#pragma once
// Player windows on the capture output and the virtual clock: a folder "Music" of five
// tones (tone1.wav .. tone5.wav at 200, 400, .. 1000 Hz), the media browser's hand-over
// and the family's state at their start values, and the windows closed afterwards.
#include <gtest/gtest.h>

#include <unistd.h>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "desktop/acquisition/globals.h"
#include "desktop/document/globals.h"
#include "desktop/document/sound_slots.h"
#include "desktop/shell/media_browser.h"
#include "desktop/sound-players/AMSoundController.h"
#include "platform/appkit/controls.h"
#include "platform/appkit/interface.h"
#include "platform/appkit/window.h"
#include "platform/audio/audio.h"
#include "platform/audio/sound_file.h"
#include "platform/foundation/log.h"
#include "platform/foundation/notification.h"
#include "platform/foundation/runloop.h"
#include "platform/media/movie.h"
#include "platform/media/movie_view.h"
#include "tests/support/test_output.h"

class SoundPlayerWindowTest : public ::testing::Test {
  public:
    static constexpr double kOutputRate = 48000;

    // The process's own folder of sound files, removed when the process ends.
    static std::filesystem::path root() {
        struct Folder {
            std::filesystem::path path = testFolder("sound-players");
            Folder() { std::filesystem::create_directories(path / "Music"); }
            ~Folder() {
                std::error_code ec;
                std::filesystem::remove_all(path, ec);
            }
        };
        static const Folder folder;
        return folder.path;
    }
    // tone k (1..5) of `seconds`, at 200 k Hz, written once.
    static std::string tone(int k, double seconds = 0.5, const std::string& folder = "Music") {
        std::filesystem::create_directories(root() / folder);
        const auto path = (root() / folder / ("tone" + std::to_string(k) + ".wav")).string();
        if (!std::filesystem::exists(path)) {
            const int rate = 44100;
            const auto frames = static_cast<size_t>(seconds * rate);
            std::vector<float> s(frames * 2);
            for (size_t i = 0; i < frames; ++i)
                s[2 * i] = s[2 * i + 1] = static_cast<float>(0.5 * std::sin(2 * M_PI * 200 * k * i / rate));
            EXPECT_TRUE(platform::audio::writeFloatWav(path, rate, 2, s));
        }
        return path;
    }
    static std::vector<std::string> fiveTones(const std::string& folder = "Music") {
        std::vector<std::string> out;
        for (int k = 1; k <= 5; ++k) out.push_back(tone(k, 0.5, folder));
        return out;
    }

  protected:
    void SetUp() override {
        platform::RunLoop::bindMainThread();
        platform::RunLoop::main().reset();
        platform::RunLoop::main().useVirtualClock(100.0);
        platform::Application::shared().reset();
        platform::NotificationCenter::defaultCenter().reset();
        platform::audio::AudioOutput::shared().startCaptureOnMainRunLoop(kOutputRate);
        installSoundPlayers();
        // The browser starts with empty lists: made before a test hands a folder over.
        AppControllerB::sharedAppControllerB();
        resetFamily();
        DeviceConfig = 3;
    }
    void TearDown() override {
        closeAllSoundPlayers();
        platform::RunLoop::main().advance(0.05);
        platform::audio::AudioOutput::shared().stop();
        platform::RunLoop::main().reset();
        platform::NotificationCenter::defaultCenter().reset();
        resetFamily();
        DeviceConfig = 1;
    }
    static void resetFamily() {
        for (const SoundSlotArray& a : kSoundSlotArrays)
            for (int e = 0; e < kSoundSlotEntries; ++e) a.ints ? void(a.ints[e] = 0) : void(a.reals[e] = 0);
        for (const SoundPathArray& list : kSoundPathArrays)
            for (int i = 0; i < kSoundPathEntries; ++i) list.entries[i].clear();
        firsttimeAMSoundController = SoundOpenFromFile = SoundWindowOpenNumer = openSound = 0;
        openFromSFolder = LastRowsCount = 0;
        SoundBlockX = PlaySoundBlockX = 1;
        soundNameArrayX.clear();
        soundNameArrayS.clear();
        outCHAR.store("");
        outCHARs[0] = '\0';
        for (auto*& h : gMySoundControllerObject) h = nullptr;
    }

    // The media browser's hand-over of a folder, then its opening of the next player.
    static void handOverFolder(const std::vector<std::string>& paths, const char* folder = "Music") {
        soundNameArrayX = paths;
        soundNameArrayS.clear();
        for (const auto& p : paths) soundNameArrayS.push_back(std::filesystem::path(p).filename().string());
        LastRowsCount = static_cast<int>(paths.size());
        openFromSFolder = 1;
        std::strcpy(outCHARs, folder);
    }
    static AMSoundController& openNext() {
        AppControllerB::sharedAppControllerB().openNextSound();
        auto players = openSoundPlayers();
        EXPECT_FALSE(players.empty());
        return *players.back();
    }
    static AMSoundController& openFolder(const std::vector<std::string>& paths) {
        handOverFolder(paths);
        return openNext();
    }
    // A single file chosen in the browser (outCHAR, outCHARs), then opened.
    static AMSoundController& openFile(const std::string& path) {
        outCHAR.store(path);
        const std::string name = std::filesystem::path(path).filename().string();
        std::strcpy(outCHARs, name.c_str());
        openFromSFolder = 0;
        return openNext();
    }
    // What the output plays over the next `seconds`.
    static std::vector<float> play(double seconds) {
        platform::RunLoop::main().advance(seconds);
        platform::audio::AudioOutput::shared().catchUp();
        return platform::audio::AudioOutput::shared().takeCaptured();
    }
    static double toneHzOf(const std::vector<float>& stereo) {
        // Zero crossings of the left channel.
        int crossings = 0;
        for (size_t i = 2; i < stereo.size(); i += 2)
            if ((stereo[i - 2] < 0) != (stereo[i] < 0)) ++crossings;
        const double seconds = static_cast<double>(stereo.size() / 2) / kOutputRate;
        return seconds > 0 ? crossings / (2 * seconds) : 0;
    }
    static std::string title(const AMSoundController& p) { return p.outlet.movieWindow->title(); }
    static std::string button(const AMSoundController& p) { return p.outlet.playButton->title(); }
    static std::string fileOf(const AMSoundController& p) {
        return p.gMovie ? std::string("open") : std::string("none");
    }
    static void closePlayer(AMSoundController& p) {
        p.outlet.movieWindow->close();
        platform::RunLoop::main().advance(0.01);
    }

    platform::LogCapture log;
};
