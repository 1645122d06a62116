// The player family: one class with its slot fixed by the thin names, and the family
// reset.
#include <set>

#include "tests/sound-players/family_fixture.h"

namespace {

struct NamedSlot {
    AMSoundController& shared;
    int slot;
};

}  // namespace

TEST_F(SoundFamilyTest, EveryNamedClassIsTheOnePlayerWithItsSlotFixed) {
    const NamedSlot named[] = {
        {AMSoundController::sharedAMSoundController(), 0}, {sharedAMSoundControllerA(), 1},
        {sharedAMSoundControllerB(), 2}, {sharedAMSoundControllerC(), 3}, {sharedAMSoundControllerD(), 4},
        {sharedAMSoundControllerE(), 5}, {sharedAMSoundControllerF(), 6}, {sharedAMSoundControllerG(), 7},
        {sharedAMSoundControllerH(), 8}, {sharedAMSoundControllerI(), 9},
    };
    std::set<const AMSoundController*> distinct;
    for (const NamedSlot& n : named) {
        SCOPED_TRACE(n.slot);
        EXPECT_EQ(n.shared.slot(), n.slot);
        distinct.insert(&n.shared);
        const SoundPlayerSlot& row = n.shared.slotRow();
        const std::string suffix = row.suffix;
        EXPECT_EQ(row.playerClass, "AMSoundController" + suffix);
        EXPECT_EQ(row.drawerClass, "AMDrawerSoundController" + suffix);
        EXPECT_EQ(row.interface, "AMDrawerSound" + suffix);
        EXPECT_EQ(row.source, std::string(row.interface) + "/" + row.playerClass);
        EXPECT_EQ(std::string(kSoundPathArrays[n.slot].label), "SendSound" + suffix + "str:");
        // A player's entries and file list are its slot's.
        EXPECT_EQ(&n.shared.entry(RowsCountA), &RowsCountA[n.slot]);
        EXPECT_EQ(n.shared.paths(), kSoundPathArrays[n.slot].entries);
    }
    EXPECT_EQ(distinct.size(), 10u);
    AMSoundControllerC another;
    EXPECT_EQ(another.slot(), 3);
    EXPECT_NE(&another, &sharedAMSoundControllerC());
}

TEST_F(SoundFamilyTest, ResetGivesEveryEntryItsStartValueAndLeavesTheRestAlone) {
    // Any player runs it alike.
    sharedAMSoundControllerE().initSoundNSStr();
    for (size_t r = 0; r < std::size(kSoundSlotArrays); ++r) {
        const SoundSlotArray& a = kSoundSlotArrays[r];
        SCOPED_TRACE(a.label);
        for (int e = 0; e < kSoundSlotEntries; ++e) {  // the spare entry 10 too
            const float now = a.ints ? static_cast<float>(a.ints[e]) : a.reals[e];
            if (a.reset)
                EXPECT_EQ(now, *a.reset) << "entry " << e;
            else  // kept for the settings group only: untouched
                EXPECT_EQ(now, a.ints ? static_cast<float>(valueOf(static_cast<int>(r), e, 1))
                                      : realOf(static_cast<int>(r), e, 1));
        }
    }
    int spaces = 0;
    for (const SoundPathArray& list : kSoundPathArrays)
        for (int i = 0; i < kSoundPathEntries; ++i) spaces += list.entries[i] == " ";
    EXPECT_EQ(spaces, 1280);
    EXPECT_EQ(SoundBlockX, 5);
    EXPECT_EQ(PlaySoundBlockX, 3);
    EXPECT_EQ(openSound, 7);
    EXPECT_EQ(SoundWindowOpenNumer, 3);
    EXPECT_EQ(firsttimeAMSoundController, 0);
}

TEST_F(SoundFamilyTest, ResetValuesFollowTheBandOrderAndTheSwitches) {
    AMSoundController::sharedAMSoundController().initSoundNSStr();
    // The eight band rows play rows 0..7 of the block; the sliders and the play mode start
    // where a new player shows them.
    const float* bands[] = {EyedeltaLSlider_valueA, EyedeltaHSlider_valueA, ThetaLSlider_valueA,
                            ThetaHSlider_valueA,    AlphaLSlider_valueA,    AlphaHSlider_valueA,
                            BetaLSlider_valueA,     BetaHSlider_valueA};
    for (int b = 0; b < 8; ++b) EXPECT_EQ(bands[b][10], static_cast<float>(b));
    EXPECT_EQ(VolumeSlider_valueA[4], 2.0f);
    EXPECT_EQ(TimeSlider_valueA[4], 2.0f);
    EXPECT_EQ(SpeedSlider_valueA[4], 32.0f);
    EXPECT_EQ(PlaymodeA[0], 1);
    EXPECT_EQ(SoundControlA[9], 0);
    EXPECT_EQ(RowsCountA[10], 0);
}

TEST_F(SoundFamilyTest, ResetSoundBankIndexMakesSlotZeroNextAndTheHooksReachTheFamily) {
    AMSoundController::sharedAMSoundController().ResetSoundBankIndex();
    EXPECT_EQ(openSound, 0);
    EXPECT_EQ(SoundWindowOpenNumer, 3);
    documentHooks().initSoundNSStr();
    EXPECT_EQ(SendSoundIstr[127], " ");
}

TEST_F(SoundFamilyTest, StringsAreCopiedWhole) {
    const std::string longPath = "/" + std::string(700, 'p') + "/x.aiff";
    EXPECT_EQ(AMSoundController::outputCFStringFromC(longPath.c_str()), longPath);
    EXPECT_EQ(AMSoundController::outputCFStringFromC(nullptr), "");
    EXPECT_EQ(AMSoundController::outputCFStringFromInt(-42), "-42");
}
