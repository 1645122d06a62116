#pragma once
// The preset pane: the load switches that decide which sections of the set-up a brain note
// or an all-preferences file brings back when it is read, the save switches that decide
// which it holds when it is written, three presets that set many at once, the channel
// switches that follow the device's channel count, and the all-preferences file it opens
// and saves through the shared document after a confirmation. Every switch is a
// process-wide value (those the documents or the recording read live with them); the pane
// sets and shows them.
//
// The process-wide instance (sharedSetPreSet(), no controls) answers the notifications of
// the menus, the port pane and the auto-save timer; the port pane's first set-up makes it.
// The interface "SetPreSet" makes instances with controls.
//
// Files: SetPreSet.cpp           switch table, presets, files, notifications
//        SetPreSet_interface.cpp the interface "SetPreSet"
//
// Main thread only, except the auto-save notification (see savePreSetPreference).
#include <memory>
#include <string>

#include "platform/appkit/controls.h"

class SubViewController;

class SetPreSet {
  public:
    // The 37 sections, each with a load and a save switch, in the pane's order.
    enum Section {
        kAll,
        kBrainDataOnly,
        kPreferenceOnly,
        kBrainDataCH1,
        kBrainDataCH2,
        kBrainDataCH3,
        kBrainDataCH4,
        kDisplay,
        kDisplayWaterfall,
        kDisplayBS,
        kDevice,
        kDeviceOutputPort,
        kDevicePublish,
        kAnalyze,
        kDislpay,
        kBrainpeakMIDI,
        kBrainrhythmMIDI,
        kDeviceportsetup,
        kpeakMIDIportsetup,
        krhythmMIDIportsetup,
        kInternet,
        kRawWave,
        k2DBar,
        k3DWaterFall,
        k3DWaterFallBSMixer,
        kEEGneurofeedback,
        kSoundWindow,
        kMovieWindow,
        kCubictunnelWindow,
        kAllWindowlayout,
        kRecordingmode,
        kMaxrecordingtime,
        kBrainSwitchMixerSetup,
        kSound,
        kSoundSetupWindow,
        kAutoPortSetupWhenOpen,
        kMultiApModeWhenOpen,
        kSectionCount
    };
    enum Side { kLoad, kSave };

    // Made on first use and set up at once (its first set-up registers the observers).
    static SetPreSet& sharedSetPreSet();
    SetPreSet() = default;
    ~SetPreSet();
    SetPreSet(const SetPreSet&) = delete;
    SetPreSet& operator=(const SetPreSet&) = delete;

    // The set-up: the default file name; the first in the process applies the two "all"
    // presets and registers the observers, every later one shows the stored switches.
    void init();
    void awakeFromNib();

    // Sets the check box, writes the switch, redisplays (the presets have setters of their own).
    void setSwitch(Side side, Section section, int on);
    static int switchValue(Side side, Section section);

    // Presets.
    // A preset switch on: the side's switches as the preset says and the other two presets
    // off; off: every section switch of the side off (the fixed exceptions aside).
    void applyPreset(Side side, Section preset, int on);
    void setAll(int on) { applyPreset(kLoad, kAll, on); }
    void setBrainDataOnly(int on) { applyPreset(kLoad, kBrainDataOnly, on); }
    void setPreferenceOnly(int on) { applyPreset(kLoad, kPreferenceOnly, on); }
    void setAllSave(int on) { applyPreset(kSave, kAll, on); }
    void setBrainDataOnlySave(int on) { applyPreset(kSave, kBrainDataOnly, on); }
    void setPreferenceOnlySave(int on) { applyPreset(kSave, kPreferenceOnly, on); }
    // Every section switch of one side to on (the fixed exceptions of the load side aside)
    // and the channel switches by the device's channel count.
    void setAllstate(int on);
    void setAllstateSave(int on);
    // Shows every stored switch.
    void setWindowSetup();
    void setAutoPortSetupWhenOpenFileSave(int on) { setSwitch(kSave, kAutoPortSetupWhenOpen, on); }

    // Files. selectOpen and selectSave ask first ("OK" / "CANCEL").
    void selectOpen();
    void selectSave();
    void selectOpenAction(platform::Control*) { selectOpen(); }
    void selectSaveAction(platform::Control*) { selectSave(); }
    // Saves the front brain note under its name, without asking (by script).
    void selectSaveNOmessage();
    const std::string& outputPath() const { return outputPath_; }
    void setOutputPath(const std::string& name);
    void outputPathChanged(platform::Control* sender);

    // Notification handlers (of the process-wide instance).
    void loadPreference() { selectOpen(); }
    void savePreference() { selectSave(); }
    // Any thread (the auto-save worker posts it): the scripted save goes to the main run
    // loop; the caller never waits for it.
    void savePreSetPreference();
    // Load and save switches of channels 1..n on, the others off.
    void SevDevConfig(int n);

    // ---- Outlets (null in the process-wide instance) ----------------------------------------------
    SubViewController* owner = nullptr;
    platform::TextField* outputPathTextField = nullptr;
    platform::Button* loadBoxes[kSectionCount] = {};
    platform::Button* saveBoxes[kSectionCount] = {};
    std::unique_ptr<platform::View> view;  // the root view until the window takes it

    // The names of a section's check boxes (the save one is its global without the X).
    static const char* loadBoxName(Section section);
    static const char* saveBoxName(Section section);
    static const char* sectionTitle(Section section);

  private:
    struct SharedTag {};
    explicit SetPreSet(SharedTag) : isShared_(true) {}
    void redisplay();
    // Channels 1..4 of one side: channel 1 gets on, channel c gets on when the device has
    // at least c channels; nothing for a channel count outside 1..4.
    void setChannelsByDevice(Side side, int on);
    void registerObservers();
    bool isShared_ = false;
    bool observing_ = false;
    std::string outputPath_;
};

// Registers the interface "SetPreSet" (owner: the pane's SubViewController), and the same
// pane under the build's own name when it has one.
void registerSetPreSetInterface();
// The interface the Preferences window's preference-file tab loads: "SetPreSet", or a sound
// instance's own ("SetPreSetC"), chosen by the program entry before the interfaces register.
const std::string& presetNibName();
void setPresetNibName(std::string name);
