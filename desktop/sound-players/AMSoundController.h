#pragma once
// The sound players: ten file players that can be open at once, one class told apart by
// its slot (sound_player_slots.h). A player reads and writes only its own entry of every
// per-slot array and only its own file list (desktop/document/sound_slots.h). The shared
// slot-0 player has no window; the program uses it for the family operations only.
// Main thread only.
#include <string>

#include "desktop/document/sound_slots.h"
#include "desktop/sound-players/sound_player_slots.h"

class AMSoundController {
  public:
    explicit AMSoundController(int slot = 0);
    virtual ~AMSoundController() = default;
    AMSoundController(const AMSoundController&) = delete;
    AMSoundController& operator=(const AMSoundController&) = delete;

    // The shared slot-0 player, made on first use and kept for the life of the process.
    static AMSoundController& sharedAMSoundController();

    int slot() const { return slot_; }
    const SoundPlayerSlot& slotRow() const { return kSoundPlayerSlotTable[slot_]; }
    // This player's entry of a per-slot array, and its file list.
    template <class T>
    T& entry(T (&array)[kSoundSlotEntries]) const {
        return array[slot_];
    }
    std::string* paths() const { return slotRow().paths; }

    // The family reset: every reset array's eleven entries to their start values, every
    // entry of the ten file lists to one space. The block counters, openSound and the
    // arrays kept for the settings group only are left alone. Acts on process-wide values
    // only, so any player may run it.
    void initSoundNSStr();
    // The next player the media browser opens is slot 0's; open players stay as they are.
    void ResetSoundBankIndex();

    // A new string holding the whole text (the document's copy; null gives "").
    static std::string outputCFStringFromC(const char* text);
    // The number as "%d".
    static std::string outputCFStringFromInt(int value);

  private:
    int slot_;
};

// The players of slots 1..9 under their own names: the same player with its slot fixed,
// each class with its own shared instance.
template <int Slot>
class AMSoundControllerOfSlot : public AMSoundController {
    static_assert(Slot > 0 && Slot < kSoundPlayerSlots);

  public:
    AMSoundControllerOfSlot() : AMSoundController(Slot) {}
    static AMSoundControllerOfSlot& shared() {
        static AMSoundControllerOfSlot player;
        return player;
    }
};
using AMSoundControllerA = AMSoundControllerOfSlot<1>;
using AMSoundControllerB = AMSoundControllerOfSlot<2>;
using AMSoundControllerC = AMSoundControllerOfSlot<3>;
using AMSoundControllerD = AMSoundControllerOfSlot<4>;
using AMSoundControllerE = AMSoundControllerOfSlot<5>;
using AMSoundControllerF = AMSoundControllerOfSlot<6>;
using AMSoundControllerG = AMSoundControllerOfSlot<7>;
using AMSoundControllerH = AMSoundControllerOfSlot<8>;
using AMSoundControllerI = AMSoundControllerOfSlot<9>;
inline AMSoundControllerA& sharedAMSoundControllerA() { return AMSoundControllerA::shared(); }
inline AMSoundControllerB& sharedAMSoundControllerB() { return AMSoundControllerB::shared(); }
inline AMSoundControllerC& sharedAMSoundControllerC() { return AMSoundControllerC::shared(); }
inline AMSoundControllerD& sharedAMSoundControllerD() { return AMSoundControllerD::shared(); }
inline AMSoundControllerE& sharedAMSoundControllerE() { return AMSoundControllerE::shared(); }
inline AMSoundControllerF& sharedAMSoundControllerF() { return AMSoundControllerF::shared(); }
inline AMSoundControllerG& sharedAMSoundControllerG() { return AMSoundControllerG::shared(); }
inline AMSoundControllerH& sharedAMSoundControllerH() { return AMSoundControllerH::shared(); }
inline AMSoundControllerI& sharedAMSoundControllerI() { return AMSoundControllerI::shared(); }

// Fills the document's hook: a write of "Xelo4Sound" before the family had a state in this
// run resets it through the shared player first.
void installSoundPlayers();
