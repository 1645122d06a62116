#pragma once
// The metronome's pendulum: a body, an arm that swings between -20 and +20 degrees once a
// beat, a weight on the arm whose height sets the tempo, a tempo label, an info button and a
// picture panel that turns over every beat. A sound thread of its own plays an accent on the
// first beat after each start and a plain tick on every later beat, timed by the main run
// loop's clock (a virtual one in tests).
//
// Main thread, except the sound thread: it reads `duration`, updates `beatNumber` (both
// atomics) and asks the main thread for each swing without waiting. A swing asked for before
// a stop is dropped when it arrives after it (each start and stop begins a new generation).
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "phone/core/SoundEffect.h"
#include "phone/runtime/controls.h"
#include "phone/runtime/view.h"

namespace pulvane {

class MetronomeViewController;

class MetronomeView : public phone::View {
  public:
    // The size the picture is built for; the weight's range and the label's place are in it.
    static constexpr double kDesignWidth = 320, kDesignHeight = 460;
    static constexpr float kMaxArmDegrees = 20;
    static constexpr float kWeightTop = 120, kWeightBottom = 440;

    explicit MetronomeView(phone::Rect frame = {{0, 0}, {kDesignWidth, kDesignHeight}});
    ~MetronomeView() override;

    // ---- Tempo ----------------------------------------------------------------------------------
    // Kept in 1..225 beats a minute; stored only as the seconds of a beat.
    void setBpm(unsigned bpm);
    unsigned bpm() const;
    float duration() const { return duration_.load(); }

    // ---- Start and stop -----------------------------------------------------------------------
    void startSoundAndAnimateArmToRight(bool right);
    void stopSoundAndArm();
    void stopArm();
    // A time-signature change: a running metronome starts again from the right, accented.
    void updateAnimation();

    // ---- Sound thread -------------------------------------------------------------------------
    void startDriverThread();
    // Cancels the thread and joins it.
    void stopDriverThread();
    void waitForSoundDriverThreadToFinish();
    // Sound thread: the accent on beat 1, else a tick; then the next beat.
    void playSound();

    // ---- Arm and weight -----------------------------------------------------------------------
    // Main thread, once a beat: the swing asked for by the sound thread of `generation`.
    void animateArmToOppositeExtreme(uint64_t generation);
    void rotateArmToDegree(float degrees);
    void dragWeightByYDisplacement(float d);
    void updateBPMFromWeightLocation();
    void updateWeightPosition();

    // ---- Gestures (view coordinates) ----------------------------------------------------------
    void touchesBegan(const phone::Touch& t) override;
    void touchesMoved(const phone::Touch& t) override;
    void touchesEnded(const phone::Touch& t) override;
    void touchesCancelled(const phone::Touch& t) override;

    // ---- The picture panel ----------------------------------------------------------------------
    void flipActionX();
    void needUpdatflipActionX();

    // ---- State, for the controllers and tests -------------------------------------------------
    bool armIsAnimating() const { return armIsAnimating_; }
    bool tempoChangeInProgress() const { return tempoChangeInProgress_; }
    bool armIsAtRightExtreme() const { return armIsAtRightExtreme_; }
    unsigned beatNumber() const { return beatNumber_.load(); }
    bool soundThreadRunning() const { return soundPlayerThread_.joinable(); }
    uint64_t generation() const { return generation_.load(); }
    // The arm's angle as set, and as shown now (while a swing runs, eased in and out).
    float armDegrees() const { return armDegrees_; }
    float presentedArmDegrees() const;
    struct ArmAnimation {
        float fromDegrees, toDegrees;
        double beginTime, duration;
    };
    const std::optional<ArmAnimation>& armAnimation() const { return armAnimation_; }
    // Every beat sounded since the view was made: the clock's time and whether it was the accent.
    struct Beat {
        double time;
        bool accent;
    };
    std::vector<Beat> beats() const;
    // The clock time the sound thread last looked at and acted on (infinite once it ended).
    double soundThreadClock() const { return seen_.load(); }
    struct PanelFlip {
        bool fromLeft;
        double duration;
    };
    const std::vector<PanelFlip>& panelFlips() const { return flips_; }
    bool panelShowsFront() const { return metronomeFrontX_->superview() != nullptr; }

    phone::View* containerView() const { return containerView_.get(); }
    phone::ImageView* metronomeArm() const { return metronomeArm_.get(); }
    phone::ImageView* metronomeWeight() const { return metronomeWeight_.get(); }
    phone::Label* tempoDisplay() const { return tempoDisplay_.get(); }
    phone::Button* infoButton() const { return infoButton_.get(); }
    MetronomeViewController* metronomeViewController() const { return metronomeViewController_; }
    void setMetronomeViewController(MetronomeViewController* c) { metronomeViewController_ = c; }

    void drawRect(phone::Canvas2D& canvas, phone::Rect bounds) override;

  private:
    void setupSounds();
    void setupSubviews();
    void createAlternateFlipView();
    void startDriverTimer(std::stop_token token, uint64_t generation, std::weak_ptr<phone::View> self);
    phone::Point local(const phone::Touch& t) const { return t.locationInView(this); }

    std::shared_ptr<phone::View> containerView_;
    std::shared_ptr<phone::ImageView> flipToView_, metronomeFrontX_;
    MetronomeViewController* metronomeViewController_ = nullptr;
    std::shared_ptr<phone::ImageView> metronomeBody_, metronomeArm_, metronomeWeight_;
    std::shared_ptr<phone::Label> tempoDisplay_;
    std::shared_ptr<phone::Button> infoButton_;
    std::jthread soundPlayerThread_;
    std::unique_ptr<SoundEffect> tickSound_, tockSound_;
    std::atomic<float> duration_{0.75f};
    std::atomic<unsigned> beatNumber_{1};
    std::atomic<uint64_t> generation_{0};
    std::atomic<double> seen_{0};
    bool armIsAnimating_ = false, tempoChangeInProgress_ = false, armIsAtRightExtreme_ = false;
    phone::Point lastLocation_;
    float armDegrees_ = 0;
    std::optional<ArmAnimation> armAnimation_;
    std::vector<PanelFlip> flips_;
    mutable std::mutex beatsMutex_;
    std::vector<Beat> beats_;
    bool observing_ = false;
};

}  // namespace pulvane
