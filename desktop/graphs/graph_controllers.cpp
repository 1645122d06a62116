// The raw-wave and bar-graph controllers' own entry points.
#include <algorithm>

#include "desktop/analysis/globals.h"
#include "desktop/graphs/AM2DBarGraphController.h"
#include "desktop/graphs/AMRawwaveGraphController.h"
#include "desktop/graphs/globals.h"

AMRawwaveGraphController& AMRawwaveGraphController::sharedAMRawwaveGraphController() {
    static AMRawwaveGraphController controller(true);
    return controller;
}

float AMRawwaveGraphController::setRawWavePP(int channel) const {
    const double pp[] = {ARawwavePP, BRawwavePP, DRawwavePP, ERawwavePP};
    return static_cast<float>(pp[std::clamp(channel, 0, 3)]);
}

void AMRawwaveGraphController::BrainCHX(int v) { BrainCHrawX = v; }
void AMRawwaveGraphController::XpositionX(int v) { XpositionrawX = v; }
void AMRawwaveGraphController::YpositionX(int v) { YpositionrawX = v; }
void AMRawwaveGraphController::WsizeX(int v) { WsizerawX = v; }
void AMRawwaveGraphController::HsizeX(int v) { HsizerawX = v; }

AM2DBarGraphController& AM2DBarGraphController::sharedAM2DBarGraphController() {
    static AM2DBarGraphController controller(true);
    return controller;
}

void AM2DBarGraphController::setBar2DGainAX() {
    for (int c = 0; c < 4; ++c) displayGainX[c].store(1.0f / channelGain(c), std::memory_order_relaxed);
}

void AM2DBarGraphController::sendTextB(platform::Control* sender) {
    if (sender && values[kReadoutMaxV]) values[kReadoutMaxV]->setStringValue(sender->stringValue());
}

void AM2DBarGraphController::BrainCHX(int v) { BrainCHbarX = v; }
void AM2DBarGraphController::XpositionX(int v) { XpositionbarX = v; }
void AM2DBarGraphController::YpositionX(int v) { YpositionbarX = v; }
void AM2DBarGraphController::WsizeX(int v) { WsizebarX = v; }
void AM2DBarGraphController::HsizeX(int v) { HsizebarX = v; }
