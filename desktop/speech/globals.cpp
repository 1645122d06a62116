#include "desktop/speech/globals.h"

namespace {
// Shared by sound members 7 and 8.
constexpr const char* kSoundSpeechText7 =
    "I have watched lights of unidentified flying objects over Sedona, Roswell and Lake Biwa, and my friend "
    "Tomas Verhoek saw one above the Dutch dunes too. ";
}  // namespace

std::string BSMixerSpeechTextStr[kSpeechBrainStates] = {
    "We are not alone in the universe, multiverse and hyper space. ",
    "Eye move. Eye muscle movement produce electric power, this over write actual brain wave to show 0 Hz to "
    "1 Hz",
    "Delta rhythm range from 1 Hz to 4 Hz. During deep sleep, anesthesia, and are also present during "
    "various "
    "meditative states involving will ful consious focus of attention in the ",
    "Theta rhythm range from 4 Hz to 8 Hz. It's called the hypnogogic state and is a kind of consciousness "
    "twilight "
    "that occurs between bing deeply relaxed and sleeping",
    "Alpha rhythm range from 8 Hz to 12 Hz. It is the basic rhythm of a relaxed person with closed eyes, and "
    "it "
    "marks a relaxed but awake state, calm and alert without any effort.",
    "Beta rhythm range from 12 Hz to 30 Hz. It is the rhythm of normal waking consciousness, active thinking "
    "and focus, and the range from 12 to 15 Hz is called the sensorimotor rhythm ",
    "Gamma rhythm range from 30 Hz to 90 Hz. High focused frequency than Beta frequency. Self awareness",
    "HyperGamma rhythm range from 70 Hz to 100 Hz. High focused frequency than Gamma frequency. Self "
    "awareness",
    "Lambda rhythm range from 100 Hz to 200 Hz. High focused frequency than HyperGamma frequency. Self "
    "awareness",
};
std::atomic<int> popupVoiceBS[kSpeechBrainStates];

int MainMenuSpeechBSwindow[kSpeechBrainStates] = {};
int MainMenuSpeechBSsoundwindow[kSpeechBrainStates] = {};
int MainMenuSpeechBSEEGwindow[3] = {};
std::atomic<int> startSpeakingBS[kSpeechBrainStates];
float boundsBSMixer[4] = {};
int MainScreenwidth = 1280;

std::string SoundBSMixerSpeechTextStr[kSpeechBrainStates] = {
    "We are not alone in the universe, multiverse and hyper space. ",
    "Our technology and knowledge are very basic in comparison with the persons who do not use and also use "
    "the UFO and be coming to this star.",
    "I think that the Crop Circle is transforming to this planet hyper space from other hyper space as the "
    "image with a very interesting method. Always getting complex images.",
    "Hyper beings dose not require something like the UFO fundamentaly. I\u2019m Interested how the persons "
    "of the various stars who have gotten the UFO understand the Hyper Space to the way that says, who are "
    "making the animation of my psychic interactive hyper space operation.",
    "I think some case of UFO\u2019s are transportation vehicle like air plane, rocket and car and/or house, "
    "city, country, star system.",
    "As for I, there are sometimes the experience, communication with hyper being. Perhaps other person may "
    "call it a god, aliens, angel, etc.",
    "However, it is doing many times of mysterious experience. It is regarding that I am reading with nature "
    "usually furthermore, new technology, such as every day life, dream, seeing though, the airplane and "
    "computer.",
    kSoundSpeechText7,
    kSoundSpeechText7,
};
std::atomic<int> popupVoiceSoundBS[kSpeechBrainStates];
std::atomic<int> startSpeakingBSsound[kSpeechBrainStates];
float boundsSoundBSMixer[4] = {};
int MainSoundScreenwidth = 1280;

const std::string EEGSpeechTextStr[kNeurofeedbackSpeechMembers] = {"Fails to exceed", "In Range", "Exceeds"};
std::atomic<int> popupVoiceEEG[kNeurofeedbackSpeechMembers];
std::atomic<int> startSpeakingEEG[kNeurofeedbackSpeechMembers];

float AMExampleWindowBSX[kSpeechBrainStates][4] = {};
float AMExampleWindowBSsoundX[kSpeechBrainStates][4] = {};
