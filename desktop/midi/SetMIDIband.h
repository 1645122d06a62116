#pragma once
// The brain-rhythm band MIDI generator: 128 set-ups of eight bands each (defaults,
// Set/Cancel, solo, easy play, band edges from the brain states), its engine (a 1 ms
// send thread and a 0.1 s display timer on the main run loop) and the model side of
// the window setters it uses.
//
// The class-wide instance (`sharedSetMIDIband`) owns the engine and has no window.
// Threads: the engine members run on the send thread; everything else on the main
// thread unless stated.
#include <memory>

#include "desktop/midi/generator_engine.h"

class SetMIDIband {
  public:
    static SetMIDIband& sharedSetMIDIband();
    // Tests: the shared instance starts no timers and no thread; ticks are driven by hand.
    static void setStartsEngine(bool starts);

    SetMIDIband();
    ~SetMIDIband();
    SetMIDIband(const SetMIDIband&) = delete;
    SetMIDIband& operator=(const SetMIDIband&) = delete;

    SetMIDIband& init();
    void stopEngine();

    // [engine] ------------------------------------------------------------------------
    void timerUpdate();   // send thread, every 1 ms
    void timerUpdateX();  // main thread, every 0.1 s
    void needUpdateInputBandDataQ();
    void sendMIDIbandData(int setup);
    void sendMIDInote(int setup);
    float FFTband(int channel, float lowF, float highF, int mode);
    // The send period of a timing index 0..6 (single-precision values), or a negative
    // value for any other index.
    static double bandPeriod(int index);

    // [set-ups] -----------------------------------------------------------------------
    void setSetToDefault(int mode);
    void setBrainrhythmMIDIOpend(int opened);
    void setBrainrhythmMIDISetName(int named);
    void setSet(int unused);
    void setCancel(int unused);
    void setSolo(int on);
    void easyplaySetup(int preset);
    void setSliderFromBS();
    void setUsePeakMode(int source);

    // [destinations and shut-down] ----------------------------------------------------
    void initPortStr();
    void setGetOutMIDIPort();
    void convertPortNameToInt();
    int midiPortReturn(int setup);  // any thread
    void setGetSetup();
    void setSetupPopup();
    void sendMidiShutDown();  // any thread
    void sendsetMIDIRestart();
    void setCoreMIDI();
    void setResetMIDI(int unused);
    void setMIDIoff(int unused);
    void setOutMIDIPort(int) {}

    // Message wrappers (any thread).
    void sendMidiOutOffOn(int note, int velocity, int setup, int channel, int port, int noteIndex, int synth);
    void sendMidiOutOn(int note, int velocity, int setup, int channel, int port, int synth);
    void sendMidiOutOff(int note, int setup, int channel, int port, int synth);
    // The first argument becomes the controller number, `number` the value.
    void sendMidiControlChange(int controller, int number, int setup, int channel, int port, int synth);

    // [window model] ------------------------------------------------------------------
    void setSetupN(int setup);
    void setMIDIsetupWindow(int setup);
    void setMIDIport(int index);
    void setMIDIoutON(int on);
    void setONInput(int on);
    void setXelochannel(int row);
    void setPeakPower(int v);
    void setAveragePower(int v);
    // Band k = 1..8.
    void setLowFSlider(int k, float hz);
    void setHighFSlider(int k, float hz);
    // Stores a level of the current set-up, capped at 300.
    void bandSlider(int k, float level);

  private:
    void startEngine();
    void shutDownSetup(int setup);

    bool observing_ = false;
    MIDISendEngine engine_;
};
