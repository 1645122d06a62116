// A sound player's check boxes, play-mode matrix, sliders and pop-ups. Each control has an
// action (the control calls it), a setter (puts a value into the control and its mirror
// without a click) and a mirror, which is all the rest of the player reads. Only actions
// write the slot's stored entry, after the setter has returned; setters never do. The rows
// of the control tables (AMSoundController.h) say what each control stores and does.
#include <cmath>
#include <limits>

#include "desktop/document/globals.h"
#include "desktop/sound-players/AMSoundController.h"
#include "platform/appkit/controls.h"
#include "platform/media/movie_view.h"
#include "platform/media/qt_utils.h"

using namespace soundcontrol;

namespace {

// A float truncated toward zero, kept within the int range (a value that is not a number
// gives 0): rows and times come from sliders and stored settings alike.
int truncated(double v) {
    if (std::isnan(v)) return 0;
    if (v >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (v <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

}  // namespace

// [block arithmetic] ---------------------------------------------------------------------

int AMSoundController::rowsPerBlock() const {
    // Only a document can bring a block count below 1; it counts as one block.
    return RowsCountX / (SoundBlockX < 1 ? 1 : SoundBlockX);
}

int AMSoundController::blockBase() const { return rowsPerBlock() * (PlaySoundBlockX - 1); }

// [switches] -----------------------------------------------------------------------------

int& AMSoundController::switchMirror(int index) { return this->*kSwitchTable[index].mirror; }

void AMSoundController::setSwitch(int index, int v) {
    if (index < 0 || index >= kSwitches) return;
    const SwitchRow& row = kSwitchTable[index];
    if (row.step == SwitchStep::band) setBSrhythmStateAllOff();
    if (row.step != SwitchStep::rateOffResets)
        if (platform::Button* box = outlet.switchBox[index]) box->setState(v);
    this->*row.mirror = v;
    platform::media::MovieView* view = outlet.movieViewObject;
    switch (row.step) {
        case SwitchStep::rateOffResets:
            if (v == 0) {
                if (view) view->setRate(1.0f);
                if (platform::Slider* s = outlet.slider[soundcontrol::RateSlider]) s->setFloatValue(1.0f);
                if (platform::TextField* f = RateField()) f->setFloatValue(1.0f);
            }
            break;
        case SwitchStep::rhythmForcesOnce:
            if (v != 0) {
                setPlaymodeMatrix(0);
                setSelectSoundNumber(0);
                if (outlet.SelectSound) outlet.SelectSound->selectItemAtIndex(0);
            }
            break;
        case SwitchStep::masterOffCascades:
            if (v == 0) {
                setSpeedControl(0);
                setVolumeControl(0);
            }
            break;
        case SwitchStep::onTicksMaster:
            if (v != 0) setVolumeTimeSpeedControl(1);
            break;
        case SwitchStep::speedCascades:
            if (v != 0) {
                setVolumeTimeSpeedControl(1);
            } else {
                if (view) view->setRate(1.0f);
                if (platform::TextField* f = RateField()) f->setFloatValue(1.0f);
            }
            break;
        case SwitchStep::none:
        case SwitchStep::band: break;
    }
    updateTimer();
}

void AMSoundController::switchAction(int index, platform::Control* sender) {
    if (!sender || index < 0 || index >= kSwitches) return;
    const SwitchRow& row = kSwitchTable[index];
    const int v = sender->intValue();
    setSwitch(index, v);
    if (row.perSlot) entry(*row.perSlot) = sender->intValue();
    // A band box, ticked or unticked, opens its band's row with the band slider's value.
    if (row.step == SwitchStep::band) {
        const int slider = kFirstBandSlider + (index - kFirstBandBox);
        setSliderValue(slider, sliderMirror(slider));
    }
}

void AMSoundController::setBSrhythmStateAllOff() {
    for (int k = 0; k < kBands; ++k) {
        if (platform::Button* box = outlet.switchBox[kFirstBandBox + k]) box->setState(0);
        switchMirror(kFirstBandBox + k) = 0;
    }
}

// [sliders] ------------------------------------------------------------------------------

float& AMSoundController::sliderMirror(int index) { return this->*kSliderTable[index].mirror; }

void AMSoundController::setSliderValue(int index, float v) {
    if (index < 0 || index >= kSliders) return;
    const SliderRow& row = kSliderTable[index];
    platform::Slider* slider = outlet.slider[index];
    if (row.step == SliderStep::rate) {
        // The rate slider has no mirror of its own: it sets the speed offset.
        SpeedSlider_value = v == 0.0f ? 0.01f : v;
        if (RateONX != 0) {
            if (outlet.movieViewObject) outlet.movieViewObject->setRate(SpeedSlider_value);
            if (platform::TextField* f = RateField()) f->setFloatValue(SpeedSlider_value);
        }
        return;
    }
    this->*row.mirror = v;
    if (row.step == SliderStep::recordOnly) return;
    if (slider) slider->setFloatValue(v);
    if (row.step == SliderStep::time) {
        // A time past the sound's end, or no sound, leaves the sound where it was.
        platform::media::QTUDrawVideoFrameAtTime(gMovie.get(), truncated(v));
    } else if (row.step == SliderStep::band) {
        selectedRowX = truncated(static_cast<double>(static_cast<float>(blockBase()) + v));
        movieStop = 0;
        MovieSoundSelectOpen();
    }
}

void AMSoundController::sliderAction(int index, platform::Control* sender) {
    if (!sender || index < 0 || index >= kSliders) return;
    setSliderValue(index, sender->floatValue());
    if (const auto array = kSliderTable[index].perSlot) entry(*array) = sender->floatValue();
}

// [pop-ups] ------------------------------------------------------------------------------

int& AMSoundController::popupNumber(int index) { return this->*kPopupTable[index].number; }
std::string& AMSoundController::popupTitle(int index) { return this->*kPopupTable[index].title; }
platform::PopUpButton* AMSoundController::popupOutlet(int index) const {
    return outlet.*kPopupTable[index].popup;
}

void AMSoundController::setPopupNumber(int index, int n) {
    if (index < 0 || index >= kPopups) return;
    popupNumber(index) = n;
    // An index outside the items (a stored source of a larger channel set, the selection
    // mode 3) selects none; the number keeps the value.
    if (platform::PopUpButton* p = popupOutlet(index)) p->selectItemAtIndex(n);
    if (index == soundcontrol::SelectSound) {
        // A choice rule plays each sound once, so that it ends and the next choice follows.
        if (n >= 1 && n <= 3) setPlaymodeMatrix(0);
        updateTimer();
    }
}

void AMSoundController::popupAction(int index) {
    if (index < 0 || index >= kPopups) return;
    platform::PopUpButton* p = popupOutlet(index);
    if (!p) return;
    setPopupNumber(index, p->indexOfSelectedItem());
    entry(*kPopupTable[index].perSlot) = p->indexOfSelectedItem();
    popupTitle(index) = p->titleOfSelectedItem();
}
