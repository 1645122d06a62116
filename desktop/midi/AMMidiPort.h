#pragma once
// The MIDI port layer under both generators: the one client of the process with its
// ports and virtual endpoints, the destination table, the last-note memory and the
// sounding flags, and the writers that build every MIDI byte the program sends.
//
// Writers: any thread (the generators' send threads and the main thread); each runs
// under the layer's lock and allocates nothing. Start, restart: main thread.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

#include "platform/foundation/clock.h"
#include "platform/midi/backend.h"

extern std::atomic<int> runMIDI;  // 1 while the client exists
// Destination table: slot i holds the i-th destination of the system, 0 when empty.
extern std::atomic<platform::midi::EndpointRef> gDestX[24];

// [start and restart] ---------------------------------------------------------------
// Starts the layer once: client "Xelo MIDI", its ports and endpoints, the destination
// table and the built-in synthesizer. Returns 0, or -1 when the client could not be
// created (reported; runMIDI stays 0).
int mainMidi();
// Asks the MIDI service to restart its drivers; returns its status.
int setMIDIRestart();
// Disposes the client with its ports and endpoints and clears runMIDI.
void disposeMIDIClient();
// The backend the layer started on, or null before the first start.
platform::midi::Backend* midiBackend();

// [writers] -------------------------------------------------------------------------
void WriteVNote(int note, int on, int velocity, int setup, int channel, int port, int synth);
void MidiOutOffOn(int note, int velocity, int setup, int channel, int port, int noteIndex, int synth);
void MidiOutOnOff(int note, int velocity, int setup, int channel, int port, int noteIndex, int synth);
void MidiOutOn(int note, int velocity, int setup, int channel, int port, int synth);
void MidiOutOff(int note, int setup, int channel, int port, int synth);
void MidiCpitch(int value, int setup, int channel, int port, int synth);
void MidiControlChange(int controller, int value, int setup, int channel, int port, int synth);
void MidiCprogram(int program, int setup, int channel, int port, int synth);
void MidiStart();
void MidiCont();
void MidiStop();
// All-notes-off (controller 123) on the 16 channels of a destination, where the edition
// sends it; the packet list grows message by message and goes out whole after each one.
void MidiStop(int destination);
// The destinations and channels a shut-down stops, each once however many set-ups share
// it. Plain data: filled and sent on the caller's thread, no allocation.
struct AllNotesOffSet {
    static constexpr int kDestinations = 128;
    std::uint16_t channels[kDestinations] = {};  // bit c: channel c + 1
    void add(int destination, int channel);
    bool empty() const;
};
// All-notes-off once for every destination and channel of the set, lowest first, where
// the edition sends it; the last message is traced as MidiStop traces its own.
void MidiStop(const AllNotesOffSet& used);
void MidiShutDown();
void SetChannel(int channel);

// Whether the layer considers a note sounding (tests and shut-down checks).
bool midiNoteSounding(int note, int setup, int channel, int port);
// Serialises the writers' memories and every synthesizer event.
std::recursive_mutex& midiPortLock();

// [clocks] --------------------------------------------------------------------------
// Time stamp of outgoing packets: the wall clock while TimeStampON is 1, else 0.
double mtimeatNewwaveX();
// Wall-clock seconds with microseconds; times the generators' send intervals.
double mtimeatMIDIs();
// Tests: replaces the wall clock (null restores it).
void setMIDIClock(std::shared_ptr<platform::Clock> clock);
// The short waits of the set-up display and program-change walk; tests replace it.
void midiSleep(double seconds);
void setMIDISleeper(std::function<void(double)> sleeper);

// Incoming MIDI is dropped.
void MyReadProc(const void* packetList, void* readProcRef, void* srcConnRef);
void MyReadProcV(const void* packetList, void* readProcRef, void* srcConnRef);

// [instrument picker] ---------------------------------------------------------------
class AMMidiPort {
  public:
    static AMMidiPort& sharedAMMidiPort();
    // Main thread. Runs the picker of MIDI channel n (0 outside 0..15) and applies
    // the program chosen, which it returns.
    int setInstrumentN(int n);
};
