#include "desktop/instances/switch_panel.h"

#include <iterator>

#include "desktop/switch-panel/BezierView.h"

namespace instances {

namespace {

// No re-arm counters and no second player: the other script is iTunes' own. The track
// commands are written with a blank on either side.
// clang-format off
const BezierPlayerScript kScripts[] = {
    {"playiTune", "tell application \"itunes\"\nplay\nend tell", "tell application \"itunes\"\nplay\nend tell",
     nullptr, true},
    {nullptr, "tell application \"itunes\"\npause\nend tell", "tell application \"itunes\"\npause\nend tell",
     nullptr, true},
    {nullptr, "tell application \"itunes\"\n next track \nend tell",
     "tell application \"itunes\"\n next track \nend tell", nullptr, true},
    {nullptr, "tell application \"itunes\"\n previous track \nend tell",
     "tell application \"itunes\"\n previous track \nend tell", nullptr, false},
    {"BackTrackiTune", "tell application \"itunes\"\n back track \nend tell",
     "tell application \"itunes\"\n back track \nend tell", nullptr, false},
};
// clang-format on
static_assert(std::size(kScripts) == kPlayerGates);

}  // namespace

const BezierProfile& instanceEEGBezierProfile() {
    static const BezierProfile profile = [] {
        BezierProfile p = mainEEGBezierProfile();
        p.playerScripts = kScripts;
        p.playerScriptCount = kPlayerGates;
        p.playerChoice = nullptr;
        p.consoleOnEveryCall = true;
        p.actsByShownRow = true;
        p.warningSliderDrivesLevel = false;
        return p;
    }();
    return profile;
}

}  // namespace instances
