// A channel's record buffer grows without writing its new entries, yet every new entry reads
// as zero (or the value asked for), whatever the storage held before: after a shrink, after
// growing within the storage and past it, and with the contents kept across a move.
#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>

#include "desktop/acquisition/record_channel.h"

namespace {

using acquisition::RecordChannel;

bool allEqual(const RecordChannel& c, size_t from, size_t to, int32_t value) {
    for (size_t i = from; i < to; ++i)
        if (c[i] != value) return false;
    return true;
}

TEST(RecordChannel, NewEntriesReadZeroOrTheValueGiven) {
    struct Step {
        const char* what;
        size_t size;
        int32_t value;  // for the entries the step adds
    };
    RecordChannel c;
    EXPECT_TRUE(c.empty());
    EXPECT_EQ(c.data(), nullptr);
    size_t size = 0;
    // Each step fills what it kept with a mark, so stale entries would show.
    for (const Step& s : {Step{"first growth", 1000, 0}, Step{"shrink", 10, 0}, Step{"regrow within", 800, 0},
                          Step{"regrow past the old size", 1500, 0}, Step{"past the storage", 1 << 20, 0},
                          Step{"shrink again", 3, 0}, Step{"regrow with a value", 5000, 49}}) {
        const size_t kept = std::min(size, s.size);
        if (s.value == 0)
            c.resize(s.size);
        else
            c.resize(s.size, s.value);
        ASSERT_EQ(c.size(), s.size) << s.what;
        EXPECT_TRUE(allEqual(c, 0, kept, 7)) << s.what << ": what was kept";
        EXPECT_TRUE(allEqual(c, kept, s.size, s.value)) << s.what << ": what was added";
        for (auto& v : c) v = 7;
        size = s.size;
    }
}

TEST(RecordChannel, KeepsItsContentsWhenTheStorageMoves) {
    RecordChannel c;
    c.resize(100);
    std::iota(c.begin(), c.end(), 1);
    const int32_t* before = c.data();
    c.resize(100000);
    EXPECT_NE(c.data(), before);  // a new block, the old entries carried over
    for (int32_t i = 0; i < 100; ++i) EXPECT_EQ(c[static_cast<size_t>(i)], i + 1);
    EXPECT_TRUE(allEqual(c, 100, 100000, 0));
    // Growing a little at a time moves the storage now and then, not every time.
    int moves = 0;
    const int32_t* at = c.data();
    for (size_t n = 100001; n < 400000; n += 1000) {
        c.resize(n);
        if (c.data() != at) ++moves;
        at = c.data();
    }
    EXPECT_LE(moves, 3);
}

}  // namespace
