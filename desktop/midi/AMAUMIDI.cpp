// Sections: [graph] [instrument channels] [pickers]
#include "desktop/midi/AMAUMIDI.h"

#include <algorithm>
#include <array>
#include <memory>
#include <mutex>

#include "desktop/midi/AMMidiPort.h"
#include "desktop/midi/gm_instruments.h"

using platform::midi::Synth;

// [graph] -----------------------------------------------------------------------------
namespace {
std::unique_ptr<Synth> graph;  // guarded by the port layer's lock
platform::midi::SynthOptions options;
}  // namespace

platform::midi::SynthOptions& AUMIDIsynthOptions() { return options; }

Synth* AUMIDIsynth() {
    std::lock_guard lock(midiPortLock());
    return graph.get();
}

int CreateAUGraph(Synth** out) {
    auto synth = std::make_unique<Synth>(options);
    *out = synth.release();
    return 0;
}

void AUMIDIsetOff() {
    std::lock_guard lock(midiPortLock());
    if (graph) graph->stop();
    graph.reset();
}

int AUMIDIsetInit() {
    AUMIDIsetOff();
    Synth* synth = nullptr;
    int status = CreateAUGraph(&synth);
    std::lock_guard lock(midiPortLock());
    graph.reset(synth);
    return status;
}

int AUMIDIsetOn(int channel, int program) {
    std::lock_guard lock(midiPortLock());
    if (!graph) return -1;
    auto c = static_cast<uint8_t>(channel & 0xff);
    auto p = static_cast<uint8_t>(program & 0xff);
    int status = graph->midiEvent(static_cast<uint8_t>(0xB0 + c), 0, 0);
    if (status == 0) status = graph->midiEvent(static_cast<uint8_t>(0xC0 + c), p, 0);
    if (status == 0) status = graph->start();
    return status;
}

int WriteVNoteAUMidi(int channel, int, int note, int velocity) {
    std::lock_guard lock(midiPortLock());
    if (!graph) return -1;
    return graph->midiEvent(static_cast<uint8_t>(0x90 + (channel & 0xff)), static_cast<uint8_t>(note & 0xff),
                            static_cast<uint8_t>(velocity & 0xff));
}

void PitchBendQtMidi(int, int) {}

// [instrument channels] ---------------------------------------------------------------
std::atomic<int> mProgram[16] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
std::atomic<int>& mProgram0 = mProgram[0];
std::atomic<int>& mProgram8 = mProgram[8];
std::atomic<int>& mProgram9 = mProgram[9];
unsigned char mProgramText[16][256];
unsigned char (&m0ProgramText)[256] = mProgramText[0];

int writeVNoteChannel(int k, int note, int on, int velocity) {
    if ((on & 0xff) == 0) velocity = 0;
    return WriteVNoteAUMidi(k, mProgram[std::clamp(k, 0, 15)].load(std::memory_order_relaxed), note,
                            velocity);
}

int WriteVNoteCAQtMidi(int n, int on, int v) { return writeVNoteChannel(0, n, on, v); }
int WriteVNoteCBQtMidi(int n, int on, int v) { return writeVNoteChannel(1, n, on, v); }
int WriteVNoteCCQtMidi(int n, int on, int v) { return writeVNoteChannel(2, n, on, v); }
int WriteVNoteCDQtMidi(int n, int on, int v) { return writeVNoteChannel(3, n, on, v); }
int WriteVNoteCEQtMidi(int n, int on, int v) { return writeVNoteChannel(4, n, on, v); }
int WriteVNoteCFQtMidi(int n, int on, int v) { return writeVNoteChannel(5, n, on, v); }
int WriteVNoteCGQtMidi(int n, int on, int v) { return writeVNoteChannel(6, n, on, v); }
int WriteVNoteCHQtMidi(int n, int on, int v) { return writeVNoteChannel(7, n, on, v); }
int WriteVNoteCA2QtMidi(int n, int on, int v) { return writeVNoteChannel(8, n, on, v); }
int WriteVNoteCB2QtMidi(int n, int on, int v) { return writeVNoteChannel(9, n, on, v); }
int WriteVNoteCC2QtMidi(int n, int on, int v) { return writeVNoteChannel(10, n, on, v); }
int WriteVNoteCD2QtMidi(int n, int on, int v) { return writeVNoteChannel(11, n, on, v); }
int WriteVNoteCE2QtMidi(int n, int on, int v) { return writeVNoteChannel(12, n, on, v); }
int WriteVNoteCF2QtMidi(int n, int on, int v) { return writeVNoteChannel(13, n, on, v); }
int WriteVNoteCG2QtMidi(int n, int on, int v) { return writeVNoteChannel(14, n, on, v); }
int WriteVNoteCH2QtMidi(int n, int on, int v) { return writeVNoteChannel(15, n, on, v); }

// [pickers] ---------------------------------------------------------------------------
namespace {
std::mutex dialogMutex;
InstrumentDialog dialog;

// The tone description of one channel: the instrument number and name the dialog
// pre-selects and fills in.
struct ToneDescription {
    int instrumentNumber = 0;
    unsigned char instrumentName[32] = {0};
};

void stuffTone(ToneDescription& tone, int gmNumber) {
    tone.instrumentNumber = gmNumber;
    int index = std::clamp(gmNumber - 1, 0, 127);
    auto name = kGMInstrumentNames[static_cast<size_t>(index)].substr(0, 31);
    tone.instrumentName[0] = static_cast<unsigned char>(name.size());
    std::copy(name.begin(), name.end(), tone.instrumentName + 1);
}
}  // namespace

void setInstrumentDialog(InstrumentDialog d) {
    std::lock_guard lock(dialogMutex);
    dialog = std::move(d);
}

int pickChannel(int k, int showDialog, int program) {
    k = std::clamp(k, 0, 15);
    InstrumentDialog run;
    {
        std::lock_guard lock(dialogMutex);
        run = dialog;
    }
    if (!run) return program;  // no allocator: the channel keeps its program and name
    ToneDescription tone;
    stuffTone(tone, program + 1);
    if (showDialog) {
        int chosen = tone.instrumentNumber;
        if (run(k == 9 ? "Pick An:" : "Pick An Instrument:", chosen))
            stuffTone(tone, std::clamp(chosen, 1, 128));
    }
    pStrCopy(tone.instrumentName, mProgramText[k]);
    return tone.instrumentNumber - 1;
}

int PickQtMidiA(int show, int program) { return pickChannel(0, show, program); }
int PickQtMidiB(int show, int program) { return pickChannel(1, show, program); }
int PickQtMidiC(int show, int program) { return pickChannel(2, show, program); }
int PickQtMidiD(int show, int program) { return pickChannel(3, show, program); }
int PickQtMidiE(int show, int program) { return pickChannel(4, show, program); }
int PickQtMidiF(int show, int program) { return pickChannel(5, show, program); }
int PickQtMidiG(int show, int program) { return pickChannel(6, show, program); }
int PickQtMidiH(int show, int program) { return pickChannel(7, show, program); }
int PickQtMidiA2(int show, int program) { return pickChannel(8, show, program); }
int PickQtMidiB2(int show, int program) { return pickChannel(9, show, program); }
int PickQtMidiC2(int show, int program) { return pickChannel(10, show, program); }
int PickQtMidiD2(int show, int program) { return pickChannel(11, show, program); }
int PickQtMidiE2(int show, int program) { return pickChannel(12, show, program); }
int PickQtMidiF2(int show, int program) { return pickChannel(13, show, program); }
int PickQtMidiG2(int show, int program) { return pickChannel(14, show, program); }
int PickQtMidiH2(int show, int program) { return pickChannel(15, show, program); }

void pStrCopy(const unsigned char* source, unsigned char* destination) {
    std::copy(source, source + source[0] + 1, destination);
}

int32_t BigEndianLongToLong(int32_t v) {
    auto u = static_cast<uint32_t>(v);
    const auto* b = reinterpret_cast<const unsigned char*>(&u);
    return static_cast<int32_t>(uint32_t{b[0]} << 24 | uint32_t{b[1]} << 16 | uint32_t{b[2]} << 8 | b[3]);
}
