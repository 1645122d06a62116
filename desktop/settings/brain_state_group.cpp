// "Xelo4BS": the brain states BS1..BS8 of brain-state records 0..7, the switch panel's
// options, the speech texts and voices and the warning levels; 39 rows of 9 records × 8
// slots (record 0 the row label, records 1..8 the brain-state records 0..7).
#include <iterator>

#include "desktop/brainstate/globals.h"
#include "desktop/document/window_state.h"
#include "desktop/settings/accessors.h"
#include "desktop/settings/groups.h"
#include "desktop/speech/globals.h"

namespace settings {

namespace {

using namespace access;

// Writer versions from which the decoder reads a row.
namespace gate {
constexpr int kPanelCounts = 40702;        // rows 14, 15
constexpr int kSliderMaximums = 40903;     // rows 16, 17
constexpr int kNormalisation = 40955;      // row 18
constexpr int kSpeechAndWarnings = 40968;  // rows 19..37
constexpr int kEpochCodes = 40982;         // row 38
}  // namespace gate

// Word W (+ the slot when PerSlot) of brain-state record a. The codec's loops give a in
// 0..7 and the slot in 0..7, inside the table.
template <int W, bool PerSlot>
int wordI(int a, int b) {
    return brainSWX[a][W + (PerSlot ? b : 0)].i();
}
template <int W, bool PerSlot>
void setWordI(int a, int b, int v) {
    brainSWX[a][W + (PerSlot ? b : 0)].setI(v);
}
template <int W>
float wordF(int a, int b) {
    return brainSWX[a][W + b].f();
}
template <int W>
void setWordF(int a, int b, float v) {
    brainSWX[a][W + b].setF(v);
}
float warning(int a, int b) { return WarningValueBS[a][b]; }
void setWarning(int a, int b, float v) { WarningValueBS[a][b] = v; }

constexpr Row speechRow(const char* label, TextGetter get, TextSetter set) {
    Row r = textCell(get, set);
    r.label = label;
    r.gate = gate::kSpeechAndWarnings;
    return r;
}

#define XELO_WORD_F(name) recordRealRow(#name ":", wordF<bsw::name>, setWordF<bsw::name>)
#define XELO_PANEL(name, g) recordIntRow(#name ":", scalarI<name>, setScalarI<name>, g, #name "=%d")
#define XELO_VOICE(n)                                                                        \
    recordIntRow("popupVoiceBS" #n ":", entryI<popupVoiceBS, n>, setEntryI<popupVoiceBS, n>, \
                 gate::kSpeechAndWarnings)

template <auto& A, int K>
std::string arrayEntryS(int, int) {
    return A[K];
}
template <auto& A, int K>
void setArrayEntryS(int, int, std::string_view t) {
    A[K] = std::string(t);
}
#define XELO_SPEECH(n)                                                             \
    speechRow("BS" #n "MixerSpeechTextStr:", arrayEntryS<BSMixerSpeechTextStr, n>, \
              setArrayEntryS<BSMixerSpeechTextStr, n>)

const Row kRows[] = {
    Row{},
    recordIntRow("TargetBrainCHX:", wordI<bsw::TargetBrainCHX, false>, setWordI<bsw::TargetBrainCHX, false>,
                 0, "TargetBrainCHX=%d"),
    recordIntRow("BrainSWCHX:", wordI<bsw::BrainSWCHX, false>, setWordI<bsw::BrainSWCHX, false>, 0,
                 "BrainSWCHX=%d"),
    recordIntRow("BrainSWModeX:", wordI<bsw::BrainSWModeX, true>, setWordI<bsw::BrainSWModeX, true>),
    recordIntRow("BrainSWdisplayMode:", wordI<bsw::BrainSWdisplayMode, true>,
                 setWordI<bsw::BrainSWdisplayMode, true>),
    XELO_WORD_F(PLX),
    XELO_WORD_F(PHX),
    XELO_WORD_F(FLX),
    XELO_WORD_F(FHX),
    XELO_WORD_F(FTLX),
    XELO_WORD_F(TLX),
    XELO_WORD_F(FTHX),
    XELO_WORD_F(THX),
    XELO_PANEL(TargetBrainCH, 0),
    XELO_PANEL(setmaxBScountSaveX, gate::kPanelCounts),
    XELO_PANEL(setcoherenceSWoffsetSaveX, gate::kPanelCounts),
    XELO_PANEL(setBSMaxVsliderSaveX, gate::kSliderMaximums),
    XELO_PANEL(setsetBSMaxFsliderSaveX, gate::kSliderMaximums),
    XELO_PANEL(setTotalCountNormalizeSWX, gate::kNormalisation),
    XELO_SPEECH(0),
    XELO_SPEECH(1),
    XELO_SPEECH(2),
    XELO_SPEECH(3),
    XELO_SPEECH(4),
    XELO_SPEECH(5),
    XELO_SPEECH(6),
    XELO_SPEECH(7),
    XELO_SPEECH(8),
    XELO_VOICE(0),
    XELO_VOICE(1),
    XELO_VOICE(2),
    XELO_VOICE(3),
    XELO_VOICE(4),
    XELO_VOICE(5),
    XELO_VOICE(6),
    XELO_VOICE(7),
    XELO_VOICE(8),
    recordRealRow("WarningValueBS:", warning, setWarning, gate::kSpeechAndWarnings),
    recordIntRow("BrainSWCMode:", wordI<bsw::BrainSWCMode, true>, setWordI<bsw::BrainSWCMode, true>,
                 gate::kEpochCodes),
};
static_assert(std::size(kRows) == 39);
static_assert(kRecords - 1 <= bsw::Rows && kSlots == bsw::States);

#undef XELO_WORD_F
#undef XELO_PANEL
#undef XELO_SPEECH
#undef XELO_VOICE

const Group kGroup{"Xelo4BS",
                   "putXelo4BS",
                   Shape::Records,
                   kRecords* kSlots,
                   true,
                   kRows,
                   "totalNumberOfInfoX putXelo4BS=%d",
                   "totalNumberOfInfoX:putXelo4BS=%d"};
static_assert(39 * kRecords * kSlots == 2808);

}  // namespace

const Group& brainStateGroup() { return kGroup; }

}  // namespace settings

std::optional<std::string> getXelo4BS(int row, int record, int slot) {
    if (record < 0 || record >= settings::kRecords || slot < 0 || slot >= settings::kSlots)
        return std::nullopt;
    return settings::encodeElement(settings::brainStateGroup(), row, record * settings::kSlots + slot);
}
void putXelo4BS(const platform::PlistValue& document, int version) {
    settings::decodeGroup(settings::brainStateGroup(), document, version);
}
