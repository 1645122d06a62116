// Sections: [tables] [instance and engine start] [engine] [set-ups] [destinations and
// shut-down] [wrappers] [window model] [mapping]
#include "desktop/midi/SetMIDI.h"

#include <algorithm>
#include <cmath>

#include "desktop/acquisition/globals.h"
#include "desktop/analysis/globals.h"
#include "desktop/midi/AMAUMIDI.h"
#include "desktop/midi/AMMidiPort.h"
#include "desktop/midi/analysis_inputs.h"
#include "desktop/midi/destinations.h"
#include "desktop/midi/globals.h"
#include "desktop/midi/hooks.h"
#include "desktop/midi/midi_edition.h"
#include "desktop/midi/midi_flags.h"
#include "platform/foundation/log.h"
#include "platform/foundation/notification.h"

namespace {

// [tables] ----------------------------------------------------------------------------
struct IntField {
    std::atomic<int>* live;
    std::atomic<int>* twin;
    int initial;
    bool snapshot;  // copied by Set and Cancel
};
struct FloatField {
    std::atomic<float>* live;
    std::atomic<float>* twin;
    float initial;
};

const IntField kIntFields[] = {
    {XelochannelX, XelochannelXZ, 0, false},
    {UsePeakModeX, UsePeakModeXZ, 0, true},
    {BSchannelX, BSchannelXZ, 0, true},
    {PeakPowerX, PeakPowerXZ, 1, true},
    {AveragePowerX, AveragePowerXZ, 0, true},
    {Play3PeaksX, Play3PeaksXZ, 0, true},
    {ONInputX, ONInputXZ, 0, true},
    {MIDIoutONX, MIDIoutONXZ, 0, true},
    {NoteOnOffX, NoteOnOffXZ, 0, true},
    {NoteOffOnX, NoteOffOnXZ, 1, true},
    {PlayOnlyNoteChangedX, PlayOnlyNoteChangedXZ, 0, true},
    {UseQTMIDIX, UseQTMIDIXZ, 0, true},
    {MIDIchannelX, MIDIchannelXZ, 0, true},
    {ProgramChangeXXX, ProgramChangeXZ, 0, true},
    {InputFrequencyRangeX, InputFrequencyRangeXZ, 0, true},
    {SendMIDItimingX, SendMIDItimingXZ, -1, true},  // the edition's default timing
    {MIDInoteFX, MIDInoteFXZ, 1, true},
    {MIDIvelocityFX, MIDIvelocityFXZ, 0, true},
    {MIDIchannelFX, MIDIchannelFXZ, 0, true},
    {MIDIprogramchangeFX, MIDIprogramchangeFXZ, 0, true},
    {MIDIpitchbendFX, MIDIpitchbendFXZ, 0, true},
    {MIDIcontrolchangeVFX, MIDIcontrolchangeVFXZ, 0, true},
    {MIDIcontrolchangeNFX, MIDIcontrolchangeNFXZ, 0, true},
    {MIDInoteVX, MIDInoteVXZ, 0, true},
    {MIDIvelocityVX, MIDIvelocityVXZ, 1, true},
    {MIDIchannelVX, MIDIchannelVXZ, 0, true},
    {MIDIprogramchangeVX, MIDIprogramchangeVXZ, 0, true},
    {MIDIpitchbendVX, MIDIpitchbendVXZ, 0, true},
    {MIDIcontrolchangeVVX, MIDIcontrolchangeVVXZ, 0, true},
    {MIDIcontrolchangeNVX, MIDIcontrolchangeNVXZ, 0, true},
};

const FloatField kFloatFields[] = {
    {LowFX, LowFXZ, 0.0f},      {HighFX, HighFXZ, 40.0f},       {LowFNX, LowFNXZ, 30.0f},
    {HighFNX, HighFNXZ, 90.0f}, {LowVX, LowVXZ, 0.0f},          {HighVX, HighVXZ, 20.0f},
    {LowVNX, LowVNXZ, 0.0f},    {HighVNX, HighVNXZ, 127.0f},    {InputFX, InputFXZ, 10.0f},
    {InputVX, InputVXZ, 10.0f}, {OutputFX, OutputFXZ, 43.333f}, {OutputVX, OutputVXZ, 63.5f},
    {TempoX, TempoXZ, 120.0f},
};

// The assignment switches in the window's order: note, velocity, channel, program,
// pitch bend, controller value, controller number; F side then V side.
std::atomic<int>* const kMappingSwitches[14] = {
    MIDInoteFX,           MIDIvelocityFX,       MIDIchannelFX,        MIDIprogramchangeFX, MIDIpitchbendFX,
    MIDIcontrolchangeVFX, MIDIcontrolchangeNFX, MIDInoteVX,           MIDIvelocityVX,      MIDIchannelVX,
    MIDIprogramchangeVX,  MIDIpitchbendVX,      MIDIcontrolchangeVVX, MIDIcontrolchangeNVX};
std::atomic<int>* const kMappingTwins[14] = {
    MIDInoteFXZ,           MIDIvelocityFXZ,       MIDIchannelFXZ,        MIDIprogramchangeFXZ,
    MIDIpitchbendFXZ,      MIDIcontrolchangeVFXZ, MIDIcontrolchangeNFXZ, MIDInoteVXZ,
    MIDIvelocityVXZ,       MIDIchannelVXZ,        MIDIprogramchangeVXZ,  MIDIpitchbendVXZ,
    MIDIcontrolchangeVVXZ, MIDIcontrolchangeNVXZ};

struct FrequencyPreset {
    float low, high;
};
constexpr FrequencyPreset kFrequencyPresets[10] = {{0, 40},  {0, 1},   {2, 3},   {4, 7},   {8, 12},
                                                   {13, 15}, {16, 20}, {21, 30}, {13, 30}, {31, 40}};

struct EasyPreset {
    float low, high;
    int program0, program1;
};
constexpr EasyPreset kEasyPresets[6] = {{13, 30, 0, 1},  {13, 30, 40, 98}, {2, 12, 0, 1},
                                        {2, 12, 40, 98}, {2, 40, 0, 1},    {2, 40, 40, 98}};

// Peak records of CH1..CH4.
PeakSlot* const kPeakRecords[4] = {peakFFTA, peakFFTB, peakFFTD, peakFFTE};

bool startsEngine = true;
// True on the send thread while a tick runs: the model setters then leave the
// main thread's remembered on switch alone.
thread_local bool inEngineTick = false;

int current() { return clampSetup(SetupNX.load()); }

const char* const kNeedUpdateInputData = "needUpdateInputDataNotification";
const char* const kNeedUpdateSetup = "needUpdateSetupNotification";

}  // namespace

// [instance and engine start] ---------------------------------------------------------
SetMIDI& SetMIDI::sharedSetMIDI() { return sharedGenerator<SetMIDI>(); }

void SetMIDI::setStartsEngine(bool starts) { startsEngine = starts; }

SetMIDI::SetMIDI() = default;

SetMIDI::~SetMIDI() {
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    stopEngine();
}

SetMIDI& SetMIDI::init() {
    if (firstTimeRunMIDIpeak.exchange(0) == 1 && startsEngine) startEngine();
    if (!observing_) {
        auto& center = platform::NotificationCenter::defaultCenter();
        center.addObserver(this, kNeedUpdateInputData,
                           [this](const platform::Notification&) { needUpdateInputDataQ(); });
        center.addObserver(this, kNeedUpdateSetup,
                           [this](const platform::Notification&) { needUpdateSetupQ(); });
        observing_ = true;
    }
    return *this;
}

void SetMIDI::startEngine() {
    engine_.start([this] { timerUpdateX(); },
                  [this] {
                      inEngineTick = true;
                      timerUpdate();
                      inEngineTick = false;
                  },
                  [] { return sendTickBusy(MIDIoutONX, needOffNote); });
}

void SetMIDI::stopEngine() {
    programChanges_.stop();
    engine_.stop();
}

// [engine] ----------------------------------------------------------------------------
void SetMIDI::timerUpdateX() {
    if (::setBrainpeakMIDIOpend.load() != 0 && !midiTransportHeld())
        platform::NotificationCenter::defaultCenter().post(kNeedUpdateInputData, this);
}

void SetMIDI::needUpdateSetupQ() { setSetupN(SetupNX.load()); }

void SetMIDI::timerUpdate() {
    if (midiSendHeld()) {
        if (needOffNote.exchange(0) == 1) {
            if (midiEdition().shutDownAllWhileHeld)
                sendMidiShutDownALL();
            else
                sendMidiShutDown();
        }
        return;
    }
    if (setSoloX.load(std::memory_order_relaxed) != 0) {
        for (int s = 0; s < kMIDISetups; ++s)
            if (MIDIoutONX[s].load(std::memory_order_relaxed) == 1) doMIDI(s);
    } else {
        doMIDI(current());
    }
    needOffNote.store(1, std::memory_order_relaxed);
}

// The engine never writes the on switches: the original's save-and-restore of every
// switch around a pass lost main-thread edits made during the pass and overwrote
// the Set/Cancel snapshot on every tick.
void SetMIDI::doMIDI(int s) {
    s = clampSetup(s);
    const MIDIEdition& e = midiEdition();
    // One flag per set-up, or one the set-ups share.
    std::atomic<int>& playNote = PlayNote[e.playNotePerSetup ? s : 0];
    int shown = SetupNX.load(std::memory_order_relaxed);
    if (MIDIoutONX[s].load(std::memory_order_relaxed) != 1) return;
    int slots = Play3PeaksX[s].load(std::memory_order_relaxed) == 1 ? 3 : 1;
    double t = mtimeatMIDIs();
    if (t - tsaveX[s].load(std::memory_order_relaxed) < tlongX[s].load(std::memory_order_relaxed)) return;
    for (int k = 0; k < slots; ++k) {
        if (ONInputX[s].load(std::memory_order_relaxed) == 1) {
            readInput(s, k);
            if (e.inputSettersSend) {
                setInputFSlider(InputFX[s].load(std::memory_order_relaxed), s);
                setInputVSlider(InputVX[s].load(std::memory_order_relaxed), s);
            } else {
                setInputFCalc(InputFX[s].load(std::memory_order_relaxed), s);
                setInputVCalc(InputVX[s].load(std::memory_order_relaxed), s);
            }
        }
        if (MIDIoutONX[s].load(std::memory_order_relaxed) != 1) continue;
        float f = InputFX[s].load(std::memory_order_relaxed);
        if (LowFX[s].load(std::memory_order_relaxed) <= f && f <= HighFX[s].load(std::memory_order_relaxed)) {
            sendMIDIData(s, PlayOnlyNoteChangedX[s].load(std::memory_order_relaxed) == 1 ? k : k + 10);
            playNote.store(1, std::memory_order_relaxed);
        } else if (playNote.load(std::memory_order_relaxed) == 1) {
            sendMidiOutOff(midiValueToInt(OutputFX[s].load(std::memory_order_relaxed)), s,
                           MIDIchannelX[s].load(std::memory_order_relaxed), midiPortReturn(s), 1);
            playNote.store(0, std::memory_order_relaxed);
        }
    }
    tsaveX[s].store(mtimeatMIDIs(), std::memory_order_relaxed);
    SetupNX.store(shown, std::memory_order_relaxed);
}

void SetMIDI::readInput(int s, int k) {
    int ch = XelochannelX[s].load(std::memory_order_relaxed);
    if (ch < 0 || ch > 9) return;
    auto& inputs = midiAnalysisInputs();
    switch (UsePeakModeX[s].load(std::memory_order_relaxed)) {
        case 0: {
            if (ch > 3) return;
            const PeakSlot& peak = kPeakRecords[ch][k];
            float level = overDisplayGain(ch, peak.value.load(std::memory_order_relaxed));
            if (LOGpowerONed == 1) level = std::pow(10.0f, level / 10.0f - 1.0f);
            InputVX[s].store(level, std::memory_order_relaxed);
            InputFX[s].store(peak.hz.load(std::memory_order_relaxed), std::memory_order_relaxed);
            return;
        }
        case 1: {
            if (ch > 3 || k != 0) return;
            float low = LowFX[s].load(std::memory_order_relaxed),
                  high = HighFX[s].load(std::memory_order_relaxed);
            int mode = PeakPowerX[s].load(std::memory_order_relaxed);
            InputVX[s].store(FFTbandV(ch, low, high, mode), std::memory_order_relaxed);
            InputFX[s].store(FFTbandF(ch, low, high, mode), std::memory_order_relaxed);
            return;
        }
        case 2:
        case 3: {
            int state = UsePeakModeX[s].load(std::memory_order_relaxed) == 3
                            ? 0
                            : std::clamp(BSchannelX[s].load(std::memory_order_relaxed), 0, 8);
            inputs.waven3DBSQC(ch);
            float value = 0, hz = 0;
            if (inputs.brainStateRecord(ch, state, k, value, hz)) {
                InputVX[s].store(value, std::memory_order_relaxed);
                InputFX[s].store(hz, std::memory_order_relaxed);
            }
            return;
        }
        default: return;
    }
}

void SetMIDI::sendMIDIData(int s, int n) {
    s = clampSetup(s);
    if (MIDIoutONX[s].load(std::memory_order_relaxed) != 1) return;
    const int NF = midiValueToInt(OutputFX[s].load(std::memory_order_relaxed));
    const int NV = midiValueToInt(OutputVX[s].load(std::memory_order_relaxed));
    const int port = midiPortReturn(s);
    auto on = [s](std::atomic<int>* a) { return a[s].load(std::memory_order_relaxed) != 0; };
    auto channel = [s] { return MIDIchannelX[s].load(std::memory_order_relaxed); };
    const bool onOff = NoteOnOffX[s].load(std::memory_order_relaxed) == 1;
    const bool offOn = NoteOffOnX[s].load(std::memory_order_relaxed) == 1;
    bool fNoteOnOff = false, fNoteOffOn = false, fVelOnOff = false, fVelOffOn = false;
    bool fValue = false, fNumber = false;
    // Where the outputs send independently, nothing the frequency side sent is left out.
    const bool skips = midiEdition().skipsRepeatedOutputs;

    if (on(MIDInoteFX)) {
        if (onOff) {
            sendMidiOutOnOff(NF, NV, s, channel(), port, n, 1);
            fNoteOnOff = true;
        } else if (offOn) {
            sendMidiOutOffOn(NF, NV, s, channel(), port, n, 1);
            fNoteOffOn = true;
        }
    } else if (on(MIDIvelocityFX)) {
        if (onOff) {
            sendMidiOutOnOff(NV, NF, s, channel(), port, n, 1);
            fVelOnOff = true;
        } else if (offOn) {
            sendMidiOutOffOn(NV, NF, s, channel(), port, n, 1);
            fVelOffOn = true;
        }
    }
    if (on(MIDIchannelFX)) {
        MIDIchannelX[s].store(std::clamp(NF, 0, 15), std::memory_order_relaxed);
        setMIDIchannel(0);
    }
    if (on(MIDIprogramchangeFX)) sendMidiCprogram(NF, s, channel(), port, 1);
    if (on(MIDIpitchbendFX)) sendMidiCpitch(NF, s, channel(), port, 1);
    if (on(MIDIcontrolchangeVFX)) {
        sendMidiControlChange(NF, NV, s, channel(), port, 1);
        fValue = true;
    } else if (on(MIDIcontrolchangeNFX)) {
        sendMidiControlChange(NV, NF, s, channel(), port, 1);
        fNumber = true;
    }
    if (on(MIDInoteVX)) {
        if (onOff && !(skips && fVelOnOff))
            sendMidiOutOnOff(NV, NF, s, channel(), port, n, 1);
        else if (offOn && !(skips && fVelOffOn))
            sendMidiOutOffOn(NV, NF, s, channel(), port, n, 1);
    } else if (on(MIDIvelocityVX)) {
        if (onOff && !(skips && fNoteOnOff))
            sendMidiOutOnOff(NF, NV, s, channel(), port, n, 1);
        else if (offOn && !(skips && fNoteOffOn))
            sendMidiOutOffOn(NF, NV, s, channel(), port, n, 1);
    }
    if (on(MIDIchannelVX)) {
        MIDIchannelX[s].store(std::clamp(NV, 0, 15), std::memory_order_relaxed);
        setMIDIchannel(0);
    }
    if (on(MIDIprogramchangeVX)) sendMidiCprogram(NV, s, channel(), port, 1);
    if (on(MIDIpitchbendVX)) sendMidiCpitch(NV, s, channel(), port, 1);
    if (on(MIDIcontrolchangeVVX)) {
        if (!(skips && fNumber)) sendMidiControlChange(NV, NF, s, channel(), port, 1);
    } else if (on(MIDIcontrolchangeNVX)) {
        if (!(skips && fValue)) sendMidiControlChange(NF, NV, s, channel(), port, 1);
    }
}

float SetMIDI::FFTbandV(int channel, float lowF, float highF, int mode) {
    return overDisplayGain(channel, midiAnalysisInputs().peakFFTband(channel, lowF, highF, mode));
}

float SetMIDI::FFTbandF(int, float, float, int) { return midiAnalysisInputs().peakFFTbandF(); }

// [set-ups] ---------------------------------------------------------------------------
namespace {
void resetAllSetups(bool destinations) {
    for (int s = 0; s < kMIDISetups; ++s) {
        for (const IntField& f : kIntFields) {
            const int v = f.live == SendMIDItimingX ? midiEdition().peakDefaultTiming : f.initial;
            f.live[s].store(v);
            f.twin[s].store(v);
        }
        for (const FloatField& f : kFloatFields) {
            f.live[s].store(f.initial);
            f.twin[s].store(f.initial);
        }
        MIDIoutONXTemp[s].store(0);
        tlongX[s].store(0.5);
        tlongXZ[s].store(0.5);
        if (destinations) {
            MIDIportX[s].store(0);
            MIDIportXZ[s].store(0);
            MIDIportXstr[s] = MIDIportXstrZ[s] = "Xelo";
        }
    }
}
}  // namespace

void SetMIDI::setSetToDefault(int mode) {
    (void)mode;  // kept by the window for its default control
    SetupNX.store(0);
    if (::setBrainpeakMIDISetName.load() == 0) {
        if (mode == 1 && ::setBrainpeakMIDIOpend.load() == 0) {
            setGetSetup();
            ::setBrainpeakMIDIOpend.store(1);
        }
        ::setBrainpeakMIDISetName.store(0);
    }
    if (::setBrainpeakMIDIOpend.load() == 0) resetAllSetups(true);
    platform::logText("SetToDefault MIDI peak");
    setMIDIsetupWindow(0);
}

void SetMIDI::setToAllDefaultInit(int reset) {
    SetupNX.store(0);
    if (reset == 1) resetAllSetups(false);
    platform::logText("SetToALLZERO");
    setMIDIsetupWindow(0);
}

void SetMIDI::setBrainpeakMIDIOpend(int opened) {
    ::setBrainpeakMIDIOpend.store(opened);
    itsOpend.store(opened);
}

void SetMIDI::setBrainpeakMIDISetName(int named) { ::setBrainpeakMIDISetName.store(named); }

void SetMIDI::easyplaySetup(int preset) {
    if (firstTimeeasyplaySetup.exchange(0) == 1 && midiShellHooks().showPanelMIDIX)
        midiShellHooks().showPanelMIDIX(7);
    setMIDIoff(1);
    // Where easy play leaves the other 126 set-ups alone, those switched on keep playing.
    if (midiEdition().easyPlayResetsAll) setToAllDefaultInit(1);
    setSolo(0);
    auto& center = platform::NotificationCenter::defaultCenter();
    if (preset == 0) {
        setSetupN(1);
        setMIDIoutON(0);
        setSetupN(0);
        setMIDIoutON(0);
        center.post(kNeedUpdateSetup, this);
    } else if (preset >= 1 && preset <= 6) {
        const EasyPreset& p = kEasyPresets[preset - 1];
        for (int s = 0; s < 2; ++s) {
            setSetupN(s);
            XelochannelX[s].store(s);
            MIDIchannelX[s].store(s);
            ProgramChangeXXX[s].store(s == 0 ? p.program0 : p.program1);
            LowFX[s].store(p.low);
            HighFX[s].store(p.high);
            LowVX[s].store(0.0f);
            HighVX[s].store(3.0f);
            InputFrequencyRangeX[s].store(10);
            SendMIDItimingX[s].store(0);
            tlongX[s].store(midiEdition().easyPlayPeriod);
            ONInputX[s].store(1);
            MIDIoutONX[s].store(1);
            UseQTMIDIX[s].store(1);
            PlayOnlyNoteChangedX[s].store(1);
            UsePeakModeX[s].store(1);
            if (s == 0) setSetupN(0);
        }
        center.post(kNeedUpdateSetup, this);
    }
    setSolo(1);
}

void SetMIDI::setSimpleSetup(int) {
    int s = current();
    setSetupN(s);
    LowFX[s].store(2.0f);
    HighFX[s].store(30.0f);
    LowVX[s].store(0.0f);
    HighVX[s].store(3.0f);
    InputFrequencyRangeX[s].store(10);
    SendMIDItimingX[s].store(0);
    tlongX[s].store(midiEdition().simplePeriod);
    ONInputX[s].store(1);
    MIDIoutONX[s].store(1);
    UseQTMIDIX[s].store(1);
    PlayOnlyNoteChangedX[s].store(1);
    UsePeakModeX[s].store(1);
    setMIDIsetupWindow(s);
    platform::NotificationCenter::defaultCenter().post(kNeedUpdateSetup, this);
}

void SetMIDI::setSet(int) {
    int s = current();
    for (const IntField& f : kIntFields)
        if (f.snapshot) f.twin[s].store(f.live[s].load());
    for (const FloatField& f : kFloatFields) f.twin[s].store(f.live[s].load());
    tsaveXZ[s].store(tsaveX[s].load());
    tlongXZ[s].store(tlongX[s].load());
    MIDIportXstrZ[s] = MIDIportXstr[s];
    MIDIportXZ[s].store(midiPortReturn(s));
    setMIDIsetupWindow(s);
}

void SetMIDI::setCancel(int) {
    int s = current();
    for (const IntField& f : kIntFields)
        if (f.snapshot) f.live[s].store(f.twin[s].load());
    for (const FloatField& f : kFloatFields) f.live[s].store(f.twin[s].load());
    tsaveX[s].store(tsaveXZ[s].load());
    tlongX[s].store(tlongXZ[s].load());
    MIDIportXstr[s] = MIDIportXstrZ[s];
    MIDIportX[s].store(MIDIportXZ[s].load());
    setMIDIsetupWindowZ(s);
}

void SetMIDI::setSolo(int on) {
    midiwindow::showState(out(PeakButton::setSolo), on);
    setSoloX.store(on);
    MIDIAll.store(on != 0 ? 1 : 0);
}

void SetMIDI::Solo(int value) {
    setSolo(value);
    if (value == 0 && midiEdition().remembersChosenSetup) setSetupN(SetupNumberX.load());
}

// The last row of the list is "others...": 60 / tempo (a tempo of 0 never sends).
double SetMIDI::SetMIDItiming(int index) {
    const MIDIEdition& e = midiEdition();
    const int others = static_cast<int>(e.peakTimings.size()) - 1;
    int s = current();
    if (index >= 0 && index < others) {
        if (e.timingStoresTempo) TempoX[s].store(e.peakTimings[index].tempo);
        return static_cast<double>(e.peakTimings[index].period);
    }
    if (index == others) return 60.0 / static_cast<double>(TempoX[s].load());
    return 0.0;
}

void SetMIDI::initTempo() {
    for (int s = 0; s < kMIDISetups; ++s) {
        tlongX[s].store(60.0 / static_cast<double>(TempoX[s].load()));
        if (SendMIDItimingX[s].load() == 0) tlongX[s].store(midiEdition().realtimePeriod);
    }
}

void SetMIDI::waitTimeForSetup() { midiSleep(0.003); }

// [destinations and shut-down] --------------------------------------------------------
void SetMIDI::initPortStr() { ::initPortStr(peakGeneratorArrays()); }
void SetMIDI::convertPortNameToInt() { ::convertPortNameToInt(peakGeneratorArrays()); }
int SetMIDI::midiPortReturn(int setup) { return midiPortIndex(peakGeneratorArrays(), setup); }
void SetMIDI::setGetSetup() { ::setGetSetup(peakGeneratorArrays()); }

void SetMIDI::shutDownSetup(int s) {
    int channel = MIDIchannelX[s].load(std::memory_order_relaxed);
    int port = midiPortReturn(s);
    for (int note = 0; note < 128; ++note) sendMidiOutOff(note, s, channel, port, 1);
}

// Every set-up's channel on its destination is also stopped (all-notes-off where the
// edition sends it), once for each destination and channel: a set-up change runs this,
// and 128 set-ups on one port stopped one by one were 17,408 messages.
void SetMIDI::sendMidiShutDown() {
    if (runMIDI.load() == 0) return;
    AllNotesOffSet stops;
    for (int s = 0; s < kMIDISetups; ++s) {
        if (MIDIoutONX[s].load(std::memory_order_relaxed) == 1) shutDownSetup(s);
        stops.add(midiPortReturn(s), MIDIchannelX[s].load(std::memory_order_relaxed));
    }
    MidiStop(stops);
    shutDownSetup(current());
}

void SetMIDI::sendMidiShutDownALL() {
    if (runMIDI.load() == 0) return;
    AllNotesOffSet stops;
    for (int s = 0; s < kMIDISetups; ++s) {
        if (MIDIoutONX[s].load(std::memory_order_relaxed) != 1) continue;
        shutDownSetup(s);
        stops.add(midiPortReturn(s), MIDIchannelX[s].load(std::memory_order_relaxed));
    }
    MidiStop(stops);
}

void SetMIDI::sendMidiStop(int destination) { MidiStop(destination); }

void SetMIDI::sendMidiTemporalyOFF() {
    if (setToOff.load() != 0) return;
    for (int s = 0; s < kMIDISetups; ++s) MIDIoutONXTemp[s].store(MIDIoutONX[s].load());
    sendMidiShutDown();
    for (int s = 0; s < kMIDISetups; ++s) MIDIoutONX[s].store(0);
    setToOff.store(1);
}

void SetMIDI::sendMidiBackON() {
    setToOff.store(0);
    for (int s = 0; s < kMIDISetups; ++s)
        if (MIDIoutONXTemp[s].load() == 1) MIDIoutONX[s].store(1);
}

void SetMIDI::sendsetMIDIRestart() {
    setMIDIoff(1);
    setMIDIRestart();
    disposeMIDIClient();
    setCoreMIDI();
    setGetOutMIDIPort();
    convertPortNameToInt();
    setMIDIport(midiPortReturn(current()));
}

void SetMIDI::setCoreMIDI() { mainMidi(); }

// [wrappers] --------------------------------------------------------------------------
void SetMIDI::sendMidiOutOffOn(int n, int v, int s, int c, int d, int k, int q) {
    MidiOutOffOn(n, v, s, c, d, k, q);
}
void SetMIDI::sendMidiOutOnOff(int n, int v, int s, int c, int d, int k, int q) {
    MidiOutOnOff(n, v, s, c, d, k, q);
}
void SetMIDI::sendMidiOutOn(int n, int v, int s, int c, int d, int q) { MidiOutOn(n, v, s, c, d, q); }
void SetMIDI::sendMidiOutOff(int n, int s, int c, int d, int q) { MidiOutOff(n, s, c, d, q); }
void SetMIDI::sendMidiCpitch(int v, int s, int c, int d, int q) { MidiCpitch(v, s, c, d, q); }
void SetMIDI::sendMidiCprogram(int p, int s, int c, int d, int q) { MidiCprogram(p, s, c, d, q); }
void SetMIDI::sendMidiControlChange(int value, int number, int s, int c, int d, int q) {
    MidiControlChange(number, value, s, c, d, q);
}
void SetMIDI::sendMidiCont() { MidiCont(); }
void SetMIDI::sendMidiStart() { MidiStart(); }
void SetMIDI::sendSetChannel(int channel) { SetChannel(channel); }

// [window model] ----------------------------------------------------------------------
platform::Button* SetMIDI::out(PeakButton b) const { return window ? (*window)[b] : nullptr; }
platform::Button* SetMIDI::out(PeakSwitch b) const { return window ? (*window)[b] : nullptr; }
platform::Stepper* SetMIDI::out(PeakStepper b) const { return window ? (*window)[b] : nullptr; }
platform::PopUpButton* SetMIDI::out(PeakPopup b) const { return window ? (*window)[b] : nullptr; }
platform::Slider* SetMIDI::out(PeakSlider b) const { return window ? (*window)[b] : nullptr; }

const midiwindow::FieldPair& SetMIDI::field(PeakField f) const {
    static const midiwindow::FieldPair none;
    return window ? (*window)[f] : none;
}

void SetMIDI::redraw() {
    if (view) view->setNeedsDisplay();
}

void SetMIDI::setSetupN(int n) {
    n = clampSetup(n);
    SetupNX.store(n);
    if (midiEdition().remembersChosenSetup) SetupNumberX.store(n);
    setMIDIoff(1);
    midiwindow::selectItem(out(PeakPopup::popupSetupN), n);
    if (auto* popup = out(PeakPopup::popupSetupN))
        field(PeakField::SetupNstringField).show(popup->titleOfSelectedItem());
    setMIDIsetupWindow(n);
    field(PeakField::SetupNField).showInt(n + 1);
    field(PeakField::SetupNinputField).showInt(n + 1);
    midiwindow::showValue(out(PeakStepper::setSetCountX), n);
    redraw();
}

void SetMIDI::setMIDIsetupWindow(int n) { showSetup(clampSetup(n), false); }
void SetMIDI::setMIDIsetupWindowZ(int n) { showSetup(clampSetup(n), true); }

// Showing a set-up re-applies its values through the setters, which store at the
// current set-up and send what they send (note-offs, program changes).
void SetMIDI::showSetup(int n, bool z) {
    auto pause = [this, z] {
        if (!z) waitTimeForSetup();
    };
    auto pick = [n, z](std::atomic<int>* live, std::atomic<int>* twin) {
        return (z ? twin : live)[n].load();
    };
    auto pickF = [n, z](std::atomic<float>* live, std::atomic<float>* twin) {
        return (z ? twin : live)[n].load();
    };
    setXelochannel(pick(XelochannelX, XelochannelXZ)), pause();
    setMIDIport(z ? MIDIportXZ[n].load() : midiPortReturn(n)), pause();
    setBSchannel(pick(BSchannelX, BSchannelXZ)), pause();
    setMIDIoutON(pick(MIDIoutONX, MIDIoutONXZ)), pause();
    setMIDIchannel(0), pause();
    if (z) setProgramChange(0);
    setUseQTMIDI(pick(UseQTMIDIX, UseQTMIDIXZ)), pause();
    setPlay3Peaks(pick(Play3PeaksX, Play3PeaksXZ)), pause();
    setNoteOnOff(pick(NoteOnOffX, NoteOnOffXZ)), pause();
    setNoteOffOn(pick(NoteOffOnX, NoteOffOnXZ)), pause();
    setONInput(pick(ONInputX, ONInputXZ)), pause();
    setPlayOnlyNoteChanged(pick(PlayOnlyNoteChangedX, PlayOnlyNoteChangedXZ)), pause();
    setPeakPower(pick(PeakPowerX, PeakPowerXZ)), pause();
    setAveragePower(pick(AveragePowerX, AveragePowerXZ)), pause();
    setSendMIDItiming(pick(SendMIDItimingX, SendMIDItimingXZ)), pause();
    for (int i = 0; i < 14; ++i) setMappingSwitch(i, pick(kMappingSwitches[i], kMappingTwins[i])), pause();
    setLowFSlider(pickF(LowFX, LowFXZ)), pause();
    setHighFSlider(pickF(HighFX, HighFXZ)), pause();
    setLowFNSlider(pickF(LowFNX, LowFNXZ)), pause();
    setHighFNSlider(pickF(HighFNX, HighFNXZ)), pause();
    setLowVSlider(pickF(LowVX, LowVXZ)), pause();
    setHighVSlider(pickF(HighVX, HighVXZ)), pause();
    setLowVNSlider(pickF(LowVNX, LowVNXZ)), pause();
    setHighVNSlider(pickF(HighVNX, HighVNXZ)), pause();
    setInputFSlider(pickF(InputFX, InputFXZ), current()), pause();
    setInputVSlider(pickF(InputVX, InputVXZ), current()), pause();
    setInputFrequencyRange(pick(InputFrequencyRangeX, InputFrequencyRangeXZ)), pause();
    setUsePeakMode(pick(UsePeakModeX, UsePeakModeXZ)), pause();
    if (z) {
        setSolo(setSoloX.load());
    } else {
        field(PeakField::XelodataChannelField).show(midiwindow::dataChannelTitle(XelochannelX[n].load()));
        pause();
    }
    redraw();
}

void SetMIDI::setMIDIoff(int) { sendMidiShutDown(); }

void SetMIDI::setResetMIDI(int) { sendsetMIDIRestart(); }

void SetMIDI::setMIDIport(int index) {
    setMIDIoff(1);
    midiwindow::selectItem(out(PeakPopup::popupMIDIport), index);
    // The names belong to the main thread; the program-change walk runs this on a worker
    // of the class-wide instance, which shows nothing.
    if (window) field(PeakField::MIDIoutPortField).show(MIDIportXstr[current()]);
    redraw();
}

void SetMIDI::setMIDIchannel(int) {
    const int channel = MIDIchannelX[current()].load();
    midiwindow::selectItem(out(PeakPopup::popupMIDIchannel), channel);
    field(PeakField::MIDIchannelField).showInt(channel + 1);
    midiwindow::showValue(out(PeakStepper::setSetMIDIchannel), channel);
    setProgramChange(0);
}

void SetMIDI::setProgramChange(int) {
    setMIDIoutTempON(0);
    int s = current();
    const int program = ProgramChangeXXX[s].load();
    midiwindow::selectItem(out(PeakPopup::popupProgramChange), program);
    field(PeakField::MIDIprogramchangeField).showInt(program);
    midiwindow::showValue(out(PeakStepper::setSetMIDIprogramC), program);
    sendMidiCprogram(program, s, MIDIchannelX[s].load(), midiPortReturn(s), 1);
    setMIDIoutTempON(1);
    redraw();
}

// The engine's calls leave the main thread's remembered switch alone: a tick that
// wrote it back could undo the user's change made meanwhile.
void SetMIDI::setMIDIoutTempON(int phase) {
    int s = current();
    if (phase == 0) {
        int on = MIDIoutONX[s].load();
        if (!inEngineTick) MIDIoutTempOX.store(on);
        if (on) setMIDIoff(1);
    } else if (!inEngineTick) {
        MIDIoutONX[s].store(MIDIoutTempOX.load());
    }
    midiwindow::showState(out(PeakButton::setMIDIoutON), MIDIoutONX[s].load());
}

void SetMIDI::setMIDIoutON(int on) {
    MIDIoutONX[current()].store(on);
    midiwindow::showState(out(PeakButton::setMIDIoutON), on);
    if (on)
        setMIDIchannel(0);
    else
        setMIDIoff(1);
    redraw();
}

void SetMIDI::setXelochannel(int channel) {
    midiwindow::selectItem(out(PeakPopup::popupXelochannel), channel);
    if (channel > 3) setUsePeakMode(3);
    redraw();
}

void SetMIDI::setBSchannel(int state) {
    midiwindow::selectItem(out(PeakPopup::popupBSchannel), state);
    midiwindow::showValue(out(PeakStepper::setSetBSCH), state);
    redraw();
}

void SetMIDI::setSetBSCH(int state) {
    BSchannelX[current()].store(std::clamp(state, 0, 8));
    setBSchannel(BSchannelX[current()].load());
}

void SetMIDI::setSendMIDItiming(int index) {
    int s = current();
    const MIDIEdition& e = midiEdition();
    const int others = static_cast<int>(e.peakTimings.size()) - 1;
    midiwindow::selectItem(out(PeakPopup::popupSendMIDItiming), index);
    if (index >= 0 && index < others) {
        const PeakTimingRow& row = e.peakTimings[index];
        midiwindow::showValue(out(PeakSlider::setTempoSlider), row.tempo);
        field(PeakField::TempoField).show(row.tempoText);
        if (e.timingStoresTempo) TempoX[s].store(row.tempo);
    } else if (index == others) {
        midiwindow::showValue(out(PeakSlider::setTempoSlider), TempoX[s].load());
        field(PeakField::TempoField).showNumber(TempoX[s].load());
    }
    redraw();
}

namespace {
// A switch setter: the array of the current set-up and the switch that shows it.
void storeSwitch(std::atomic<int>* array, platform::Button* button, int v) {
    array[current()].store(v);
    midiwindow::showState(button, v);
}
}  // namespace

void SetMIDI::setUseQTMIDI(int v) { storeSwitch(UseQTMIDIX, out(PeakButton::setUseQTMIDI), v), redraw(); }
void SetMIDI::setPlay3Peaks(int v) {
    setMIDIoff(1);
    storeSwitch(Play3PeaksX, out(PeakButton::setPlay3Peaks), v), redraw();
}
void SetMIDI::setNoteOnOff(int v) { storeSwitch(NoteOnOffX, out(PeakButton::setNoteOnOff), v), redraw(); }
void SetMIDI::setNoteOffOn(int v) { storeSwitch(NoteOffOnX, out(PeakButton::setNoteOffOn), v), redraw(); }
void SetMIDI::setONInput(int v) { storeSwitch(ONInputX, out(PeakButton::setONInput), v), redraw(); }
void SetMIDI::setPlayOnlyNoteChanged(int v) {
    storeSwitch(PlayOnlyNoteChangedX, out(PeakButton::setPlayOnlyNoteChanged), v), redraw();
}
void SetMIDI::setPeakPower(int v) {
    storeSwitch(PeakPowerX, out(PeakButton::setPeakPower), v);
    storeSwitch(AveragePowerX, out(PeakButton::setAveragePower), v ? 0 : 1);
    redraw();
}
void SetMIDI::setAveragePower(int v) {
    storeSwitch(AveragePowerX, out(PeakButton::setAveragePower), v);
    storeSwitch(PeakPowerX, out(PeakButton::setPeakPower), v ? 0 : 1);
    redraw();
}
void SetMIDI::setMappingSwitch(PeakSwitch which, int v) {
    const auto i = static_cast<size_t>(which);
    if (i < std::size(kMappingSwitches)) storeSwitch(kMappingSwitches[i], out(which), v), redraw();
}
void SetMIDI::setMappingSwitch(int index, int v) {
    if (index >= 0 && index < 14) setMappingSwitch(static_cast<PeakSwitch>(index), v);
}

void SetMIDI::setTempoSlider(float tempo) {
    int s = current();
    const int others = static_cast<int>(midiEdition().peakTimings.size()) - 1;
    TempoX[s].store(tempo);
    SendMIDItimingX[s].store(others);
    tlongX[s].store(60.0 / static_cast<double>(tempo));
    midiwindow::selectItem(out(PeakPopup::popupSendMIDItiming), others);
    midiwindow::showValue(out(PeakSlider::setTempoSlider), tempo);
    field(PeakField::TempoField).showNumber(tempo);
    redraw();
}

void SetMIDI::setInstrument(int state) {
    midiwindow::showState(out(PeakButton::setInstrument), state);
    int s = current();
    const int channel = MIDIchannelX[s].load();
    // A picker's answer below 0 would index no program; it becomes program 0.
    InstrumentNumber[s].store(std::max(0, AMMidiPort::sharedAMMidiPort().setInstrumentN(channel)));
    const unsigned char* text = mProgramText[channel >= 0 && channel < 16 ? channel : 0];
    const std::string name = ": " + std::string(reinterpret_cast<const char*>(text + 1), text[0]);
    field(PeakField::InstrumentField).show(name);
    if (InstrumentNumber[s].load() > 127) InstrumentNumber[s].store(127);
    ProgramChangeXXX[s].store(InstrumentNumber[s].load());
    setProgramChange(0);
    field(PeakField::InstrumentField).show(name);
    redraw();
}

void SetMIDI::setSmallWindow(int state) {
    if (window && window->setTheWindow) window->setTheWindow(state);
    redraw();
}

void SetMIDI::setProgramChangeToAllSetup() {
    // With every set-up on the pauses add up to some 17 s: never on the main thread.
    programChanges_.async([this](std::stop_token token) {
        for (int i = 0; i < kMIDISetups && !token.stop_requested(); ++i) {
            if (MIDIoutONX[i].load() != 1) continue;
            midiSleep(0.01);
            setSetupN(i);
            sendMidiCprogram(ProgramChangeXXX[i].load(), i, MIDIchannelX[i].load(), midiPortReturn(i), 0);
            sendMidiOutOnOff(60, 60, i, MIDIchannelX[i].load(), midiPortReturn(i), 60, 0);
        }
    });
}

void SetMIDI::waitProgramChanges() { programChanges_.waitIdle(); }

void SetMIDI::setProgramChangeToAllSetupA() {
    for (int i = 0; i < kMIDISetups; ++i) {
        if (MIDIoutONX[i].load() != 1) continue;
        setSetupN(i);
        sendMidiCprogram(ProgramChangeXXX[i].load(), i, MIDIchannelX[i].load(), midiPortReturn(i), 0);
        sendMidiOutOnOff(60, 60, i, MIDIchannelX[i].load(), midiPortReturn(i), 60, 0);
    }
}

// [mapping] ---------------------------------------------------------------------------
float SetMIDI::mapOutput(float x, float a, float b, float c, float d, float previous) {
    float out = previous;
    if ((b - a) * (d - c) != 0.0f) out = c + (x - a) / (b - a) * (d - c);
    if (d > c) {
        if (out > d) out = d;
        if (out < c) out = c;
    } else {
        if (out > c) out = c;
        if (out < d) out = d;
    }
    return out;
}

float SetMIDI::reverseMap(float y, float a, float b, float c, float d) {
    if ((b - a) * (d - c) == 0.0f) return a;
    return a + (y - c) / (d - c) * (b - a);
}

void SetMIDI::setInputFCalc(float v, int n) {
    n = clampSetup(n);
    InputFX[n].store(v, std::memory_order_relaxed);
    OutputFX[n].store(
        mapOutput(v, LowFX[n].load(std::memory_order_relaxed), HighFX[n].load(std::memory_order_relaxed),
                  LowFNX[n].load(std::memory_order_relaxed), HighFNX[n].load(std::memory_order_relaxed),
                  OutputFX[n].load(std::memory_order_relaxed)),
        std::memory_order_relaxed);
}

void SetMIDI::setInputVCalc(float v, int n) {
    n = clampSetup(n);
    InputVX[n].store(v, std::memory_order_relaxed);
    OutputVX[n].store(
        mapOutput(v, LowVX[n].load(std::memory_order_relaxed), HighVX[n].load(std::memory_order_relaxed),
                  LowVNX[n].load(std::memory_order_relaxed), HighVNX[n].load(std::memory_order_relaxed),
                  OutputVX[n].load(std::memory_order_relaxed)),
        std::memory_order_relaxed);
}

// The two sides of the mapping: input and output arrays with their sliders and fields.
struct SetMIDI::MappingSide {
    std::atomic<float>*input, *output;
    PeakSlider inputSlider, outputSlider;
    PeakField inputField, outputField;
};
namespace {
constexpr SetMIDI::MappingSide kFSide{InputFX,
                                      OutputFX,
                                      PeakSlider::setInputFSlider,
                                      PeakSlider::setOutputFSlider,
                                      PeakField::InputFSliderField,
                                      PeakField::OutputFSliderField};
constexpr SetMIDI::MappingSide kVSide{InputVX,
                                      OutputVX,
                                      PeakSlider::setInputVSlider,
                                      PeakSlider::setOutputVSlider,
                                      PeakField::InputVSliderField,
                                      PeakField::OutputVSliderField};
}  // namespace

// Where the edition says so, the setters end by sending the set-up's messages (slot 0):
// every window control that re-maps then plays what it shows.
void SetMIDI::setInputFSlider(float v, int n) {
    setInputFCalc(v, n);
    showMapping(kFSide, clampSetup(n));
    if (midiEdition().inputSettersSend) sendMIDIData(n, 0);
}

void SetMIDI::setInputVSlider(float v, int n) {
    setInputVCalc(v, n);
    showMapping(kVSide, clampSetup(n));
    if (midiEdition().inputSettersSend) sendMIDIData(n, 0);
}

void SetMIDI::showMapping(const MappingSide& side, int n) {
    if (!window) return;
    const float in = side.input[n].load(), outValue = side.output[n].load();
    midiwindow::showValue(out(side.inputSlider), in);
    field(side.inputField).showNumber(in);
    midiwindow::showValue(out(side.outputSlider), outValue);
    field(side.outputField).showNumber(outValue);
    redraw();
}

void SetMIDI::setInputFSliderX(float v) {
    int s = current();
    const float mapped =
        mapOutput(v, LowFX[s].load(), HighFX[s].load(), LowFNX[s].load(), HighFNX[s].load(), 0.0f);
    midiwindow::showValue(out(PeakSlider::setInputFSlider), v);
    field(PeakField::InputFSliderField).showNumber(v);
    midiwindow::showValue(out(PeakSlider::setOutputFSlider), mapped);
    field(PeakField::OutputFSliderField).showNumber(mapped);
    redraw();
}

void SetMIDI::setOutputFSlider(float v) {
    int s = current();
    OutputFX[s].store(v);
    InputFX[s].store(reverseMap(v, LowFX[s].load(), HighFX[s].load(), LowFNX[s].load(), HighFNX[s].load()));
    showMapping(kFSide, s);
}

void SetMIDI::setOutputVSlider(float v) {
    int s = current();
    OutputVX[s].store(v);
    InputVX[s].store(reverseMap(v, LowVX[s].load(), HighVX[s].load(), LowVNX[s].load(), HighVNX[s].load()));
    showMapping(kVSide, s);
}

namespace {
// The eight range sliders: their array, display field and the side they re-map; the
// two frequency sliders also move the input frequency slider's range.
struct RangeSlider {
    std::atomic<float>* array;
    PeakField field;
    bool frequencySide;
    bool band;
};
const RangeSlider kRangeSliders[8] = {
    {LowFX, PeakField::LowFSliderField, true, true},
    {HighFX, PeakField::HighFSliderField, true, true},
    {LowFNX, PeakField::LowFNSliderField, true, false},
    {HighFNX, PeakField::HighFNSliderField, true, false},
    {LowVX, PeakField::LowVSliderField, false, false},
    {HighVX, PeakField::HighVSliderField, false, false},
    {LowVNX, PeakField::LowVNSliderField, false, false},
    {HighVNX, PeakField::HighVNSliderField, false, false},
};
}  // namespace

void SetMIDI::setRangeSlider(PeakSlider slider, float v) {
    const auto i = static_cast<size_t>(slider);
    if (i >= std::size(kRangeSliders)) return;
    const RangeSlider& r = kRangeSliders[i];
    int s = current();
    midiwindow::showValue(out(slider), v);
    r.array[s].store(v);
    field(r.field).showNumber(v);
    if (r.band) reSetsetInputFSlider();
    if (r.frequencySide)
        setInputFSlider(InputFX[s].load(), s);
    else
        setInputVSlider(InputVX[s].load(), s);
}

void SetMIDI::reSetsetInputFSlider() {
    int s = current();
    if (UsePeakModeX[s].load() == 1) {
        midiwindow::setRange(out(PeakSlider::setInputFSlider), LowFX[s].load(), HighFX[s].load());
        field(PeakField::MaxFInputField).showNumber(HighFX[s].load());
        field(PeakField::MiniFInputField).showNumber(LowFX[s].load());
    } else {
        midiwindow::setRange(out(PeakSlider::setInputFSlider), 0, 60);
        field(PeakField::MaxFInputField).showInt(60);
        field(PeakField::MiniFInputField).showInt(0);
    }
}

void SetMIDI::setInputFrequencyRange(int r) {
    midiwindow::selectCell(window ? window->setInputFrequencyRange : nullptr, r);
    InputFrequencyRangeX[current()].store(r);
    if (r == 10) return redraw();
    const FrequencyPreset& p = r >= 0 && r < 10 ? kFrequencyPresets[r] : kFrequencyPresets[0];
    setLowFSlider(p.low);
    setHighFSlider(p.high);
}

namespace {
// The level side's labels by peak mode and data channel.
struct LevelLabels {
    const char *name, *max, *min, *range, *unit;
    float sliderMax;
};
constexpr LevelLabels kPowerLabels{"Peak Power microV", "100 microV", "0 microV", "0 to 100", "microV", 100};
constexpr LevelLabels kCoherenceLabels{"Peak Coherence %", "100 %", "0 %", "0 to 100", "%", 100};
constexpr LevelLabels kCountLabels{"Peak Total Count", "64", "0", "0 to 64", "", 64};
}  // namespace

void SetMIDI::setUsePeakMode(int m) {
    int s = current();
    midiwindow::selectCell(window ? window->setUsePeakMode : nullptr, m);
    UsePeakModeX[s].store(m);
    if (auto* b = out(PeakButton::setAveragePower)) b->setHidden(m == 0);
    if (auto* b = out(PeakButton::setPlay3Peaks)) b->setHidden(m == 1);
    if (m >= 0 && m <= 3) {
        const int channel = XelochannelX[s].load();
        const LevelLabels* labels = m >= 2                         ? &kCountLabels
                                    : channel >= 0 && channel <= 3 ? &kPowerLabels
                                    : channel >= 4 && channel <= 9 ? &kCoherenceLabels
                                                                   : nullptr;
        if (labels) {
            field(PeakField::NameField).show(labels->name);
            field(PeakField::MaxInputField).show(labels->max);
            field(PeakField::MiniInputField).show(labels->min);
            field(PeakField::InputNameField).show(labels->range);
            field(PeakField::InputUnitField).show(labels->unit);
        }
        const float top = labels ? labels->sliderMax : 100.0f;
        for (PeakSlider slider :
             {PeakSlider::setInputVSlider, PeakSlider::setLowVSlider, PeakSlider::setHighVSlider})
            midiwindow::setRange(out(slider), 0, top);
        setInputVSlider(50.0f, s);
    }
    reSetsetInputFSlider();
    redraw();
}
