// The 1 ms send paths allocate nothing: counted with a replaced global allocator, on the
// thread that ticks them.
#include "tests/midi/midi_fixture.h"
#include "tests/support/count_allocations.h"

TEST_F(MidiTest, SendTicksOfBothEnginesAllocateNothing) {
    EXPECT_EQ(sendTickAllocations(/*bandNotes=*/true, threadAllocations), 0);
    EXPECT_GT(capture->messages().size(), 1000u);
}
