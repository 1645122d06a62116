// A sound player's window life (construction, the set-up, closing, destruction), its file
// list and the opening of a sound, its transport and the end-of-sound notice. The movie
// view commands, the play button, the play modes and the panel's read-outs are the movie
// window's (desktop/movies/movie_transport.h).
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "desktop/acquisition/globals.h"
#include "desktop/document/globals.h"
#include "desktop/sound-players/AMSoundController.h"
#include "desktop/movies/movie_transport.h"
#include "platform/appkit/controls.h"
#include "platform/appkit/menu.h"
#include "platform/appkit/window.h"
#include "platform/foundation/log.h"
#include "platform/foundation/notification.h"
#include "platform/foundation/runloop.h"
#include "platform/media/movie.h"
#include "platform/media/movie_view.h"
#include "platform/media/sound.h"

using platform::media::Movie;

AMSoundController* gMySoundControllerObject[kSoundPlayerSlots] = {};

namespace {

constexpr double kTimerInterval = 0.01;
constexpr const char* kWillTerminate = "NSApplicationWillTerminateNotification";

// The text after the last "/" (all of it without one, "" when it ends with one).
std::string afterLastSlash(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A path's components as the platform's string splits them: "/" first for an absolute
// path, then the names between the slashes.
std::vector<std::string> pathComponents(const std::string& path) {
    std::vector<std::string> out;
    if (!path.empty() && path[0] == '/') out.push_back("/");
    size_t at = 0;
    while (at < path.size()) {
        const size_t next = path.find('/', at);
        const size_t end = next == std::string::npos ? path.size() : next;
        if (end > at) out.push_back(path.substr(at, end - at));
        if (next == std::string::npos) break;
        at = next + 1;
    }
    return out;
}

// The folder of a stored path: c0 c1, then c0 ck for k = 2 .. m - 2 (for an absolute path
// the path less its last component); none for fewer than two components.
std::string folderOfComponents(const std::vector<std::string>& c) {
    if (c.size() < 2) return {};
    std::string folder = c[0] + c[1];
    for (size_t k = 2; k + 2 <= c.size(); ++k) folder += c[0] + c[k];
    return folder;
}

std::shared_ptr<Movie> openSoundFile(const std::string& path) {
    std::error_code ec;
    if (path.empty() || !std::filesystem::is_regular_file(path, ec)) return nullptr;
    return Movie::open(path);
}

const char* selectionModeText(int mode) {
    switch (mode) {
        case 0: return "select by mouse";
        case 1: return "auto play";
        case 2: return "random play";
        case 3: return "by BS";
        default: return nullptr;
    }
}

}  // namespace

// [life] ---------------------------------------------------------------------------------

AMSoundController::AMSoundController(int slot, bool windowPlayer)
    : slot_(slot), windowPlayer_(windowPlayer), alive_(std::make_shared<bool>(true)) {
    movieTrackMediaTypesArray.clear();
    soundNameArray.clear();
    soundNameArray2.clear();
    platform::NotificationCenter::defaultCenter().addObserver(
        this, kWillTerminate, [this](const platform::Notification&) { applicationWillTerminate(); });
    // The 0.01 s tick is scheduled once a rule or a brain-driven switch is on (updateTimer):
    // a player with nothing to drive, and the shared player, which never has, keep no timer,
    // so an idle program does not wake a hundred times a second for them.
}

void AMSoundController::updateTimer() {
    const bool wanted = windowPlayer_ && !closing_ && driven();
    if (wanted && !timer_) {
        std::weak_ptr<bool> alive = alive_;
        timer_ = platform::RunLoop::main().scheduleTimer(kTimerInterval, true, [this, alive] {
            if (alive.lock()) timerUpdate();
        });
    } else if (!wanted && timer_) {
        timer_->invalidate();
        timer_.reset();
    }
}

AMSoundController::~AMSoundController() {
    if (counted_) {
        SoundWindowOpenNumer -= 1;
        if (SoundWindowOpenNumer <= 0) {
            openSound = 0;
            SoundWindowOpenNumer = 0;
        }
    }
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    movieTrackMediaTypesArray.clear();
    soundNameArray.clear();
    soundNameArray2.clear();
    disarmEndOfSound();
    for (AMSoundController*& holder : gMySoundControllerObject)
        if (holder == this) holder = nullptr;
    if (timer_) {
        timer_->invalidate();
        timer_.reset();
    }
}

void AMSoundController::applicationWillTerminate() { platform::logText("applicationWillTerminate\n"); }

void AMSoundController::windowWillClose() {
    // No tick and no end notice reaches the player while its window goes.
    closing_ = true;
    if (timer_) {
        timer_->invalidate();
        timer_.reset();
    }
    if (outlet.movieViewObject) outlet.movieViewObject->stop();
    disarmEndOfSound();
    if (outlet.moviePropertiesWindow && outlet.moviePropertiesWindow->isOpen())
        outlet.moviePropertiesWindow->close();
    platform::logText("windowWillClose\n");
}

void AMSoundController::showTheWindow(platform::Window* window) { movietransport::showTheWindow(window); }

void AMSoundController::newWindow(platform::Control*) { showTheWindow(outlet.movieWindow); }

// [set-up] -------------------------------------------------------------------------------

void AMSoundController::awakeFromNib() {
    stopWindFunction = 1;
    SoundWindowOpenNumer += 1;
    counted_ = true;
    if (slot_ == 0 && firsttimeAMSoundController == 0 && SoundOpenFromFile == 0) {
        initSoundNSStr();
        firsttimeAMSoundController = 1;
    }
    {
        auto& center = platform::NotificationCenter::defaultCenter();
        std::weak_ptr<bool> alive = alive_;
        center.addObserver(this, SetSoundPlayNotification, [this, alive](const platform::Notification&) {
            if (alive.lock()) setSoundPlayQ();
        });
        center.addObserver(this, SetSoundStopNotification, [this, alive](const platform::Notification&) {
            if (alive.lock()) setSoundStopQ();
        });
    }
    std::string* path = paths();
    // Only 128 paths a slot are kept: a longer list plays whole but stores its first 128.
    const auto stored = [](int rows) { return std::clamp(rows, 0, kSoundPathEntries); };

    RowsCountX = LastRowsCount;
    if (SoundOpenFromFile == 0) entry(RowsCountA) = stored(RowsCountX);
    if (outlet.soundName) outlet.soundName->setUsesAlternatingRowBackgroundColors(true);

    std::string folderPath;
    bool haveFolder = false;
    if (SoundOpenFromFile == 1) {
        RowsCountX = stored(entry(RowsCountA));
        soundNameArrayX.clear();
        soundNameArrayS.clear();
        for (int i = 0; i < RowsCountX; ++i) {
            fileName = afterLastSlash(path[i]);
            soundNameArrayX.push_back(path[i]);
            soundNameArrayS.push_back(fileName);
        }
        const auto c = pathComponents(RowsCountX > 0 ? path[0] : std::string());
        platform::logf("size of SendSoundCstr = %d\n", static_cast<int>(c.size()));
        folderPath = folderOfComponents(c);
        haveFolder = RowsCountX > 0 && !folderPath.empty();
        // A folder that does not fit the shared buffer is not put there (a cut one names
        // another folder).
        if (haveFolder && folderPath.size() < kPathBufferSize)
            outCHAR.store(folderPath);
        else
            outCHAR.store("");
        NSStringToCX(&fileName, outCHARs, sizeof outCHARs);
        openFromSFolder = 1;
    }
    platform::logf("outCHAR = %s\n", outCHAR.get().c_str());
    platform::logf("outCHARs = %s\n", outCHARs);
    platform::logf("RowsCountX = %d\n", RowsCountX);

    if (openFromSFolder == 1) {
        const int rows = std::min(RowsCountX, static_cast<int>(soundNameArrayX.size()));
        for (int i = 0; i < rows; ++i) {
            const std::string& p = soundNameArrayX[static_cast<size_t>(i)];
            soundNameArray.push_back(p);
            if (SoundOpenFromFile == 0 && i < kSoundPathEntries) {
                path[i] = p;
                platform::logf("soundNameArray soundNameX=%s \n", p.c_str());
            }
            soundNameArray2.push_back(i < static_cast<int>(soundNameArrayS.size())
                                          ? soundNameArrayS[static_cast<size_t>(i)]
                                          : afterLastSlash(p));
        }
    } else if (SoundOpenFromFile == 0) {
        // A single file is kept as a list of one, so a note reopens the file and not the
        // last folder's paths.
        entry(RowsCountA) = outCHAR.wasCut() || outCHAR.get().empty() ? 0 : 1;
        if (entry(RowsCountA) == 1) path[0] = outCHAR.get();
    }

    std::string first;
    if (openFromSFolder == 1) {
        if (!soundNameArray.empty()) {
            first = soundNameArray[0];
            fileName = afterLastSlash(first);
        }
        platform::logf("soundNameX=%s \n", first.c_str());
        platform::logf("fileName=%s \n", fileName.c_str());
    } else if (!outCHAR.wasCut()) {
        first = outCHAR.get();
    }

    if (SoundOpenFromFile == 1) {
        const auto c = pathComponents(RowsCountX > 0 ? path[0] : std::string());
        platform::logf("size of SendSoundCstr = %d\n", static_cast<int>(c.size()));
        folderName = haveFolder && c.size() >= 2 ? c[c.size() - 2] : std::string();
        NSStringToCX(&folderName, outCHARs, sizeof outCHARs);
    } else {
        folderName = outCHARs;
    }
    platform::logf("folderName=%s \n", folderName.c_str());

    setInitValue();

    disarmEndOfSound();
    gMovie = openSoundFile(first);
    if (outlet.movieViewObject) outlet.movieViewObject->setMovie(gMovie);
    installEndOfSound();
    setMoviePropertyWindowControlValues(gMovie.get());
    if (outlet.movieViewObject) {
        outlet.movieViewObject->setLoopMode(1);
        outlet.movieViewObject->setEditable(true);
    }

    if (outlet.soundName) outlet.soundName->reloadData();
    if (outlet.movieTrackMediaTypes) outlet.movieTrackMediaTypes->reloadData();
    fillPopups();
    showSoundName();

    char title[512];
    if (openSound == 1)
        std::snprintf(title, sizeof title, "%s (1 sounds bank)", folderName.c_str());
    else
        std::snprintf(title, sizeof title, "%s ( %d sounds bank)", folderName.c_str(), openSound);
    if (outlet.movieWindow) outlet.movieWindow->setTitle(title);

    showTheWindow(outlet.movieWindow);
    setNewValueA();
    stopWindFunction = 0;
}

void AMSoundController::fillPopups() {
    const auto fill = [](platform::PopUpButton* p, const std::vector<std::string>& items, int selected) {
        if (!p) return;
        p->removeAllItems();
        // Titles stay unique: a repeated one takes the place of the earlier entry.
        for (const std::string& title : items) p->addItemWithTitle(title);
        p->selectItemAtIndex(selected);
    };
    static const std::vector<std::string> kSelection = {"By Mouse click", "Auto Next", "Random select"};
    static const std::vector<std::string> kStates = {"BS0", "BS1", "BS2", "BS3", "BS4",
                                                     "BS5", "BS6", "BS7", "BS8"};
    fill(outlet.SelectSound, kSelection, setSelectSoundNumberX);
    const auto& channels = movietransport::channelItems(DeviceConfig.load());
    fill(outlet.RerizEreri, channels, setRerizEreriNumberX);
    fill(outlet.SpeedBrain, channels, setSpeedBrainNumberX);
    fill(outlet.VolumeBrain, channels, setVolumeBrainNumberX);
    fill(outlet.SoundPFC, kStates, setSoundPFCNumberX);
    fill(outlet.VolumePFC, kStates, setVolumePFCNumberX);
    fill(outlet.TimePFC, kStates, setTimePFCNumberX);
    fill(outlet.SpeedPFC, kStates, setSpeedPFCNumberX);
}

namespace {

// Each band slider reaches from row 0 to the rows per block.
void setBandSliderRanges(AMSoundController& c) {
    for (int k = 0; k < soundcontrol::kBands; ++k)
        if (platform::Slider* s = c.outlet.slider[soundcontrol::kFirstBandSlider + k]) {
            s->setMaxValue(static_cast<double>(c.rowsPerBlock()));
            s->setMinValue(0.0);
        }
}

}  // namespace

void AMSoundController::setInitValue() {
    if (SoundOpenFromFile == 1) {
        setNewValue();
        return;
    }
    setBandSliderRanges(*this);
    // A player from the browser starts from these; its sliders keep their places and its
    // stored entries stay unread.
    for (int k = 0; k < soundcontrol::kBands; ++k)
        sliderMirror(soundcontrol::kFirstBandSlider + k) = static_cast<float>(k);
    VolumeSlider_value = 2.0f;
    SpeedSlider_value = 32.0f;
    for (int k = 0; k < soundcontrol::kPopups; ++k) popupNumber(k) = 0;
    PlaymodeX = 1;
    movieStop = 0;
}

void AMSoundController::setNewValue() {
    platform::logText("start setNewValue\n");
    // Within the 128 rows a slot stores, as the opening uses it.
    RowsCountX = std::clamp(entry(RowsCountA), 0, kSoundPathEntries);
    setBandSliderRanges(*this);
    // Each band setter opens its row in turn: band 7's row is the selected one at the end.
    for (int k = 0; k < soundcontrol::kBands; ++k) {
        const int slider = soundcontrol::kFirstBandSlider + k;
        setSliderValue(slider, entry(*soundcontrol::kSliderTable[slider].perSlot));
    }
    setVolumeSlider(entry(VolumeSlider_valueA));
    setSpeedSlider(entry(SpeedSlider_valueA));
    platform::logText("end of setNewValue\n");
}

void AMSoundController::setNewValueA() {
    if (SoundOpenFromFile == 1) {
        platform::logText("start setNewValueA\n");
        for (int k = 0; k < soundcontrol::kPopups; ++k)
            setPopupNumber(k, entry(*soundcontrol::kPopupTable[k].perSlot));
        movieStop = 0;
        // In this order: the stored play mode replaces the one a choice rule forced, and a
        // brain rhythm stored on forces play once and "By Mouse click" over both.
        setPlaymodeMatrix(entry(PlaymodeA));
        setUseBSON(entry(UseBSONA));
        setVolumeControl(entry(SoundControlA));
        setSpeedControl(entry(SpeedControlA));
        platform::logText("end of setNewValueA\n");
    }
    playX();
}

// [list] ---------------------------------------------------------------------------------

std::string AMSoundController::tableView_objectValueForTableColumn(int row) const {
    if (row < 0 || row >= numberOfRowsInTableView()) {
        // Tables ask only for rows below the count they were given: this is logged, never
        // fatal.
        platform::NSLog("%s in %s (%s): Invalid parameter not satisfying: %s",
                        "tableView:objectValueForTableColumn:row:", slotRow().playerClass, slotRow().source,
                        "rowIndex >= 0 && rowIndex < [soundNameArray2 count]");
        return {};
    }
    return soundNameArray2[static_cast<size_t>(row)];
}

void AMSoundController::tableViewSelectionDidChange(int selectedRow) {
    selectedRowX = selectedRow;
    platform::logf("%d \n", selectedRowX);
    movieOpenX(selectedRowX);
    movietransport::toggle(outlet.movieViewObject);
}

void AMSoundController::tableViewDidClickTableColumn(int selectedColumn) {
    selectedColumnX = selectedColumn;
    platform::logf("%d : ", selectedColumnX);
}

void AMSoundController::movieOpenX(int row) {
    std::string p;
    if (openFromSFolder == 1) {
        // A row the list does not hold opens nothing: the current sound stays.
        if (row < 0 || row >= static_cast<int>(soundNameArray.size())) return;
        p = soundNameArray[static_cast<size_t>(row)];
        fileName = afterLastSlash(p);
    } else if (!outCHAR.wasCut()) {
        p = outCHAR.get();
    }
    disarmEndOfSound();
    gMovie = openSoundFile(p);
    if (outlet.movieViewObject) outlet.movieViewObject->setMovie(gMovie);
    installEndOfSound();
    setMoviePropertyWindowControlValues(gMovie.get());
    setPlaymodeMatrix(PlaymodeX);
    if (outlet.movieViewObject) outlet.movieViewObject->setEditable(true);
    showSoundName();
}

void AMSoundController::MovieSoundSelectOpen() {
    if (selectedRowX >= RowsCountX) selectedRowX = RowsCountX - 1;
    movieOpenX(selectedRowX);
    movietransport::toggle(outlet.movieViewObject);
    platform::logText("MovieSoundSelectOpen\n");
}

void AMSoundController::buildTrackMediaTypesArray(Movie* movie) {
    movietransport::insertTrackMediaNames(movieTrackMediaTypesArray, movie);
}

bool AMSoundController::NSStringToCX(const std::string* text, char* buffer, size_t size) {
    if (!buffer || size == 0) return false;
    const size_t n = text ? std::strlen(text->c_str()) : 0;
    if (!text || n >= size) {
        buffer[0] = '\0';
        return false;
    }
    std::memcpy(buffer, text->c_str(), n + 1);
    return true;
}

// [transport] ----------------------------------------------------------------------------

void AMSoundController::setPlayButton(bool playing) {
    movietransport::setPlayButton(outlet.playButton, playing, this, &AMSoundController::play,
                                  &AMSoundController::stop);
}

void AMSoundController::play(platform::Control* sender) {
    senderX = sender;
    movietransport::toggle(outlet.movieViewObject);
    setPlayButton(true);
}

void AMSoundController::stop(platform::Control*) {
    if (outlet.movieViewObject) outlet.movieViewObject->stop();
    resetPlayButtonForMovieStopState(nullptr);
}

void AMSoundController::resetPlayButtonForMovieStopState(platform::Control*) { setPlayButton(false); }

void AMSoundController::saveCurrentMoviePlayingState() {
    platform::media::MovieView* view = outlet.movieViewObject;
    gIsMoviePlaying = view && view->isPlaying();
    if (view) gMoviePlaybackRate = view->rate();
}

void AMSoundController::restoreMoviePlayingState(platform::Control* sender) {
    platform::media::MovieView* view = outlet.movieViewObject;
    if (!view) return;
    if (gIsMoviePlaying) view->start(sender);
    view->setRate(gMoviePlaybackRate);
}

void AMSoundController::goToBeginning(platform::Control* sender) {
    saveCurrentMoviePlayingState();
    if (outlet.movieViewObject) outlet.movieViewObject->gotoBeginning(sender);
    restoreMoviePlayingState(sender);
}

void AMSoundController::goToEnd(platform::Control* sender) {
    if (outlet.movieViewObject) outlet.movieViewObject->gotoEnd(sender);
}

void AMSoundController::stepBack(platform::Control* sender) {
    saveCurrentMoviePlayingState();
    if (outlet.movieViewObject) outlet.movieViewObject->stepBack(sender);
    restoreMoviePlayingState(sender);
}

void AMSoundController::stepForward(platform::Control* sender) {
    if (gMovie && gMovie->isDone()) gMovie->goToBeginning();
    saveCurrentMoviePlayingState();
    if (outlet.movieViewObject) outlet.movieViewObject->stepForward(sender);
    restoreMoviePlayingState(sender);
}

void AMSoundController::movieProperties(platform::Control*) { showTheWindow(outlet.moviePropertiesWindow); }

void AMSoundController::playX() {
    if (platform::media::MovieView* view = outlet.movieViewObject) {
        if (gMovie && gMovie->isDone()) view->gotoBeginning();
        view->start();
    }
    setPlayButton(true);
    platform::logText("playX\n");
}

void AMSoundController::stopX() {
    if (platform::media::MovieView* view = outlet.movieViewObject) {
        if (gMovie && gMovie->isDone()) view->gotoBeginning();
        view->stop();
    }
    resetPlayButtonForMovieStopState(nullptr);
    platform::logText("stopX\n");
}

void AMSoundController::playTsound() {
    static std::shared_ptr<platform::media::Sound> tink = platform::media::Sound::named("Tink");
    if (!tink) return;
    tink->stop();
    tink->play();
}

void AMSoundController::setMoviePropertyWindowControlValues(Movie* movie) {
    const auto show = [](platform::TextField* f, const std::string& text) {
        if (f) f->setStringValue(text);
    };
    if (openFromSFolder != 0) {
        if (const char* mode = selectionModeText(setSelectSoundNumberX)) show(outlet.autoPlayEnabled, mode);
        show(outlet.trackCount, fileName);
    } else {
        show(outlet.autoPlayEnabled, "single file");
        show(outlet.trackCount, outCHARs);
    }
    buildTrackMediaTypesArray(movie);
    buildsoundNameArray(movie);
    if (movie) {
        movietransport::showLengthAndScale(outlet.movieTimeScale, outlet.movieDuration, movie);
    } else {
        // No movie: no length and no scale to show.
        show(outlet.movieTimeScale, "");
        show(outlet.movieDuration, "");
    }
}

// [play mode] ----------------------------------------------------------------------------

void AMSoundController::PlaymodeMatrix(platform::Control* sender) {
    auto* m = dynamic_cast<platform::Matrix*>(sender);
    if (!m || !m->selectedCell()) return;
    setPlaymodeMatrix(m->selectedCell()->tag());
    entry(PlaymodeA) = m->selectedCell()->tag();
}

void AMSoundController::setPlaymodeMatrix(int tag) {
    movietransport::applyPlaymode(outlet.movieViewObject, outlet.setPlaymodeMatrix, tag, PlaymodeX);
}

// [end of sound] -------------------------------------------------------------------------

void AMSoundController::installEndOfSound() {
    const SoundEndFunctions& f = kSoundEndFunctions[static_cast<size_t>(slot_)];
    f.save(this);
    gMoviePlayingCompleteCallBack = f.callBack;
    setupMoviePlayingCompleteCallback(gMovie.get(), gMoviePlayingCompleteCallBack);
}

void AMSoundController::setupMoviePlayingCompleteCallback(Movie* movie, SoundEndProc proc) {
    if (movie && proc) {
        // The notice belongs to this player's movie: it reaches this player, while alive
        // and still on that movie, through its slot's procedure.
        std::weak_ptr<bool> alive = alive_;
        movie->setEndCallback([this, alive, movie, proc] {
            if (!alive.lock() || gMovie.get() != movie) return;
            kSoundEndFunctions[static_cast<size_t>(slot_)].save(this);
            proc();
        });
    }
    movieStop = 1;
}

void AMSoundController::restoreMoviePlayCompleteCallBack() {
    setupMoviePlayingCompleteCallback(gMovie.get(), gMoviePlayingCompleteCallBack);
}

void AMSoundController::disarmEndOfSound() {
    if (gMovie) gMovie->setEndCallback({});
}
