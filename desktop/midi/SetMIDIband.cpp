// Sections: [tables] [instance and engine start] [engine] [set-ups] [destinations and
// shut-down] [wrappers] [window model]
#include "desktop/midi/SetMIDIband.h"

#include <algorithm>
#include <cmath>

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
constexpr float kLevels[8] = {0, 10, 20, 30, 40, 50, 60, 70};

struct IntField {
    std::atomic<int>* live;
    std::atomic<int>* twin;  // null: no twin
    int initial;
};
const IntField kIntFields[] = {
    {XelochannelEX, nullptr, 0},    {MIDIportEX, MIDIportEXZ, 0}, {SendMIDItimingEX, nullptr, -1},  // the edition's default timing
   
    {MIDIoutONEX, MIDIoutONEXZ, 0}, {ONInputEX, ONInputEXZ, 0},   {UsePeakModeEX, UsePeakModeEXZ, 0},
    {PeakPowerEX, nullptr, 1},      {AveragePowerEX, nullptr, 0}, {NoteOnOffEX, NoteOnOffEXZ, 0},
    {NoteOffOnEX, NoteOffOnEXZ, 1}, {ControlEX, ControlEXZ, 0},   {BSchannelEX, BSchannelEXZ, 0},
};
// The arrays Set and Cancel copy (besides the five band tables); the control-change
// switch last, as only an edition with that mode has it.
std::atomic<int>* const kSnapshotLive[] = {MIDIoutONEX, ONInputEX,   BSchannelEX, UsePeakModeEX,
                                           NoteOnOffEX, NoteOffOnEX, ControlEX};
std::atomic<int>* const kSnapshotTwin[] = {MIDIoutONEXZ, ONInputEXZ,   BSchannelEXZ, UsePeakModeEXZ,
                                           NoteOnOffEXZ, NoteOffOnEXZ, ControlEXZ};

bool startsEngine = true;
const char* const kNeedUpdateInputBandData = "needUpdateInputBandDataNotification";

int current() { return clampSetup(SetupBandNX.load()); }

}  // namespace

// [instance and engine start] ---------------------------------------------------------
SetMIDIband& SetMIDIband::sharedSetMIDIband() { return sharedGenerator<SetMIDIband>(); }

void SetMIDIband::setStartsEngine(bool starts) { startsEngine = starts; }

SetMIDIband::SetMIDIband() = default;

SetMIDIband::~SetMIDIband() {
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    stopEngine();
}

SetMIDIband& SetMIDIband::init() {
    if (firstTimeRunMIDIband.exchange(0) == 1) {
        if (startsEngine) startEngine();
        setSet(1);
    }
    if (!observing_) {
        platform::NotificationCenter::defaultCenter().addObserver(
            this, kNeedUpdateInputBandData,
            [this](const platform::Notification&) { needUpdateInputBandDataQ(); });
        observing_ = true;
    }
    return *this;
}

void SetMIDIband::startEngine() {
    engine_.start([this] { timerUpdateX(); }, [this] { timerUpdate(); },
                  [] { return sendTickBusy(MIDIoutONEX, needOffNoteB); });
}

void SetMIDIband::stopEngine() { engine_.stop(); }

// [engine] ----------------------------------------------------------------------------
double SetMIDIband::bandPeriod(int index) {
    const auto periods = midiEdition().bandPeriods;
    return index >= 0 && index < static_cast<int>(periods.size()) ? static_cast<double>(periods[index]) : -1.0;
}

void SetMIDIband::timerUpdate() {
    if (midiSendHeld()) {
        if (needOffNoteB.exchange(0) == 1) sendMidiShutDown();
        return;
    }
    if (setSoloBandX.load(std::memory_order_relaxed) != 0) {
        // The pass walks its own index: the window's set-up stays the one it shows.
        const double pause = midiEdition().playAllPause;
        for (int n = 0; n < kMIDISetups; ++n) {
            if (MIDIoutONEX[n].load(std::memory_order_relaxed) != 1) continue;
            sendMIDIbandData(n);
            if (pause > 0) midiSleep(pause);
        }
    } else {
        sendMIDIbandData(current());
    }
    needOffNoteB.store(1, std::memory_order_relaxed);
}

void SetMIDIband::sendMIDIbandData(int n) {
    n = clampSetup(n);
    if (MIDIoutONEX[n].load(std::memory_order_relaxed) != 1) return;
    double period = bandPeriod(SendMIDItimingEX[n].load(std::memory_order_relaxed));
    if (period >= 0) tlongEX[n].store(period, std::memory_order_relaxed);
    double now = mtimeatMIDIs();
    if (now - tsaveEX[n].load(std::memory_order_relaxed) < tlongEX[n].load(std::memory_order_relaxed)) return;
    if (ONInputEX[n].load(std::memory_order_relaxed) == 1) {
        int c = XelochannelEX[n].load(std::memory_order_relaxed);
        auto& inputs = midiAnalysisInputs();
        if (c >= 0 && c <= 9) {
            if (UsePeakModeEX[n].load(std::memory_order_relaxed) == 0) {
                int mode = PeakPowerEX[n].load(std::memory_order_relaxed);
                for (int k = 0; k < kMIDIBands; ++k)
                    bandOut[k][n].store(FFTband(c, bandLowF[k][n].load(std::memory_order_relaxed),
                                                bandHighF[k][n].load(std::memory_order_relaxed), mode),
                                        std::memory_order_relaxed);
            } else if (UsePeakModeEX[n].load(std::memory_order_relaxed) == 1) {
                inputs.waven3DBSQC(c);
                for (int k = 0; k < kMIDIBands; ++k) {
                    float value = 0;
                    if (inputs.brainStateBest(c, k + 1, value))
                        bandOut[k][n].store(value, std::memory_order_relaxed);
                }
            }
        }
        // Levels are clamped as they are stored, for whichever set-up the pass serves.
        const float limit = midiEdition().bandLevelLimit;
        for (int k = 0; k < kMIDIBands; ++k) {
            const float level = bandOut[k][n].load(std::memory_order_relaxed);
            if (level > limit) bandOut[k][n].store(limit, std::memory_order_relaxed);
        }
        if (n == current())
            for (int k = 0; k < kMIDIBands; ++k)
                bandSlider(k + 1, bandOut[k][n].load(std::memory_order_relaxed));
    }
    if (MIDIoutONEX[n].load(std::memory_order_relaxed) == 1) sendMIDInote(n);
    tsaveEX[n].store(mtimeatMIDIs(), std::memory_order_relaxed);
}

void SetMIDIband::sendMIDInote(int n) {
    n = clampSetup(n);
    if (MIDIoutONEX[n].load(std::memory_order_relaxed) == 0) return;
    const float gain = gainNoteX[n].load(std::memory_order_relaxed);
    auto scaled = [&](int k) { return gain * bandOut[k][n].load(std::memory_order_relaxed); };
    auto note = [&](int k) { return bandNote[k][n].load(std::memory_order_relaxed); };
    auto channel = [&](int k) { return bandChannel[k][n].load(std::memory_order_relaxed); };
    if (NoteOffOnEX[n].load(std::memory_order_relaxed) != 0) {
        for (int k = 0; k < kMIDIBands; ++k)
            sendMidiOutOn(note(k), midiValueToInt(scaled(k)), n, channel(k), midiPortReturn(n), 0);
    } else if (NoteOnOffEX[n].load(std::memory_order_relaxed) != 0) {
        for (int k = 0; k < kMIDIBands; ++k) {
            float s = scaled(k);
            int whole = midiValueToInt(s);
            int velocity = midiValueToInt(100.0f * (s - static_cast<float>(whole)));
            sendMidiOutOffOn(whole, velocity, n, channel(k), midiPortReturn(n), 127, 0);
        }
    } else if (midiEdition().bandHasControlMode && ControlEX[n].load(std::memory_order_relaxed) != 0) {
        for (int k = 0; k < kMIDIBands; ++k)
            sendMidiControlChange(note(k), midiValueToInt(scaled(k)), n, channel(k), midiPortReturn(n), 0);
    }
}

float SetMIDIband::FFTband(int channel, float lowF, float highF, int mode) {
    return overDisplayGain(channel, midiAnalysisInputs().peakFFTband(channel, lowF, highF, mode));
}

void SetMIDIband::timerUpdateX() {
    if (::setBrainrhythmMIDIOpend.load() == 1 && !midiTransportHeld())
        platform::NotificationCenter::defaultCenter().post(kNeedUpdateInputBandData, this);
}

// [set-ups] ---------------------------------------------------------------------------
void SetMIDIband::setSetToDefault(int mode) {
    if (::setBrainrhythmMIDISetName.load() == 0) {
        if (mode == 1 && ::setBrainrhythmMIDIOpend.load() == 0) {
            setGetSetup();
            ::setBrainrhythmMIDIOpend.store(1);
        }
        ::setBrainrhythmMIDISetName.store(0);
    }
    if (::setBrainrhythmMIDIOpend.load() == 0) {
        for (int s = 0; s < kMIDISetups; ++s) {
            for (const IntField& f : kIntFields) {
                const int v = f.live == SendMIDItimingEX ? midiEdition().bandDefaultTiming : f.initial;
                f.live[s].store(v);
                if (f.twin) f.twin[s].store(v);
            }
            gainNoteX[s].store(2.0f);
            tlongEX[s].store(0.0);
            tsaveEX[s].store(0.0);
            MIDIportEXstr[s] = MIDIportEXstrZ[s] = "Xelo";
            for (int k = 0; k < kMIDIBands; ++k) {
                const float low = midiEdition().bandLowEdges[k], high = midiEdition().bandHighEdges[k];
                bandLowF[k][s].store(low);
                bandLowFZ[k][s].store(low);
                bandHighF[k][s].store(high);
                bandHighFZ[k][s].store(high);
                bandOut[k][s].store(kLevels[k]);
                bandOutZ[k][s].store(kLevels[k]);
                bandNote[k][s].store(60 + k);  // the note twins are left alone
                bandChannel[k][s].store(k);
                bandChannelZ[k][s].store(k);
            }
        }
    }
    setMIDIsetupWindow(current());
}

void SetMIDIband::setBrainrhythmMIDIOpend(int opened) { ::setBrainrhythmMIDIOpend.store(opened); }
void SetMIDIband::setBrainrhythmMIDISetName(int named) { ::setBrainrhythmMIDISetName.store(named); }

namespace {
size_t snapshotCount() { return std::size(kSnapshotLive) - (midiEdition().bandHasControlMode ? 0 : 1); }
}  // namespace

void SetMIDIband::setSet(int) {
    for (int s = 0; s < kMIDISetups; ++s) {
        for (size_t i = 0; i < snapshotCount(); ++i)
            kSnapshotTwin[i][s].store(kSnapshotLive[i][s].load());
        for (int k = 0; k < kMIDIBands; ++k) {
            bandLowFZ[k][s].store(bandLowF[k][s].load());
            bandHighFZ[k][s].store(bandHighF[k][s].load());
            bandOutZ[k][s].store(bandOut[k][s].load());
            bandNoteZ[k][s].store(bandNote[k][s].load());
            bandChannelZ[k][s].store(bandChannel[k][s].load());
        }
        MIDIportEXZ[s].store(midiPortReturn(s));
    }
}

void SetMIDIband::setCancel(int) {
    for (int s = 0; s < kMIDISetups; ++s) {
        for (size_t i = 0; i < snapshotCount(); ++i)
            kSnapshotLive[i][s].store(kSnapshotTwin[i][s].load());
        for (int k = 0; k < kMIDIBands; ++k) {
            bandLowF[k][s].store(bandLowFZ[k][s].load());
            bandHighF[k][s].store(bandHighFZ[k][s].load());
            bandOut[k][s].store(bandOutZ[k][s].load());
            bandNote[k][s].store(bandNoteZ[k][s].load());
            bandChannel[k][s].store(bandChannelZ[k][s].load());
        }
        MIDIportEX[s].store(midiPortReturn(s));
    }
    setMIDIsetupWindow(current());
}

void SetMIDIband::setSolo(int on) {
    midiwindow::showState(out(BandButton::setSolo), on);
    setSoloBandX.store(on);
    MIDIbandAll.store(on != 0 ? 1 : 0);
}

void SetMIDIband::easyplaySetup(int) {
    setSoloBandX.store(1);
    setSolo(1);
    for (int s = 0; s < 2; ++s) {
        MIDIoutONEX[s].store(1);
        ONInputEX[s].store(1);
        XelochannelEX[s].store(s);
    }
    setMIDIoutON(1);
    setMIDIoutON(1);
    setONInput(1);
    setONInput(1);
    setXelochannel(0);
    setXelochannel(1);
    if (midiShellHooks().showPanelX) midiShellHooks().showPanelX(8);
    firstTimeeasyplaySetupMIDIband.store(0);
}

void SetMIDIband::setSliderFromBS() {
    int c = XelochannelEX[current()].load();
    for (int k = 1; k <= kMIDIBands; ++k) {
        float low = 0, high = 0;
        if (!midiAnalysisInputs().brainStateRange(c, k, low, high)) return;
        setLowFSlider(k, low);
        setHighFSlider(k, high);
    }
}

void SetMIDIband::setUsePeakMode(int source) {
    int s = current();
    UsePeakModeEX[s].store(source);
    setUsePeakModeShown(source);
    if (source == 0) {
        for (int k = 1; k <= kMIDIBands; ++k) {
            setLowFSlider(k, bandLowFZ[k - 1][s].load());
            setHighFSlider(k, bandHighFZ[k - 1][s].load());
        }
    } else if (source == 1) {
        for (int k = 0; k < kMIDIBands; ++k) {
            bandLowFZ[k][s].store(bandLowF[k][s].load());
            bandHighFZ[k][s].store(bandHighF[k][s].load());
        }
        setSliderFromBS();
    }
}

// [destinations and shut-down] --------------------------------------------------------
void SetMIDIband::initPortStr() { ::initPortStr(bandGeneratorArrays()); }
void SetMIDIband::convertPortNameToInt() { ::convertPortNameToInt(bandGeneratorArrays()); }
int SetMIDIband::midiPortReturn(int setup) { return midiPortIndex(bandGeneratorArrays(), setup); }
void SetMIDIband::setGetSetup() { ::setGetSetup(bandGeneratorArrays()); }

void SetMIDIband::shutDownSetup(int s) {
    int port = midiPortReturn(s);
    for (int k = 0; k < kMIDIBands; ++k) {
        int channel = bandChannel[k][s].load(std::memory_order_relaxed);
        for (int note = 0; note < 128; ++note) sendMidiOutOff(note, s, channel, port, 0);
    }
}

// By all-notes-off on the band channels of the active set-ups, once for each destination
// and channel however many set-ups share them; otherwise by a note-off of every note on
// every band channel.
void SetMIDIband::sendMidiShutDown() {
    if (runMIDI.load() == 0) return;
    const bool byStop = midiEdition().bandStopsByAllNotesOff;
    AllNotesOffSet stops;
    for (int s = 0; s < kMIDISetups; ++s) {
        if (MIDIoutONEX[s].load(std::memory_order_relaxed) != 1) continue;
        if (!byStop) {
            shutDownSetup(s);
            continue;
        }
        const int port = midiPortReturn(s);
        for (int k = 0; k < kMIDIBands; ++k)
            stops.add(port, bandChannel[k][s].load(std::memory_order_relaxed));
    }
    if (byStop)
        MidiStop(stops);
    else
        shutDownSetup(current());
}

void SetMIDIband::sendMidiStop(int destination) { MidiStop(destination); }

void SetMIDIband::sendsetMIDIRestart() {
    setMIDIRestart();
    disposeMIDIClient();
    setCoreMIDI();
    setGetOutMIDIPort();
    convertPortNameToInt();
    setMIDIport(midiPortReturn(current()));
}

void SetMIDIband::setCoreMIDI() { mainMidi(); }
void SetMIDIband::setResetMIDI(int) { sendsetMIDIRestart(); }
void SetMIDIband::setMIDIoff(int) { sendMidiShutDown(); }

// [wrappers] --------------------------------------------------------------------------
void SetMIDIband::sendMidiOutOffOn(int n, int v, int s, int c, int d, int k, int q) {
    MidiOutOffOn(n, v, s, c, d, k, q);
}
void SetMIDIband::sendMidiOutOn(int n, int v, int s, int c, int d, int q) { MidiOutOn(n, v, s, c, d, q); }
void SetMIDIband::sendMidiOutOff(int n, int s, int c, int d, int q) { MidiOutOff(n, s, c, d, q); }
void SetMIDIband::sendMidiControlChange(int controller, int number, int s, int c, int d, int q) {
    MidiControlChange(controller, number, s, c, d, q);
}
