// "Xelo4SoundBS": the sound brain states in the brain-state group's frame (38 rows of 9
// records × 8 slots), and "Xelo4SoundBSRows": every word of the sound brain-state table.
//
// "Xelo4SoundBS" addresses the table as one run of words with the EEG row's length of 90:
// record k, slot b of a row stands for run word 90 (k - 1) + the row's word offset (+ b),
// which in our 82-word rows is SoundSWX[w / 82][w % 82], written and read in the row's
// format. Files of every version hold the table that way, so it stays as it is; but it
// carries only part of the table (words 90 r + 18..25 of each record are never written,
// an int word under a "%f" row comes back 0), so the writers add "Xelo4SoundBSRows",
// which the readers apply right after it and older readers ignore.
#include <array>
#include <iterator>
#include <utility>

#include "desktop/brainstate/sound_states.h"
#include "desktop/settings/accessors.h"
#include "desktop/settings/groups.h"
#include "desktop/speech/globals.h"

namespace settings {

namespace {

using namespace access;

// Writer versions from which the decoder reads a row of "Xelo4SoundBS".
namespace gate {
constexpr int kPanelOptions = 40959;       // rows 14..18
constexpr int kVoicesAndWarnings = 40968;  // rows 28..37
}  // namespace gate

// ---- "Xelo4SoundBS" ----

constexpr int kRunRecordWords = 90;  // the EEG row length the group's addressing keeps

// Run word W (+ the slot when PerSlot) of record a.
template <int W, bool PerSlot>
BrainSWWord& runWord(int a, int b) {
    return soundSWWord(kRunRecordWords * a + W + (PerSlot ? b : 0));
}
template <int W, bool PerSlot>
int runI(int a, int b) {
    return runWord<W, PerSlot>(a, b).i();
}
template <int W, bool PerSlot>
void setRunI(int a, int b, int v) {
    runWord<W, PerSlot>(a, b).setI(v);
}
template <int W>
float runF(int a, int b) {
    return runWord<W, true>(a, b).f();
}
template <int W>
void setRunF(int a, int b, float v) {
    runWord<W, true>(a, b).setF(v);
}
float warning(int a, int b) { return WarningValueSoundBS[a][b]; }
void setWarning(int a, int b, float v) { WarningValueSoundBS[a][b] = v; }

// The speech texts do not travel: the label stands in every element and is never read.
constexpr Row labelRow(const char* label) {
    Row r{};
    r.kind = Kind::Constant;
    r.label = label;
    r.constant = label;
    return r;
}

// The run-word offsets of the EEG row (desktop/brainstate/globals.h), as the group keeps them.
#define XELO_RUN_F(name) recordRealRow(#name ":", runF<bsw::name>, setRunF<bsw::name>)
#define XELO_PANEL(name) \
    recordIntRow(#name ":", scalarI<name>, setScalarI<name>, gate::kPanelOptions, #name "=%d")
#define XELO_VOICE(n)                                                                                       \
    recordIntRow("popupVoiceSoundBS" #n ":", entryI<popupVoiceSoundBS, n>, setEntryI<popupVoiceSoundBS, n>, \
                 gate::kVoicesAndWarnings)

const Row kRows[] = {
    Row{},
    recordIntRow("TargetBrainCHX:", runI<bsw::TargetBrainCHX, false>, setRunI<bsw::TargetBrainCHX, false>, 0,
                 "TargetBrainCHX=%d"),
    recordIntRow("BrainSWCHX:", runI<bsw::BrainSWCHX, false>, setRunI<bsw::BrainSWCHX, false>, 0,
                 "BrainSWCHX=%d"),
    recordIntRow("BrainSWModeX:", runI<bsw::BrainSWModeX, true>, setRunI<bsw::BrainSWModeX, true>),
    recordIntRow("BrainSWdisplayMode:", runI<bsw::BrainSWdisplayMode, true>,
                 setRunI<bsw::BrainSWdisplayMode, true>),
    XELO_RUN_F(PLX),
    XELO_RUN_F(PHX),
    XELO_RUN_F(FLX),
    XELO_RUN_F(FHX),
    XELO_RUN_F(FTLX),
    XELO_RUN_F(TLX),
    XELO_RUN_F(FTHX),
    XELO_RUN_F(THX),
    recordIntRow("TargetSoundCHH:", scalarI<TargetSoundCH>, setScalarI<TargetSoundCH>, 0, "TargetSoundCH=%d"),
    XELO_PANEL(setmaxSoundBScountSaveX),
    XELO_PANEL(setcoherenceSoundSWoffsetSaveX),
    XELO_PANEL(setSoundBSMaxVsliderSaveX),
    XELO_PANEL(setSoundBSMaxFsliderSaveX),
    XELO_PANEL(setTotalCountNormalizeSoundSWX),
    labelRow("SoundBS0MixerSpeechTextStr:"),
    labelRow("SoundBS1MixerSpeechTextStr:"),
    labelRow("SoundBS2MixerSpeechTextStr:"),
    labelRow("SoundBS3MixerSpeechTextStr:"),
    labelRow("SoundBS4MixerSpeechTextStr:"),
    labelRow("SoundBS5MixerSpeechTextStr:"),
    labelRow("SoundBS6MixerSpeechTextStr:"),
    labelRow("SoundBS7MixerSpeechTextStr:"),
    labelRow("SoundBS8MixerSpeechTextStr:"),
    XELO_VOICE(0),
    XELO_VOICE(1),
    XELO_VOICE(2),
    XELO_VOICE(3),
    XELO_VOICE(4),
    XELO_VOICE(5),
    XELO_VOICE(6),
    XELO_VOICE(7),
    XELO_VOICE(8),
    recordRealRow("THX:", warning, setWarning, gate::kVoicesAndWarnings),
};
static_assert(std::size(kRows) == 38);
// Records 1..8 reach run words up to 90 × 7 + 89, inside the 820 words of the table.
static_assert(kRunRecordWords * (kRecords - 1) <= ssw::Words && kSlots == ssw::States);

#undef XELO_RUN_F
#undef XELO_PANEL
#undef XELO_VOICE

const Group kGroup{"Xelo4SoundBS",
                   "putXelo4SoundBS",
                   Shape::Records,
                   kRecords* kSlots,
                   true,
                   kRows,
                   "totalNumberOfInfoX putXelo4SoundBS=%d",
                   "totalNumberOfInfoX:putXelo4SoundBS=%d"};
static_assert(38 * kRecords * kSlots == 2736);

// ---- "Xelo4SoundBSRows" ----
// Row w + 1 holds word w of table rows 0..9 (setups 0..9): ints as "%d", floats exactly.

template <int W>
int wordI(int a, int) {
    return SoundSWX[a][W].i();
}
template <int W>
void setWordI(int a, int, int v) {
    SoundSWX[a][W].setI(v);
}
template <int W>
float wordF(int a, int) {
    return SoundSWX[a][W].f();
}
template <int W>
void setWordF(int a, int, float v) {
    SoundSWX[a][W].setF(v);
}
template <int W>
constexpr Row wordRow() {
    return ssw::isIntWord(W) ? exactIntCell(wordI<W>, setWordI<W>) : exactRealCell(wordF<W>, setWordF<W>);
}
template <std::size_t... W>
constexpr std::array<Row, ssw::RowWords + 1> tableRows(std::index_sequence<W...>) {
    return {Row{}, wordRow<static_cast<int>(W)>()...};
}
constexpr std::array<Row, ssw::RowWords + 1> kTableRows =
    tableRows(std::make_index_sequence<ssw::RowWords>{});

const Group kRowsGroup{"Xelo4SoundBSRows",
                       "putXelo4SoundBSRows",
                       Shape::Setups,
                       ssw::Rows,
                       false,
                       kTableRows,
                       "totalNumberOfInfoX putXelo4SoundBSRows=%d",
                       nullptr};
static_assert((ssw::RowWords + 1) * ssw::Rows == 830);

}  // namespace

const Group& soundBrainStateGroup() { return kGroup; }
const Group& soundBrainStateRowsGroup() { return kRowsGroup; }

}  // namespace settings

std::optional<std::string> getXelo4SoundBS(int row, int record, int slot) {
    if (record < 0 || record >= settings::kRecords || slot < 0 || slot >= settings::kSlots)
        return std::nullopt;
    return settings::encodeElement(settings::soundBrainStateGroup(), row, record * settings::kSlots + slot);
}
void putXelo4SoundBS(const platform::PlistValue& document, int version) {
    settings::decodeGroup(settings::soundBrainStateGroup(), document, version);
}
std::optional<std::string> getXelo4SoundBSRows(int row, int setup) {
    return settings::encodeElement(settings::soundBrainStateRowsGroup(), row, setup);
}
void putXelo4SoundBSRows(const platform::PlistValue& document, int version) {
    settings::decodeGroup(settings::soundBrainStateRowsGroup(), document, version);
}
