#pragma once
// The sound bar-graph window controller ("AM2DBarGraphSound", "RerizEreri BarGraph Window : n"):
// the graph window controller with the sound bar graph's profile, under its own names. Its
// windows are numbered; every tick of any instance writes displayGainXSound. Main thread only.
#include "desktop/graphs/GraphWindowController.h"

class AM2DBarGraphSoundController : public GraphWindowController {
  public:
    // The class-wide instance: no window, ticks for the life of the process.
    static AM2DBarGraphSoundController& sharedAM2DBarGraphSoundController();
    explicit AM2DBarGraphSoundController(bool shared = false)
        : GraphWindowController(kGraphWindowProfiles[static_cast<int>(GraphKind::SoundBargraph)], shared) {}

    void setDemoNumberAto2DC(int mode) { setDemoNumberAtoC(mode); }
    void setDemoNumberBto2DC(int choice) { setDemoNumberBtoC(choice); }
    void setWBarGainValue(float value) { setGainValue(value); }
    void setWBarFrequencyValue(float value) { setSpanValue(value); }
    void changeDBarHSlider(platform::Control* sender) { changeHSlider(sender); }
    void changeDBarWSlider(platform::Control* sender) { changeWSlider(sender); }
    void changeDBarVSlider(platform::Control* sender) { changeVSlider(sender); }
    void changeDBarFSlider(platform::Control* sender) { changeFSlider(sender); }
    // 1 / g: channel 0 the sound gain, 1..3 the EEG channel gains; any other channel 1.
    float setBar2DGain(int channel) const { return channelGain(channel); }
    // displayGainXSound: entry 0 the sound gain, 1..3 the EEG channel gains.
    void setBar2DGainAX();
    // The value-scale field takes the sender's text until the next tick.
    void sendTextB(platform::Control* sender);
    void BargraphCloseWindowX() { closeXWindow(); }
    int windowListReturn() const { return slot(); }
    // Plays the system sound "Tink".
    void playTsound();
};
