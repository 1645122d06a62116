#pragma once
// The motion-command rules and the motions on external port 2.
//
// Nine rules BS0..BS8 per brain channel watch one measured quantity each (band peaks of
// the channel's two analysis sources, or brain-state counts), test it against the rule
// number with a condition code, and when the result changes switch one of the motions
// Front, Back, Left, Right, Fly and Stop on or off. The motions write short commands on
// port 2 and keep one motion state (desktop/output/globals.h [motion]) shared by the
// rules, the panel's two button sets and the status scene's keys.
//
// The controller exists as the shared instance (no controls: the rule thread, the scene's
// keys and the launch use it) and as the controller of each panel window "VUdedadazeve"
// (desktop/output-windows), whose controls it updates. All settings are process-wide
// globals, so every instance edits the same rules.
//
// Threads: the engine runs on the motion-rule worker thread, one pass at a time. The
// setters run on the main thread. One motion press runs at a time; a press asked on the
// main thread is handed to a worker of its own, so the main thread never sleeps through
// a press's waits.
//
// Sections: [engine] [rule settings] [shared settings] [motions] [panel window] [outlets]
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "desktop/output/rule_rows.h"
#include "platform/appkit/controls.h"

namespace platform {
class Window;
class Timer;
class MenuItem;
}  // namespace platform

// Where the rules take their measurements; the analysis engine and the brain-state step
// unless a test installs another. Rule thread.
class MotionSource {
  public:
    virtual ~MotionSource() = default;
    // Strongest spectral value of analysis source 0..9 between the limits (Hz).
    virtual float bandPeak(int source, float lowF, float highF) = 0;
    // The same for several bands of one source at once.
    virtual void bandPeaks(int source, const float (*limits)[2], int count, float* out) {
        for (int b = 0; b < count; ++b) out[b] = bandPeak(source, limits[b][0], limits[b][1]);
    }
    // One brain-state step for count row 0..9; the count tables then hold its result.
    virtual void brainStateStep(int row) = 0;
    // Frequency (Hz) of the strongest peak of CH1 (0) or CH2 (1).
    virtual float peakFrequency(int channel) = 0;
};
// Null restores the analysis engine.
void setMotionSource(MotionSource* source);

// The waits inside the motion presses; tests install a recorder. Null restores the sleep.
void setMotionWait(std::function<void(int ms)> wait);

// The status scene's wave-mesh floor: a press switches its pattern (resetdW) and lets it
// wave (godW). The scene fills these; empty hooks do nothing. Any thread.
struct MotionFloorHooks {
    std::function<void(int pattern)> resetdW;
    std::function<void()> godW;
};
MotionFloorHooks& motionFloorHooks();

// Peak-stability samples and differences of the current batch; engine only.
inline constexpr int kPeakSamples = 65;
extern float FFTPeakFrequencyLZ[kPeakSamples], FFTPeakFrequencyRZ[kPeakSamples];
extern int FFTBetaPowerPeakDelta[kPeakSamples], FFTBetaPowerPeakDeltaR[kPeakSamples];
extern int PeakLoop;
extern int okSetFFTBetaPowerPeakDelta;

class VUdedadazeveAppController : public RuleRows {
  public:
    // Any thread: the process-wide controller, made (and its rules set up) on first use.
    static VUdedadazeveAppController& sharedVUdedadazeveAppController();
    VUdedadazeveAppController();
    ~VUdedadazeveAppController();
    VUdedadazeveAppController(const VUdedadazeveAppController&) = delete;
    VUdedadazeveAppController& operator=(const VUdedadazeveAppController&) = delete;

    // ---- [engine] -----------------------------------------------------------------------
    // One pass of the rules of channel brainChannelPXZ (nothing while SerialOutPXZ is 0).
    void needupdateSerialOutNotification();
    int getSerialOutputTiming();
    // Rule defaults (the first time in the process, and not after a file's rules), a new
    // peak-stability batch, then the selected channel's settings applied again.
    void initSL();
    // Adds one peak-stability sample of a batch of N + 1; the test of a completed batch
    // with tolerance T. N is taken within 0..64.
    void peakDetectM(int N);
    bool peakDetectCondition(int N, int T);

    // ---- [rule settings] Rule n = 0..8 of channel brainChannelPXZ (the send switch, text,
    // number and condition are RuleRows'). ----------------------------------------------------
    void setOptionOutputElse(int n, int value);
    void OptionOutputElse(int n, platform::Control* sender);
    int getOptionOutputElse(int n);

    // ---- [shared settings] --------------------------------------------------------------
    void setSerialOutputON(int on);
    void SerialOutputON(platform::Control* sender);
    int getSerialOutputON();
    void setpopupSerialOutputTiming(int index);
    void selectpopupSerialOutputTiming(platform::Control* sender);
    void setReturnChar(int value);
    void sendReturnChar(platform::Control* sender);
    int getReturnChar();
    void setNewLineChar(int value);
    void sendNewLineChar(platform::Control* sender);
    int getNewLineChar();
    // Channel 0..11: its active rules send their texts again and its settings are shown.
    void setpopupBrainChannel(int channel);
    void selectpopupBrainChannel(platform::Control* sender);
    void setSetAllOutputOFFSetup(int ignored);
    void SetAllOutputOFFSetup(platform::Control* sender);
    // A rule or command text: the first 511 bytes.
    static std::string outputCFStringFromC(const char* text);
    static std::string outputCFStringFromNSString(const std::string& text);

    // ---- [motions] 1 = on, 0 = off; Fly, Stop and Reset ignore it. -----------------------
    enum MotionButton {
        kFront,
        kBack,
        kLeft,
        kRight,
        kFly,
        kStop,
        kFrontT,
        kBackT,
        kLeftT,
        kRightT,
        kFlyT,
        kResetT,
        kMotionButtons
    };
    // Presses a motion of either set; the named operations below are this.
    void pressMotion(MotionButton button, int on);
    void setFrontButton(int on) { pressMotion(kFront, on); }
    void setBackButton(int on) { pressMotion(kBack, on); }
    void setLeftButton(int on) { pressMotion(kLeft, on); }
    void setRightButton(int on) { pressMotion(kRight, on); }
    void setFlyButton(int on) { pressMotion(kFly, on); }
    void setStopButton(int on) { pressMotion(kStop, on); }
    void setFrontTButton(int on) { pressMotion(kFrontT, on); }
    void setBackTButton(int on) { pressMotion(kBackT, on); }
    void setLeftTButton(int on) { pressMotion(kLeftT, on); }
    void setRightTButton(int on) { pressMotion(kRightT, on); }
    void setFlyTButton(int on) { pressMotion(kFlyT, on); }
    void setResetTButton(int on) { pressMotion(kResetT, on); }
    // The buttons' actions: the sender's state.
    void MotionButtonAction(MotionButton button, platform::Control* sender);
    // Any thread but the press worker: returns once the presses handed over so far ran.
    static void waitForPresses();
    // Program end: drops the presses still waiting and joins their worker (a later press
    // starts it again).
    static void stopPresses();

    // ---- [panel window] Main thread. ------------------------------------------------------
    void awakeFromNib();
    void showTheWindow(platform::Window* window);
    void timerUpdate();
    // Stops the timer; the window's owner lets the controller go.
    void windowWillClose();

    // ---- [outlets] (null in the shared instance) -----------------------------------------
    platform::View* _glView = nullptr;
    std::shared_ptr<platform::Timer> timer;
    platform::Window* Window = nullptr;
    platform::Button *setReturnChar_ = nullptr, *setNewLineChar_ = nullptr;
    platform::PopUpButton* popupSerialOutputTiming = nullptr;
    platform::Button* setSerialOutputON_ = nullptr;
    std::array<platform::Button*, 9> setOptionOutputElse_{};
    platform::PopUpButton* popupBrainChannel = nullptr;
    // setFrontButton .. setStopButton, setFrontTButton .. setResetTButton.
    std::array<platform::Button*, kMotionButtons> motionButtons{};

  private:
    // The selected channel's rule switches (active rules send their texts), the shared
    // switches and the channel's settings, applied again through the setters.
    void applySelectedChannel();
    // The controls a press may switch off, and whether their controller still exists.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};
