// Note names and row time stamps of the sound waterfall.
#include <cstring>
#include <string>

#include "tests/sound-waterfall/fixture.h"

TEST(SoundNoteNames, NamesAndOctaves) {
    struct Case {
        int note;
        const char* name;
    };
    for (Case c : {Case{0, "C-1"}, Case{1, "C#/Db-1"}, Case{12, "C0"}, Case{60, "C4"}, Case{69, "A4"},
                   Case{127, "G9"}}) {
        char out[8];
        std::memset(out, 'x', sizeof out);
        AM2DSpectrumSound::NoteToEnames(c.note, out);
        EXPECT_STREQ(out, c.name) << c.note;
    }
    for (int note : {128, -1}) {
        char out[8] = "keep";
        AM2DSpectrumSound::NoteToEnames(note, out);
        EXPECT_STREQ(out, "keep") << note;
    }
}

TEST_F(SoundWaterfallTest, TimeStampsMoveWithTheRows) {
    model->setupTimeNumberZ(100);
    model->setupTimeNumberZ(200);
    EXPECT_EQ(timeRecZSound[0], 200);
    EXPECT_EQ(timeRecZSound[1], 200);
    EXPECT_EQ(timeRecZSound[2], 100);
    EXPECT_EQ(timeRecZSound[3], 0);
}
