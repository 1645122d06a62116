// Sections: [state] [memories] [start] [sending] [writers] [clocks] [picker]
#include "desktop/midi/AMMidiPort.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "desktop/midi/AMAUMIDI.h"
#include "desktop/midi/SetMIDI.h"
#include "desktop/midi/globals.h"
#include "desktop/midi/midi_edition.h"
#include "platform/foundation/log.h"
#include "platform/foundation/system.h"

using platform::midi::Backend;
using platform::midi::EndpointRef;

// [state] ---------------------------------------------------------------------------
std::atomic<int> runMIDI{0};
std::atomic<EndpointRef> gDestX[24];

namespace {
std::atomic<Backend*> active{nullptr};

int clamp127(int v) { return std::clamp(v, 0, 127); }
int clamp15(int v) { return std::clamp(v, 0, 15); }

// [memories] ------------------------------------------------------------------------
// Last-note memory: an open-addressing table sized once, so the send path never
// allocates. Keys are (set-up, channel, destination, note index) as the callers pass
// them; an entry never written reads as note 0.
class NoteMemory {
  public:
    NoteMemory() : slots_(kCapacity) {}
    int get(int s, int c, int d, int k) const {
        uint64_t key = pack(s, c, d, k);
        for (size_t i = hash(key), n = 0; n < kCapacity; i = (i + 1) & (kCapacity - 1), ++n) {
            const Slot& slot = slots_[i];
            if (!slot.used) return 0;
            if (slot.key == key) return slot.note;
        }
        return 0;
    }
    void put(int s, int c, int d, int k, int note) {
        uint64_t key = pack(s, c, d, k);
        for (size_t i = hash(key), n = 0; n < kCapacity; i = (i + 1) & (kCapacity - 1), ++n) {
            Slot& slot = slots_[i];
            if (!slot.used || slot.key == key) {
                if (!slot.used && ++used_ > kCapacity * 3 / 4) {
                    // Far beyond any real set-up count: forget rather than grow.
                    if (!full_) platform::NSLog("MIDI: note memory full; last notes are forgotten");
                    full_ = true;
                    --used_;
                    return;
                }
                slot = {key, note, true};
                return;
            }
        }
    }
    void clear() {
        std::fill(slots_.begin(), slots_.end(), Slot{});
        used_ = 0;
        full_ = false;
    }

  private:
    static constexpr size_t kCapacity = size_t{1} << 17;
    struct Slot {
        uint64_t key = 0;
        int note = 0;
        bool used = false;
    };
    static uint64_t pack(int s, int c, int d, int k) {
        auto f = [](int v) {
            return static_cast<uint64_t>(static_cast<uint16_t>(std::clamp(v, -32768, 32767)));
        };
        return f(s) << 48 | f(c) << 32 | f(d) << 16 | f(k);
    }
    static size_t hash(uint64_t key) {
        key ^= key >> 33;
        key *= 0xff51afd7ed558ccdULL;
        key ^= key >> 33;
        return static_cast<size_t>(key) & (kCapacity - 1);
    }
    std::vector<Slot> slots_;
    size_t used_ = 0;
    bool full_ = false;
};

// Sounding flags: note 0..127 x set-up 0..127 x channel 0..15 x destination 0..31.
class SoundingFlags {
  public:
    static constexpr int kPorts = 32;
    bool get(int n, int s, int c, int d) const {
        size_t i;
        return index(n, s, c, d, i) && (bits_[i >> 6] >> (i & 63) & 1u);
    }
    void set(int n, int s, int c, int d, bool on) {
        size_t i;
        if (!index(n, s, c, d, i)) return;
        if (on)
            bits_[i >> 6] |= uint64_t{1} << (i & 63);
        else
            bits_[i >> 6] &= ~(uint64_t{1} << (i & 63));
    }
    void clear() { bits_.fill(0); }

  private:
    static bool index(int n, int s, int c, int d, size_t& i) {
        if (s < 0 || s > 127 || d < 0 || d >= kPorts) return false;
        i = ((static_cast<size_t>(d) * 16 + static_cast<size_t>(clamp15(c))) * 128 + static_cast<size_t>(s)) *
                128 +
            static_cast<size_t>(clamp127(n));
        return true;
    }
    std::array<uint64_t, 128 * 128 * 16 * kPorts / 64> bits_{};
};

std::recursive_mutex portMutex;
NoteMemory& noteOld() {
    static NoteMemory memory;
    return memory;
}
SoundingFlags& OnRecord() {
    static SoundingFlags* flags = new SoundingFlags();  // 1 MB: kept off the static data segment
    return *flags;
}

void printTrace(const char* format, const std::string& text) {
    platform::logf(format, text.substr(0, 255).c_str());
}
}  // namespace

std::recursive_mutex& midiPortLock() { return portMutex; }
platform::midi::Backend* midiBackend() { return active.load(std::memory_order_acquire); }

bool midiNoteSounding(int note, int setup, int channel, int port) {
    std::lock_guard lock(portMutex);
    return OnRecord().get(note, setup, channel, port);
}

// [start] ---------------------------------------------------------------------------
int mainMidi() {
    if (runMIDI.load() == 1) return 0;
    {
        std::lock_guard lock(portMutex);
        noteOld().clear();
        OnRecord().clear();
        for (auto& d : gDestX) d.store(0);
        if (midiEdition().startClearsFirstDestinations)
            for (int s = 0; s < 8; ++s) {
                MIDIportX[s].store(0);
                MIDIportEX[s].store(0);
            }
    }
    Backend& b = platform::midi::backend();
    active.store(&b, std::memory_order_release);
    bool created = b.createClient(platform::midi::ClientNames{});
    if (!created) platform::NSLog("MIDI: could not create the MIDI client \"Xelo MIDI\"; MIDI output is off");

    if (created) {
        auto devices = b.devices();
        platform::logf("%d Devices\n", static_cast<int>(devices.size()));
        for (const auto& d : devices)
            if (d.ref != 0)
                platform::logf("name=%s, manuf=%s, model=%s\n", d.name.substr(0, 255).c_str(),
                               d.manufacturer.substr(0, 255).c_str(), d.model.substr(0, 255).c_str());
        auto sources = b.sources();
        platform::logf("%d sources\n", static_cast<int>(sources.size()));
        for (const auto& s : sources)
            if (s.ref != 0) printTrace("name=%s \n", s.name);
        int n = b.destinationCount();
        platform::logf("%d Destinations\n", n);
        for (int i = n - 1; i >= 0; --i) {
            EndpointRef ref = b.destination(i);
            if (i < 24) gDestX[i].store(ref);
            if (ref != 0)
                printTrace("name=%s \n", b.endpointName(ref));
            else
                platform::logText("No MIDI destinations present");
        }
        auto external = b.externalDevices();
        platform::logf("%d ExternalDevices\n", static_cast<int>(external.size()));
        for (const auto& e : external) {
            if (e.ref != 0)
                printTrace("name=%s \n", e.name);
            else
                platform::logText("No MIDI destinations present");
        }
    }

    AUMIDIsetInit();
    AUMIDIsetOn(0, mProgram0.load());
    if (created) runMIDI.store(1);
    return created ? 0 : -1;
}

int setMIDIRestart() {
    Backend* b = midiBackend();
    return b ? b->restartDrivers() : 0;
}

void disposeMIDIClient() {
    Backend* b = midiBackend();
    {
        std::lock_guard lock(portMutex);
        for (auto& d : gDestX) d.store(0);
    }
    if (b) b->disposeClient();
    // Until the next start, writers reach no destination.
    active.store(nullptr, std::memory_order_release);
    runMIDI.store(0);
}

// [sending] -------------------------------------------------------------------------
namespace {
// One message to destination d: the endpoint of slot d, the virtual source for the
// last listed destination. The caller holds the lock.
void sendMessage(const uint8_t* bytes, size_t length, int d) {
    Backend* b = midiBackend();
    if (!b) return;
    auto stamp = midiEdition().stampsPackets ? static_cast<uint64_t>(mtimeatNewwaveX()) : uint64_t{0};
    if (d >= 0 && d < 24) {
        EndpointRef ref = gDestX[d].load(std::memory_order_relaxed);
        if (ref != 0) b->send(ref, bytes, length, stamp);
    }
    if (d == findPortCountE.load(std::memory_order_relaxed) - 1) b->publish(bytes, length, stamp);
}

void printBytes(const uint8_t* bytes, size_t length) {
    char line[16];
    int at = 0;
    for (size_t i = 0; i < length; ++i) at += std::snprintf(line + at, sizeof line - at, "%02X ", bytes[i]);
    std::snprintf(line + at, sizeof line - at, "\n");
    platform::logText(line);
}

bool routeToSynth(int setup, int d, int synth) {
    if (synth == 0) return false;
    int s = std::clamp(setup, 0, 127);
    return UseQTMIDIX[s].load(std::memory_order_relaxed) == 1 ||
           d == findPortCountE.load(std::memory_order_relaxed);
}

// [writers] -------------------------------------------------------------------------
bool midiInUse() { return MIDIuseX.load(std::memory_order_relaxed) != 0; }
bool keepsSoundingNotes() { return midiEdition().keepsSoundingNotes; }
}  // namespace

void WriteVNote(int note, int on, int velocity, int setup, int channel, int port, int synth) {
    if (!midiInUse()) return;
    std::lock_guard lock(portMutex);
    int c = clamp15(channel);
    uint8_t bytes[3];
    if ((on & 0xff) != 0) {
        bytes[0] = static_cast<uint8_t>(0x90 + c);
        bytes[1] = static_cast<uint8_t>(clamp127(note));
        bytes[2] = static_cast<uint8_t>(clamp127(velocity));
    } else {
        bytes[0] = static_cast<uint8_t>(0x80 + c);
        bytes[1] = static_cast<uint8_t>(clamp127(note));
        bytes[2] = 0;
    }
    sendMessage(bytes, 3, port);
    if (routeToSynth(setup, port, synth)) writeVNoteChannel(c, bytes[1], on & 0xff, bytes[2]);
}

// The memory keeps the note as asked for, unclamped: a repeat of an out-of-range note is
// still recognised as the same note.
void MidiOutOffOn(int note, int velocity, int setup, int channel, int port, int noteIndex, int synth) {
    if (!midiInUse()) return;
    std::lock_guard lock(portMutex);
    int r = noteOld().get(setup, channel, port, noteIndex);
    if (noteIndex >= 10 || note != r) {
        WriteVNote(r, 0, velocity, setup, channel, port, synth);
        WriteVNote(note, 1, velocity, setup, channel, port, synth);
    }
    noteOld().put(setup, channel, port, noteIndex, note);
    if (keepsSoundingNotes()) OnRecord().set(note, setup, channel, port, true);
}

void MidiOutOnOff(int note, int velocity, int setup, int channel, int port, int noteIndex, int synth) {
    if (!midiInUse()) return;
    std::lock_guard lock(portMutex);
    int r = noteOld().get(setup, channel, port, noteIndex);
    if (noteIndex >= 10 || note != r) {
        WriteVNote(note, 1, velocity, setup, channel, port, synth);
        WriteVNote(note, 0, velocity, setup, channel, port, synth);
    }
    if (!keepsSoundingNotes()) return;  // nothing sounds on afterwards: nothing to remember
    noteOld().put(setup, channel, port, noteIndex, note);
    OnRecord().set(note, setup, channel, port, false);
}

void MidiOutOn(int note, int velocity, int setup, int channel, int port, int synth) {
    if (!midiInUse()) return;
    std::lock_guard lock(portMutex);
    WriteVNote(note, 1, velocity, setup, channel, port, synth);
    if (keepsSoundingNotes()) OnRecord().set(note, setup, channel, port, true);
}

void MidiOutOff(int note, int setup, int channel, int port, int synth) {
    if (!midiInUse()) return;
    std::lock_guard lock(portMutex);
    if (!keepsSoundingNotes()) return WriteVNote(note, 0, 0, setup, channel, port, synth);
    if (!OnRecord().get(note, setup, channel, port)) return;
    WriteVNote(note, 0, 0, setup, channel, port, synth);
    OnRecord().set(note, setup, channel, port, false);
}

void MidiCpitch(int value, int setup, int channel, int port, int synth) {
    if (!midiInUse()) return;
    std::lock_guard lock(portMutex);
    uint8_t bytes[3] = {static_cast<uint8_t>(0xE0 + clamp15(channel)), 0,
                        static_cast<uint8_t>(clamp127(value))};
    sendMessage(bytes, 3, port);
    printBytes(bytes, 3);
    if (routeToSynth(setup, port, synth)) PitchBendQtMidi(bytes[2], setup);
}

void MidiControlChange(int controller, int value, int, int channel, int port, int) {
    if (!midiInUse()) return;
    std::lock_guard lock(portMutex);
    uint8_t bytes[3] = {static_cast<uint8_t>(0xB0 + clamp15(channel)),
                        static_cast<uint8_t>(clamp127(controller)), static_cast<uint8_t>(clamp127(value))};
    sendMessage(bytes, 3, port);
    printBytes(bytes, 3);
}

void MidiCprogram(int program, int setup, int channel, int port, int synth) {
    if (!midiInUse()) return;
    std::lock_guard lock(portMutex);
    uint8_t bytes[2] = {static_cast<uint8_t>(0xC0 + clamp15(channel)),
                        static_cast<uint8_t>(clamp127(program))};
    sendMessage(bytes, 2, port);
    printBytes(bytes, 2);
    if (routeToSynth(setup, port, synth)) AUMIDIsetOn(clamp15(channel), bytes[1]);
}

// The list is never started again inside the loop: after adding channel c's message the
// whole list so far goes out, so channel 1's reaches the destination 16 times and channel
// 16's once (136 messages). Extra all-notes-off messages are harmless; the order is kept.
void MidiStop(int destination) {
    if (!midiInUse() || !midiEdition().sendsAllNotesOff) return;
    std::lock_guard lock(portMutex);
    uint8_t list[16][3];
    for (int c = 0; c < 16; ++c) {
        list[c][0] = static_cast<uint8_t>(0xB0 + c);
        list[c][1] = 0x7B;
        list[c][2] = 0x00;
        for (int m = 0; m <= c; ++m) sendMessage(list[m], 3, destination);
    }
    printBytes(list[15], 3);
}

void AllNotesOffSet::add(int destination, int channel) {
    if (destination < 0 || destination >= kDestinations) return;
    channels[destination] = static_cast<std::uint16_t>(channels[destination] | 1u << clamp15(channel));
}

bool AllNotesOffSet::empty() const {
    for (std::uint16_t c : channels)
        if (c != 0) return false;
    return true;
}

void MidiStop(const AllNotesOffSet& used) {
    if (!midiInUse() || !midiEdition().sendsAllNotesOff || used.empty()) return;
    std::lock_guard lock(portMutex);
    uint8_t last[3] = {};
    for (int d = 0; d < AllNotesOffSet::kDestinations; ++d)
        for (int c = 0; c < 16; ++c) {
            if ((used.channels[d] >> c & 1u) == 0) continue;
            const uint8_t message[3] = {static_cast<uint8_t>(0xB0 + c), 0x7B, 0x00};
            sendMessage(message, 3, d);
            std::copy_n(message, 3, last);
        }
    printBytes(last, 3);
}

// Transport, continue, stop and all-notes-off messages never leave the program.
void MidiStart() {}
void MidiCont() {}
void MidiStop() {}
void MidiShutDown() {}
void SetChannel(int) {}

void MyReadProc(const void*, void*, void*) {}
void MyReadProcV(const void*, void*, void*) {}

// [clocks] --------------------------------------------------------------------------
namespace {
std::mutex clockMutex;
std::shared_ptr<platform::Clock> testClock;
std::function<void(double)> sleeper;

double wallClock() {
    {
        std::lock_guard lock(clockMutex);
        if (testClock) return testClock->now();
    }
    return platform::wallClockSeconds();
}
}  // namespace

double mtimeatNewwaveX() { return TimeStampON.load(std::memory_order_relaxed) == 1 ? wallClock() : 0.0; }
double mtimeatMIDIs() { return wallClock(); }

void setMIDIClock(std::shared_ptr<platform::Clock> clock) {
    std::lock_guard lock(clockMutex);
    testClock = std::move(clock);
}

void midiSleep(double seconds) {
    std::function<void(double)> s;
    {
        std::lock_guard lock(clockMutex);
        s = sleeper;
    }
    if (s)
        s(seconds);
    else
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

void setMIDISleeper(std::function<void(double)> s) {
    std::lock_guard lock(clockMutex);
    sleeper = std::move(s);
}

// [picker] --------------------------------------------------------------------------
AMMidiPort& AMMidiPort::sharedAMMidiPort() {
    static AMMidiPort port;
    return port;
}

int AMMidiPort::setInstrumentN(int n) {
    SetMIDI& generator = SetMIDI::sharedSetMIDI();
    generator.setMIDIoutTempON(0);
    int k = n >= 0 && n <= 15 ? n : 0;
    int p = pickChannel(k, 1, mProgram[k].load());
    if (k == 0) platform::logf("InstrumentNumber =%d\n", p);
    if (k == 8) platform::logf("PickQtMidiA2 InstrumentNumber =%d\n", p);
    if (k == 9) platform::logf("PickQtMidiB2 InstrumentNumber =%d\n", p);
    mProgram[k].store(p);
    {
        std::lock_guard lock(portMutex);
        AUMIDIsetOn(k, p);
    }
    generator.setMIDIoutTempON(1);
    return p;
}
