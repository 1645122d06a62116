#include <gtest/gtest.h>

#include <vector>

#include "desktop/analysis/fft_tables.h"

namespace {

struct WindowCase {
    char letter;
    std::vector<int32_t> expected;  // entries 0, 1, 63, 64, 127
};

TEST(WindowTable, WeightsAt128Points) {
    const WindowCase cases[] = {
        {'b', {0, 7, 32758, 32758, 0}},
        {'m', {2621, 2639, 32762, 32762, 2621}},
        {'n', {0, 20, 32761, 32761, 0}},
        {'t', {0, 516, 32508, 32508, 0}},
        {'r', {32767, 32767, 32767, 32767, 32767}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.letter);
        const auto table = windtbl(128, c.letter);
        ASSERT_EQ(table.size(), 128u);
        const int at[] = {0, 1, 63, 64, 127};
        for (int i = 0; i < 5; ++i) EXPECT_EQ(table[at[i]], c.expected[i]) << "entry " << at[i];
        EXPECT_EQ(windtbl2(128, c.letter), table);
    }
}

TEST(WindowTable, UnknownLetterGivesNoTable) {
    EXPECT_TRUE(windtbl(128, 'x').empty());
    EXPECT_TRUE(windtbl2(256, 'N').empty());
}

TEST(WindowTable, PaneChoiceToLetter) {
    const char expected[] = {'r', 't', 'm', 'n', 'b', 'r'};
    for (int choice = 0; choice < 6; ++choice) EXPECT_EQ(windowLetterForChoice(choice), expected[choice]);
}

TEST(BitReversalTable, PlainAndSwapForms) {
    EXPECT_EQ(brevtbl(3, 0), (std::vector<int>{0, 4, 2, 6, 1, 5, 3, 7}));
    EXPECT_EQ(brevtbl(3, 1), (std::vector<int>{0, 0, 0, 0, 1, 0, 3, 0}));
    EXPECT_EQ(brevtbl2(3, 1), brevtbl(3, 1));
    const auto byte = brevtbl(8, 0);
    ASSERT_EQ(byte.size(), 256u);
    EXPECT_EQ(byte[1], 128);
    EXPECT_EQ(byte[3], 192);
    EXPECT_EQ(byte[255], 255);
}

TEST(SineTable, ThreeBits) {
    EXPECT_EQ(sintbl(3), (std::vector<int>{0, -23169, -32767, -23169, 0, 23169, 32767, 23169}));
    EXPECT_EQ(sintbl2(3), sintbl(3));
}

TEST(FixedPoint, Products) {
    EXPECT_DOUBLE_EQ(imulD(1000, 32767), 999.969482421875);
    EXPECT_DOUBLE_EQ(imulD2(1000, 32767), 999.969482421875);
    EXPECT_EQ(imul(32767, 32767), 32766);
    EXPECT_EQ(imul(-32768, 16384), -16384);
    EXPECT_EQ(imuls(100, 100, 2), 2500);
    EXPECT_EQ(imuls2(-7, 1, 1), -4);  // arithmetic shift rounds toward minus infinity
}

}  // namespace
