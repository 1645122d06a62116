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
        platform::TextField *displayHereploop = nullptr, *displayHereFPS = nullptr, *displayHereRate = nullptr;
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

    // [stored settings] Defaults for a player from the browser; the set-up's closing play.
    void setInitValue();
    void setNewValueA();

    // The 0.01 s tick; the brain-driven choice of the next sound runs here.
    void timerUpdate() {}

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
    float EyedeltaLSlider_value = 0, EyedeltaHSlider_value = 0, ThetaLSlider_value = 0, ThetaHSlider_value = 0,
          AlphaLSlider_value = 0, AlphaHSlider_value = 0, BetaLSlider_value = 0, BetaHSlider_value = 0;
    float VolumeSlider_value = 0, SpeedSlider_value = 0;
    int setSelectSoundNumberX = 0, setRerizEreriNumberX = 0, setSoundPFCNumberX = 0, setVolumeBrainNumberX = 0,
        setVolumePFCNumberX = 0, setTimeBrainNumberX = 0, setTimePFCNumberX = 0, setSpeedBrainNumberX = 0,
        setSpeedPFCNumberX = 0;
    // The window's title as the set-up made it; the folder its list comes from.
    std::string folderName;
    bool hasTimer() const { return timer_ != nullptr; }

  private:
    void fillPopups();
    void installEndOfSound();
    void disarmEndOfSound();
    void setPlayButton(bool playing);

    int slot_;
    bool windowPlayer_;
    bool counted_ = false;
    std::shared_ptr<bool> alive_;
    std::shared_ptr<platform::Timer> timer_;
};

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
inline constexpr auto kSoundEndFunctions = soundEndFunctionRows(std::make_integer_sequence<int, kSoundPlayerSlots>{});

// The thirty functions under their slots' names.
#define XELO_SOUND_END_NAMES(S, K)                                                               \
    inline constexpr auto AMSsaveObjectForCallback##S = &AMSsaveObjectForCallbackOf<K>;          \
    inline constexpr auto AMSCallBackProc##S = &AMSCallBackProcOf<K>;                            \
    inline constexpr auto AMSadjustPlayButtonForMyMovieControllerObject##S =                     \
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
