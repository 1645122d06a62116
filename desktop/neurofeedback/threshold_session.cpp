#include "desktop/neurofeedback/threshold_session.h"

#include <cmath>

#include "desktop/acquisition/globals.h"
#include "desktop/analysis/globals.h"
#include "desktop/display-kit/color_animation.h"
#include "desktop/display-kit/globals.h"
#include "desktop/document/window_state.h"
#include "desktop/neurofeedback/training_globals.h"

namespace neurofeedback {

int getSS(int samples) {
    const int s = samples / kSessionSamplesPerSecond;
    const int h = s / 3600;
    const int m = (s - 3600 * h) / 60;
    return s - 3600 * h - 60 * m;
}

bool outcomeOf(double level, float rewardThreshold, float lowThreshold, Outcome& outcome) {
    const double max = rewardThreshold;
    const double min = lowThreshold;
    if (level >= max)
        outcome = Outcome::Exceeds;
    else if (min < level && level < max)
        outcome = Outcome::InRange;
    else if (level <= min)
        outcome = Outcome::FailsToExceed;
    else
        return false;  // not a number
    return true;
}

namespace {

struct Side {
    const double* level;
    const float* rewardThreshold;
    const float* lowThreshold;
    double* total;
};
const Side kSides[2] = {
    {&LevelCH1, &leftMax_value, &leftMin_value, &LevelCH1total},
    {&LevelCH2, &rightMax_value, &rightMin_value, &LevelCH2total},
};

bool trains(int side) { return selectHemisphericModeX == 0 || selectHemisphericModeX == side + 1; }

void compare(const Side& side, TrainingWindow& window) {
    Outcome outcome;
    // A level that is not a number is no measurement: counting it (or adding it to the
    // sum) would turn the session's average, and so its report, into NaN.
    if (!outcomeOf(*side.level, *side.rewardThreshold, *side.lowThreshold, outcome)) return;
    window.playOutcome(outcome);
    int* const counts[kOutcomes] = {&TotalCountExceeds, &TotalCountInRange, &TotalCountFailsToExceed};
    ++*counts[static_cast<int>(outcome)];
    *side.total += *side.level;
}

}  // namespace

void updateFlashFlags() {
    bool seen[kOutcomes] = {};
    for (int s = 0; s < 2; ++s) {
        Outcome outcome;
        if (trains(s) &&
            outcomeOf(*kSides[s].level, *kSides[s].rewardThreshold, *kSides[s].lowThreshold, outcome))
            seen[static_cast<int>(outcome)] = true;
    }
    if (selectHemisphericModeX < 0 || selectHemisphericModeX > 2) return;
    // First match wins: any side over its reward threshold, then any side in range.
    if (seen[0]) {
        ExceedsFlashX = 1;
        FailstoexceedFlashX = 0;
    } else if (seen[1]) {
        ExceedsFlashX = 0;
        FailstoexceedFlashX = 0;
    } else if (seen[2]) {
        ExceedsFlashX = 0;
        FailstoexceedFlashX = 1;
    }
}

void stepColourAnimations() {
    static constexpr double kGainTops[2] = {2.0, 5.0};
    double gain = ColorGainSliderX;
    stepColorAnimation(gain, setColorGainAnimationX, 0.2, 0.2, kGainTops, 0.2, 0.2, ColorGainSliderXUpE);
    ColorGainSliderX = static_cast<float>(gain);
    static constexpr float kOffsetTops[2] = {50.0f, 100.0f};
    stepColorAnimation(ColorOffsetSliderX, setColorOffsetAnimationX, 2.0f, 2.0f, kOffsetTops, 0.0f, 0.0f,
                       ColorOffsetSliderXUpE);
}

void trainingTick(TrainingWindow& window) {
    const int now = ploop.load();
    const int minutes = (now - ploopZ) / kSessionSamplesPerMinute;
    // The end is reached or passed: a jump of the play head across the last minute ends
    // the session too, where waiting for the exact minute would let it run on for ever.
    if (minutes >= sessionlength && openReportX == 0) {
        window.endSession(selectProtocolX);
        return;
    }

    TrainingStatus status;
    status.ploop = now;
    status.fftp = fftp.load();
    status.sampleSpeed = SampleSpeed.load();
    status.fps = static_cast<float>(FPSXXnewwaveZE);
    status.fez =
        status.fftp > 0 ? static_cast<float>(status.sampleSpeed) / static_cast<float>(status.fftp) : 0.0f;
    status.sessionLength = sessionlength;
    status.minutesLeft = sessionlength - minutes - 1;
    status.secondsLeft = static_cast<float>(getSS(sessionlength * kSessionSamplesPerMinute + ploopZ - now));
    window.showStatus(status);

    const bool due = now - ploopZEX >= kComparisonSamples;
    if (ShowBarDisplay && due)
        for (int s = 0; s < 2; ++s)
            if (trains(s)) compare(kSides[s], window);
    if (due) ploopZEX = now;

    if (ShowBarDisplay) updateFlashFlags();
    window.redraw();
    stepColourAnimations();
}

namespace {
int trainingRuns = 0;
}  // namespace

int trainingRunNumber() { return trainingRuns; }

const char* beginTrainingStage(bool bothSides) {
    ShowBarDisplay = 1;
    ++trainingRuns;
    if (const ProtocolTotals* totals = protocolTotals(selectProtocolX)) ++*totals->sessions;
    return bothSides ? "AMEEGSpectrum" : "AMEEGSpectrum1";
}

const char* beginSetupStage() {
    ShowBarDisplay = 0;
    TotalCountExceeds = TotalCountInRange = TotalCountFailsToExceed = 0;
    LevelCH1total = LevelCH2total = 0;
    return "AMEEGSpectrumSetting";
}

}  // namespace neurofeedback
