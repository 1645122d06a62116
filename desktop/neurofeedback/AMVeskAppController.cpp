// The protocol set-up window's controller: its actions with their clamps, the mirror graph's
// exclusive buttons, filling the window on opening, the show/hide table of the graph modes
// and the start, which loads the graph mode's window with this controller as owner.
#include "desktop/neurofeedback/AMVeskAppController.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>

#include "desktop/analysis/globals.h"
#include "desktop/document/window_state.h"
#include "desktop/neurofeedback/band_levels.h"
#include "desktop/neurofeedback/protocol_globals.h"
#include "platform/appkit/controls.h"
#include "platform/appkit/interface.h"
#include "platform/appkit/window.h"
#include "platform/foundation/log.h"

namespace {

// The custom edges: their settings and display fields, in the order of the six actions.
struct CustomEdge {
    int* global;
    platform::TextField* AMVeskAppController::*display;
};
const CustomEdge kCustomEdges[] = {
    {&Costum1LowF, &AMVeskAppController::displayHereCostum1LowF},
    {&Costum2LowF, &AMVeskAppController::displayHereCostum2LowF},
    {&Costum3LowF, &AMVeskAppController::displayHereCostum3LowF},
    {&Costum1High, &AMVeskAppController::displayHereCostum1HighF},
    {&Costum2High, &AMVeskAppController::displayHereCostum2HighF},
    {&Costum3High, &AMVeskAppController::displayHereCostum3HighF},
};
static_assert(std::size(kCustomEdges) == 6);

// What a graph mode does to each control group: S shows, H hides, '-' leaves it.
constexpr const char* kShowHide[AMVeskAppController::kGroups] = {
    "HSSSS",  // protocol matrix and caption
    "HSHSH",  // hemisphere matrix and caption
    "HSSSS",  // custom edge fields and captions
    "HHSHS",  // coherence fields and captions
    "HHHSH",  // two-person gain field and captions
    "SHHHH",  // mirror-graph scale buttons and caption
    "-HHHH",  // linear, log, simple and detailed buttons
};
constexpr int kGraphModes = 5;

// The graph windows by graph mode.
constexpr const char* kGraphInterfaces[kGraphModes] = {"MainQCLines2", "MainQCLines", "MainQCLines3",
                                                       "MainQCLines4", "MainQCLines5"};

void setText(platform::TextField* f, const std::string& text) {
    if (f) f->setStringValue(text);
}
void setInt(platform::TextField* f, int value) {
    if (f) f->setIntValue(value);
}
void setState(platform::Button* b, int state) {
    if (b) b->setState(state);
}
void setHidden(platform::View* v, bool hidden) {
    if (v) v->setHidden(hidden);
}
int intOf(platform::Control* sender) { return sender ? sender->intValue() : 0; }
int tagOf(platform::Control* sender) {
    auto* m = dynamic_cast<platform::Matrix*>(sender);
    if (m && m->selectedCell()) return m->selectedCell()->tag();
    return intOf(sender);
}

}  // namespace

AMVeskAppController& AMVeskAppController::sharedAMVeskAppController() {
    static AMVeskAppController shared;
    return shared;
}

// [actions] ----------------------------------------------------------------------------------

void AMVeskAppController::selectGraph(platform::Control* sender) {
    selectGraphModeX = tagOf(sender);
    showGroupsForGraphMode(selectGraphModeX);
}

void AMVeskAppController::selectProtocol(platform::Control* sender) { selectProtocolX = tagOf(sender); }

void AMVeskAppController::selectHemisphericMode(platform::Control* sender) {
    selectHemisphericModeX = tagOf(sender);
}

void AMVeskAppController::sendclientName(platform::Control* sender) {
    const std::string name = sender ? sender->stringValue() : std::string();
    setText(textclientNameField(), name);
    clientNameXZF = name;  // a copy of its own, outliving the field
}

void AMVeskAppController::sendsessionlength(platform::Control* sender) {
    const int value = std::clamp(intOf(sender), 1, 60);
    sessionlength = value;
    setInt(textsessionlengthField(), value);
    platform::logf("sessionlength = %d \n", value);
}

void AMVeskAppController::sendCostum(int edge, platform::Control* sender) {
    const int value = intOf(sender);
    setInt(customDisplay(edge), value);
    *kCustomEdges[edge].global = value;
}

platform::TextField* AMVeskAppController::customDisplay(int edge) const {
    return this->*kCustomEdges[edge].display;
}

void AMVeskAppController::sendcoherenceAV(platform::Control* sender) {
    const int value = std::clamp(intOf(sender), 1, 99);
    setInt(textcoherenceAVField(), value);
    coherenceLevel = value;
}

void AMVeskAppController::sendcoherenceMin(platform::Control* sender) {
    const int value = std::clamp(intOf(sender), 1, 10);
    setInt(textcoherenceMinField(), value);
    coherenceTime = value * 600;
}

void AMVeskAppController::sendTwoPersonGain(platform::Control* sender) {
    float value = sender ? sender->floatValue() : 0.0F;
    // A typed "nan" is no gain at all: the lowest.
    if (!(value >= 0.1F)) value = 0.1F;
    value = std::min(value, 10.0F);
    if (auto* f = textTwoPersonGainField()) f->setFloatValue(value);
    TwoPersonGain = value;
}

void AMVeskAppController::onmirrorMicroV(platform::Control* sender) { setmirrorMicroV(intOf(sender)); }
void AMVeskAppController::onmirrorPercent(platform::Control* sender) { setmirrorPercent(intOf(sender)); }
void AMVeskAppController::onLinearMode(platform::Control* sender) { setLinearMode(intOf(sender)); }
void AMVeskAppController::onLogMode(platform::Control* sender) { setLogMode(intOf(sender)); }
void AMVeskAppController::onsimpleGraphMode(platform::Control* sender) { setsimpleGraphMode(intOf(sender)); }
void AMVeskAppController::ondetailedGraphMode(platform::Control* sender) {
    setdetailedGraphMode(intOf(sender));
}

void AMVeskAppController::EEGSpectrumX(platform::Control*) {
    closeXWindow();
    platform::logf("selectGraphMode =%d\n", selectGraphModeX);
    if (selectGraphModeX < 0 || selectGraphModeX >= kGraphModes) return;
    platform::loadNibNamed(kGraphInterfaces[selectGraphModeX], *this);
}

// [setters] ----------------------------------------------------------------------------------

void AMVeskAppController::setmirrorMicroV(int state) {
    setState(mirrorMicroV, state);
    mirrorMicroVX = state != 0 ? 1 : 0;
    mirrorPercentX = 1 - mirrorMicroVX;
    setState(mirrorPercent, mirrorPercentX);
}

void AMVeskAppController::setmirrorPercent(int state) {
    setState(mirrorPercent, state);
    mirrorPercentX = state != 0 ? 1 : 0;
    mirrorMicroVX = 1 - mirrorPercentX;
    setState(mirrorMicroV, mirrorMicroVX);
}

void AMVeskAppController::setLinearMode(int state) {
    setState(LinearXMode, state);
    fftp512Band = 0;
}

void AMVeskAppController::setLogMode(int state) {
    setState(LogXMode, state);
    fftp512Band = 0;
}

void AMVeskAppController::setsimpleGraphMode(int state) {
    setState(simpleGraphMode, state);
    if (state != 0) {
        simpleGraphModeX = 1;
        setState(detailedGraphMode, 0);
        detailedGraphModeX = 0;
        setLogMode(1);
        setHidden(LinearXMode, true);
        setHidden(LogXMode, true);
    } else {
        simpleGraphModeX = 0;
        setState(detailedGraphMode, 1);
        detailedGraphModeX = 1;
        setHidden(LinearXMode, false);
        setHidden(LogXMode, false);
    }
}

void AMVeskAppController::setdetailedGraphMode(int state) {
    setState(detailedGraphMode, state);
    detailedGraphModeX = state != 0 ? 1 : 0;
}

// [window] -----------------------------------------------------------------------------------

void AMVeskAppController::showGroupsForGraphMode(int mode) {
    if (mode < 0 || mode >= kGraphModes) return;
    for (int g = 0; g < kGroups; ++g) {
        const char what = kShowHide[g][mode];
        if (what == '-') continue;
        for (platform::View* v : groups[static_cast<size_t>(g)]) setHidden(v, what == 'H');
    }
}

void AMVeskAppController::awakeFromNib() {
    platform::NSLog("awakeFromNib AMVeskAppController");
    showTheWindow(myParentWindow);
    setupEEGSpectrum();
    setText(textclientNameField(), clientNameXZF);
    if (selectXGraph) selectXGraph->selectCellAtRow(selectGraphModeX, 0);
    // The rows of the chosen graph mode, as choosing it shows them: the coherence and
    // two-person rows share one place and never show together.
    showGroupsForGraphMode(selectGraphModeX);
}

void AMVeskAppController::setupEEGSpectrum() {
    for (int e = 0; e < 6; ++e) setInt(customDisplay(e), *kCustomEdges[e].global);
    setInt(textcoherenceAVField(), static_cast<int>(coherenceLevel));
    setInt(textcoherenceMinField(), coherenceTime / 600);
    if (auto* f = textTwoPersonGainField()) f->setFloatValue(TwoPersonGain);

    setState(mirrorMicroV, mirrorMicroVX);
    setState(mirrorPercent, mirrorPercentX);
    setState(LinearXMode, LinearModeX);
    setState(LogXMode, LogModeX);
    setmirrorMicroV(mirrorMicroVX);
    setmirrorPercent(mirrorPercentX);
    setLinearMode(LinearModeX);
    setState(simpleGraphMode, simpleGraphModeX);
    setState(detailedGraphMode, detailedGraphModeX);
    if (simpleGraphModeX) setLogMode(1);

    switch (selectHemisphericModeX) {
        case 1:
            setText(hemispheresField(), "Left hemisphere");
            if (selectXHemisphericMode) selectXHemisphericMode->selectCellAtRow(1, 0);
            break;
        case 2:
            setText(hemispheresField(), "Right hemisphere");
            if (selectXHemisphericMode) selectXHemisphericMode->selectCellAtRow(2, 0);
            break;
        case 0:
            if (selectXHemisphericMode) selectXHemisphericMode->selectCellAtRow(0, 0);
            break;
        default: break;
    }

    if (const auto p = neurofeedback::shownProtocol(selectProtocolX)) {
        setText(protocolNameField(), p->name);
        setInt(lowFqNumberField(), p->low);
        setInt(highFqNumberField(), p->high);
        setInt(lowFqNumberRField(), p->low);
        setInt(highFqNumberRField(), p->high);
        if (selectXProtocol) selectXProtocol->selectCellAtRow(selectProtocolX, 0);
    }

    platform::logf("setupEEGSpectrum sessionlength = %d \n", sessionlength);
    setInt(sessionlengthField(), sessionlength);

    for (Group g : {kProtocolGroup, kHemisphereGroup, kCustomGroup})
        for (platform::View* v : groups[g]) setHidden(v, true);
}

void AMVeskAppController::showTheWindow(platform::Window* window) {
    if (!window) return;
    if (!window->isVisible()) window->setFrame(window->frame());
    window->center();
    window->makeKeyAndOrderFront();
    platform::logf("showTheWindow = %d \n", window->windowNumber());
}

void AMVeskAppController::closeTheWindow(platform::Window* window) {
    if (window) window->close();
    platform::NSLog("closeTheWindow ");
}

void AMVeskAppController::closeXWindow() {
    platform::NSLog("closeXWindow");
    closeTheWindow(myParentWindow);
}

void AMVeskAppController::windowWillClose() { platform::NSLog("windowWillClose setup "); }
