#pragma once
// The sound players: ten file players that can be open at once, one class told apart by
// its slot (sound_player_slots.h). A player reads and writes only its own entry of every
// per-slot array and only its own file list (desktop/document/sound_slots.h). The shared
// slot-0 player has no window; the program uses it for the family operations only.
// Main thread only.
#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "desktop/document/sound_slots.h"
#include "desktop/sound-players/sound_player_slots.h"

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
class Movie;
class MovieView;
}  // namespace media
}  // namespace platform

class AMSoundController;
// A slot's end-of-sound procedure (QuickTime's callback in the original).
using SoundEndProc = void (*)();

// The player's controls by their place in the control tables below.
namespace soundcontrol {
// The 21 check boxes: 13 switches, then the eight band boxes in rhythm-band order.
enum Switch : int {
    RateON,
    UseBSON,
    VolumeTimeSpeedControl,
    VolumeControl,
    TimeControl,
    SpeedControl,
    OptionControl,
    SWmethodBS,
    UseBSc,
    OnOffSWBS,
    UseFBS,
    SWBSOptionControl,
    FrameChangeBS,
    FrameEyeBS,
    FrameDeltaBS,
    FrameThetaBS,
    FrameAplhaBS,
    FrameSMRBS,
    FrameBetaMBS,
    FrameBetaBS,
    FrameGammaBS,
    kSwitches
};
// The 15 sliders: seven, then the eight band sliders in rhythm-band order.
enum Slider : int {
    RateSlider,
    VolumeSlider,
    TimeSlider,
    SpeedSlider,
    UseBSSlider,
    OnOffSWBSSlider,
    UseFBSSlider,
    EyedeltaLSlider,
    EyedeltaHSlider,
    ThetaLSlider,
    ThetaHSlider,
    AlphaLSlider,
    AlphaHSlider,
    BetaLSlider,
    BetaHSlider,
    kSliders
};
// The nine pop-ups.
enum Popup : int {
    SelectSound,
    RerizEreri,
    SoundPFC,
    VolumeBrain,
    VolumePFC,
    TimeBrain,
    TimePFC,
    SpeedBrain,
    SpeedPFC,
    kPopups
};
constexpr int kBands = 8;
constexpr int kFirstBandBox = FrameEyeBS;
constexpr int kFirstBandSlider = EyedeltaLSlider;
}  // namespace soundcontrol

class AMSoundController {
  public:
    // Construction: the three empty lists, the quit observer and, for a window's player,
    // the 0.01 s timer.
    explicit AMSoundController(int slot = 0, bool windowPlayer = false);
    // Destruction: the open-window count, the observers, the end notice (before the
    // movie), the timer.
    virtual ~AMSoundController();
    AMSoundController(const AMSoundController&) = delete;
    AMSoundController& operator=(const AMSoundController&) = delete;

    // The shared slot-0 player, made on first use and kept for the life of the process.
    static AMSoundController& sharedAMSoundController();

    int slot() const { return slot_; }
    const SoundPlayerSlot& slotRow() const { return kSoundPlayerSlotTable[slot_]; }
    // This player's entry of a per-slot array, and its file list.
    template <class T>
    T& entry(T (&array)[kSoundSlotEntries]) const {
        return array[slot_];
    }
    std::string* paths() const { return slotRow().paths; }

    // The family reset: every reset array's eleven entries to their start values, every
    // entry of the ten file lists to one space. The block counters, openSound and the
    // arrays kept for the settings group only are left alone. Acts on process-wide values
    // only, so any player may run it.
    void initSoundNSStr();
    // The next player the media browser opens is slot 0's; open players stay as they are.
    void ResetSoundBankIndex();

    // A new string holding the whole text (the document's copy; null gives "").
    static std::string outputCFStringFromC(const char* text);
    // The number as "%d".
    static std::string outputCFStringFromInt(int value);

    // Outlets the player's interface connects.
    struct Outlets {
        platform::Window* movieWindow = nullptr;
        platform::media::MovieView* movieViewObject = nullptr;
        platform::TableView *soundName = nullptr, *movieTrackMediaTypes = nullptr;
        platform::PopUpButton *SelectSound = nullptr, *RerizEreri = nullptr, *SoundPFC = nullptr,
                              *VolumeBrain = nullptr, *VolumePFC = nullptr, *TimeBrain = nullptr,
                              *TimePFC = nullptr, *SpeedBrain = nullptr, *SpeedPFC = nullptr;
        platform::MenuItem* menuItem_New = nullptr;
        platform::Button* playButton = nullptr;
        platform::Matrix* setPlaymodeMatrix = nullptr;
        platform::Window* moviePropertiesWindow = nullptr;
        platform::TextField *autoPlayEnabled = nullptr, *trackCount = nullptr, *movieTimeScale = nullptr,
                            *movieDuration = nullptr, *movieFrame = nullptr;
        platform::TextField *displayHereploop = nullptr, *displayHereFPS = nullptr,
                            *displayHereRate = nullptr;
        platform::TextField* displayHeresoundName = nullptr;
        // The check boxes and sliders in the order of the control tables (setRateON ..
        // setFrameGammaBS, setRateSlider .. setBetaHSlider).
        platform::Button* switchBox[soundcontrol::kSwitches] = {};
        platform::Slider* slider[soundcontrol::kSliders] = {};
    } outlet;

    // [window] The set-up once the interface connected the outlets, in its nineteen steps.
    void awakeFromNib();
    void showTheWindow(platform::Window* window);
    void newWindow(platform::Control* sender);
    // The window is closing: the timer stops and the movie with it; the interface frees
    // the player afterwards.
    void windowWillClose();
    void applicationWillTerminate();
    bool applicationShouldTerminateAfterLastWindowClosed() const { return true; }

    // [list] The file names are the rows of every table the player serves; none is editable.
    int numberOfRowsInTableView() const { return static_cast<int>(soundNameArray2.size()); }
    std::string tableView_objectValueForTableColumn(int row) const;
    void tableViewSelectionDidChange(int selectedRow);
    // A click on a list's column header: the table's selected column is kept and traced.
    void tableViewDidClickTableColumn(int selectedColumn);
    // Opens row r of the list, or the file in outCHAR when the browser last opened a
    // single file. Starts nothing.
    void movieOpenX(int row);
    // Opens selectedRowX (a row past the list: its last row) and starts it.
    void MovieSoundSelectOpen();
    void buildTrackMediaTypesArray(platform::media::Movie* movie);
    void buildsoundNameArray(platform::media::Movie*) {}
    void setSoundPlayQ() { playX(); }
    void setSoundStopQ() { stopX(); }
    // The text into a buffer of `size` bytes with its zero; a text that does not fit (or
    // none) leaves the empty text and gives false.
    static bool NSStringToCX(const std::string* text, char* buffer, size_t size);

    // [transport]
    void play(platform::Control* sender);
    void stop(platform::Control* sender);
    void goToBeginning(platform::Control* sender);
    void goToEnd(platform::Control* sender);
    void stepBack(platform::Control* sender);
    void stepForward(platform::Control* sender);
    void movieProperties(platform::Control* sender);
    void playX();
    void stopX();
    void resetPlayButtonForMovieStopState(platform::Control* sender);
    void saveCurrentMoviePlayingState();
    void restoreMoviePlayingState(platform::Control* sender);
    void setupMoviePlayingCompleteCallback(platform::media::Movie* movie, SoundEndProc proc);
    void restoreMoviePlayCompleteCallBack();
    void setMoviePropertyWindowControlValues(platform::media::Movie* movie);
    void playTsound();
    platform::TextField* ploopField() const { return textploopField(); }
    platform::TextField* textploopField() const { return outlet.displayHereploop; }
    platform::TextField* FPSField() const { return textFPSField(); }
    platform::TextField* textFPSField() const { return outlet.displayHereFPS; }
    platform::TextField* RateField() const { return textRateField(); }
    platform::TextField* textRateField() const { return outlet.displayHereRate; }

    // [play mode]
    void PlaymodeMatrix(platform::Control* sender);
    void setPlaymodeMatrix(int tag);

    // [stored settings] Defaults for a player from the browser, or the slot's stored
    // values for a player the document reopens; the set-up's closing play.
    void setInitValue();
    void setNewValue();
    void setNewValueA();

    // [brain] The 0.01 s tick: the choice of the next sound, then the brain-driven rate,
    // then the brain-driven volume. The timer runs only while one of them can act (a
    // choice rule, the speed or the volume switch on), so an idle player costs nothing.
    void timerUpdate();
    void MovieSoundSelect();
    void MovieSoundBSrhythmControl();
    void setBSrhythmStateAllOff();
    void MovieSpeedControl();
    void MovieSoundVolumeControl();
    // Whether the tick has anything to do; the timer follows it.
    bool driven() const;
    // Rows per block (a block count below 1 counts as 1) and the current block's first row.
    int rowsPerBlock() const;
    int blockBase() const;

    // [switches] A setter puts the value into its box (the rate switch's excepted) and its
    // mirror and runs its further steps; an action reads its box, runs the setter and
    // then, for the stored switches, writes the slot's entry.
    void setSwitch(int index, int value);
    void switchAction(int index, platform::Control* sender);
    int& switchMirror(int index);
    // [sliders] A setter writes its mirror (the rate slider writes the speed offset) and
    // acts; an action runs the setter, then the stored sliders write the slot's entry.
    void setSliderValue(int index, float value);
    void sliderAction(int index, platform::Control* sender);
    float& sliderMirror(int index);
    // [pop-ups] A setter sets its number and selects the item (none for an index outside
    // the items); an action runs the setter, writes the slot's entry and keeps the title.
    void setPopupNumber(int index, int value);
    void popupAction(int index);
    int& popupNumber(int index);
    std::string& popupTitle(int index);
    platform::PopUpButton* popupOutlet(int index) const;

#define XELO_SOUND_SWITCH(name)                                                        \
    void name(platform::Control* sender) { switchAction(soundcontrol::name, sender); } \
    void set##name(int value) { setSwitch(soundcontrol::name, value); }
    XELO_SOUND_SWITCH(RateON)
    XELO_SOUND_SWITCH(UseBSON)
    XELO_SOUND_SWITCH(VolumeTimeSpeedControl)
    XELO_SOUND_SWITCH(VolumeControl)
    XELO_SOUND_SWITCH(TimeControl)
    XELO_SOUND_SWITCH(SpeedControl)
    XELO_SOUND_SWITCH(OptionControl)
    XELO_SOUND_SWITCH(SWmethodBS)
    XELO_SOUND_SWITCH(UseBSc)
    XELO_SOUND_SWITCH(OnOffSWBS)
    XELO_SOUND_SWITCH(UseFBS)
    XELO_SOUND_SWITCH(SWBSOptionControl)
    XELO_SOUND_SWITCH(FrameChangeBS)
    XELO_SOUND_SWITCH(FrameEyeBS)
    XELO_SOUND_SWITCH(FrameDeltaBS)
    XELO_SOUND_SWITCH(FrameThetaBS)
    XELO_SOUND_SWITCH(FrameAplhaBS)
    XELO_SOUND_SWITCH(FrameSMRBS)
    XELO_SOUND_SWITCH(FrameBetaMBS)
    XELO_SOUND_SWITCH(FrameBetaBS)
    XELO_SOUND_SWITCH(FrameGammaBS)
#undef XELO_SOUND_SWITCH
#define XELO_SOUND_SLIDER(name)                                                        \
    void name(platform::Control* sender) { sliderAction(soundcontrol::name, sender); } \
    void set##name(float value) { setSliderValue(soundcontrol::name, value); }
    XELO_SOUND_SLIDER(RateSlider)
    XELO_SOUND_SLIDER(VolumeSlider)
    XELO_SOUND_SLIDER(TimeSlider)
    XELO_SOUND_SLIDER(SpeedSlider)
    XELO_SOUND_SLIDER(UseBSSlider)
    XELO_SOUND_SLIDER(OnOffSWBSSlider)
    XELO_SOUND_SLIDER(UseFBSSlider)
    XELO_SOUND_SLIDER(EyedeltaLSlider)
    XELO_SOUND_SLIDER(EyedeltaHSlider)
    XELO_SOUND_SLIDER(ThetaLSlider)
    XELO_SOUND_SLIDER(ThetaHSlider)
    XELO_SOUND_SLIDER(AlphaLSlider)
    XELO_SOUND_SLIDER(AlphaHSlider)
    XELO_SOUND_SLIDER(BetaLSlider)
    XELO_SOUND_SLIDER(BetaHSlider)
#undef XELO_SOUND_SLIDER
#define XELO_SOUND_POPUP(action, name)                                   \
    void action(platform::Control*) { popupAction(soundcontrol::name); } \
    void set##name##Number(int value) { setPopupNumber(soundcontrol::name, value); }
    XELO_SOUND_POPUP(selectSelectSound, SelectSound)
    XELO_SOUND_POPUP(selectRerizEreri, RerizEreri)
    XELO_SOUND_POPUP(selectSoundPFC, SoundPFC)
    XELO_SOUND_POPUP(selectVolumeBrain, VolumeBrain)
    XELO_SOUND_POPUP(selectVolumePFC, VolumePFC)
    XELO_SOUND_POPUP(selectTimeBain, TimeBrain)
    XELO_SOUND_POPUP(selectTimePFC, TimePFC)
    XELO_SOUND_POPUP(selectSpeedBrain, SpeedBrain)
    XELO_SOUND_POPUP(selectSpeedPFC, SpeedPFC)
#undef XELO_SOUND_POPUP

    // State (the names the rest of the player and tests read).
    std::vector<std::string> movieTrackMediaTypesArray, soundNameArray, soundNameArray2;
    int RowsCountX = 0;
    std::string fileName;
    std::shared_ptr<platform::media::Movie> gMovie;
    SoundEndProc gMoviePlayingCompleteCallBack = nullptr;
    int selectedRowX = 0, selectedColumnX = 0;
    platform::Control* senderX = nullptr;
    bool gIsMoviePlaying = false;
    float gMoviePlaybackRate = 1.0f;
    int movieStop = 0;
    int PlaymodeX = 0;
    float EyedeltaLSlider_value = 0, EyedeltaHSlider_value = 0, ThetaLSlider_value = 0,
          ThetaHSlider_value = 0, AlphaLSlider_value = 0, AlphaHSlider_value = 0, BetaLSlider_value = 0,
          BetaHSlider_value = 0;
    float VolumeSlider_value = 0, TimeSlider_value = 0, SpeedSlider_value = 0, UseBSSlider_value = 0,
          OnOffSWBSSlider_value = 0, UseFBSSlider_value = 0;
    int setSelectSoundNumberX = 0, setRerizEreriNumberX = 0, setSoundPFCNumberX = 0,
        setVolumeBrainNumberX = 0, setVolumePFCNumberX = 0, setTimeBrainNumberX = 0, setTimePFCNumberX = 0,
        setSpeedBrainNumberX = 0, setSpeedPFCNumberX = 0;
    std::string setSelectSoundstr, setRerizEreristr, setSoundPFCstr, setVolumeBrainstr, setVolumePFCstr,
        setTimeBrainstr, setTimePFCstr, setSpeedBrainstr, setSpeedPFCstr;
    // The switches' mirrors (PlaymodeX above is the matrix's).
    int RateONX = 0, UseBSONX = 0, VolumeTimeSpeedControlX = 0, SoundControlX = 0, FrameControlX = 0,
        SpeedControlX = 0, OptionControlX = 0, SWmethodBSX = 0, UseBScX = 0, OnOffSWBSX = 0, UseFBSX = 0,
        SWBSOptionControlX = 0, FrameChangeBSX = 0, FrameEyeBSX = 0, FrameDeltaBSX = 0, FrameThetaBSX = 0,
        FrameAplhaBSX = 0, FrameSMRBSX = 0, FrameBetaMBSX = 0, FrameBetaBSX = 0, FrameGammaBSX = 0;
    // The rhythm band of the last brain-rhythm choice.
    int BSpeakFrequencyZ = 0;
    // The window's title as the set-up made it; the folder its list comes from.
    std::string folderName;
    bool hasTimer() const { return timer_ != nullptr; }

  private:
    // Starts or stops the timer as driven() says; a closing player keeps none.
    void updateTimer();
    void showSoundName();
    void fillPopups();
    void installEndOfSound();
    void disarmEndOfSound();
    void setPlayButton(bool playing);

    int slot_;
    bool windowPlayer_;
    bool counted_ = false;
    bool closing_ = false;
    std::string shownName_;
    std::shared_ptr<bool> alive_;
    std::shared_ptr<platform::Timer> timer_;
};

// The control tables: what each check box, slider and pop-up stores and does beyond its
// box and mirror. The names are the outlet's, the action's and the setter's; the per-slot
// array is the one the action writes at the player's slot (none: nothing is stored).
namespace soundcontrol {
enum class SwitchStep {
    none,
    rateOffResets,      // off: rate, rate slider and read-out back to 1.0; the box is not set
    rhythmForcesOnce,   // on: play once, selection mode "By Mouse click"
    masterOffCascades,  // off: speed control off, then volume control off
    onTicksMaster,      // on: the master on
    speedCascades,      // on: the master on; off: rate and read-out back to 1.0
    band,               // all band boxes off first; the action then opens the band's row
};
struct SwitchRow {
    const char* outlet;
    const char* action;
    const char* setter;
    int AMSoundController::*mirror;
    int (*perSlot)[kSoundSlotEntries];
    SwitchStep step;
    const char* title;  // the box's title in the window
};
inline constexpr SwitchRow kSwitchTable[] = {
    {"setRateON", "RateON:", "setRateON:", &AMSoundController::RateONX, nullptr, SwitchStep::rateOffResets,
     "Rate on"},
    {"setUseBSON", "UseBSON:", "setUseBSON:", &AMSoundController::UseBSONX, &UseBSONA,
     SwitchStep::rhythmForcesOnce, "Brain rhythm"},
    {"setVolumeTimeSpeedControl", "VolumeTimeSpeedControl:", "setVolumeTimeSpeedControl:",
     &AMSoundController::VolumeTimeSpeedControlX, nullptr, SwitchStep::masterOffCascades, "Brain control"},
    {"setVolumeControl", "VolumeControl:", "setVolumeControl:", &AMSoundController::SoundControlX,
     &SoundControlA, SwitchStep::onTicksMaster, "Volume"},
    {"setTimeControl", "TimeControl:", "setTimeControl:", &AMSoundController::FrameControlX, nullptr,
     SwitchStep::none, "Time"},
    {"setSpeedControl", "SpeedControl:", "setSpeedControl:", &AMSoundController::SpeedControlX,
     &SpeedControlA, SwitchStep::speedCascades, "Speed"},
    {"setOptionControl", "OptionControl:", "setOptionControl:", &AMSoundController::OptionControlX, nullptr,
     SwitchStep::none, "Option"},
    {"setSWmethodBS", "SWmethodBS:", "setSWmethodBS:", &AMSoundController::SWmethodBSX, nullptr,
     SwitchStep::none, "SW method"},
    {"setUseBSc", "UseBSc:", "setUseBSc:", &AMSoundController::UseBScX, nullptr, SwitchStep::none, "Use BSc"},
    {"setOnOffSWBS", "OnOffSWBS:", "setOnOffSWBS:", &AMSoundController::OnOffSWBSX, nullptr, SwitchStep::none,
     "On/Off SW"},
    {"setUseFBS", "UseFBS:", "setUseFBS:", &AMSoundController::UseFBSX, nullptr, SwitchStep::none, "Use FBS"},
    {"setSWBSOptionControl", "SWBSOptionControl:", "setSWBSOptionControl:",
     &AMSoundController::SWBSOptionControlX, nullptr, SwitchStep::none, "SW option"},
    {"setFrameChangeBS", "FrameChangeBS:", "setFrameChangeBS:", &AMSoundController::FrameChangeBSX, nullptr,
     SwitchStep::none, "Change"},
    {"setFrameEyeBS", "FrameEyeBS:", "setFrameEyeBS:", &AMSoundController::FrameEyeBSX, nullptr,
     SwitchStep::band, "Eye"},
    {"setFrameDeltaBS", "FrameDeltaBS:", "setFrameDeltaBS:", &AMSoundController::FrameDeltaBSX, nullptr,
     SwitchStep::band, "Delta"},
    {"setFrameThetaBS", "FrameThetaBS:", "setFrameThetaBS:", &AMSoundController::FrameThetaBSX, nullptr,
     SwitchStep::band, "Theta"},
    {"setFrameAplhaBS", "FrameAplhaBS:", "setFrameAplhaBS:", &AMSoundController::FrameAplhaBSX, nullptr,
     SwitchStep::band, "Alpha"},
    {"setFrameSMRBS", "FrameSMRBS:", "setFrameSMRBS:", &AMSoundController::FrameSMRBSX, nullptr,
     SwitchStep::band, "SMR"},
    {"setFrameBetaMBS", "FrameBetaMBS:", "setFrameBetaMBS:", &AMSoundController::FrameBetaMBSX, nullptr,
     SwitchStep::band, "Beta M"},
    {"setFrameBetaBS", "FrameBetaBS:", "setFrameBetaBS:", &AMSoundController::FrameBetaBSX, nullptr,
     SwitchStep::band, "Beta"},
    {"setFrameGammaBS", "FrameGammaBS:", "setFrameGammaBS:", &AMSoundController::FrameGammaBSX, nullptr,
     SwitchStep::band, "Gamma"},
};
static_assert(std::size(kSwitchTable) == kSwitches);

enum class SliderStep {
    rate,        // writes the speed offset; plays at it at once while the rate switch is on
    shown,       // the slider shows the value
    time,        // shown, and the current sound moves to that time
    recordOnly,  // the mirror only
    band,        // shown, and the band's row of the current block opens and starts
};
struct SliderRow {
    const char* outlet;
    const char* action;
    const char* setter;
    float AMSoundController::*mirror;
    float (*perSlot)[kSoundSlotEntries];
    SliderStep step;
    const char* title;
};
inline constexpr SliderRow kSliderTable[] = {
    {"setRateSlider", "RateSlider:", "setRateSlider:", &AMSoundController::SpeedSlider_value, nullptr,
     SliderStep::rate, "Rate"},
    {"setVolumeSlider", "VolumeSlider:", "setVolumeSlider:", &AMSoundController::VolumeSlider_value,
     &VolumeSlider_valueA, SliderStep::shown, "Volume"},
    {"setTimeSlider", "TimeSlider:", "setTimeSlider:", &AMSoundController::TimeSlider_value, nullptr,
     SliderStep::time, "Time"},
    {"setSpeedSlider", "SpeedSlider:", "setSpeedSlider:", &AMSoundController::SpeedSlider_value,
     &SpeedSlider_valueA, SliderStep::shown, "Speed"},
    {"setUseBSSlider", "UseBSSlider:", "setUseBSSlider:", &AMSoundController::UseBSSlider_value, nullptr,
     SliderStep::recordOnly, "Use BS"},
    {"setOnOffSWBSSlider", "OnOffSWBSSlider:", "setOnOffSWBSSlider:",
     &AMSoundController::OnOffSWBSSlider_value, nullptr, SliderStep::recordOnly, "On/Off"},
    {"setUseFBSSlider", "UseFBSSlider:", "setUseFBSSlider:", &AMSoundController::UseFBSSlider_value, nullptr,
     SliderStep::recordOnly, "Use FBS"},
    {"setEyedeltaLSlider", "EyedeltaLSlider:", "setEyedeltaLSlider:",
     &AMSoundController::EyedeltaLSlider_value, &EyedeltaLSlider_valueA, SliderStep::band, "Eye"},
    {"setEyedeltaHSlider", "EyedeltaHSlider:", "setEyedeltaHSlider:",
     &AMSoundController::EyedeltaHSlider_value, &EyedeltaHSlider_valueA, SliderStep::band, "Delta"},
    {"setThetaLSlider", "ThetaLSlider:", "setThetaLSlider:", &AMSoundController::ThetaLSlider_value,
     &ThetaLSlider_valueA, SliderStep::band, "Theta"},
    {"setThetaHSlider", "ThetaHSlider:", "setThetaHSlider:", &AMSoundController::ThetaHSlider_value,
     &ThetaHSlider_valueA, SliderStep::band, "Alpha"},
    {"setAlphaLSlider", "AlphaLSlider:", "setAlphaLSlider:", &AMSoundController::AlphaLSlider_value,
     &AlphaLSlider_valueA, SliderStep::band, "SMR"},
    {"setAlphaHSlider", "AlphaHSlider:", "setAlphaHSlider:", &AMSoundController::AlphaHSlider_value,
     &AlphaHSlider_valueA, SliderStep::band, "Beta M"},
    {"setBetaLSlider", "BetaLSlider:", "setBetaLSlider:", &AMSoundController::BetaLSlider_value,
     &BetaLSlider_valueA, SliderStep::band, "Beta"},
    {"setBetaHSlider", "BetaHSlider:", "setBetaHSlider:", &AMSoundController::BetaHSlider_value,
     &BetaHSlider_valueA, SliderStep::band, "Gamma"},
};
static_assert(std::size(kSliderTable) == kSliders);

struct PopupRow {
    const char* outlet;
    const char* action;
    const char* setter;
    platform::PopUpButton* AMSoundController::Outlets::*popup;
    int AMSoundController::*number;
    std::string AMSoundController::*title;
    int (*perSlot)[kSoundSlotEntries];
};
inline constexpr PopupRow kPopupTable[] = {
    {"SelectSound", "selectSelectSound:", "setSelectSoundNumber:", &AMSoundController::Outlets::SelectSound,
     &AMSoundController::setSelectSoundNumberX, &AMSoundController::setSelectSoundstr,
     &setSelectSoundNumberA},
    {"RerizEreri", "selectRerizEreri:", "setRerizEreriNumber:", &AMSoundController::Outlets::RerizEreri,
     &AMSoundController::setRerizEreriNumberX, &AMSoundController::setRerizEreristr, &setRerizEreriNumberA},
    {"SoundPFC", "selectSoundPFC:", "setSoundPFCNumber:", &AMSoundController::Outlets::SoundPFC,
     &AMSoundController::setSoundPFCNumberX, &AMSoundController::setSoundPFCstr, &setSoundPFCNumberA},
    {"VolumeBrain", "selectVolumeBrain:", "setVolumeBrainNumber:", &AMSoundController::Outlets::VolumeBrain,
     &AMSoundController::setVolumeBrainNumberX, &AMSoundController::setVolumeBrainstr,
     &setVolumeBrainNumberA},
    {"VolumePFC", "selectVolumePFC:", "setVolumePFCNumber:", &AMSoundController::Outlets::VolumePFC,
     &AMSoundController::setVolumePFCNumberX, &AMSoundController::setVolumePFCstr, &setVolumePFCNumberA},
    {"TimeBrain", "selectTimeBain:", "setTimeBrainNumber:", &AMSoundController::Outlets::TimeBrain,
     &AMSoundController::setTimeBrainNumberX, &AMSoundController::setTimeBrainstr, &setTimeBrainNumberA},
    {"TimePFC", "selectTimePFC:", "setTimePFCNumber:", &AMSoundController::Outlets::TimePFC,
     &AMSoundController::setTimePFCNumberX, &AMSoundController::setTimePFCstr, &setTimePFCNumberA},
    {"SpeedBrain", "selectSpeedBrain:", "setSpeedBrainNumber:", &AMSoundController::Outlets::SpeedBrain,
     &AMSoundController::setSpeedBrainNumberX, &AMSoundController::setSpeedBrainstr, &setSpeedBrainNumberA},
    {"SpeedPFC", "selectSpeedPFC:", "setSpeedPFCNumber:", &AMSoundController::Outlets::SpeedPFC,
     &AMSoundController::setSpeedPFCNumberX, &AMSoundController::setSpeedPFCstr, &setSpeedPFCNumberA},
};
static_assert(std::size(kPopupTable) == kPopups);
}  // namespace soundcontrol

// [end of sound] One holder a slot: the player the slot's end-of-sound procedure
// addresses. Only a live player stands in it: a player leaving clears the holders that
// name it.
extern AMSoundController* gMySoundControllerObject[kSoundPlayerSlots];
template <int Slot>
void AMSsaveObjectForCallbackOf(AMSoundController* player) {
    gMySoundControllerObject[Slot] = player;
}
template <int Slot>
void AMSadjustPlayButtonForMyMovieControllerObjectOf() {
    if (AMSoundController* p = gMySoundControllerObject[Slot]) p->resetPlayButtonForMovieStopState(nullptr);
}
template <int Slot>
void AMSCallBackProcOf() {
    AMSadjustPlayButtonForMyMovieControllerObjectOf<Slot>();
    if (AMSoundController* p = gMySoundControllerObject[Slot]) p->restoreMoviePlayCompleteCallBack();
}
struct SoundEndFunctions {
    void (*save)(AMSoundController*);
    SoundEndProc callBack;
    void (*adjustPlayButton)();
};
template <int... Slot>
constexpr auto soundEndFunctionRows(std::integer_sequence<int, Slot...>) {
    return std::array<SoundEndFunctions, sizeof...(Slot)>{
        SoundEndFunctions{&AMSsaveObjectForCallbackOf<Slot>, &AMSCallBackProcOf<Slot>,
                          &AMSadjustPlayButtonForMyMovieControllerObjectOf<Slot>}...};
}
inline constexpr auto kSoundEndFunctions =
    soundEndFunctionRows(std::make_integer_sequence<int, kSoundPlayerSlots>{});

// The thirty functions under their slots' names.
#define XELO_SOUND_END_NAMES(S, K)                                                      \
    inline constexpr auto AMSsaveObjectForCallback##S = &AMSsaveObjectForCallbackOf<K>; \
    inline constexpr auto AMSCallBackProc##S = &AMSCallBackProcOf<K>;                   \
    inline constexpr auto AMSadjustPlayButtonForMyMovieControllerObject##S =            \
        &AMSadjustPlayButtonForMyMovieControllerObjectOf<K>;
XELO_SOUND_END_NAMES(, 0)
XELO_SOUND_END_NAMES(A, 1)
XELO_SOUND_END_NAMES(B, 2)
XELO_SOUND_END_NAMES(C, 3)
XELO_SOUND_END_NAMES(D, 4)
XELO_SOUND_END_NAMES(E, 5)
XELO_SOUND_END_NAMES(F, 6)
XELO_SOUND_END_NAMES(G, 7)
XELO_SOUND_END_NAMES(H, 8)
XELO_SOUND_END_NAMES(I, 9)
#undef XELO_SOUND_END_NAMES

// The players of slots 1..9 under their own names: the same player with its slot fixed,
// each class with its own shared instance.
template <int Slot>
class AMSoundControllerOfSlot : public AMSoundController {
    static_assert(Slot > 0 && Slot < kSoundPlayerSlots);

  public:
    explicit AMSoundControllerOfSlot(bool windowPlayer = false) : AMSoundController(Slot, windowPlayer) {}
    static AMSoundControllerOfSlot& shared() {
        static AMSoundControllerOfSlot player;
        return player;
    }
};
using AMSoundControllerA = AMSoundControllerOfSlot<1>;
using AMSoundControllerB = AMSoundControllerOfSlot<2>;
using AMSoundControllerC = AMSoundControllerOfSlot<3>;
using AMSoundControllerD = AMSoundControllerOfSlot<4>;
using AMSoundControllerE = AMSoundControllerOfSlot<5>;
using AMSoundControllerF = AMSoundControllerOfSlot<6>;
using AMSoundControllerG = AMSoundControllerOfSlot<7>;
using AMSoundControllerH = AMSoundControllerOfSlot<8>;
using AMSoundControllerI = AMSoundControllerOfSlot<9>;
inline AMSoundControllerA& sharedAMSoundControllerA() { return AMSoundControllerA::shared(); }
inline AMSoundControllerB& sharedAMSoundControllerB() { return AMSoundControllerB::shared(); }
inline AMSoundControllerC& sharedAMSoundControllerC() { return AMSoundControllerC::shared(); }
inline AMSoundControllerD& sharedAMSoundControllerD() { return AMSoundControllerD::shared(); }
inline AMSoundControllerE& sharedAMSoundControllerE() { return AMSoundControllerE::shared(); }
inline AMSoundControllerF& sharedAMSoundControllerF() { return AMSoundControllerF::shared(); }
inline AMSoundControllerG& sharedAMSoundControllerG() { return AMSoundControllerG::shared(); }
inline AMSoundControllerH& sharedAMSoundControllerH() { return AMSoundControllerH::shared(); }
inline AMSoundControllerI& sharedAMSoundControllerI() { return AMSoundControllerI::shared(); }

// The ten interfaces "AMDrawerSound" .. "AMDrawerSoundI": each load makes a player window
// of its slot, its properties panel, its left drawer and its drawer controller.
void registerSoundPlayerInterfaces();
std::vector<AMSoundController*> openSoundPlayers();
// Closes every open player window (tests start clean).
void closeAllSoundPlayers();

// Fills the document's hook: a write of "Xelo4Sound" before the family had a state in this
// run resets it through the shared player first.
void installSoundPlayers();
