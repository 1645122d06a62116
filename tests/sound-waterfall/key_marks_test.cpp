// The characters the sound waterfall's key marks send, by mark code.
#include <gtest/gtest.h>

#include "desktop/sound-waterfall/key_marks.h"
#include "desktop/spectrum2d/scene_rules.h"

namespace {

TEST(SoundKeyMarksTest, CharacterOfEachMarkCode) {
    struct Case {
        int code;
        int character;
        const char* what;
    };
    const Case cases[] = {
        {0, 'a', "A"},
        {1000, 'A', "shift-A"},
        {2000, '0', "command-A"},
        {3000, '0', "control-A"},
        {4000, '0', "option-A"},
        {36, '\n', "Return"},
        {1036, '0', "shift-Return"},
        {48, '0', "Tab"},
        {1048, '0', "shift-Tab"},
        {49, ' ', "Space"},
        {1049, ' ', "shift-Space"},
        {10, '0', "key code 10"},
        {18, '1', "1"},
        {1019, '@', "shift-2"},
        {1024, '+', "shift-="},
        {1039, '"', "shift-apostrophe"},
        {42, '\\', "backslash"},
        {1042, '|', "shift-backslash"},
        {126, '0', "up arrow"},
        {1126, '0', "shift-up arrow"},
        {4126, '0', "option-up arrow"},
        {91, '8', "keypad 8"},
        {92, '9', "keypad 9"},
        {1091, '0', "shift-keypad 8"},
        {67, '*', "keypad *"},
        {81, '=', "keypad ="},
        {82, '0', "keypad 0"},
        {50, '0', "grave accent"},
        {65536 + 12, 'q', "low 16 bits"},
        {-1, '0', "negative"},
    };
    for (const Case& c : cases) EXPECT_EQ(convertIntToASCIISound(c.code), c.character) << c.what;
}

TEST(SoundKeyMarksTest, TheTwoWaterfallsShareTheirKeyTable) {
    // Where the 2D waterfall's marks have a character, the sound waterfall's send the same.
    for (int code : {0, 1000})
        for (int key = 0; key <= 92; ++key) {
            const int eeg = convertIntToASCII(code + key);
            if (eeg != 0) {
                EXPECT_EQ(convertIntToASCIISound(code + key), eeg) << code + key;
            }
        }
}

}  // namespace
