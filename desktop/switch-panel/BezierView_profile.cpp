// The EEG switch panel's profile: the brain-state table and its globals, the channel lists
// by device configuration, the ranges of its pop-ups, its row default, the speech windows
// of the brain-switch family and the two players it can command.
#include <iterator>
#include <string>

#include "desktop/acquisition/globals.h"
#include "desktop/brainstate/AM3DSpectrumGLView.h"
#include "desktop/document/window_state.h"
#include "desktop/speech/globals.h"
#include "desktop/switch-panel/BezierView.h"
#include "desktop/switch-panel/globals.h"

namespace {

constexpr int kCountResolutions[] = {64, 60, 56, 48, 40, 32, 24, 16, 8, 4, 2, 1};
constexpr float kLevelMaximums[] = {200, 100, 50, 20, 10, 5};
constexpr float kFrequencyMaximums[] = {300, 200, 100, 50, 25, 10};
constexpr float kDefaultWarning = 32.0f;
// The threshold of the codes whose items end in "when max".
constexpr float kMaxLevel = 63.0f;

const char* const kRowNames[] = {"CH 1",
                                 "CH 2",
                                 "CH 3",
                                 "CH 4",
                                 "CH 1 & CH 2 Coherence",
                                 "CH 3 & CH 4 Coherence",
                                 "CH 1 & CH 3 Coherence",
                                 "CH 2 & CH 4 Coherence",
                                 "CH 1 & CH 4 Coherence",
                                 "CH 2 & CH 3 Coherence"};
static_assert(std::size(kRowNames) == bsw::Rows);

// The channel pop-up's items by device configuration (item index = row).
std::vector<std::string> rowItems() {
    static const std::vector<std::string> lists[] = {
        {"CH 1", "-", "CH 1 Play only", "-", "-", "-", "-", "-"},
        {"CH 1 (L)", "CH 2 (R)", "CH 1 (L) Play only", "CH 2 (R) Play only", "Coherence",
         "Coherence Play only", "---", "---"},
        {"CH 1 (L)", "CH 2 (R)", "CH 3", "-", "CH 1 & CH 2 Coherence", "--", "CH 1 & CH 3 Coherence", "---"},
        {std::begin(kRowNames), std::end(kRowNames)},
    };
    const int config = DeviceConfig.load();
    return lists[config >= 0 && config < 4 ? config : 3];
}

// clang-format off
const BezierPlayerScript kPlayerScripts[] = {
    {"playiTune", "tell application \"itunes\"\nplay\nend tell", "tell application \"VLC\"\nplay\nend tell",
     &PlayCount, true},
    {"PauseiTune", "tell application \"itunes\"\npause\nend tell", "tell application \"VLC\"\nstop\nend tell",
     &PauseCount, true},
    {"NextTrackiTune", "tell application \"itunes\"\nnext track \nend tell",
     "tell application \"VLC\"\nnext\nend tell", &NextTrackCount, true},
};
// clang-format on

const char* const kStartSpeaking[] = {
    nullptr,
    "didchangeStartSpeakingNotificationBS1",
    "didchangeStartSpeakingNotificationBS2",
    "didchangeStartSpeakingNotificationBS3",
    "didchangeStartSpeakingNotificationBS4",
    "didchangeStartSpeakingNotificationBS5",
    "didchangeStartSpeakingNotificationBS6",
    "didchangeStartSpeakingNotificationBS7",
    "didchangeStartSpeakingNotificationBS8",
};
static_assert(std::size(kStartSpeaking) == kBSStates + 1);

void defaultRow(int row) {
    TargetBrainCH = row;
    auto& words = brainSWX[row];
    for (int k = 0; k < bsw::States; ++k) {
        const BrainStateLimits d = brainStateDefaultLimits(row, k);
        words[bsw::PLX + k].setF(d.levelLow);
        words[bsw::PHX + k].setF(d.levelHigh);
        words[bsw::FLX + k].setF(d.freqLow);
        words[bsw::FHX + k].setF(d.freqHigh);
        for (int group : {bsw::FTLX, bsw::TLX, bsw::FTHX, bsw::THX}) words[group + k].setF(0.0f);
        WarningValueBS[row][k] = kDefaultWarning;
    }
    // The row's word 0 names the row it was last written for; the copy must keep the panel
    // on this row, whatever an earlier writer left there.
    words[bsw::TargetBrainCHX].setI(row);
    for (int w = 0; w < bsw::RowWords; ++w) brainSWZ[w] = words[w];
}

void defaultAll(BezierView&) {
    initbrainSWX();
    for (int w = 0; w < bsw::RowWords; ++w) brainSWZ[w] = brainSWX[0][w];
}


const BezierProfile* chosenEEGProfile = nullptr;

}  // namespace

const BezierProfile& eegBezierProfile() { return chosenEEGProfile ? *chosenEEGProfile : mainEEGBezierProfile(); }
void setEEGBezierProfile(const BezierProfile* profile) { chosenEEGProfile = profile; }

const BezierProfile& mainEEGBezierProfile() {
    static const BezierProfile profile{
        .interfaceName = "MainMenuBezierPath",
        .title = "Brain-State Switch Panel",
        .makeView = [](platform::Rect frame) { return std::make_unique<BezierView>(frame); },
        .row = [](int r) -> BrainSWWord* { return brainSWX[r]; },
        .working = brainSWZ,
        .rowWords = bsw::RowWords,
        .modeGroup = bsw::BrainSWModeX,
        .countGroup = bsw::BrainSWCMode,
        .limitGroups = {bsw::PLX, bsw::PHX, bsw::FLX, bsw::FHX},
        .warnings = [](int r) -> Relaxed<float>* { return WarningValueBS[r]; },
        .liveRecord = [](int row, int n) -> BSCountRecord& {
            return (row < 4 ? peakSWfftCount : peakSWcoherenceCount)[row][n][0];
        },
        .step = [](int row) { AM3DSpectrumGLView::sharedAM3DSpectrumGLView().waven3DBSQC(row); },
        .rowItems = rowItems,
        .targetRow = &TargetBrainCH,
        .rowTrace = "TargetBrainCH=%d\n",
        .defaultRow = defaultRow,
        .defaultAll = defaultAll,
        .didReload = nullptr,
        .levelMaximums = kLevelMaximums,
        .levelFallback = 5.0f,
        .frequencyMaximums = kFrequencyMaximums,
        .frequencyFallback = 50.0f,
        .countResolutions = kCountResolutions,
        .countFallback = 64,
        .levelMin = &VSlider_Min_value,
        .levelMax = &VSlider_Max_value,
        .levelMaxChannel = &VSlider_Max_valuePower,
        .levelMaxCoherence = &VSlider_Max_valueCoherence,
        .frequencyMin = &FSlider_Min_value,
        .frequencyMax = &FSlider_Max_value,
        .levelSave = &setBSMaxVsliderSaveX,
        .frequencySave = &setsetBSMaxFsliderSaveX,
        .countSave = &setmaxBScountSaveX,
        .offsetSave = &setcoherenceSWoffsetSaveX,
        .countMax = &maxBScount,
        .normaliseSwitch = &setTotalCountNormalizeSWX,
        .normaliser = nullptr,
        .offset = &coherenceSWoffset,
        .reloadAppliesCount = false,
        .rangesShowWarnings = true,
        .thisIsMain = &thisIsMainWindow,
        .needsUpdate = &needsUpdateX,
        .bounds = boundsBSMixer,
        .screenWidth = &MainScreenwidth,
        .windowOpen = &ShowWindowBSmixer,
        .screenTrace = " MainScreenwidth= %d\n",
        .levelSaveTrace = " setBSMaxVsliderSaveX= %d\n",
        .frequencySaveTrace = " setsetBSMaxFsliderSaveX= %d\n",
        .place = nullptr,
        .closeNotification = nullptr,
        .analysisHeldUntilTick = true,
        .brainNoteLinks = true,
        .startSpeakingNames = kStartSpeaking,
        .speechWindowOpen = MainMenuSpeechBSwindow,
        .speaking = startSpeakingBS,
        .speechSuffix = "",
        .speechTrace = "MainMenuSpeechBS8window %d\n",
        .speechWindowTitle = "Brain Switch Mixer Speech Synthesizer Window ",
        .playerScripts = kPlayerScripts,
        .playerChoice = &SetAppX,
        .maxLevel = [] { return kMaxLevel; },
        .warningSliderDrivesLevel = true,
    };
    return profile;
}

int bsCountResolution(int index) {
    return index >= 0 && index < static_cast<int>(std::size(kCountResolutions)) ? kCountResolutions[index]
                                                                                : 64;
}
