#pragma once
// The bar-graph window controller ("AM2DBarGraph", "Bargraph Window"): the graph window
// controller with the bar graph's profile, under its own names. Every tick of any instance
// rewrites displayGainX from the channels' gain indexes. Main thread only.
#include "desktop/graphs/GraphWindowController.h"

class AM2DBarGraphController : public GraphWindowController {
  public:
    // The class-wide instance: no window, ticks for the life of the process.
    static AM2DBarGraphController& sharedAM2DBarGraphController();
    explicit AM2DBarGraphController(bool shared = false)
        : GraphWindowController(kGraphWindowProfiles[1], shared) {}

    void setDemoNumberAto2DC(int mode) { setDemoNumberAtoC(mode); }
    void setDemoNumberBto2DC(int choice) { setDemoNumberBtoC(choice); }
    void setWBarGainValue(float value) { setGainValue(value); }
    void setWBarFrequencyValue(float value) { setSpanValue(value); }
    void changeDBarHSlider(platform::Control* sender) { changeHSlider(sender); }
    void changeDBarWSlider(platform::Control* sender) { changeWSlider(sender); }
    void changeDBarVSlider(platform::Control* sender) { changeVSlider(sender); }
    void changeDBarFSlider(platform::Control* sender) { changeFSlider(sender); }
    float setBar2DGain(int channel) const { return channelGain(channel); }
    // displayGainX of CH1..CH4 from their gain indexes (the factor itself).
    void setBar2DGainAX();
    // The value-scale field takes the sender's text until the next tick.
    void sendTextB(platform::Control* sender);
    bool applicationShouldTerminateAfterLastWindowClosed() const { return true; }
    void BargraphCloseWindowX() { closeXWindow(); }
    void BrainCHX(int v);
    void XpositionX(int v);
    void YpositionX(int v);
    void WsizeX(int v);
    void HsizeX(int v);
};
