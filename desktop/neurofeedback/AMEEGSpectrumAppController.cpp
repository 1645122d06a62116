// The threshold-training controller: tables, set-up, settings actions, window, tick.
// Sections: [tables] [shared instance] [set-up] [actions] [window] [tick]
#include "desktop/neurofeedback/AMEEGSpectrumAppController.h"

#include <cstdio>
#include <iterator>

#include "desktop/acquisition/globals.h"
#include "desktop/document/window_state.h"
#include "desktop/neurofeedback/AMEEGSpectrumGLView.h"
#include "desktop/neurofeedback/band_levels.h"
#include "desktop/neurofeedback/globals.h"
#include "desktop/neurofeedback/session_report.h"
#include "desktop/neurofeedback/training_feedback.h"
#include "platform/foundation/log.h"
#include "platform/foundation/notification.h"

// ---- [tables] -------------------------------------------------------------------------------

const std::array<ShownValue, kShownCount> kShownValues = [] {
    std::array<ShownValue, kShownCount> rows{};
    int i = 0;
#define XELO_SHOWN_ROW(x) rows[i] = {Shown::x, #x "Field", "displayHere" #x}, ++i;
    XELO_TRAINING_SHOWN(XELO_SHOWN_ROW)
#undef XELO_SHOWN_ROW
    // The one outlet whose name differs from its value's.
    rows[static_cast<int>(Shown::averagelengthSession)].display = "displayHereavergelengthSession";
    return rows;
}();

namespace {

// Hemisphere modes: the display source (layout - 1) and the hemisphere text.
struct HemisphereRow {
    int displaySource;
    const char* text;  // null: the field keeps its text
};
constexpr HemisphereRow kHemisphereRows[] = {{1, nullptr}, {4, "Left hemisphere"}, {5, "Right hemisphere"}};

// The four thresholds; a left slider moves the right side along.
struct ThresholdRow {
    Shown field;
    float* value;
    platform::Slider* AMEEGSpectrumAppController::*slider;
    int follower;  // row that follows, or -1
};
const ThresholdRow kThresholds[] = {
    {Shown::leftMax, &leftMax_value, &AMEEGSpectrumAppController::leftMaxSlider, 2},
    {Shown::leftMin, &leftMin_value, &AMEEGSpectrumAppController::leftMinSlider, 3},
    {Shown::rightMax, &rightMax_value, &AMEEGSpectrumAppController::rightMaxSlider, -1},
    {Shown::rightMin, &rightMin_value, &AMEEGSpectrumAppController::rightMinSlider, -1},
};

// The custom band edges: field, global and the view's setter.
struct CustomRow {
    Shown field;
    const int* value;
    void (AMEEGSpectrumGLView::*set)(int);
};
const CustomRow kCustomRows[] = {
    {Shown::Costum1LowF, &Costum1LowF, &AMEEGSpectrumGLView::setCostum1LowF},
    {Shown::Costum2LowF, &Costum2LowF, &AMEEGSpectrumGLView::setCostum2LowF},
    {Shown::Costum3LowF, &Costum3LowF, &AMEEGSpectrumGLView::setCostum3LowF},
    {Shown::Costum1HighF, &Costum1High, &AMEEGSpectrumGLView::setCostum1High},
    {Shown::Costum2HighF, &Costum2High, &AMEEGSpectrumGLView::setCostum2High},
    {Shown::Costum3HighF, &Costum3High, &AMEEGSpectrumGLView::setCostum3High},
};

// The three outcomes: the field showing a kind's sound name and its two check boxes.
using neurofeedback::Outcome;
struct OutcomeRow {
    Outcome kind;
    Shown name;
    platform::Button* AMEEGSpectrumAppController::*soundBox;
    platform::Button* AMEEGSpectrumAppController::*speechBox;
    const char* alternativeName;  // of the named alternative set
};
const OutcomeRow kOutcomeRows[] = {
    {Outcome::Exceeds, Shown::ExceedsSound, &AMEEGSpectrumAppController::onXExceedsSound,
     &AMEEGSpectrumAppController::ExceedsTextSpeech, "Hero"},
    {Outcome::InRange, Shown::InRangeSound, &AMEEGSpectrumAppController::onXInRangeSound,
     &AMEEGSpectrumAppController::InRangeTextSpeech, "Blow"},
    {Outcome::FailsToExceed, Shown::FailsToExceedSound, &AMEEGSpectrumAppController::onXFailstoexceedSound,
     &AMEEGSpectrumAppController::FailsToExceedTextSpeech, "Funk"},
};
const OutcomeRow& outcomeRow(Outcome kind) { return kOutcomeRows[static_cast<int>(kind)]; }

// The report values a window of the family shows when it is set up during a report.
const std::pair<Shown, const float*> kReportValues[] = {
    {Shown::percentExcceds, &percentExcceds_value},
    {Shown::percentTarget, &percentTarget_value},
    {Shown::percentLower, &percentLower_value},
    {Shown::averageAmplitude, &averageAmplitude_value},
    {Shown::averageCohernce, &averageCohernce_value},
    {Shown::totalNsessions, &totalNsessions_value},
    {Shown::averagelengthSession, &averagelengthSession_value},
    {Shown::averageAmplitudeALLsessions, &averageAmplitudeALLsessions_value},
    {Shown::averageCoherenceALLSessions, &averageCoherenceALLSessions_value},
};

const std::vector<std::string> kSourceItems = {
    "1 LR Brain", "2 LR Brain", "CH 1", "CH 2", "CH 3", "CH 4", "1 Brain Coherence", "2 Brain Coherence"};
const std::vector<std::string> kPlayItems = {"Live", "Play 1", "Play 2", "Play 3", "Play 4"};

constexpr double kTick = 0.01;

}  // namespace

const std::array<TrainingWindowProfile, 3> kTrainingWindows = {{
    {"AMEEGSpectrumSetting", "Threshold Training Set-up", TrainingWindowKind::Setup, 900, 700, 430, 300},
    {"AMEEGSpectrum", "Threshold Training", TrainingWindowKind::Training, 760, 640, 740, 440},
    {"AMEEGSpectrum1", "Threshold Training, One Hemisphere", TrainingWindowKind::Training, 760, 640, 740,
     440},
}};

const TrainingWindowProfile* trainingWindowProfile(std::string_view interface) {
    for (const TrainingWindowProfile& p : kTrainingWindows)
        if (interface == p.interface) return &p;
    return nullptr;
}

// ---- [shared instance] ----------------------------------------------------------------------

AMEEGSpectrumAppController::AMEEGSpectrumAppController() {
    timer = platform::RunLoop::main().scheduleTimer(kTick, true, [this] { timerUpdate(); });
}

AMEEGSpectrumAppController::~AMEEGSpectrumAppController() {
    if (timer) timer->invalidate();
    platform::NotificationCenter::defaultCenter().removeObserver(this);
}

AMEEGSpectrumAppController& AMEEGSpectrumAppController::sharedAMEEGSpectrumAppController() {
    static auto* shared = new AMEEGSpectrumAppController;
    return *shared;
}

// ---- [set-up] -------------------------------------------------------------------------------

void AMEEGSpectrumAppController::show(Shown x, const std::string& s) {
    if (platform::TextField* f = text(x)) f->setStringValue(s);
}

void AMEEGSpectrumAppController::awakeFromNib() {
    // The view's own start settings come first, so the preset and display source chosen
    // below are what it shows (its OpenGL set-up still waits for its first drawing).
    if (glView && glView->processFunc()) glView->initGL();
    if (loadfromPresetEEGneurofeedbackWindow == 0 && openEEGneurofeedbackWindow == 0) {
        Costum1LowF = 8, Costum1High = 12;
        Costum2LowF = 13, Costum2High = 32;
        Costum3LowF = 33, Costum3High = 40;
        openEEGneurofeedbackWindow = 1;
    }
    if (popup) {
        popup->removeAllItems();
        popup->addItemsWithTitles(kSourceItems);
    }
    if (popup2) {
        popup2->removeAllItems();
        popup2->addItemsWithTitles(kPlayItems);
    }
    if (myParentWindow) {
        showTheWindow(myParentWindow);
        myParentWindow->willClose = [this](platform::Window&) { windowWillClose(); };
    }
    if (glView) glView->setPositionZ(0);
    setupEEGSpectrum();
    auto& center = platform::NotificationCenter::defaultCenter();
    center.addObserver(this, "didchangeSoundFieldNoteNotification",
                       [this](const platform::Notification&) { didchangeSoundField(); });
    center.addObserver(this, "didchangeAllSoundFieldNoteNotification",
                       [this](const platform::Notification&) { didchangeAllSoundField(); });
    center.addObserver(this, "didClickEEGWindowNotification",
                       [this](const platform::Notification&) { didClickEEGWindow(); });
    center.addObserver(this, "didchangeEEGSpeachONNoteNotification",
                       [this](const platform::Notification&) { didchangeEEGSpeach(true); });
    center.addObserver(this, "didchangeEEGSpeachOFFNoteNotification",
                       [this](const platform::Notification&) { didchangeEEGSpeach(false); });
    show(Shown::clientName, clientNameX);
    chooseSoundSet();
    if (loadfromPresetEEGneurofeedbackWindow == 1) {
        show(Shown::clientName, clientNameX);
        if (glView) glView->sounds.setNewSoundAndPutNameit();
        if (backgroundColorWell && backgroundColorX) backgroundColorWell->setColor(*backgroundColorX);
        platform::logf("loadfromPresetEEGneurofeedbackWindow=%d\n", loadfromPresetEEGneurofeedbackWindow);
    }
    if (glView && backgroundColorWell) glView->setBackgroundColor(backgroundColorWell->color());
}

void AMEEGSpectrumAppController::showHemisphere() {
    const int mode = selectHemisphericModeX;
    if (mode >= 0 && mode < static_cast<int>(std::size(kHemisphereRows))) {
        const HemisphereRow& h = kHemisphereRows[mode];
        if (glView) glView->setDemoNumber(h.displaySource);
        if (popup) popup->selectItemAtIndex(h.displaySource);
        if (h.text) show(Shown::hemispheres, h.text);
        if (selectXHemisphericMode) selectXHemisphericMode->selectCellAtRow(mode, 0);
    }
}

void AMEEGSpectrumAppController::showProtocol() {
    const int protocol = selectProtocolX;
    if (const auto p = neurofeedback::shownProtocol(protocol)) {
        show(Shown::protocolName, p->name);
        show(Shown::lowFqNumber, std::to_string(p->low));
        show(Shown::lowFqNumberR, std::to_string(p->low));
        show(Shown::highFqNumber, std::to_string(p->high));
        show(Shown::highFqNumberR, std::to_string(p->high));
        if (selectXProtocol) selectXProtocol->selectCellAtRow(protocol, 0);
    }
}

void AMEEGSpectrumAppController::setupEEGSpectrum() {
    for (const CustomRow& r : kCustomRows) show(r.field, std::to_string(*r.value));

    showHemisphere();
    showProtocol();

    show(Shown::sessionlength, std::to_string(sessionlength));
    for (const ThresholdRow& t : kThresholds) {
        if (platform::TextField* f = text(t.field)) f->setDoubleValue(*t.value);
        if (platform::Slider* s = this->*t.slider) s->setDoubleValue(*t.value);
    }

    const struct {
        platform::Button* box;
        int state;
    } boxes[] = {{onXExceedsSound, onExceedsSoundX},
                 {onXInRangeSound, onInRangeSoundX},
                 {onXFailstoexceedSound, onFailstoexceedSoundX},
                 {offXExceedsFlash, offExceedsFlashX},
                 {offXFailstoexceedFlash, offFailstoexceedFlashX}};
    for (const auto& b : boxes)
        if (b.box) b.box->setState(b.state);
    if (offXCoherencedisplay) offXCoherencedisplay->setState(offCoherencedisplayX);

    if (openReportX) showReportValues();
    ploopZ = ploop.load();
}

void AMEEGSpectrumAppController::showReportValues() {
    neurofeedback::computeReport();
    for (const auto& [field, value] : kReportValues)
        if (platform::TextField* f = text(field)) f->setDoubleValue(*value);
}

void AMEEGSpectrumAppController::chooseSoundSet() {
    platform::logf("set up1 %d\n", setNewXSoundX);
    const bool files = setNewXSoundX == 1;
    if (glView) {
        if (files)
            glView->sounds.setNewXSound();
        else
            glView->sounds.setAllSound();
    }
    if (DefaultSoundButton) DefaultSoundButton->setTitle(files ? "Default Sound" : "Default Sound : ON");
    if (NewSoundButton) NewSoundButton->setTitle(files ? "New Sound : ON" : "New Sound");
}

// ---- [actions] ------------------------------------------------------------------------------

void AMEEGSpectrumAppController::redraw() {
    if (glView) glView->setNeedsDisplay(true);
}

void AMEEGSpectrumAppController::button(platform::Control* sender) {
    const int tag = sender ? sender->tag() : 0;
    platform::logf("Button %d!", tag);
    if (glView) glView->setPositionZ(tag);
}

void AMEEGSpectrumAppController::select(platform::Control* sender) {
    auto* p = dynamic_cast<platform::PopUpButton*>(sender);
    if (glView && p) glView->setDemoNumber(p->indexOfSelectedItem());
    redraw();
}

void AMEEGSpectrumAppController::select2(platform::Control* sender) {
    auto* p = dynamic_cast<platform::PopUpButton*>(sender);
    if (glView && p) glView->setDemoNumber2(p->indexOfSelectedItem());
    redraw();
}

void AMEEGSpectrumAppController::threshold(int row, double value, bool follow) {
    const ThresholdRow& t = kThresholds[row];
    if (platform::TextField* f = text(t.field)) f->setDoubleValue(static_cast<float>(value));
    *t.value = static_cast<float>(value);
    if (follow && t.follower >= 0) {
        const ThresholdRow& other = kThresholds[t.follower];
        if (platform::Slider* s = this->*other.slider) s->setDoubleValue(value);
        if (platform::TextField* f = text(other.field)) f->setDoubleValue(static_cast<float>(value));
        *other.value = static_cast<float>(value);
    }
    redraw();
}

double AMEEGSpectrumAppController::typed(platform::Control* sender, Shown x) {
    if (!sender) return 0.0;
    const std::string typedText = sender->stringValue();
    show(x, typedText);
    platform::TextField* f = text(x);
    return f ? f->doubleValue() : sender->doubleValue();
}

void AMEEGSpectrumAppController::setleftMax(platform::Control* s) {
    threshold(0, s ? s->doubleValue() : 0, true);
}
void AMEEGSpectrumAppController::setleftMin(platform::Control* s) {
    threshold(1, s ? s->doubleValue() : 0, true);
}
void AMEEGSpectrumAppController::setrightMax(platform::Control* s) {
    threshold(2, s ? s->doubleValue() : 0, false);
}
void AMEEGSpectrumAppController::setrightMin(platform::Control* s) {
    threshold(3, s ? s->doubleValue() : 0, false);
}

void AMEEGSpectrumAppController::typedThreshold(int row, platform::Control* sender, bool follow) {
    const ThresholdRow& t = kThresholds[row];
    const double v = static_cast<float>(typed(sender, t.field));
    if (platform::Slider* s = this->*t.slider) s->setDoubleValue(v);
    threshold(row, v, follow);
}

void AMEEGSpectrumAppController::sendTextleftMax(platform::Control* s) { typedThreshold(0, s, true); }
void AMEEGSpectrumAppController::sendTextleftMin(platform::Control* s) { typedThreshold(1, s, true); }
void AMEEGSpectrumAppController::sendTextrightMax(platform::Control* s) { typedThreshold(2, s, false); }
void AMEEGSpectrumAppController::sendTextrightMin(platform::Control* s) { typedThreshold(3, s, false); }

void AMEEGSpectrumAppController::sendclientName(platform::Control* sender) {
    if (!sender) return;
    const std::string name = sender->stringValue();
    show(Shown::clientName, name);
    clientNameX = name;
}

void AMEEGSpectrumAppController::sendsessionlength(platform::Control* sender) {
    const int minutes = static_cast<int>(typed(sender, Shown::sessionlength));
    show(Shown::sessionlength, std::to_string(minutes));
    view().setsessionlength(minutes);
}

void AMEEGSpectrumAppController::customBand(int row, platform::Control* sender) {
    const CustomRow& r = kCustomRows[row];
    const int hz = static_cast<int>(typed(sender, r.field));
    show(r.field, std::to_string(hz));
    // The view's setters print the change; without a view the shared one stands in.
    (view().*r.set)(hz);
}

void AMEEGSpectrumAppController::sendCostum1LowF(platform::Control* s) { customBand(0, s); }
void AMEEGSpectrumAppController::sendCostum2LowF(platform::Control* s) { customBand(1, s); }
void AMEEGSpectrumAppController::sendCostum3LowF(platform::Control* s) { customBand(2, s); }
void AMEEGSpectrumAppController::sendCostum1HighF(platform::Control* s) { customBand(3, s); }
void AMEEGSpectrumAppController::sendCostum2HighF(platform::Control* s) { customBand(4, s); }
void AMEEGSpectrumAppController::sendCostum3HighF(platform::Control* s) { customBand(5, s); }

namespace {

// The tag of a matrix's selected cell (a plain control: its value).
int selectedTag(platform::Control* sender) {
    if (auto* m = dynamic_cast<platform::Matrix*>(sender)) {
        platform::Button* cell = m->selectedCell();
        return cell ? cell->tag() : 0;
    }
    return sender ? sender->intValue() : 0;
}

}  // namespace

AMEEGSpectrumGLView& AMEEGSpectrumAppController::view() const {
    return glView ? *glView : AMEEGSpectrumGLView::sharedAMEEGSpectrumGLView();
}

// The choice shows at once in the protocol's fields and the hemisphere's display.
void AMEEGSpectrumAppController::selectProtocol(platform::Control* sender) {
    view().setselectProtocol(selectedTag(sender));
    showProtocol();
}

void AMEEGSpectrumAppController::selectHemisphericMode(platform::Control* sender) {
    view().setselectHemisphericMode(selectedTag(sender));
    showHemisphere();
    redraw();
}

void AMEEGSpectrumAppController::ViewShowBrainSWX(platform::Control* s) {
    if (glView && s) glView->setViewShowBrainSWX(s->intValue());
}
void AMEEGSpectrumAppController::DrawModeX(platform::Control* s) {
    if (glView) glView->setDrawModeX(selectedTag(s));
}
void AMEEGSpectrumAppController::TextureModeX(platform::Control* s) {
    if (glView) glView->setTextureModeX(selectedTag(s));
}
void AMEEGSpectrumAppController::DrawLargeGridX(platform::Control* s) {
    view().setDrawLargeGridX(s ? s->intValue() : 0);
}
void AMEEGSpectrumAppController::RunTextureX(platform::Control* s) {
    if (glView && s) glView->setRunTextureX(s->intValue());
}
void AMEEGSpectrumAppController::RunbyBrainswX(platform::Control* s) {
    if (glView && s) glView->setRunbyBrainswX(s->intValue());
}
void AMEEGSpectrumAppController::ResetPositionX(platform::Control*) {
    if (glView) glView->setResetPositionX(0);
}
void AMEEGSpectrumAppController::setlightYSlider(platform::Control* s) {
    lightYSlider_value = s ? s->floatValue() / 10.0f : 0.0f;
    redraw();
}
void AMEEGSpectrumAppController::setlightZSlider(platform::Control* s) {
    lightZSlider_value = s ? s->floatValue() / 10.0f : 0.0f;
    redraw();
}

void AMEEGSpectrumAppController::changeBackgroundColor(platform::Control* sender) {
    auto* well = dynamic_cast<platform::ColorWell*>(sender);
    if (!well) return;
    if (glView) glView->setBackgroundColor(well->color());
    if (backgroundColorWell && backgroundColorWell != well) backgroundColorWell->setColor(well->color());
    redraw();
}

// ---- [feedback] ---------------------------------------------------------------------------

void AMEEGSpectrumAppController::playSound(Outcome kind) {
    if (glView) glView->sounds.setplay(kind);
}

void AMEEGSpectrumAppController::loadSound(Outcome kind) {
    if (glView) glView->sounds.setload(kind);
}

void AMEEGSpectrumAppController::soundSwitch(Outcome kind, platform::Control* sender) {
    neurofeedback::setSoundSwitch(kind, sender ? sender->intValue() : 0);
}

void AMEEGSpectrumAppController::textSpeech(Outcome kind, platform::Control* sender) {
    setTextSpeechBox(kind, neurofeedback::setTextSpeech(kind, sender ? sender->intValue() : 0));
}

void AMEEGSpectrumAppController::setTextSpeechBox(Outcome kind, int state) {
    if (platform::Button* box = this->*outcomeRow(kind).speechBox) box->setState(state);
}

void AMEEGSpectrumAppController::didchangeEEGSpeach(bool on) {
    for (const OutcomeRow& r : kOutcomeRows) setTextSpeechBox(r.kind, on ? 1 : 0);
    platform::logText(on ? "didchangeEEGSpeachON" : "didchangeEEGSpeachOFF");
}

void AMEEGSpectrumAppController::didchangeSoundField() {
    for (const OutcomeRow& r : kOutcomeRows) show(r.name, neurofeedback::shownSoundName(r.kind));
}

void AMEEGSpectrumAppController::didchangeAllSoundField() {
    for (const OutcomeRow& r : kOutcomeRows) show(r.name, r.alternativeName);
}

void AMEEGSpectrumAppController::resetSound(platform::Control*) {
    if (glView) glView->sounds.setAllSound();
    if (DefaultSoundButton) DefaultSoundButton->setTitle("Default Sound : ON");
    if (NewSoundButton) NewSoundButton->setTitle("New Sound");
}

void AMEEGSpectrumAppController::reloadSound(platform::Control*) {
    if (glView) glView->sounds.setNewXSound();
    if (DefaultSoundButton) DefaultSoundButton->setTitle("Default Sound");
    if (NewSoundButton) NewSoundButton->setTitle("New Sound : ON");
}

void AMEEGSpectrumAppController::offExceedsFlash(platform::Control* s) {
    offExceedsFlashX = s ? s->intValue() : 0;
}
void AMEEGSpectrumAppController::offFailstoexceedFlash(platform::Control* s) {
    offFailstoexceedFlashX = s ? s->intValue() : 0;
}
void AMEEGSpectrumAppController::offCoherencedisplay(platform::Control* s) {
    offCoherencedisplayX = s ? s->intValue() : 0;
}
void AMEEGSpectrumAppController::onThresholdColor(platform::Control* s) {
    neurofeedback::setonThresholdColor(s ? s->intValue() : 0);
}
void AMEEGSpectrumAppController::onBarColor(platform::Control* s) {
    neurofeedback::setonBarColor(s ? s->intValue() : 0);
}
void AMEEGSpectrumAppController::setColorrewardthreshold(platform::Control* s) {
    neurofeedback::setColorrewardthreshold(s ? s->floatValue() : 0.0f);
    redraw();
}
void AMEEGSpectrumAppController::setColorlowthreshold(platform::Control* s) {
    neurofeedback::setColorlowthreshold(s ? s->floatValue() : 0.0f);
    redraw();
}
void AMEEGSpectrumAppController::setColorBar(platform::Control* s) {
    neurofeedback::setColorBar(s ? s->floatValue() : 0.0f);
    redraw();
}
void AMEEGSpectrumAppController::setPColorX(platform::Control* s) {
    PColor_valueZE = s ? s->floatValue() : 0.0f;
    redraw();
}
void AMEEGSpectrumAppController::setFColorX(platform::Control* s) {
    FColor_valueZE = s ? s->floatValue() : 0.0f;
    redraw();
}
void AMEEGSpectrumAppController::DrawSpotright(platform::Control* s) {
    DrawSpotrightX = s ? s->intValue() : 0;
}

// ---- [stages] -------------------------------------------------------------------------------

void AMEEGSpectrumAppController::closeXWindow() {
    platform::NSLog("closeXWindow");
    closeTheWindow(myParentWindow);
}

void AMEEGSpectrumAppController::EEGSpectrumX(platform::Control* sender) {
    const int value = sender ? sender->intValue() : 0;
    closeXWindow();
    openReportX = 0;
    if (selectHemisphericModeX == 0)
        view().setEEGSpectrumX(value);
    else
        view().setEEGSpectrum1X(value);
}

void AMEEGSpectrumAppController::EEGSpectrumSettingX(platform::Control* sender) {
    const int value = sender ? sender->intValue() : 0;
    closeXWindow();
    view().setEEGSpectrumSettingX(value);
}

// ---- [window] -------------------------------------------------------------------------------

void AMEEGSpectrumAppController::setWindow(std::unique_ptr<platform::Window> window) {
    ownedWindow_ = std::move(window);
    myParentWindow = ownedWindow_.get();
}

void AMEEGSpectrumAppController::showTheWindow(platform::Window* window) {
    if (!window) return;
    if (!window->isVisible()) window->setFrame(window->frame());
    window->makeKeyAndOrderFront();
    window->center();
    platform::logf("showTheWindow = %d \n", window->windowNumber());
}

void AMEEGSpectrumAppController::closeTheWindow(platform::Window* window) {
    if (!window) return;
    window->close();
    platform::logText("closeTheWindow ");
}

void AMEEGSpectrumAppController::windowWillClose() {
    if (timer) timer->invalidate();
    platform::NotificationCenter::defaultCenter().removeObserver(this);
}

// ---- [tick] ---------------------------------------------------------------------------------

void AMEEGSpectrumAppController::timerUpdate() {
    // The levels move with the view's drawing; a view that drew nothing since the last tick
    // (no display, a hidden window) still has them refreshed, so the session counts.
    if (glView) {
        if (glView->framesDrawn() == framesAtLastTick_ && glView->displayUnnMode == 3)
            AMEEGSpectrum::sharedAMEEGSpectrum().refreshLevels();
        framesAtLastTick_ = glView->framesDrawn();
    }
    neurofeedback::trainingTick(*this);
}

void AMEEGSpectrumAppController::showStatus(const neurofeedback::TrainingStatus& s) {
    const std::pair<Shown, double> values[] = {
        {Shown::ploop, s.ploop},
        {Shown::FFTpoint, s.fftp},
        {Shown::SampleSpeed, s.sampleSpeed},
        {Shown::Fez, s.fez},
        {Shown::sessionXlength, s.sessionLength},
        {Shown::sessionZlength, s.minutesLeft},
        {Shown::sessionSlength, s.secondsLeft},
    };
    for (const auto& [field, value] : values)
        if (platform::TextField* f = text(field)) f->setDoubleValue(value);
    // The rate to a tenth: the meter's filter leaves long fractions.
    char rate[32];
    std::snprintf(rate, sizeof rate, "%.1f", static_cast<double>(s.fps));
    show(Shown::FPS, rate);
}

void AMEEGSpectrumAppController::playOutcome(Outcome outcome) {
    if (glView) glView->sounds.setplay(outcome);
}

void AMEEGSpectrumAppController::endSession(int protocol) {
    closeXWindow();
    neurofeedback::goReportWindow(protocol);
}
