#pragma once
// The brain-peak MIDI generator: its 128 set-ups (defaults, easy play, simple set-up,
// Set/Cancel, solo, timing), its engine (a 1 ms send thread and a 0.1 s window
// update on the main run loop), its destinations, shut-downs and restart, and the
// model side of the window's setters that the engine, presets and documents call.
//
// The class-wide instance (`sharedSetMIDI`) owns the engine and has no window; its
// setters store and send and touch no control. A window is a further instance made by
// the interface "SetMIDI" with its controls (`window`): the same setters then also show
// what they store, and the controls' actions (SetMIDI_window.cpp) write the current
// set-up. Threads: the engine members run on the send thread; everything else on the
// main thread unless stated.
#include <functional>
#include <memory>
#include <string>

#include "desktop/midi/generator_engine.h"
#include "desktop/midi/window_kit.h"
#include "platform/foundation/work_queue.h"

// Outlet names, in the window's order; each list is also the enum of its family.
#define XELO_PEAK_BUTTONS(X)  \
    X(setResetMIDI)           \
    X(setMIDIoff)             \
    X(setSetToDefault)        \
    X(setCancel)              \
    X(setSet)                 \
    X(setSolo)                \
    X(setPeakPower)           \
    X(setAveragePower)        \
    X(setMIDIoutON)           \
    X(setUseQTMIDI)           \
    X(setPlay3Peaks)          \
    X(setNoteOnOff)           \
    X(setNoteOffOn)           \
    X(setONInput)             \
    X(setPlayOnlyNoteChanged) \
    X(setInstrument)          \
    X(setSmallWindow)         \
    X(setSimpleSetup)
#define XELO_PEAK_STEPPERS(X) X(setSetCountX) X(setSetMIDIchannel) X(setSetMIDIprogramC) X(setSetBSCH)
// The fourteen assignment switches, in the order of the mapping switch arrays.
#define XELO_PEAK_MAPPING_SWITCHES(X) \
    X(setMIDInoteF)                   \
    X(setMIDIvelocityF)               \
    X(setMIDIchannelF)                \
    X(setMIDIprogramchangeF)          \
    X(setMIDIpitchbendF)              \
    X(setMIDIcontrolchangeVF)         \
    X(setMIDIcontrolchangeNF)         \
    X(setMIDInoteV)                   \
    X(setMIDIvelocityV)               \
    X(setMIDIchannelV)                \
    X(setMIDIprogramchangeV)          \
    X(setMIDIpitchbendV)              \
    X(setMIDIcontrolchangeVV)         \
    X(setMIDIcontrolchangeNV)
#define XELO_PEAK_POPUPS(X) \
    X(popupMIDIport)        \
    X(popupMIDIchannel)     \
    X(popupProgramChange) X(popupBSchannel) X(popupXelochannel) X(popupSetupN) X(popupSendMIDItiming)
#define XELO_PEAK_SLIDERS(X) \
    X(setLowFSlider)         \
    X(setHighFSlider)        \
    X(setLowFNSlider)        \
    X(setHighFNSlider)       \
    X(setLowVSlider)         \
    X(setHighVSlider)        \
    X(setLowVNSlider)        \
    X(setHighVNSlider)       \
    X(setInputFSlider) X(setInputVSlider) X(setOutputFSlider) X(setOutputVSlider) X(setTempoSlider)
// The 28 text-field pairs: entry field, display twin.
#define XELO_PEAK_FIELD_PAIRS(X)                            \
    X(InputFSliderField, displayHereInputFSlider)           \
    X(InputVSliderField, displayHereInputVSlider)           \
    X(OutputFSliderField, displayHereOutputFSlider)         \
    X(OutputVSliderField, displayHereOutputVSlider)         \
    X(LowFSliderField, displayHereLowFSlider)               \
    X(HighFSliderField, displayHereHighFSlider)             \
    X(LowFNSliderField, displayHereLowFNSlider)             \
    X(HighFNSliderField, displayHereHighFNSlider)           \
    X(LowVSliderField, displayHereLowVSlider)               \
    X(HighVSliderField, displayHereHighVSlider)             \
    X(LowVNSliderField, displayHereLowVNSlider)             \
    X(HighVNSliderField, displayHereHighVNSlider)           \
    X(MIDIchannelField, displayHereMIDIchannel)             \
    X(MIDIprogramchangeField, displayHereMIDIprogramchange) \
    X(MaxInputField, displayHereMaxInput)                   \
    X(NameField, displayHereName)                           \
    X(MiniInputField, displayHereMiniInput)                 \
    X(InputNameField, displayHereInputName)                 \
    X(InputUnitField, displayHereInputUnit)                 \
    X(MaxFInputField, displayHereMaxFInput)                 \
    X(MiniFInputField, displayHereMiniFInput)               \
    X(InstrumentField, displayHereInstrument)               \
    X(XelodataChannelField, displayHereXelodataChannel)     \
    X(MIDIoutPortField, displayHereMIDIoutPort)             \
    X(SetupNField, displayHereSetupN)                       \
    X(SetupNinputField, displayHereSetupNinput)             \
    X(SetupNstringField, displayHereSetupNstring)           \
    X(TempoField, displayHereTempo)

#define XELO_ENUM_ITEM(name) name,
#define XELO_ENUM_PAIR(entry, display) entry,
enum class PeakButton { XELO_PEAK_BUTTONS(XELO_ENUM_ITEM) Count };
enum class PeakStepper { XELO_PEAK_STEPPERS(XELO_ENUM_ITEM) Count };
enum class PeakSwitch { XELO_PEAK_MAPPING_SWITCHES(XELO_ENUM_ITEM) Count };
enum class PeakPopup { XELO_PEAK_POPUPS(XELO_ENUM_ITEM) Count };
enum class PeakSlider { XELO_PEAK_SLIDERS(XELO_ENUM_ITEM) Count };
enum class PeakField { XELO_PEAK_FIELD_PAIRS(XELO_ENUM_PAIR) Count };
#undef XELO_ENUM_ITEM
#undef XELO_ENUM_PAIR

template <class E>
constexpr size_t peakCount() {
    return static_cast<size_t>(E::Count);
}

// The controls of one brain-peak MIDI window, made by the interface "SetMIDI".
struct SetMIDIControls {
    platform::Button* buttons[peakCount<PeakButton>()] = {};
    platform::Button* switches[peakCount<PeakSwitch>()] = {};
    platform::Stepper* steppers[peakCount<PeakStepper>()] = {};
    platform::PopUpButton* popups[peakCount<PeakPopup>()] = {};
    platform::Slider* sliders[peakCount<PeakSlider>()] = {};
    midiwindow::FieldPair fields[peakCount<PeakField>()] = {};
    platform::Matrix* setInputFrequencyRange = nullptr;  // cells tagged 0..10
    platform::Matrix* setUsePeakMode = nullptr;          // cells tagged 0..3
    // The Preferences window's compact-window switch (the small-window control).
    std::function<void(int)> setTheWindow;

    platform::Button* operator[](PeakButton b) const { return buttons[static_cast<size_t>(b)]; }
    platform::Button* operator[](PeakSwitch s) const { return switches[static_cast<size_t>(s)]; }
    platform::Stepper* operator[](PeakStepper s) const { return steppers[static_cast<size_t>(s)]; }
    platform::PopUpButton* operator[](PeakPopup p) const { return popups[static_cast<size_t>(p)]; }
    platform::Slider* operator[](PeakSlider s) const { return sliders[static_cast<size_t>(s)]; }
    const midiwindow::FieldPair& operator[](PeakField f) const { return fields[static_cast<size_t>(f)]; }

    // Outlet names by family, for the interface and the GUI's look-ups.
    static const char* const kButtonNames[];
    static const char* const kStepperNames[];
    static const char* const kSwitchNames[];
    static const char* const kPopupNames[];
    static const char* const kSliderNames[];
    static const char* const kEntryNames[];
    static const char* const kDisplayNames[];
};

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
    void Solo(int value);  // what the solo button does with its value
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
    // Note-offs and the stop of every switched-on set-up only (a document save or read).
    void sendMidiShutDownALL();  // any thread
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
    void sendMidiStop(int destination);  // MidiStop of the port layer

    // [window model] ------------------------------------------------------------------
    // The setters the set-ups and the engine use. All act on the current set-up SetupNX
    // and, on a window instance, also show what they store.
    void setSetupN(int setup);
    void setSetCount(int setup) { setSetupN(setup); }
    void setMIDIsetupWindow(int setup);
    void setMIDIsetupWindowZ(int setup);
    void setMIDIoff(int unused);
    void setResetMIDI(int unused);
    void setMIDIport(int index);
    void setMIDIchannel(int unused);
    void setSetMIDIchannel(int) { setMIDIchannel(0); }
    void setProgramChange(int unused);
    void setSetMIDIprogramC(int) { setProgramChange(0); }
    void setMIDIoutTempON(int phase);
    void setMIDIoutON(int on);
    void setXelochannel(int channel);
    void setBSchannel(int state);
    // The brain-state stepper: stores the state as the pop-up does, then shows it.
    void setSetBSCH(int state);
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
    void setInstrument(int state);
    void setSmallWindow(int state);
    // Any thread, on the class-wide instance (its setters touch no control). Queues the
    // program-change sequence over every set-up that is on (with its pauses, about
    // 0.13 s a set-up) on the generator's own worker and returns; the sequences run one
    // after another in the order they were asked for.
    void setProgramChangeToAllSetup();
    // Any thread but the worker: returns once every queued sequence has run.
    void waitProgramChanges();
    void setProgramChangeToAllSetupA();

    // Mapping (the rule the engine uses, and the sliders that re-map).
    static float mapOutput(float input, float inLow, float inHigh, float outLow, float outHigh,
                           float previous);
    // The input that maps onto `output`; the low input when either range is empty.
    static float reverseMap(float output, float inLow, float inHigh, float outLow, float outHigh);
    void setInputFSlider(float value, int setup);
    void setInputVSlider(float value, int setup);
    void setInputFCalc(float value, int setup);
    void setInputVCalc(float value, int setup);
    void setInputFSliderX(float value);  // shows only
    void setOutputFSlider(float value);
    void setOutputVSlider(float value);
    // The eight range sliders (PeakSlider::setLowFSlider .. setHighVNSlider).
    void setRangeSlider(PeakSlider slider, float v);
    void setLowFSlider(float v) { setRangeSlider(PeakSlider::setLowFSlider, v); }
    void setHighFSlider(float v) { setRangeSlider(PeakSlider::setHighFSlider, v); }
    void setLowFNSlider(float v) { setRangeSlider(PeakSlider::setLowFNSlider, v); }
    void setHighFNSlider(float v) { setRangeSlider(PeakSlider::setHighFNSlider, v); }
    void setLowVSlider(float v) { setRangeSlider(PeakSlider::setLowVSlider, v); }
    void setHighVSlider(float v) { setRangeSlider(PeakSlider::setHighVSlider, v); }
    void setLowVNSlider(float v) { setRangeSlider(PeakSlider::setLowVNSlider, v); }
    void setHighVNSlider(float v) { setRangeSlider(PeakSlider::setHighVNSlider, v); }
    void reSetsetInputFSlider();
    void setInputFrequencyRange(int preset);
    void setUsePeakMode(int mode);
    // The fourteen assignment switches, stored and shown as they come (no coupling).
    void setMappingSwitch(PeakSwitch which, int v);
    void setMappingSwitch(int index, int v);

    // [window] --------------------------------------------------------------------------
    // The controls of a window instance (null on the class-wide instance) and its view
    // until the Preferences window takes it.
    std::unique_ptr<SetMIDIControls> window;
    std::unique_ptr<platform::View> view;
    // Loading the window (the interface calls it once its controls are in place).
    void awakeFromNib();
    // The accessors of the field pairs: both names return the display twin.
#define XELO_PEAK_ACCESSORS(entryName, displayName)                                              \
    platform::TextField* text##entryName() const { return field(PeakField::entryName).display; } \
    platform::TextField* entryName() const { return text##entryName(); }
    XELO_PEAK_FIELD_PAIRS(XELO_PEAK_ACCESSORS)
#undef XELO_PEAK_ACCESSORS

    // Actions of the controls (sender: the control, null when code calls them).
    void selectSetupN(platform::Control* sender);
    void SetCount(platform::Control* sender);
    void sendTextSetupNinputField(platform::Control* sender);
    void sendTextSetupNstringField(platform::Control* sender);
    void selectSendMIDItiming(platform::Control* sender);
    void changeTempoSlider(platform::Control* sender);
    void sendTextTempoField(platform::Control* sender);
    void selectMIDIport(platform::Control* sender);
    void selectMIDIchannel(platform::Control* sender);
    void SetMIDIchannel(platform::Control* sender);
    void sendTextMIDIchannelField(platform::Control* sender);
    void selectProgramChange(platform::Control* sender);
    void SetMIDIprogramC(platform::Control* sender);
    void sendTextMIDIprogramchangeField(platform::Control* sender);
    void Instrument(platform::Control* sender);
    void selectBSchannel(platform::Control* sender);
    void SetBSCH(platform::Control* sender);
    void selectXelochannel(platform::Control* sender);
    void PeakPower(platform::Control* sender);
    void AveragePower(platform::Control* sender);
    void MIDIoutON(platform::Control* sender);
    void UseQTMIDI(platform::Control* sender);
    void Play3Peaks(platform::Control* sender);
    void NoteOnOff(platform::Control* sender);
    void NoteOffOn(platform::Control* sender);
    void ONInput(platform::Control* sender);
    void PlayOnlyNoteChanged(platform::Control* sender);
    void SmallWindow(platform::Control* sender);
    void ResetMIDI(platform::Control* sender);
    void MIDIoff(platform::Control* sender);
    void SetToDefault(platform::Control* sender);
    void Set(platform::Control* sender);
    void Cancel(platform::Control* sender);
    void SoloAction(platform::Control* sender);  // the solo button (Solo:)
    void SimpleSetup(platform::Control* sender);
    // The range sliders' and their fields' actions (changeLowFSlider: ...,
    // sendTextLowFSliderField: ...), one pair per member of the family.
    void changeRangeSlider(PeakSlider slider, platform::Control* sender);
    void sendTextRangeField(PeakSlider slider, platform::Control* sender);
    void changeInputFSlider(platform::Control* sender);
    void sendTextInputFSliderField(platform::Control* sender);
    void changeInputVSlider(platform::Control* sender);
    void sendTextInputVSliderField(platform::Control* sender);
    void changeOutputFSlider(platform::Control* sender);
    void sendTextOutputFSliderField(platform::Control* sender);
    void changeOutputVSlider(platform::Control* sender);
    void sendTextOutputVSliderField(platform::Control* sender);
    // The assignment switches' actions: the coupled ones set their partners.
    void mappingSwitchAction(PeakSwitch which, platform::Control* sender);
    void selectInputFrequencyRange(platform::Control* sender);
    void selectUsePeakMode(platform::Control* sender);

    // One side (frequency or level) of the mapping, with its controls.
    struct MappingSide;

  private:
    platform::Button* out(PeakButton b) const;
    platform::Button* out(PeakSwitch s) const;
    platform::Stepper* out(PeakStepper s) const;
    platform::PopUpButton* out(PeakPopup p) const;
    platform::Slider* out(PeakSlider s) const;
    const midiwindow::FieldPair& field(PeakField f) const;
    void showMapping(const MappingSide& side, int setup);
    void redraw();
    void readInput(int setup, int slot);
    void showSetup(int setup, bool fromTwins);
    void shutDownSetup(int setup);
    void startEngine();

    bool observing_ = false;
    MIDISendEngine engine_;
    platform::WorkQueue programChanges_;
};
