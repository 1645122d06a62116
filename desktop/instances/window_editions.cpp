#include "desktop/instances/window_editions.h"

#include <string>
#include <vector>

namespace instances {

namespace {

// The brain-note window's channel pop-up: the note layer, the two sound channels and their
// coherence (entries 1, 2 and 5), the other rows as separators.
std::vector<std::string> noteEntries(const InstanceProfile& p) {
    return {"Note" + std::string(p.titleSuffix),
            "CH 1 (L) RerizEreri Switch",
            "CH 2 (R) RerizEreri Switch",
            "--",
            "-----",
            "CH 1 & CH 2 Coherence RerizEreri Switch",
            "-",
            "-",
            "-",
            "-",
            "-"};
}

struct InstanceWindows {
    explicit InstanceWindows(const InstanceProfile& p)
        : origins{p.monitorWindowOrigins.over1920, p.monitorWindowOrigins.over1680,
                  p.monitorWindowOrigins.otherwise, p.monitorWindowOrigins.logged},
          entries(noteEntries(p)),
          edition{.titleSuffix = p.titleSuffix,
                  .numberedTitleFirst = p.numberedTitleFirst,
                  .numberedTitleOther = p.numberedTitleOther,
                  .monitorOrigins = &origins,
                  .noteChannelEntries = &entries,
                  .soundPublishSetups = true,
                  .graphStepsUnderSwitchPanel = true,
                  .graphColourToBarGraphs = true,
                  .eegModel = false,
                  .soundLevelDecimals = 1} {}
    MonitorOrigins origins;
    std::vector<std::string> entries;
    WindowEdition edition;
};

}  // namespace

const WindowEdition& windowEditionOf(Build build) {
    static const InstanceWindows a(profileOf(Build::xelosoundA));
    static const InstanceWindows b(profileOf(Build::xelosoundB));
    static const InstanceWindows c(profileOf(Build::xelosoundC));
    switch (build) {
        case Build::xelosoundA: return a.edition;
        case Build::xelosoundB: return b.edition;
        case Build::xelosoundC: return c.edition;
        case Build::xelo: break;
    }
    return mainWindowEdition();
}

}  // namespace instances
