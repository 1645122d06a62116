#pragma once
// The ten sound players are one class told apart by a slot 0..9; this table holds what the
// slot decides. Everything else about a player is the same for every slot.
#include <iterator>
#include <string>
#include <string_view>

#include "desktop/document/sound_slots.h"

struct SoundPlayerSlot {
    const char* playerClass;      // the player's class name
    const char* drawerClass;      // its drawer controller's class name
    std::string_view interface;   // the interface file that makes its window
    std::string* paths;           // its file list (kSoundPathEntries entries)
    const char* source;           // where its sources sit in the original layout
    const char* suffix;           // appended to its end-of-sound functions' names
    int openSoundWhileLoading;    // openSound while its interface file loads: the next slot
};

inline constexpr SoundPlayerSlot kSoundPlayerSlotTable[] = {
    {"AMSoundController", "AMDrawerSoundController", "AMDrawerSound", SendSoundstr,
     "AMDrawerSound/AMSoundController", "", 1},
    {"AMSoundControllerA", "AMDrawerSoundControllerA", "AMDrawerSoundA", SendSoundAstr,
     "AMDrawerSoundA/AMSoundControllerA", "A", 2},
    {"AMSoundControllerB", "AMDrawerSoundControllerB", "AMDrawerSoundB", SendSoundBstr,
     "AMDrawerSoundB/AMSoundControllerB", "B", 3},
    {"AMSoundControllerC", "AMDrawerSoundControllerC", "AMDrawerSoundC", SendSoundCstr,
     "AMDrawerSoundC/AMSoundControllerC", "C", 4},
    {"AMSoundControllerD", "AMDrawerSoundControllerD", "AMDrawerSoundD", SendSoundDstr,
     "AMDrawerSoundD/AMSoundControllerD", "D", 5},
    {"AMSoundControllerE", "AMDrawerSoundControllerE", "AMDrawerSoundE", SendSoundEstr,
     "AMDrawerSoundE/AMSoundControllerE", "E", 6},
    {"AMSoundControllerF", "AMDrawerSoundControllerF", "AMDrawerSoundF", SendSoundFstr,
     "AMDrawerSoundF/AMSoundControllerF", "F", 7},
    {"AMSoundControllerG", "AMDrawerSoundControllerG", "AMDrawerSoundG", SendSoundGstr,
     "AMDrawerSoundG/AMSoundControllerG", "G", 8},
    {"AMSoundControllerH", "AMDrawerSoundControllerH", "AMDrawerSoundH", SendSoundHstr,
     "AMDrawerSoundH/AMSoundControllerH", "H", 9},
    {"AMSoundControllerI", "AMDrawerSoundControllerI", "AMDrawerSoundI", SendSoundIstr,
     "AMDrawerSoundI/AMSoundControllerI", "I", 0},
};
static_assert(std::size(kSoundPlayerSlotTable) == kSoundPlayerSlots);

// The document's reopening loads the same interface files and stores the same lists.
constexpr bool slotTableMatchesTheDocument() {
    for (int k = 0; k < kSoundPlayerSlots; ++k) {
        const SoundPlayerSlot& s = kSoundPlayerSlotTable[k];
        if (s.interface != kSoundPlayerInterfaces[k] || s.paths != kSoundPathArrays[k].entries ||
            s.openSoundWhileLoading != (k + 1) % kSoundPlayerSlots)
            return false;
    }
    return true;
}
static_assert(slotTableMatchesTheDocument());
