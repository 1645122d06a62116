#pragma once
// The brain-rhythm band MIDI generator: 128 set-ups of eight bands each (defaults,
// Set/Cancel, solo, easy play, band edges from the brain states), its engine (a 1 ms
// send thread and a 0.1 s display timer on the main run loop) and the model side of
// the window setters it uses.
//
// The class-wide instance (`sharedSetMIDIband`) owns the engine and has no window.
// A window is a further instance made by the interface "SetMIDIband" with its controls
// (`window`); on it the same setters also show what they store. The eight band rows are
// one implementation over k = 1..8; the numbered names (setLowFSlider3, bandSlider5X ...)
// are thin entry points. Threads: the engine members run on the send thread; everything
// else on the main thread unless stated.
#include <memory>

#include "desktop/midi/generator_engine.h"
#include "desktop/midi/window_kit.h"

// Outlet names of the set-up controls; each list is also the enum of its family.
#define XELO_BAND_BUTTONS(X) \
    X(setResetMIDI)          \
    X(setMIDIoff)            \
    X(setSetToDefault)       \
    X(setCancel)             \
    X(setSet)                \
    X(setNoteOnOff)          \
    X(setNoteOffOn)          \
    X(setControl)            \
    X(setMIDIoutON) X(setONInput) X(setSolo) X(setCHto1to8) X(setCHto9to16) X(setPeakPower) X(setAveragePower)
#define XELO_BAND_STEPPERS(X) X(setSetCountX) X(setSetMIDIchannel) X(setSetMIDIprogramC) X(setSetBSCH)
#define XELO_BAND_POPUPS(X) \
    X(popupMIDIport)        \
    X(popupSendMIDItiming)  \
    X(popupBSchannel) X(popupXelochannel) X(popupSetupN) X(popupSetCH) X(BSMaxFXsliderpopup)
#define XELO_BAND_FIELD_PAIRS(X)                        \
    X(XelodataChannelField, displayHereXelodataChannel) \
    X(MIDIoutPortField, displayHereMIDIoutPort)         \
    X(SetupNField, displayHereSetupN)                   \
    X(SetupNinputField, displayHereSetupNinput) X(SetupNstringField, displayHereSetupNstring)
// The field pairs of band row k: entry name, display name (with k appended).
#define XELO_BAND_ROW_PAIRS(X)                  \
    X(LowFSliderField, displayHereLowFSlider)   \
    X(HighFSliderField, displayHereHighFSlider) \
    X(bandField, displayHereband)               \
    X(MIDIchannelField, displayHereMIDIchannel) X(bandNoteField, displayHerebandNoteField)

#define XELO_ENUM_ITEM(name) name,
#define XELO_ENUM_PAIR(entry, display) entry,
enum class BandButton { XELO_BAND_BUTTONS(XELO_ENUM_ITEM) Count };
enum class BandStepper { XELO_BAND_STEPPERS(XELO_ENUM_ITEM) Count };
enum class BandPopup { XELO_BAND_POPUPS(XELO_ENUM_ITEM) Count };
enum class BandField { XELO_BAND_FIELD_PAIRS(XELO_ENUM_PAIR) Count };
enum class BandRowField { XELO_BAND_ROW_PAIRS(XELO_ENUM_PAIR) Count };
#undef XELO_ENUM_ITEM
#undef XELO_ENUM_PAIR

template <class E>
constexpr size_t bandCount() {
    return static_cast<size_t>(E::Count);
}

// The controls of one band row.
struct BandRowControls {
    platform::Slider *lowSlider = nullptr, *highSlider = nullptr;  // setLowFSliderk, setHighFSliderk
    platform::LevelIndicator* level = nullptr;                     // BScountLevelk
    platform::Slider* levelControl = nullptr;                      // sends changebandSliderk
    platform::PopUpButton* channel = nullptr;                      // popupMIDIchannelk
    platform::Stepper* channelStepper = nullptr;                   // setSetMIDIchannelk
    platform::TextField* label = nullptr;                          // BSkText
    midiwindow::FieldPair fields[bandCount<BandRowField>()] = {};
    const midiwindow::FieldPair& operator[](BandRowField f) const { return fields[static_cast<size_t>(f)]; }
};

// The controls of one band MIDI window, made by the interface "SetMIDIband".
struct SetMIDIbandControls {
    platform::Button* buttons[bandCount<BandButton>()] = {};
    platform::Stepper* steppers[bandCount<BandStepper>()] = {};
    platform::PopUpButton* popups[bandCount<BandPopup>()] = {};
    midiwindow::FieldPair fields[bandCount<BandField>()] = {};
    platform::Matrix* setUsePeakMode = nullptr;  // cells tagged 0 and 1
    platform::Slider* GainNoteSlider = nullptr;
    BandRowControls rows[8];

    platform::Button* operator[](BandButton b) const { return buttons[static_cast<size_t>(b)]; }
    platform::Stepper* operator[](BandStepper s) const { return steppers[static_cast<size_t>(s)]; }
    platform::PopUpButton* operator[](BandPopup p) const { return popups[static_cast<size_t>(p)]; }
    const midiwindow::FieldPair& operator[](BandField f) const { return fields[static_cast<size_t>(f)]; }

    static const char* const kButtonNames[];
    static const char* const kStepperNames[];
    static const char* const kPopupNames[];
    static const char* const kEntryNames[];
    static const char* const kDisplayNames[];
    static const char* const kRowEntryNames[];
    static const char* const kRowDisplayNames[];
};

// The thin entry points of band row k (k = 1..8) onto the one implementation.
#define XELO_BAND_ROW_ENTRIES(k)                                                                           \
    void setLowFSlider##k(float hz) { setLowFSlider(k, hz); }                                              \
    void setHighFSlider##k(float hz) { setHighFSlider(k, hz); }                                            \
    void bandSlider##k(float level) { bandSlider(k, level); }                                              \
    void bandSlider##k##X(float level) { bandSliderX(k, level); }                                          \
    void setMIDIchannel##k(int channel) { setMIDIchannel(k, channel); }                                    \
    void setSetMIDIchannel##k(int channel) { setMIDIchannel(k, channel); }                                 \
    void setSetbandNote##k(int note) { setSetbandNote(k, note); }                                          \
    void changeLowFSlider##k(platform::Control* sender) { changeLowFSlider(k, sender); }                   \
    void changeHighFSlider##k(platform::Control* sender) { changeHighFSlider(k, sender); }                 \
    void sendTextLowFSliderField##k(platform::Control* sender) { sendTextLowFSliderField(k, sender); }     \
    void sendTextHighFSliderField##k(platform::Control* sender) { sendTextHighFSliderField(k, sender); }   \
    void changebandSlider##k(platform::Control* sender) { changebandSlider(k, sender); }                   \
    void selectMIDIchannel##k(platform::Control* sender) { selectMIDIchannel(k, sender); }                 \
    void SetMIDIchannel##k(platform::Control* sender) { SetMIDIchannelK(k, sender); }                      \
    void sendTextMIDIchannelField##k(platform::Control* sender) { sendTextMIDIchannelField(k, sender); }   \
    void sendTextbandNoteField##k(platform::Control* sender) { sendTextbandNoteField(k, sender); }         \
    platform::TextField* textLowFSliderField##k() const {                                                  \
        return rowField(k, BandRowField::LowFSliderField);                                                 \
    }                                                                                                      \
    platform::TextField* LowFSliderField##k() const { return textLowFSliderField##k(); }                   \
    platform::TextField* textHighFSliderField##k() const {                                                 \
        return rowField(k, BandRowField::HighFSliderField);                                                \
    }                                                                                                      \
    platform::TextField* HighFSliderField##k() const { return textHighFSliderField##k(); }                 \
    platform::TextField* textbandField##k() const { return rowField(k, BandRowField::bandField); }         \
    platform::TextField* bandField##k() const { return textbandField##k(); }                               \
    platform::TextField* textMIDIchannelField##k() const {                                                 \
        return rowField(k, BandRowField::MIDIchannelField);                                                \
    }                                                                                                      \
    platform::TextField* MIDIchannelField##k() const { return textMIDIchannelField##k(); }                 \
    platform::TextField* textbandNoteField##k() const { return rowField(k, BandRowField::bandNoteField); } \
    platform::TextField* bandNoteField##k() const { return textbandNoteField##k(); }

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
    void sendMidiStop(int destination);  // MidiStop of the port layer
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
    // The setters of the set-up controls and the band table; each stores at the current
    // set-up and, on a window instance, shows what it stores.
    void setSetupN(int setup);
    void setSetCount(int setup) { setSetupN(setup); }
    void setMIDIsetupWindow(int setup);
    void setMIDIport(int index);
    void setMIDIoutON(int on);
    void setONInput(int on);
    void setXelochannel(int row);
    void setBSchannel(int state);
    void setSetBSCH(int state) { setBSchannel(state); }
    void setSendMIDItiming(int index);
    void setNoteOnOff(int v);
    void setNoteOffOn(int v);
    void setControl(int v);
    void setPeakPower(int v);
    void setAveragePower(int v);
    void setCHto1to8(int unused);
    void setCHto9to16(int unused);
    void setSetCH(int preset);
    void setBSMaxFsliderpopup(int index);
    // Band k = 1..8.
    void setLowFSlider(int k, float hz);
    void setHighFSlider(int k, float hz);
    // Stores a level of the current set-up, capped at the edition's limit, and shows it.
    void bandSlider(int k, float level);
    // Shows a level (capped at the edition's limit) without storing it.
    void bandSliderX(int k, float level);
    // The band's MIDI channel, brought into 0..15.
    void setMIDIchannel(int k, int channel);
    // The band's fixed note, brought into 0..127.
    void setSetbandNote(int k, int note);
    void GainNoteSlider(float gain);
    XELO_BAND_ROW_ENTRIES(1)
    XELO_BAND_ROW_ENTRIES(2)
    XELO_BAND_ROW_ENTRIES(3)
    XELO_BAND_ROW_ENTRIES(4)
    XELO_BAND_ROW_ENTRIES(5)
    XELO_BAND_ROW_ENTRIES(6)
    XELO_BAND_ROW_ENTRIES(7)
    XELO_BAND_ROW_ENTRIES(8)

    // [window] --------------------------------------------------------------------------
    std::unique_ptr<SetMIDIbandControls> window;
    std::unique_ptr<platform::View> view;
    void awakeFromNib();
#define XELO_BAND_ACCESSORS(entryName, displayName)                                              \
    platform::TextField* text##entryName() const { return field(BandField::entryName).display; } \
    platform::TextField* entryName() const { return text##entryName(); }
    XELO_BAND_FIELD_PAIRS(XELO_BAND_ACCESSORS)
#undef XELO_BAND_ACCESSORS

    // Actions of the set-up controls.
    void selectSetupN(platform::Control* sender);
    void SetCount(platform::Control* sender);
    void MIDIoutON(platform::Control* sender);
    void ONInput(platform::Control* sender);
    void NoteOnOff(platform::Control* sender);
    void NoteOffOn(platform::Control* sender);
    void ControlON(platform::Control* sender);
    void PeakPower(platform::Control* sender);
    void AveragePower(platform::Control* sender);
    void selectUsePeakMode(platform::Control* sender);
    void selectXelochannel(platform::Control* sender);
    void selectMIDIport(platform::Control* sender);
    void selectSendMIDItiming(platform::Control* sender);
    void selectBSchannel(platform::Control* sender);
    void SetBSCH(platform::Control* sender);
    void SetMIDIchannel(platform::Control* sender);
    void SetMIDIprogramC(platform::Control* sender);
    void CHto1to8(platform::Control* sender);
    void CHto9to16(platform::Control* sender);
    void selectSetCH(platform::Control* sender);
    void Solo(platform::Control* sender);
    void Set(platform::Control* sender);
    void Cancel(platform::Control* sender);
    void SetToDefault(platform::Control* sender);
    void ResetMIDI(platform::Control* sender);
    void MIDIoff(platform::Control* sender);
    void selectBSMaxFXsliderpopup(platform::Control* sender);
    void changeGainNoteSlider(platform::Control* sender);
    void sendTextSetupNinputField(platform::Control* sender);
    void sendTextSetupNstringField(platform::Control* sender);
    // Actions of band row k.
    void changeLowFSlider(int k, platform::Control* sender);
    void changeHighFSlider(int k, platform::Control* sender);
    void sendTextLowFSliderField(int k, platform::Control* sender);
    void sendTextHighFSliderField(int k, platform::Control* sender);
    void changebandSlider(int k, platform::Control* sender);
    void selectMIDIchannel(int k, platform::Control* sender);
    void SetMIDIchannelK(int k, platform::Control* sender);
    void sendTextMIDIchannelField(int k, platform::Control* sender);
    void sendTextbandNoteField(int k, platform::Control* sender);

  private:
    platform::Button* out(BandButton b) const;
    platform::Stepper* out(BandStepper s) const;
    platform::PopUpButton* out(BandPopup p) const;
    const midiwindow::FieldPair& field(BandField f) const;
    // Row k's controls (null without a window or outside 1..8).
    const BandRowControls* row(int k) const;
    platform::TextField* rowField(int k, BandRowField f) const;
    void redraw();
    void edgeWriteBack(int k, bool high);
    // The level source's matrix cell and the BSk labels (shown with source 1).
    void setUsePeakModeShown(int source);
    void showFixedNotes();
    void startEngine();
    void shutDownSetup(int setup);

    bool observing_ = false;
    MIDISendEngine engine_;
};
