// The builder of the interface "SGAudioSettings" (the audio capture settings panel) and our
// own "Output Format" dialog: the five encodings (those this build cannot encode disabled),
// the rate, the linear PCM sample size and byte order, and the 23 channel layouts, starting
// from the current output format.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <memory>

#include "desktop/capture/SGAudioSettings.h"
#include "desktop/capture/dialogs.h"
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

// The device, input, output and format lists: items stand for their place in the channel's
// list, so two devices (or two formats) that read alike both stay.
platform::PopUpButton* popup(platform::View& v, double fromTop, const char* id) {
    auto* p = v.add<platform::PopUpButton>(NSMakeRect(130, top(fromTop, 26), 410, 26));
    p->setIdentifier(id);
    p->setKeepsRepeatedTitles(true);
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
    // Empty device lists say nothing by themselves: the line beside them does.
    s.mNoSoundDeviceText = label(v, 220, 130, kWidth - 232, "");
    s.mNoSoundDeviceText->setIdentifier("noSoundDevice");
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
    s.mAddFXButton->setKeepsRepeatedTitles(true);  // two plug-ins of one name both stay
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

// The linear PCM samples the dialog offers: integers of every width the writer has (8-bit
// ones either signed or not) and both float widths.
struct SampleSize {
    const char* title;
    uint32_t bits;
    bool isFloat, isSigned;
};
constexpr SampleSize kSampleSizes[] = {
    {"8-bit unsigned integer", 8, false, false}, {"8-bit signed integer", 8, false, true},
    {"16-bit integer", 16, false, true},          {"24-bit integer", 24, false, true},
    {"32-bit integer", 32, false, true},          {"32-bit float", 32, true, false},
    {"64-bit float", 64, true, false},
};
// The rates offered besides the input's own.
constexpr double kRates[] = {8000, 11025, 16000, 22050, 32000, 44100, 48000, 88200, 96000};

std::string rateTitle(double rate) {
    char text[32];
    std::snprintf(text, sizeof text, "%g Hz", rate);
    return text;
}

int sampleSizeOf(const AudioStreamBasicDescription& d) {
    const bool isFloat = (d.mFormatFlags & kLinearPCMFormatFlagIsFloat) != 0;
    const bool isSigned = (d.mFormatFlags & kLinearPCMFormatFlagIsSignedInteger) != 0;
    for (size_t i = 0; i < std::size(kSampleSizes); ++i) {
        const SampleSize& z = kSampleSizes[i];
        if (z.bits == d.mBitsPerChannel && z.isFloat == isFloat && (z.bits != 8 || z.isSigned == isSigned))
            return static_cast<int>(i);
    }
    return 2;  // 16-bit
}

// The chosen encoding, rate, samples and layout as a stream description; the compressed
// encodings carry their packet size.
AudioStreamBasicDescription describe(uint32_t formatID, uint32_t channels, double rate, const SampleSize& size,
                                     bool bigEndian) {
    AudioStreamBasicDescription d;
    d.mSampleRate = rate;
    d.mFormatID = formatID;
    d.mChannelsPerFrame = channels;
    if (formatID == platform::au::kAudioFormatLinearPCM) {
        d.mFormatFlags = kLinearPCMFormatFlagIsPacked | (size.isFloat ? kLinearPCMFormatFlagIsFloat : 0) |
                         (size.isSigned ? kLinearPCMFormatFlagIsSignedInteger : 0) |
                         (bigEndian && size.bits > 8 ? kLinearPCMFormatFlagIsBigEndian : 0);
        d.mBitsPerChannel = size.bits;
        d.mFramesPerPacket = 1;
        d.mBytesPerFrame = d.mBytesPerPacket = channels * size.bits / 8;
        return d;
    }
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

platform::media::SoundEncoding encodingOf(const AudioStreamBasicDescription& d) {
    platform::media::SoundEncoding e;
    e.formatID = d.mFormatID;
    e.bits = static_cast<int>(d.mBitsPerChannel);
    e.isFloat = (d.mFormatFlags & kLinearPCMFormatFlagIsFloat) != 0;
    e.bigEndian = (d.mFormatFlags & kLinearPCMFormatFlagIsBigEndian) != 0;
    e.isSigned = e.bits != 8 || (d.mFormatFlags & kLinearPCMFormatFlagIsSignedInteger) != 0;
    return e;
}

// The layout chosen: a tag alone, or for "by channel descriptions" the input's own layout
// when it is given that way (else the channels in order).
std::vector<uint8_t> layoutChosen(uint32_t tag, uint32_t channels, const std::vector<uint8_t>& inputLayout) {
    platform::media::SoundChannelLayout l;
    l.tag = tag;
    if (tag == platform::media::SoundChannelLayout::kUseChannelDescriptions) {
        const auto input = platform::media::SoundChannelLayout::fromBytes(inputLayout.data(), inputLayout.size());
        if (input && input->tag == tag && input->channelCount() == static_cast<int>(channels)) return inputLayout;
        l.tag = platform::media::SoundChannelLayout::kDiscreteInOrder | channels;
    }
    return l.toBytes();
}

long runOutputFormatPanel(const OutputFormatRequest& request, OutputFormatChoice& choice) {
    platform::Window panel(NSMakeRect(0, 0, 400, 236), platform::NSTitledWindowMask, request.title);
    panel.center();
    platform::View& v = panel.contentView();
    auto row = [&v](double y, const char* text, const char* id) {
        v.addSubview(platform::TextField::label(NSMakeRect(12, y + 2, 92, 22), text));
        auto* p = v.add<platform::PopUpButton>(NSMakeRect(108, y, 280, 26));
        p->setIdentifier(id);
        return p;
    };
    auto* encodings = row(172, "Format:", "encoding");
    for (uint32_t id : request.encodings) {
        platform::MenuItem* item = encodings->addItemWithTitle(encodingName(id));
        item->setEnabled(platform::media::canEncodeSound(id));
        if (id == request.current.mFormatID) encodings->selectItemAtIndex(encodings->numberOfItems() - 1);
    }
    if (encodings->indexOfSelectedItem() < 0) encodings->selectItemAtIndex(0);

    auto* rates = row(140, "Rate:", "rate");
    std::vector<double> rateList(std::begin(kRates), std::end(kRates));
    for (double r : {request.input.mSampleRate, request.current.mSampleRate})
        if (r > 0 && std::find(rateList.begin(), rateList.end(), r) == rateList.end()) rateList.push_back(r);
    std::sort(rateList.begin(), rateList.end());
    for (double r : rateList) {
        rates->addItemWithTitle(r == request.input.mSampleRate ? rateTitle(r) + " (as recorded)" : rateTitle(r));
        if (r == (request.current.mSampleRate > 0 ? request.current.mSampleRate : request.input.mSampleRate))
            rates->selectItemAtIndex(rates->numberOfItems() - 1);
    }

    auto* sizes = row(108, "Samples:", "sampleSize");
    for (const SampleSize& z : kSampleSizes) sizes->addItemWithTitle(z.title);
    sizes->selectItemAtIndex(request.current.mFormatID == platform::au::kAudioFormatLinearPCM ? sampleSizeOf(request.current) : 2);
    auto* bigEndian = v.add<platform::CheckBox>(NSMakeRect(108, 82, 200, 22), "Big-endian");
    bigEndian->setIdentifier("bigEndian");
    bigEndian->setState((request.current.mFormatFlags & kLinearPCMFormatFlagIsBigEndian) &&
                                request.current.mFormatID == platform::au::kAudioFormatLinearPCM
                            ? platform::NSOnState
                            : platform::NSOffState);

    auto* layouts = row(48, "Channels:", "layout");
    layouts->setKeepsRepeatedTitles(true);
    for (uint32_t tag : request.layoutTags) {
        layouts->addItemWithTitle(layoutName(tag))->setTag(static_cast<int>(tag));
        if ((tag & 0xFFFF) == request.current.mChannelsPerFrame && layouts->indexOfSelectedItem() < 0)
            layouts->selectItemAtIndex(layouts->numberOfItems() - 1);
    }
    if (layouts->indexOfSelectedItem() < 0) layouts->selectItemAtIndex(0);

    auto channelsChosen = [&] {
        const auto tag = static_cast<uint32_t>(layouts->selectedTag());
        const uint32_t n = tag & 0xFFFF;
        return n ? n : request.input.mChannelsPerFrame;
    };
    auto formatID = [&] {
        return request.encodings[static_cast<size_t>(std::max(encodings->indexOfSelectedItem(), 0))];
    };
    auto rateChosen = [&] { return rateList[static_cast<size_t>(std::max(rates->indexOfSelectedItem(), 0))]; };
    // What the writer cannot take for the encoding chosen is not offered: sample sizes and
    // byte order belong to linear PCM, and each encoding takes its own rates and channels.
    auto refresh = [&](platform::Control*) {
        const uint32_t id = formatID();
        const bool pcm = id == platform::au::kAudioFormatLinearPCM;
        sizes->setEnabled(pcm);
        bigEndian->setEnabled(pcm && kSampleSizes[static_cast<size_t>(std::max(sizes->indexOfSelectedItem(), 0))].bits > 8);
        const uint32_t channels = channelsChosen();
        for (int i = 0; i < rates->numberOfItems(); ++i) {
            const AudioStreamBasicDescription d =
                describe(id, channels, rateList[static_cast<size_t>(i)], kSampleSizes[2], false);
            rates->itemAtIndex(i)->setEnabled(platform::media::canEncodeSound(encodingOf(d), static_cast<int>(channels),
                                                                             static_cast<int>(std::lround(d.mSampleRate))));
        }
    };
    encodings->setAction(refresh);
    sizes->setAction(refresh);
    layouts->setAction(refresh);
    refresh(nullptr);

    if (!runOkCancelPanel(panel)) return userCanceledErr;
    const uint32_t channels = channelsChosen();
    const SampleSize& size = kSampleSizes[static_cast<size_t>(std::max(sizes->indexOfSelectedItem(), 0))];
    choice.format = describe(formatID(), channels, rateChosen(), size, bigEndian->state() == platform::NSOnState);
    choice.layout = layoutChosen(static_cast<uint32_t>(layouts->selectedTag()), channels, request.inputLayout);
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
    // Registering again brings back our own dialog where a stand-in took its place.
    SGAudioSettings::outputFormatDialog() = runOutputFormatPanel;
    SGAudioSettings::install();
}
