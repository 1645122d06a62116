#pragma once
// The drawer controllers of the sound-player windows, one class a slot: the four-drawer
// controller with the sound players' row (left drawer 100 x 100 to 400 x 400, the other
// drawers never made). The player's interface makes one beside each player.
#include "desktop/display-kit/drawer_controller.h"
#include "desktop/sound-players/sound_player_slots.h"

class AMDrawerSoundController : public FourDrawerController {
  public:
    AMDrawerSoundController() : FourDrawerController(kDrawerControllers[kSoundPlayerDrawerRow]) {}
    // The slot whose class this is (slot 0 here).
    virtual int slot() const { return 0; }
    void timerUpdate() {}
};

template <int Slot>
class AMDrawerSoundControllerOfSlot : public AMDrawerSoundController {
    static_assert(Slot > 0 && Slot < kSoundPlayerSlots);

  public:
    int slot() const override { return Slot; }
};
using AMDrawerSoundControllerA = AMDrawerSoundControllerOfSlot<1>;
using AMDrawerSoundControllerB = AMDrawerSoundControllerOfSlot<2>;
using AMDrawerSoundControllerC = AMDrawerSoundControllerOfSlot<3>;
using AMDrawerSoundControllerD = AMDrawerSoundControllerOfSlot<4>;
using AMDrawerSoundControllerE = AMDrawerSoundControllerOfSlot<5>;
using AMDrawerSoundControllerF = AMDrawerSoundControllerOfSlot<6>;
using AMDrawerSoundControllerG = AMDrawerSoundControllerOfSlot<7>;
using AMDrawerSoundControllerH = AMDrawerSoundControllerOfSlot<8>;
using AMDrawerSoundControllerI = AMDrawerSoundControllerOfSlot<9>;
