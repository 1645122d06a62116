// "EEGneurofeedbackWindow": the threshold training's bands, protocol, thresholds, outcome
// switches, client name, sound files and bar-view background, 28 rows. The texts and the
// colour came later than the rest, so older files keep the current ones.
#include <iterator>

#include "desktop/document/window_state.h"
#include "desktop/settings/accessors.h"
#include "desktop/settings/groups.h"
#include "desktop/settings/hooks.h"

namespace settings {

namespace {

using namespace access;

namespace gate {
constexpr int kTextsAndColour = 40968;  // rows 20..27
}

// The outcome sound switches are bytes: any stored number other than 0 switches on.
template <auto& G>
void setSwitch(int, int, int v) {
    G = v != 0 ? 1 : 0;
}

// Rows 24..27 carry the components alpha, blue, green, red in that order: red last, as
// the bar view completes its colour on the red component.
template <int Component>
float component(int, int) {
    return clear_rgbaRawX[Component];
}
template <int Component>
void setComponent(int, int, float v) {
    settingsHooks().setBackgroundColorAColorV(Component, v);
}

constexpr Row intRow(IntGetter get, IntSetter set) { return intCell(get, set); }
constexpr Row textRow(TextGetter get, TextSetter set) {
    Row r = textCell(get, set);
    r.gate = gate::kTextsAndColour;
    return r;
}
template <int Component>
constexpr Row colourRow(const char* saveTrace) {
    Row r = realCell(component<Component>, setComponent<Component>);
    r.gate = gate::kTextsAndColour;
    r.saveTrace = saveTrace;
    return r;
}

#define XELO_INT_ROW(name) intRow(scalarI<name>, setScalarI<name>)
#define XELO_REAL_ROW(name) realCell(scalarF<name>, setScalarF<name>)
#define XELO_SWITCH_ROW(name) intRow(scalarI<name>, setSwitch<name>)
#define XELO_TEXT_ROW(name) textRow(scalarS<name>, setScalarS<name>)
const Row kRows[] = {
    Row{},
    XELO_INT_ROW(Costum1LowF),
    XELO_INT_ROW(Costum2LowF),
    XELO_INT_ROW(Costum3LowF),
    XELO_INT_ROW(Costum1High),
    XELO_INT_ROW(Costum2High),
    XELO_INT_ROW(Costum3High),
    XELO_INT_ROW(openEEGneurofeedbackWindow),
    XELO_INT_ROW(selectProtocolX),
    XELO_INT_ROW(selectHemisphericModeX),
    XELO_INT_ROW(sessionlength),
    XELO_REAL_ROW(leftMax_value),
    XELO_REAL_ROW(leftMin_value),
    XELO_REAL_ROW(rightMax_value),
    XELO_REAL_ROW(rightMin_value),
    XELO_SWITCH_ROW(onExceedsSoundX),
    XELO_SWITCH_ROW(onInRangeSoundX),
    XELO_SWITCH_ROW(onFailstoexceedSoundX),
    XELO_INT_ROW(offExceedsFlashX),
    XELO_INT_ROW(offFailstoexceedFlashX),
    XELO_TEXT_ROW(clientNameX),
    XELO_TEXT_ROW(ExceedsXSoundFileName),
    XELO_TEXT_ROW(InRangeXSoundFileName),
    XELO_TEXT_ROW(FailsToExceedXSoundFileName),
    colourRow<3>("eeg alphaComponent=%f"),
    colourRow<2>("eeg blueComponent=%f"),
    colourRow<1>("eeg greenComponent=%f"),
    colourRow<0>("eeg redComponent=%f"),
};
#undef XELO_INT_ROW
#undef XELO_REAL_ROW
#undef XELO_SWITCH_ROW
#undef XELO_TEXT_ROW
static_assert(std::size(kRows) == kNeurofeedbackRows);

const Group kNeurofeedback{"EEGneurofeedbackWindow",
                           "putEEGneurofeedbackWindow",
                           Shape::Single,
                           1,
                           false,
                           kRows,
                           "totalNumberOfInfoX putEEGneurofeedbackWindow=%d",
                           "totalNumberOfInfoX=%d"};

// The text rows and the labels of their log lines.
struct TextLine {
    int row;
    const char* label;
    const std::string* value;
};
const TextLine kTextLines[] = {
    {20, "client's name:", &clientNameX},
    {21, "ExceedsXSoundFileName:", &ExceedsXSoundFileName},
    {22, "InRangeXSoundFileName:", &InRangeXSoundFileName},
    {23, "FailsToExceedXSoundFileName:", &FailsToExceedXSoundFileName},
};

// The texts go in as arguments: a name holding "%d" is printed as it is.
void traceText(const TextLine& line) { trace("%s%s\n", line.label, line.value->c_str()); }

}  // namespace

const Group& neurofeedbackGroup() { return kNeurofeedback; }

}  // namespace settings

std::optional<std::string> getEEGneurofeedbackWindow(int row) {
    settings::trace("getEEGneurofeedbackWindow begin\n");
    for (const auto& line : settings::kTextLines)
        if (line.row == row) settings::traceText(line);
    return settings::encodeElement(settings::neurofeedbackGroup(), row, 0);
}

void putEEGneurofeedbackWindow(const platform::PlistValue& document, int version) {
    const auto result = settings::decodeGroup(settings::neurofeedbackGroup(), document, version);
    // Read or kept, each text row handled shows the value it leaves.
    for (const auto& line : settings::kTextLines) {
        if (line.row >= result.count) break;
        if (result.truncated && line.row >= result.rowsApplied) break;
        settings::traceText(line);
    }
    loadfromPresetEEGneurofeedbackWindow = 1;
}
