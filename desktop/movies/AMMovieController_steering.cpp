// Brain-driven steering of the movie window: every 0.3 s the movie's size follows CH1's
// strongest peak, its rate and volume follow chosen brain states, and it jumps to the
// segment of the band where a third brain state is strongest when that band changes.
// The controls are tables over the named fields; the named actions and setters are thin
// entry points.
#include <cmath>

#include "desktop/acquisition/globals.h"
#include "desktop/analysis/globals.h"
#include "desktop/brainstate/AM3DSpectrumGLView.h"
#include "desktop/brainstate/globals.h"
#include "desktop/movies/AMMovieController.h"
#include "desktop/movies/movie_transport.h"
#include "platform/appkit/controls.h"
#include "platform/media/movie_view.h"
#include "platform/media/qt_utils.h"

namespace {

// The lower edges of bands 1..7 (Delta .. Gamma); Gamma ends below 40 Hz.
constexpr float kBandFloor[] = {2, 4, 8, 12, 15, 20, 30};
constexpr float kBandCeiling = 40;

const std::vector<std::string> kStateItems = {"BS 0", "BS 1", "BS 2", "BS 3", "BS 4",
                                              "BS 5", "BS 6", "BS 7", "BS 8"};

void show(platform::TextField* field, const std::string& text) {
    if (field) field->setStringValue(text);
}

std::string rateText(float rate) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(rate));
    return text;
}

}  // namespace

int movieBandOfFrequency(float hz) {
    if (!(hz > 0) || !(hz < kBandCeiling)) return 0;
    int band = 0;
    for (float floor : kBandFloor)
        if (hz >= floor) ++band;
    return band;
}

float& AMMovieController::segmentStart(int band) {
    float* starts[kBands] = {&EyedeltaLSlider_value, &EyedeltaHSlider_value, &ThetaLSlider_value,
                             &ThetaHSlider_value,    &AlphaLSlider_value,    &AlphaHSlider_value,
                             &BetaLSlider_value,     &BetaHSlider_value};
    return *starts[std::clamp(band, 0, kBands - 1)];
}

int& AMMovieController::bandState(int band) {
    int* states[kBands] = {&FrameEyeBSX, &FrameDeltaBSX, &FrameThetaBSX, &FrameAplhaBSX,
                           &FrameSMRBSX, &FrameBetaMBSX, &FrameBetaBSX,  &FrameGammaBSX};
    return *states[std::clamp(band, 0, kBands - 1)];
}

int& AMMovieController::switchState(int index) {
    int* states[kSwitches] = {&RateONX,       &SoundFrameSpeedControlX, &SoundControlX, &FrameControlX,
                              &SpeedControlX, &OptionControlX,          &FrameChangeBSX};
    return *states[std::clamp(index, 0, kSwitches - 1)];
}

// [steps] --------------------------------------------------------------------------------

void AMMovieController::MovieFrameControl() {
    if (FrameChangeBSX == 0 || !gMovie) return;
    AM3DSpectrumGLView::sharedAM3DSpectrumGLView().waven3DBSQC(setFrameBrainNumberX);
    const int band = movieBandOfFrequency(brainStateCountFrequency(setFrameBrainNumberX, setFramePFCNumberX));
    if (band != BSpeakFrequencyZ) {
        setBSrhythmStateAllOff();
        platform::media::QTUDrawVideoFrameAtTime(gMovie.get(), static_cast<int32_t>(segmentStart(band)));
        setBandButton(band, 1);
    }
    BSpeakFrequencyZ = band;
}

void AMMovieController::MovieSpeedControl() {
    if (SpeedControlX == 0 || !gMovie) return;
    const float rate =
        brainDrivenRate(brainStateCountValue(setSpeedBrainNumberX, setSpeedPFCNumberX), SpeedSlider_value);
    if (outlet.movieViewObject) outlet.movieViewObject->setRate(rate);
    show(RateField(), rateText(rate));
}

void AMMovieController::MovieSoundVolumeControl() {
    if (SoundControlX == 0 || !gMovie) return;
    const int whole =
        brainDrivenVolume(brainStateCountValue(setRerizEreriNumberX, setSoundPFCNumberX), SoundSlider_value);
    gMovie->setVolume(whole);
    show(ploopField(), std::to_string(whole));
}

void AMMovieController::magnify(float factor) {
    magnification_ = factor;
    if (outlet.movieViewObject) outlet.movieViewObject->resizeWithMagnification(factor);
}

void AMMovieController::MovieSizeControl() {
    if (setMoviesizeNumberX == 4)
        magnify((OptionControlX ? FrameSlider_value : 0.1f) * peakFFTA[0].value.load());
    else if (setMoviesizeNumberX == 5)
        magnify((RateONX ? RateSlider_value : 0.1f) * peakFFTA[0].hz.load());
}

void AMMovieController::setMoviesizeNumber(int index) {
    setMoviesizeNumberX = index;
    platform::media::MovieView* view = outlet.movieViewObject;
    static constexpr float kFixed[] = {1.0f, 1.0f, 0.5f, 2.0f};
    if (index >= 0 && index < 4) {
        if (view) view->showController(true, true);
        magnify(kFixed[index]);
    } else if (index == 4 || index == 5) {
        if (view) view->showController(false, true);
        MovieSizeControl();
    }
}

// [switches] -----------------------------------------------------------------------------

void AMMovieController::setSwitch(int index, int on) {
    if (platform::Button* b = outlet.switchBox[index]) b->setState(on);
    switchState(index) = on;
    if (on) return;
    if (&switchState(index) == &SpeedControlX) {
        if (outlet.movieViewObject) outlet.movieViewObject->setRate(1.0f);
        show(RateField(), rateText(1.0f));
    } else if (&switchState(index) == &SoundControlX) {
        if (gMovie) gMovie->setVolume(100);
        show(ploopField(), "100");
    }
}

void AMMovieController::setRateON(int on) { setSwitch(0, on); }
void AMMovieController::setSoundFrameSpeedControl(int on) { setSwitch(1, on); }
void AMMovieController::setSoundControl(int on) { setSwitch(2, on); }
void AMMovieController::setFrameControl(int on) { setSwitch(3, on); }
void AMMovieController::setSpeedControl(int on) { setSwitch(4, on); }
void AMMovieController::setOptionControl(int on) { setSwitch(5, on); }
void AMMovieController::setFrameChangeBS(int on) { setSwitch(6, on); }

#define XELO_MOVIE_ACTION(action, setter, read)                 \
    void AMMovieController::action(platform::Control* sender) { \
        if (sender) setter(sender->read());                     \
    }
XELO_MOVIE_ACTION(RateON, setRateON, intValue)
XELO_MOVIE_ACTION(SoundFrameSpeedControl, setSoundFrameSpeedControl, intValue)
XELO_MOVIE_ACTION(SoundControl, setSoundControl, intValue)
XELO_MOVIE_ACTION(FrameControl, setFrameControl, intValue)
XELO_MOVIE_ACTION(SpeedControl, setSpeedControl, intValue)
XELO_MOVIE_ACTION(OptionControl, setOptionControl, intValue)
XELO_MOVIE_ACTION(FrameChangeBS, setFrameChangeBS, intValue)
XELO_MOVIE_ACTION(RateSlider, setRateSlider, floatValue)
XELO_MOVIE_ACTION(SoundSlider, setSoundSlider, floatValue)
XELO_MOVIE_ACTION(FrameSlider, setFrameSlider, floatValue)
XELO_MOVIE_ACTION(SpeedSlider, setSpeedSlider, floatValue)
XELO_MOVIE_ACTION(EyedeltaLSlider, setEyedeltaLSlider, floatValue)
XELO_MOVIE_ACTION(EyedeltaHSlider, setEyedeltaHSlider, floatValue)
XELO_MOVIE_ACTION(ThetaLSlider, setThetaLSlider, floatValue)
XELO_MOVIE_ACTION(ThetaHSlider, setThetaHSlider, floatValue)
XELO_MOVIE_ACTION(AlphaLSlider, setAlphaLSlider, floatValue)
XELO_MOVIE_ACTION(AlphaHSlider, setAlphaHSlider, floatValue)
XELO_MOVIE_ACTION(BetaLSlider, setBetaLSlider, floatValue)
XELO_MOVIE_ACTION(BetaHSlider, setBetaHSlider, floatValue)
XELO_MOVIE_ACTION(selectMoviesize, setMoviesizeNumber, intValue)
XELO_MOVIE_ACTION(selectRerizEreri, setRerizEreriNumber, intValue)
XELO_MOVIE_ACTION(selectSoundPFC, setSoundPFCNumber, intValue)
XELO_MOVIE_ACTION(selectFrameBain, setFrameBrainNumber, intValue)
XELO_MOVIE_ACTION(selectFramePFC, setFramePFCNumber, intValue)
XELO_MOVIE_ACTION(selectSpeedBain, setSpeedBrainNumber, intValue)
XELO_MOVIE_ACTION(selectSpeedPFC, setSpeedPFCNumber, intValue)
#undef XELO_MOVIE_ACTION

// [bands and segments] -------------------------------------------------------------------

void AMMovieController::setBSrhythmStateAllOff() {
    for (int k = 0; k < kBands; ++k) {
        bandState(k) = 0;
        if (platform::Button* b = outlet.bandButton[k]) b->setState(0);
    }
}

void AMMovieController::setBandButton(int band, int on) {
    setBSrhythmStateAllOff();
    bandState(band) = on;
    if (platform::Button* b = outlet.bandButton[band]) b->setState(on);
}

void AMMovieController::bandAction(int band, platform::Control* sender) {
    if (!sender) return;
    setBandButton(band, sender->intValue());
    setSegmentStart(band, segmentStart(band));
}

void AMMovieController::setSegmentStart(int band, float start) {
    segmentStart(band) = start;
    if (gMovie && std::isfinite(start))
        platform::media::QTUDrawVideoFrameAtTime(gMovie.get(), static_cast<int32_t>(start));
}

void AMMovieController::setFrameEyeBS(int on) { setBandButton(0, on); }
void AMMovieController::setFrameDeltaBS(int on) { setBandButton(1, on); }
void AMMovieController::setFrameThetaBS(int on) { setBandButton(2, on); }
void AMMovieController::setFrameAplhaBS(int on) { setBandButton(3, on); }
void AMMovieController::setFrameSMRBS(int on) { setBandButton(4, on); }
void AMMovieController::setFrameBetaMBS(int on) { setBandButton(5, on); }
void AMMovieController::setFrameBetaBS(int on) { setBandButton(6, on); }
void AMMovieController::setFrameGammaBS(int on) { setBandButton(7, on); }
void AMMovieController::FrameEyeBS(platform::Control* sender) { bandAction(0, sender); }
void AMMovieController::FrameDeltaBS(platform::Control* sender) { bandAction(1, sender); }
void AMMovieController::FrameThetaBS(platform::Control* sender) { bandAction(2, sender); }
void AMMovieController::FrameAplhaBS(platform::Control* sender) { bandAction(3, sender); }
void AMMovieController::FrameSMRBS(platform::Control* sender) { bandAction(4, sender); }
void AMMovieController::FrameBetaMBS(platform::Control* sender) { bandAction(5, sender); }
void AMMovieController::FrameBetaBS(platform::Control* sender) { bandAction(6, sender); }
void AMMovieController::FrameGammaBS(platform::Control* sender) { bandAction(7, sender); }
void AMMovieController::setEyedeltaLSlider(float v) { setSegmentStart(0, v); }
void AMMovieController::setEyedeltaHSlider(float v) { setSegmentStart(1, v); }
void AMMovieController::setThetaLSlider(float v) { setSegmentStart(2, v); }
void AMMovieController::setThetaHSlider(float v) { setSegmentStart(3, v); }
void AMMovieController::setAlphaLSlider(float v) { setSegmentStart(4, v); }
void AMMovieController::setAlphaHSlider(float v) { setSegmentStart(5, v); }
void AMMovieController::setBetaLSlider(float v) { setSegmentStart(6, v); }
void AMMovieController::setBetaHSlider(float v) { setSegmentStart(7, v); }

// [pop-ups] ------------------------------------------------------------------------------

void AMMovieController::fillSteeringPopups() {
    const auto fill = [](platform::PopUpButton* p, const std::vector<std::string>& items) {
        if (!p) return;
        p->removeAllItems();
        // Item index = entry, so the repeated placeholders all stay.
        for (const std::string& title : items) p->menu().addItem(title);
        p->selectItemAtIndex(0);
    };
    const auto& channels = movietransport::channelItems(DeviceConfig.load());
    for (platform::PopUpButton* p : {outlet.RerizEreri, outlet.FrameBrain, outlet.SpeedBrain})
        fill(p, channels);
    for (platform::PopUpButton* p : {outlet.SoundPFC, outlet.FramePFC, outlet.SpeedPFC}) fill(p, kStateItems);
    if (outlet.Moviesize) outlet.Moviesize->selectItemAtIndex(0);
}
