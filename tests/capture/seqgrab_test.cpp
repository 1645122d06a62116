// The grabber wrapper: its states and the one idle timer, channel usages around preview,
// the channel list, capture paths and their flags, and the settings block with its restore
// walk, its refusal of a bad block and its roll-back.
#include <filesystem>
#include <fstream>

#include "capture_fixture.h"
#include "platform/foundation/log.h"
#include "tests/support/test_output.h"

namespace cap = platform::capture;
namespace fs = std::filesystem;

namespace {

std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

TEST_F(CaptureTest, StopWhileStoppedChangesNothing) {
    EXPECT_TRUE(grabber_->isStopped());
    EXPECT_EQ(grabber_->stop(), 0);
    EXPECT_EQ(grabber_->pause(), 0);
    EXPECT_FALSE(grabber_->isPaused());
    EXPECT_TRUE(grabber_->isStopped());
    EXPECT_EQ(SeqGrab::runningIdleTimers(), 0);
}

TEST_F(CaptureTest, PreviewAndRecordTakeTurnsWithOneIdleTimerAndRestoreUsages) {
    auto video = SGVideo::initWithSeqGrab(grabber_.get());
    auto audio = SGAudio::initWithSeqGrab(grabber_.get());
    auto quiet = SGAudio::initWithSeqGrab(grabber_.get());
    ASSERT_TRUE(video && audio && quiet);
    quiet->setUsage(cap::seqGrabRecord);  // records, but plays nothing in preview
    ASSERT_EQ(grabber_->channels().size(), 3u);
    const std::string path = testOutputPath("video-capture", "turns.mov");
    for (int i = 0; i < 10; ++i) {
        ASSERT_EQ(grabber_->preview(), 0);
        EXPECT_TRUE(grabber_->isPreviewing());
        EXPECT_EQ(audio->usage(), cap::seqGrabRecord | cap::seqGrabPreview | cap::seqGrabPlayDuringRecord);
        EXPECT_EQ(quiet->usage(), cap::seqGrabRecord);
        run(0.1);
        EXPECT_EQ(SeqGrab::runningIdleTimers(), 1);
        ASSERT_EQ(grabber_->setCapturePath(path, cap::seqGrabToDisk), 0);
        ASSERT_EQ(grabber_->record(), 0);
        EXPECT_TRUE(grabber_->isRecording());
        EXPECT_FALSE(grabber_->isPreviewing());
        // Preview's stop gave the channels their usages back.
        EXPECT_EQ(audio->usage(), cap::seqGrabRecord | cap::seqGrabPreview);
        EXPECT_EQ(quiet->usage(), cap::seqGrabRecord);
        EXPECT_EQ(video->usage(), cap::seqGrabRecord | cap::seqGrabPreview);
        run(0.1);
        EXPECT_EQ(SeqGrab::runningIdleTimers(), 1);
    }
    ASSERT_EQ(grabber_->stop(), 0);
    run(0.1);
    EXPECT_EQ(SeqGrab::runningIdleTimers(), 0);
    EXPECT_GT(grabber_->seqGrabComponent()->lastPicturesWritten(), 0);
}

TEST_F(CaptureTest, TheIdleRateIsThirtyWithVideoTenWithoutOrAsSet) {
    auto audio = SGAudio::initWithSeqGrab(grabber_.get());
    ASSERT_TRUE(audio);
    ASSERT_EQ(grabber_->preview(), 0);
    platform::RunLoop::main().advance(1.0 + 1e-6);
    EXPECT_EQ(grabber_->seqGrabComponent()->idleCount(), 10);
    grabber_->stop();
    auto video = SGVideo::initWithSeqGrab(grabber_.get());
    ASSERT_EQ(grabber_->preview(), 0);
    platform::RunLoop::main().advance(1.0 + 1e-6);
    EXPECT_EQ(grabber_->seqGrabComponent()->idleCount(), 30);
    grabber_->stop();
    grabber_->setIdleFrequency(50);
    ASSERT_EQ(grabber_->preview(), 0);
    platform::RunLoop::main().advance(1.0 + 1e-6);
    EXPECT_EQ(grabber_->seqGrabComponent()->idleCount(), 50);
    // The timer goes on in menus and modal panels.
    platform::RunLoop::main().advance(0.1, platform::kModalPanelRunLoopMode);
    platform::RunLoop::main().advance(0.1, platform::kEventTrackingRunLoopMode);
    EXPECT_EQ(grabber_->seqGrabComponent()->idleCount(), 60);
}

TEST_F(CaptureTest, AChannelAddedTwiceIsListedOnce) {
    auto video = SGVideo::initWithSeqGrab(grabber_.get());
    ASSERT_TRUE(video);
    EXPECT_EQ(grabber_->addChannel(video), 0);
    EXPECT_EQ(grabber_->addChannel(video), 0);
    ASSERT_EQ(grabber_->channels().size(), 1u);
    EXPECT_EQ(grabber_->channels()[0], video);
    EXPECT_EQ(grabber_->removeChannel(video.get()), 0);
    EXPECT_TRUE(grabber_->channels().empty());
}

TEST_F(CaptureTest, FreshFileFlagsEmptyAnExistingFileAndAppend) {
    const std::string path = testOutputPath("video-capture", "fresh.mov");
    { std::ofstream(path) << "an earlier movie"; }
    ASSERT_EQ(grabber_->setCapturePath(path, cap::seqGrabToDisk | cap::seqGrabDontPreAllocateFileSize), 0);
    EXPECT_EQ(fs::file_size(path), 0u);
    EXPECT_EQ(grabber_->captureFlags(), 521);
    EXPECT_EQ(grabber_->seqGrabComponent()->dataRefFlags(), 521);
    // Without 512, or with 32, the file is left alone.
    { std::ofstream(path) << "kept"; }
    ASSERT_EQ(grabber_->setCapturePath(path, cap::seqGrabToDisk), 0);
    ASSERT_EQ(grabber_->setCapturePath(path, 512 | cap::seqGrabDontMakeMovie), 0);
    EXPECT_EQ(fileText(path), "kept");
    EXPECT_EQ(grabber_->captureFlags(), 512 | cap::seqGrabDontMakeMovie);
}

TEST_F(CaptureTest, AMovieThatCannotBeWrittenIsAnErrorAndNothingRecords) {
    auto video = SGVideo::initWithSeqGrab(grabber_.get());
    ASSERT_TRUE(video);
    platform::LogCapture log;
    const std::string missing = testOutputPath("video-capture", "no-such-folder/movie.mov");
    EXPECT_EQ(grabber_->setCapturePath(missing, 513), cap::ioErr);
    EXPECT_NE(log.text().find("-[SeqGrab setCapturePath:flags:] ### Err -36"), std::string::npos) << log.text();
    EXPECT_NE(log.text().find("SeqGrab.cpp:"), std::string::npos) << "the file's base name";
    ASSERT_EQ(grabber_->setCapturePath(missing, cap::seqGrabToDisk), 0);
    EXPECT_EQ(grabber_->record(), cap::dirNFErr);
    EXPECT_FALSE(grabber_->isRecording());
    EXPECT_TRUE(grabber_->isStopped());
    EXPECT_FALSE(fs::exists(missing));
    run(0.2);
    EXPECT_EQ(SeqGrab::runningIdleTimers(), 0) << "a start that failed leaves no idle timer running";
}

TEST_F(CaptureTest, PauseLeavesTimeOutOfTheMovie) {
    auto video = SGVideo::initWithSeqGrab(grabber_.get());
    ASSERT_TRUE(video);
    grabber_->setIdleFrequency(50);
    const std::string path = testOutputPath("video-capture", "paused.mov");
    ASSERT_EQ(grabber_->setCapturePath(path, 513), 0);
    ASSERT_EQ(grabber_->record(), 0);
    run(1.0);
    ASSERT_EQ(grabber_->pause(), 0);
    EXPECT_TRUE(grabber_->isPaused());
    run(1.0);
    ASSERT_EQ(grabber_->resume(), 0);
    EXPECT_FALSE(grabber_->isPaused());
    run(1.0);
    ASSERT_EQ(grabber_->stop(), 0);
    EXPECT_NEAR(static_cast<double>(grabber_->seqGrabComponent()->lastPicturesWritten()), 60, 2);
}

TEST_F(CaptureTest, SettingsRoundTripByteForByteAndRebuildTheChannels) {
    auto video = SGVideo::initWithSeqGrab(grabber_.get());
    auto audio = SGAudio::initWithSeqGrab(grabber_.get());
    ASSERT_TRUE(video && audio);
    const float gain = 0.5f;
    ASSERT_EQ(audio->setPropertyWithClass(cap::kQTPropertyClass_SGAudio, cap::kQTSGAudioPropertyID_MasterGain, 4, &gain),
              0);
    const auto block = grabber_->settings();
    ASSERT_TRUE(block);
    ASSERT_EQ(grabber_->setSettings(*block), 0);
    EXPECT_EQ(posted(SeqGrabChannelRemovedNotification), 2);
    EXPECT_EQ(posted(SeqGrabChannelAddedNotification), 2);
    ASSERT_EQ(grabber_->channels().size(), 2u);
    EXPECT_TRUE(grabber_->channels()[0]->isVideoChannel());
    EXPECT_TRUE(grabber_->channels()[1]->isAudioChannel());
    EXPECT_NE(grabber_->channels()[0], video) << "new channel objects";
    const auto again = grabber_->settings();
    ASSERT_TRUE(again);
    EXPECT_EQ(*again, *block);
    float restored = 0;
    auto* a = static_cast<SGAudio*>(grabber_->channels()[1].get());
    a->getPropertyWithClass(cap::kQTPropertyClass_SGAudio, cap::kQTSGAudioPropertyID_MasterGain, 4, &restored);
    EXPECT_FLOAT_EQ(restored, 0.5f);
}

TEST_F(CaptureTest, AnOldStyleSoundChannelIsRestoredAsAnAudioChannelWithItsSettings) {
    cap::Grabber other;
    other.initialize();
    cap::GrabberChannel* sound = nullptr;
    ASSERT_EQ(other.newChannel(cap::SoundMediaType, sound), 0);
    const std::vector<int32_t> map{1};
    ASSERT_EQ(other.setComponentProperty(sound, cap::kQTPropertyClass_SGAudioRecordDevice,
                                         cap::kQTSGAudioPropertyID_ChannelMap, 4, map.data()),
              0);
    std::vector<uint8_t> soundBlock;
    other.getChannelSettings(sound, soundBlock);
    cap::GrabberSettings settings;
    other.getSettings(settings);
    ASSERT_EQ(grabber_->setSettings(settings.toBytes()), 0);
    ASSERT_EQ(grabber_->channels().size(), 1u);
    ASSERT_TRUE(grabber_->channels()[0]->isAudioChannel());
    cap::GrabberChannel* restored = nullptr;
    uint32_t type = 0;
    ASSERT_EQ(grabber_->seqGrabComponent()->getIndChannel(1, restored, &type), 0);
    EXPECT_EQ(type, cap::SGAudioMediaType);
    EXPECT_EQ(grabber_->seqGrabComponent()->channelCount(), 1u);
    std::vector<uint8_t> audioBlock;
    grabber_->seqGrabComponent()->getChannelSettings(restored, audioBlock);
    EXPECT_EQ(audioBlock, soundBlock);
}

TEST_F(CaptureTest, ABadBlockChangesNothing) {
    auto video = SGVideo::initWithSeqGrab(grabber_.get());
    ASSERT_TRUE(video);
    auto block = grabber_->settings();
    ASSERT_TRUE(block);
    const std::vector<std::vector<uint8_t>> bad = {
        {},
        {'X', 'S', 'G', 'S'},
        std::vector<uint8_t>(block->begin(), block->end() - 1),  // cut short
        [&] {
            auto b = *block;
            b[b.size() / 2] ^= 0x40;  // one bit flipped
            return b;
        }(),
    };
    platform::LogCapture log;
    for (const auto& b : bad) {
        EXPECT_NE(grabber_->setSettings(b), 0);
        ASSERT_EQ(grabber_->channels().size(), 1u);
        EXPECT_EQ(grabber_->channels()[0], video);
        EXPECT_EQ(grabber_->seqGrabComponent()->channelCount(), 1u);
    }
    // A good block while previewing: the grabber takes settings only while stopped.
    ASSERT_EQ(grabber_->preview(), 0);
    EXPECT_EQ(grabber_->setSettings(*block), cap::cantDoThatInCurrentMode);
    EXPECT_EQ(grabber_->channels().size(), 1u);
    EXPECT_EQ(grabber_->seqGrabComponent()->channelCount(), 1u);
    grabber_->stop();
    EXPECT_EQ(posted(SeqGrabChannelRemovedNotification), 0);
    EXPECT_EQ(posted(SeqGrabChannelAddedNotification), 0);
    EXPECT_NE(log.text().find("-[SeqGrab setSettings:] ### Err -2003"), std::string::npos);
}

TEST_F(CaptureTest, ARolledBackRestoreListsItsEarlierChannelsAgain) {
    auto video = SGVideo::initWithSeqGrab(grabber_.get());
    auto audio = SGAudio::initWithSeqGrab(grabber_.get());
    ASSERT_TRUE(video && audio);
    cap::GrabberSettings wanted;
    wanted.channels.push_back({cap::VideoMediaType, 3, 0, "No Such Camera", {}});
    platform::LogCapture log;
    EXPECT_EQ(grabber_->setSettings(wanted.toBytes()), cap::couldntGetRequiredComponent);
    EXPECT_EQ(posted(SeqGrabChannelRemovedNotification), 2);
    EXPECT_EQ(posted(SeqGrabChannelAddedNotification), 2);
    ASSERT_EQ(grabber_->channels().size(), 2u);
    EXPECT_TRUE(grabber_->channels()[0]->isVideoChannel());
    EXPECT_TRUE(grabber_->channels()[1]->isAudioChannel());
    EXPECT_EQ(grabber_->seqGrabComponent()->channelCount(), 2u);
    EXPECT_NE(log.text().find("### Err -9405"), std::string::npos);
}

TEST_F(CaptureTest, AnUnknownChannelTypeIsLoggedAndGetsNoObject) {
    cap::GrabberSettings wanted;
    wanted.channels.push_back({platform::fourCharCode("text"), 0, 0, "", {}});
    platform::LogCapture log;
    EXPECT_EQ(grabber_->setSettings(wanted.toBytes()), 0);
    EXPECT_TRUE(grabber_->channels().empty());
    EXPECT_EQ(log.text(), "[SeqGrab setSettings:] encountered an unrecognized chan type - \"text\"\n");
}

TEST_F(CaptureTest, MaximumRecordTimeStopsTheRecording) {
    auto video = SGVideo::initWithSeqGrab(grabber_.get());
    ASSERT_TRUE(video);
    ASSERT_EQ(grabber_->setMaxRecordTime(0.5f), 0);
    EXPECT_EQ(grabber_->seqGrabComponent()->maximumRecordTime(), 30u);
    ASSERT_EQ(grabber_->setMaxRecordTime(1e12f), 0);
    EXPECT_EQ(grabber_->seqGrabComponent()->maximumRecordTime(), 4294967295u) << "clamped";
    ASSERT_EQ(grabber_->setMaxRecordTime(0.5f), 0);
    ASSERT_EQ(grabber_->setCapturePath(testOutputPath("video-capture", "short.mov"), 513), 0);
    ASSERT_EQ(grabber_->record(), 0);
    run(1.0);
    EXPECT_TRUE(grabber_->isStopped());
}

TEST_F(CaptureTest, AChannelReleasedWhileCapturingIsStoppedAndNeverReachedAgain) {
    auto video = SGVideo::initWithSeqGrab(grabber_.get());
    auto audio = SGAudio::initWithSeqGrab(grabber_.get());
    ASSERT_TRUE(video && audio);
    showInWindow(*video);
    platform::au::ComponentDescription d;
    d.componentType = platform::au::kAudioUnitType_Effect;
    d.plugin = "Xelo Test Stereo Offset";
    ASSERT_NE(audio->insertAUFXUnit(&d), nullptr);
    ASSERT_EQ(grabber_->preview(), 0);
    run(0.3);
    EXPECT_GT(video->framesShown(), 0);
    grabber_->removeChannel(video.get());
    video.reset();
    grabber_->removeChannel(audio.get());
    audio.reset();
    EXPECT_EQ(grabber_->seqGrabComponent()->channelCount(), 0u);
    run(0.3);  // pictures and sound no longer delivered to the objects gone
    EXPECT_TRUE(grabber_->isPreviewing());
    EXPECT_EQ(grabber_->stop(), 0);
}
