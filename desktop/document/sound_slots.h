#pragma once
// The sound players' stored state: the per-slot settings arrays and file lists that outlive
// the players' windows and travel with brain notes and preference files ("Xelo4Sound"),
// and the family's scalars. Entry k of every per-slot array belongs to the player of slot k
// (0..9); entry 10 belongs to no player but is reset and stored like the others.
// Main thread only.
//
// Sections: [slots] [per-slot arrays] [file lists] [family scalars]
#include <optional>
#include <string>
#include <string_view>

// [slots] --------------------------------------------------------------------------------
constexpr int kSoundPlayerSlots = 10;
constexpr int kSoundSlotEntries = kSoundPlayerSlots + 1;  // with the spare entry 10
constexpr int kSoundPathEntries = 128;

// The players' interface files by slot, as the document's reopening loads them.
inline constexpr std::string_view kSoundPlayerInterfaces[kSoundPlayerSlots] = {
    "AMDrawerSound",  "AMDrawerSoundA", "AMDrawerSoundB", "AMDrawerSoundC", "AMDrawerSoundD",
    "AMDrawerSoundE", "AMDrawerSoundF", "AMDrawerSoundG", "AMDrawerSoundH", "AMDrawerSoundI"};

// [per-slot arrays] ----------------------------------------------------------------------
// Popup indexes: selection mode, then the brain source and state of the sound choice, the
// volume, the time control and the speed.
extern int setSelectSoundNumberA[kSoundSlotEntries], setRerizEreriNumberA[kSoundSlotEntries],
    setSoundPFCNumberA[kSoundSlotEntries], setVolumeBrainNumberA[kSoundSlotEntries],
    setVolumePFCNumberA[kSoundSlotEntries], setTimeBrainNumberA[kSoundSlotEntries],
    setTimePFCNumberA[kSoundSlotEntries], setSpeedBrainNumberA[kSoundSlotEntries],
    setSpeedPFCNumberA[kSoundSlotEntries];
// Sliders: volume gain, time (carried only), speed offset, three carried only, and the
// list row each rhythm band plays (Eye, Delta, Theta, Alpha, SMR, mid Beta, Beta, Gamma).
extern float VolumeSlider_valueA[kSoundSlotEntries], TimeSlider_valueA[kSoundSlotEntries],
    SpeedSlider_valueA[kSoundSlotEntries], UseBSSlider_valueA[kSoundSlotEntries],
    OnOffSWBSSlider_valueA[kSoundSlotEntries], UseFBSSlider_valueA[kSoundSlotEntries],
    EyedeltaLSlider_valueA[kSoundSlotEntries], EyedeltaHSlider_valueA[kSoundSlotEntries],
    ThetaLSlider_valueA[kSoundSlotEntries], ThetaHSlider_valueA[kSoundSlotEntries],
    AlphaLSlider_valueA[kSoundSlotEntries], AlphaHSlider_valueA[kSoundSlotEntries],
    BetaLSlider_valueA[kSoundSlotEntries], BetaHSlider_valueA[kSoundSlotEntries];
// Play-mode tag, files in the list, the brain-rhythm switch, a carried value, the volume
// control switch, a carried value and the speed control switch.
extern int PlaymodeA[kSoundSlotEntries], RowsCountA[kSoundSlotEntries], UseBSONA[kSoundSlotEntries],
    VolumeTimeSpeedControA[kSoundSlotEntries], SoundControlA[kSoundSlotEntries],
    FrameControlA[kSoundSlotEntries], SpeedControlA[kSoundSlotEntries];

// The thirty arrays in their order in "Xelo4Sound" (rows 1..30), each with its row label
// and the value the family reset gives all its entries (none: the reset leaves it alone).
struct SoundSlotArray {
    const char* label;
    int* ints;     // an integer array, or
    float* reals;  // a real one
    std::optional<float> reset;
    // The kind is kept apart from the pointers: with GCC's -fsanitize=null a comparison of a
    // global's address with nullptr is no longer a constant expression.
    bool integer;
    constexpr SoundSlotArray(const char* l, int* i, std::nullptr_t, std::optional<float> r)
        : label(l), ints(i), reals(nullptr), reset(r), integer(true) {}
    constexpr SoundSlotArray(const char* l, std::nullptr_t, float* f, std::optional<float> r)
        : label(l), ints(nullptr), reals(f), reset(r), integer(false) {}
    constexpr bool isInt() const { return integer; }
};
inline constexpr SoundSlotArray kSoundSlotArrays[] = {
    {"setSelectSoundNumberA:", setSelectSoundNumberA, nullptr, 0},
    {"setRerizEreriNumberA:", setRerizEreriNumberA, nullptr, 0},
    {"setSoundPFCNumberA:", setSoundPFCNumberA, nullptr, 0},
    {"setVolumeBrainNumberA:", setVolumeBrainNumberA, nullptr, 0},
    {"setVolumePFCNumberA:", setVolumePFCNumberA, nullptr, 0},
    {"setTimeBrainNumberA:", setTimeBrainNumberA, nullptr, 0},
    {"setTimePFCNumberA:", setTimePFCNumberA, nullptr, 0},
    {"setSpeedBrainNumberA:", setSpeedBrainNumberA, nullptr, 0},
    {"setSpeedPFCNumberA:", setSpeedPFCNumberA, nullptr, 0},
    {"VolumeSlider_valueA:", nullptr, VolumeSlider_valueA, 2.0f},
    {"TimeSlider_valueA:", nullptr, TimeSlider_valueA, 2.0f},
    {"SpeedSlider_valueA:", nullptr, SpeedSlider_valueA, 32.0f},
    {"UseBSSlider_valueA:", nullptr, UseBSSlider_valueA, std::nullopt},
    {"OnOffSWBSSlider_valueA:", nullptr, OnOffSWBSSlider_valueA, std::nullopt},
    {"UseFBSSlider_valueA:", nullptr, UseFBSSlider_valueA, std::nullopt},
    {"EyedeltaLSlider_valueA:", nullptr, EyedeltaLSlider_valueA, 0.0f},
    {"EyedeltaHSlider_valueA:", nullptr, EyedeltaHSlider_valueA, 1.0f},
    {"ThetaLSlider_valueA:", nullptr, ThetaLSlider_valueA, 2.0f},
    {"ThetaHSlider_valueA:", nullptr, ThetaHSlider_valueA, 3.0f},
    {"AlphaLSlider_valueA:", nullptr, AlphaLSlider_valueA, 4.0f},
    {"AlphaHSlider_valueA:", nullptr, AlphaHSlider_valueA, 5.0f},
    {"BetaLSlider_valueA:", nullptr, BetaLSlider_valueA, 6.0f},
    {"BetaHSlider_valueA:", nullptr, BetaHSlider_valueA, 7.0f},
    {"PlaymodeA:", PlaymodeA, nullptr, 1},
    {"RowsCountA:", RowsCountA, nullptr, 0},
    {"UseBSONA:", UseBSONA, nullptr, 0},
    {"VolumeTimeSpeedControA:", VolumeTimeSpeedControA, nullptr, std::nullopt},
    {"THSoundControlAX:", SoundControlA, nullptr, 0},  // the stored label is not the array's name
    {"FrameControlA:", FrameControlA, nullptr, std::nullopt},
    {"SpeedControlA:", SpeedControlA, nullptr, 0},
};
static_assert(std::size(kSoundSlotArrays) == 30);

// [file lists] ---------------------------------------------------------------------------
// Entry i of a slot's list is the absolute path of row i of that player's list, for i below
// its RowsCountA entry; the family reset gives every entry one space.
extern std::string SendSoundstr[kSoundPathEntries], SendSoundAstr[kSoundPathEntries],
    SendSoundBstr[kSoundPathEntries], SendSoundCstr[kSoundPathEntries], SendSoundDstr[kSoundPathEntries],
    SendSoundEstr[kSoundPathEntries], SendSoundFstr[kSoundPathEntries], SendSoundGstr[kSoundPathEntries],
    SendSoundHstr[kSoundPathEntries], SendSoundIstr[kSoundPathEntries];

// The ten lists by slot, with their row labels in "Xelo4Sound" (rows 31..40).
struct SoundPathArray {
    const char* label;
    std::string* entries;
};
inline constexpr SoundPathArray kSoundPathArrays[kSoundPlayerSlots] = {
    {"SendSoundstr:", SendSoundstr},   {"SendSoundAstr:", SendSoundAstr}, {"SendSoundBstr:", SendSoundBstr},
    {"SendSoundCstr:", SendSoundCstr}, {"SendSoundDstr:", SendSoundDstr}, {"SendSoundEstr:", SendSoundEstr},
    {"SendSoundFstr:", SendSoundFstr}, {"SendSoundGstr:", SendSoundGstr}, {"SendSoundHstr:", SendSoundHstr},
    {"SendSoundIstr:", SendSoundIstr},
};

// [family scalars] -----------------------------------------------------------------------
// openSound, openFromSFolder, LastRowsCount, the media browser's lists, SoundBlockX and
// PlaySoundBlockX are the shell's hand-over (document/globals.h).
extern int firsttimeAMSoundController;  // 1 once the arrays were given a state in this run [0]
extern int SoundOpenFromFile;           // 1 while the document reopens the players [0]
extern int SoundWindowOpenNumer;        // player windows open [0]
// The notifications that start and stop every open player.
inline constexpr const char* SetSoundPlayNotification = "SetSoundPlayNotification";
inline constexpr const char* SetSoundStopNotification = "SetSoundStopNotification";
