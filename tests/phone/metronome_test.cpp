// The metronome on the virtual clock: the tempo model and the weight, the sound thread's
// accent and ticks, the arm's swings and the panel's flips, the gestures, the time-signature
// list and its user default, leaving the screen while it sounds, and a swing that arrives
// after a stop.
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "phone/screens/MetronomeViewX.h"
#include "phone/runtime/user_defaults.h"
#include "platform/foundation/log.h"
#include "platform/foundation/system.h"
#include "tests/phone/fixture.h"
#include "tests/support/test_output.h"

using namespace pulvane;

class MetronomeTest : public PhoneTest {
  protected:
    void SetUp() override {
        PhoneTest::SetUp();
        phone::UserDefaults::standardUserDefaults().reset();
    }
    void TearDown() override {
        if (view_) view_->stopSoundAndArm();
        view_.reset();
        if (screen_ && screen_->metronomeView()) screen_->metronomeView()->stopSoundAndArm();
        nav_.reset();
        screen_.reset();
        window_.reset();
        phone::UserDefaults::standardUserDefaults().reset();
        PhoneTest::TearDown();
    }

    MetronomeView& pendulum() {
        if (!view_) view_ = phone::make<MetronomeView>();
        return *view_;
    }
    // The screen in the navigation controller of a window, as the main menu shows it.
    void showScreen() {
        screen_ = std::make_shared<MetronomeViewX>();
        auto root = std::make_shared<phone::ViewController>();
        root->setTitle("Pulvane");
        nav_ = std::make_shared<phone::NavigationController>(root);
        window_ = phone::make<phone::Window>(phone::CGRectMake(0, 0, 320, 425));
        window_->addSubview(nav_->viewShared());
        nav_->view()->setFrame(window_->bounds());
        window_->makeKeyAndVisible();
        nav_->pushViewController(screen_, false);
    }

    // The sound thread has looked at the clock as it stands now and done what falls due; the
    // swings it asked for have run on the main thread.
    void settle(MetronomeView& v, bool runMain = true) {
        const double now = clock_->now();
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (v.soundThreadRunning() && v.soundThreadClock() < now && std::chrono::steady_clock::now() < limit)
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        ASSERT_TRUE(!v.soundThreadRunning() || v.soundThreadClock() >= now) << "the sound thread did not follow";
        if (runMain) platform::RunLoop::main().runOnce();
    }
    // Moves the clock on in small steps, the sound thread keeping up at each.
    void run(MetronomeView& v, double seconds, double by = 0.005) {
        const int steps = static_cast<int>(std::lround(seconds / by));
        for (int i = 0; i < steps; ++i) {
            platform::RunLoop::main().advance(by);
            settle(v);
        }
    }
    // A touch that begins at `from` and moves and ends at `to` (view coordinates).
    static void drag(MetronomeView& v, phone::Point from, phone::Point to, bool end = true) {
        phone::Touch t;
        t.location = from;
        v.touchesBegan(t);
        t.location = to;
        t.phase = phone::TouchPhase::Moved;
        v.touchesMoved(t);
        t.phase = phone::TouchPhase::Ended;
        if (end) v.touchesEnded(t);
    }
    static void flick(MetronomeView& v, double dx) {
        phone::Touch t;
        t.location = {160, 300};
        v.touchesBegan(t);
        t.location = {160 + dx, 300};
        t.phase = phone::TouchPhase::Ended;
        v.touchesEnded(t);
    }

    std::shared_ptr<MetronomeView> view_;
    std::shared_ptr<MetronomeViewX> screen_;
    std::shared_ptr<phone::NavigationController> nav_;
    std::shared_ptr<phone::Window> window_;
};

TEST_F(MetronomeTest, TheTempoIsKeptAsSecondsABeatAndReadBackRoundedUp) {
    MetronomeView& v = pendulum();
    const struct {
        unsigned set, read;
    } rows[] = {{0, 1}, {1, 1}, {79, 80}, {80, 80}, {120, 120}, {224, 225}, {225, 225}, {300, 225}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.set);
        v.setBpm(r.set);
        v.updateWeightPosition();
        EXPECT_EQ(v.bpm(), r.read);
        EXPECT_EQ(v.tempoDisplay()->text(), std::to_string(r.read));
    }
    v.setBpm(0);
    EXPECT_FLOAT_EQ(v.duration(), 60.0f);
}

TEST_F(MetronomeTest, ItStartsStillAtEightyWithTheWeightWhereTheTempoPutsIt) {
    MetronomeView& v = pendulum();
    EXPECT_EQ(v.bpm(), 80u);
    EXPECT_EQ(v.tempoDisplay()->text(), "80");
    EXPECT_NEAR(v.metronomeWeight()->center().y, 242.678, 0.001);
    EXPECT_FALSE(v.armIsAnimating());
    EXPECT_FALSE(v.soundThreadRunning());
    EXPECT_EQ(v.armDegrees(), 0);
    EXPECT_TRUE(v.panelShowsFront());
    EXPECT_EQ(v.containerView()->frame(), phone::CGRectMake(60, 180, 200, 200));
    EXPECT_EQ(v.tempoDisplay()->frame(), phone::CGRectMake(135, 440, 50, 18));
    // The arm turns about its foot; the weight hangs on the arm.
    EXPECT_EQ(v.metronomeArm()->anchorPoint(), (phone::Point{0.5, 1.0}));
    EXPECT_EQ(v.metronomeArm()->center(), (phone::Point{150, 460}));
    EXPECT_EQ(v.metronomeWeight()->superview(), v.metronomeArm());
}

TEST_F(MetronomeTest, TheWeightSetsTheTempoWithinItsTravel) {
    MetronomeView& v = pendulum();
    const struct {
        const char* name;
        float by;
        double y;
        unsigned bpm;
    } rows[] = {
        {"to the top", 120.0f - 242.678f, 120, 1},
        {"past the top", -50, 120, 1},
        {"to the bottom", 320, 440, 210},
        {"past the bottom", 40, 440, 210},
        {"back up: 79 reads back as 80", -200, 240, 80},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        v.dragWeightByYDisplacement(r.by);
        EXPECT_NEAR(v.metronomeWeight()->center().y, r.y, 0.01);
        EXPECT_EQ(v.bpm(), r.bpm);
        EXPECT_EQ(v.tempoDisplay()->text(), std::to_string(r.bpm));
    }
}

TEST_F(MetronomeTest, MovesTurnTheArmOrDragTheWeightByTheirDirection) {
    const struct {
        const char* name;
        phone::Point to;  // from (160, 300)
        double weightBy;  // how far the weight moved
        float arm;        // the arm's angle after the move
    } rows[] = {
        {"one point down: nothing", {160, 301}, 0, 0},
        {"a point and a half down: the weight", {160, 301.5}, 1.5, 0},
        {"equal parts: the arm", {165, 305}, 0, static_cast<float>(std::atan2(305 - 440, 5) * 180 / M_PI + 90)},
        {"far right: the arm at its limit", {300, 310}, 0, 20},
        {"far left: the arm at its limit", {20, 310}, 0, -20},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        view_.reset();
        MetronomeView& v = pendulum();
        const double y0 = v.metronomeWeight()->center().y;
        drag(v, {160, 300}, r.to, /*end=*/false);
        EXPECT_NEAR(v.metronomeWeight()->center().y - y0, r.weightBy, 1e-3);
        EXPECT_NEAR(v.armDegrees(), r.arm, 1e-4);
        EXPECT_EQ(v.tempoChangeInProgress(), r.weightBy != 0);
        phone::Touch t;
        v.touchesCancelled(t);
        EXPECT_FALSE(v.tempoChangeInProgress());
    }
}

TEST_F(MetronomeTest, OneAccentThenTicksAtTheTempoEachSwingingTheArmAndTurningThePanel) {
    MetronomeView& v = pendulum();
    flick(v, 50);  // to the right: starts from the right-hand side
    EXPECT_TRUE(v.armIsAnimating());
    EXPECT_EQ(v.armDegrees(), 20);
    settle(v);
    run(v, 3.1);
    const auto beats = v.beats();
    ASSERT_EQ(beats.size(), 5u);
    EXPECT_TRUE(beats[0].accent);
    for (size_t i = 1; i < beats.size(); ++i) {
        EXPECT_FALSE(beats[i].accent) << i;
        EXPECT_NEAR(beats[i].time - beats[i - 1].time, 60.0 / 80, 0.011) << i;
    }
    EXPECT_EQ(v.beatNumber(), 6u);
    // Each beat swings the arm to the other side over one beat, and turns the panel over.
    ASSERT_TRUE(v.armAnimation());
    EXPECT_EQ(v.armAnimation()->toDegrees, -v.armAnimation()->fromDegrees);
    EXPECT_FLOAT_EQ(static_cast<float>(v.armAnimation()->duration), 0.75f);
    EXPECT_FALSE(v.armIsAtRightExtreme()) << "five swings from the right end on the left";
    ASSERT_EQ(v.panelFlips().size(), 5u);
    EXPECT_TRUE(v.panelFlips()[0].fromLeft);
    EXPECT_FALSE(v.panelFlips()[1].fromLeft);
    EXPECT_FALSE(v.panelShowsFront());

    // A tap without movement stops it: upright, no thread, no more beats.
    flick(v, 0);
    EXPECT_FALSE(v.armIsAnimating());
    EXPECT_FALSE(v.soundThreadRunning());
    EXPECT_EQ(v.armDegrees(), 0);
    run(v, 1.0);
    EXPECT_EQ(v.beats().size(), 5u);
}

// The sound thread asks for the highest priority; where the system refuses it, the log says
// so and the beats go on.
TEST_F(MetronomeTest, TheSoundThreadAsksForTheHighestPriorityAndSaysWhenItIsRefused) {
    bool given = false;
    std::thread probe([&] { given = platform::raiseThreadPriority(); });
    probe.join();
    auto lines = [](const std::string& text) {
        size_t n = 0;
        for (size_t at = text.find("Metronome: the sound thread keeps its priority"); at != std::string::npos;
             at = text.find("Metronome: the sound thread keeps its priority", at + 1))
            ++n;
        return n;
    };
    platform::LogCapture log;
    platform::refuseThreadPriorityForTesting(1);
    MetronomeView& v = pendulum();
    flick(v, 50);
    settle(v);
    run(v, 1.6);
    EXPECT_EQ(lines(log.text()), 1u) << log.text();
    EXPECT_NE(log.text().find(std::strerror(EACCES)), std::string::npos) << log.text();
    EXPECT_EQ(v.beats().size(), 3u) << "refused, it keeps time all the same";
    flick(v, 0);
    // Started again: a line only where this machine refuses it too.
    flick(v, 50);
    settle(v);
    flick(v, 0);
    EXPECT_EQ(lines(log.text()), given ? 1u : 2u) << log.text();
}

TEST_F(MetronomeTest, ALeftFlickStartsAtMinusTwentyAndSwingsRight) {
    MetronomeView& v = pendulum();
    flick(v, -50);
    EXPECT_EQ(v.armDegrees(), -20);
    EXPECT_FALSE(v.armIsAtRightExtreme());
    settle(v);
    ASSERT_TRUE(v.armAnimation());
    EXPECT_EQ(v.armAnimation()->fromDegrees, -20);
    EXPECT_EQ(v.armAnimation()->toDegrees, 20);
    // Half way through the beat the arm stands upright; at its end it is on the right.
    platform::RunLoop::main().advance(0.375);
    EXPECT_NEAR(v.presentedArmDegrees(), 0, 0.5);
    platform::RunLoop::main().advance(0.3);
    EXPECT_GT(v.presentedArmDegrees(), 15);
}

TEST_F(MetronomeTest, AWeightDragEndsRunningFromTheRightAtTheNewTempoWithAnAccent) {
    MetronomeView& v = pendulum();
    flick(v, 50);
    settle(v);
    run(v, 0.8);
    ASSERT_EQ(v.beats().size(), 2u);
    // Downwards by 50 points: the first move stops it, the end restarts it.
    drag(v, {160, 300}, {160, 330});
    EXPECT_EQ(v.bpm(), 100u);
    EXPECT_TRUE(v.armIsAnimating());
    EXPECT_EQ(v.armDegrees(), 20);
    settle(v);
    run(v, 1.25);
    const auto beats = v.beats();
    ASSERT_EQ(beats.size(), 5u);
    EXPECT_TRUE(beats[2].accent);
    EXPECT_FALSE(beats[3].accent);
    EXPECT_NEAR(beats[3].time - beats[2].time, 0.6, 0.011);
}

TEST_F(MetronomeTest, ASwingAskedForBeforeAStopLeavesItStoppedAndTheNextFlickStartsIt) {
    MetronomeView& v = pendulum();
    flick(v, 50);
    settle(v);
    run(v, 0.8);
    ASSERT_EQ(v.beats().size(), 2u);
    // The sound thread asked for a swing just before the stop; it reaches the main thread after.
    const uint64_t before = v.generation();
    flick(v, 0);
    v.animateArmToOppositeExtreme(before);
    EXPECT_FALSE(v.armIsAnimating());
    EXPECT_EQ(v.armDegrees(), 0);
    EXPECT_FALSE(v.armAnimation());
    EXPECT_EQ(v.panelFlips().size(), 2u) << "the late swing turns nothing over";
    flick(v, 50);
    EXPECT_TRUE(v.soundThreadRunning());
    EXPECT_TRUE(v.armIsAnimating());
    settle(v);
    EXPECT_EQ(v.beats().size(), 3u);
    EXPECT_TRUE(v.beats().back().accent);
    // A swing of the stopped thread is dropped while the new one runs too.
    v.animateArmToOppositeExtreme(before);
    EXPECT_EQ(v.panelFlips().size(), 3u);
}

TEST_F(MetronomeTest, ChoosingThreeFourWhileRunningRestartsWithOneAccentAndIsKept) {
    showScreen();
    MetronomeView& v = *screen_->metronomeView();
    EXPECT_EQ(screen_->timeSignature(), 4) << "the registered default";
    EXPECT_EQ(nav_->navigationBar()->barStyle(), phone::BarStyle::Black);
    flick(v, 50);
    settle(v);
    run(v, 1.6);
    ASSERT_EQ(v.beats().size(), 3u);

    v.infoButton()->sendActionsForControlEvents(phone::ControlEventTouchUpInside);
    RootViewController* root = screen_->rootViewController();
    ASSERT_TRUE(root->preferencesViewController());
    EXPECT_FALSE(root->metronomeSideShowing());
    ASSERT_EQ(root->flips().size(), 1u);
    EXPECT_TRUE(root->flips()[0].fromRight);
    phone::TableView* table = root->preferencesViewController()->preferencesView()->tableView();
    table->layoutIfNeeded();
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 2})->accessoryType(), phone::TableViewCellAccessoryType::Checkmark);
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 1})->textLabel()->text(), "3/4");

    table->tapRow({0, 1});
    EXPECT_EQ(screen_->timeSignature(), 3);
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 1})->accessoryType(), phone::TableViewCellAccessoryType::Checkmark);
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 2})->accessoryType(), phone::TableViewCellAccessoryType::None);
    EXPECT_FALSE(table->indexPathForSelectedRow());
    settle(v);
    run(v, 1.6);
    const auto beats = v.beats();
    ASSERT_EQ(beats.size(), 6u);
    EXPECT_TRUE(beats[3].accent) << "the restart";
    EXPECT_FALSE(beats[4].accent);
    EXPECT_FALSE(beats[5].accent) << "the bar does not accent";

    root->preferencesViewController()->doneItem()->tap();
    EXPECT_TRUE(root->metronomeSideShowing());
    EXPECT_FALSE(root->flips().back().fromRight);

    // Leaving keeps it sounding and stores the choice.
    nav_->popViewControllerAnimated(false);
    EXPECT_EQ(nav_->navigationBar()->barStyle(), phone::BarStyle::Default);
    run(v, 0.8);
    EXPECT_EQ(v.beats().size(), 7u);
    EXPECT_TRUE(v.soundThreadRunning());
    nav_->pushViewController(screen_, false);
    EXPECT_TRUE(v.armIsAnimating());
    phone::UserDefaults::standardUserDefaults().reset();
    EXPECT_EQ(phone::UserDefaults::standardUserDefaults().integerForKey(MetronomeViewX::kTimeSignatureKey), 3);
}

TEST_F(MetronomeTest, AStoredTimeSignatureOutsideTwoToFourChecksNoRow) {
    const struct {
        int stored, loaded, checkedRow;
    } rows[] = {{2, 2, 0}, {3, 3, 1}, {7, 0, -1}, {1, 0, -1}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.stored);
        phone::UserDefaults::standardUserDefaults().setInteger(r.stored, MetronomeViewX::kTimeSignatureKey);
        auto screen = std::make_shared<MetronomeViewX>();
        screen->view();
        EXPECT_EQ(screen->timeSignature(), r.loaded);
        phone::TableView table(phone::CGRectMake(0, 0, 320, 300), phone::TableViewStyle::Grouped);
        for (int row = 0; row < 3; ++row)
            EXPECT_EQ(screen->tableView_accessoryTypeForRowWithIndexPath(table, {0, row}),
                      row == r.checkedRow ? phone::TableViewCellAccessoryType::Checkmark
                                          : phone::TableViewCellAccessoryType::None);
        EXPECT_EQ(screen->tableView_titleForHeaderInSection(table, 0), "Time Signature");
    }
}

TEST_F(MetronomeTest, Screenshots) {
    showScreen();
    MetronomeView& v = *screen_->metronomeView();
    v.dragWeightByYDisplacement(-110);  // the weight above the panel
    flick(v, 50);
    settle(v);
    run(v, 0.2);
    EXPECT_TRUE(phone::Screen::main().writePNG(testOutputPath("phone", "metronome-running.png"), 2.0));
    v.stopSoundAndArm();
    v.infoButton()->sendActionsForControlEvents(phone::ControlEventTouchUpInside);
    EXPECT_TRUE(phone::Screen::main().writePNG(testOutputPath("phone", "metronome-preferences.png"), 2.0));
}
