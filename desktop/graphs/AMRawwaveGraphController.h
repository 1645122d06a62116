#pragma once
// The raw-wave window controller ("AMRawwaveGraph", "Rawwave Window"): the graph window
// controller with the raw wave's profile, under its own names. Main thread only.
#include "desktop/graphs/GraphWindowController.h"

class AMRawwaveGraphController : public GraphWindowController {
  public:
    // The class-wide instance: no window, ticks for the life of the process.
    static AMRawwaveGraphController& sharedAMRawwaveGraphController();
    explicit AMRawwaveGraphController(bool shared = false)
        : GraphWindowController(kGraphWindowProfiles[0], shared) {}

    void setDemoNumberAtoRawC(int mode) { setDemoNumberAtoC(mode); }
    void setDemoNumberBtoRawC(int choice) { setDemoNumberBtoC(choice); }
    void setWRawGainValue(float value) { setGainValue(value); }
    void setWRawTimeValue(float value) { setSpanValue(value); }
    void changeRawwaveHSlider(platform::Control* sender) { changeHSlider(sender); }
    void changeRawwaveWSlider(platform::Control* sender) { changeWSlider(sender); }
    void changeRawwaveVSlider(platform::Control* sender) { changeVSlider(sender); }
    void changeRawwaveFSlider(platform::Control* sender) { changeFSlider(sender); }
    float setRawWaveGain(int channel) const { return channelGain(channel); }
    // CH1..CH4's peak-to-peak value, narrowed to single precision.
    float setRawWavePP(int channel) const;
    void setpopupselectX(int mode) { popupselectX = mode; }
    void popupselectXSet(int mode) { popupselectX = mode; }
    int popupselectXR() const { return popupselectX; }
    void RawdataCloseWindowX() { closeXWindow(); }
    void BrainCHX(int v);
    void XpositionX(int v);
    void YpositionX(int v);
    void WsizeX(int v);
    void HsizeX(int v);
};
