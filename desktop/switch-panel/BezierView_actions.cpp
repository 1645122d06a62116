// The switch panel's 0.3 s tick: the brain-state step of the panel's row, its live levels,
// the rule pass over all ten rows with the outside-player commands and their gates, and
// the start-speaking requests to the speech windows.
#include <chrono>
#include <iterator>
#include <thread>

#include "desktop/acquisition/globals.h"
#include "desktop/brainstate/AM3DSpectrumGLView.h"
#include "desktop/speech/globals.h"
#include "desktop/switch-panel/BezierView.h"
#include "desktop/switch-panel/globals.h"
#include "platform/foundation/log.h"
#include "platform/foundation/notification.h"
#include "platform/script/applescript.h"

namespace {

// The threshold of the codes whose items end in "when max".
constexpr float kMaxLevel = 63.0f;

struct PlayerScript {
    const char* console;
    const char* iTunes;  // player choice 0
    const char* vlc;     // any other choice
    int* count;          // held ticks, or null for a command without a hold
};
// clang-format off
const PlayerScript kPlayerScripts[] = {
    {"playiTune", "tell application \"itunes\"\nplay\nend tell", "tell application \"VLC\"\nplay\nend tell",
     &PlayCount},
    {"PauseiTune", "tell application \"itunes\"\npause\nend tell", "tell application \"VLC\"\nstop\nend tell",
     &PauseCount},
    {"NextTrackiTune", "tell application \"itunes\"\nnext track \nend tell",
     "tell application \"VLC\"\nnext\nend tell", &NextTrackCount},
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

// What a code does with a state's live value v and warning level w.
enum class Rule { none, play, pause, next, speak };
struct CodeRule {
    Rule rule;
    bool overWarning;  // threshold w, else the constant 63
};
constexpr CodeRule kCodeRules[] = {
    {Rule::none, false}, {Rule::play, false},  {Rule::play, true},  {Rule::pause, false},
    {Rule::pause, true}, {Rule::next, false},  {Rule::next, true},  {Rule::speak, false},
    {Rule::speak, true}, {Rule::speak, false}, {Rule::speak, true}, {Rule::speak, false},
    {Rule::speak, true},
};

}  // namespace

void BezierView::timerUpdate() {
    windowDidUpdate();
    AM3DSpectrumGLView::sharedAM3DSpectrumGLView().waven3DBSQC(BrainChannel);
    showLiveValues();
    setLevelIndicator();
    platform::NotificationCenter::defaultCenter().post(didchangeupdateDataStorageHMNotification, this);
    clearSetiTunes();
    stopWindFunction = 0;
}

void BezierView::showLiveValues() {
    for (int n = 1; n <= kBSStates; ++n) {
        const float live = brainStateLevel(BrainChannel, n);
        BSStateControls& s = states[n - 1];
        if (s.levelIndicator) s.levelIndicator->setDoubleValue(live);
        if (s.liveField) s.liveField->setFloatValue(live);
    }
}

void BezierView::setLevelIndicator() {
    for (int n = 1; n <= kBSStates; ++n)
        if (auto* level = states[n - 1].levelIndicator)
            level->setWarningValue(WarningValueBS[BrainChannel][n - 1]);
    for (int row = 0; row < bsw::Rows; ++row) {
        for (int n = 1; n <= kBSStates; ++n) {
            const int code = brainSWX[row][bsw::BrainSWModeX + n - 1].i();
            if (code < 0 || code >= static_cast<int>(std::size(kCodeRules))) continue;
            const CodeRule& r = kCodeRules[code];
            if (r.rule == Rule::none) continue;
            const float v = brainStateLevel(row, n);
            const float threshold =
                r.overWarning ? static_cast<float>(WarningValueBS[row][n - 1]) : kMaxLevel;
            if (r.rule == Rule::speak) {
                startSpeakingRequest(n, threshold, v);
                continue;
            }
            // Strict, so a value that is not a number never fires.
            if (!(v > threshold)) continue;
            const PlayerCommand command = r.rule == Rule::play    ? PlayerCommand::play
                                          : r.rule == Rule::pause ? PlayerCommand::pause
                                                                  : PlayerCommand::nextTrack;
            playerCommand(command, SetAppX);
        }
    }
}

void BezierView::playerCommand(PlayerCommand command, int choice) {
    const int which = static_cast<int>(command);
    if (which < 0 || which >= static_cast<int>(std::size(kPlayerScripts))) return;
    const PlayerScript& p = kPlayerScripts[which];
    if (playerGate[which] == 0) {
        platform::logf("%s\n", p.console);
        SimpleRunAppleScript(choice == 0 ? p.iTunes : p.vlc);
    }
    for (int g = 0; g < kPlayerGates; ++g) playerGate[g] = g == which ? 1 : 0;
}

void BezierView::clearSetiTunes() {
    for (int which = 0; which < static_cast<int>(std::size(kPlayerScripts)); ++which) {
        if (playerGate[which] != 1) continue;
        int& count = *kPlayerScripts[which].count;
        if (++count > eventSuspendDelayTime) {
            playerGate[which] = 0;
            count = 0;
        }
    }
}

void BezierView::startSpeakingRequest(int n, float threshold, float value) {
    if (n < 1 || n > kBSStates) return;
    if (!(threshold < value) || startSpeakingBS[n].load() != 0) return;
    // Only an open speech window speaks and lowers the flag again; raising it for a closed
    // one would leave the state mute once its window opens.
    if (MainMenuSpeechBSwindow[n] != 1) return;
    platform::NotificationCenter::defaultCenter().post(kStartSpeaking[n], this);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    startSpeakingBS[n] = 1;
}

void BezierView::AppModeSW(platform::Control* sender) { SetApp(sender ? sender->intValue() : 0); }

void BezierView::SetApp(int value) {
    if (setApp) setApp->setState(value);
    SetAppX = value;
}
