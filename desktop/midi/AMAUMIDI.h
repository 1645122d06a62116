#pragma once
// The built-in synthesizer (a General MIDI sound-font synthesizer behind a peak
// limiter on the default audio output) and the sixteen instrument channels A..H,
// A2..H2 with their programs, instrument names and instrument pickers.
//
// Synthesizer events are issued under the port layer's lock (any thread); the
// graph is built and the pickers run on the main thread.
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/midi/synth.h"

// [graph] -------------------------------------------------------------------------
// Builds the graph anew (an earlier one is stopped and disposed first); 0 = success.
int AUMIDIsetInit();
// Creates the synthesizer; `out` receives it. 0 = success.
int CreateAUGraph(platform::midi::Synth** out);
// Stops and disposes the graph, if there is one.
void AUMIDIsetOff();
// Bank select 0 and program change on a synthesizer channel, then starts the graph.
int AUMIDIsetOn(int channel, int program);
// One note-on (velocity 0 ends the note); the program argument is not sent.
int WriteVNoteAUMidi(int channel, int program, int note, int velocity);
// Pitch bends routed here leave the sound unchanged.
void PitchBendQtMidi(int value, int setup);
// Tests and the program entry: options of the next graph (sound font, audio output).
platform::midi::SynthOptions& AUMIDIsynthOptions();
// The current graph's synthesizer, or null (tests render and tap it).
platform::midi::Synth* AUMIDIsynth();

// [instrument channels] -----------------------------------------------------------
extern std::atomic<int> mProgram[16];  // mProgram0 .. mProgram15, each initially 1
extern std::atomic<int>& mProgram0;
extern std::atomic<int>& mProgram8;
extern std::atomic<int>& mProgram9;
// Instrument names as length-prefixed texts (m0ProgramText .. m15ProgramText).
extern unsigned char mProgramText[16][256];
extern unsigned char (&m0ProgramText)[256];

int WriteVNoteCAQtMidi(int note, int on, int velocity);
int WriteVNoteCBQtMidi(int note, int on, int velocity);
int WriteVNoteCCQtMidi(int note, int on, int velocity);
int WriteVNoteCDQtMidi(int note, int on, int velocity);
int WriteVNoteCEQtMidi(int note, int on, int velocity);
int WriteVNoteCFQtMidi(int note, int on, int velocity);
int WriteVNoteCGQtMidi(int note, int on, int velocity);
int WriteVNoteCHQtMidi(int note, int on, int velocity);
int WriteVNoteCA2QtMidi(int note, int on, int velocity);
int WriteVNoteCB2QtMidi(int note, int on, int velocity);
int WriteVNoteCC2QtMidi(int note, int on, int velocity);
int WriteVNoteCD2QtMidi(int note, int on, int velocity);
int WriteVNoteCE2QtMidi(int note, int on, int velocity);
int WriteVNoteCF2QtMidi(int note, int on, int velocity);
int WriteVNoteCG2QtMidi(int note, int on, int velocity);
int WriteVNoteCH2QtMidi(int note, int on, int velocity);
// The note writer of instrument channel k (0..15): the table behind the sixteen.
int writeVNoteChannel(int k, int note, int on, int velocity);

// Picker of one instrument channel: returns the 0-based program chosen.
int PickQtMidiA(int showDialog, int program);
int PickQtMidiB(int showDialog, int program);
int PickQtMidiC(int showDialog, int program);
int PickQtMidiD(int showDialog, int program);
int PickQtMidiE(int showDialog, int program);
int PickQtMidiF(int showDialog, int program);
int PickQtMidiG(int showDialog, int program);
int PickQtMidiH(int showDialog, int program);
int PickQtMidiA2(int showDialog, int program);
int PickQtMidiB2(int showDialog, int program);
int PickQtMidiC2(int showDialog, int program);
int PickQtMidiD2(int showDialog, int program);
int PickQtMidiE2(int showDialog, int program);
int PickQtMidiF2(int showDialog, int program);
int PickQtMidiG2(int showDialog, int program);
int PickQtMidiH2(int showDialog, int program);
int pickChannel(int k, int showDialog, int program);

// The modal instrument choice the pickers show: the prompt and the 1-based General
// MIDI number to pre-select; returns false when cancelled, else stores the choice.
// None installed (no dialog facility): the pickers keep the channel's program.
using InstrumentDialog = std::function<bool(const std::string& prompt, int& gmNumber)>;
void setInstrumentDialog(InstrumentDialog dialog);

// Copies a length-prefixed text (length byte, then that many characters).
void pStrCopy(const unsigned char* source, unsigned char* destination);
int32_t BigEndianLongToLong(int32_t bigEndian);
