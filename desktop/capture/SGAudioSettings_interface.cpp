// The builder of the interface "SGAudioSettings" (the audio capture settings panel) and our
// own "Output Format" dialog: the five encodings (those this build cannot encode disabled)
// and the 23 channel layouts, starting from the current output format.
#include <algorithm>
#include <memory>

#include "desktop/capture/SGAudioSettings.h"
#include "desktop/capture/SGVideo.h"
#include "platform/appkit/appkit.h"
#include "platform/media/movie_writer.h"

namespace {

using platform::NSMakeRect;

constexpr double kWidth = 560;
constexpr double kContent = 640;

// A point `fromTop` below the content's top edge, for a control `height` tall.
double top(double fromTop, double height) { return kContent - fromTop - height; }

platform::TextField* label(platform::View& v, double x, double fromTop, double w, const char* text) {
    return static_cast<platform::TextField*>(
        v.addSubview(platform::TextField::label(NSMakeRect(x, top(fromTop, 22), w, 22), text)));
}

platform::PopUpButton* popup(platform::View& v, double fromTop, const char* id) {
    auto* p = v.add<platform::PopUpButton>(NSMakeRect(130, top(fromTop, 26), 410, 26));
    p->setIdentifier(id);
    return p;
}

struct Flag {
    const char* title;
    int tag;
};
constexpr Flag kPreviewFlags[] = {{"Normal", 0}, {"Fast", 1}, {"High Quality", 2}, {"All Data", 4}};

void buildSGAudioSettings(SGAudioSettings& s) {
    s.ownedPanel_ = std::make_unique<platform::Window>(NSMakeRect(0, 0, kWidth, kContent + platform::kTitleBarHeight),
                                                       platform::NSTitledWindowMask, "Audio Settings");
    platform::Window* w = s.ownedPanel_.get();
    s.mSettingsPanel = w;
    w->center();
    platform::View& v = w->contentView();
    SGAudioSettings* o = &s;

    // The record device.
    label(v, 12, 10, 118, "Record device:");
    s.mRecDevicesPopUp = popup(v, 8, "recordDevice");
    s.mRecDevicesPopUp->setAction(o, &SGAudioSettings::selectRecordDevice);
    label(v, 12, 40, 118, "Input:");
    s.mRecDeviceInputsPopUp = popup(v, 38, "recordInput");
    s.mRecDeviceInputsPopUp->setAction(o, &SGAudioSettings::selectRecordInput);
    label(v, 12, 70, 118, "Format:");
    s.mRecDeviceFormatPopUp = popup(v, 68, "recordFormat");
    s.mRecDeviceFormatPopUp->setAction(o, &SGAudioSettings::selectRecordDeviceFormat);
    label(v, 12, 100, 118, "Gain:");
    s.mRecMasterGainSlider = v.add<platform::Slider>(NSMakeRect(130, top(100, 22), 250, 22), 0, 1, 1);
    s.mRecMasterGainSlider->setIdentifier("recordGain");
    s.mRecMasterGainSlider->setContinuous(true);
    s.mRecMasterGainSlider->setAction(o, &SGAudioSettings::setRecordMasterGain);
    s.mRecMasterGainText = label(v, 390, 100, 50, "");
    s.mRecMasterGainText->setIdentifier("recordGainText");
    s.mUseHardwareGainButton = v.add<platform::CheckBox>(NSMakeRect(440, top(100, 22), 110, 22), "Device gain");
    s.mUseHardwareGainButton->setIdentifier("useHardwareGain");
    s.mUseHardwareGainButton->setAction(o, &SGAudioSettings::toggleUseHardwareGainControls);
    label(v, 12, 130, 200, "Channels:");
    s.mRecDeviceChannelsScrollView = v.add<platform::ScrollView>(
        NSMakeRect(12, top(154, SGAudioSettings::kStripAreaHeight), kWidth - 24, SGAudioSettings::kStripAreaHeight));
    s.mRecDeviceChannelsScrollView->setIdentifier("channelStrips");
    auto container = std::make_unique<NSOpaqueGrayRulerView>(s.mRecDeviceChannelsScrollView->bounds());
    container->setIdentifier("channelStripsContainer");
    s.mRecDeviceChannelsContainerView = s.mRecDeviceChannelsScrollView->setDocumentView(std::move(container));

    // The preview (monitor) device.
    const double p = 372;
    label(v, 12, p, 118, "Preview device:");
    s.mPrevDevicesPopUp = popup(v, p - 2, "previewDevice");
    s.mPrevDevicesPopUp->setAction(o, &SGAudioSettings::selectPreviewDevice);
    label(v, 12, p + 30, 118, "Output:");
    s.mPrevDeviceOutputsPopUp = popup(v, p + 28, "previewOutput");
    s.mPrevDeviceOutputsPopUp->setAction(o, &SGAudioSettings::selectPreviewOutput);
    label(v, 12, p + 60, 118, "Format:");
    s.mPrevDeviceFormatPopUp = popup(v, p + 58, "previewFormat");
    s.mPrevDeviceFormatPopUp->setAction(o, &SGAudioSettings::selectPreviewDeviceFormat);
    label(v, 12, p + 90, 118, "Gain:");
    s.mPrevMasterGainSlider = v.add<platform::Slider>(NSMakeRect(130, top(p + 90, 22), 250, 22), 0, 1, 1);
    s.mPrevMasterGainSlider->setIdentifier("previewGain");
    s.mPrevMasterGainSlider->setContinuous(true);
    s.mPrevMasterGainSlider->setAction(o, &SGAudioSettings::setPreviewMasterGain);
    s.mPrevMasterGainText = label(v, 390, p + 90, 50, "");
    s.mPrevMasterGainText->setIdentifier("previewGainText");
    label(v, 12, p + 120, 118, "Quality:");
    s.mPreviewFlagsPopUp = v.add<platform::PopUpButton>(NSMakeRect(130, top(p + 118, 26), 150, 26));
    s.mPreviewFlagsPopUp->setIdentifier("previewFlags");
    for (const Flag& f : kPreviewFlags) s.mPreviewFlagsPopUp->addItemWithTitle(f.title)->setTag(f.tag);
    s.mPreviewFlagsPopUp->setAction(o, &SGAudioSettings::setPreviewFlags);
    s.mHardPlaythruEnabledButton =
        v.add<platform::CheckBox>(NSMakeRect(300, top(p + 120, 22), 240, 22), "Hardware play-through");
    s.mHardPlaythruEnabledButton->setIdentifier("hardwarePlaythru");
    s.mHardPlaythruEnabledButton->setAction(o, &SGAudioSettings::toggleHardwarePlaythru);
    s.mPreviewWhileRecordingButton =
        v.add<platform::CheckBox>(NSMakeRect(130, top(p + 148, 22), 300, 22), "Play while recording");
    s.mPreviewWhileRecordingButton->setIdentifier("playWhileRecording");
    s.mPreviewWhileRecordingButton->setAction(o, &SGAudioSettings::togglePlayWhileRecording);

    // The movie's sound, the effects, and the panel's end.
    label(v, 12, p + 184, 118, "Movie sound:");
    s.mOutputFormatText = label(v, 130, p + 184, 280, "");
    s.mOutputFormatText->setIdentifier("outputFormat");
    s.mOutputFormatButton = v.add<platform::Button>(NSMakeRect(420, top(p + 182, 28), 128, 28), "Output Format...");
    s.mOutputFormatButton->setIdentifier("outputFormatButton");
    s.mOutputFormatButton->setAction(o, &SGAudioSettings::selectOutputFormat);
    s.mFXPanelButton = v.add<platform::Button>(NSMakeRect(12, 12, 110, 28), "Effects...");
    s.mFXPanelButton->setIdentifier("effects");
    s.mFXPanelButton->setAction(o, &SGAudioSettings::showFXPanel);
    auto* cancel = v.add<platform::Button>(NSMakeRect(kWidth - 212, 12, 96, 28), "Cancel");
    cancel->setIdentifier("cancel");
    cancel->setAction(o, &SGAudioSettings::closePanel);
    auto* ok = v.add<platform::Button>(NSMakeRect(kWidth - 108, 12, 96, 28), "OK");
    ok->setIdentifier("ok");
    ok->setAction(o, &SGAudioSettings::closePanel);

    // The effects sheet: the add pop-up, the remove button, the stack of unit views.
    s.mFXPanel = std::make_unique<platform::Window>(NSMakeRect(0, 0, 490, 400 + platform::kTitleBarHeight),
                                                    platform::NSTitledWindowMask, "Effects");
    s.mFXPanel->center();
    platform::View& fx = s.mFXPanel->contentView();
    s.mAddFXButton = fx.add<platform::PopUpButton>(NSMakeRect(12, 362, 300, 26));
    s.mAddFXButton->setIdentifier("addEffect");
    s.mAddFXButton->setAction(o, &SGAudioSettings::addFXUnit);
    s.mRemoveFXButton = fx.add<platform::Button>(NSMakeRect(370, 361, 108, 28), "Remove Last");
    s.mRemoveFXButton->setIdentifier("removeEffect");
    s.mRemoveFXButton->setAction(o, &SGAudioSettings::removeFXUnit);
    // Wide enough for a unit's editor beside the vertical scroller.
    s.mFXScrollView = fx.add<platform::ScrollView>(NSMakeRect(12, 50, 466, 302));
    s.mFXScrollView->setIdentifier("effectViews");
    auto stack = std::make_unique<NSOpaqueGrayRulerView>(
        platform::Rect{{0, 0}, s.mFXScrollView->contentRect().size});
    stack->setIdentifier("effectStack");
    s.mFXContainerView = s.mFXScrollView->setDocumentView(std::move(stack));
    s.fxVisibleSize_ = s.mFXContainerView->frame().size;
    auto* done = fx.add<platform::Button>(NSMakeRect(382, 12, 96, 28), "Done");
    done->setIdentifier("done");
    done->setAction(o, &SGAudioSettings::closeFXPanel);
}

// An AudioChannelLayout given by its tag alone: tag, bitmap, no descriptions.
std::vector<uint8_t> layoutBytes(uint32_t tag) {
    std::vector<uint8_t> bytes(12, 0);
    for (int i = 0; i < 4; ++i) bytes[static_cast<size_t>(i)] = static_cast<uint8_t>(tag >> (8 * i));
    return bytes;
}

// The chosen encoding and layout as a stream description at the input's rate. Linear PCM
// keeps the samples of the current output format when that is linear PCM too (the dialog
// starts from it), else 16-bit integers; the compressed encodings carry their packet size.
AudioStreamBasicDescription describe(uint32_t formatID, uint32_t channels, double rate,
                                     const AudioStreamBasicDescription& current) {
    if (formatID == platform::au::kAudioFormatLinearPCM) {
        AudioStreamBasicDescription d = platform::au::int16Format(rate, channels);
        d.mFormatFlags = kLinearPCMFormatFlagIsSignedInteger | kLinearPCMFormatFlagIsPacked;
        if (current.mFormatID == formatID && current.mBitsPerChannel % 8 == 0 &&
            current.mBitsPerChannel > 0) {
            d.mFormatFlags = current.mFormatFlags;
            d.mBitsPerChannel = current.mBitsPerChannel;
        }
        d.mBytesPerFrame = d.mBytesPerPacket = channels * d.mBitsPerChannel / 8;
        return d;
    }
    AudioStreamBasicDescription d;
    d.mSampleRate = rate;
    d.mFormatID = formatID;
    d.mChannelsPerFrame = channels;
    switch (formatID) {
        case platform::fourCharCode("aac "):
            d.mFormatFlags = 2;  // low complexity
            d.mFramesPerPacket = 1024;
            break;
        case platform::fourCharCode("alac"):
            d.mFormatFlags = 1;  // from 16-bit samples
            d.mFramesPerPacket = 4096;
            break;
        case platform::fourCharCode("ima4"):
            d.mFramesPerPacket = 64;
            d.mBytesPerPacket = 34 * channels;
            break;
        default: break;
    }
    return d;
}

long runOutputFormatPanel(const OutputFormatRequest& request, OutputFormatChoice& choice) {
    platform::Window panel(NSMakeRect(0, 0, 380, 160), platform::NSTitledWindowMask, request.title);
    panel.center();
    platform::View& v = panel.contentView();
    v.addSubview(platform::TextField::label(NSMakeRect(12, 96, 80, 22), "Format:"));
    auto* encodings = v.add<platform::PopUpButton>(NSMakeRect(96, 94, 270, 26));
    encodings->setIdentifier("encoding");
    for (uint32_t id : request.encodings) {
        platform::MenuItem* item = encodings->addItemWithTitle(encodingName(id));
        item->setEnabled(platform::media::canEncodeSound(id));
        if (id == request.current.mFormatID) encodings->selectItemAtIndex(encodings->numberOfItems() - 1);
    }
    if (encodings->indexOfSelectedItem() < 0) encodings->selectItemAtIndex(0);
    v.addSubview(platform::TextField::label(NSMakeRect(12, 62, 80, 22), "Channels:"));
    auto* layouts = v.add<platform::PopUpButton>(NSMakeRect(96, 60, 270, 26));
    layouts->setIdentifier("layout");
    for (uint32_t tag : request.layoutTags) {
        layouts->addItemWithTitle(layoutName(tag))->setTag(static_cast<int>(tag));
        if ((tag & 0xFFFF) == request.current.mChannelsPerFrame && layouts->indexOfSelectedItem() < 0)
            layouts->selectItemAtIndex(layouts->numberOfItems() - 1);
    }
    if (layouts->indexOfSelectedItem() < 0) layouts->selectItemAtIndex(0);
    long result = userCanceledErr;
    bool running = true;
    auto* cancel = v.add<platform::Button>(NSMakeRect(168, 12, 96, 28), "Cancel");
    cancel->setIdentifier("cancel");
    cancel->setAction([&](platform::Control*) { running = false; });
    auto* ok = v.add<platform::Button>(NSMakeRect(272, 12, 96, 28), "OK");
    ok->setIdentifier("ok");
    ok->setAction([&](platform::Control*) {
        result = 0;
        running = false;
    });
    platform::ModalPanels::run(panel, [&running] { return running; });
    panel.close();
    if (result != 0) return userCanceledErr;
    const int e = encodings->indexOfSelectedItem();
    const uint32_t formatID = request.encodings[static_cast<size_t>(std::max(e, 0))];
    const auto tag = static_cast<uint32_t>(layouts->selectedTag());
    uint32_t channels = tag & 0xFFFF;
    if (channels == 0) channels = request.input.mChannelsPerFrame;
    choice.format = describe(formatID, channels, request.input.mSampleRate, request.current);
    choice.layout = layoutBytes(tag);
    choice.cookie.clear();
    return 0;
}

}  // namespace

SGAudioSettings::OutputFormatDialog& SGAudioSettings::outputFormatDialog() {
    static OutputFormatDialog dialog = runOutputFormatPanel;
    return dialog;
}

void registerAudioSettingsInterface() {
    platform::InterfaceRegistry::shared().add<SGAudioSettings>("SGAudioSettings", buildSGAudioSettings);
    SGAudioSettings::install();
}
