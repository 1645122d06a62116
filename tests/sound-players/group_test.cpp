// "Xelo4Sound": its stored form against a reference kept beside this file (on a mismatch
// the actual array is kept in the test's output folder as .actual; XELO_UPDATE_REFERENCES=1
// rewrites it), round trips through a document's text, older and shorter groups, and the writers'
// first-time reset.
#include <filesystem>

#include "desktop/document/settings_groups.h"
#include "desktop/settings/groups.h"
#include "desktop/settings/sound_group.h"
#include "platform/foundation/plist.h"
#include "tests/sound-players/family_fixture.h"
#include "tests/support/reference_files.h"

namespace {

using Array = platform::PlistValue::Array;
constexpr int kVersion = 50115;

const settings::Group& group() { return settings::soundPlayerGroup(); }

platform::PlistValue document(Array elements) {
    platform::PlistValue::Dictionary d;
    d.emplace("Xelo4Sound", platform::PlistValue(std::move(elements)));
    return platform::PlistValue(std::move(d));
}

// The first element where two arrays differ ("" when they are equal).
std::string difference(const Array& a, const Array& b) {
    if (a.size() != b.size()) return "sizes " + std::to_string(a.size()) + " and " + std::to_string(b.size());
    for (size_t i = 0; i < a.size(); ++i)
        if (!(a[i] == b[i]))
            return "element " + std::to_string(i) + ": " + (a[i].string() ? *a[i].string() : "(no text)") + " / " +
                   (b[i].string() ? *b[i].string() : "(no text)");
    return "";
}

std::string lines(const Array& a) {
    std::string out;
    for (const auto& e : a) out += (e.string() ? *e.string() : std::string("(no text)")) + "\n";
    return out;
}

// A reset family with a player of slot 2 holding three files, a few controls changed, a
// carried value, a negative popup index, the spare entry and the block counters.
void knownState() {
    AMSoundController::sharedAMSoundController().initSoundNSStr();
    RowsCountA[2] = 3;
    for (int i = 0; i < 3; ++i) SendSoundBstr[i] = "/Sounds/rain/" + std::to_string(i) + ".aiff";
    setSelectSoundNumberA[2] = 2;
    VolumeSlider_valueA[2] = 0.1f;
    UseBSSlider_valueA[1] = 1.5f;
    setRerizEreriNumberA[5] = -3;
    SpeedControlA[10] = 1;
    SoundControlA[0] = 1;
    SoundBlockX = 3;
    PlaySoundBlockX = 2;
}

}  // namespace

TEST_F(SoundFamilyTest, GroupMatchesItsStoredReference) {
    knownState();
    const Array a = settings::encodeGroup(group());
    ASSERT_EQ(a.size(), 1666u);
    for (size_t i = 0; i < 12; ++i) EXPECT_EQ(*a[i].string(), "43");
    // Each row's run starts with its label: 12 elements a row up to row 31, 129 for the file
    // lists, 2 for the block counters.
    for (int r = 1; r <= 30; ++r) EXPECT_EQ(*a[static_cast<size_t>(12 * r)].string(), kSoundSlotArrays[r - 1].label);
    for (int k = 0; k < 10; ++k) EXPECT_EQ(*a[static_cast<size_t>(372 + 129 * k)].string(), kSoundPathArrays[k].label);
    EXPECT_EQ(*a[12 * 28].string(), "THSoundControlAX:");
    EXPECT_EQ(*a[12 * 28 + 1].string(), "1");
    EXPECT_EQ(*a[1662].string(), "SoundBlockX:");
    EXPECT_EQ(*a[1663].string(), "3");
    EXPECT_EQ(*a[1664].string(), "PlaySoundBlockX:");
    EXPECT_EQ(*a[1665].string(), "2");
    EXPECT_EQ(*a[12 * 10 + 3].string(), "0.100000");   // slot 2's volume slider
    EXPECT_EQ(*a[12 * 12 + 11].string(), "32.000000");  // the spare entry of the speed slider
    EXPECT_EQ(*a[12 * 30 + 11].string(), "1");          // and of the speed switch
    EXPECT_EQ(*a[372 + 129 * 2 + 3].string(), "/Sounds/rain/2.aiff");
    EXPECT_EQ(*a[372 + 129 * 2 + 4].string(), " ");

    expectMatchesReference(std::filesystem::path(XELO_SOURCE_DIR) / "tests/sound-players/xelo4sound-reference.txt",
                           lines(a), "the group");
}

TEST_F(SoundFamilyTest, EverySlotAndPathRoundTripsThroughADocumentsText) {
    SendSoundAstr[5] = "/" + std::string(700, 'p') + "/long.wav";  // longer than any fixed buffer
    SendSoundCstr[0] = "/Sounds/a \"quoted\" \\ name.wav";
    SendSoundDstr[1] = "/Musik/Grüße/µ-Ton.wav";
    SendSoundIstr[127] = "";
    const Array first = settings::encodeGroup(group());
    const auto text = platform::writePlist(document(first));
    const auto parsed = platform::parsePlist(text);
    ASSERT_TRUE(parsed);
    scramble(2);
    traces().clear();
    putXelo4Sound(*parsed, kVersion);
    EXPECT_EQ(difference(settings::encodeGroup(group()), first), "");
    EXPECT_EQ(SendSoundAstr[5].size(), 710u);
    EXPECT_EQ(SendSoundDstr[1], "/Musik/Grüße/µ-Ton.wav");
    EXPECT_EQ(RowsCountA[10], valueOf(24, 10, 1));
    EXPECT_EQ(traces(),
              "totalNumberOfInfoX putXelo4Sound=43\ntotalNumberOfInfoX=43\nsetSelectSoundNumberA=" +
                  std::to_string(valueOf(0, 10, 1)) + "\nSoundBlockX=5\nPlaySoundBlockX=3\n");
}

TEST_F(SoundFamilyTest, AnOlderGroupOfThirtyOneRowsKeepsTheListsAndBlockCounters) {
    Array older = settings::encodeGroup(group());
    older.resize(31 * 12);
    for (size_t i = 0; i < 12; ++i) older[i] = platform::PlistValue("31");
    scramble(2);
    putXelo4Sound(document(older), kVersion);
    EXPECT_EQ(setSelectSoundNumberA[3], valueOf(0, 3, 1));
    EXPECT_EQ(SpeedControlA[10], valueOf(29, 10, 1));
    EXPECT_EQ(SendSoundstr[0], pathOf(0, 0, 2));
    EXPECT_EQ(SendSoundIstr[127], pathOf(9, 127, 2));
    EXPECT_EQ(SoundBlockX, 6);
    EXPECT_EQ(PlaySoundBlockX, 4);
}

TEST_F(SoundFamilyTest, AWriteBeforeAnyPlayerStoresTheResetFamilyOnce) {
    clearSettingsGroups();
    settings::registerSettingsGroups();
    setSoundSetupSaveX = 1;
    const std::string_view order[] = {"Xelo4Sound"};
    platform::PlistValue::Dictionary out;
    writeSettingsGroups(out, order);
    EXPECT_EQ(firsttimeAMSoundController, 1);
    ASSERT_TRUE(out.count("Xelo4Sound"));
    const Array& stored = *out.at("Xelo4Sound").array();
    ASSERT_EQ(stored.size(), 1666u);
    EXPECT_EQ(*stored[12 * 24 + 1].string(), "1");          // the play mode's start value
    EXPECT_EQ(*stored[12 * 25 + 1].string(), "0");          // no files
    EXPECT_EQ(*stored[12 * 13 + 1].string(), settings::realText(realOf(12, 0, 1)));  // carried
    EXPECT_EQ(*stored[372 + 129 * 9 + 128].string(), " ");
    EXPECT_EQ(*stored[1663].string(), "5");                  // the block counters stay

    // The flag is up: the next write stores the family as it stands.
    scramble(3);
    writeSettingsGroups(out, order);
    EXPECT_EQ(*out.at("Xelo4Sound").array()->at(372 + 1).string(), pathOf(0, 0, 3));
    clearSettingsGroups();
}
