#include "desktop/document/sound_slots.h"

int setSelectSoundNumberA[kSoundSlotEntries] = {}, setRerizEreriNumberA[kSoundSlotEntries] = {},
    setSoundPFCNumberA[kSoundSlotEntries] = {}, setVolumeBrainNumberA[kSoundSlotEntries] = {},
    setVolumePFCNumberA[kSoundSlotEntries] = {}, setTimeBrainNumberA[kSoundSlotEntries] = {},
    setTimePFCNumberA[kSoundSlotEntries] = {}, setSpeedBrainNumberA[kSoundSlotEntries] = {},
    setSpeedPFCNumberA[kSoundSlotEntries] = {};
float VolumeSlider_valueA[kSoundSlotEntries] = {}, TimeSlider_valueA[kSoundSlotEntries] = {},
      SpeedSlider_valueA[kSoundSlotEntries] = {}, UseBSSlider_valueA[kSoundSlotEntries] = {},
      OnOffSWBSSlider_valueA[kSoundSlotEntries] = {}, UseFBSSlider_valueA[kSoundSlotEntries] = {},
      EyedeltaLSlider_valueA[kSoundSlotEntries] = {}, EyedeltaHSlider_valueA[kSoundSlotEntries] = {},
      ThetaLSlider_valueA[kSoundSlotEntries] = {}, ThetaHSlider_valueA[kSoundSlotEntries] = {},
      AlphaLSlider_valueA[kSoundSlotEntries] = {}, AlphaHSlider_valueA[kSoundSlotEntries] = {},
      BetaLSlider_valueA[kSoundSlotEntries] = {}, BetaHSlider_valueA[kSoundSlotEntries] = {};
int PlaymodeA[kSoundSlotEntries] = {}, RowsCountA[kSoundSlotEntries] = {}, UseBSONA[kSoundSlotEntries] = {},
    VolumeTimeSpeedControA[kSoundSlotEntries] = {}, SoundControlA[kSoundSlotEntries] = {},
    FrameControlA[kSoundSlotEntries] = {}, SpeedControlA[kSoundSlotEntries] = {};

std::string SendSoundstr[kSoundPathEntries], SendSoundAstr[kSoundPathEntries], SendSoundBstr[kSoundPathEntries],
    SendSoundCstr[kSoundPathEntries], SendSoundDstr[kSoundPathEntries], SendSoundEstr[kSoundPathEntries],
    SendSoundFstr[kSoundPathEntries], SendSoundGstr[kSoundPathEntries], SendSoundHstr[kSoundPathEntries],
    SendSoundIstr[kSoundPathEntries];

int firsttimeAMSoundController = 0;
int SoundOpenFromFile = 0;
int SoundWindowOpenNumer = 0;
