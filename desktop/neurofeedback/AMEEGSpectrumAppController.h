#pragma once
// The controller of the threshold-training windows (set-up "AMEEGSpectrumSetting", training
// "AMEEGSpectrum" for both hemispheres and "AMEEGSpectrum1" for one): the window's set-up
// from the settings, the settings actions, the field accessors, showing and closing, and
// its 0.01 s tick, which redraws the view. Every load of one of the three interfaces makes
// one controller with its own view. Main thread only.
//
// Shown values go through accessor pairs: X + Field returns text + X + Field, which returns
// the outlet displayHere + X. The pairs are one table (kShownValues), the named accessors
// thin entry points over it.
//
// Sections: [shown values] [window kinds] [controller: set-up, actions, window, tick,
//           accessors, outlets]
#include <array>
#include <memory>
#include <string>

#include "desktop/display-kit/drawer_controller.h"
#include "desktop/neurofeedback/threshold_session.h"
#include "platform/appkit/appkit.h"
#include "platform/foundation/runloop.h"

class AMEEGSpectrumGLView;

// ---- [shown values] ---------------------------------------------------------------------
#define XELO_TRAINING_SHOWN(X)                                                                               \
    X(ploop)                                                                                                 \
    X(FPS)                                                                                                   \
    X(Fez) X(FFTpoint) X(SampleSpeed) X(leftMax) X(leftMin) X(rightMax) X(rightMin) X(clientName)            \
        X(sessionlength) X(sessionXlength) X(sessionZlength) X(sessionSlength) X(Costum1LowF) X(Costum2LowF) \
            X(Costum3LowF) X(Costum1HighF) X(Costum2HighF) X(Costum3HighF) X(ExceedsSound) X(InRangeSound)   \
                X(FailsToExceedSound) X(protocolName) X(lowFqNumber) X(highFqNumber) X(lowFqNumberR)         \
                    X(highFqNumberR) X(hemispheres) X(percentExcceds) X(percentTarget) X(percentLower)       \
                        X(averageAmplitude) X(averageCohernce) X(totalNsessions) X(averagelengthSession)     \
                            X(averageAmplitudeALLsessions) X(averageCoherenceALLSessions)

enum class Shown : int {
#define XELO_SHOWN_ENUM(x) x,
    XELO_TRAINING_SHOWN(XELO_SHOWN_ENUM)
#undef XELO_SHOWN_ENUM
        Count
};
constexpr int kShownCount = static_cast<int>(Shown::Count);

struct ShownValue {
    Shown value;
    const char* field;    // the outlet X + Field (touched only by the session and the sound transport)
    const char* display;  // the outlet displayHere + X: the field that shows X
};
extern const std::array<ShownValue, kShownCount> kShownValues;

// ---- [window kinds] ---------------------------------------------------------------------
enum class TrainingWindowKind { Setup, Training };
struct TrainingWindowProfile {
    const char* interface;
    const char* title;
    TrainingWindowKind kind;
    double width, height;
    double viewWidth, viewHeight;
};
extern const std::array<TrainingWindowProfile, 3> kTrainingWindows;
const TrainingWindowProfile* trainingWindowProfile(std::string_view interface);

// ---- [controller] -----------------------------------------------------------------------
class AMEEGSpectrumAppController : public neurofeedback::TrainingWindow {
  public:
    // init: starts the 0.01 s tick.
    AMEEGSpectrumAppController();
    ~AMEEGSpectrumAppController() override;
    AMEEGSpectrumAppController(const AMEEGSpectrumAppController&) = delete;
    AMEEGSpectrumAppController& operator=(const AMEEGSpectrumAppController&) = delete;

    // A process-wide instance with its own tick and no window.
    static AMEEGSpectrumAppController& sharedAMEEGSpectrumAppController();

    // ---- set-up ----
    // The window's set-up, once the builder has connected the outlets.
    void awakeFromNib();
    // The settings fields from the globals.
    void setupEEGSpectrum();

    // ---- actions (sender may be null) ----
    void button(platform::Control* sender);
    void select(platform::Control* sender);
    void select2(platform::Control* sender);
    void setleftMax(platform::Control* sender);
    void setleftMin(platform::Control* sender);
    void setrightMax(platform::Control* sender);
    void setrightMin(platform::Control* sender);
    void sendTextleftMax(platform::Control* sender);
    void sendTextleftMin(platform::Control* sender);
    void sendTextrightMax(platform::Control* sender);
    void sendTextrightMin(platform::Control* sender);
    void sendclientName(platform::Control* sender);
    void sendsessionlength(platform::Control* sender);
    void sendCostum1LowF(platform::Control* sender);
    void sendCostum2LowF(platform::Control* sender);
    void sendCostum3LowF(platform::Control* sender);
    void sendCostum1HighF(platform::Control* sender);
    void sendCostum2HighF(platform::Control* sender);
    void sendCostum3HighF(platform::Control* sender);
    void selectProtocol(platform::Control* sender);
    void selectHemisphericMode(platform::Control* sender);
    void ViewShowBrainSWX(platform::Control* sender);
    void DrawModeX(platform::Control* sender);
    void TextureModeX(platform::Control* sender);
    void DrawLargeGridX(platform::Control* sender);
    void RunTextureX(platform::Control* sender);
    void RunbyBrainswX(platform::Control* sender);
    void ResetPositionX(platform::Control* sender);
    void TextureEnvX(platform::Control*) {}
    void setlightYSlider(platform::Control* sender);
    void setlightZSlider(platform::Control* sender);
    void changeBackgroundColor(platform::Control* sender);
    void didClickEEGWindow() {}
    // Stages: start a session (the set-up's Start), back to set-up (the training window's).
    void EEGSpectrumX(platform::Control* sender);
    void EEGSpectrumSettingX(platform::Control* sender);
    void closeXWindow();

    // ---- feedback actions (one implementation per kind; the names are entry points) ----
    void playSound(neurofeedback::Outcome kind);
    void loadSound(neurofeedback::Outcome kind);
    void soundSwitch(neurofeedback::Outcome kind, platform::Control* sender);
    void textSpeech(neurofeedback::Outcome kind, platform::Control* sender);
    void setTextSpeechBox(neurofeedback::Outcome kind, int state);
    void playExceedsSound(platform::Control*) { playSound(neurofeedback::Outcome::Exceeds); }
    void playInRangeSound(platform::Control*) { playSound(neurofeedback::Outcome::InRange); }
    void playFailsToExceedSound(platform::Control*) { playSound(neurofeedback::Outcome::FailsToExceed); }
    void loadExceedsSound(platform::Control*) { loadSound(neurofeedback::Outcome::Exceeds); }
    void loadInRangeSound(platform::Control*) { loadSound(neurofeedback::Outcome::InRange); }
    void loadFailsToExceedSound(platform::Control*) { loadSound(neurofeedback::Outcome::FailsToExceed); }
    void onExceedsSound(platform::Control* s) { soundSwitch(neurofeedback::Outcome::Exceeds, s); }
    void onInRangeSound(platform::Control* s) { soundSwitch(neurofeedback::Outcome::InRange, s); }
    void onFailstoexceedSound(platform::Control* s) { soundSwitch(neurofeedback::Outcome::FailsToExceed, s); }
    void onExceedsTextSpeech(platform::Control* s) { textSpeech(neurofeedback::Outcome::Exceeds, s); }
    void onInRangeTextSpeech(platform::Control* s) { textSpeech(neurofeedback::Outcome::InRange, s); }
    void onFailsToExceedTextSpeech(platform::Control* s) {
        textSpeech(neurofeedback::Outcome::FailsToExceed, s);
    }
    void setExceedsTextSpeech(int v) { setTextSpeechBox(neurofeedback::Outcome::Exceeds, v); }
    void setInRangeTextSpeech(int v) { setTextSpeechBox(neurofeedback::Outcome::InRange, v); }
    void setFailsToExceedTextSpeech(int v) { setTextSpeechBox(neurofeedback::Outcome::FailsToExceed, v); }
    void resetSound(platform::Control* sender);
    void reloadSound(platform::Control* sender);
    void offExceedsFlash(platform::Control* sender);
    void offFailstoexceedFlash(platform::Control* sender);
    void offCoherencedisplay(platform::Control* sender);
    void onThresholdColor(platform::Control* sender);
    void onBarColor(platform::Control* sender);
    void setColorrewardthreshold(platform::Control* sender);
    void setColorlowthreshold(platform::Control* sender);
    void setColorBar(platform::Control* sender);
    void setPColorX(platform::Control* sender);
    void setFColorX(platform::Control* sender);
    void DrawSpotright(platform::Control* sender);
    void sendExceedsSoundFileName(platform::Control*) { redraw(); }
    void sendInRangeSoundFileName(platform::Control*) { redraw(); }
    void sendFailsToExceedSoundFileName(platform::Control*) { redraw(); }
    void didchangeEEGSpeach(bool on);
    // The sound-name fields: the loaded names, or the named alternative set's.
    void didchangeSoundField();
    void didchangeAllSoundField();

    // ---- the session's window (its 0.01 s tick) ----
    void showStatus(const neurofeedback::TrainingStatus& status) override;
    void playOutcome(neurofeedback::Outcome outcome) override;
    void endSession(int protocol) override;
    void redraw() override;

    // ---- window ----
    void showTheWindow(platform::Window* window);
    void closeTheWindow(platform::Window* window);
    void windowWillClose();
    void setWindow(std::unique_ptr<platform::Window> window);
    platform::Window* window() const { return myParentWindow; }

    // ---- tick ----
    void timerUpdate();
    bool ticking() const { return timer && timer->isValid(); }

    // ---- accessors ----
    platform::TextField* text(Shown x) const { return displayHere[static_cast<int>(x)]; }
#define XELO_SHOWN_ACCESSORS(x)                                            \
    platform::TextField* text##x##Field() const { return text(Shown::x); } \
    platform::TextField* x##Field() const { return text##x##Field(); }
    XELO_TRAINING_SHOWN(XELO_SHOWN_ACCESSORS)
#undef XELO_SHOWN_ACCESSORS

    // ---- outlets (null where the window has none) ----
    // X + Field and displayHere + X, by shown value.
    std::array<platform::TextField*, kShownCount> fieldOutlet{};
    std::array<platform::TextField*, kShownCount> displayHere{};
    AMEEGSpectrumGLView* glView = nullptr;
    platform::Window* myParentWindow = nullptr;
    platform::PopUpButton *popup = nullptr, *popup2 = nullptr;
    platform::ColorWell* backgroundColorWell = nullptr;
    platform::Button *onXExceedsSound = nullptr, *onXInRangeSound = nullptr, *onXFailstoexceedSound = nullptr;
    platform::Button *offXExceedsFlash = nullptr, *offXFailstoexceedFlash = nullptr,
                     *offXCoherencedisplay = nullptr;
    platform::Button *ExceedsTextSpeech = nullptr, *InRangeTextSpeech = nullptr,
                     *FailsToExceedTextSpeech = nullptr;
    platform::Button *NewSoundButton = nullptr, *DefaultSoundButton = nullptr;
    platform::Matrix *selectXProtocol = nullptr, *selectXHemisphericMode = nullptr;
    platform::Slider *leftMaxSlider = nullptr, *leftMinSlider = nullptr, *rightMaxSlider = nullptr,
                     *rightMinSlider = nullptr;
    platform::Slider *lightYSlider = nullptr, *lightZSlider = nullptr;
    platform::Button *onXThresholdColor = nullptr, *onXBarColor = nullptr;
    std::shared_ptr<platform::Timer> timer;
    // The training window's drawers.
    std::unique_ptr<AMEEGSpectrumController> drawers;

  private:
    void showHemisphere();
    void showProtocol();
    // The window's view, or the shared one where a controller has none.
    AMEEGSpectrumGLView& view() const;
    void threshold(int row, double value, bool follow);
    void customBand(int row, platform::Control* sender);
    void typedThreshold(int row, platform::Control* sender, bool follow);
    // The field of x shows the typed text; its number (the platform's text-to-number
    // rules: not a number gives 0).
    double typed(platform::Control* sender, Shown x);
    void show(Shown x, const std::string& text);
    void chooseSoundSet();
    void showReportValues();
    std::unique_ptr<platform::Window> ownedWindow_;
    long framesAtLastTick_ = 0;  // frames the view had drawn at the last tick
};

// Registers the three interfaces and hands the document's background colour to the shared
// view.
void registerNeurofeedbackTraining();
// Open training-family controllers, oldest first (tests).
std::vector<AMEEGSpectrumAppController*> openTrainingControllers();
