// "Xelo4SoundBS" and "Xelo4SoundBSRows": texts and gates of the older group, the words it
// carries (and loses) of the sound brain-state table, and the exact round trip of the table
// through both.
#include <cmath>
#include <cstring>
#include <limits>
#include <set>

#include "desktop/brainstate/sound_states.h"
#include "desktop/speech/globals.h"
#include "tests/settings/settings_fixture.h"

namespace {

using settings::elementIndex;

class SoundBrainStateGroupTest : public SettingsTest {
  protected:
    void SetUp() override {
        SettingsTest::SetUp();
        clearTable();
    }
    void TearDown() override {
        clearTable();
        SettingsTest::TearDown();
    }
    static void clearTable() {
        for (auto& row : SoundSWX)
            for (auto& w : row) w.setBits(0);
        for (auto& row : WarningValueSoundBS)
            for (auto& v : row) v = 0.0f;
        TargetSoundCH = 0;
        setmaxSoundBScountSaveX = setcoherenceSoundSWoffsetSaveX = 0;
        setSoundBSMaxVsliderSaveX = 1;
        setSoundBSMaxFsliderSaveX = 0;
        setTotalCountNormalizeSoundSWX = 1;
        for (auto& v : popupVoiceSoundBS) v = 0;
    }
    // A distinct value in every word: ints 1000 + w, floats w / 64 (which "%f" keeps: the
    // older reader sums the digits in single precision, so only values below 16 come back).
    static void fillDistinct() {
        for (int w = 0; w < ssw::Words; ++w) {
            if (ssw::isIntWord(w % ssw::RowWords))
                soundSWWord(w).setI(1000 + w);
            else
                soundSWWord(w).setF(static_cast<float>(w) / 64.0f);
        }
    }
    static platform::PlistValue bothGroups() {
        platform::PlistValue::Dictionary d;
        d.emplace("Xelo4SoundBS", platform::PlistValue(encoded(settings::soundBrainStateGroup())));
        d.emplace("Xelo4SoundBSRows", platform::PlistValue(encoded(settings::soundBrainStateRowsGroup())));
        return platform::PlistValue(std::move(d));
    }
    static std::array<uint32_t, ssw::Words> words() {
        std::array<uint32_t, ssw::Words> out{};
        for (int w = 0; w < ssw::Words; ++w) out[static_cast<size_t>(w)] = soundSWWord(w).bits();
        return out;
    }
};

}  // namespace

TEST_F(SoundBrainStateGroupTest, TextsOfTheOlderGroup) {
    const settings::Group& g = settings::soundBrainStateGroup();
    TargetSoundCH = 4;
    WarningValueSoundBS[0][0] = 32.0f;
    const Array a = encoded(g);
    ASSERT_EQ(a.size(), 2736u);
    for (int slot = 0; slot < 8; ++slot) {
        EXPECT_EQ(text(a, elementIndex(0, 3, slot)), "38");
        EXPECT_EQ(text(a, elementIndex(1, 0, slot)), "TargetBrainCHX:");
        EXPECT_EQ(text(a, elementIndex(13, 0, slot)), "TargetSoundCHH:");
        EXPECT_EQ(text(a, elementIndex(13, 5, slot)), "4");
        EXPECT_EQ(text(a, elementIndex(18, 0, slot)), "setTotalCountNormalizeSoundSWX:");
        EXPECT_EQ(text(a, elementIndex(28, 0, slot)), "popupVoiceSoundBS0:");
        EXPECT_EQ(text(a, elementIndex(36, 0, slot)), "popupVoiceSoundBS8:");
        EXPECT_EQ(text(a, elementIndex(37, 0, slot)), "THX:");
        EXPECT_EQ(text(a, elementIndex(12, 0, slot)), "THX:");
        for (int record = 0; record < 9; ++record) {
            EXPECT_EQ(text(a, elementIndex(19, record, slot)), "SoundBS0MixerSpeechTextStr:");
            EXPECT_EQ(text(a, elementIndex(27, record, slot)), "SoundBS8MixerSpeechTextStr:");
        }
    }
    EXPECT_EQ(text(a, elementIndex(37, 1, 0)), "32.000000");
    EXPECT_EQ(text(a, elementIndex(5, 1, 0)), "0.000000");
}

TEST_F(SoundBrainStateGroupTest, OlderFilesRestoreWhatTheirVersionCarries) {
    TargetSoundCH = 4;
    setmaxSoundBScountSaveX = 11;
    setTotalCountNormalizeSoundSWX = 0;
    popupVoiceSoundBS[3] = 7;
    WarningValueSoundBS[2][5] = 12.0f;
    soundSWWord(90 + 26).setF(3.5f);  // PLX, record 2, slot 0
    const platform::PlistValue d = document("Xelo4SoundBS", encoded(settings::soundBrainStateGroup()));
    struct Case {
        int version;
        bool panel, voices;
    };
    for (Case c : {Case{40958, false, false}, Case{40959, true, false}, Case{40967, true, false},
                   Case{40968, true, true}}) {
        SCOPED_TRACE(c.version);
        clearTable();
        putXelo4SoundBS(d, c.version);
        EXPECT_EQ(TargetSoundCH.load(), 4);
        EXPECT_EQ(soundSWWord(116).f(), 3.5f);
        EXPECT_EQ(setmaxSoundBScountSaveX, c.panel ? 11 : 0);
        EXPECT_EQ(setTotalCountNormalizeSoundSWX.load(), c.panel ? 0 : 1);
        EXPECT_EQ(popupVoiceSoundBS[3].load(), c.voices ? 7 : 0);
        EXPECT_EQ(WarningValueSoundBS[2][5], c.voices ? 12.0f : 0.0f);
    }
}

TEST_F(SoundBrainStateGroupTest, AStoredOlderArrayReadsIntoTheSameWords) {
    // Elements as a program of version 40968 wrote them, and the word each lands in.
    struct Case {
        int row, record, slot;
        const char* text;
        int word;  // of the table as one run of 82-word rows
        bool isInt;
        double value;
    };
    const Case cases[] = {
        {3, 1, 0, "7", 2, true, 7},                     // BrainSWModeX of record 0
        {4, 2, 5, "2", 90 + 15, true, 2},               // BrainSWdisplayMode, record 1
        {5, 2, 3, "2.500000", 90 + 29, false, 2.5},     // PLX, record 1: row 1, word 37
        {8, 4, 0, "400.000000", 270 + 50, false, 400},  // FHX, record 3
        {12, 8, 7, "1.250000", 630 + 89, false, 1.25},  // THX, record 7: row 8, word 63
    };
    Array a = encoded(settings::soundBrainStateGroup());
    for (const Case& c : cases)
        a[static_cast<size_t>(elementIndex(c.row, c.record, c.slot))] =
            platform::PlistValue(std::string(c.text));
    putXelo4SoundBS(document("Xelo4SoundBS", a), 40968);
    for (const Case& c : cases) {
        BrainSWWord& w = soundSWWord(c.word);
        EXPECT_EQ(&w, &SoundSWX[c.word / 82][c.word % 82]);
        if (c.isInt)
            EXPECT_EQ(w.i(), static_cast<int>(c.value)) << c.word;
        else
            EXPECT_EQ(w.f(), static_cast<float>(c.value)) << c.word;
    }
}

TEST_F(SoundBrainStateGroupTest, BothGroupsCarryEveryWordExactly) {
    fillDistinct();
    // Values no "%f" text keeps.
    SoundSWX[0][ssw::PLX].setF(-0.0f);
    SoundSWX[3][ssw::PHX + 2].setF(std::numeric_limits<float>::infinity());
    SoundSWX[9][ssw::THX + 7].setF(std::numeric_limits<float>::denorm_min());
    SoundSWX[5][ssw::FLX].setF(0.1f);
    SoundSWX[6][ssw::FHX].setF(123456.789f);
    SoundSWX[7][ssw::TargetBrainCHX].setI(std::numeric_limits<int>::min());
    SoundSWX[8][ssw::BrainSWModeX].setI(std::numeric_limits<int>::max());
    const auto before = words();
    const platform::PlistValue d = bothGroups();
    clearTable();
    putXelo4SoundBS(d, kCurrentVersion);
    putXelo4SoundBSRows(d, kCurrentVersion);
    EXPECT_EQ(words(), before);
    ASSERT_EQ(encoded(settings::soundBrainStateRowsGroup()).size(), 830u);
}

TEST_F(SoundBrainStateGroupTest, WithoutTheRowsGroupExactlyTheUncarriedWordsDiffer) {
    fillDistinct();
    const auto before = words();
    const platform::PlistValue d = bothGroups();
    // The words the older group reads back, and of them those under a "%f" row.
    std::set<int> carried, asReal;
    for (int m = 0; m < 8; ++m) {
        for (int off = 0; off < 18; ++off) carried.insert(90 * m + off);
        for (int off = 26; off < 90; ++off) {
            carried.insert(90 * m + off);
            asReal.insert(90 * m + off);
        }
    }
    clearTable();
    putXelo4SoundBS(d, kCurrentVersion);  // a reader that knows only the older group
    for (int w = 0; w < ssw::Words; ++w) {
        const bool intWord = ssw::isIntWord(w % ssw::RowWords);
        const bool kept = carried.count(w) && !(intWord && asReal.count(w));
        EXPECT_EQ(soundSWWord(w).bits() == before[static_cast<size_t>(w)], kept) << w;
    }
    EXPECT_EQ(soundSWWord(18).bits(), 0u);       // row 0's first PLX is one of them
    EXPECT_EQ(soundSWWord(82 + 26).bits(), 0u);  // row 1's first PHX: run word 108 = 90 + 18
}
