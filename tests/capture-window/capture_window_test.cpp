// The capture window headless: creation and placement, the layout toggle, the start/stop
// notices and the hand-over, channels and their preview windows, the preview menus, the
// settings files, the alerts, closing, and a recording with a pause read back.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

#include "capture_window_fixture.h"
#include "platform/foundation/files.h"
#include "platform/media/movie.h"
#include "tests/support/movie_sound.h"

namespace cap = platform::capture;
namespace fs = std::filesystem;

namespace {

constexpr uint32_t audp = cap::kQTPropertyClass_SGAudioPreviewDevice;

float previewGain(const SGChan& c) {
    float gain = -1;
    static_cast<const SGAudio&>(c).getPropertyWithClass(audp, cap::kQTSGAudioPropertyID_MasterGain, sizeof gain, &gain);
    return gain;
}

std::vector<uint8_t> fileBytes(const std::string& path) {
    auto data = platform::readWholeFile(path);
    if (!data) return {};
    return {data->span().begin(), data->span().end()};
}

}  // namespace

TEST_F(CaptureWindowTest, OpensWithAVideoAndAnAudioRowPreviewingAtItsFirstPlace) {
    platform::LogCapture log;
    ASSERT_TRUE(platform::loadNibNamed("MainMenuTV"));
    DirudirTVController* c = DirudirTVController::current();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(rows(*c), (std::vector<std::string>{"Video", "Audio"}));
    EXPECT_TRUE(c->grabber()->isPreviewing());
    EXPECT_EQ(c->grabber()->idleFrequency(), 50u);
    EXPECT_EQ(showAMVideoX, 1);
    EXPECT_NE(log.text().find("init showAMVideo"), std::string::npos);
    EXPECT_EQ(c->mCaptureToField->stringValue(), sharedFolder() + "/Xelo.mov");
    EXPECT_TRUE(c->mRecordPauseButton->isEnabled());
    EXPECT_FALSE(c->mStopButton->isEnabled());
    EXPECT_TRUE(c->mRecording->isHidden());
    EXPECT_EQ(c->window()->frame(), platform::NSMakeRect(500, 520, 521, 105));
    EXPECT_EQ(firsttimeTV, 0);
    EXPECT_EQ(openWindowsTitled("Video Window"), 1);
    EXPECT_EQ(c->videoPreviewQuality(), 512u);
    EXPECT_EQ(c->videoPreviewFrameRate(), 0.0f);

    // The shell's two option notices: large, then compact again at the same origin.
    post("setOptionNotification");
    EXPECT_TRUE(c->largeLayout());
    EXPECT_EQ(c->window()->frame().size, (platform::Size{521, 425}));
    EXPECT_FALSE(c->mTableView->isHidden());
    EXPECT_LE(c->window()->frame().origin.y + 425, platform::Application::shared().visibleScreenFrame().size.height)
        << "the large layout keeps its title bar on the screen";
    post("setOptionNotification");
    EXPECT_FALSE(c->largeLayout());
    EXPECT_EQ(c->window()->frame(), platform::NSMakeRect(500, 520, 521, 105));
    EXPECT_TRUE(c->mTableView->isHidden());

    // A move is remembered: the next window opens there.
    c->window()->setFrameOrigin({300, 200});
    EXPECT_EQ(NomalTVSizeR[0], 300);
    EXPECT_EQ(NomalTVSizeR[1], 200);
    c->window()->performClose();
    EXPECT_EQ(showAMVideoX, 0);
    platform::RunLoop::main().runOnce();
    EXPECT_EQ(DirudirTVController::current(), nullptr);
    DirudirTVController* again = open();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->window()->frame(), platform::NSMakeRect(300, 200, 521, 105));
}

TEST_F(CaptureWindowTest, StartNoticesRecordPauseAndResumeAndTheStopHandsTheMovieToThePlayer) {
    DirudirTVController* c = open();
    ASSERT_NE(c, nullptr);
    const std::string path = sharedFolder() + "/Xelo.mov";
    post("setStartRecordVideoandBrainwaveNotification");
    EXPECT_TRUE(c->grabber()->isRecording());
    EXPECT_FALSE(c->grabber()->isPaused());
    EXPECT_EQ(c->mRecordPauseButton->title(), "Pause");
    EXPECT_TRUE(c->mStopButton->isEnabled());
    EXPECT_FALSE(c->mRecording->isHidden());
    for (platform::Control* group : std::initializer_list<platform::Control*>{
             c->mCaptureToField, c->mBrowseButton, c->mTableView, c->mAddVideoButton, c->mAddAudioButton})
        EXPECT_FALSE(group->isEnabled());
    EXPECT_EQ(outCHAR.get(), path);
    EXPECT_EQ(c->grabber()->captureFlags() & 513, 513);
    run(0.2);
    post("setStartRecordVideoandBrainwaveNotification");
    EXPECT_TRUE(c->grabber()->isPaused());
    EXPECT_EQ(c->mRecordPauseButton->title(), "Resume");
    post("setStartRecordVideoandBrainwaveNotification");
    EXPECT_FALSE(c->grabber()->isPaused());
    EXPECT_EQ(c->mRecordPauseButton->title(), "Pause");
    run(0.2);
    post("setStopRecordVideoandBrainwaveNotification");
    EXPECT_FALSE(c->grabber()->isRecording());
    EXPECT_TRUE(c->grabber()->isPreviewing());
    EXPECT_EQ(c->mRecordPauseButton->title(), "Record");
    EXPECT_FALSE(c->mStopButton->isEnabled());
    EXPECT_TRUE(c->mRecording->isHidden());
    EXPECT_TRUE(c->mAddVideoButton->isEnabled());
    EXPECT_EQ(opened_, (std::vector<std::string>{path}));
    EXPECT_EQ(handOvers_, 0);
    EXPECT_GT(fs::file_size(path), 0u);

    // With the program's own movie window: one hand-over notice, no opener.
    opened_.clear();
    useQTplayer = 0;
    c->recordPause(nullptr);
    run(0.2);
    c->stop(nullptr);
    EXPECT_EQ(handOvers_, 1);
    EXPECT_TRUE(opened_.empty());
}

TEST_F(CaptureWindowTest, AMenuStartNamesTheMovieAfterTheDateAndTime) {
    DirudirTVController* c = open();
    ASSERT_NE(c, nullptr);
    stringDateTime = "Xelo 2026-12-19 10-30-00";
    startRecordVideoandBrainwaveByMenu = 1;
    platform::LogCapture log;
    post("setStartRecordVideoandBrainwaveNotification");
    startRecordVideoandBrainwaveByMenu = 0;
    const std::string path = sharedFolder() + "/Xelo 2026-12-19 10-30-00.mov";
    EXPECT_EQ(c->mCaptureToField->stringValue(), path);
    EXPECT_NE(log.text().find("outCHAR = " + sharedFolder() + "/Xelo 2026-12-19 10-30-00\n"), std::string::npos);
    EXPECT_EQ(outCHAR.get(), path);
    EXPECT_TRUE(c->grabber()->isRecording());
    EXPECT_EQ(c->grabber()->capturePath(), path);
    c->stop(nullptr);
    EXPECT_TRUE(fs::exists(path));
}

TEST_F(CaptureWindowTest, StopWithoutARecordingOnlyBeeps) {
    DirudirTVController* c = open();
    ASSERT_NE(c, nullptr);
    const int beeps = platform::beepCount();
    post("setStopRecordVideoandBrainwaveNotification");
    c->stop(nullptr);
    EXPECT_EQ(platform::beepCount(), beeps + 2);
    EXPECT_TRUE(c->grabber()->isPreviewing());
    EXPECT_EQ(c->mRecordPauseButton->title(), "Record");
    EXPECT_TRUE(opened_.empty());
    EXPECT_EQ(handOvers_, 0);
}

TEST_F(CaptureWindowTest, RemovingTheLastChannelDisablesRecordAndAddingEnablesIt) {
    DirudirTVController* c = open();
    ASSERT_NE(c, nullptr);
    c->mTableView->clickRow(0, c->mTableView->columnWithIdentifier("Remove"));
    EXPECT_EQ(rows(*c), (std::vector<std::string>{"Audio"}));
    EXPECT_EQ(openWindowsTitled("Video Window"), 0) << "a removed video channel's preview window closes";
    EXPECT_TRUE(c->grabber()->isPreviewing());
    c->removeChannelID(0);
    EXPECT_TRUE(rows(*c).empty());
    EXPECT_FALSE(c->mRecordPauseButton->isEnabled());
    EXPECT_TRUE(c->grabber()->isStopped());
    c->addVideoTrack(nullptr);
    EXPECT_EQ(rows(*c), (std::vector<std::string>{"Video"}));
    EXPECT_TRUE(c->mRecordPauseButton->isEnabled());
    EXPECT_TRUE(c->grabber()->isPreviewing());
    EXPECT_EQ(c->mTableView->selectedRow(), 0);
    EXPECT_EQ(c->grabber()->channels()[0]->usage() & 7, 7);
}

TEST_F(CaptureWindowTest, ANewAudioChannelTakesThePreviewGainOfItsDevice) {
    struct Case {
        const char* name;
        bool firstOnOtherSpeaker;
        float expected;
    };
    for (const Case& k : {Case{"same speaker", false, 0.3f}, Case{"other speaker", true, 0.05f}}) {
        SCOPED_TRACE(k.name);
        DirudirTVController* c = open();
        ASSERT_NE(c, nullptr);
        auto& first = static_cast<SGAudio&>(*c->grabber()->channels()[1]);
        EXPECT_FLOAT_EQ(previewGain(first), 0.05f);
        c->grabber()->stop();
        float gain = 0.3f;
        first.setPropertyWithClass(audp, cap::kQTSGAudioPropertyID_MasterGain, sizeof gain, &gain);
        if (k.firstOnOtherSpeaker) {
            std::string uid;
            const auto devices = first.deviceList();
            ASSERT_TRUE(devices.has_value());
            for (const cap::AudioDeviceAttributes& d : devices.value())
                if (d.name == "Speaker B") uid = d.uid;
            ASSERT_EQ(first.setPropertyWithClass(audp, cap::kQTSGAudioPropertyID_DeviceUID, sizeof uid, &uid), 0);
        }
        c->addAudioTrack(nullptr);
        ASSERT_EQ(rows(*c), (std::vector<std::string>{"Video", "Audio", "Audio"}));
        EXPECT_FLOAT_EQ(previewGain(*c->grabber()->channels()[2]), k.expected);
        EXPECT_TRUE(c->grabber()->isPreviewing());
        c->window()->performClose();
        platform::RunLoop::main().runOnce();
    }
}

TEST_F(CaptureWindowTest, PreviewWindowsStandSixteenPointsApart) {
    DirudirTVController* c = open();
    ASSERT_NE(c, nullptr);
    const platform::Rect visible = platform::Application::shared().visibleScreenFrame();
    platform::Window* first = c->previewWindowFor(c->grabber()->channels()[0].get());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->title(), "Video Window");
    EXPECT_EQ(first->frame().origin.x, visible.origin.x);
    EXPECT_EQ(first->contentRect().size, (platform::Size{640, 480}));
    EXPECT_EQ(first->frame().origin.y + first->frame().size.height, visible.origin.y + visible.size.height);
    c->addVideoTrack(nullptr);
    platform::Window* second = c->previewWindowFor(c->grabber()->channels()[2].get());
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->frame().origin.x, visible.origin.x + 16);
    EXPECT_EQ(openWindowsTitled("Video Window"), 2);

    // The view follows its window, and a double-click on the row brings the window back.
    second->setContentSize({320, 240});
    EXPECT_EQ(static_cast<SGVideo&>(*c->grabber()->channels()[2]).previewView()->frame().size,
              (platform::Size{320, 240}));
    second->close();
    c->mTableView->doubleClickRow(2, 1);
    EXPECT_TRUE(isOpen(second));

    // Pictures reach the preview.
    run(0.5);
    EXPECT_GT(static_cast<SGVideo&>(*c->grabber()->channels()[0]).framesShown(), 0);
}

TEST_F(CaptureWindowTest, WithoutACameraThePreviewSaysItsPictureIsATestPattern) {
    for (const auto& d : cap::cameraDevices())
        if (!d.path.empty()) GTEST_SKIP() << "this machine has a camera: " << d.name;
    platform::LogCapture log;
    DirudirTVController* c = open();
    ASSERT_NE(c, nullptr);
    platform::Window* preview = c->previewWindowFor(c->grabber()->channels()[0].get());
    ASSERT_NE(preview, nullptr);
    auto* notice = dynamic_cast<platform::TextField*>(preview->contentView().viewWithIdentifier("noCameraNotice"));
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->stringValue(), "No camera found: this picture is a test pattern");
    EXPECT_FALSE(notice->isHidden());
    EXPECT_EQ(notice->frame().size.width, preview->contentRect().size.width);
    EXPECT_NE(log.text().find("No camera found: the video channel shows a test pattern"), std::string::npos);
    preview->setContentSize({320, 240});
    EXPECT_EQ(notice->frame().size.width, 320);
}

TEST_F(CaptureWindowTest, ThePreviewMenusSetEveryVideoChannel) {
    DirudirTVController* c = open();
    ASSERT_NE(c, nullptr);
    c->addVideoTrack(nullptr);
    auto videos = [c] {
        std::vector<SGVideo*> out;
        for (const auto& ch : c->grabber()->channels())
            if (ch->isVideoChannel()) out.push_back(static_cast<SGVideo*>(ch.get()));
        return out;
    };
    platform::PopUpButton& rate = *c->frameRateMenu_;
    struct RateCase {
        const char* title;
        float expected;
    };
    for (const RateCase& k : {RateCase{"15", 15.0f}, RateCase{"Device Native", 0.0f}}) {
        rate.clickItemAtIndex(rate.indexOfItemWithTitle(k.title));
        EXPECT_EQ(c->videoPreviewFrameRate(), k.expected) << k.title;
        for (SGVideo* v : videos()) EXPECT_EQ(v->desiredPreviewFrameRate(), k.expected) << k.title;
        for (int i = 0; i < rate.numberOfItems(); ++i)
            EXPECT_EQ(rate.itemAtIndex(i)->state(), rate.itemTitleAtIndex(i) == k.title ? 1 : 0) << k.title;
        EXPECT_TRUE(c->grabber()->isPreviewing());
    }
    platform::PopUpButton& quality = *c->qualityMenu_;
    quality.clickItemAtIndex(quality.indexOfItemWithTag(768));
    for (SGVideo* v : videos()) EXPECT_EQ(v->previewQuality(), 768u);
    EXPECT_EQ(quality.itemWithTitle("High")->state(), 1);
    EXPECT_EQ(quality.itemWithTitle("Normal")->state(), 0);
    EXPECT_TRUE(c->grabber()->isPreviewing());
}

TEST_F(CaptureWindowTest, SettingsAreSavedAndRestoredByteForByte) {
    DirudirTVController* c = open();
    ASSERT_NE(c, nullptr);
    const std::string saved = (folder_ / "Saved Video Settings.video").string();
    const std::string again = (folder_ / "again.video").string();
    std::string answer = saved;
    platform::FilePanels::setPolicy([&](const platform::FilePanelRequest&) {
        return std::optional<std::vector<std::string>>(std::vector<std::string>{answer});
    });
    c->saveSettings(nullptr);
    ASSERT_EQ(platform::FilePanels::shown().size(), 1u);
    EXPECT_EQ(platform::FilePanels::shown()[0].fileName, "Saved Video Settings.video");
    EXPECT_EQ(platform::FilePanels::shown()[0].directory, sharedFolder());
    c->grabber()->stop();
    const auto block = c->grabber()->settings();
    ASSERT_TRUE(block);
    EXPECT_EQ(fileBytes(saved), *block);

    c->removeChannelID(1);
    c->restoreSettings(nullptr);
    EXPECT_TRUE(alerts().empty());
    EXPECT_EQ(rows(*c), (std::vector<std::string>{"Video", "Audio"}));
    EXPECT_EQ(openWindowsTitled("Video Window"), 1) << "the restored video channel has its one preview";
    EXPECT_TRUE(c->grabber()->isPreviewing());
    answer = again;
    c->saveSettings(nullptr);
    EXPECT_EQ(fileBytes(again), fileBytes(saved));

    // A file that is no grabber's settings.
    std::ofstream(again, std::ios::binary | std::ios::trunc) << "not settings";
    c->restoreSettings(nullptr);
    EXPECT_EQ(alerts(), (std::vector<std::string>{"Video: Trouble restoring settings (Error -2003)"}));
    EXPECT_EQ(rows(*c), (std::vector<std::string>{"Video", "Audio"}));
    EXPECT_TRUE(c->grabber()->isPreviewing());
}

TEST_F(CaptureWindowTest, ACancelledRestoreStillRestartsThePreview) {
    DirudirTVController* c = open();
    ASSERT_NE(c, nullptr);
    platform::FilePanels::setPolicy([](const platform::FilePanelRequest&) { return std::nullopt; });
    c->restoreSettings(nullptr);
    EXPECT_TRUE(c->grabber()->isPreviewing());
    EXPECT_TRUE(c->mRecordPauseButton->isEnabled());
    ASSERT_EQ(platform::FilePanels::shown().size(), 1u);
    EXPECT_EQ(platform::FilePanels::shown()[0].allowedTypes, (std::vector<std::string>{"video"}));
}

TEST_F(CaptureWindowTest, ARefusedCapturePathShowsItsAlertAndRecordsNothing) {
    struct Case {
        const char* name;
        std::string path;
        long error;
    };
    const std::string missing = (folder_ / "no such folder" / "movie.mov").string();
    fs::path deep = folder_;
    while (deep.string().size() < 1100) deep /= std::string(60, 'f');
    const std::string tooLong = (deep / "movie.mov").string();
    for (const Case& k : {Case{"missing folder", missing, -36}, Case{"longer than outCHAR", tooLong, -37}}) {
        SCOPED_TRACE(k.name);
        DirudirTVController* c = open();
        ASSERT_NE(c, nullptr);
        platform::Alert::clearShown();
        outCHAR.store("before");
        c->mCaptureToField->setStringValue(k.path);
        c->recordPause(nullptr);
        EXPECT_EQ(alerts(), (std::vector<std::string>{"Video: Trouble setting capture path to \"" + k.path +
                                                      "\" (Error " + std::to_string(k.error) + ")"}));
        EXPECT_FALSE(c->grabber()->isRecording());
        EXPECT_TRUE(c->grabber()->isPreviewing());
        EXPECT_EQ(c->mRecordPauseButton->title(), "Record");
        EXPECT_FALSE(fs::exists(k.path));
        if (k.error == -37) {
            EXPECT_EQ(outCHAR.get(), "before") << "outCHAR never holds a cut path";
        }
        c->window()->performClose();
        platform::RunLoop::main().runOnce();
    }
}

TEST_F(CaptureWindowTest, WithoutAMovieWriterTheWindowDoesNotOpenAndTheProgramGoesOn) {
    canWrite_ = false;
    EXPECT_TRUE(platform::loadNibNamed("MainMenuTV"));
    EXPECT_EQ(alerts(), (std::vector<std::string>{"Video: Please upgrade to QuickTime 7 to run Video"}));
    EXPECT_EQ(DirudirTVController::current(), nullptr);
    EXPECT_EQ(showAMVideoX, 0);
    EXPECT_TRUE(platform::Application::shared().windows().empty());
    EXPECT_EQ(SeqGrab::runningIdleTimers(), 0);
}

TEST_F(CaptureWindowTest, ClosingTheWindowByAnyRouteClosesThePreviewWindows) {
    struct Case {
        const char* name;
        bool closeBox;
    };
    for (const Case& k : {Case{"close box", true}, Case{"closeWindow:", false}}) {
        SCOPED_TRACE(k.name);
        DirudirTVController* c = open();
        ASSERT_NE(c, nullptr);
        c->addVideoTrack(nullptr);
        EXPECT_EQ(openWindowsTitled("Video Window"), 2);
        platform::LogCapture log;
        if (k.closeBox)
            c->window()->performClose();
        else
            c->closeWindow(nullptr);
        EXPECT_EQ(openWindowsTitled("Video Window"), 0);
        EXPECT_EQ(showAMVideoX, 0);
        EXPECT_NE(log.text().find("dealloc"), std::string::npos);
        if (!k.closeBox) {
            EXPECT_NE(log.text().find("count = 3\n"), std::string::npos);
        }
        platform::RunLoop::main().runOnce();
        EXPECT_EQ(DirudirTVController::current(), nullptr);
        EXPECT_EQ(SeqGrab::runningIdleTimers(), 0);
        run(0.2);  // nothing left runs into freed views
    }
}

TEST_F(CaptureWindowTest, AStartNoticeFromTheReaderThreadIsCarriedOutOnTheMainThread) {
    DirudirTVController* c = open();
    ASSERT_NE(c, nullptr);
    std::thread reader([this] { post("setStartRecordVideoandBrainwaveNotification"); });
    reader.join();
    EXPECT_FALSE(c->grabber()->isRecording()) << "nothing ran on the reader thread";
    platform::RunLoop::main().runOnce();
    EXPECT_TRUE(c->grabber()->isRecording());
    EXPECT_EQ(c->mRecordPauseButton->title(), "Pause");
    c->stop(nullptr);

    // A notice still queued when the window closes does nothing.
    std::thread late([this] { post("setStartRecordVideoandBrainwaveNotification"); });
    late.join();
    c->window()->performClose();
    platform::RunLoop::main().runOnce();
    platform::RunLoop::main().runOnce();
    EXPECT_EQ(DirudirTVController::current(), nullptr);
}

TEST_F(CaptureWindowTest, FourSecondsWithOnePausedMakeThreeSecondsOfPicturesAndSound) {
    DirudirTVController* c = open();
    ASSERT_NE(c, nullptr);
    run(0.2);
    post("setStartRecordVideoandBrainwaveNotification");
    run(1.5);
    post("setStartRecordVideoandBrainwaveNotification");
    run(1.0);
    post("setStartRecordVideoandBrainwaveNotification");
    run(1.5);
    post("setStopRecordVideoandBrainwaveNotification");
    const std::string path = sharedFolder() + "/Xelo.mov";
    ASSERT_EQ(opened_, (std::vector<std::string>{path}));
    const cap::Grabber& g = *c->grabber()->seqGrabComponent();
    EXPECT_NEAR(static_cast<double>(g.lastSoundFramesWritten()), 3 * kRate, kRate / 30);
    auto movie = platform::media::Movie::open(path);
    ASSERT_TRUE(movie);
    EXPECT_TRUE(movie->hasSound());
    EXPECT_NEAR(static_cast<double>(movie->duration()), 1800, 20) << "three seconds at 600 a second, within a frame";
    EXPECT_NEAR(static_cast<double>(movie->videoSampleCount()), 90, 1);
}

// A video row's "Settings..." opens the video settings dialog: the camera, the recording's
// compression and quality and its frames a second. OK applies them, Cancel changes nothing;
// the grabber previews again either way.
TEST_F(CaptureWindowTest, TheVideoSettingsDialogSetsTheCameraCompressionAndRate) {
    DirudirTVController* c = open();
    ASSERT_NE(c, nullptr);
    auto& video = static_cast<SGVideo&>(*c->grabber()->channels()[0]);
    cap::Grabber& g = *c->grabber()->seqGrabComponent();
    std::vector<std::string> cameras, compressions, rates;
    auto answer = [&](const char* button, bool change) {
        platform::ModalPanels::setPolicy([&, button, change](platform::Window& panel, const std::function<bool()>&) {
            EXPECT_EQ(panel.title(), "Video Settings");
            EXPECT_TRUE(c->grabber()->isStopped()) << "the grabber stands while the dialog is up";
            platform::View& v = panel.contentView();
            auto* camera = v.find<platform::PopUpButton>("camera");
            auto* compression = v.find<platform::PopUpButton>("compression");
            auto* quality = v.find<platform::Slider>("quality");
            auto* rate = v.find<platform::PopUpButton>("frameRate");
            ASSERT_TRUE(camera && compression && quality && rate);
            cameras = camera->itemTitles();
            compressions = compression->itemTitles();
            rates = rate->itemTitles();
            EXPECT_EQ(camera->titleOfSelectedItem(), video.selectedDevice());
            if (change) {
                compression->selectItemWithTitle("MPEG-4 Video");
                quality->setDoubleValue(0.4);
                rate->selectItemWithTitle("15");
            }
            v.find<platform::Button>(button)->performClick();
        });
        c->mTableView->clickRow(0, c->mTableView->columnWithIdentifier("Settings"));
        platform::ModalPanels::resetPolicy();
    };
    answer("cancel", true);
    uint32_t type = 0;
    double quality = 0, rate = -1;
    g.getVideoCompressor(video.chanComponent(), type, quality);
    g.getFrameRate(video.chanComponent(), rate);
    EXPECT_EQ(type, cap::kMotionJPEGCodecType) << "Cancel changes nothing";
    EXPECT_EQ(rate, 0);
    EXPECT_TRUE(c->grabber()->isPreviewing());
    EXPECT_NE(std::find(cameras.begin(), cameras.end(), "Test Pattern"), cameras.end());
    EXPECT_EQ(compressions, (std::vector<std::string>{"Motion JPEG", "MPEG-4 Video"}));
    EXPECT_EQ(rates.front(), "Best");

    answer("ok", true);
    g.getVideoCompressor(video.chanComponent(), type, quality);
    g.getFrameRate(video.chanComponent(), rate);
    EXPECT_EQ(type, cap::kMPEG4VisualCodecType);
    EXPECT_DOUBLE_EQ(quality, 0.4);
    EXPECT_EQ(rate, 15);
    EXPECT_TRUE(c->grabber()->isPreviewing());
    EXPECT_EQ(alerts(), std::vector<std::string>{});

    // The recording keeps what the dialog chose.
    c->recordPause(nullptr);
    run(1.0);
    c->stop(nullptr);
    const MoviePictures pictures = readMoviePictures(sharedFolder() + "/Xelo.mov");
    EXPECT_EQ(pictures.codec, AV_CODEC_ID_MPEG4);
    EXPECT_NEAR(static_cast<double>(pictures.pictures), 15, 1);
}
