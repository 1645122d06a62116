#pragma once
// The sound players' stored state for tests: every per-slot array, file list and family
// scalar set to values no reset or start gives, the trace lines captured, and everything
// back to the program's start state afterwards.
#include <gtest/gtest.h>

#include <string>

#include "desktop/document/globals.h"
#include "desktop/document/hooks.h"
#include "desktop/document/sound_slots.h"
#include "desktop/settings/settings_group.h"
#include "desktop/sound-players/AMSoundController.h"

class SoundFamilyTest : public ::testing::Test {
  protected:
    void SetUp() override {
        traces().clear();
        settings::setTraceSink([](const std::string& t) { traces() += t; });
        installSoundPlayers();
        scramble();
    }
    void TearDown() override {
        settings::setTraceSink(nullptr);
        resetDocumentHooks();
        for (const SoundSlotArray& a : kSoundSlotArrays)
            for (int e = 0; e < kSoundSlotEntries; ++e) a.ints ? void(a.ints[e] = 0) : void(a.reals[e] = 0);
        for (const SoundPathArray& list : kSoundPathArrays)
            for (int i = 0; i < kSoundPathEntries; ++i) list.entries[i].clear();
        firsttimeAMSoundController = SoundOpenFromFile = SoundWindowOpenNumer = openSound = 0;
        SoundBlockX = PlaySoundBlockX = 1;
        setSoundSetupSaveX = 0;
    }

    // A value for entry e of array r that differs between arrays, entries and seeds, and
    // from every start value.
    static int valueOf(int r, int e, int seed) { return 100 * seed + 13 * r + e + 9; }
    // The same for a real array, small enough to survive "%f" and srtToFloat exactly.
    static float realOf(int r, int e, int seed) { return static_cast<float>(valueOf(r, e, seed) % 16) + 0.5f; }
    static std::string pathOf(int slot, int i, int seed) {
        return "/s" + std::to_string(seed) + "/slot" + std::to_string(slot) + "/" + std::to_string(i) + ".wav";
    }
    static void scramble(int seed = 1) {
        for (size_t r = 0; r < std::size(kSoundSlotArrays); ++r) {
            const SoundSlotArray& a = kSoundSlotArrays[r];
            for (int e = 0; e < kSoundSlotEntries; ++e) {
                const int v = valueOf(static_cast<int>(r), e, seed);
                if (a.ints)
                    a.ints[e] = v;
                else
                    a.reals[e] = realOf(static_cast<int>(r), e, seed);
            }
        }
        for (int k = 0; k < kSoundPlayerSlots; ++k)
            for (int i = 0; i < kSoundPathEntries; ++i) kSoundPathArrays[k].entries[i] = pathOf(k, i, seed);
        SoundBlockX = 4 + seed;
        PlaySoundBlockX = 2 + seed;
        openSound = 7;
        SoundWindowOpenNumer = 3;
    }

    static std::string& traces() {
        static std::string text;
        return text;
    }
};
