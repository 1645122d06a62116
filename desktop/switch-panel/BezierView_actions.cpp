// The switch panel's 0.3 s tick: the brain-state step of the panel's row, its live levels,
// the rule pass over all ten rows with the outside-player commands and their gates, and
// the start-speaking requests to the speech windows.
#include <chrono>
#include <iterator>
#include <thread>

#include "desktop/acquisition/globals.h"
#include "desktop/switch-panel/BezierView.h"
#include "desktop/switch-panel/globals.h"
#include "platform/foundation/log.h"
#include "platform/foundation/notification.h"
#include "platform/script/applescript.h"

namespace {

// What a code does with a state's live value v and warning level w.
enum class Rule { none, play, pause, next, speak };
struct CodeRule {
    Rule rule;
    bool overWarning;  // threshold w, else the profile's "when max" level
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
    profile_->step(BrainChannel);
    showLiveValues();
    setLevelIndicator();
    if (profile_->brainNoteLinks)
        platform::NotificationCenter::defaultCenter().post(didchangeupdateDataStorageHMNotification, this);
    clearSetiTunes();
    stopWindFunction = 0;
}

void BezierView::showLiveValues() {
    for (int n = 1; n <= kBSStates; ++n) {
        const float live = profile_->liveRecord(BrainChannel, n).level;
        BSStateControls& s = states[n - 1];
        if (s.levelIndicator) s.levelIndicator->setDoubleValue(live);
        if (s.liveField) s.liveField->setFloatValue(live);
    }
}

void BezierView::setLevelIndicator() {
    const BezierProfile& p = *profile_;
    for (int n = 1; n <= kBSStates; ++n)
        if (auto* level = states[n - 1].levelIndicator) level->setWarningValue(warning(n));
    const float maxLevel = p.maxLevel();
    // Every row acts by its own codes and warning levels, or all by those of the row shown.
    for (int r = 0; r < bsw::Rows; ++r) {
        const int ruleRow = p.actsByShownRow ? BrainChannel : r;
        if (ruleRow < 0 || ruleRow >= bsw::Rows) return;
        const BrainSWWord* words = p.row(ruleRow);
        const Relaxed<float>* warnings = p.warnings(ruleRow);
        for (int n = 1; n <= kBSStates; ++n) {
            const int code = words[p.modeGroup + n - 1].i();
            if (code < 0 || code >= static_cast<int>(std::size(kCodeRules))) continue;
            const CodeRule& rule = kCodeRules[code];
            if (rule.rule == Rule::none) continue;
            const float v = p.liveRecord(r, n).level;
            const float threshold = rule.overWarning ? static_cast<float>(warnings[n - 1]) : maxLevel;
            if (rule.rule == Rule::speak) {
                startSpeakingRequest(n, threshold, v);
                continue;
            }
            // Strict, so a value that is not a number never fires.
            if (!(v > threshold)) continue;
            const PlayerCommand command = rule.rule == Rule::play    ? PlayerCommand::play
                                          : rule.rule == Rule::pause ? PlayerCommand::pause
                                                                     : PlayerCommand::nextTrack;
            playerCommand(command, p.playerChoice ? *p.playerChoice : 0);
        }
    }
}

void BezierView::playerCommand(PlayerCommand command, int choice) {
    const int which = static_cast<int>(command);
    if (which < 0 || which >= profile_->playerScriptCount) return;
    const BezierPlayerScript& s = profile_->playerScripts[which];
    const bool send = !s.gated || playerGate[which] == 0;
    if (s.console && (send || profile_->consoleOnEveryCall)) platform::logf("%s\n", s.console);
    if (send) SimpleRunAppleScript(choice == 0 ? s.iTunes : s.other);
    for (int g = 0; g < kPlayerGates; ++g) playerGate[g] = s.gated && g == which ? 1 : 0;
}

void BezierView::clearSetiTunes() {
    for (int which = 0; which < profile_->playerScriptCount; ++which) {
        int* held = profile_->playerScripts[which].held;
        if (!held || playerGate[which] != 1) continue;
        if (++*held > eventSuspendDelayTime) {
            playerGate[which] = 0;
            *held = 0;
        }
    }
}

void BezierView::startSpeakingRequest(int n, float threshold, float value) {
    const BezierProfile& p = *profile_;
    if (n < 1 || n > kBSStates) return;
    if (!(threshold < value) || p.speaking[n].load() != 0) return;
    // Only an open speech window speaks and lowers the flag again; raising it for a closed
    // one would leave the state mute once its window opens.
    if (p.speechWindowOpen[n] != 1) return;
    platform::NotificationCenter::defaultCenter().post(p.startSpeakingNames[n], this);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    p.speaking[n] = 1;
}

void BezierView::AppModeSW(platform::Control* sender) { SetApp(sender ? sender->intValue() : 0); }

void BezierView::SetApp(int value) {
    if (setApp) setApp->setState(value);
    if (profile_->playerChoice) *profile_->playerChoice = value;
}
