#include "desktop/sound-control/SoundSetup.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <vector>

#include "desktop/analysis/globals.h"
#include "desktop/analysis/sound_gain.h"
#include "desktop/display-kit/pane_hooks.h"
#include "desktop/display-kit/window_edition.h"
#include "desktop/document/window_state.h"
#include "desktop/sound-control/window_layout.h"
#include "desktop/sound-input/sound_lists.h"
#include "desktop/sound-waterfall/AM2DSpectrumSoundGLView.h"
#include "platform/appkit/interface.h"
#include "platform/foundation/log.h"
#include "platform/foundation/runloop.h"

int SoundSetupWindowRun = 0;

namespace {

using platform::NSMakeRect;

using soundlists::FFTRow;
using soundlists::fftRowOf;
using soundlists::kDefaultFFTRow;
using soundlists::kDefaultGainStep;
using soundlists::kFFTRows;
// The mains cut and the band gains act only from this size code (8,192 points) on.
constexpr int kFirstLowFrequencyCode = 6;

// Mains cut rows: the stored code and the width step shown.
struct MainsCut {
    const char* title;
    int code;
    int width;
};
constexpr MainsCut kMainsCuts[] = {{"No AC Cut", 0, 0},       {"50 Hz AC Cut 1", 50, 1},
                                   {"50 Hz AC Cut 2", 51, 2}, {"50 Hz AC Cut 3", 52, 3},
                                   {"60 Hz AC Cut 1", 60, 1}, {"60 Hz AC Cut 2", 61, 2},
                                   {"60 Hz AC Cut 3", 62, 3}};
static_assert(std::size(kMainsCuts) == kMainsCutRows);

struct Band {
    const char* name;
    float* gain;
    int hz;
};
const Band kBands[] = {{"C1", &setRecordingC1SliderX, 1},    {"C2", &setRecordingC2SliderX, 2},
                       {"C3", &setRecordingC3SliderX, 3},    {"C4", &setRecordingC4SliderX, 4},
                       {"C5", &setRecordingC5SliderX, 5},    {"C8", &setRecordingC8SliderX, 8},
                       {"C10", &setRecordingC10SliderX, 10}, {"C20", &setRecordingC20SliderX, 20},
                       {"C30", &setRecordingC30SliderX, 30}};
static_assert(std::size(kBands) == kSoundBandCount);

// Preset gains of the bands, in band order.
struct Preset {
    const char* title;
    float gains[kSoundBandCount];
};
constexpr Preset kPresets[] = {{"Flat", {1, 1, 1, 1, 1, 1, 1, 1, 1}},
                               {"A", {1.8f, 1.2f, 1.15f, 1, 1, 1, 1, 1, 1}},
                               {"B", {2.2f, 1.7f, 1.4f, 1.2f, 1.1f, 1, 1, 1, 1}},
                               {"C", {8, 4, 2, 1.8f, 1.4f, 1.2f, 1, 1, 1}},
                               {"D", {9, 6, 3, 2, 1.8f, 1.4f, 1.2f, 1, 1}},
                               {"E", {10, 10, 10, 6, 3, 2, 1.5f, 1.2f, 1}}};
static_assert(std::size(kPresets) == kSoundPresetCount);

constexpr double kShortHeight = 235, kTallHeight = 670, kWidth = 441;

std::string fixed4(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%1.4f", v);
    return text;
}

void showText(platform::TextField* field, const std::string& text) {
    if (field) field->setStringValue(text);
}

std::string textOf(const platform::TextField* field) { return field ? field->stringValue() : std::string(); }

// A stepper's step and the stored value it acts on: up and down by 0.05 (the sum in double
// precision, stored as float), other steps leave it to the caller.
float stepped(float x, int step) { return static_cast<float>(step == 1 ? x + 0.05 : x - 0.05); }

int mainsCutRowOf(int code) {
    for (int row = 0; row < kMainsCutRows; ++row)
        if (kMainsCuts[row].code == code) return row;
    return -1;
}

// The analysis pane's sound transform size (the Preferences panes are built above this window).
void setFFTpoint2(int index) {
    if (auto& hook = paneHooks().setFFTpoint2) hook(index);
}
AM2DSpectrumSoundGLView& waterfall() { return AM2DSpectrumSoundGLView::sharedAM2DSpectrumSoundGLView(); }

// As the window system shows a window: its title bar below the menu bar.
void setFrameBelowMenuBar(platform::Window& w, platform::Rect f) {
    const platform::Rect visible = platform::Application::shared().visibleScreenFrame();
    f.origin.y = std::min(f.origin.y, visible.origin.y + visible.size.height - f.size.height);
    w.setFrame(f);
}

std::vector<std::unique_ptr<SoundSetup>>& openWindows() {
    static std::vector<std::unique_ptr<SoundSetup>> windows;
    return windows;
}

}  // namespace

float& soundBandGain(int band) { return *kBands[band].gain; }
const char* soundBandName(int band) { return kBands[band].name; }
std::string soundGainTitle(int index) {
    return validSoundGainStep(index) ? soundGainTable().steps[static_cast<size_t>(index)].title : "";
}
float soundGainPower(int index) {
    return validSoundGainStep(index) ? soundGainTable().steps[static_cast<size_t>(index)].power : 0.0f;
}
std::string soundFFTTitle(int grid, int row) {
    return grid == 128 ? kFFTRows[row].title128 : kFFTRows[row].title64;
}

SoundSetup& SoundSetup::sharedSoundSetup() {
    static SoundSetup shared;
    return shared;
}

void SoundSetup::setWindow(std::unique_ptr<platform::Window> window) {
    window_ = std::move(window);
    SoundSetupWindow = window_.get();
}

void SoundSetup::awakeFromNib() {
    popup->removeAllItems();
    for (const SoundGainStep& g : soundGainTable().steps) popup->addItemWithTitle(g.title);
    if (soundlists::validGrid(gridZSound)) {
        popup2->removeAllItems();
        for (int row = 0; row < kSoundFFTRows; ++row)
            popup2->addItemWithTitle(soundFFTTitle(gridZSound, row));
    }
    // The first two entries of the 128-bin list are placeholders: take 256 points instead.
    if (gridZSound == 128 && (tlongESound == 0 || tlongESound == 1)) {
        tlongESound = 2;
        fftp512BandSound = 0;
        fftpSound = 256;
        setFFTpoint2(1);
    }
    SoundSetupWindowRun = 1;
    setAll();
    const WindowFrame& monitor = boundsSoundMonitorControlWindow;
    setFrameBelowMenuBar(*SoundSetupWindow,
                         NSMakeRect(monitor.x + 100, monitor.y - 255, kWidth, kShortHeight));
    if (!windowEdition().titleSuffix.empty()) SoundSetupWindow->setTitle(editionTitle("Sound Setup Window"));
}

// ---- Lists ---------------------------------------------------------------------------------

void SoundSetup::select(platform::Control* sender) {
    selectGainStep(static_cast<platform::PopUpButton*>(sender)->indexOfSelectedItem());
}
void SoundSetup::select2(platform::Control* sender) {
    selectFFTRow(static_cast<platform::PopUpButton*>(sender)->indexOfSelectedItem());
}
void SoundSetup::select3(platform::Control* sender) {
    selectMainsCut(static_cast<platform::PopUpButton*>(sender)->indexOfSelectedItem());
}

void SoundSetup::selectGainStep(int index) {
    if (!validSoundGainStep(index)) {
        showText(displayHerepowerGain, "0");
        return;
    }
    setGain1NumberSound = index;
    if (popup) popup->selectItemAtIndex(index);
    char text[32];
    std::snprintf(text, sizeof text, "%g", soundGainPower(index));
    showText(displayHerepowerGain, text);
    platform::logf("setGain1NumberSound %d\n", index);
}

void SoundSetup::selectFFTRow(int index) {
    if (index < 0 || index >= kSoundFFTRows) return;
    waterfall().setDemoNumber2(index);
    const FFTRow& row = kFFTRows[index];
    fftp512BandSound = row.allBand;
    fftpSound = row.points;
    setFFTpoint2(row.code);
    showFFTRow(index);
    platform::logf("select2 %d\n", row.code);
}

// The list's selection, the low-frequency controls for the large sizes and the resolution.
void SoundSetup::showFFTRow(int index) {
    if (popup2) popup2->selectItemAtIndex(index);
    const bool lowFrequency = kFFTRows[index].code >= kFirstLowFrequencyCode;
    if (lowFrequencyButton) lowFrequencyButton->setHidden(!lowFrequency);
    if (popup3) popup3->setHidden(!lowFrequency);
    const float resolution =
        static_cast<float>(mSampleRateSound.load()) / static_cast<float>(fftpSound.load());
    showText(displayHereFFTresolution, fixed4(resolution));
}

void SoundSetup::selectMainsCut(int index) {
    if (index < 0 || index >= kMainsCutRows) {
        showText(displayHereACcutDelta, "0");
        return;
    }
    ACcutAJX = kMainsCuts[index].code;
    if (popup3) popup3->selectItemAtIndex(index);
    showText(displayHereACcutDelta, std::to_string(kMainsCuts[index].width));
}

void SoundSetup::SpectrumSoundLOG(platform::Control* sender) { setSpectrumSoundLOGX(sender->intValue()); }

void SoundSetup::setSpectrumSoundLOGX(int value) {
    waterfall().setSpectrumSoundLOGX(value);
    if (logScaleButton) logScaleButton->setState(value);
    SoundLOGX = value;
}

// ---- Gains ---------------------------------------------------------------------------------

void SoundSetup::setAllGainSlider(float v) {
    if (allGainSlider) allGainSlider->setDoubleValue(v);
    setAllGainSliderX = v;
    RawGainAJ = static_cast<float>(5.41 * v);
    FFTGainAJ = static_cast<float>(5.06 * v);
    showText(displayHereAllGain, fixed4(v));
}

void SoundSetup::setSetAllGainpicker(int step) {
    platform::logf("state = %d\n", step);
    if (step == 1 || step == -1)
        setAllGainSlider(stepped(setAllGainSliderX, step));
    else if (step == 0)
        setAllGainSlider(1.0f);
    if (setAllGainSliderX > 1.5f)
        setAllGainSliderX = 1.5f;
    else if (setAllGainSliderX < 0.67f)
        setAllGainSliderX = 0.67f;
    setAllGainSlider(setAllGainSliderX);
}

void SoundSetup::setBandSlider(int band, float v) {
    if (setRecordingSlider[band]) setRecordingSlider[band]->setDoubleValue(v);
    *kBands[band].gain = v;
    showText(displayHereRecording[band], fixed4(v));
}

void SoundSetup::setSetBandpicker(int band, int step) {
    platform::logf("state = %d\n", step);
    float& x = *kBands[band].gain;
    if (step == 1 || step == -1) setBandSlider(band, stepped(x, step));
    if (x > 10.0f)
        x = 10.0f;
    else if (x < 1.0f)
        x = 1.0f;
    setBandSlider(band, x);
}

void SoundSetup::setPreset(SoundPreset preset, int state) {
    const int p = static_cast<int>(preset);
    if (presetButton[p]) presetButton[p]->setState(state);
    presetState_[p] = state;
    for (int band = 0; band < kSoundBandCount; ++band) setBandSlider(band, kPresets[p].gains[band]);
}

// ---- Switches and size ---------------------------------------------------------------------

void SoundSetup::setReversPolaritySound(int v) {
    if (reversPolarityButton) reversPolarityButton->setState(v);
    ReversPolaritySoundX = v;
}

void SoundSetup::setReversChannelSound(int v) {
    if (reversChannelButton) reversChannelButton->setState(v);
    ReversChannelSoundX = v;
}

void SoundSetup::setLowFrequencyAJ(int v) {
    if (lowFrequencyButton) lowFrequencyButton->setState(v);
    LowFrequencyAJX = v;
}

void SoundSetup::setWindowSize(int v) {
    if (showAJButton) showAJButton->setState(v == 1 ? 1 : 0);
    if (!SoundSetupWindow) return;
    platform::Rect f = SoundSetupWindow->frame();
    f.size.height = v == 1 ? kTallHeight : kShortHeight;
    setFrameBelowMenuBar(*SoundSetupWindow, f);
}

// ---- All -----------------------------------------------------------------------------------

void SoundSetup::setAll() {
    // Values from a document or preference file that no list has would select nothing here
    // and reach the analysis as they are (the gain step indexes its factor table).
    // A step of the other build's table (13 or 14 from a main-build file in an instance) is
    // kept as the file has it: it shows no figure and the analysis takes gain 1 for it.
    const bool badGain = !soundlists::validGainStep(setGain1NumberSound);
    const bool badFFT = fftRowOf(fftp512BandSound, fftpSound) < 0;
    const bool badCut = mainsCutRowOf(ACcutAJX) < 0;
    if (badGain || badFFT || badCut) {
        platform::logf(
            "setAll: stored sound settings outside their lists (gain step %d, %d points, mains cut %d); "
            "using gain step 8, 512 points and no mains cut for those\n",
            setGain1NumberSound, fftpSound.load(), ACcutAJX);
        if (badGain) setGain1NumberSound = kDefaultGainStep;
        if (badFFT) {
            fftp512BandSound = kFFTRows[kDefaultFFTRow].allBand;
            fftpSound = kFFTRows[kDefaultFFTRow].points;
        }
        if (badCut) ACcutAJX = 0;
    }

    setAllGainSlider(setAllGainSliderX);
    for (int band = 0; band < kSoundBandCount; ++band) setBandSlider(band, *kBands[band].gain);
    setWindowSize(0);
    selectGainStep(setGain1NumberSound);

    const int row = fftRowOf(fftp512BandSound, fftpSound);
    waterfall().setDemoNumber2(row);
    setFFTpoint2(kFFTRows[row].code);
    showFFTRow(row);

    setReversPolaritySound(ReversPolaritySoundX);
    setReversChannelSound(ReversChannelSoundX);
    setLowFrequencyAJ(LowFrequencyAJX);
    setSpectrumSoundLOGX(SoundLOGX);
    selectMainsCut(mainsCutRowOf(ACcutAJX));
}

// ---- Value fields --------------------------------------------------------------------------

std::string SoundSetup::powerGainText() const { return textOf(displayHerepowerGain); }
std::string SoundSetup::FFTresolutionText() const { return textOf(displayHereFFTresolution); }
std::string SoundSetup::ACcutDeltaText() const { return textOf(displayHereACcutDelta); }
std::string SoundSetup::AllGainText() const { return textOf(displayHereAllGain); }
std::string SoundSetup::RecordingText(int band) const { return textOf(displayHereRecording[band]); }

// ---- Interface -----------------------------------------------------------------------------

namespace {

// A stepper that sends its step (1 up, -1 down) and is back at 0 for the next click.
platform::Stepper* addStepper(platform::View& v, platform::Rect frame, std::function<void(int)> apply) {
    auto* stepper = v.add<platform::Stepper>(frame, -1, 1, 1);
    stepper->setValueWraps(false);
    stepper->setDoubleValue(0);
    stepper->setAction([apply = std::move(apply)](platform::Control* sender) {
        const int step = sender->intValue();
        sender->setDoubleValue(0);
        apply(step);
    });
    return stepper;
}

platform::TextField* addValueField(platform::View& v, platform::Rect frame) {
    auto* field = v.add<platform::TextField>(frame, "", false);
    field->setSelectable(true);
    return field;
}

void buildSoundSetup() {
    auto owner = std::make_unique<SoundSetup>();
    SoundSetup* s = owner.get();
    auto window = std::make_unique<platform::Window>(NSMakeRect(0, 0, kWidth, kTallHeight),
                                                     platform::NSStandardWindowMask, "Sound Settings");
    platform::View& v = window->contentView();
    const double top = v.frame().size.height;
    auto label = [&v](platform::Rect frame, const char* text) {
        v.addSubview(platform::TextField::label(frame, text));
    };

    label(NSMakeRect(10, top - 32, 80, 22), "Input Gain");
    s->popup = v.add<platform::PopUpButton>(NSMakeRect(95, top - 32, 110, 22));
    s->popup->setIdentifier("gain");
    s->popup->setAction(s, &SoundSetup::select);
    label(NSMakeRect(220, top - 32, 50, 22), "Power");
    s->displayHerepowerGain = addValueField(v, NSMakeRect(275, top - 32, 70, 22));
    s->displayHerepowerGain->setIdentifier("power");

    label(NSMakeRect(10, top - 62, 80, 22), "FFT Size");
    s->popup2 = v.add<platform::PopUpButton>(NSMakeRect(95, top - 62, 250, 22));
    s->popup2->setIdentifier("fft");
    for (int row = 0; row < kSoundFFTRows; ++row) s->popup2->addItemWithTitle(soundFFTTitle(64, row));
    s->popup2->setAction(s, &SoundSetup::select2);
    label(NSMakeRect(10, top - 90, 130, 22), "Resolution (Hz/bin)");
    s->displayHereFFTresolution = addValueField(v, NSMakeRect(145, top - 90, 80, 22));
    s->displayHereFFTresolution->setIdentifier("resolution");

    s->popup3 = v.add<platform::PopUpButton>(NSMakeRect(10, top - 120, 150, 22));
    s->popup3->setIdentifier("mains cut");
    for (const MainsCut& m : kMainsCuts) s->popup3->addItemWithTitle(m.title);
    s->popup3->setAction(s, &SoundSetup::select3);
    label(NSMakeRect(170, top - 120, 45, 22), "Width");
    s->displayHereACcutDelta = addValueField(v, NSMakeRect(215, top - 120, 30, 22));
    s->displayHereACcutDelta->setIdentifier("width");
    s->lowFrequencyButton =
        v.add<platform::CheckBox>(NSMakeRect(260, top - 120, 170, 22), "Low Frequency Gains");
    s->lowFrequencyButton->setAction([s](platform::Control* c) { s->setLowFrequencyAJ(c->intValue()); });

    label(NSMakeRect(10, top - 150, 85, 22), "Overall Gain");
    s->allGainSlider = v.add<platform::Slider>(NSMakeRect(95, top - 150, 190, 22), 0.5, 2.0, 1.0);
    s->allGainSlider->setIdentifier("overall gain");
    s->allGainSlider->setAction([s](platform::Control* c) { s->setAllGainSlider(c->floatValue()); });
    s->displayHereAllGain = addValueField(v, NSMakeRect(295, top - 150, 70, 22));
    s->displayHereAllGain->setIdentifier("overall gain value");
    s->allGainPicker =
        addStepper(v, NSMakeRect(370, top - 150, 19, 24), [s](int step) { s->setSetAllGainpicker(step); });

    s->logScaleButton = v.add<platform::CheckBox>(NSMakeRect(10, top - 180, 110, 22), "Log Scale");
    s->logScaleButton->setAction(s, &SoundSetup::SpectrumSoundLOG);
    s->reversPolarityButton =
        v.add<platform::CheckBox>(NSMakeRect(125, top - 180, 140, 22), "Reverse Polarity");
    s->reversPolarityButton->setAction(
        [s](platform::Control* c) { s->setReversPolaritySound(c->intValue()); });
    s->reversChannelButton = v.add<platform::CheckBox>(NSMakeRect(270, top - 180, 150, 22), "Swap Channels");
    s->reversChannelButton->setAction([s](platform::Control* c) { s->setReversChannelSound(c->intValue()); });
    s->showAJButton = v.add<platform::CheckBox>(NSMakeRect(10, top - 210, 160, 22), "Show Band Gains");
    s->showAJButton->setAction([s](platform::Control* c) { s->setShowAJ(c->intValue()); });

    // The band gains, seen in the tall window.
    double y = top - 250;
    for (int band = 0; band < kSoundBandCount; ++band, y -= 36) {
        char text[32];
        std::snprintf(text, sizeof text, "%s (%d Hz)", kBands[band].name, kBands[band].hz);
        label(NSMakeRect(10, y, 85, 22), text);
        auto* slider = v.add<platform::Slider>(NSMakeRect(95, y, 190, 22), 1.0, 10.0, 1.0);
        slider->setIdentifier(kBands[band].name);
        slider->setAction([s, band](platform::Control* c) { s->setBandSlider(band, c->floatValue()); });
        s->setRecordingSlider[band] = slider;
        s->displayHereRecording[band] = addValueField(v, NSMakeRect(295, y, 70, 22));
        s->setSetRecordingpicker[band] = addStepper(v, NSMakeRect(370, y, 19, 24),
                                                    [s, band](int step) { s->setSetBandpicker(band, step); });
    }
    double x = 10;
    for (int p = 0; p < kSoundPresetCount; ++p, x += 70) {
        auto* b = v.add<platform::Button>(NSMakeRect(x, y - 4, 64, 26), kPresets[p].title,
                                          platform::ButtonType::PushOnPushOff);
        b->setAction(
            [s, p](platform::Control* c) { s->setPreset(static_cast<SoundPreset>(p), c->intValue()); });
        s->presetButton[p] = b;
    }

    s->setWindow(std::move(window));
    // The controls keep to the window's top as its height changes (235 or 670).
    keepControlsToTop(*s->SoundSetupWindow);
    s->awakeFromNib();
    s->SoundSetupWindow->willClose = [s](platform::Window&) { platform::releaseClosed(openWindows(), s); };
    s->SoundSetupWindow->makeKeyAndOrderFront();
    openWindows().push_back(std::move(owner));
}

}  // namespace

void registerSoundSetupInterface() {
    platform::InterfaceRegistry::shared().add("SoundSetup", buildSoundSetup);
}

size_t openSoundSetupCount() { return openWindows().size(); }

SoundSetup* soundSetupWindow(size_t index) {
    return index < openWindows().size() ? openWindows()[index].get() : nullptr;
}
