#pragma once
// The sound settings window: input gain step, FFT size of the sound spectra (or the
// all-band 512-point mode), mains cut, overall gain, the nine low-frequency band gains with
// their presets, polarity and channel swap, and the waterfall's logarithmic scale. Every
// control writes a process-wide value the sound analysis reads on its next pass; the window
// keeps nothing of its own but the preset buttons' states.
//
// One instance comes with every "SoundSetup" window; the shared instance
// (sharedSoundSetup()) has no controls: it skips every control update but still writes the
// values and calls the FFT pane and the waterfall view. Main thread only.
#include <memory>
#include <string>

#include "desktop/sound-input/globals.h"
#include "desktop/sound-input/sound_lists.h"
#include "platform/appkit/controls.h"
#include "platform/appkit/window.h"

// setAllGainSliderX and SoundLOGX, which documents carry, live with the sound input.
extern int SoundSetupWindowRun;  // 1 once any settings window has opened; never reset

// The nine low-frequency bands C1, C2, C3, C4, C5, C8, C10, C20, C30, in this order.
constexpr int kSoundBandCount = 9;
// The presets Flat, A, B, C, D, E, in this order.
enum class SoundPreset { Flat, A, B, C, D, E };
constexpr int kSoundPresetCount = 6;

class SoundSetup {
  public:
    static SoundSetup& sharedSoundSetup();
    SoundSetup() = default;
    SoundSetup(const SoundSetup&) = delete;
    SoundSetup& operator=(const SoundSetup&) = delete;

    // Outlets (all empty in the shared instance).
    platform::Window* SoundSetupWindow = nullptr;
    platform::TextField* displayHerepowerGain = nullptr;
    platform::TextField* displayHereFFTresolution = nullptr;
    platform::TextField* displayHereACcutDelta = nullptr;
    platform::TextField* displayHereAllGain = nullptr;
    platform::Stepper* allGainPicker = nullptr;
    platform::Slider* allGainSlider = nullptr;
    platform::TextField* displayHereRecording[kSoundBandCount] = {};
    platform::Stepper* setSetRecordingpicker[kSoundBandCount] = {};
    platform::Slider* setRecordingSlider[kSoundBandCount] = {};
    platform::PopUpButton* popup = nullptr;   // gain steps
    platform::PopUpButton* popup2 = nullptr;  // FFT sizes
    platform::PopUpButton* popup3 = nullptr;  // mains cut
    platform::Button* logScaleButton = nullptr;
    platform::Button* reversPolarityButton = nullptr;
    platform::Button* reversChannelButton = nullptr;
    platform::Button* lowFrequencyButton = nullptr;
    platform::Button* showAJButton = nullptr;
    platform::Button* presetButton[kSoundPresetCount] = {};  // setToFlat .. setToE

    void setWindow(std::unique_ptr<platform::Window> window);
    void awakeFromNib();

    // Actions: each reads its control and calls the setter below.
    void select(platform::Control* sender);
    void select2(platform::Control* sender);
    void select3(platform::Control* sender);
    void SpectrumSoundLOG(platform::Control* sender);

    // Setters. A list index outside its list changes nothing (the figure shows 0).
    void selectGainStep(int index);
    void selectFFTRow(int index);
    void selectMainsCut(int index);
    void setSpectrumSoundLOGX(int value);
    void setAllGainSlider(float v);      // the overall gain slider's setter
    void setSetAllGainpicker(int step);  // 1 up, -1 down, 0 back to 1.0; kept in 0.67..1.5
    void setBandSlider(int band, float v);
    void setSetBandpicker(int band, int step);  // 1 up, -1 down; kept in 1..10
    void setPreset(SoundPreset preset, int state);
    void setReversPolaritySound(int v);
    void setReversChannelSound(int v);
    void setLowFrequencyAJ(int v);
    void setShowAJ(int v) { setWindowSize(v); }
    void setWindowSize(int v);  // 1 tall (670), anything else short (235)
    // Shows and applies every stored setting; stored values outside their tables fall back
    // to gain step 8, 512 points and no mains cut.
    void setAll();

    void setToFlat(int state) { setPreset(SoundPreset::Flat, state); }
    void setToA(int state) { setPreset(SoundPreset::A, state); }
    void setToB(int state) { setPreset(SoundPreset::B, state); }
    void setToC(int state) { setPreset(SoundPreset::C, state); }
    void setToD(int state) { setPreset(SoundPreset::D, state); }
    void setToE(int state) { setPreset(SoundPreset::E, state); }
    int presetState(SoundPreset preset) const { return presetState_[static_cast<int>(preset)]; }

    // The value fields' texts ("" without a window).
    std::string powerGainText() const;
    std::string FFTresolutionText() const;
    std::string ACcutDeltaText() const;
    std::string AllGainText() const;
    std::string RecordingText(int band) const;

  private:
    void showFFTRow(int row);
    std::unique_ptr<platform::Window> window_;
    int presetState_[kSoundPresetCount] = {};  // setToFlatX .. setToEX
};

// The band gain value of band 0..8 (setRecordingC1SliderX .. setRecordingC30SliderX).
float& soundBandGain(int band);
const char* soundBandName(int band);  // "C1" .. "C30"

// The lists as the window offers them (the gain steps are the build's, analysis/sound_gain.h).
constexpr int kSoundFFTRows = soundlists::kFFTRowCount;
constexpr int kMainsCutRows = 7;
std::string soundGainTitle(int index);
float soundGainPower(int index);
std::string soundFFTTitle(int grid, int row);

// Registers the interface "SoundSetup". Safe to call more than once.
void registerSoundSetupInterface();
size_t openSoundSetupCount();
SoundSetup* soundSetupWindow(size_t index);
