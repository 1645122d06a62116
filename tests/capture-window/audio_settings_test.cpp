// The audio capture settings panel on a scripted property layer: opening and closing around
// the grabber's state, Cancel and OK, meters, the retrying write, gains, play-through, flags,
// the strip area, the lists, the output format and the channel's reports from another thread.
#include <thread>

#include "capture_window_fixture.h"
#include "desktop/capture/SGAudioSettings.h"
#include "desktop/capture/SGVideo.h"
#include "fake_properties.h"

namespace cap = platform::capture;
using F = FakeProperties;

namespace {

constexpr uint32_t kMgan = cap::kQTSGAudioPropertyID_MasterGain;
constexpr uint32_t kUid = cap::kQTSGAudioPropertyID_DeviceUID;

class AudioSettingsTest : public CaptureWindowTest {
  protected:
    void SetUp() override {
        CaptureWindowTest::SetUp();
        grabber_ = SeqGrab::init();
        ASSERT_TRUE(grabber_);
        video_ = SGVideo::initWithSeqGrab(grabber_.get());
        audio_ = SGAudio::initWithSeqGrab(grabber_.get());
        ASSERT_TRUE(video_ && audio_);
        fake_ = std::make_shared<FakeProperties>();
        fake_->devices = {F::device("1", "Mic", true, false), F::device("2", "Speaker", false, true)};
        fake_->uid = {{F::audr, "1"}, {F::audp, "2"}};
        fake_->format = {{F::audr, F::lpcm(44100, 2)}, {F::audo, F::lpcm(44100, 2)}, {F::audp, F::lpcm(44100, 2)}};
        fake_->formats = {{F::audr, {F::lpcm(44100, 2), F::lpcm(48000, 2)}}, {F::audp, {F::lpcm(44100, 2)}}};
        fake_->ioList = {{F::audr, {F::device("0", "Line In", true, false)}},
                         {F::audp, {F::device("0", "Line Out", false, true)}}};
        fake_->ioSelection = {{F::audr, 0}, {F::audp, 0}};
        fake_->channelMap = {0, 1};
        audio_->setPropertyLayer(fake_);
        panel_ = SGAudioSettings::initWithSGChan(audio_.get());
        ASSERT_TRUE(panel_);
        fake_->previewRunning = [this] { return panel_ && panel_->channelPreviewRunning(); };
    }
    void TearDown() override {
        platform::ModalPanels::resetPolicy();
        SGAudioSettings::outputFormatDialog() = nullptr;
        panel_.reset();
        audio_->setPropertyLayer(nullptr);
        audio_.reset();
        video_.reset();
        grabber_.reset();
        CaptureWindowTest::TearDown();
        registerVideoInterfaces();  // the default output format dialog comes back
    }
    // Runs the panel; `during` works it, then the button titled `button` closes it.
    void showPanel(const std::function<void()>& during, const char* button) {
        platform::ModalPanels::setPolicy([&](platform::Window& w, const std::function<bool()>& running) {
            EXPECT_TRUE(running());
            if (during) during();
            auto* b = dynamic_cast<platform::Button*>(w.contentView().viewWithIdentifier(
                std::string(button) == "Cancel" ? "cancel" : "ok"));
            ASSERT_NE(b, nullptr);
            b->performClick();
            EXPECT_FALSE(running());
        });
        panel_->showPanel(nullptr);
    }
    std::vector<std::string> titles(const platform::PopUpButton& p) const { return p.itemTitles(); }
    std::vector<int> tags(const platform::PopUpButton& p) const {
        std::vector<int> out;
        for (int i = 0; i < p.numberOfItems(); ++i) out.push_back(p.itemAtIndex(i)->tag());
        return out;
    }

    std::unique_ptr<SeqGrab> grabber_;
    std::shared_ptr<SGVideo> video_;
    std::shared_ptr<SGAudio> audio_;
    std::shared_ptr<FakeProperties> fake_;
    std::unique_ptr<SGAudioSettings> panel_;
};

}  // namespace

TEST_F(AudioSettingsTest, TheGrabberComesBackAsItWasAndTheMetersRunOnlyWhileOpen) {
    struct Case {
        const char* name;
        bool record, pause;
    };
    for (const Case& k : {Case{"recording and paused", true, true}, Case{"previewing", false, false}}) {
        SCOPED_TRACE(k.name);
        if (k.record) {
            ASSERT_EQ(grabber_->setCapturePath((folder_ / "movie.mov").string(), 513), 0);
            ASSERT_EQ(grabber_->record(), 0);
            if (k.pause) grabber_->pause();
        } else {
            grabber_->preview();
        }
        fake_->meters = {{F::audo, 0}, {F::audr, 1}};
        showPanel(
            [&] {
                EXPECT_TRUE(grabber_->isStopped());
                EXPECT_TRUE(panel_->channelPreviewRunning());
                EXPECT_EQ(fake_->meters[F::audr], 1);
                EXPECT_EQ(fake_->meters[F::audo], 1);
                EXPECT_EQ(panel_->mSettingsPanel->title(), "Audio Settings (Channel 2)");
                EXPECT_EQ(panel_->mRecMasterGainText->stringValue(), "1.00");
                EXPECT_EQ(panel_->mPrevMasterGainText->stringValue(), "0.05");
                run(0.2);
            },
            "OK");
        EXPECT_FALSE(panel_->channelPreviewRunning());
        EXPECT_EQ(fake_->meters[F::audo], 0) << "off before, off again";
        EXPECT_EQ(fake_->meters[F::audr], 1) << "on before, left on";
        EXPECT_EQ(grabber_->isRecording(), k.record);
        EXPECT_EQ(grabber_->isPaused(), k.pause);
        EXPECT_EQ(grabber_->isPreviewing(), !k.record);
        grabber_->stop();
    }
}

TEST_F(AudioSettingsTest, CancelWritesTheSnapshotBackAndOkKeepsTheChanges) {
    fake_->settings = {1, 2, 3};
    showPanel([&] { fake_->settings = {9}; }, "OK");
    EXPECT_EQ(fake_->settings, (std::vector<uint8_t>{9}));
    showPanel([&] { fake_->settings = {7, 7}; }, "Cancel");
    EXPECT_EQ(fake_->settings, (std::vector<uint8_t>{9})) << "the snapshot taken when the panel opened";
    EXPECT_TRUE(alerts().empty());
    fake_->setStatus[{F::audo, cap::kQTSGAudioPropertyID_ChannelSettings}] = {-50};
    showPanel({}, "Cancel");
    EXPECT_EQ(alerts(), (std::vector<std::string>{"Video: Trouble restoring settings after cancel (-50)"}));
}

TEST_F(AudioSettingsTest, AWriteRefusedWithMinus2200IsMadeOnceMoreWithThePreviewStopped) {
    panel_->startChannelPreview();
    fake_->setStatus[{F::audp, kMgan}] = {-2200};
    panel_->mPrevMasterGainSlider->setFloatValue(0.5f);
    panel_->setPreviewMasterGain(panel_->mPrevMasterGainSlider);
    ASSERT_EQ(fake_->writesOf(F::audp, kMgan), 2);
    EXPECT_TRUE(fake_->writes[0].previewRunning);
    EXPECT_FALSE(fake_->writes[1].previewRunning);
    EXPECT_TRUE(panel_->channelPreviewRunning());
    EXPECT_FLOAT_EQ(fake_->gain[F::audp], 0.5f);
    EXPECT_EQ(panel_->mPrevMasterGainText->stringValue(), "0.50");
    // Any other refusal is not retried, and the readout stays.
    fake_->writes.clear();
    fake_->setStatus[{F::audp, kMgan}] = {-50};
    panel_->mPrevMasterGainSlider->setFloatValue(0.7f);
    panel_->setPreviewMasterGain(nullptr);
    EXPECT_EQ(fake_->writesOf(F::audp, kMgan), 1);
    EXPECT_EQ(panel_->mPrevMasterGainText->stringValue(), "0.50");
    panel_->stopChannelPreview();
}

TEST_F(AudioSettingsTest, PreviewFlagsRestartThePreviewOnlyWhenTheyChange) {
    panel_->updateAllControls();
    panel_->startChannelPreview();
    const int starts = panel_->channelPreviewStarts();
    platform::PopUpButton& flags = *panel_->mPreviewFlagsPopUp;
    flags.clickItemAtIndex(flags.indexOfItemWithTag(audio_->previewFlags()));
    EXPECT_EQ(panel_->channelPreviewStarts(), starts);
    flags.clickItemAtIndex(flags.indexOfItemWithTag(2));
    EXPECT_EQ(panel_->channelPreviewStarts(), starts + 1);
    EXPECT_EQ(audio_->previewFlags(), 2);
    panel_->stopChannelPreview();
}

TEST_F(AudioSettingsTest, TheGainSwitchMovesTheSliderToTheOtherStage) {
    fake_->gain[F::audo] = 0.3f;
    fake_->gain[F::audr] = 0.7f;
    panel_->updateAllControls();
    EXPECT_FLOAT_EQ(panel_->mRecMasterGainSlider->floatValue(), 0.3f);
    EXPECT_FLOAT_EQ(fake_->gain[F::audo], 0.3f) << "a refresh keeps the channel's gain";
    panel_->mRecMasterGainSlider->setFloatValue(0.4f);
    panel_->mUseHardwareGainButton->performClick();  // on: the device's own gain
    EXPECT_FLOAT_EQ(fake_->gain[F::audr], 0.4f) << "the slider's value written to the new stage";
    EXPECT_FLOAT_EQ(fake_->gain[F::audo], 0.3f);
    EXPECT_EQ(panel_->mRecMasterGainText->stringValue(), "0.40");
    EXPECT_TRUE(panel_->mRecMasterGainSlider->isEnabled());
    // A stage whose gain cannot be asked about.
    fake_->infoStatus[{F::audo, kMgan}] = {-50, -50};
    fake_->getStatus[{F::audo, kMgan}] = {-50, -50};
    panel_->mUseHardwareGainButton->performClick();  // off
    EXPECT_FALSE(panel_->mRecMasterGainSlider->isEnabled());
    EXPECT_EQ(panel_->mRecMasterGainText->stringValue(), "N/A");
}

TEST_F(AudioSettingsTest, PlayThroughOnMovesThePreviewToTheRecordDeviceFirst) {
    fake_->devices[0].supportsHardwarePlaythru = true;
    panel_->updateAllControls();
    ASSERT_TRUE(panel_->mHardPlaythruEnabledButton->isEnabled());
    fake_->writes.clear();
    panel_->mHardPlaythruEnabledButton->performClick();
    EXPECT_EQ(fake_->uid[F::audp], "1");
    EXPECT_EQ(fake_->hard, 1);
    ASSERT_GE(fake_->writes.size(), 2u);
    EXPECT_EQ(fake_->writes[0].key, (F::Key{F::audp, kUid}));
    EXPECT_EQ(fake_->writes[1].key, (F::Key{F::audr, cap::kQTSGAudioPropertyID_HardwarePlaythruEnabled}));
    // Off writes the switch alone.
    fake_->writes.clear();
    panel_->mHardPlaythruEnabledButton->performClick();
    EXPECT_EQ(fake_->hard, 0);
    EXPECT_EQ(fake_->writesOf(F::audp, kUid), 0);
    // A device without it: the box is off and disabled.
    fake_->devices[0].supportsHardwarePlaythru = false;
    panel_->updateHardwarePlaythruButton();
    EXPECT_FALSE(panel_->mHardPlaythruEnabledButton->isEnabled());
    EXPECT_EQ(panel_->mHardPlaythruEnabledButton->state(), 0);
}

TEST_F(AudioSettingsTest, PlayWhileRecordingIsUsageBitFour) {
    audio_->setUsage(3);
    panel_->updateAllControls();
    EXPECT_EQ(panel_->mPreviewWhileRecordingButton->state(), 0);
    panel_->mPreviewWhileRecordingButton->performClick();
    EXPECT_EQ(audio_->usage(), 7);
    panel_->mPreviewWhileRecordingButton->performClick();
    EXPECT_EQ(audio_->usage(), 3);
}

TEST_F(AudioSettingsTest, StripAreaHeightsAndScrolling) {
    struct Case {
        uint32_t channels;
        std::vector<int32_t> map;
        double container, visibleBottom;
        std::vector<bool> enabled;
    };
    const Case cases[] = {
        {2, {0, 1}, 204, 0, {true, true}},
        {8, {0, 2}, 204, 0, {true, false, true, false, false, false, false, false}},
        {9, {}, 229, 25, std::vector<bool>(9, true)},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.channels);
        fake_->format[F::audr] = F::lpcm(44100, k.channels);
        fake_->channelMap = k.map;
        panel_->updateRecordDeviceChannelsBox();
        const auto& strips = panel_->recDeviceChannelStrips();
        ASSERT_EQ(strips.size(), k.channels);
        EXPECT_EQ(panel_->mRecDeviceChannelsContainerView->frame().size.height, k.container);
        EXPECT_EQ(panel_->mRecDeviceChannelsScrollView->documentVisibleRect().origin.y, k.visibleBottom);
        const double h = 4 + 25.0 * k.channels;
        for (size_t c = 0; c < strips.size(); ++c) {
            EXPECT_EQ(strips[c]->deviceChannel(), static_cast<int>(c));
            EXPECT_EQ(strips[c]->isEnabled(), k.enabled[c]) << c;
            const platform::Rect f = strips[c]->deviceChannelStripView()->frame();
            EXPECT_EQ(f.size.height, 25);
            EXPECT_EQ(f.origin.y, k.container - h + 25.0 * static_cast<double>(k.channels - 1 - c)) << c;
        }
        EXPECT_EQ(panel_->enabledChannelsCount(),
                  static_cast<int>(std::count(k.enabled.begin(), k.enabled.end(), true)));
    }
    // The same count only refreshes the strips.
    const DeviceChannelStrip* first = panel_->recDeviceChannelStrips()[0].get();
    const int refreshes = first->refreshes();
    panel_->updateRecordDeviceChannelsBox();
    EXPECT_EQ(panel_->recDeviceChannelStrips()[0].get(), first);
    EXPECT_EQ(first->refreshes(), refreshes + 1);
    // A format that cannot be read.
    fake_->getStatus[{F::audr, cap::kQTSGAudioPropertyID_StreamFormat}] = {-50};
    panel_->updateRecordDeviceChannelsBox();
    EXPECT_EQ(alerts(), (std::vector<std::string>{"Video: Trouble creating channel UI (Error -50)"}));
    EXPECT_EQ(panel_->recDeviceChannelStrips().size(), 9u);
}

TEST_F(AudioSettingsTest, ADeviceGoneReportFromAnotherThreadAlertsOnTheMainThread) {
    panel_->updateAllControls();
    panel_->registerForNotifications(true);
    std::thread device([this] {
        audio_->notifyOfChangeInPropClass(F::audr, cap::kQTSGAudioPropertyID_DeviceAlive);
        audio_->notifyOfChangeInPropClass(F::audp, cap::kQTSGAudioPropertyID_DeviceAlive);
    });
    device.join();
    EXPECT_TRUE(alerts().empty()) << "nothing shown on the reporting thread";
    platform::RunLoop::main().runOnce(platform::kModalPanelRunLoopMode);
    EXPECT_EQ(alerts(), (std::vector<std::string>{
                            "Video: \"Mic\" disappeared.  Please select a new record device.",
                            "Video: \"Speaker\" disappeared.  Please select a new preview device."}));
    EXPECT_FALSE(panel_->mRecDevicesPopUp->selectedItem()->isEnabled());
    EXPECT_FALSE(panel_->mPrevDevicesPopUp->selectedItem()->isEnabled());
    // A list change refreshes the lists; reports for a panel gone do nothing.
    fake_->devices.push_back(F::device("3", "Headset", true, true));
    audio_->notifyOfChangeInPropClass(F::audo, cap::kQTSGAudioPropertyID_DeviceListWithAttributes);
    platform::RunLoop::main().runOnce();
    EXPECT_EQ(titles(*panel_->mRecDevicesPopUp), (std::vector<std::string>{"Mic", "Headset"}));
    audio_->notifyOfChangeInPropClass(F::audr, cap::kQTSGAudioPropertyID_DeviceAlive);
    panel_.reset();
    platform::RunLoop::main().runOnce();
    EXPECT_EQ(alerts().size(), 2u);
}

TEST_F(AudioSettingsTest, DeviceListsCarryFullListIndexesAndMarkDeadAndHeldDevices) {
    fake_->devices = {F::device("1", "Mic", true, false), F::device("2", "Speaker", false, true),
                      F::device("3", "Headset", true, true), F::device("4", "Gone", true, true),
                      F::device("5", "Held", true, false), F::device("6", "Ours", true, false)};
    fake_->devices[3].alive = false;
    fake_->devices[3].hogged = 4242;
    fake_->devices[4].hogged = 4242;
    fake_->devices[5].hogged = cap::currentProcessID();
    panel_->updateAllControls();
    EXPECT_EQ(titles(*panel_->mRecDevicesPopUp),
              (std::vector<std::string>{"Mic", "Headset", "Gone", "Held [hogged by 4242]", "Ours"}));
    EXPECT_EQ(tags(*panel_->mRecDevicesPopUp), (std::vector<int>{0, 2, 3, 4, 5}));
    EXPECT_FALSE(panel_->mRecDevicesPopUp->itemWithTitle("Gone")->isEnabled());
    EXPECT_TRUE(panel_->mRecDevicesPopUp->itemWithTitle("Held [hogged by 4242]")->isEnabled());
    EXPECT_EQ(titles(*panel_->mPrevDevicesPopUp), (std::vector<std::string>{"Speaker", "Headset", "Gone"}));
    EXPECT_EQ(tags(*panel_->mPrevDevicesPopUp), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(panel_->mRecDevicesPopUp->titleOfSelectedItem(), "Mic");

    // Choosing the headset in either list reaches the headset.
    panel_->mPrevMasterGainSlider->setFloatValue(0.25f);
    panel_->mPrevDevicesPopUp->clickItemAtIndex(1);
    EXPECT_EQ(fake_->uid[F::audp], "3");
    EXPECT_FLOAT_EQ(fake_->gain[F::audp], 0.25f) << "the new preview device plays at the gain shown";
    fake_->layout = {{F::audr, {1, 2}}, {F::audo, {3}}};
    fake_->cookie = {4};
    panel_->mRecDevicesPopUp->clickItemAtIndex(0);  // the device in use: nothing
    EXPECT_EQ(fake_->writesOf(F::audr, kUid), 0);
    panel_->mRecDevicesPopUp->clickItemAtIndex(1);
    EXPECT_EQ(fake_->uid[F::audr], "3");
    EXPECT_TRUE(fake_->layout[F::audr].empty());
    EXPECT_TRUE(fake_->layout[F::audo].empty());
    EXPECT_TRUE(fake_->cookie.empty());
    EXPECT_TRUE(panel_->channelPreviewRunning());
    panel_->stopChannelPreview();

    // A list that cannot be read leaves the popup as it was.
    fake_->getStatus[{F::audo, cap::kQTSGAudioPropertyID_DeviceListWithAttributes}] = {-50};
    panel_->updateRecordDevicesPopUp();
    EXPECT_EQ(alerts(), (std::vector<std::string>{"Video: Trouble updating device list (Error -50)"}));
    EXPECT_EQ(panel_->mRecDevicesPopUp->numberOfItems(), 5);
}

// Empty record or preview lists say nothing by themselves: the line beside them says which
// side has no device, once, and it goes when the devices come.
TEST_F(AudioSettingsTest, ALineBesideTheDeviceListsSaysWhenNoDeviceIsThere) {
    const struct {
        std::vector<cap::AudioDeviceAttributes> devices;
        const char* text;
    } cases[] = {
        {{}, "No sound device was found"},
        {{F::device("2", "Speaker", false, true)}, "No sound input device was found"},
        {{F::device("1", "Mic", true, false)}, "No sound output device was found"},
        {{F::device("1", "Mic", true, false), F::device("2", "Speaker", false, true)}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        fake_->devices = c.devices;
        panel_->updateAllControls();
        ASSERT_NE(panel_->mNoSoundDeviceText, nullptr);
        EXPECT_EQ(panel_->mNoSoundDeviceText->stringValue(), c.text);
    }
}

TEST_F(AudioSettingsTest, InputsOutputsAndFormats) {
    fake_->ioList[F::audr] = {F::device("7", "Line In", true, false), F::device("9", "Mic In", true, false)};
    fake_->ioSelection[F::audr] = 9;
    fake_->ioSelection.erase(F::audp);
    AudioStreamBasicDescription current = F::lpcm(48000, 2);
    current.mReserved = 7;  // not compared
    fake_->format[F::audr] = current;
    panel_->updateAllControls();
    EXPECT_EQ(titles(*panel_->mRecDeviceInputsPopUp), (std::vector<std::string>{"Line In", "Mic In"}));
    EXPECT_EQ(panel_->mRecDeviceInputsPopUp->indexOfSelectedItem(), 1);
    EXPECT_EQ(titles(*panel_->mPrevDeviceOutputsPopUp), (std::vector<std::string>{"None"}));
    EXPECT_FALSE(panel_->mPrevDeviceOutputsPopUp->isEnabled());
    EXPECT_EQ(panel_->mRecDeviceFormatPopUp->numberOfItems(), 2);
    EXPECT_EQ(panel_->mRecDeviceFormatPopUp->indexOfSelectedItem(), 1);
    EXPECT_EQ(panel_->mRecDeviceFormatPopUp->titleOfSelectedItem(), "48000 Hz, 16-bit signed integer, stereo");
    panel_->mRecDeviceInputsPopUp->clickItemAtIndex(0);
    EXPECT_EQ(fake_->ioSelection[F::audr], 7u);
    panel_->mRecDeviceFormatPopUp->clickItemAtIndex(0);
    EXPECT_EQ(fake_->format[F::audr].mSampleRate, 44100);

    fake_->format[F::audr] = F::lpcm(22050, 1);
    panel_->updateRecordDeviceFormatPopUp();
    EXPECT_EQ(panel_->mRecDeviceFormatPopUp->numberOfItems(), 2);
    EXPECT_EQ(panel_->mRecDeviceFormatPopUp->indexOfSelectedItem(), -1) << "no entry matches";
    fake_->getStatus[{F::audr, cap::kQTSGAudioPropertyID_StreamFormatList}] = {-50};
    panel_->updateRecordDeviceFormatPopUp();
    EXPECT_EQ(alerts(), (std::vector<std::string>{"Video: Trouble updating format list (Error -50)"}));
}

TEST_F(AudioSettingsTest, DevicesInputsAndFormatsThatReadAlikeEachKeepTheirItem) {
    // Two sound cards of one model, two inputs of one name, two formats whose summaries match
    // (they differ only in the padding of their frames, which the summary does not show).
    fake_->devices = {F::device("1", "USB Audio", true, true), F::device("2", "USB Audio", true, true)};
    fake_->uid = {{F::audr, "2"}, {F::audp, "1"}};
    fake_->ioList[F::audr] = {F::device("4", "Line", true, false), F::device("5", "Line", true, false)};
    fake_->ioSelection[F::audr] = 5;
    AudioStreamBasicDescription padded = F::lpcm(44100, 2);
    padded.mBytesPerFrame = padded.mBytesPerPacket = 8;  // 16-bit samples in 32-bit slots
    fake_->formats[F::audr] = {F::lpcm(44100, 2), padded};
    fake_->format[F::audr] = padded;
    panel_->updateAllControls();
    EXPECT_EQ(titles(*panel_->mRecDevicesPopUp), (std::vector<std::string>{"USB Audio", "USB Audio"}));
    EXPECT_EQ(panel_->mRecDevicesPopUp->indexOfSelectedItem(), 1);
    EXPECT_EQ(panel_->mPrevDevicesPopUp->indexOfSelectedItem(), 0);
    EXPECT_EQ(panel_->mRecDeviceInputsPopUp->numberOfItems(), 2);
    EXPECT_EQ(panel_->mRecDeviceInputsPopUp->indexOfSelectedItem(), 1);
    ASSERT_EQ(panel_->mRecDeviceFormatPopUp->numberOfItems(), 2);
    EXPECT_EQ(panel_->mRecDeviceFormatPopUp->indexOfSelectedItem(), 1);

    // Each item reaches its own entry.
    panel_->mRecDeviceInputsPopUp->clickItemAtIndex(0);
    EXPECT_EQ(fake_->ioSelection[F::audr], 4u);
    ASSERT_EQ(panel_->mRecDeviceFormatPopUp->itemTitleAtIndex(0), panel_->mRecDeviceFormatPopUp->itemTitleAtIndex(1));
    panel_->mRecDeviceFormatPopUp->clickItemAtIndex(0);
    EXPECT_EQ(fake_->format[F::audr].mBytesPerFrame, 4u);
    panel_->mRecDevicesPopUp->clickItemAtIndex(0);
    EXPECT_EQ(fake_->uid[F::audr], "1");
    panel_->stopChannelPreview();
}

TEST_F(AudioSettingsTest, TheOutputFormatFollowsTheRecordDeviceUntilTheUserChooses) {
    fake_->format[F::audr] = platform::au::floatFormat(44100, 8);  // non-interleaved floats
    fake_->channelMap = {0, 2, 5};
    panel_->updateOutputFormat();
    const AudioStreamBasicDescription out = fake_->format[F::audo];
    EXPECT_EQ(out.mChannelsPerFrame, 3u);
    EXPECT_EQ(out.mBytesPerFrame, 12u);
    EXPECT_EQ(out.mFormatFlags & kLinearPCMFormatFlagIsNonInterleaved, 0u);

    OutputFormatRequest asked;
    SGAudioSettings::outputFormatDialog() = [&](const OutputFormatRequest& r, OutputFormatChoice& choice) {
        asked = r;
        choice.format = F::lpcm(44100, 2);
        choice.layout = {2, 0, 101, 0, 0, 0, 0, 0, 0, 0, 0, 0};
        return 0L;
    };
    fake_->channelMap = {0, 1};
    panel_->selectOutputFormat(nullptr);
    EXPECT_EQ(asked.title, "Output Format");
    ASSERT_EQ(asked.layoutTags.size(), 23u);
    EXPECT_EQ(asked.layoutTags[0], (147u << 16) | 2u);
    EXPECT_EQ(asked.encodings.size(), 5u);
    EXPECT_EQ(fake_->format[F::audo].mChannelsPerFrame, 2u);
    EXPECT_EQ(fake_->layout[F::audo].size(), 12u);
    EXPECT_TRUE(panel_->outputFormatWasSetByUser());
    EXPECT_EQ(panel_->mOutputFormatText->stringValue(), "44100 Hz, 16-bit signed integer, stereo");
    fake_->writes.clear();
    fake_->channelMap = {0};
    panel_->updateOutputFormat();
    EXPECT_EQ(fake_->writesOf(F::audo, cap::kQTSGAudioPropertyID_StreamFormat), 0) << "the user's choice stays";
    panel_->stopChannelPreview();

    // Cancel shows nothing; a refused format its alert.
    SGAudioSettings::outputFormatDialog() = [](const OutputFormatRequest&, OutputFormatChoice&) {
        return userCanceledErr;
    };
    panel_->selectOutputFormat(nullptr);
    EXPECT_TRUE(alerts().empty());
    SGAudioSettings::outputFormatDialog() = [](const OutputFormatRequest&, OutputFormatChoice& c) {
        c.format = F::lpcm(44100, 2);
        return 0L;
    };
    fake_->setStatus[{F::audo, cap::kQTSGAudioPropertyID_StreamFormat}] = {-50};
    panel_->selectOutputFormat(nullptr);
    EXPECT_EQ(alerts(), (std::vector<std::string>{"Video: Trouble setting output format (Error -50)"}));
    EXPECT_FALSE(panel_->channelPreviewRunning()) << "a failed write ends with the preview stopped";
}

TEST(AudioFormats, MovieSafeAndChannelReduction) {
    using D = AudioStreamBasicDescription;
    auto make = [](uint32_t flags, uint32_t bits, uint32_t channels, uint32_t bytesPerPacket) {
        D d;
        d.mSampleRate = 44100;
        d.mFormatID = platform::au::kAudioFormatLinearPCM;
        d.mFormatFlags = flags;
        d.mBitsPerChannel = bits;
        d.mChannelsPerFrame = channels;
        d.mBytesPerPacket = d.mBytesPerFrame = bytesPerPacket;
        d.mFramesPerPacket = 4;
        return d;
    };
    struct Case {
        const char* name;
        D in;
        uint32_t bits, bytesPerFrame, flags;
    };
    const Case cases[] = {
        {"non-interleaved float stereo", make(0x1 | 0x8 | 0x20 | 0x4, 32, 2, 4), 32, 8, 0x1 | 0x8},
        {"24-bit integer, not packed", make(0x4, 24, 2, 8), 24, 6, 0x4 | 0x8},
        {"20-bit integer, not packed", make(0, 20, 1, 4), 24, 3, 0x4 | 0x8},
        {"8-bit keeps its sign flag", make(0x8, 8, 1, 1), 8, 1, 0x8},
        {"16-bit float", make(0x1, 16, 2, 4), 32, 8, 0x1 | 0x8},
        {"40-bit float", make(0x1 | 0x8, 40, 1, 5), 64, 8, 0x1 | 0x8},
        {"aligned-high and non-mixable cleared", make(0x4 | 0x8 | 0x10 | 0x40, 16, 2, 4), 16, 4, 0x4 | 0x8},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        D d = k.in;
        makeASBDMovieSafe(&d);
        EXPECT_EQ(d.mBitsPerChannel, k.bits);
        EXPECT_EQ(d.mBytesPerFrame, k.bytesPerFrame);
        EXPECT_EQ(d.mBytesPerPacket, k.bytesPerFrame);
        EXPECT_EQ(d.mFormatFlags, k.flags);
        EXPECT_EQ(d.mFramesPerPacket, 1u);
        EXPECT_EQ(d.mFormatFlags & ~kMovieSafeFlagsMask, 0u);
    }
    D aac = make(0x20, 0, 2, 0);
    aac.mFormatID = platform::fourCharCode("aac ");
    const D before = aac;
    makeASBDMovieSafe(&aac);
    EXPECT_TRUE(sameFormat(aac, before) && aac.mFramesPerPacket == before.mFramesPerPacket);
    makeASBDMovieSafe(nullptr);

    D eight = make(0x1 | 0x8, 32, 8, 32);
    reduceToChannelMap(eight, 12);
    EXPECT_EQ(eight.mChannelsPerFrame, 3u);
    EXPECT_EQ(eight.mBytesPerFrame, 12u);
    EXPECT_EQ(eight.mBytesPerPacket, 12u);
    D none = make(0x1 | 0x8, 32, 0, 0);
    reduceToChannelMap(none, 12);
    EXPECT_EQ(none.mChannelsPerFrame, 0u) << "no channels to scale by: left as it is";
    D whole = make(0x1 | 0x8, 32, 2, 8);
    reduceToChannelMap(whole, 0);
    EXPECT_EQ(whole.mChannelsPerFrame, 2u);
    EXPECT_EQ(outputLayoutTagsFor(2)[0], (147u << 16) | 2u);
    EXPECT_EQ(outputLayoutTagsFor(2)[3], (101u << 16) | 2u);
}

// ---- Channel strips ---------------------------------------------------------------------------

namespace {
// Four device channels, all in the map, output gains readable and writable.
void fourChannels(FakeProperties& f) {
    f.format[F::audr] = F::lpcm(44100, 4);
    f.channelMap = {0, 1, 2, 3};
    f.channelGains[F::audo] = {1, 1, 1, 1};
}
}  // namespace

TEST_F(AudioSettingsTest, StripTitlesCountFromOne) {
    fake_->format[F::audr] = F::lpcm(44100, 10);
    fake_->channelMap = {};
    panel_->updateRecordDeviceChannelsBox();
    ASSERT_EQ(panel_->recDeviceChannelStrips().size(), 10u);
    EXPECT_EQ(panel_->recDeviceChannelStrips()[0]->mEnableButton->title(), "Channel 01");
    EXPECT_EQ(panel_->recDeviceChannelStrips()[9]->mEnableButton->title(), "Channel 10");
}

TEST_F(AudioSettingsTest, OneGainTableForMuteSoloAndUnclaimedChannels) {
    struct Case {
        const char* name;
        std::vector<bool> enabled, muted, soloed;
        std::vector<float> written;
    };
    const Case cases[] = {
        {"two soloed keep their gains", {1, 1, 1, 1}, {0, 0, 0, 0}, {1, 0, 1, 0}, {0.1f, 0, 0.3f, 0}},
        {"soloed and muted is silent", {1, 1, 1, 1}, {1, 0, 0, 0}, {1, 1, 0, 0}, {0, 0.2f, 0, 0}},
        {"muted under another's solo", {1, 1, 1, 1}, {0, 1, 0, 0}, {1, 0, 0, 0}, {0.1f, 0, 0, 0}},
        {"a disabled strip's solo is ignored", {1, 1, 1, 0}, {0, 0, 0, 0}, {0, 0, 0, 1}, {0.1f, 0.2f, 0.3f, -1}},
        {"unclaimed channels", {1, 0, 1, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0.1f, -1, 0.3f, -1}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        fourChannels(*fake_);
        panel_->updateRecordDeviceChannelsBox();
        const auto& strips = panel_->recDeviceChannelStrips();
        ASSERT_EQ(strips.size(), 4u);
        for (size_t i = 0; i < 4; ++i) {
            strips[i]->setEnabled(k.enabled[i]);
            strips[i]->mMuteButton->setState(k.muted[i]);
            strips[i]->mSoloButton->setState(k.soloed[i]);
            strips[i]->mGainSlider->setFloatValue(0.1f * static_cast<float>(i + 1));
        }
        // The gain index of a strip is its output position (channel map index), found by its meter.
        for (const auto& s : strips) s->updateChannelLevel();
        strips[0]->setChannelGain(nullptr);
        EXPECT_EQ(fake_->channelGains[F::audo], k.written);
        panel_->stopChannelPreview();
        fake_->channelMap.clear();  // the next case builds the strips anew
        fake_->format[F::audr] = F::lpcm(44100, 1);
        panel_->updateRecordDeviceChannelsBox();
    }
    // A gain index past the entries is not written.
    fourChannels(*fake_);
    panel_->updateRecordDeviceChannelsBox();
    fake_->channelGains[F::audo] = {1, 1};
    for (const auto& s : panel_->recDeviceChannelStrips()) s->updateChannelLevel();
    panel_->recDeviceChannelStrips()[3]->mGainSlider->setFloatValue(0.9f);
    panel_->recDeviceChannelStrips()[0]->setChannelGain(nullptr);
    EXPECT_EQ(fake_->channelGains[F::audo].size(), 2u);
    panel_->recDeviceChannelStrips()[3]->updateGain();
    EXPECT_FLOAT_EQ(panel_->recDeviceChannelStrips()[3]->mGainSlider->floatValue(), 0.9f) << "slider not updated";
}

TEST_F(AudioSettingsTest, TheLabelMenuAndTheCurrentLabel) {
    fake_->format[F::audr] = F::lpcm(44100, 3);
    fake_->channelMap = {0, 1};
    ChannelLayout stereo;
    stereo.tag = (101u << 16) | 2u;  // given by its tag alone
    fake_->layout[F::audr] = stereo.toBytes();
    panel_->updateRecordDeviceChannelsBox();
    const auto& strips = panel_->recDeviceChannelStrips();
    ASSERT_EQ(strips.size(), 3u);
    platform::PopUpButton& menu = *strips[1]->mLabelPopUp;
    ASSERT_EQ(menu.numberOfItems(), 26 + 3);
    EXPECT_EQ(menu.itemTitleAtIndex(0), "Unknown");
    EXPECT_EQ(menu.itemTitleAtIndex(1), "Left");
    EXPECT_EQ(menu.itemTitleAtIndex(25), "Center Surround Direct");
    EXPECT_EQ(menu.itemTitleAtIndex(26), "Discrete 0");
    EXPECT_EQ(menu.itemAtIndex(28)->tag(), 0x10002);
    EXPECT_EQ(strips[0]->channelLabel(), 1);
    EXPECT_EQ(strips[1]->channelLabel(), 2) << "the tag's layout expanded: right";
    EXPECT_FALSE(strips[2]->isEnabled());
    strips[2]->setEnabled(true);
    strips[2]->updateChannelLabelPopUp();
    EXPECT_EQ(strips[2]->channelLabel(), -1) << "not in the channel map";

    // Writing the labels: one description per enabled strip.
    strips[2]->mLabelPopUp->selectItemWithTag(3);
    strips[2]->setChannelLabel(nullptr);
    const ChannelLayout written = ChannelLayout::fromBytes(fake_->layout[F::audr]);
    EXPECT_EQ(fake_->layout[F::audr].size(), 12u + 20u * 3u);
    EXPECT_EQ(written.tag, 0u);
    EXPECT_EQ(written.labels, (std::vector<int32_t>{1, 2, 3}));
    EXPECT_TRUE(panel_->channelPreviewRunning());
    panel_->stopChannelPreview();
}

TEST_F(AudioSettingsTest, TakingChannelsInAndOut) {
    fourChannels(*fake_);
    panel_->updateRecordDeviceChannelsBox();
    const auto& strips = panel_->recDeviceChannelStrips();
    strips[1]->mEnableButton->performClick();  // out
    EXPECT_EQ(fake_->channelMap, (std::vector<int32_t>{0, 2, 3}));
    EXPECT_EQ(ChannelLayout::fromBytes(fake_->layout[F::audr]).labels.size(), 3u);
    EXPECT_EQ(fake_->format[F::audo].mChannelsPerFrame, 3u) << "the output format follows";
    EXPECT_FALSE(strips[1]->mGainSlider->isEnabled());
    EXPECT_EQ(strips[1]->mGainText->stringValue(), "N/A");
    for (int i : {0, 2, 3}) strips[static_cast<size_t>(i)]->mEnableButton->performClick();
    EXPECT_TRUE(fake_->channelMap.empty());
    EXPECT_EQ(fake_->layout[F::audr].size(), 12u) << "a layout with no descriptions";

    // A failed write: a trace line, and the preview stays stopped.
    fake_->setStatus[{F::audr, cap::kQTSGAudioPropertyID_ChannelMap}] = {-50};
    platform::LogCapture log;
    strips[0]->mEnableButton->performClick();
    EXPECT_NE(log.text().find("DeviceChannelStrip.cpp:"), std::string::npos);
    EXPECT_NE(log.text().find("-[DeviceChannelStrip toggleChannelEnabled:] ### Err -50"), std::string::npos);
    EXPECT_FALSE(panel_->channelPreviewRunning());
}

TEST_F(AudioSettingsTest, MetersReadTheirOwnOutputChannelFromTheFirstTickOn) {
    fourChannels(*fake_);
    fake_->channelMap = {3, 1};
    fake_->average = {-20, -10};
    fake_->peak = {-12, -3};
    panel_->updateRecordDeviceChannelsBox();
    DeviceChannelStrip& strip = *panel_->recDeviceChannelStrips()[1];
    EXPECT_FLOAT_EQ(strip.shownLevel(), -10.0f);
    EXPECT_FLOAT_EQ(strip.shownPeak(), -3.0f);
    EXPECT_TRUE(strip.metering());
    fake_->average = {-20, -40};
    platform::RunLoop::main().advance(0.06, platform::kModalPanelRunLoopMode);
    EXPECT_FLOAT_EQ(strip.shownLevel(), -10.0f) << "no reading before 0.1 s";
    platform::RunLoop::main().advance(0.05, platform::kModalPanelRunLoopMode);
    EXPECT_FLOAT_EQ(strip.shownLevel(), -40.0f);
    fake_->average = {-20, -30};
    platform::RunLoop::main().advance(0.05);
    EXPECT_FLOAT_EQ(strip.shownLevel(), -40.0f) << "the meters tick only while the panel is modal";
    // A disabled strip reads nothing.
    DeviceChannelStrip& out = *panel_->recDeviceChannelStrips()[2];
    EXPECT_FALSE(out.isEnabled());
    EXPECT_LT(out.shownLevel(), -1e38f);
}
