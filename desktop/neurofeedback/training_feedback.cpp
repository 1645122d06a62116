#include "desktop/neurofeedback/training_feedback.h"

#include <filesystem>

#include "desktop/document/window_state.h"
#include "desktop/neurofeedback/training_globals.h"
#include "desktop/speech/globals.h"
#include "platform/appkit/alert.h"
#include "platform/appkit/interface.h"
#include "platform/foundation/log.h"
#include "platform/foundation/notification.h"
#include "platform/media/sound.h"
#include "platform/paths/paths.h"
#include "platform/script/applescript.h"

namespace neurofeedback {

using platform::media::Sound;

namespace {

// One outcome's sound settings.
struct SoundKind {
    unsigned char* on;
    bool* loaded;
    bool* playing;
    std::string* filePath;        // of the file set
    std::string* shownName;       // of its name field
    const char* defaultName;      // of the default set
    const char* alternativeName;  // of the named alternative set
    std::string* defaultSetPath;  // names the default set when it is loaded with names
    std::string* defaultSetName;
};

const SoundKind kKinds[kOutcomes] = {
    {&onExceedsSoundX, &loadedExceedsSound, &playingExceedsSound, &ExceedsXSoundFileName,
     &stringValueloadExceedsSound, "Tink", "Hero", &ExceedsXXSoundFileName, &stringValueAllExceedsSound},
    {&onInRangeSoundX, &loadedInRangeSound, &playingInRangeSound, &InRangeXSoundFileName,
     &stringValueloadInRangeSound, "Morse", "Blow", &InRangeXXSoundFileName, &stringValueAllInRangeSound},
    {&onFailstoexceedSoundX, &loadedFailsToExceedSound, &playingFailsToExceedSound,
     &FailsToExceedXSoundFileName, &stringValueloadFailsToExceedSound, "Sosumi", "Funk",
     &FailsToExceedXXSoundFileName, &stringValueAllFailsToExceedSound},
};

const SoundKind& kindOf(Outcome kind) { return kKinds[static_cast<int>(kind)]; }

std::string lastComponent(const std::string& path) { return std::filesystem::path(path).filename().string(); }

}  // namespace

TrainingSounds::TrainingSounds() = default;
TrainingSounds::~TrainingSounds() = default;

void TrainingSounds::loadKind(int kind, std::shared_ptr<Sound> sound) {
    if (sounds_[kind]) sounds_[kind]->stop();
    sounds_[kind] = std::move(sound);
    *kKinds[kind].loaded = true;
    *kKinds[kind].playing = false;
}

void TrainingSounds::setAllSound() {
    platform::logText("set Default Sound\n");
    setNewXSoundX = 0;
    for (int k = 0; k < kOutcomes; ++k) loadKind(k, Sound::named(kKinds[k].defaultName));
}

void TrainingSounds::setNewSound() {
    platform::logText("setNewSound\n");
    for (int k = 0; k < kOutcomes; ++k) loadKind(k, Sound::named(kKinds[k].alternativeName));
}

void TrainingSounds::setNewXSound() {
    platform::logText("setNewXSound\n");
    setNewXSoundX = 1;
    for (int k = 0; k < kOutcomes; ++k) {
        loadKind(k, Sound::fromFile(*kKinds[k].filePath, true));
        *kKinds[k].shownName = lastComponent(*kKinds[k].filePath);
    }
    platform::NotificationCenter::defaultCenter().post("didchangeSoundFieldNoteNotification", object_);
}

void TrainingSounds::setNewSoundAndPutNameit() {
    setNewXSound();
    for (const SoundKind& k : kKinds) *k.shownName = lastComponent(*k.filePath);
    platform::logf("setNewSoundAndPutNameit: %s.\n", ExceedsXSoundFileName.c_str());
    platform::NotificationCenter::defaultCenter().post("didchangeSoundFieldNoteNotification", object_);
}

void TrainingSounds::setAllSoundAndPutNameit() {
    setAllSound();
    setNewSound();
    for (const SoundKind& k : kKinds) *k.defaultSetName = lastComponent(*k.defaultSetPath);
    platform::NotificationCenter::defaultCenter().post("didchangeAllSoundFieldNoteNotification", object_);
}

void TrainingSounds::setload(Outcome kind) {
    const SoundKind& k = kindOf(kind);
    platform::OpenPanel panel;
    panel.setAllowsMultipleSelection(false);
    if (panel.runModalForDirectory(platform::paths::homeFolder().string(), "", Sound::readableTypes()) !=
            platform::NSOKButton ||
        panel.filenames().empty()) {
        *k.loaded = false;
        return;
    }
    *k.filePath = panel.filenames().front();
    platform::logf("Open Panel Returned: %s.\n", k.filePath->c_str());
    loadKind(static_cast<int>(kind), Sound::fromFile(*k.filePath, true));
    *k.shownName = lastComponent(*k.filePath);
    platform::NotificationCenter::defaultCenter().post("didchangeSoundFieldNoteNotification", object_);
}

void TrainingSounds::setplay(Outcome kind) {
    const SoundKind& k = kindOf(kind);
    Sound* sound = sounds_[static_cast<int>(kind)].get();
    if (*k.playing) {
        if (sound) sound->stop();
        *k.playing = false;
    }
    if (*k.loaded && *k.on && sound) sound->play();
    *k.playing = true;
}

void TrainingSounds::setSoundFileName(Outcome kind, std::string name) {
    fileNames_[static_cast<int>(kind)] = std::move(name);
}
const std::string& TrainingSounds::soundFileName(Outcome kind) const {
    return fileNames_[static_cast<int>(kind)];
}
Sound* TrainingSounds::sound(Outcome kind) const { return sounds_[static_cast<int>(kind)].get(); }

void setSoundSwitch(Outcome kind, int on) { *kindOf(kind).on = on != 0; }
bool soundSwitch(Outcome kind) { return *kindOf(kind).on != 0; }
const std::string& shownSoundName(Outcome kind) { return *kindOf(kind).shownName; }

void setColorrewardthreshold(float value) {
    Colorrewardthreshold_value = onThresholdColorX == 1 ? value : 100;
}
void setColorlowthreshold(float value) { Colorlowthreshold_value = onThresholdColorX == 1 ? value : 20; }
void setColorBar(float value) { ColorBar_value = onBarColorX == 1 ? value : 50; }

void setonThresholdColor(int on) {
    onThresholdColorX = on;
    setColorrewardthreshold(Colorrewardthreshold_value);
    setColorlowthreshold(Colorlowthreshold_value);
}

void setonBarColor(int on) {
    onBarColorX = on;
    setColorBar(ColorBar_value);
}

int speechWindowOf(Outcome kind) { return 2 - static_cast<int>(kind); }

int setTextSpeech(Outcome kind, int value) {
    const int n = speechWindowOf(kind);
    int& flag = MainMenuSpeechBSEEGwindow[n];
    flag = value;
    const std::string number = std::to_string(n);
    if (value == 1) {
        // A window that does not load is not open: the flag and the box go back to 0, as
        // the application's own command for these windows leaves them.
        if (!platform::loadNibNamed("MainMenuSpeechBS" + number + "eeg")) flag = 0;
    } else if (value == 0) {
        const std::string script = platform::tellSelf(
            "try\nclose the window \"EEG neurofeedback Speech Window " + number + "\"\nend try");
        SimpleRunAppleScript(script.c_str());
    }
    return flag;
}

}  // namespace neurofeedback
