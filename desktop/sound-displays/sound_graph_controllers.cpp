// The sound graph controllers' own entry points.
#include "desktop/analysis/globals.h"
#include "desktop/sound-displays/AM2DBarGraphSoundController.h"
#include "desktop/sound-displays/AMRawwaveGraphSoundController.h"
#include "desktop/sound-displays/globals.h"
#include "desktop/sound-waterfall/globals.h"
#include "platform/media/sound.h"

AM2DBarGraphSoundController& AM2DBarGraphSoundController::sharedAM2DBarGraphSoundController() {
    static AM2DBarGraphSoundController controller(true);
    return controller;
}

void AM2DBarGraphSoundController::setBar2DGainAX() {
    for (int c = 0; c < 4; ++c)
        displayGainXSound[c].store(soundChannelGainFactor(c), std::memory_order_relaxed);
}

void AM2DBarGraphSoundController::sendTextB(platform::Control* sender) {
    if (sender && values[kReadoutMaxV]) values[kReadoutMaxV]->setStringValue(sender->stringValue());
}

AMRawwaveGraphSoundController& AMRawwaveGraphSoundController::sharedAMRawwaveGraphSoundController() {
    static AMRawwaveGraphSoundController controller(true);
    return controller;
}

float AMRawwaveGraphSoundController::setRawWavePP(int k) const {
    const double pp[] = {ARawwaveSoundPP, BRawwaveSoundPP, DRawwaveSoundPP, ERawwaveSoundPP};
    return k >= 0 && k < 4 ? static_cast<float>(pp[k]) : 0.0f;
}

void AM2DBarGraphSoundController::playTsound() {
    static const auto tink = platform::media::Sound::named("Tink");
    if (!tink) return;
    tink->stop();
    tink->play();
}
