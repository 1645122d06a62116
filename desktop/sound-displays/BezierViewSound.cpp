#include "desktop/sound-displays/BezierViewSound.h"

#include <iterator>
#include <string>

#include "desktop/brainstate/sound_states.h"
#include "desktop/display-kit/window_edition.h"
#include "desktop/document/hooks.h"
#include "desktop/document/window_state.h"
#include "desktop/sound-displays/globals.h"
#include "desktop/sound-waterfall/AM2DSpectrumSoundGLView.h"
#include "desktop/speech/globals.h"
#include "platform/appkit/window.h"

namespace {

constexpr float kLevelMaximums[] = {200, 100, 50, 20, 10, 5};
constexpr float kFrequencyMaximums[] = {20000, 15000, 10000, 5000, 2000, 1000, 500, 200, 100, 50, 25, 10};
// The window sits this far below the sound monitor's origin, at this size.
constexpr double kBelowMonitor = 755, kWidth = 639, kHeight = 670;

// One-shot iTunes commands: the gate holds until another command has run.
const BezierPlayerScript kPlayerScripts[] = {
    {nullptr, "tell application \"itunes\"\nplay\nend tell", "tell application \"itunes\"\nplay\nend tell",
     nullptr, true},
    {nullptr, "tell application \"itunes\"\npause\nend tell", "tell application \"itunes\"\npause\nend tell",
     nullptr, true},
    {nullptr, "tell application \"itunes\"\n next track \nend tell",
     "tell application \"itunes\"\n next track \nend tell", nullptr, true},
};

const char* const kStartSpeaking[] = {
    nullptr,
    "didchangeStartSpeakingNotificationBS1sound",
    "didchangeStartSpeakingNotificationBS2sound",
    "didchangeStartSpeakingNotificationBS3sound",
    "didchangeStartSpeakingNotificationBS4sound",
    "didchangeStartSpeakingNotificationBS5sound",
    "didchangeStartSpeakingNotificationBS6sound",
    "didchangeStartSpeakingNotificationBS7sound",
    "didchangeStartSpeakingNotificationBS8sound",
};
static_assert(std::size(kStartSpeaking) == kBSStates + 1);

std::vector<std::string> rowItems() { return {"CH 1", "CH 2", "-", "--", "CH 1 & CH 2 Coherence"}; }

void defaultAll(BezierView& view) {
    for (int i = 0; i < ssw::RowWords; ++i) SoundSWZ[i] = SoundSWX[0][i];
    for (int row : {0, 1, 4}) {
        view.BrainChannel = row;
        view.SetDefaultThisChannel(0);
    }
}

void placeBelowMonitor(platform::Window& window) {
    const WindowFrame& monitor = boundsSoundMonitorControlWindow;
    window.setFrame(platform::NSMakeRect(monitor.x, monitor.y - kBelowMonitor, kWidth, kHeight));
    if (!windowEdition().titleSuffix.empty()) window.setTitle(editionTitle("RerizEreri Switch Mixer Setup"));
}

}  // namespace

const BezierProfile& soundBezierProfile() {
    static const BezierProfile profile{
        .interfaceName = "MainMenuBezierPathSound",
        .title = "Sound Brain-State Switch Panel",
        .makeView = [](platform::Rect frame) -> std::unique_ptr<BezierView> {
            return std::make_unique<BezierViewSound>(frame);
        },
        .row = [](int r) -> BrainSWWord* { return SoundSWX[r]; },
        .working = SoundSWZ,
        .rowWords = ssw::RowWords,
        .modeGroup = ssw::BrainSWModeX,
        .countGroup = -1,
        .limitGroups = {ssw::PLX, ssw::PHX, ssw::FLX, ssw::FHX},
        .warnings = [](int r) -> Relaxed<float>* { return WarningValueSoundBS[r]; },
        .liveRecord = [](int row, int n) -> BSCountRecord& {
            return (ssw::isChannelRow(row) ? peakSoundSWfftCount : peakSoundSWcoherenceCount)[row][n][0];
        },
        .step =
            [](int row) { AM2DSpectrumSoundGLView::sharedAM2DSpectrumSoundGLView().waven3DBSSoundQC(row); },
        .rowItems = rowItems,
        .targetRow = &TargetSoundCH,
        .rowTrace = nullptr,
        .defaultRow = defaultSoundRow,
        .defaultAll = defaultAll,
        .didReload = &didsetReloadSW,
        .levelMaximums = kLevelMaximums,
        .levelFallback = 5.0f,
        .frequencyMaximums = kFrequencyMaximums,
        .frequencyFallback = 50.0f,
        .countResolutions = kSoundCountResolutions,
        .countFallback = 64,
        .levelMin = &VSliderSound_Min_value,
        .levelMax = &VSliderSound_Max_value,
        .levelMaxChannel = &VSliderSound_Max_valuePower,
        .levelMaxCoherence = &VSliderSound_Max_valueCoherence,
        .frequencyMin = &FSliderSound_Min_value,
        .frequencyMax = &FSliderSound_Max_value,
        .levelSave = &setSoundBSMaxVsliderSaveX,
        .frequencySave = &setSoundBSMaxFsliderSaveX,
        .countSave = &setmaxSoundBScountSaveX,
        .offsetSave = &setcoherenceSoundSWoffsetSaveX,
        .countMax = &maxSoundBScount,
        .normaliseSwitch = &setTotalCountNormalizeSoundSWX,
        .normaliser = &TotalCountNormalizeSound,
        .offset = &coherenceSoundSWoffset,
        .reloadAppliesCount = true,
        .rangesShowWarnings = false,
        .thisIsMain = &thisIsMainSoundWindow,
        .needsUpdate = &needsSoundUpdateX,
        .bounds = boundsSoundBSMixer,
        .screenWidth = &MainSoundScreenwidth,
        .windowOpen = nullptr,
        .screenTrace = " MainSoundScreenwidth= %d\n",
        .levelSaveTrace = " setSoundBSMaxVsliderSaveX= %d\n",
        .frequencySaveTrace = " setSoundBSMaxFsliderSaveX= %d\n",
        .place = placeBelowMonitor,
        .closeNotification = SoundBSMixerCloseWindowNotification,
        .analysisHeldUntilTick = false,
        .brainNoteLinks = false,
        .startSpeakingNames = kStartSpeaking,
        .speechWindowOpen = MainMenuSpeechBSsoundwindow,
        .speaking = startSpeakingBSsound,
        .speechSuffix = "sound",
        .speechTrace = "MainMenuSpeechBS8soundwindow %d\n",
        .speechWindowTitle = "RerizEreri BS Mixer Speech Synthesizer Window ",
        .playerScripts = kPlayerScripts,
        .playerChoice = nullptr,
        // Sound levels are raw counts over maxSoundBScount rows: "when max" is every row.
        .maxLevel = [] { return static_cast<float>(maxSoundBScount.load() - 1); },
    };
    return profile;
}

BezierViewSound::BezierViewSound(platform::Rect frame) : BezierView(frame, soundBezierProfile()) {}

BezierViewSound& BezierViewSound::sharedBezierViewSound() {
    static BezierViewSound* view = new BezierViewSound();  // lives with the process, never shown
    return *view;
}

void BezierViewSound::BrainCHX(int value) { SoundCHBSmixerX = value; }
void BezierViewSound::XpositionX(int value) { XpositionSoundBSmixerX = value; }
void BezierViewSound::YpositionX(int value) { YpositionSoundBSmixerX = value; }
void BezierViewSound::WsizeX(int value) { WsizeSoundBSmixerX = value; }
void BezierViewSound::HsizeX(int value) { HsizeSoundBSmixerX = value; }

void installSoundBrainStateEditor() {
    registerBezierInterface(soundBezierProfile());
    documentHooks().reloadSoundSW = [] { BezierViewSound::sharedBezierViewSound().setReloadSW(1); };
}

std::vector<BezierView*> openSoundSwitchWindows() { return openSwitchPanels(soundBezierProfile()); }
