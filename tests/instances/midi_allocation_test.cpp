// The sound instances' 1 ms send paths allocate nothing either: counted with a replaced
// global allocator while both engines tick with sixteen set-ups on.
#include "tests/instances/instance_midi_fixture.h"
#include "tests/support/count_allocations.h"

TEST_F(InstanceMidiTest, SendTicksOfBothEnginesAllocateNothing) {
    EXPECT_EQ(sendTickAllocations(/*bandNotes=*/false, allocations), 0);
    EXPECT_GT(capture->messages().size(), 1000u);
}
