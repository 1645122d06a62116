#include "desktop/speech/globals.h"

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
    "Alpha rhythm range from 8 Hz to 12 Hz. It is the basic rhythm of a relaxed person with closed eyes, a "
    "relaxed "
    "but awake state of mind.",
    "Beta rhythm range from 12 Hz to 30 Hz. It is normal waking consciousness, and the range from 12 to 15 "
    "Hz is "
    "called the sensorimotor rhythm, which ",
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
