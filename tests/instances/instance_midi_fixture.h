#pragma once
// The MIDI layer's test set-up (capture backend, virtual clock, no waits) with the sound
// instances' MIDI edition in force from before the set-ups are reset until after.
#include "desktop/instances/midi_edition.h"
#include "tests/midi/midi_fixture.h"

class InstanceMidiTest : public MidiTest {
  protected:
    void SetUp() override {
        setMIDIEdition(&instances::instanceMIDIEdition());
        MidiTest::SetUp();
    }
    void TearDown() override {
        MidiTest::TearDown();
        setMIDIEdition(nullptr);
    }
    // The messages sent to a destination (listing index), one vector of bytes each.
    std::vector<Bytes> messagesTo(int index) {
        std::vector<Bytes> out;
        const auto ref = capture->destination(index);
        for (const auto& m : capture->messages())
            if (m.destination == ref) out.emplace_back(m.bytes, m.bytes + m.length);
        return out;
    }
    // The bytes sent to destination 0 on one MIDI channel.
    Bytes onChannel(int channel) {
        Bytes out;
        for (const Bytes& m : messagesTo(0))
            if ((m[0] & 0x0F) == channel) out.insert(out.end(), m.begin(), m.end());
        return out;
    }
};
