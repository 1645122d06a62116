#pragma once
// The sound raw-wave window controller ("AMRawwaveSoundGraph", "RerizEreri Rawwave Window : n"):
// the graph window controller with the sound raw wave's profile, under its own names. Its
// windows are numbered. Main thread only.
#include "desktop/graphs/GraphWindowController.h"

class AMRawwaveGraphSoundController : public GraphWindowController {
  public:
    static AMRawwaveGraphSoundController& sharedAMRawwaveGraphSoundController();
    explicit AMRawwaveGraphSoundController(bool shared = false)
        : GraphWindowController(kGraphWindowProfiles[static_cast<int>(GraphKind::SoundRawwave)], shared) {}

    void setDemoNumberAtoRawC(int mode) { setDemoNumberAtoC(mode); }
    void setDemoNumberBtoRawC(int choice) { setDemoNumberBtoC(choice); }
    void setWRawGainValue(float value) { setGainValue(value); }
    void setWRawTimeValue(float value) { setSpanValue(value); }
    void changeRawwaveHSlider(platform::Control* sender) { changeHSlider(sender); }
    void changeRawwaveWSlider(platform::Control* sender) { changeWSlider(sender); }
    void changeRawwaveVSlider(platform::Control* sender) { changeVSlider(sender); }
    void changeRawwaveFSlider(platform::Control* sender) { changeFSlider(sender); }
    float setRawWaveGain(int channel) const { return channelGain(channel); }
    // Peak-to-peak value k of L, R and the two without an input; 0 for k outside 0..3.
    float setRawWavePP(int k) const;
    int popupselectXSet(int mode) { return popupselectX = mode; }
    void setpopupselectX(int mode) { popupselectX = mode; }
    int popupselectXR() const { return popupselectX; }
    void RawdataCloseWindowX() { closeXWindow(); }
    int windowListReturn() const { return slot(); }
};
