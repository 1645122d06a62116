// The audio channel: its property reports and the notifications they post, the identity
// channel map, device lists, the effect chain (limits, order, in place, removal, failure
// in the configuration pass), and the whole path recorded into a movie.
#include <cmath>

#include "capture_fixture.h"
#include "platform/foundation/log.h"
#include "tests/support/test_output.h"

namespace cap = platform::capture;
namespace au = platform::au;
using platform::fourCharCode;

namespace {

au::ComponentDescription effect(const std::string& name) {
    au::ComponentDescription d;
    d.componentType = au::kAudioUnitType_Effect;
    d.plugin = name;
    return d;
}

// Runs the pre-mix callback over `frames` frames of a constant in each of `channels` buffers;
// the first sample of each afterwards.
struct Block {
    std::vector<std::vector<float>> samples;
    au::AudioBufferList list;
    Block(uint32_t channels, uint32_t frames, float value) : samples(channels, std::vector<float>(frames, value)) {
        list.mNumberBuffers = channels;
        for (uint32_t c = 0; c < channels; ++c) list.mBuffers[c] = {1, frames * 4, samples[c].data()};
    }
    au::OSStatus run(SGAudio& audio) {
        uint32_t frames = static_cast<uint32_t>(samples[0].size());
        return audio.sgAudioCallbackRender(nullptr, nullptr, &frames, &list, nullptr);
    }
};

class AudioTest : public CaptureTest {
  protected:
    void SetUp() override {
        CaptureTest::SetUp();
        audio_ = SGAudio::initWithSeqGrab(grabber_.get());
        ASSERT_TRUE(audio_);
    }
    void TearDown() override {
        audio_.reset();
        CaptureTest::TearDown();
    }
    void turn() { platform::RunLoop::main().runOnce(); }
    std::shared_ptr<SGAudio> audio_;
};

}  // namespace

TEST_F(AudioTest, EveryReportedPropertyPostsItsNotification) {
    audio_->configureFXUnits();
    ASSERT_FALSE(audio_->doInitFXUnits());
    const uint32_t audo = cap::kQTPropertyClass_SGAudio, audr = cap::kQTPropertyClass_SGAudioRecordDevice,
                   audp = cap::kQTPropertyClass_SGAudioPreviewDevice;
    const struct {
        uint32_t propClass;
        const char* id;
        const char* notification;
        bool reconfigures;
    } cases[] = {
        {audo, "#dva", "SGAudioDeviceListChangedNotification", false},
        {audo, "frmt", "SGAudioOutputStreamFormatChangedNotification", false},
        {audr, "frmt", "SGAudioRecordDeviceStreamFormatChangedNotification", true},
        {audr, "aliv", "SGAudioRecordDeviceDiedNotification", true},
        {audr, "#frm", "SGAudioRecordDeviceStreamFormatListChangedNotification", false},
        {audr, "inpt", "SGAudioRecordDeviceInputSelectionNotification", false},
        {audr, "#inp", "SGAudioRecordDeviceInputListChangedNotification", false},
        {audr, "used", "SGAudioRecordDeviceInUseChangedNotification", false},
        {audr, "hogg", "SGAudioRecordDeviceHoggedChangedNotification", false},
        {audp, "frmt", "SGAudioPreviewDeviceStreamFormatChangedNotification", false},
        {audp, "aliv", "SGAudioPreviewDeviceDiedNotification", false},
        {audp, "#frm", "SGAudioPreviewDeviceStreamFormatListChangedNotification", false},
        {audp, "otpt", "SGAudioPreviewDeviceOutputSelectionChangedNotification", false},
        {audp, "#otp", "SGAudioPreviewDeviceOutputListChangedNotification", false},
        {audp, "used", "SGAudioPreviewDeviceInUseChangedNotification", false},
        {audp, "hogg", "SGAudioPreviewDeviceHoggedChangedNotification", false},
    };
    for (const auto& c : cases) {
        const uint32_t id = (uint32_t(uint8_t(c.id[0])) << 24) | (uint32_t(uint8_t(c.id[1])) << 16) |
                            (uint32_t(uint8_t(c.id[2])) << 8) | uint32_t(uint8_t(c.id[3]));
        posted_.clear();
        // Through the grabber's report: the channel listens to every property that reports.
        grabber_->seqGrabComponent()->reportPropertyChange(audio_->chanComponent(), c.propClass, id);
        EXPECT_EQ(posted(c.notification), 1) << c.notification;
        EXPECT_EQ(posted_.size(), 1u) << c.notification;
        EXPECT_EQ(audio_->doInitFXUnits(), c.reconfigures) << c.notification;
        turn();  // the configuration pass runs on the main thread
        EXPECT_FALSE(audio_->doInitFXUnits());
    }
    platform::LogCapture log;
    posted_.clear();
    audio_->notifyOfChangeInPropClass(audo, fourCharCode("zzzy"));
    audio_->notifyOfChangeInPropClass(audr, fourCharCode("zzzy"));
    audio_->notifyOfChangeInPropClass(audp, fourCharCode("zzzy"));
    audio_->notifyOfChangeInPropClass(fourCharCode("what"), fourCharCode("zzzy"));
    EXPECT_TRUE(posted_.empty());
    EXPECT_EQ(log.text(),
              "Unknown SGAudio property (yzzz)\nUnknown SGAudioRecordDevice property (yzzz)\n"
              "Unknown SGAudioPreviewDevice property (yzzz)\n[SGAudio] Unknown property class (tahw), id (yzzz)\n");
}

TEST_F(AudioTest, NewChannelsGetAnIdentityChannelMapAdoptedOnesKeepTheirs) {
    std::vector<int32_t> map(8, -1);
    size_t used = 0;
    ASSERT_EQ(audio_->getPropertyWithClass(cap::kQTPropertyClass_SGAudioRecordDevice,
                                           cap::kQTSGAudioPropertyID_ChannelMap, map.size() * 4, map.data(), &used),
              0);
    EXPECT_EQ(used, 8u);
    EXPECT_EQ(map[0], 0);
    EXPECT_EQ(map[1], 1);
    cap::GrabberChannel* raw = nullptr;
    ASSERT_EQ(grabber_->seqGrabComponent()->newChannel(cap::SGAudioMediaType, raw), 0);
    auto adopted = SGAudio::initWithSeqGrab(grabber_.get(), raw);
    ASSERT_TRUE(adopted);
    EXPECT_EQ(adopted->chanComponent(), raw) << "no second grabber channel";
    EXPECT_EQ(grabber_->seqGrabComponent()->channelCount(), 2u);
    ASSERT_EQ(adopted->getPropertyWithClass(cap::kQTPropertyClass_SGAudioRecordDevice,
                                            cap::kQTSGAudioPropertyID_ChannelMap, map.size() * 4, map.data(), &used),
              0);
    EXPECT_EQ(used, 0u);
    EXPECT_EQ(grabber_->channels().size(), 2u) << "registered with the grabber";
    posted_.clear();
    grabber_->seqGrabComponent()->reportPropertyChange(raw, cap::kQTPropertyClass_SGAudio, fourCharCode("#dva"));
    EXPECT_EQ(posted("SGAudioDeviceListChangedNotification"), 1) << "and listening";
}

TEST_F(AudioTest, DeviceListsAndSummary) {
    const auto all = audio_->deviceList();
    ASSERT_TRUE(all);
    ASSERT_EQ(all->size(), 2u);
    const auto record = audio_->recordCapableDeviceList();
    const auto preview = audio_->previewCapableDeviceList();
    ASSERT_TRUE(record && preview);
    ASSERT_EQ(record->size(), 1u);
    EXPECT_EQ((*record)[0].name, "Test Microphone");
    ASSERT_EQ(preview->size(), 1u);
    EXPECT_EQ((*preview)[0].name, "Test Speaker");
    EXPECT_NE(audio_->summaryString().find("] SGAudio: Test Microphone"), std::string::npos);
    EXPECT_EQ(audio_->usage(), cap::seqGrabRecord | cap::seqGrabPreview);
}

TEST_F(AudioTest, TheChainHoldsSixEffectsAndNothingElse) {
    std::vector<SGAudio::AudioUnit*> units;
    for (int i = 0; i < 6; ++i) {
        const auto d = effect("Xelo Test Stereo Offset");
        units.push_back(audio_->insertAUFXUnit(&d));
        ASSERT_NE(units.back(), nullptr) << i;
    }
    const auto seventh = effect("Xelo Test Stereo Offset");
    EXPECT_EQ(audio_->insertAUFXUnit(&seventh), nullptr);
    EXPECT_EQ(audio_->fxUnitsCount(), 6u);
    audio_->removeAUFXUnit(units[5]);
    auto generator = effect("Xelo Test Sine");
    generator.componentType = au::kAudioUnitType_Generator;
    EXPECT_EQ(audio_->insertAUFXUnit(&generator), nullptr);
    const auto missing = effect("No Such Plug-in");
    EXPECT_EQ(audio_->insertAUFXUnit(&missing), nullptr);
    EXPECT_EQ(audio_->fxUnitsCount(), 5u);
    EXPECT_FALSE(audio_->removeAUFXUnit(units[5])) << "no longer in the chain";
    EXPECT_EQ(audio_->fxUnitsCount(), 5u);
}

TEST_F(AudioTest, EffectsProcessInSlotOrderInPlaceAndLeaveAnEmptyChainAlone) {
    const std::vector<int32_t> mono{0};
    ASSERT_EQ(audio_->setPropertyWithClass(cap::kQTPropertyClass_SGAudioRecordDevice,
                                           cap::kQTSGAudioPropertyID_ChannelMap, 4, mono.data()),
              0);
    {
        Block b(1, 512, 1.0f);
        EXPECT_EQ(b.run(*audio_), 0);
        EXPECT_FLOAT_EQ(b.samples[0][0], 1.0f) << "no units: untouched";
    }
    const auto gain = effect("Xelo Test Gain"), offset = effect("Xelo Test Offset");
    auto* a = audio_->insertAUFXUnit(&gain);
    auto* b = audio_->insertAUFXUnit(&offset);
    auto* c = audio_->insertAUFXUnit(&gain);
    ASSERT_TRUE(a && b && c);
    a->setParameter(0, 2.0f);
    c->setParameter(0, 0.5f);
    {
        Block before(1, 512, 1.0f);
        EXPECT_EQ(before.run(*audio_), 0);
        EXPECT_FLOAT_EQ(before.samples[0][0], 1.0f) << "not configured yet: passes untouched";
    }
    turn();
    ASSERT_FALSE(audio_->doInitFXUnits());
    Block block(1, 512, 1.0f);
    const void* where = block.list.mBuffers[0].mData;
    ASSERT_EQ(block.run(*audio_), 0);
    EXPECT_EQ(block.list.mBuffers[0].mData, where);
    EXPECT_FLOAT_EQ(block.samples[0][0], 1.125f) << "(1 x 2 + 0.25) x 0.5: A, then B, then C";
    EXPECT_FLOAT_EQ(block.samples[0][511], 1.125f);
    // Removing every unit takes the hook away: the sound is left alone again.
    for (auto* u : {b, a, c}) EXPECT_TRUE(audio_->removeAUFXUnit(u));
    cap::SGAudioCallbackStruct hook{};
    audio_->getPropertyWithClass(cap::kQTPropertyClass_SGAudio, cap::kQTSGAudioPropertyID_PreMixCallback, sizeof hook,
                                 &hook);
    EXPECT_EQ(hook.inputProc, nullptr);
    Block after(1, 512, 1.0f);
    EXPECT_EQ(after.run(*audio_), 0);
    EXPECT_FLOAT_EQ(after.samples[0][0], 1.0f);
}

TEST_F(AudioTest, AUnitThatCannotBeConfiguredGoesAndTheNextMovesUpConfigured) {
    // A stereo stream: the mono gain in slot 0 fails, the stereo offset behind it takes slot
    // 0 and is configured in the same pass.
    const auto gain = effect("Xelo Test Gain"), offset = effect("Xelo Test Stereo Offset");
    auto* failing = audio_->insertAUFXUnit(&gain);
    auto* working = audio_->insertAUFXUnit(&offset);
    ASSERT_TRUE(failing && working);
    turn();
    ASSERT_EQ(audio_->fxUnitsCount(), 1u);
    EXPECT_EQ(audio_->fxUnits()[0], working);
    EXPECT_FALSE(audio_->doInitFXUnits());
    Block block(2, 256, 0.5f);
    ASSERT_EQ(block.run(*audio_), 0);
    EXPECT_FLOAT_EQ(block.samples[0][0], 0.75f);
    EXPECT_FLOAT_EQ(block.samples[1][255], 0.75f);
    // The record format changes: the next pass configures the unit again.
    grabber_->seqGrabComponent()->reportPropertyChange(audio_->chanComponent(),
                                                       cap::kQTPropertyClass_SGAudioRecordDevice,
                                                       cap::kQTSGAudioPropertyID_StreamFormat);
    EXPECT_TRUE(audio_->doInitFXUnits());
    Block waiting(2, 256, 0.5f);
    waiting.run(*audio_);
    EXPECT_FLOAT_EQ(waiting.samples[0][0], 0.5f);
    turn();
    Block again(2, 256, 0.5f);
    again.run(*audio_);
    EXPECT_FLOAT_EQ(again.samples[0][0], 0.75f);
}

TEST_F(AudioTest, RecordedSoundPassesTheGainsTheChainAndTheMeters) {
    const float half = 0.5f;
    ASSERT_EQ(audio_->setPropertyWithClass(cap::kQTPropertyClass_SGAudio, cap::kQTSGAudioPropertyID_MasterGain, 4,
                                           &half),
              0);
    const uint8_t on = 1;
    ASSERT_EQ(audio_->setPropertyWithClass(cap::kQTPropertyClass_SGAudioRecordDevice,
                                           cap::kQTSGAudioPropertyID_LevelMetersEnabled, 1, &on),
              0);
    const auto offset = effect("Xelo Test Stereo Offset");
    ASSERT_NE(audio_->insertAUFXUnit(&offset), nullptr);
    turn();
    ASSERT_EQ(grabber_->setCapturePath(testOutputPath("video-capture", "sound.mov"), 513), 0);
    ASSERT_EQ(grabber_->record(), 0);
    // The in-process microphone gives silence: 0 × 0.5 + 0.25 on every sample.
    run(1.0);
    float average[2] = {}, peak[2] = {};
    ASSERT_EQ(audio_->getPropertyWithClass(cap::kQTPropertyClass_SGAudioRecordDevice,
                                           cap::kQTSGAudioPropertyID_AveragePowerLevels, sizeof average, average),
              0);
    ASSERT_EQ(audio_->getPropertyWithClass(cap::kQTPropertyClass_SGAudioRecordDevice,
                                           cap::kQTSGAudioPropertyID_PeakHoldLevels, sizeof peak, peak),
              0);
    const float dB = 20 * std::log10(0.25f);
    EXPECT_NEAR(average[0], dB, 0.01);
    EXPECT_NEAR(peak[1], dB, 0.01);
    ASSERT_EQ(grabber_->stop(), 0);
    EXPECT_NEAR(static_cast<double>(grabber_->seqGrabComponent()->lastSoundFramesWritten()), 44100, 1024);
}

TEST_F(AudioTest, PreviewPlaysTheProcessedSoundAtThePreviewGainAndRecordingDoesNotUnlessAsked) {
    const float half = 0.5f;
    ASSERT_EQ(audio_->setPropertyWithClass(cap::kQTPropertyClass_SGAudioPreviewDevice,
                                           cap::kQTSGAudioPropertyID_MasterGain, 4, &half),
              0);
    const auto offset = effect("Xelo Test Stereo Offset");
    ASSERT_NE(audio_->insertAUFXUnit(&offset), nullptr);
    turn();
    auto& output = platform::audio::AudioOutput::shared();
    auto loudest = [&] {
        output.catchUp();
        float most = 0;
        for (float v : output.takeCaptured()) most = std::max(most, std::fabs(v));
        return most;
    };
    loudest();
    ASSERT_EQ(grabber_->preview(), 0);
    run(0.5);
    EXPECT_NEAR(loudest(), 0.125f, 1e-6) << "silence + 0.25, at half the gain";
    ASSERT_EQ(grabber_->setCapturePath(testOutputPath("video-capture", "quiet.mov"), 513), 0);
    ASSERT_EQ(grabber_->record(), 0);  // usage 3: no play during record
    run(0.5);
    loudest();
    run(0.5);
    EXPECT_EQ(loudest(), 0.0f);
    grabber_->stop();
}

// The sound input on a thread of its own (the steady clock): the captured sound crosses to
// the main thread through the grabber's queue, and the chain is changed while it runs.
TEST(AudioThreads, TheChainChangesWhileTheInputThreadRenders) {
    ASSERT_TRUE(useTestPlugins());
    platform::RunLoop::bindMainThread();
    platform::RunLoop::main().reset();
    platform::RunLoop::main().setClock(platform::steadyClock());
    platform::audio::VirtualDevice mic;
    mic.info.name = "Threaded Microphone";
    mic.info.inputChannels = 2;
    mic.info.defaultInput = true;
    platform::audio::useAudioSystem(std::make_unique<platform::audio::VirtualAudioSystem>(
        std::vector<platform::audio::VirtualDevice>{mic}, false));
    {
        auto grabber = SeqGrab::init();
        ASSERT_TRUE(grabber);
        auto audio = SGAudio::initWithSeqGrab(grabber.get());
        ASSERT_TRUE(audio);
        audio->setUsage(cap::seqGrabRecord);
        const uint8_t on = 1;
        audio->setPropertyWithClass(cap::kQTPropertyClass_SGAudioRecordDevice,
                                    cap::kQTSGAudioPropertyID_LevelMetersEnabled, 1, &on);
        ASSERT_EQ(grabber->setCapturePath(testOutputPath("video-capture", "threaded.mov"), 513), 0);
        ASSERT_EQ(grabber->record(), 0);
        auto spin = [](double seconds) {
            const double until = platform::RunLoop::main().clock().now() + seconds;
            while (platform::RunLoop::main().clock().now() < until)
                platform::RunLoop::main().runOnce(platform::kDefaultRunLoopMode, 0.005);
        };
        const auto d = effect("Xelo Test Stereo Offset");
        for (int i = 0; i < 5; ++i) {
            auto* unit = audio->insertAUFXUnit(&d);
            ASSERT_NE(unit, nullptr);
            spin(0.05);
            EXPECT_TRUE(audio->removeAUFXUnit(unit));
        }
        ASSERT_NE(audio->insertAUFXUnit(&d), nullptr);
        // Until the input thread has run a configured buffer (a loaded machine may take long).
        float average[2] = {};
        for (int i = 0; i < 500 && std::fabs(average[0] - 20 * std::log10(0.25f)) > 0.01f; ++i) {
            spin(0.01);
            audio->getPropertyWithClass(cap::kQTPropertyClass_SGAudioRecordDevice,
                                        cap::kQTSGAudioPropertyID_AveragePowerLevels, sizeof average, average);
        }
        EXPECT_NEAR(average[0], 20 * std::log10(0.25f), 0.01) << "silence through the offset";
        ASSERT_EQ(grabber->stop(), 0);
        EXPECT_GT(grabber->seqGrabComponent()->lastSoundFramesWritten(), 0);
    }
    platform::audio::useAudioSystem(nullptr);
    platform::RunLoop::main().reset();
}
