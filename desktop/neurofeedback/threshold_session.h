#pragma once
// The threshold session: the 0.01 s tick every window of the training family runs (the
// session clock on the sample position, its end, the status fields, a comparison per
// trained side every 120 samples with its counts and feedback sound, the flash flags, the
// redraw and the colour animation), and the stage changes of the family (start of a
// training window, return to set-up). The clock counts 120 samples a second whatever the
// device's rate: a minute is 7,200 samples. Main thread.
//
// A window of the family takes part through TrainingWindow: the tick asks it to show the
// status, play an outcome's sound, end the session (close itself and open the report) and
// redraw.

namespace neurofeedback {

constexpr int kSessionSamplesPerSecond = 120;
constexpr int kSessionSamplesPerMinute = 60 * kSessionSamplesPerSecond;
constexpr int kComparisonSamples = kSessionSamplesPerSecond;  // a comparison every 120 samples

enum class Outcome { Exceeds = 0, InRange = 1, FailsToExceed = 2 };
constexpr int kOutcomes = 3;

// The seconds part of a sample count at 120 samples a second (0..59, negative for a
// negative count), as the status shows the seconds left in the current minute.
int getSS(int samples);

// What the status fields show.
struct TrainingStatus {
    int ploop = 0;
    int fftp = 0;
    int sampleSpeed = 0;
    float fps = 0;
    float fez = 0;          // Hz per spectral bin
    int sessionLength = 0;  // minutes
    int minutesLeft = 0;    // whole minutes left
    float secondsLeft = 0;  // seconds left within the current minute
};

class TrainingWindow {
  public:
    virtual ~TrainingWindow() = default;
    virtual void showStatus(const TrainingStatus& status) = 0;
    // The view plays that outcome's sound (setplayExceedsSound and its siblings).
    virtual void playOutcome(Outcome outcome) = 0;
    // The session is over: the window closes and the report of `protocol` opens
    // (closeXWindow, then goReportWindow:).
    virtual void endSession(int protocol) = 0;
    virtual void redraw() = 0;
};

// One tick.
void trainingTick(TrainingWindow& window);

// A side's outcome for a level against its reward and low thresholds; none for a level
// that is not a number.
bool outcomeOf(double level, float rewardThreshold, float lowThreshold, Outcome& outcome);
// The flash flags from the current levels (every tick while a training window is the stage).
void updateFlashFlags();
// One step of both colour animations.
void stepColourAnimations();

// The view's start of a training window (setEEGSpectrumX:, setEEGSpectrum1X:): the
// training window is the stage now and the current protocol's session is counted. Returns
// the training window's interface: "AMEEGSpectrum" for both sides, "AMEEGSpectrum1" for one.
const char* beginTrainingStage(bool bothSides);
// Training windows begun so far in this program run (each begins a new run of counts).
int trainingRunNumber();
// The view's return to set-up (setEEGSpectrumSettingX:): no training stage, and the
// outcome counts and level sums start again. Returns "AMEEGSpectrumSetting".
const char* beginSetupStage();

}  // namespace neurofeedback
