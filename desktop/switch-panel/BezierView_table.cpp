// The switch panel's table editing: the row choice and the reload of every control from
// the table, the eight states' limits, warning levels, action and count codes (one
// implementation indexed by state), the row-wide pop-ups, typed entries and the defaults.
//
// [rows]      row choice, reload, slider ranges
// [states]    limits, warning levels, action and count codes of state n
// [row-wide]  count resolution, coherence offset, slider maximums, normalise switch
// [entry]     typed limits
// [defaults]  this row, all rows
#include <cmath>
#include <span>
#include <string>

#include "desktop/brainstate/box_scripts.h"
#include "desktop/display-kit/globals.h"
#include "desktop/document/globals.h"
#include "desktop/switch-panel/BezierView.h"
#include "desktop/switch-panel/globals.h"
#include "platform/foundation/log.h"
#include "platform/foundation/notification.h"

namespace {

// The action pop-up's nine items for state n (index = action code).
std::vector<std::string> actionItems(int n) {
    const std::string bs = "BS" + std::to_string(n);
    return {"Output overwite when move slider",
            "Play iTunes when max",
            "Play iTunes when over WarningValue",
            "Pause iTunes when max",
            "Pause iTunes when over WarningValue",
            "Next Track when max",
            "Next Track when over WarningValue",
            "Start Speak " + bs + " when max",
            "Start Speak " + bs + " when over WarningValue"};
}

bool isLevel(BSLimit limit) { return limit == BSLimit::PL || limit == BSLimit::PH; }
// Coherence rows show ten times the stored level.
float shownFactor(int row, BSLimit limit) { return isLevel(limit) && row >= 4 ? 10.0f : 1.0f; }

void select(platform::PopUpButton* popup, int index) {
    if (popup) popup->selectItemAtIndex(index);
}
void show(platform::Control* control, float value) {
    if (control) control->setFloatValue(value);
}
// A number field shows a limit to four places, so ten times a stored coherence reads as
// typed ("86.486", not the float product's "86.48599").
void showLimit(platform::TextField* field, float value, float factor) {
    if (field) field->setDoubleValue(std::round(static_cast<double>(value) * factor * 1e4) / 1e4);
}
template <class T>
T tableValue(std::span<const T> table, int index, T fallback) {
    return index >= 0 && index < static_cast<int>(table.size()) ? table[static_cast<size_t>(index)]
                                                                : fallback;
}

bool refusedRow(int row) {
    if (isBrainSWRow(row)) return false;
    platform::logf("brain-state row %d refused: rows are 0..9\n", row);
    return true;
}

}  // namespace

int bsLimitWord(BSLimit limit, int n) {
    return eegBezierProfile().limitGroups[static_cast<int>(limit)] + n - 1;
}

// The panel's own row as word 0 of the working copy says, when it is one.
bool BezierView::workingRow(int& row) const {
    const int r = profile_->working[0].i();
    if (refusedRow(r)) return false;
    row = r;
    return true;
}

// [rows] ---------------------------------------------------------------------------------

void BezierView::setBrainChannel(int row) {
    if (refusedRow(row)) return;
    BrainChannel = row;
    profile_->working[0].setI(row);
    *profile_->targetRow = row;
    setReloadSW(1);
    if (profile_->rowTrace) platform::logf(profile_->rowTrace, row);
}

void BezierView::selectBrainChannelpopup(platform::Control* sender) {
    if (sender) setBrainChannel(sender->intValue());
}

void BezierView::setReloadSW(int) {
    const BezierProfile& p = *profile_;
    if (p.didReload) *p.didReload = 1;
    int r = BrainChannel;
    if (workingRow(r)) BrainChannel = r;
    *p.levelMax = BrainChannel < 4 ? *p.levelMaxChannel : *p.levelMaxCoherence;
    setSlider();

    if (BrainChannelpopup) {
        // Item index = row, so the lists' repeated "-" items all stay.
        BrainChannelpopup->removeAllItems();
        for (const std::string& title : p.rowItems()) BrainChannelpopup->menu().addItem(title);
        BrainChannelpopup->selectItemAtIndex(BrainChannel);
    }
    const BrainSWWord* words = row();
    for (int n = 1; n <= kBSStates; ++n) {
        BSStateControls& s = states[n - 1];
        if (s.actionPopup) {
            s.actionPopup->removeAllItems();
            s.actionPopup->addItemsWithTitles(actionItems(n));
            s.actionPopup->selectItemAtIndex(words[p.modeGroup + n - 1].i());
        }
        if (p.countGroup >= 0) select(s.countPopup, words[p.countGroup + n - 1].i());
        for (BSLimit l : {BSLimit::FL, BSLimit::PL, BSLimit::FH, BSLimit::PH}) {
            platform::TextField* field = s.limitField[static_cast<int>(l)];
            if (!field) continue;
            showLimit(field, words[limitWord(l, n)].f(), shownFactor(BrainChannel, l));
            field->setEnabled(true);
        }
        for (BSLimit l : {BSLimit::PL, BSLimit::PH, BSLimit::FL, BSLimit::FH})
            show(s.limitSlider[static_cast<int>(l)], words[limitWord(l, n)].f());
    }
    redrawOwner();
    for (int n = 1; n <= kBSStates; ++n) {
        BSStateControls& s = states[n - 1];
        // The warning fields keep what the warning setters last showed.
        if (!p.rangesShowWarnings) show(s.warningSlider, warning(n));
        if (s.levelIndicator) s.levelIndicator->setWarningValue(warning(n));
    }
    if (p.reloadAppliesCount) setBSMAxTotalCount(*p.countSave);
    setPeakAVCoherenceBandOffset(*p.offsetSave);
    setTotalCountNormalizeSW(p.normaliseSwitch->load());
    if (*p.thisIsMain == 0) *p.needsUpdate = 1;
}

void BezierView::reloadSW(platform::Control*) {
    setReloadSW(1);
    redraw();
}

void BezierView::BSwindowUpdateX() { setReloadSW(1); }

void BezierView::setSlider() {
    const BezierProfile& p = *profile_;
    for (BSStateControls& s : states) {
        for (int l = 0; l < kBSLimits; ++l) {
            platform::Slider* slider = s.limitSlider[l];
            if (!slider) continue;
            const bool level = isLevel(static_cast<BSLimit>(l));
            slider->setMinValue(level ? *p.levelMin : *p.frequencyMin);
            slider->setMaxValue(level ? *p.levelMax : *p.frequencyMax);
        }
    }
    if (p.rangesShowWarnings)
        for (int n = 1; n <= kBSStates; ++n) setWarningX(n, warning(n));
}

void BezierView::didchangeBSfromBrainNote() { setSlider(); }

void BezierView::ReloadSWfromInspector(platform::Control*) { SetReloadSWfromInspector(1); }

void BezierView::SetReloadSWfromInspector(int) { redraw(); }

void BezierView::redrawOwner() {
    if (owner) owner->setNeedsDisplay();
}

// [states] -------------------------------------------------------------------------------

void BezierView::updateWaterfallBSGraph() {
    platform::NotificationCenter::defaultCenter().post(WaterfallBSupdateNotification, this);
}

void BezierView::setNoneBrainNote() {
    platform::NotificationCenter::defaultCenter().post(setNoneBrainNoteNotification, this);
}

void BezierView::limitSliderMoved(BSLimit limit, int n, platform::Control* slider) {
    if (!state(n) || !slider) return;
    if (profile_->brainNoteLinks) updateWaterfallBSGraph();
    setLimitX(limit, n, slider->floatValue());
    redraw();
    boxFollowsState(n);
}

void BezierView::setLimitX(BSLimit limit, int n, float value) {
    BSStateControls* s = state(n);
    if (!s) return;
    SliderValue[static_cast<int>(limit)][n - 1] = value;
    row()[limitWord(limit, n)].setF(value);
    showLimit(s->limitField[static_cast<int>(limit)], value, shownFactor(BrainChannel, limit));
}

// The box of state n (box 9 - n) in the front brain note takes the row's limits.
void BezierView::boxFollowsState(int n) {
    if (!profile_->brainNoteLinks) return;
    const BrainSWWord* words = row();
    setBSrectangle(9 - n, words[limitWord(BSLimit::PL, n)].f(), words[limitWord(BSLimit::PH, n)].f(),
                   words[limitWord(BSLimit::FL, n)].f(), words[limitWord(BSLimit::FH, n)].f());
}

void BezierView::warningSliderMoved(int n, platform::Control* slider) {
    BSStateControls* s = state(n);
    if (!s || !slider) return;
    const float value = slider->floatValue();
    setWarningX(n, value);
    // Action code 0 lets the warning slider stand in for the measured value.
    int r = 0;
    if (profile_->warningSliderDrivesLevel && workingRow(r) &&
        profile_->row(r)[profile_->modeGroup + n - 1].i() == 0) {
        platform::NotificationCenter::defaultCenter().post(didchangeupdateDataStorageHMNotification, this);
        profile_->liveRecord(r, n).level = value;
        const float live = profile_->liveRecord(BrainChannel, n).level;
        show(s->levelIndicator, live);
        show(s->liveField, live);
    }
    redraw();
}

void BezierView::setWarningX(int n, float value) {
    BSStateControls* s = state(n);
    if (!s) return;
    warning(n) = value;
    show(s->warningSlider, value);
    show(s->warningField, value);
    redraw();
}

void BezierView::setActionCode(int n, int code) {
    if (state(n)) row()[profile_->modeGroup + n - 1].setI(code);
}

void BezierView::setCountCode(int n, int index) {
    BSStateControls* s = state(n);
    if (!s || profile_->countGroup < 0) return;
    select(s->countPopup, index);
    row()[profile_->countGroup + n - 1].setI(index);
    if (profile_->brainNoteLinks) setNoneBrainNote();
}

// [row-wide] -----------------------------------------------------------------------------

void BezierView::selectBSMAxTotalCountpopup(platform::Control* sender) {
    if (sender) setBSMAxTotalCount(sender->intValue());
}

void BezierView::setBSMAxTotalCount(int index) {
    const BezierProfile& p = *profile_;
    select(BSMAxTotalCountpopup, index);
    *p.countSave = index;
    const int count = tableValue(p.countResolutions, index, p.countFallback);
    *p.countMax = count;
    if (p.normaliser) {
        if (p.normaliseSwitch->load() == 1) *p.normaliser = 64.0f / static_cast<float>(count);
        for (BSStateControls& s : states)
            if (s.levelIndicator) s.levelIndicator->setMaxValue(count);
    }
    for (int n = 1; n <= kBSStates; ++n) setCountCode(n, index);
}

void BezierView::selectPeakAVCoherenceBandOffsetpopup(platform::Control* sender) {
    if (sender) setPeakAVCoherenceBandOffset(sender->intValue());
}

void BezierView::setPeakAVCoherenceBandOffset(int index) {
    select(PeakAVCoherenceBandOffsetpopup, index);
    *profile_->offsetSave = index;
    *profile_->offset = index >= 0 && index <= 5 ? 5.0f - static_cast<float>(index) : 5.0f;
}

void BezierView::selectBSMaxVsliderpopup(platform::Control* sender) {
    if (sender) setBSMaxVslider(sender->intValue());
}

void BezierView::setBSMaxVslider(int index) {
    const BezierProfile& p = *profile_;
    select(BSMaxVsliderpopup, index);
    *p.levelSave = index;
    *p.levelMax = tableValue(p.levelMaximums, index, p.levelFallback);
    setSlider();
}

void BezierView::selectBSMaxFXsliderpopup(platform::Control* sender) {
    if (sender) setBSMaxFsliderpopup(sender->intValue());
}

void BezierView::setBSMaxFsliderpopup(int index) {
    const BezierProfile& p = *profile_;
    select(BSMaxFXsliderpopup, index);
    *p.frequencySave = index;
    *p.frequencyMax = tableValue(p.frequencyMaximums, index, p.frequencyFallback);
    setSlider();
}

void BezierView::TotalCountNormalizeSW(platform::Control* sender) {
    setTotalCountNormalizeSW(sender ? sender->intValue() : 0);
}

void BezierView::setTotalCountNormalizeSW(int value) {
    if (setTotalCountNormalizeSWBox) setTotalCountNormalizeSWBox->setState(value);
    *profile_->normaliseSwitch = value;
}

// [entry] --------------------------------------------------------------------------------

void BezierView::sendTextFrequencyField(platform::Control*) {
    for (int n = 1; n <= kBSStates; ++n)
        for (BSLimit l : {BSLimit::FL, BSLimit::FH})
            if (auto* field = states[n - 1].limitField[static_cast<int>(l)])
                setLimitX(l, n, field->floatValue());
    for (int n = 1; n <= kBSStates; ++n) boxFollowsState(n);
    redraw();
    *profile_->needsUpdate = 1;
}

void BezierView::sendTextLevelField(platform::Control*) {
    for (int n = 1; n <= kBSStates; ++n)
        for (BSLimit l : {BSLimit::PL, BSLimit::PH})
            if (auto* field = states[n - 1].limitField[static_cast<int>(l)])
                setLimitX(l, n, field->floatValue() / shownFactor(BrainChannel, l));
    for (int n = 1; n <= kBSStates; ++n) boxFollowsState(n);
    redraw();
    *profile_->needsUpdate = 1;
}

// [defaults] -----------------------------------------------------------------------------

void BezierView::DefaultThisChannel(platform::Control*) { SetDefaultThisChannel(1); }

void BezierView::SetDefaultThisChannel(int) {
    setBSMAxTotalCount(0);
    profile_->defaultRow(BrainChannel);
    setReloadSW(1);
    redraw();
}

void BezierView::DefaultAllChannel(platform::Control*) { SetDefaultAllChannel(1); }

void BezierView::SetDefaultAllChannel(int) {
    profile_->defaultAll(*this);
    setReloadSW(1);
    redraw();
}
