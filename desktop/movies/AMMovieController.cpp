// The movie window's controller: opening, transport, following the data playback, the
// properties panel, the window and the time texts.
#include "desktop/movies/AMMovieController.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "desktop/acquisition/globals.h"
#include "desktop/document/globals.h"
#include "desktop/movies/movie_transport.h"
#include "platform/appkit/alert.h"
#include "platform/appkit/controls.h"
#include "platform/appkit/menu.h"
#include "platform/appkit/window.h"
#include "platform/foundation/log.h"
#include "platform/foundation/notification.h"
#include "platform/foundation/runloop.h"
#include "platform/media/movie_view.h"
#include "platform/media/qt_utils.h"

using platform::media::Movie;
using platform::media::QTUDrawVideoFrameAtTime;

WindowFrame SmallSizeR{200, 100, 655, 552};
AMMovieController* gMyMovieControllerObject = nullptr;

namespace {

constexpr double kTimerInterval = 0.3;
constexpr WindowFrame kNormalFrame{400, 400, 655, 552};
constexpr const char* kOpenFailureTitle = "Can not open movie file. Brain Note file only open.";

platform::Rect toRect(const WindowFrame& f) { return platform::NSMakeRect(f.x, f.y, f.width, f.height); }
WindowFrame toFrame(const platform::Rect& r) {
    return {static_cast<float>(r.origin.x), static_cast<float>(r.origin.y), static_cast<float>(r.size.width),
            static_cast<float>(r.size.height)};
}

bool fileExists(const std::string& path) {
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

}  // namespace

float movieRateForSpeed(int speedIndex) {
    static constexpr float kRates[] = {0.25f, 0.5f, 1.0f, 1.25f, 1.67f, 2.0f, 2.5f, 5.0f, 10.0f, 20.0f};
    if (speedIndex < 0 || speedIndex >= static_cast<int>(std::size(kRates))) return 1.0f;
    return kRates[speedIndex];
}

AMMovieController& AMMovieController::sharedAMMovieController() {
    static AMMovieController controller;
    return controller;
}

AMMovieController::AMMovieController()
    : WindowAlphaKeeper(WQTAlphaValue, "WQTAlphaValue in setWindowAlphaValue =%f\n"),
      alive_(std::make_shared<bool>(true)) {
    movieTrackMediaTypesArray.clear();
    if (OpenQTX == 0) NomalQTSizeR = kNormalFrame;
    SmallSizeR = {200, 100, 655, 552};
    std::weak_ptr<bool> alive = alive_;
    timer_ = platform::RunLoop::main().scheduleTimer(kTimerInterval, true, [this, alive] {
        if (alive.lock()) timerUpdate();
    });
}

AMMovieController::~AMMovieController() {
    stopObserving();
    movieTrackMediaTypesArray.clear();
    if (gMovie) {
        gMovie->setEndCallback({});
        platform::logText("dealloc DisposeCallBack");
    }
    if (timer_) {
        timer_->invalidate();
        timer_.reset();
    }
    if (gMyMovieControllerObject == this) gMyMovieControllerObject = nullptr;
}

// [opening] ------------------------------------------------------------------------------

bool AMMovieController::openMovie() {
    // A path cut to fit the buffer names another file: refuse it rather than open that one.
    if (outCHAR.wasCut()) return false;
    const std::string path = outCHAR.get();
    fileNameString = std::filesystem::path(path).filename().string();
    std::string second;
    if (!documentNameX.empty() && !fileNameString.empty())
        second = (std::filesystem::path(documentNameX).parent_path() / fileNameString).string();
    platform::logf("outCHAR in the movie= %s\n", path.c_str());
    if (fileExists(path)) gMovie = Movie::open(path);
    if (!gMovie && fileExists(second)) {
        // The path it opened from must fit the buffer that records it.
        if (second.size() >= kPathBufferSize) return false;
        gMovie = Movie::open(second);
        if (gMovie) outCHAR.store(second);
    }
    return gMovie != nullptr;
}

void AMMovieController::awakeFromNib() {
    OpenQT = OpenQT.load() + 1;
    platform::logf("OpenQT=%d\n", OpenQT.load());
    setMoviesizeNumberX = setRerizEreriNumberX = setSoundPFCNumberX = setFrameBrainNumberX =
        setFramePFCNumberX = setSpeedBrainNumberX = setSpeedPFCNumberX = 0;
    BSpeakFrequencyZ = 0;
    SoundSlider_value = 2.0f;
    SpeedSlider_value = 32.0f;

    if (!openMovie()) {
        gMovie.reset();
        platform::logText("can not open movie file");
        showQTmovieInfo();
        ploopSyncX = 0;
        OpenQT = 0;
        return;
    }
    MovieLength = static_cast<int>(gMovie->duration());
    platform::logf("MovieLength = %d\n", MovieLength);
    if (outlet.movieViewObject) outlet.movieViewObject->setMovie(gMovie);

    for (int k = 0; k < kBands; ++k) {
        segmentStart(k) = static_cast<float>(k) * static_cast<float>(MovieLength) / 8.0f;
        if (platform::Slider* s = outlet.segmentSlider[k]) {
            s->setMinValue(0);
            s->setMaxValue(MovieLength);
            s->setFloatValue(segmentStart(k));
        }
    }
    if (outlet.menuItem_New) outlet.menuItem_New->setEnabled(false);

    gMyMovieControllerObject = this;
    setupMoviePlayingCompleteCallback(gMovie.get());
    if (outlet.setSoundSlider) outlet.setSoundSlider->setIntValue(gMovie->volume());
    setMoviePropertyWindowControlValues(gMovie.get());
    if (outlet.movieViewObject) {
        outlet.movieViewObject->setLoopMode(1);
        outlet.movieViewObject->setEditable(true);
    }
    platform::logText("NSQTMovieLoopingPlayback ");
    fillSteeringPopups();

    platform::logText("before showTheWindow ");
    if (outlet.movieWindow) {
        showTheWindow(outlet.movieWindow);
        outlet.movieWindow->setAlphaValue(WQTAlphaValue);
        if (showQTFront) outlet.movieWindow->setLevel(platform::NSStatusWindowLevel);
    }
    platform::logf("ploopSyncX in the movie = %d \n", ploopSyncX.load());
    setPloopSync(ploopSyncX.load());
    setTheWindow(0);
    platform::logText("setTheWindow ");
    observeNotifications();
    ShowQTWindow = 1;
    platform::logf("ShowQTWindow=%d\n", ShowQTWindow);
    setmovieDurationTimeTextStrX();
    setcurrentTimePointTextStrX();
}

void AMMovieController::showQTmovieInfo() {
    const std::string text = "Movie File Path: " + outCHAR.get();
    platform::NSRunAlertPanel(kOpenFailureTitle, text.c_str(), "OK", nullptr, nullptr);
}

// Every handler works on the movie and its window, so a notification posted on another
// thread (the playback worker's restart at the buffer's end) is carried out on the main
// thread, and not at all once the window has gone.
void AMMovieController::observeNotifications() {
    if (observing_) return;
    observing_ = true;
    auto& center = platform::NotificationCenter::defaultCenter();
    std::weak_ptr<bool> alive = alive_;
    const auto on = [&](const char* name, void (AMMovieController::*handler)()) {
        center.addObserver(this, name, [this, alive, handler](const platform::Notification&) {
            auto run = [this, alive, handler] {
                if (alive.lock()) (this->*handler)();
            };
            if (platform::isMainThread())
                run();
            else
                platform::performOnMainThread(run);
        });
    };
    on(setPlayMovieNotification, &AMMovieController::setPlayQ);
    on(setPauseMovieNotification, &AMMovieController::setPauseQ);
    on(setCurrentTimeMovieNotification, &AMMovieController::setCurrentTimeQ);
    on(setPauseAnywayMovieNotification, &AMMovieController::setPauseAnywayQ);
    on(setMovieSpeedNotification, &AMMovieController::setMovieSpeedQ);
}

void AMMovieController::stopObserving() {
    if (!observing_) return;
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    observing_ = false;
}

// [transport] ----------------------------------------------------------------------------

void AMMovieController::setPlayButton(bool playing) {
    movietransport::setPlayButton(outlet.playButton, playing, this, &AMMovieController::play,
                                  &AMMovieController::stop);
}

void AMMovieController::play(platform::Control*) {
    if (!gMovie || !outlet.movieViewObject) return;
    movietransport::toggle(outlet.movieViewObject);
    setPlayButton(outlet.movieViewObject->isPlaying());
}

void AMMovieController::setplay() {
    if (!gMovie || !outlet.movieViewObject) return;
    if (gMovie->isDone()) gMovie->goToBeginning();
    outlet.movieViewObject->start();
    setPlayButton(true);
}

void AMMovieController::setPause() { play(outlet.playButton); }

void AMMovieController::setPauseAnyway() {
    if (!outlet.movieViewObject || !outlet.movieViewObject->isPlaying()) return;
    outlet.movieViewObject->stop();
    setPlayButton(false);
}

void AMMovieController::stop(platform::Control*) {
    if (outlet.movieViewObject) outlet.movieViewObject->stop();
    resetPlayButtonForMovieStopState(nullptr);
}

void AMMovieController::resetPlayButtonForMovieStopState(platform::Control*) { setPlayButton(false); }

void AMMovieController::saveCurrentMoviePlayingState() {
    if (!gMovie) return;
    gIsMoviePlaying = gMovie->isPlaying();
    gMoviePlaybackRate = gMovie->preferredRate();
}

void AMMovieController::restoreMoviePlayingState(Movie* movie) {
    if (!movie) return;
    if (gIsMoviePlaying) {
        movie->start();
        movie->setRate(gMoviePlaybackRate);
    }
}

void AMMovieController::goToBeginning(platform::Control*) { setgoToBeginning(); }

void AMMovieController::setgoToBeginning() {
    if (!gMovie) return;
    saveCurrentMoviePlayingState();
    gMovie->goToBeginning();
    restoreMoviePlayingState(gMovie.get());
}

void AMMovieController::goToEnd(platform::Control*) {
    if (outlet.movieViewObject) outlet.movieViewObject->gotoEnd();
}

void AMMovieController::stepBack(platform::Control*) {
    if (!gMovie) return;
    saveCurrentMoviePlayingState();
    gMovie->stepBackward();
    restoreMoviePlayingState(gMovie.get());
}

void AMMovieController::stepForward(platform::Control*) {
    if (!gMovie) return;
    if (gMovie->isDone()) gMovie->goToBeginning();
    saveCurrentMoviePlayingState();
    gMovie->stepForward();
    restoreMoviePlayingState(gMovie.get());
}

// [notifications] ------------------------------------------------------------------------

void AMMovieController::setPlayQ() {
    setgoToBeginning();
    setplay();
}

void AMMovieController::setPauseQ() { setPause(); }

namespace {
// ploop within maxploop, the clamp stored by compare-and-exchange: a newer position the
// playback thread wrote meanwhile stays.
int clampedPloop() {
    const int limit = maxploop.load();
    int p = ploop.load();
    while (p > limit && !ploop.compare_exchange_weak(p, limit)) {}
    return std::min(p, limit);
}
}  // namespace

void AMMovieController::setCurrentTimeQ() { ploopSyncQT(clampedPloop()); }

void AMMovieController::setPauseAnywayQ() { setPauseAnyway(); }

void AMMovieController::setMovieSpeedQ() { setMovieSpeedQT(tlongE.load()); }

// [following] ----------------------------------------------------------------------------

void AMMovieController::setPloopSync(int on) {
    if (outlet.setPloopSync) outlet.setPloopSync->setState(on);
    ploopSyncX = on;
    OpenQT = on ? 1 : 0;
    for (platform::Button* b : {outlet.goToBeginningButton, outlet.goToEndButton, outlet.playButton,
                                outlet.stepBackButton, outlet.stepForwardButton})
        if (b) b->setHidden(on != 0);
    setPlaymodeMatrix(on ? 0 : 1);
    platform::logf("setPloopSync mode = %d\n", on);
}

void AMMovieController::PloopSync(platform::Control* sender) {
    if (sender) setPloopSync(sender->intValue());
}

int AMMovieController::getPloopSync() const { return ploopSyncX.load(); }

void AMMovieController::ploopSyncQT(int position) {
    if (!gMovie || ploopSyncX.load() == 0) return;
    const int rate = SampleSpeed.load();
    if (rate <= 0) return;
    const int64_t scale = gMovie->timeScale();
    const int64_t seconds = position / rate;
    int64_t t = seconds * scale;
    if (setLoopModeX.load() == 0 && seconds > gMovie->duration() / scale) t = gMovie->duration();
    // A time past the movie (loop mode) leaves it where it is.
    QTUDrawVideoFrameAtTime(gMovie.get(), static_cast<int32_t>(std::clamp<int64_t>(t, INT32_MIN, INT32_MAX)));
    if (outlet.movieViewObject) outlet.movieViewObject->setNeedsDisplay();
    setcurrentTimePointTextStrX();
}

void AMMovieController::setMovieSpeedQT(int speedIndex) {
    if (ploopSyncX.load() == 0) return;
    const float rate = movieRateForSpeed(speedIndex);
    if (gMovie && outlet.movieViewObject) outlet.movieViewObject->setRate(rate);
    ploopSyncQT(clampedPloop());
}

// [play mode] ----------------------------------------------------------------------------

void AMMovieController::PlaymodeMatrix(platform::Control* sender) {
    auto* m = dynamic_cast<platform::Matrix*>(sender);
    if (m && m->selectedCell()) setPlaymodeMatrix(m->selectedCell()->tag());
}

void AMMovieController::setPlaymodeMatrix(int tag) {
    movietransport::applyPlaymode(outlet.movieViewObject, outlet.setPlaymodeMatrix, tag, PlaymodeX);
}

// [properties] ---------------------------------------------------------------------------

void AMMovieController::setMoviePropertyWindowControlValues(Movie* movie) {
    if (!movie) return;
    if (outlet.autoPlayEnabled)
        outlet.autoPlayEnabled->setStringValue(platform::media::QTUtils_IsAutoPlayMovie(movie) ? "Yes"
                                                                                               : "No");
    if (outlet.trackCount) outlet.trackCount->setIntValue(movie->trackCount());
    buildTrackMediaTypesArray(movie);
    movietransport::showLengthAndScale(outlet.movieTimeScale, outlet.movieDuration, movie);
    if (outlet.movieFileName) outlet.movieFileName->setStringValue(fileNameString);
}

void AMMovieController::buildTrackMediaTypesArray(Movie* movie) {
    if (!movie) return;
    movietransport::insertTrackMediaNames(movieTrackMediaTypesArray, movie);
    if (outlet.trackTable) outlet.trackTable->reloadData();
}

std::string AMMovieController::tableView_objectValueForTableColumn(int row) const {
    if (row < 0 || row >= numberOfRowsInTableView()) return {};
    return movieTrackMediaTypesArray[static_cast<size_t>(row)];
}

void AMMovieController::movieProperties(platform::Control*) { showTheWindow(outlet.moviePropertiesWindow); }

void AMMovieController::newWindow(platform::Control*) { showTheWindow(outlet.movieWindow); }

// [window] -------------------------------------------------------------------------------

void AMMovieController::showTheWindow(platform::Window* window) { movietransport::showTheWindow(window); }

void AMMovieController::setTheWindow(int small) { setTheXWindow(outlet.movieWindow, small); }

void AMMovieController::setTheXWindow(platform::Window* window, int small) {
    if (window) window->setFrame(toRect(small ? SmallSizeR : NomalQTSizeR));
    platform::logf("W state=%d \n", small);
}

void AMMovieController::windowDidMove() {
    if (outlet.movieWindow) NomalQTSizeR = toFrame(outlet.movieWindow->frame());
}

void AMMovieController::windowDidResize() { windowDidMove(); }

void AMMovieController::windowWillClose() {
    if (outlet.movieViewObject) outlet.movieViewObject->stop();
    if (outlet.moviePropertiesWindow && outlet.moviePropertiesWindow->isOpen())
        outlet.moviePropertiesWindow->close();
    ShowQTWindow = 0;
    OpenQT = OpenQT.load() - 1;
    platform::logf("windowWillClose OpenQT=%d\n", OpenQT.load());
    // The controller ends with its window.
    stopObserving();
    ploopSyncX = 0;
    if (timer_) {
        timer_->invalidate();
        timer_.reset();
        platform::logText("dealloc timer");
    }
}

// [time texts] ---------------------------------------------------------------------------

void AMMovieController::setmovieDurationTimeTextStrX() {
    if (!gMovie || !outlet.movieDurationTime) return;
    const int64_t d = gMovie->duration(), scale = gMovie->timeScale();
    const int64_t secs = d / scale;
    const int64_t ms = std::max<int64_t>(0, (d - secs * scale) * 1000 / scale);
    char text[64];
    std::snprintf(text, sizeof text, " %02d:%02d:%02d.%03d", static_cast<int>(secs / 3600),
                  static_cast<int>(secs % 3600 / 60), static_cast<int>(secs % 3600 % 60),
                  static_cast<int>(ms));
    outlet.movieDurationTime->setStringValue(text);
}

void AMMovieController::setcurrentTimePointTextStrX() {
    if (!gMovie) return;
    const int64_t secs = gMovie->time() / gMovie->timeScale();
    char text[64];
    std::snprintf(text, sizeof text, " %02d:%02d:%02d", static_cast<int>(secs / 3600),
                  static_cast<int>(secs % 3600 / 60), static_cast<int>(secs % 3600 % 60));
    for (platform::TextField* f : {outlet.movieCurrnetTime, outlet.movieCurrnetTimeA})
        if (f) f->setStringValue(text);
}

// [other] --------------------------------------------------------------------------------

std::string AMMovieController::getoutCHAR() const { return outCHAR.get(); }

bool AMMovieController::putoutCHAR(const char* text) {
    if (!text || std::strlen(text) >= kPathBufferSize) return false;
    outCHAR.store(text);
    return true;
}

bool AMMovieController::NSStringToCX(const std::string& text, char* buffer, size_t size) {
    if (!buffer || size == 0) return false;
    const size_t n = std::strlen(text.c_str());
    if (n >= size) {
        buffer[0] = '\0';
        return false;
    }
    std::memcpy(buffer, text.c_str(), n + 1);
    return true;
}

void AMMovieController::playTsound() {
    if (!tsound_) tsound_ = platform::media::Sound::named("Tink");
    if (!tsound_) return;
    tsound_->stop();
    tsound_->play();
}

// [end of movie] -------------------------------------------------------------------------

void AMMovieController::setupMoviePlayingCompleteCallback(Movie* movie) {
    if (!movie) return;
    // The notice goes to the controller whose movie ended (the original reached the one
    // opened last, whose button and notice are another window's).
    std::weak_ptr<bool> alive = alive_;
    movie->setEndCallback([this, alive] {
        if (!alive.lock()) return;
        resetPlayButtonForMovieStopState(nullptr);
        restoreMoviePlayCompleteCallBack();
    });
}

void AMMovieController::restoreMoviePlayCompleteCallBack() {
    setupMoviePlayingCompleteCallback(gMovie.get());
}

// [timer] --------------------------------------------------------------------------------

void AMMovieController::timerUpdate() {
    if (!gMovie) return;
    MovieSizeControl();
    MovieSpeedControl();
    MovieSoundVolumeControl();
    MovieFrameControl();
    setcurrentTimePointTextStrX();
    setmovieDurationTimeTextStrX();
}
