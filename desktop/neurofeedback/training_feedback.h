#pragma once
// What the training window feeds back: a sound per outcome (exceeds, in range, fails to
// exceed) from one of three sound sets, the flash and colour switches of the bar scene,
// and the speech windows of the three outcomes. The sounds belong to each training view
// (TrainingSounds); the switches, names and file set are process-wide
// (training_globals.h, window_state.h). Main thread.
#include <memory>
#include <string>

#include "desktop/neurofeedback/threshold_session.h"

namespace platform::media {
class Sound;
}

namespace neurofeedback {

// A training view's three sounds and the operations on them.
class TrainingSounds {
  public:
    TrainingSounds();
    ~TrainingSounds();
    TrainingSounds(const TrainingSounds&) = delete;
    TrainingSounds& operator=(const TrainingSounds&) = delete;

    // The object of the name-field notifications (the view).
    void setNotificationObject(const void* object) { object_ = object; }

    // The default set by name ("Tink", "Morse", "Sosumi"); setNewXSoundX = 0.
    void setAllSound();
    // The named alternative set ("Hero", "Blow", "Funk").
    void setNewSound();
    // The file set from the stored paths; setNewXSoundX = 1; the shown names become the
    // files' names and the name fields are told.
    void setNewXSound();
    void setNewSoundAndPutNameit();
    void setAllSoundAndPutNameit();
    // One kind's sound from a file chosen in an open panel; a cancelled choice silences
    // that kind until a set or a file is loaded again.
    void setload(Outcome kind);
    // Stops the kind's sound if it was started, then starts it when it is loaded and
    // switched on (so each outcome plays it from its beginning).
    void setplay(Outcome kind);
    void setplayExceedsSound() { setplay(Outcome::Exceeds); }
    void setplayInRangeSound() { setplay(Outcome::InRange); }
    void setplayFailsToExceedSound() { setplay(Outcome::FailsToExceed); }

    // The view's own record of a kind's file name (setExceedsSoundFileName: ..).
    void setSoundFileName(Outcome kind, std::string name);
    const std::string& soundFileName(Outcome kind) const;
    platform::media::Sound* sound(Outcome kind) const;

  private:
    void loadKind(int kind, std::shared_ptr<platform::media::Sound> sound);
    std::shared_ptr<platform::media::Sound> sounds_[kOutcomes];
    std::string fileNames_[kOutcomes];
    const void* object_ = nullptr;
};

// The sound switch of a kind (setonExceedsSound:, setInRangeSound:, setonFailstoexceedSound:).
void setSoundSwitch(Outcome kind, int on);
bool soundSwitch(Outcome kind);
// The name a kind's field shows.
const std::string& shownSoundName(Outcome kind);

// Colour settings of the bar scene: a slider's value counts only while its switch is on;
// otherwise the mark keeps its default (reward 100, low 20, bar 50).
void setColorrewardthreshold(float value);
void setColorlowthreshold(float value);
void setColorBar(float value);
void setonThresholdColor(int on);
void setonBarColor(int on);

// The speech window of a kind's check box: exceeds 2, in range 1, fails to exceed 0.
int speechWindowOf(Outcome kind);
// The check box changed to `value`: 1 opens the kind's speech window ("MainMenuSpeechBS2eeg"
// ..), 0 closes it by its title through the script runner. Returns the state the check box
// takes: the open flag, which stays 0 when the window does not load.
int setTextSpeech(Outcome kind, int value);

}  // namespace neurofeedback
