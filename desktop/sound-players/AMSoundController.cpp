#include "desktop/sound-players/AMSoundController.h"

#include "desktop/document/document.h"
#include "desktop/document/globals.h"
#include "desktop/document/hooks.h"

AMSoundController& AMSoundController::sharedAMSoundController() {
    static AMSoundController player;
    return player;
}

void AMSoundController::initSoundNSStr() {
    for (const SoundSlotArray& array : kSoundSlotArrays) {
        if (!array.reset) continue;
        for (int e = 0; e < kSoundSlotEntries; ++e) {
            if (array.ints)
                array.ints[e] = static_cast<int>(*array.reset);
            else
                array.reals[e] = *array.reset;
        }
    }
    for (int i = 0; i < kSoundPathEntries; ++i)
        for (const SoundPathArray& list : kSoundPathArrays) list.entries[i] = outputCFStringFromC(" ");
}

void AMSoundController::ResetSoundBankIndex() { openSound = 0; }

std::string AMSoundController::outputCFStringFromC(const char* text) {
    return Xelo4DrawDocument::outputCFStringFromC(text);
}

std::string AMSoundController::outputCFStringFromInt(int value) { return std::to_string(value); }

void installSoundPlayers() {
    registerSoundPlayerInterfaces();
    documentHooks().initSoundNSStr = [] { AMSoundController::sharedAMSoundController().initSoundNSStr(); };
}
