#pragma once
// The movie window: one controller a window, made each time the interface "AMDrawerMovie"
// is loaded (after the opener put the movie's path into outCHAR). It follows the data
// playback when asked (position, start, pause, speed, by notifications it carries out on
// the main thread), plays on its own transport otherwise, shows the movie's times and
// tracks, and every 0.3 s lets brain states steer the movie's size, rate, volume and
// segment. The class-wide instance has no window; the display preferences set the
// transparency of the next window through it. Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "desktop/display-kit/window_alpha.h"
#include "desktop/document/window_frame.h"
#include "desktop/document/window_state.h"
#include "platform/media/movie.h"
#include "platform/media/sound.h"

namespace platform {
class Button;
class Control;
class Matrix;
class MenuItem;
class PopUpButton;
class Slider;
class TableView;
class TextField;
class Timer;
class Window;
namespace media {
class MovieView;
}
}  // namespace platform

// The small window frame of setTheWindow with a non-zero argument.
extern WindowFrame SmallSizeR;
class AMMovieController;
// The controller that opened last; the end-of-movie notice reaches it.
extern AMMovieController* gMyMovieControllerObject;

inline constexpr const char* setPlayMovieNotification = "setPlayMovieNotification";
inline constexpr const char* setPauseMovieNotification = "setPauseMovieNotification";
inline constexpr const char* setCurrentTimeMovieNotification = "setCurrentTimeMovieNotification";
inline constexpr const char* setPauseAnywayMovieNotification = "setPauseAnywayMovieNotification";
inline constexpr const char* setMovieSpeedNotification = "setMovieSpeedNotification";

// The movie rate for a playback speed index of the spectrum windows (1.0 past the table).
float movieRateForSpeed(int speedIndex);
// The steering's band of a frequency: 0 Eye (also for 0 and below, 40 Hz and above, NaN),
// 1 Delta from 2 Hz, 2 Theta from 4, 3 Alpha from 8, 4 SMR from 12, 5 BetaM from 15,
// 6 Beta from 20, 7 Gamma from 30.
int movieBandOfFrequency(float hz);

class AMMovieController : public WindowAlphaKeeper {
  public:
    static constexpr int kBands = 8;
    static constexpr int kSwitches = 7;
    static constexpr int kSourcePopups = 7;

    static AMMovieController& sharedAMMovieController();
    AMMovieController();
    ~AMMovieController();
    AMMovieController(const AMMovieController&) = delete;
    AMMovieController& operator=(const AMMovieController&) = delete;

    // Outlets the interface connects (kept apart: several share their setters' names).
    struct Outlets {
        platform::Button *goToBeginningButton = nullptr, *goToEndButton = nullptr;
        platform::media::MovieView* movieViewObject = nullptr;
        platform::Window *moviePropertiesWindow = nullptr, *movieWindow = nullptr;
        platform::Button* playButton = nullptr;
        platform::Button *stepBackButton = nullptr, *stepForwardButton = nullptr;
        platform::MenuItem* menuItem_New = nullptr;
        platform::TextField *displayHereploop = nullptr, *displayHereFPS = nullptr,
                            *displayHereRate = nullptr;
        platform::TextField *autoPlayEnabled = nullptr, *trackCount = nullptr, *movieTimeScale = nullptr,
                            *movieDuration = nullptr, *movieFileName = nullptr;
        platform::TextField* movieDurationTime = nullptr;
        platform::TextField *movieCurrnetTime = nullptr, *movieCurrnetTimeA = nullptr;
        platform::Button* setPloopSync = nullptr;
        platform::Slider* setSoundSlider = nullptr;
        // Segment-start sliders, Eye .. Gamma: setEyedeltaLSlider, setEyedeltaHSlider,
        // setThetaLSlider, setThetaHSlider, setAlphaLSlider, setAlphaHSlider, setBetaLSlider,
        // setBetaHSlider.
        platform::Slider* segmentSlider[kBands] = {};
        platform::PopUpButton *Moviesize = nullptr, *RerizEreri = nullptr, *SoundPFC = nullptr,
                              *FrameBrain = nullptr, *FramePFC = nullptr, *SpeedBrain = nullptr,
                              *SpeedPFC = nullptr;
        // Switches in the order of kSwitchNames.
        platform::Button* switchBox[kSwitches] = {};
        // Band buttons, Eye .. Gamma: setFrameEyeBS .. setFrameGammaBS.
        platform::Button* bandButton[kBands] = {};
        platform::Matrix* setPlaymodeMatrix = nullptr;
        platform::TableView* trackTable = nullptr;
    } outlet;

    // Opening (the interface file's wake-up).
    void awakeFromNib();
    bool hasMovie() const { return gMovie != nullptr; }
    platform::media::Movie* movie() const { return gMovie.get(); }

    // Transport.
    void play(platform::Control* sender);
    void setplay();
    void setPause();
    void setPauseAnyway();
    void stop(platform::Control* sender);
    void resetPlayButtonForMovieStopState(platform::Control* sender);
    void goToBeginning(platform::Control* sender);
    void setgoToBeginning();
    void goToEnd(platform::Control* sender);
    void stepBack(platform::Control* sender);
    void stepForward(platform::Control* sender);
    void saveCurrentMoviePlayingState();
    void restoreMoviePlayingState(platform::media::Movie* movie);

    // Notification handlers.
    void setPlayQ();
    void setPauseQ();
    void setCurrentTimeQ();
    void setPauseAnywayQ();
    void setMovieSpeedQ();

    // Following the data playback.
    void setPloopSync(int on);
    void PloopSync(platform::Control* sender);
    int getPloopSync() const;
    void ploopSyncQT(int position);
    void setMovieSpeedQT(int speedIndex);

    // Play mode.
    void PlaymodeMatrix(platform::Control* sender);
    void setPlaymodeMatrix(int tag);

    // Properties panel and track list.
    void setMoviePropertyWindowControlValues(platform::media::Movie* movie);
    void buildTrackMediaTypesArray(platform::media::Movie* movie);
    int numberOfRowsInTableView() const { return static_cast<int>(movieTrackMediaTypesArray.size()); }
    std::string tableView_objectValueForTableColumn(int row) const;
    void movieProperties(platform::Control* sender);
    void newWindow(platform::Control* sender);

    // Window.
    void showTheWindow(platform::Window* window);
    void setTheWindow(int small);
    void setTheXWindow(platform::Window* window, int small);
    void windowDidMove();
    void windowDidResize();
    void windowWillClose();

    // Time texts.
    void setmovieDurationTimeTextStrX();
    void setcurrentTimePointTextStrX();

    // Other operations.
    std::string getoutCHAR() const;
    // False (outCHAR unchanged) for a path that does not fit in 1,024 bytes.
    bool putoutCHAR(const char* text);
    static bool NSStringToCX(const std::string& text, char* buffer, size_t size);
    static std::string NSStringToCXXX(const std::string& text) { return text.c_str(); }
    void showQTmovieInfo();
    // The "Tink" sound; played again it starts over.
    void playTsound();
    void timerUpdateA() {}
    platform::TextField* ploopField() const { return outlet.displayHereploop; }
    platform::TextField* FPSField() const { return outlet.displayHereFPS; }
    platform::TextField* RateField() const { return outlet.displayHereRate; }

    // End-of-movie notice.
    void setupMoviePlayingCompleteCallback(platform::media::Movie* movie);
    void restoreMoviePlayCompleteCallBack();

    // The 0.3 s timer step.
    void timerUpdate();

    // Steering (the four steps of the timer step, in this order).
    void MovieSizeControl();
    void MovieSpeedControl();
    void MovieSoundVolumeControl();
    void MovieFrameControl();

    // Steering switches: actions and setters.
    void RateON(platform::Control* sender);
    void SoundFrameSpeedControl(platform::Control* sender);
    void SoundControl(platform::Control* sender);
    void FrameControl(platform::Control* sender);
    void SpeedControl(platform::Control* sender);
    void OptionControl(platform::Control* sender);
    void FrameChangeBS(platform::Control* sender);
    void setRateON(int on);
    void setSoundFrameSpeedControl(int on);
    void setSoundControl(int on);
    void setFrameControl(int on);
    void setSpeedControl(int on);
    void setOptionControl(int on);
    void setFrameChangeBS(int on);

    // Band buttons: actions and setters, Eye .. Gamma.
    void FrameEyeBS(platform::Control* sender);
    void FrameDeltaBS(platform::Control* sender);
    void FrameThetaBS(platform::Control* sender);
    void FrameAplhaBS(platform::Control* sender);
    void FrameSMRBS(platform::Control* sender);
    void FrameBetaMBS(platform::Control* sender);
    void FrameBetaBS(platform::Control* sender);
    void FrameGammaBS(platform::Control* sender);
    void setFrameEyeBS(int on);
    void setFrameDeltaBS(int on);
    void setFrameThetaBS(int on);
    void setFrameAplhaBS(int on);
    void setFrameSMRBS(int on);
    void setFrameBetaMBS(int on);
    void setFrameBetaBS(int on);
    void setFrameGammaBS(int on);
    void setBSrhythmStateAllOff();

    // Gain and offset sliders.
    void RateSlider(platform::Control* sender);
    void SoundSlider(platform::Control* sender);
    void FrameSlider(platform::Control* sender);
    void SpeedSlider(platform::Control* sender);
    void setRateSlider(float v) { RateSlider_value = v; }
    void setSoundSlider(float v) { SoundSlider_value = v; }
    void setFrameSlider(float v) { FrameSlider_value = v; }
    void setSpeedSlider(float v) { SpeedSlider_value = v; }

    // Segment starts: actions and setters, Eye .. Gamma.
    void EyedeltaLSlider(platform::Control* sender);
    void EyedeltaHSlider(platform::Control* sender);
    void ThetaLSlider(platform::Control* sender);
    void ThetaHSlider(platform::Control* sender);
    void AlphaLSlider(platform::Control* sender);
    void AlphaHSlider(platform::Control* sender);
    void BetaLSlider(platform::Control* sender);
    void BetaHSlider(platform::Control* sender);
    void setEyedeltaLSlider(float v);
    void setEyedeltaHSlider(float v);
    void setThetaLSlider(float v);
    void setThetaHSlider(float v);
    void setAlphaLSlider(float v);
    void setAlphaHSlider(float v);
    void setBetaLSlider(float v);
    void setBetaHSlider(float v);

    // Pop-ups: actions and setters.
    void selectMoviesize(platform::Control* sender);
    void selectRerizEreri(platform::Control* sender);
    void selectSoundPFC(platform::Control* sender);
    void selectFrameBain(platform::Control* sender);
    void selectFramePFC(platform::Control* sender);
    void selectSpeedBain(platform::Control* sender);
    void selectSpeedPFC(platform::Control* sender);
    void setMoviesizeNumber(int index);
    void setRerizEreriNumber(int index) { setRerizEreriNumberX = index; }
    void setSoundPFCNumber(int index) { setSoundPFCNumberX = index; }
    void setFrameBrainNumber(int index) { setFrameBrainNumberX = index; }
    void setFramePFCNumber(int index) { setFramePFCNumberX = index; }
    void setSpeedBrainNumber(int index) { setSpeedBrainNumberX = index; }
    void setSpeedPFCNumber(int index) { setSpeedPFCNumberX = index; }
    // Fills the seven source pop-ups for DeviceConfig and chooses their first entries.
    void fillSteeringPopups();

    // State (the names the window's steering and tests read).
    std::vector<std::string> movieTrackMediaTypesArray;
    bool gIsMoviePlaying = false;
    float gMoviePlaybackRate = 1.0f;
    std::shared_ptr<platform::media::Movie> gMovie;
    int setMoviesizeNumberX = 0, setRerizEreriNumberX = 0, setSoundPFCNumberX = 0, setFrameBrainNumberX = 0,
        setFramePFCNumberX = 0, setSpeedBrainNumberX = 0, setSpeedPFCNumberX = 0;
    float RateSlider_value = 0, SoundSlider_value = 0, FrameSlider_value = 0, SpeedSlider_value = 0;
    float EyedeltaLSlider_value = 0, EyedeltaHSlider_value = 0, ThetaLSlider_value = 0,
          ThetaHSlider_value = 0, AlphaLSlider_value = 0, AlphaHSlider_value = 0, BetaLSlider_value = 0,
          BetaHSlider_value = 0;
    int PlaymodeX = 0;
    int RateONX = 0, SoundFrameSpeedControlX = 0, SoundControlX = 0, FrameControlX = 0, SpeedControlX = 0,
        OptionControlX = 0, FrameChangeBSX = 0;
    int FrameEyeBSX = 0, FrameDeltaBSX = 0, FrameThetaBSX = 0, FrameAplhaBSX = 0, FrameSMRBSX = 0,
        FrameBetaMBSX = 0, FrameBetaBSX = 0, FrameGammaBSX = 0;
    int MovieLength = 0;
    int BSpeakFrequencyZ = 0;
    std::string fileNameString;

    // The segment start of band k (0..7) and its field.
    float& segmentStart(int band);
    int& bandState(int band);
    int& switchState(int index);
    // The magnification the size steering asked for last (1.0 until then).
    float lastMagnification() const { return magnification_; }

  private:
    bool openMovie();
    void setSegmentStart(int band, float start);
    void setBandButton(int band, int on);
    void bandAction(int band, platform::Control* sender);
    void setSwitch(int index, int on);
    void magnify(float factor);
    void observeNotifications();
    void stopObserving();
    void setPlayButton(bool playing);

    std::shared_ptr<platform::Timer> timer_;
    std::shared_ptr<bool> alive_;
    std::shared_ptr<platform::media::Sound> tsound_;
    bool observing_ = false;
    float magnification_ = 1.0f;
};

// The switch names in the order of the outlets' switchBox.
inline constexpr const char* kMovieSwitchNames[AMMovieController::kSwitches] = {
    "setRateON",       "setSoundFrameSpeedControl", "setSoundControl", "setFrameControl",
    "setSpeedControl", "setOptionControl",          "setFrameChangeBS"};

// The interface "AMDrawerMovie" and the open windows' controllers.
void registerMovieWindowInterface();
std::vector<AMMovieController*> openMovieControllers();
// Closes every open movie window (tests start clean).
void closeAllMovieWindows();
