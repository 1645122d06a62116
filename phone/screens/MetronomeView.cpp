// The metronome's pendulum. Sections: building, tempo, start and stop, the sound thread, arm
// and weight, gestures, the panel.
#include "phone/screens/MetronomeView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <numbers>
#include <string>

#include "phone/screens/MetronomeViewX.h"
#include "platform/foundation/log.h"
#include "platform/foundation/notification.h"
#include "platform/foundation/runloop.h"
#include "platform/foundation/system.h"

namespace pulvane {

namespace {

constexpr const char* kSwingNotification = "needUpdatflipActionXYNotification";
// tempo → weight height and back: the weight's travel of 340 points spans 224 steps.
constexpr double kHeightPerBeat = 1.5178571428571428;
constexpr double kBeatsPerPoint = 0.6588235294117647;

double radians(double degrees) { return degrees * std::numbers::pi / 180.0; }

}  // namespace

// ---- Building ---------------------------------------------------------------------------------

MetronomeView::MetronomeView(phone::Rect frame) : View(frame) {
    setBackgroundColor({0.07, 0.07, 0.08, 1});
    armIsAnimating_ = false;
    tempoChangeInProgress_ = false;
    setBpm(80);
    setupSounds();
    setupSubviews();
}

MetronomeView::~MetronomeView() {
    // The thread plays this view's sounds: it ends before they go.
    if (soundPlayerThread_.joinable()) {
        soundPlayerThread_.request_stop();
        soundPlayerThread_.join();
    }
    if (observing_) platform::NotificationCenter::defaultCenter().removeObserver(this);
}

void MetronomeView::setupSounds() {
    // A sound that does not load leaves its beats silent (the loader says why).
    tickSound_ = SoundEffect::initWithContentsOfFile(SoundEffect::pathForResource("tick", "caf"));
    tockSound_ = SoundEffect::initWithContentsOfFile(SoundEffect::pathForResource("tock", "caf"));
}

void MetronomeView::setupSubviews() {
    const phone::Rect b = bounds();
    const phone::Point c{b.size.width / 2, b.size.height / 2};
    const double h = b.size.height;

    metronomeBody_ = phone::make<phone::ImageView>(phone::imageNamed("metronomeBody.png"));
    metronomeBody_->sizeToFit();
    metronomeBody_->setCenter(c);
    metronomeBody_->setUserInteractionEnabled(false);

    // The arm turns about its bottom middle; the numbers are the body's coordinates.
    metronomeArm_ = phone::make<phone::ImageView>(phone::imageNamed("metronomeArm.png"));
    metronomeArm_->sizeToFit();
    metronomeArm_->setAnchorPoint({0.5, 1.0});
    metronomeArm_->setCenter({c.x - 10, c.y + 0.5 * h});
    metronomeArm_->setUserInteractionEnabled(false);
    metronomeBody_->addSubview(metronomeArm_);

    // The weight swings with the arm; its height is set in the arm's coordinates.
    metronomeWeight_ = phone::make<phone::ImageView>(phone::imageNamed("metronomeWeight.png"));
    metronomeWeight_->sizeToFit();
    metronomeWeight_->setCenter({c.x, c.y + 0.5 * h});
    metronomeWeight_->setUserInteractionEnabled(false);
    metronomeArm_->addSubview(metronomeWeight_);

    tempoDisplay_ = phone::make<phone::Label>(phone::CGRectMake(c.x - 25, 440, 50, 18));
    tempoDisplay_->setFont(phone::Font::boldSystemFontOfSize(24));
    tempoDisplay_->setBackgroundColor(phone::Color::clear());
    tempoDisplay_->setTextColor({214.0 / 255, 156.0 / 255, 138.0 / 255, 1});
    tempoDisplay_->setTextAlignment(phone::TextAlignment::Center);
    tempoDisplay_->setText(std::to_string(bpm()));

    infoButton_ = phone::make<phone::Button>(phone::ButtonType::InfoDark, phone::CGRectMake(256, 400, 44, 44));
    infoButton_->setAccessibilityLabel("Info");
    // The controller is set after the view is built; the action finds it then.
    infoButton_->addTarget(
        [this](phone::Control*) {
            if (metronomeViewController_) metronomeViewController_->toggleView();
        },
        phone::ControlEventTouchUpInside);

    addSubview(metronomeBody_);
    addSubview(infoButton_);
    addSubview(tempoDisplay_);
    updateWeightPosition();

    containerView_ = phone::make<phone::View>(
        phone::CGRectMake(std::round((b.size.width - 200) * 0.5), 180, 200, 200));
    addSubview(containerView_);
    metronomeFrontX_ = phone::make<phone::ImageView>(phone::CGRectMake(0, 0, 200, 200));
    metronomeFrontX_->setImage(phone::imageNamed("p36cs.png"));
    metronomeFrontX_->setUserInteractionEnabled(false);
    containerView_->addSubview(metronomeFrontX_);
    createAlternateFlipView();

    observing_ = true;
    platform::NotificationCenter::defaultCenter().addObserver(
        this, kSwingNotification, [this](const platform::Notification&) { needUpdatflipActionX(); });
}

void MetronomeView::createAlternateFlipView() {
    flipToView_ = phone::make<phone::ImageView>(phone::CGRectMake(0, 0, 200, 200));
    flipToView_->setImage(phone::imageNamed("p33cs.png"));
    flipToView_->setUserInteractionEnabled(false);
}

// ---- Tempo ------------------------------------------------------------------------------------

void MetronomeView::setBpm(unsigned value) {
    if (value > 224) value = 225;
    if (value <= 1) value = 1;
    duration_.store(static_cast<float>(60.0 / value));
}

unsigned MetronomeView::bpm() const {
    return static_cast<unsigned>(std::ceil(60.0 / static_cast<double>(duration_.load())));
}

// ---- Start and stop ---------------------------------------------------------------------------

void MetronomeView::startSoundAndAnimateArmToRight(bool right) {
    if (armIsAnimating_) return;
    rotateArmToDegree(right ? kMaxArmDegrees : -kMaxArmDegrees);
    armIsAtRightExtreme_ = right;
    beatNumber_.store(1);
    startDriverThread();
    armIsAnimating_ = true;
}

void MetronomeView::stopArm() {
    if (!armIsAnimating_) return;
    rotateArmToDegree(0);
    armIsAnimating_ = false;
}

void MetronomeView::stopSoundAndArm() {
    stopArm();
    stopDriverThread();
}

void MetronomeView::updateAnimation() {
    if (!armIsAnimating_) return;
    stopSoundAndArm();
    startSoundAndAnimateArmToRight(true);
}

// ---- The sound thread -------------------------------------------------------------------------

void MetronomeView::startDriverThread() {
    if (soundPlayerThread_.joinable()) {
        soundPlayerThread_.request_stop();
        waitForSoundDriverThreadToFinish();
    }
    // Swings the old thread asked for are dropped from here on.
    const uint64_t generation = ++generation_;
    seen_.store(-std::numeric_limits<double>::infinity());
    soundPlayerThread_ = std::jthread([this, generation, self = weak_from_this()](std::stop_token token) {
        startDriverTimer(token, generation, self);
    });
}

void MetronomeView::stopDriverThread() {
    ++generation_;
    if (!soundPlayerThread_.joinable()) return;
    soundPlayerThread_.request_stop();
    waitForSoundDriverThreadToFinish();
}

void MetronomeView::waitForSoundDriverThreadToFinish() {
    // The thread looks at its cancellation every millisecond: a join, not a poll.
    if (soundPlayerThread_.joinable()) soundPlayerThread_.join();
    soundPlayerThread_ = std::jthread();
}

void MetronomeView::startDriverTimer(std::stop_token token, uint64_t generation, std::weak_ptr<phone::View> self) {
    // The beats keep their time best at the highest priority; the metronome still runs, a
    // little less steadily, where the system does not give it.
    if (std::string why; !platform::raiseThreadPriority(&why))
        platform::NSLog("Metronome: the sound thread keeps its priority, the system refused to raise it (%s)",
                        why.c_str());
    platform::Clock& clock = platform::RunLoop::main().clock();
    bool carryOn = true;
    while (carryOn) {
        playSound();
        platform::RunLoop::main().perform([self, generation] {
            if (auto view = self.lock()) static_cast<MetronomeView*>(view.get())->animateArmToOppositeExtreme(generation);
        });
        double now = clock.now();
        // Read afresh each beat: a tempo change takes effect at the next one.
        const double deadline = now + duration_.load();
        while (!(now > deadline)) {
            if (token.stop_requested()) carryOn = false;
            seen_.store(now);
            platform::sleepFor(0.001, {});
            now = clock.now();
            if (!carryOn) break;
        }
    }
    seen_.store(std::numeric_limits<double>::infinity());
}

void MetronomeView::playSound() {
    const bool accent = beatNumber_.load() == 1;
    SoundEffect* sound = accent ? tockSound_.get() : tickSound_.get();
    if (sound) sound->play();
    {
        std::lock_guard lock(beatsMutex_);
        beats_.push_back({platform::RunLoop::main().clock().now(), accent});
    }
    beatNumber_.fetch_add(1);
}

std::vector<MetronomeView::Beat> MetronomeView::beats() const {
    std::lock_guard lock(beatsMutex_);
    return beats_;
}

// ---- Arm and weight ---------------------------------------------------------------------------

void MetronomeView::animateArmToOppositeExtreme(uint64_t generation) {
    // A swing asked for before a stop (or a restart) arrives late: the stop stands.
    if (generation != generation_.load()) return;
    const float from = armIsAtRightExtreme_ ? kMaxArmDegrees : -kMaxArmDegrees;
    armAnimation_ = ArmAnimation{from, -from, platform::RunLoop::main().clock().now(), duration_.load()};
    armIsAnimating_ = true;
    armIsAtRightExtreme_ = !armIsAtRightExtreme_;
    platform::NotificationCenter::defaultCenter().post(kSwingNotification, this);
    setNeedsDisplay();
}

void MetronomeView::rotateArmToDegree(float degrees) {
    armAnimation_.reset();
    armDegrees_ = std::clamp(degrees, -kMaxArmDegrees, kMaxArmDegrees);
    metronomeArm_->setTransformRotation(radians(armDegrees_));
    setNeedsDisplay();
}

float MetronomeView::presentedArmDegrees() const {
    if (!armAnimation_) return armDegrees_;
    const ArmAnimation& a = *armAnimation_;
    const double elapsed = platform::RunLoop::main().clock().now() - a.beginTime;
    const double t = a.duration > 0 ? std::clamp(elapsed / a.duration, 0.0, 1.0) : 1.0;
    return static_cast<float>(a.fromDegrees + (a.toDegrees - a.fromDegrees) * phone::easeInEaseOut(t));
}

void MetronomeView::drawRect(phone::Canvas2D&, phone::Rect) {
    // The swing as it stands at this frame, before the arm is painted.
    metronomeArm_->setTransformRotation(radians(presentedArmDegrees()));
}

void MetronomeView::updateWeightPosition() {
    const auto y = static_cast<float>((bpm() + 14.0) * kHeightPerBeat + 100.0);
    metronomeWeight_->setCenter({metronomeWeight_->center().x, y});
    tempoDisplay_->setText(std::to_string(bpm()));
    setNeedsDisplay();
}

void MetronomeView::updateBPMFromWeightLocation() {
    const double y = std::trunc(metronomeWeight_->center().y);
    const auto t = static_cast<float>((y - 100.0) * kBeatsPerPoint - 14.0);
    // Near the top the formula gives 0 or less, which the tempo raises to 1.
    const float up = std::ceil(t);
    setBpm(up > 0 ? static_cast<unsigned>(up) : 0u);
}

void MetronomeView::dragWeightByYDisplacement(float d) {
    const float y = std::clamp(static_cast<float>(metronomeWeight_->center().y) + d, kWeightTop, kWeightBottom);
    metronomeWeight_->setCenter({metronomeWeight_->center().x, y});
    updateBPMFromWeightLocation();
    tempoDisplay_->setText(std::to_string(bpm()));
    setNeedsDisplay();
}

// ---- Gestures ---------------------------------------------------------------------------------

void MetronomeView::touchesBegan(const phone::Touch& t) { lastLocation_ = local(t); }

void MetronomeView::touchesMoved(const phone::Touch& t) {
    const phone::Point p = local(t);
    const double dx = p.x - lastLocation_.x, dy = p.y - lastLocation_.y;
    if (std::fabs(dx) < std::fabs(dy) && std::fabs(dy) > 1.0) {
        stopSoundAndArm();
        dragWeightByYDisplacement(static_cast<float>(dy));
        lastLocation_ = p;
        tempoChangeInProgress_ = true;
    } else if (std::fabs(dx) >= std::fabs(dy)) {
        // The arm follows the finger about the pendulum's foot.
        rotateArmToDegree(static_cast<float>(std::atan2(p.y - 440, p.x - 160) * 180.0 / std::numbers::pi + 90));
    }
}

void MetronomeView::touchesEnded(const phone::Touch& t) {
    const phone::Point p = local(t);
    const double dx = p.x - lastLocation_.x, dy = p.y - lastLocation_.y;
    stopSoundAndArm();
    if (tempoChangeInProgress_) {
        dragWeightByYDisplacement(static_cast<float>(dy));
        startSoundAndAnimateArmToRight(true);
        tempoChangeInProgress_ = false;
    } else if (std::fabs(dx) > std::fabs(dy)) {
        startSoundAndAnimateArmToRight(dx >= 0);
    }
}

void MetronomeView::touchesCancelled(const phone::Touch&) {
    tempoChangeInProgress_ = false;
    stopSoundAndArm();
}

// ---- The panel --------------------------------------------------------------------------------

void MetronomeView::needUpdatflipActionX() { flipActionX(); }

void MetronomeView::flipActionX() {
    std::printf("flipActionX \n");
    std::fflush(stdout);
    const bool frontShowing = panelShowsFront();
    flips_.push_back({frontShowing, 1.0});
    if (!frontShowing) {
        flipToView_->removeFromSuperview();
        containerView_->addSubview(metronomeFrontX_);
    } else {
        metronomeFrontX_->removeFromSuperview();
        containerView_->addSubview(flipToView_);
    }
}

}  // namespace pulvane
