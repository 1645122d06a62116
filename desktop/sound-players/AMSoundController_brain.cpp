// A sound player following the brain: its tick chooses the next sound when one is due (the
// next row, a random row or the row of the rhythm band of a brain source's peak), then sets
// the playback rate and the volume from brain-state levels. The levels come from the count
// tables; only a brain-rhythm choice runs the brain-state step, for its own source, once a
// choice.
#include <algorithm>
#include <cmath>

#include "desktop/brainstate/AM3DSpectrumGLView.h"
#include "desktop/brainstate/globals.h"
#include "desktop/document/globals.h"
#include "desktop/sound-players/AMSoundController.h"
#include "desktop/movies/AMMovieController.h"
#include "platform/appkit/controls.h"
#include "platform/foundation/log.h"
#include "platform/foundation/quickdraw_random.h"
#include "platform/media/movie_view.h"

using namespace soundcontrol;

void AMSoundController::timerUpdate() {
    MovieSoundSelect();
    MovieSpeedControl();
    MovieSoundVolumeControl();
}

bool AMSoundController::driven() const {
    return SpeedControlX != 0 || SoundControlX != 0 || UseBSONX == 1 || setSelectSoundNumberX == 1 ||
           setSelectSoundNumberX == 2;
}

void AMSoundController::showSoundName() {
    // Written only when it changed: the tick runs a hundred times a second.
    if (outlet.displayHeresoundName && shownName_ != fileName) {
        outlet.displayHeresoundName->setStringValue(fileName);
        shownName_ = fileName;
    }
}

void AMSoundController::MovieSoundSelect() {
    showSoundName();
    if (movieStop == 0) return;
    const int mode = setSelectSoundNumberX;
    // No rule on: the choice waits, movieStop stays set.
    if (mode != 1 && mode != 2 && UseBSONX != 1) return;
    const int q = rowsPerBlock();
    const int b = blockBase();
    if (mode == 1) {
        // The rows walk up into the block; past its last row the block starts again.
        selectedRowX += 1;
        if (selectedRowX > q * PlaySoundBlockX - 1) selectedRowX = b;
    } else if (mode == 2) {
        const int r = platform::Random();
        // With no row in a block there is nothing to draw from: the block's base row.
        int k = q > 0 ? r % q : 0;
        if (k < 0) k = -k;
        selectedRowX = b + k;
    } else {
        MovieSoundBSrhythmControl();
    }
    MovieSoundSelectOpen();
    // After the opening, which armed the flag again.
    movieStop = 0;
}

void AMSoundController::MovieSoundBSrhythmControl() {
    if (UseBSONX == 0) return;
    AM3DSpectrumGLView::sharedAM3DSpectrumGLView().waven3DBSQC(setRerizEreriNumberX);
    // A stored source outside the tables gives no reading: the row stays.
    const BSCountRecord* record = brainStateCountRecord(setRerizEreriNumberX, setSoundPFCNumberX);
    if (!record) return;
    const int band = movieBandOfFrequency(record->hz.load());
    if (band != BSpeakFrequencyZ) {
        platform::logText("BSpeakFrequencyZ!=BSpeakFrequency\n");
        setBSrhythmStateAllOff();
        const float row = sliderMirror(kFirstBandSlider + band);
        selectedRowX = (std::isnan(row) ? 0 : static_cast<int>(std::clamp(row, -1e9f, 1e9f))) + blockBase();
        setSwitch(kFirstBandBox + band, 1);
    }
    BSpeakFrequencyZ = band;
}

void AMSoundController::MovieSpeedControl() {
    if (SpeedControlX == 0) return;
    const BSCountRecord* record = brainStateCountRecord(setSpeedBrainNumberX, setSpeedPFCNumberX);
    if (!record) return;
    const float rate = brainDrivenRate(record->level.load(), SpeedSlider_value);
    if (platform::media::MovieView* view = outlet.movieViewObject) {
        // The same rate again changes nothing: it is not sent, so a steady level costs no
        // re-timing of the sound.
        const platform::media::Movie* m = view->movie();
        if (view->rate() != rate || (m && m->isPlaying() && m->rate() != rate)) view->setRate(rate);
    }
    if (platform::TextField* f = RateField()) f->setFloatValue(rate);
}

void AMSoundController::MovieSoundVolumeControl() {
    if (SoundControlX == 0) return;
    const BSCountRecord* record = brainStateCountRecord(setVolumeBrainNumberX, setVolumePFCNumberX);
    if (!record) return;
    const int volume = brainDrivenVolume(record->level.load(), VolumeSlider_value);
    // Without a movie there is no volume to set; the read-out still shows the value.
    if (platform::media::MovieView* view = outlet.movieViewObject)
        if (platform::media::Movie* m = view->movie(); m && m->volume() != volume) m->setVolume(volume);
    if (platform::TextField* f = ploopField()) f->setIntValue(volume);
}
