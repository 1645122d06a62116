#pragma once
// The main menu's items that the application controller ticks: one outlet per item, named
// as the item, in radio groups that stand together. Only the menu instance has them
// connected; on the shared instance every outlet is null, so its commands tick nothing.
#include <cstddef>

// clang-format off
enum class MenuOutlet : int {
    // Buffer length.
    setMaxTime3mMenuItem, setMaxTime5mMenuItem, setMaxTime10mMenuItem, setMaxTime30mMenuItem,
    setMaxTime1hMenuItem, setMaxTime2hMenuItem, setMaxTime4hMenuItem, setMaxTime8hMenuItem,
    setMaxTime16hMenuItem, setMaxTime24hMenuItem,
    // EEG test rhythms.
    setEyeSinWaveMenuItem, setDeltaSinWaveMenuItem, setThetaSinWaveMenuItem, setAlphaSinWaveMenuItem,
    setBetaLSinWaveMenuItem, setBetaMSinWaveMenuItem, setBetaHSinWaveMenuItem, setGammaSinWaveMenuItem,
    setAC50HzSinWaveMenuItem, setAC60HzSinWaveMenuItem,
    // EEG test amplitudes.
    set5microVMenuItem, set10microVMenuItem, set20microVMenuItem, set30microVMenuItem,
    // Sound test tones.
    set8_18HzSinWaveMenuItem, set13_75HzSinWaveMenuItem, set27HzSinWaveMenuItem, set55HzSinWaveMenuItem,
    set110HzSinWaveMenuItem, set220HzSinWaveMenuItem, set440HzSinWaveMenuItem, set880HzSinWaveMenuItem,
    set1760HzSinWaveMenuItem, set3520HzSinWaveMenuItem, set7040HzSinWaveMenuItem, set12544HzSinWaveMenuItem,
    set14080HzSinWaveMenuItem, set21120HzSinWaveMenuItem,
    // Sound test amplitudes.
    set3mVMenuItem, set10mVMenuItem, set30mVMenuItem, set100mVMenuItem, set300mVMenuItem, set1VMenuItem,
    // EEG phases.
    setPhase0MenuItem, setPhase50MenuItem, setPhase60MenuItem, setPhase80MenuItem, setPhase30MenuItem,
    setPhase45MenuItem, setPhase70MenuItem, setPhase90MenuItem, setPhase135MenuItem, setPhase180MenuItem,
    setPhase225MenuItem, setPhase270MenuItem, setPhase315MenuItem, setPhase360MenuItem,
    // Sound phases.
    setSoundPhase0MenuItem, setSoundPhase50MenuItem, setSoundPhase60MenuItem, setSoundPhase80MenuItem,
    setSoundPhase30MenuItem, setSoundPhase45MenuItem, setSoundPhase70MenuItem, setSoundPhase90MenuItem,
    setSoundPhase135MenuItem, setSoundPhase180MenuItem, setSoundPhase225MenuItem, setSoundPhase270MenuItem,
    setSoundPhase315MenuItem, setSoundPhase360MenuItem,
    // Level publishing.
    setDistributeONMenuItem, setDistributeOFFMenuItem,
    // Stereo eye distance.
    setStereo1EyeDistanceMenuItem, setStereo2EyeDistanceMenuItem, setStereo3EyeDistanceMenuItem,
    setStereo4EyeDistanceMenuItem, setStereo5EyeDistanceMenuItem, setStereo6EyeDistanceMenuItem,
    // Simple MIDI play presets.
    setSimpleMIDIplayOFFMenuItem, setSimpleMIDIplay1MenuItem, setSimpleMIDIplay2MenuItem,
    setSimpleMIDIplay3MenuItem, setSimpleMIDIplay4MenuItem, setSimpleMIDIplay5MenuItem,
    setSimpleMIDIplay6MenuItem,
    // Image auto-save modes.
    setAutoSaveSelectionImageMenuItem, setAutoSaveScreenImageMenuItem, setStopAutoSaveMenuItem,
    setPauseAutoSaveMenuItem,
    // Image auto-save periods from 10 s on.
    setTimer10MenuItem, setTimer20MenuItem, setTimer30MenuItem, setTimer60MenuItem, setTimer120MenuItem,
    setTimer180MenuItem, setTimer300MenuItem, setTimer600MenuItem,
    // Data auto-save intervals (off, then 1 .. 60 minutes).
    setAutoSaveOFFMenuItem, setAutoSaveEvery1minMenuItem, setAutoSaveEvery2minMenuItem,
    setAutoSaveEvery5minMenuItem, setAutoSaveEvery10minMenuItem, setAutoSaveEvery20minMenuItem,
    setAutoSaveEvery30minMenuItem, setAutoSaveEvery60minMenuItem,
    // Preset auto-save intervals, in the same order.
    setAutoSavePreSetOFFMenuItem, setAutoSavePreSetEvery1minMenuItem, setAutoSavePreSetEvery2minMenuItem,
    setAutoSavePreSetEvery5minMenuItem, setAutoSavePreSetEvery10minMenuItem,
    setAutoSavePreSetEvery20minMenuItem, setAutoSavePreSetEvery30minMenuItem,
    setAutoSavePreSetEvery60minMenuItem,
    // Byte order of channel data read from documents.
    setDataSwapONMenuItem, setDataSwapOFFMenuItem,
    // Switches ticked on their own.
    setsendBrainRhythmToIphoneMenuItem, setsendIphoneAutoConnectionMenuItem, SetMIDItimeStampMenuItem,
    SetshowOnlyOneMovieWindowMenuItem,
    count,
    none = -1,
};
// clang-format on

inline constexpr size_t kMenuOutletCount = static_cast<size_t>(MenuOutlet::count);

// A radio group: `count` outlets from `first` on.
struct MenuRadioGroup {
    MenuOutlet first;
    int count;
    bool contains(MenuOutlet o) const {
        return static_cast<int>(o) >= static_cast<int>(first) &&
               static_cast<int>(o) < static_cast<int>(first) + count;
    }
};

namespace menu_groups {
inline constexpr MenuRadioGroup kMaxTime{MenuOutlet::setMaxTime3mMenuItem, 10};
inline constexpr MenuRadioGroup kSinWave{MenuOutlet::setEyeSinWaveMenuItem, 10};
inline constexpr MenuRadioGroup kTestPower{MenuOutlet::set5microVMenuItem, 4};
inline constexpr MenuRadioGroup kSoundSinWave{MenuOutlet::set8_18HzSinWaveMenuItem, 14};
inline constexpr MenuRadioGroup kSoundTestPower{MenuOutlet::set3mVMenuItem, 6};
inline constexpr MenuRadioGroup kPhase{MenuOutlet::setPhase0MenuItem, 14};
inline constexpr MenuRadioGroup kSoundPhase{MenuOutlet::setSoundPhase0MenuItem, 14};
inline constexpr MenuRadioGroup kDistribute{MenuOutlet::setDistributeONMenuItem, 2};
inline constexpr MenuRadioGroup kStereo{MenuOutlet::setStereo1EyeDistanceMenuItem, 6};
inline constexpr MenuRadioGroup kSimpleMIDIplay{MenuOutlet::setSimpleMIDIplayOFFMenuItem, 7};
inline constexpr MenuRadioGroup kAutoSave{MenuOutlet::setAutoSaveSelectionImageMenuItem, 4};
inline constexpr MenuRadioGroup kAutoSaveTimer{MenuOutlet::setTimer10MenuItem, 8};
inline constexpr MenuRadioGroup kAutoSaveData{MenuOutlet::setAutoSaveOFFMenuItem, 8};
inline constexpr MenuRadioGroup kAutoSavePreSet{MenuOutlet::setAutoSavePreSetOFFMenuItem, 8};
inline constexpr MenuRadioGroup kDataSwap{MenuOutlet::setDataSwapONMenuItem, 2};
// Minutes of the eight items of either auto-save family, in menu order (0 = off).
inline constexpr int kAutoSaveMinutes[8] = {0, 1, 2, 5, 10, 20, 30, 60};
inline constexpr MenuRadioGroup kAll[] = {kMaxTime,        kSinWave,        kTestPower, kSoundSinWave,
                                          kSoundTestPower, kSoundPhase,     kPhase,     kDistribute,
                                          kStereo,         kSimpleMIDIplay, kAutoSave,  kAutoSaveTimer,
                                          kAutoSaveData,   kAutoSavePreSet, kDataSwap};
}  // namespace menu_groups
