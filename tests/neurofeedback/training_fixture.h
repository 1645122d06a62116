#pragma once
// Shared fixture of the threshold-training tests: the session, feedback and report state
// back at its program-start values, a stand-in training window that records what the tick
// asks of it, and the main run loop on a virtual clock.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "desktop/acquisition/globals.h"
#include "desktop/analysis/globals.h"
#include "desktop/display-kit/globals.h"
#include "desktop/document/window_state.h"
#include "desktop/neurofeedback/AMEEGSpectrumAppController.h"
#include "desktop/neurofeedback/session_report.h"
#include "desktop/neurofeedback/threshold_session.h"
#include "desktop/neurofeedback/training_globals.h"
#include "desktop/speech/globals.h"
#include "platform/foundation/notification.h"
#include "platform/foundation/runloop.h"

inline void resetTrainingState() {
    ploop = 0;
    SampleSpeed = 120;
    fftp = 256;
    ploopZ = ploopZEX = 0;
    ShowBarDisplay = openReportX = 0;
    LevelCH1 = LevelCH2 = 0;
    TotalCountExceeds = TotalCountInRange = TotalCountFailsToExceed = 0;
    LevelCH1total = LevelCH2total = 0;
    ExceedsFlashX = FailstoexceedFlashX = 0;
    ColorGainSliderXUpE = ColorOffsetSliderXUpE = 1;
    FPSXXnewwaveZE = 0;
    sessionlength = 15;
    selectProtocolX = 0;
    selectHemisphericModeX = 0;
    leftMax_value = rightMax_value = 10;
    leftMin_value = rightMin_value = 0;
    onExceedsSoundX = onInRangeSoundX = onFailstoexceedSoundX = 0;
    offExceedsFlashX = offFailstoexceedFlashX = 0;
    loadedExceedsSound = loadedInRangeSound = loadedFailsToExceedSound = true;
    playingExceedsSound = playingInRangeSound = playingFailsToExceedSound = false;
    setNewXSoundX = 0;
    ExceedsXSoundFileName = "/System/Library/Sounds/Hero.aiff";
    InRangeXSoundFileName = "/System/Library/Sounds/Blow.aiff";
    FailsToExceedXSoundFileName = "/System/Library/Sounds/Funk.aiff";
    stringValueloadExceedsSound = "Hero", stringValueloadInRangeSound = "Blow";
    stringValueloadFailsToExceedSound = "Funk";
    stringValueAllExceedsSound = "Tink", stringValueAllInRangeSound = "Morse";
    stringValueAllFailsToExceedSound = "Funk";
    onThresholdColorX = onBarColorX = 0;
    Colorrewardthreshold_value = 100, Colorlowthreshold_value = 20, ColorBar_value = 50;
    for (int& flag : MainMenuSpeechBSEEGwindow) flag = 0;
    for (int p = 0; p < neurofeedback::kProtocols; ++p) {
        const auto* t = neurofeedback::protocolTotals(p);
        *t->sessions = 0;
        *t->levelSum = *t->lengthSum = 0;
    }
    neurofeedback::resetCountedRuns();
    LevelTotalAV = percentExcceds_value = percentTarget_value = percentLower_value = 0;
    averageAmplitude_value = averageCohernce_value = totalNsessions_value = averagelengthSession_value = 0;
    averageAmplitudeALLsessions_value = averageCoherenceALLSessions_value = 0;
}

// What a training window does for the tick, recorded.
class RecordingTrainingWindow : public neurofeedback::TrainingWindow {
  public:
    void showStatus(const neurofeedback::TrainingStatus& s) override { status = s, ++statuses; }
    void playOutcome(neurofeedback::Outcome o) override { outcomes.push_back(o); }
    void endSession(int protocol) override { ended.push_back(protocol); }
    void redraw() override { ++redraws; }

    neurofeedback::TrainingStatus status;
    int statuses = 0;
    std::vector<neurofeedback::Outcome> outcomes;
    std::vector<int> ended;
    int redraws = 0;
};

class TrainingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::RunLoop::bindMainThread();
        platform::RunLoop::main().reset();
        platform::RunLoop::main().useVirtualClock(0.0);
        platform::NotificationCenter::defaultCenter().reset();
        resetTrainingState();
    }
    void TearDown() override {
        for (auto* r : neurofeedback::openReportWindows()) r->closeXWindow();
        // A report's Start opens a training window where the interfaces are registered.
        for (AMEEGSpectrumAppController* c : openTrainingControllers()) c->window()->close();
        platform::RunLoop::main().advance(0.01);
        platform::RunLoop::main().reset();
        platform::NotificationCenter::defaultCenter().reset();
        resetTrainingState();
    }
};
