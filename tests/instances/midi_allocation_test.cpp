// The sound instances' 1 ms send paths allocate nothing either: counted with a replaced
// global allocator while both engines tick with sixteen set-ups on.
#include "tests/instances/instance_midi_fixture.h"
#include "tests/support/count_allocations.h"

TEST_F(InstanceMidiTest, SendTicksOfBothEnginesAllocateNothing) {
    auto& peak = SetMIDI::sharedSetMIDI();
    auto& band = SetMIDIband::sharedSetMIDIband();
    peak.setSetToDefault(2);
    band.setSetToDefault(2);
    start();
    log.reset();  // a capturing log collects into a growing string
    setSoloX = 1;
    for (int s = 0; s < 16; ++s) {
        MIDIoutONX[s] = 1;
        ONInputX[s] = 1;
        tlongX[s] = 0.0;
        Play3PeaksX[s] = 1;
        MIDIoutONEX[s] = 1;
        ONInputEX[s] = 1;
        SendMIDItimingEX[s] = 0;
    }
    fake.bandLevel = 12.3f;
    fake.record = false;
    for (int i = 0; i < 10; ++i) {  // warm the memories up
        clock->advance(0.001);
        peak.timerUpdate();
        band.timerUpdate();
    }
    capture->clear();
    long before = allocations.load();
    for (int i = 0; i < 200; ++i) {
        clock->advance(0.001);
        peak.timerUpdate();
        band.timerUpdate();
    }
    long during = allocations.load() - before;
    log = std::make_unique<platform::LogCapture>();
    EXPECT_EQ(during, 0);
    EXPECT_GT(capture->messages().size(), 1000u);
}
