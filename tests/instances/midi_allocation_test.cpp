// The sound instances' 1 ms send paths allocate nothing either: counted with a replaced
// global allocator while both engines tick with sixteen set-ups on, on this thread (the
// launch tests of this program leave the program's bus threads running).
#include "tests/instances/instance_midi_fixture.h"
#include "tests/support/count_allocations.h"

TEST_F(InstanceMidiTest, SendTicksOfBothEnginesAllocateNothing) {
    EXPECT_EQ(sendTickAllocations(/*bandNotes=*/false, threadAllocations), 0);
    EXPECT_GT(capture->messages().size(), 1000u);
}
