#pragma once
// The sound brain states: the sound brain-state table `SoundSWX` (rows 0 = sound L, 1 =
// sound R, 4 = their coherence; rows 2, 3 and 5..9 have the same layout and are counted by
// nothing), its companions, the sound count tables, and the counting profile that turns a
// table row into the shared counter's windows (state_counter.h). The sound waterfall
// model's step counts into the tables; the level publisher, the sound switch window and
// the composition graph read them. Any thread may read; stores are relaxed words.
#include <atomic>

#include "desktop/analysis/relaxed.h"
#include "desktop/brainstate/globals.h"
#include "desktop/brainstate/state_counter.h"

// Word offsets of a `SoundSWX` row: the EEG row without the epoch codes, so 82 words. A
// group of eight holds BS1..BS8 (state k at group + k - 1).
namespace ssw {
constexpr int Rows = 10;
constexpr int RowWords = 82;
constexpr int States = 8;
constexpr int TargetBrainCHX = 0;       // int, carried by documents; row shown after a default
constexpr int BrainSWCHX = 1;           // int, carried by documents
constexpr int BrainSWModeX = 2;         // int: switch-window action code 0..8
constexpr int BrainSWdisplayMode = 10;  // int, carried by documents
constexpr int PLX = 18;                 // float: power low (a coherence value on coherence rows)
constexpr int PHX = 26;                 // float: power high
constexpr int FLX = 34;                 // float: frequency low, Hz
constexpr int FHX = 42;                 // float: frequency high, Hz
constexpr int FTLX = 50;                // float time words, carried by documents
constexpr int TLX = 58;
constexpr int FTHX = 66;
constexpr int THX = 74;
constexpr bool isIntWord(int word) { return word >= 0 && word < PLX; }
constexpr int Words = Rows * RowWords;  // 820
// Rows 0..3 are channel rows, 4..9 coherence rows.
constexpr bool isChannelRow(int row) { return row >= 0 && row < 4; }
}  // namespace ssw

extern BrainSWWord SoundSWX[ssw::Rows][ssw::RowWords];
// Word `w` (0..819) of the table read as one run of words, row after row.
inline BrainSWWord& soundSWWord(int w) { return SoundSWX[w / ssw::RowWords][w % ssw::RowWords]; }
// The editor's working row; word 0 holds the row it shows.
extern BrainSWWord SoundSWZ[ssw::RowWords];
extern Relaxed<float> WarningValueSoundBS[ssw::Rows][ssw::States];

// Companions. The editor (main thread) writes them; the counting reads maxSoundBScount and
// the publisher TotalCountNormalizeSound from other threads.
extern std::atomic<int> TargetSoundCH;                            // row last edited or defaulted [0]
extern std::atomic<int> maxSoundBScount;                          // rows counted for every state [64]
extern std::atomic<float> TotalCountNormalizeSound;               // factor of published channel levels [1.0]
extern std::atomic<int> setTotalCountNormalizeSoundSWX;           // normalise switch [1]
extern float VSliderSound_Max_value, VSliderSound_Min_value;      // power sliders [20, 0]
extern float FSliderSound_Max_value, FSliderSound_Min_value;      // frequency sliders, Hz [20000, 0]
extern int setSoundBSMaxVsliderSaveX, setSoundBSMaxFsliderSaveX;  // saved popup indexes [1, 0]
extern int setmaxSoundBScountSaveX, setcoherenceSoundSWoffsetSaveX;  // [0, 0]
extern int didsetReloadSW;                                           // 1 after the first editor reload [0]

// The sound count tables: word 0 (level) of place 0 of states 1..8 of rows 0 and 1
// (power) and row 4 (coherence) is written, a raw count 0..maxSoundBScount.
extern BSCountRecord peakSoundSWfftCount[kCountRows][kCountSlots][kCountPlaces];
extern BSCountRecord peakSoundSWcoherenceCount[kCountRows][kCountSlots][kCountPlaces];

// The count resolutions of the popup's indexes 0..11.
inline constexpr int kSoundCountResolutions[] = {64, 60, 56, 52, 48, 44, 40, 36, 32, 24, 16, 8};
// The count resolution of popup index i (64, 60, .. 16, 8; 64 for any other index).
int soundCountResolution(int index);
// The count-resolution popup's effect on the globals: the saved index, maxSoundBScount,
// and while normalising 64 / maxSoundBScount as the published factor. Main thread.
void applySoundCountResolution(int index);

// Defaults of one row: power 2.52..15.05 on channel rows, 8.6486..10.0 on coherence rows,
// the state's frequency band, time words 0; TargetSoundCH = row, the row copied into
// SoundSWZ, warning levels maxSoundBScount / 2. Words 0..17 stay. A row outside the table
// changes nothing. Main thread.
void defaultSoundRow(int row);

// The counting profile: the windows of states 1..8 of a table row for a history of the
// current sound FFT, and BS0 (power above 3, or coherence 9.5..10 after the division by
// 0.5), all over the newest maxSoundBScount rows, hertz to bands by the bin width in
// both display modes, raw counts. A row outside the table gives empty windows.
bscount::CountKey soundCountKey(bool coherence, int row);
// Hz per band of the counting: (rate / 2 / 64) / (fftpSound / 128).
double soundCountBinWidth();
