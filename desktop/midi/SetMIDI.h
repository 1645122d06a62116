#pragma once
// The brain-peak MIDI generator: its 128 set-ups (defaults, easy play, simple set-up,
// Set/Cancel, solo, timing), its engine (a 1 ms send thread and a 0.1 s window
// update on the main run loop), its destinations, shut-downs and restart, and the
// model side of the window's setters that the engine, presets and documents call.
//
// The class-wide instance (`sharedSetMIDI`) owns the engine and has no window; its
// setters store and send and touch no control. Threads: the engine members run on
// the send thread; everything else on the main thread unless stated.
#include <memory>
#include <string>

#include "desktop/midi/generator_engine.h"
#include "platform/foundation/work_queue.h"

class SetMIDI {
  public:
    static SetMIDI& sharedSetMIDI();
    // Tests: the shared instance starts no timers and no thread; ticks are driven by hand.
    static void setStartsEngine(bool starts);

    SetMIDI();
    ~SetMIDI();
    SetMIDI(const SetMIDI&) = delete;
    SetMIDI& operator=(const SetMIDI&) = delete;

    // Starts the timers and the send thread the first time in the process; registers
    // this instance's observers every time (once per instance).
    SetMIDI& init();
    // Stops and joins the send thread and the update timer (program exit, tests).
    void stopEngine();

    // [engine] ------------------------------------------------------------------------
    void timerUpdateX();     // main thread, every 0.1 s
    void timerUpdate();      // send thread, every 1 ms: one tick
    void doMIDI(int setup);  // send thread
    void sendMIDIData(int setup, int slot);
    float FFTbandV(int channel, float lowF, float highF, int mode);
    float FFTbandF(int channel, float lowF, float highF, int mode);
    void needUpdateInputDataQ();
    void needUpdateSetupQ();

    // [set-ups] -----------------------------------------------------------------------
    void setSetToDefault(int mode);
    void setToAllDefaultInit(int reset);
    void setBrainpeakMIDIOpend(int opened);
    void setBrainpeakMIDISetName(int named);
    void easyplaySetup(int preset);
    void setSimpleSetup(int unused);
    void setSet(int value);
    void setCancel(int value);
    void setSolo(int on);
    void Solo(int value);  // the solo button's action
    double SetMIDItiming(int index);
    void initTempo();
    void waitTimeForSetup();

    // [destinations, menus, shut-down] ------------------------------------------------
    void initPortStr();
    void setGetOutMIDIPort();
    void convertPortNameToInt();
    int midiPortReturn(int setup);  // any thread
    void setGetSetup();
    void setSetupPopup();
    void sendMidiShutDown();  // any thread
    void sendMidiTemporalyOFF();
    void sendMidiBackON();
    void sendsetMIDIRestart();
    void setCoreMIDI();
    void setOutMIDIPort(int) {}
    std::string NSStringToCXXX(const std::string& text) { return text; }

    // Message wrappers (any thread): the port layer's writers.
    void sendMidiOutOffOn(int note, int velocity, int setup, int channel, int port, int noteIndex, int synth);
    void sendMidiOutOnOff(int note, int velocity, int setup, int channel, int port, int noteIndex, int synth);
    void sendMidiOutOn(int note, int velocity, int setup, int channel, int port, int synth);
    void sendMidiOutOff(int note, int setup, int channel, int port, int synth);
    void sendMidiCpitch(int value, int setup, int channel, int port, int synth);
    void sendMidiCprogram(int program, int setup, int channel, int port, int synth);
    // `number` becomes the controller number, `value` the value.
    void sendMidiControlChange(int value, int number, int setup, int channel, int port, int synth);
    void sendMidiCont();
    void sendMidiStart();
    void sendSetChannel(int channel);
    void sendMidiStop(int) {}

    // [window model] ------------------------------------------------------------------
    // The setters the set-ups and the engine use; on a window instance the window
    // later also shows the values. All act on the current set-up SetupNX.
    void setSetupN(int setup);
    void setMIDIsetupWindow(int setup);
    void setMIDIsetupWindowZ(int setup);
    void setMIDIoff(int unused);
    void setResetMIDI(int unused);
    void setMIDIport(int index);
    void setMIDIchannel(int unused);
    void setProgramChange(int unused);
    void setMIDIoutTempON(int phase);
    void setMIDIoutON(int on);
    void setXelochannel(int channel);
    void setBSchannel(int) {}
    void setSendMIDItiming(int index);
    void setUseQTMIDI(int v);
    void setPlay3Peaks(int v);
    void setNoteOnOff(int v);
    void setNoteOffOn(int v);
    void setONInput(int v);
    void setPlayOnlyNoteChanged(int v);
    void setPeakPower(int v);
    void setAveragePower(int v);
    void setTempoSlider(float tempo);
    // Any thread. Queues the program-change sequence over every set-up that is on (with
    // its pauses, about 0.13 s a set-up) on the generator's own worker and returns; the
    // sequences run one after another in the order they were asked for.
    void setProgramChangeToAllSetup();
    // Any thread but the worker: returns once every queued sequence has run.
    void waitProgramChanges();
    void setProgramChangeToAllSetupA();

    // Mapping (the rule the engine uses, and the sliders that re-map).
    static float mapOutput(float input, float inLow, float inHigh, float outLow, float outHigh,
                           float previous);
    void setInputFSlider(float value, int setup);
    void setInputVSlider(float value, int setup);
    void setInputFCalc(float value, int setup);
    void setInputVCalc(float value, int setup);
    void setLowFSlider(float v);
    void setHighFSlider(float v);
    void setLowFNSlider(float v);
    void setHighFNSlider(float v);
    void setLowVSlider(float v);
    void setHighVSlider(float v);
    void setLowVNSlider(float v);
    void setHighVNSlider(float v);
    void setInputFrequencyRange(int preset);
    void setUsePeakMode(int mode);
    // The fourteen assignment switches, stored as they come (no coupling).
    void setMappingSwitch(int index, int v);

  private:
    void readInput(int setup, int slot);
    void showSetup(int setup, bool fromTwins);
    void shutDownSetup(int setup);
    void startEngine();

    bool observing_ = false;
    MIDISendEngine engine_;
    platform::WorkQueue programChanges_;
};
