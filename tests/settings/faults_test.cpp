// Short, absent and malformed groups.
#include "desktop/midi/globals.h"
#include "desktop/output/globals.h"
#include "tests/settings/settings_fixture.h"

using namespace settings;

TEST_F(SettingsTest, AnAbsentGroupHasNoRows) {
    for (const Group* g : allGroups()) {
        SCOPED_TRACE(g->key);
        fill(*g, 5);
        Array before = encoded(*g);
        platform::PlistValue empty{platform::PlistValue::Dictionary{}};
        auto result = decodeGroup(*g, empty, kCurrentVersion);
        EXPECT_EQ(result.count, 0);
        EXPECT_EQ(result.rowsApplied, 0);
        EXPECT_EQ(difference(encoded(*g), before), "");
        // A key holding no array, or an array whose count is no text, is the same.
        decodeGroup(*g, document(g->key, Array{platform::PlistValue(Array{})}), kCurrentVersion);
        platform::PlistValue::Dictionary notArray{{g->key, platform::PlistValue("49")}};
        decodeGroup(*g, platform::PlistValue(notArray), kCurrentVersion);
        EXPECT_EQ(difference(encoded(*g), before), "");
    }
}

TEST_F(SettingsTest, AShortArrayIsNeverReadPastItsEnd) {
    for (const Group* g : allGroups()) {
        SCOPED_TRACE(g->key);
        fill(*g, 1);
        Array full = encoded(*g);
        fill(*g, 2);
        Array other = encoded(*g);
        // Cut the array inside the elements row 2 reads (labelled rows read setups 1 and up,
        // the scalars of the unlabelled groups setup 0 only).
        Array cut(full.begin(), full.begin() + 2 * g->setups + (g->labelled ? g->setups / 2 : 0));
        auto result = decodeGroup(*g, document(g->key, cut), kCurrentVersion);
        EXPECT_TRUE(result.truncated);
        EXPECT_EQ(result.rowsApplied, 2);
        Array now = encoded(*g);
        // Row 1 applied, row 2 and every later row untouched.
        for (int s = 0; s < g->setups; ++s) {
            EXPECT_EQ(text(now, g->setups + s), text(full, g->setups + s));
            EXPECT_EQ(text(now, 2 * g->setups + s), text(other, 2 * g->setups + s));
        }
        EXPECT_EQ(difference(Array(now.begin() + 3 * g->setups, now.end()),
                             Array(other.begin() + 3 * g->setups, other.end())),
                  "");
    }
}

TEST_F(SettingsTest, AnElementThatIsNoTextEndsTheGroup) {
    Array a = encoded(publishGroup());
    PublishAllX = 1;
    LRVX = 1;
    a[1 * 12] = platform::PlistValue("0");
    a[2 * 12] = platform::PlistValue(Array{});
    auto r = decodeGroup(publishGroup(), document("Xelo4Publish", a), 0);
    EXPECT_TRUE(r.truncated);
    EXPECT_EQ(PublishAllX, 0);
    EXPECT_EQ(LRVX, 1);
}

TEST_F(SettingsTest, CountsAboveAndBelowTheKnownRows) {
    Array a = encoded(outputPortGroup());
    for (int c = 0; c < 12; ++c) a[static_cast<size_t>(c)] = platform::PlistValue("95");
    for (int i = 0; i < 6 * 12; ++i) a.emplace_back("junk");
    auto r = decodeGroup(outputPortGroup(), document("Xelo4OutputPort", a), kCurrentVersion);
    EXPECT_EQ(r.count, 95);
    EXPECT_EQ(r.rowsApplied, 89);
    EXPECT_FALSE(r.truncated);

    // A count of 25 leaves LRV2X, LRF2X and BS0X as they were.
    Array p = encoded(publishGroup());
    p[25 * 12] = platform::PlistValue("1");
    p[0] = platform::PlistValue("25");
    LRV2X = 0;
    decodeGroup(publishGroup(), document("Xelo4Publish", p), kCurrentVersion);
    EXPECT_EQ(LRV2X, 0);

    // Element 0 "0": no row, no row trace line.
    traces();
    p[0] = platform::PlistValue("0");
    decodeGroup(publishGroup(), document("Xelo4Publish", p), kCurrentVersion);
    EXPECT_EQ(traces(), "putXelo4Publish totalNumberOfInfoX=0\n");
}

// Any number a file may hold in any row decodes without an overflow (the sanitizers stop
// the test on one): the largest and smallest ints, and reals far out of range.
TEST_F(SettingsTest, ExtremeNumbersInEveryRowDecodeWithoutOverflow) {
    for (const char* extreme : {"2147483647", "-2147483648", "99999999999", "1e39", "-1e39", "nan"}) {
        for (const Group* g : allGroups()) {
            SCOPED_TRACE(std::string(g->key) + " " + extreme);
            Array elements = encoded(*g);
            for (size_t i = 1; i < elements.size(); ++i) elements[i] = platform::PlistValue(extreme);
            auto result = decodeGroup(*g, document(g->key, elements), kCurrentVersion);
            EXPECT_EQ(result.count, static_cast<int>(g->rows.size()));
        }
    }
}
