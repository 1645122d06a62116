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
#include <iterator>
#include <string>

#include "desktop/acquisition/globals.h"
#include "desktop/brainstate/box_scripts.h"
#include "desktop/document/window_state.h"
#include "desktop/editor/globals.h"
#include "desktop/switch-panel/BezierView.h"
#include "desktop/switch-panel/globals.h"
#include "platform/foundation/log.h"
#include "platform/foundation/notification.h"

namespace {

constexpr int kLimitGroups[kBSLimits] = {bsw::PLX, bsw::PHX, bsw::FLX, bsw::FHX};
constexpr int kCountResolutions[] = {64, 60, 56, 48, 40, 32, 24, 16, 8, 4, 2, 1};
constexpr float kLevelMaximums[] = {200, 100, 50, 20, 10, 5};
constexpr float kFrequencyMaximums[] = {300, 200, 100, 50, 25, 10};
constexpr float kDefaultWarning = 32.0f;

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
const std::vector<std::string>& rowItems(int deviceConfig) {
    static const std::vector<std::string> lists[] = {
        {"CH 1", "-", "CH 1 Play only", "-", "-", "-", "-", "-"},
        {"CH 1 (L)", "CH 2 (R)", "CH 1 (L) Play only", "CH 2 (R) Play only", "Coherence",
         "Coherence Play only", "---", "---"},
        {"CH 1 (L)", "CH 2 (R)", "CH 3", "-", "CH 1 & CH 2 Coherence", "--", "CH 1 & CH 3 Coherence", "---"},
        {std::begin(kRowNames), std::end(kRowNames)},
    };
    return lists[deviceConfig >= 0 && deviceConfig < 4 ? deviceConfig : 3];
}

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
template <class T, size_t N>
T tableValue(const T (&table)[N], int index, T fallback) {
    return index >= 0 && index < static_cast<int>(N) ? table[index] : fallback;
}

// The count record whose first word is the live value of state n on a row.
BSCountRecord& liveRecord(int row, int n) {
    return (row < 4 ? peakSWfftCount : peakSWcoherenceCount)[row][n][0];
}

// The panel's own row as word 0 of the working copy says, when it is one.
bool workingRow(int& row) {
    const int r = brainSWZ[bsw::TargetBrainCHX].i();
    if (!isBrainSWRow(r)) {
        platform::logf("brain-state row %d refused: rows are 0..9\n", r);
        return false;
    }
    row = r;
    return true;
}

}  // namespace

int bsLimitWord(BSLimit limit, int n) { return kLimitGroups[static_cast<int>(limit)] + n - 1; }

int bsCountResolution(int index) { return tableValue(kCountResolutions, index, 64); }

// [rows] ---------------------------------------------------------------------------------

void BezierView::setBrainChannel(int row) {
    if (!isBrainSWRow(row)) {
        platform::logf("brain-state row %d refused: rows are 0..9\n", row);
        return;
    }
    BrainChannel = row;
    brainSWZ[bsw::TargetBrainCHX].setI(row);
    TargetBrainCH = row;
    setReloadSW(1);
    platform::logf("TargetBrainCH=%d\n", row);
}

void BezierView::selectBrainChannelpopup(platform::Control* sender) {
    if (sender) setBrainChannel(sender->intValue());
}

void BezierView::setReloadSW(int) {
    int row = BrainChannel;
    if (workingRow(row)) BrainChannel = row;
    VSlider_Max_value = BrainChannel < 4 ? VSlider_Max_valuePower : VSlider_Max_valueCoherence;
    setSlider();

    if (BrainChannelpopup) {
        // Item index = row, so the lists' repeated "-" items all stay.
        BrainChannelpopup->removeAllItems();
        for (const std::string& title : rowItems(DeviceConfig.load()))
            BrainChannelpopup->menu().addItem(title);
        BrainChannelpopup->selectItemAtIndex(BrainChannel);
    }
    const auto& words = brainSWX[BrainChannel];
    for (int n = 1; n <= kBSStates; ++n) {
        BSStateControls& s = states[n - 1];
        if (s.actionPopup) {
            s.actionPopup->removeAllItems();
            s.actionPopup->addItemsWithTitles(actionItems(n));
            s.actionPopup->selectItemAtIndex(words[bsw::BrainSWModeX + n - 1].i());
        }
        select(s.countPopup, words[bsw::BrainSWCMode + n - 1].i());
        for (BSLimit l : {BSLimit::FL, BSLimit::PL, BSLimit::FH, BSLimit::PH}) {
            platform::TextField* field = s.limitField[static_cast<int>(l)];
            if (!field) continue;
            showLimit(field, words[bsLimitWord(l, n)].f(), shownFactor(BrainChannel, l));
            field->setEnabled(true);
        }
        for (BSLimit l : {BSLimit::PL, BSLimit::PH, BSLimit::FL, BSLimit::FH})
            show(s.limitSlider[static_cast<int>(l)], words[bsLimitWord(l, n)].f());
    }
    redrawOwner();
    for (int n = 1; n <= kBSStates; ++n)
        if (auto* level = states[n - 1].levelIndicator)
            level->setWarningValue(WarningValueBS[BrainChannel][n - 1]);
    setPeakAVCoherenceBandOffset(setcoherenceSWoffsetSaveX);
    setTotalCountNormalizeSW(setTotalCountNormalizeSWX.load());
    if (thisIsMainWindow == 0) needsUpdateX = 1;
}

void BezierView::reloadSW(platform::Control*) {
    setReloadSW(1);
    redraw();
}

void BezierView::BSwindowUpdateX() { setReloadSW(1); }

void BezierView::setSlider() {
    for (BSStateControls& s : states) {
        for (int l = 0; l < kBSLimits; ++l) {
            platform::Slider* slider = s.limitSlider[l];
            if (!slider) continue;
            const bool level = isLevel(static_cast<BSLimit>(l));
            slider->setMinValue(level ? VSlider_Min_value : FSlider_Min_value);
            slider->setMaxValue(level ? VSlider_Max_value : FSlider_Max_value);
        }
    }
    for (int n = 1; n <= kBSStates; ++n) setWarningX(n, WarningValueBS[BrainChannel][n - 1]);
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
    updateWaterfallBSGraph();
    setLimitX(limit, n, slider->floatValue());
    redraw();
    boxFollowsState(n);
}

void BezierView::setLimitX(BSLimit limit, int n, float value) {
    BSStateControls* s = state(n);
    if (!s) return;
    SliderValue[static_cast<int>(limit)][n - 1] = value;
    brainSWX[BrainChannel][bsLimitWord(limit, n)].setF(value);
    showLimit(s->limitField[static_cast<int>(limit)], value, shownFactor(BrainChannel, limit));
}

// The box of state n (box 9 - n) in the front brain note takes the row's limits.
void BezierView::boxFollowsState(int n) {
    const auto& words = brainSWX[BrainChannel];
    setBSrectangle(9 - n, words[bsLimitWord(BSLimit::PL, n)].f(), words[bsLimitWord(BSLimit::PH, n)].f(),
                   words[bsLimitWord(BSLimit::FL, n)].f(), words[bsLimitWord(BSLimit::FH, n)].f());
}

void BezierView::warningSliderMoved(int n, platform::Control* slider) {
    BSStateControls* s = state(n);
    if (!s || !slider) return;
    const float value = slider->floatValue();
    setWarningX(n, value);
    // Action code 0 lets the warning slider stand in for the measured value.
    int row = 0;
    if (workingRow(row) && brainSWX[row][bsw::BrainSWModeX + n - 1].i() == 0) {
        platform::NotificationCenter::defaultCenter().post(didchangeupdateDataStorageHMNotification, this);
        liveRecord(row, n).level = value;
        const float live = brainStateLevel(BrainChannel, n);
        show(s->levelIndicator, live);
        show(s->liveField, live);
    }
    redraw();
}

void BezierView::setWarningX(int n, float value) {
    BSStateControls* s = state(n);
    if (!s) return;
    WarningValueBS[BrainChannel][n - 1] = value;
    show(s->warningSlider, value);
    show(s->warningField, value);
    redraw();
}

void BezierView::setActionCode(int n, int code) {
    if (state(n)) brainSWX[BrainChannel][bsw::BrainSWModeX + n - 1].setI(code);
}

void BezierView::setCountCode(int n, int index) {
    BSStateControls* s = state(n);
    if (!s) return;
    select(s->countPopup, index);
    brainSWX[BrainChannel][bsw::BrainSWCMode + n - 1].setI(index);
    setNoneBrainNote();
}

// [row-wide] -----------------------------------------------------------------------------

void BezierView::selectBSMAxTotalCountpopup(platform::Control* sender) {
    if (sender) setBSMAxTotalCount(sender->intValue());
}

void BezierView::setBSMAxTotalCount(int index) {
    select(BSMAxTotalCountpopup, index);
    setmaxBScountSaveX = index;
    maxBScount = bsCountResolution(index);
    for (int n = 1; n <= kBSStates; ++n) setCountCode(n, index);
}

void BezierView::selectPeakAVCoherenceBandOffsetpopup(platform::Control* sender) {
    if (sender) setPeakAVCoherenceBandOffset(sender->intValue());
}

void BezierView::setPeakAVCoherenceBandOffset(int index) {
    select(PeakAVCoherenceBandOffsetpopup, index);
    setcoherenceSWoffsetSaveX = index;
    coherenceSWoffset = index >= 0 && index <= 5 ? 5.0f - static_cast<float>(index) : 5.0f;
}

void BezierView::selectBSMaxVsliderpopup(platform::Control* sender) {
    if (sender) setBSMaxVslider(sender->intValue());
}

void BezierView::setBSMaxVslider(int index) {
    select(BSMaxVsliderpopup, index);
    setBSMaxVsliderSaveX = index;
    VSlider_Max_value = tableValue(kLevelMaximums, index, 5.0f);
    setSlider();
}

void BezierView::selectBSMaxFXsliderpopup(platform::Control* sender) {
    if (sender) setBSMaxFsliderpopup(sender->intValue());
}

void BezierView::setBSMaxFsliderpopup(int index) {
    select(BSMaxFXsliderpopup, index);
    setsetBSMaxFsliderSaveX = index;
    FSlider_Max_value = tableValue(kFrequencyMaximums, index, 50.0f);
    setSlider();
}

void BezierView::TotalCountNormalizeSW(platform::Control* sender) {
    setTotalCountNormalizeSW(sender ? sender->intValue() : 0);
}

void BezierView::setTotalCountNormalizeSW(int value) {
    if (setTotalCountNormalizeSWBox) setTotalCountNormalizeSWBox->setState(value);
    setTotalCountNormalizeSWX = value;
}

// [entry] --------------------------------------------------------------------------------

void BezierView::sendTextFrequencyField(platform::Control*) {
    for (int n = 1; n <= kBSStates; ++n)
        for (BSLimit l : {BSLimit::FL, BSLimit::FH})
            if (auto* field = states[n - 1].limitField[static_cast<int>(l)])
                setLimitX(l, n, field->floatValue());
    for (int n = 1; n <= kBSStates; ++n) boxFollowsState(n);
    redraw();
    needsUpdateX = 1;
}

void BezierView::sendTextLevelField(platform::Control*) {
    for (int n = 1; n <= kBSStates; ++n)
        for (BSLimit l : {BSLimit::PL, BSLimit::PH})
            if (auto* field = states[n - 1].limitField[static_cast<int>(l)])
                setLimitX(l, n, field->floatValue() / shownFactor(BrainChannel, l));
    for (int n = 1; n <= kBSStates; ++n) boxFollowsState(n);
    redraw();
    needsUpdateX = 1;
}

// [defaults] -----------------------------------------------------------------------------

void BezierView::DefaultThisChannel(platform::Control*) { SetDefaultThisChannel(1); }

void BezierView::SetDefaultThisChannel(int) {
    const int row = BrainChannel;
    setBSMAxTotalCount(0);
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
    setReloadSW(1);
    redraw();
}

void BezierView::DefaultAllChannel(platform::Control*) { SetDefaultAllChannel(1); }

void BezierView::SetDefaultAllChannel(int) {
    initbrainSWX();
    for (int w = 0; w < bsw::RowWords; ++w) brainSWZ[w] = brainSWX[0][w];
    setReloadSW(1);
    redraw();
}
