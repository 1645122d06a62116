// What the runtime gives the touch screens: several fingers with their phases, tap counts,
// image views scaled about their centres (drawn, animated and hit on the scaled box), and
// segmented controls that send only on a change.
#include <gtest/gtest.h>

#include <vector>

#include "phone/runtime/animation.h"
#include "phone/runtime/segmented.h"
#include "tests/phone/fixture.h"

using namespace phone;

namespace {

// A view that keeps every touch it gets.
class Recorder : public View {
  public:
    using View::View;
    void touchesBegan(const Touch& t) override { touches.push_back(t); }
    void touchesMoved(const Touch& t) override { touches.push_back(t); }
    void touchesEnded(const Touch& t) override { touches.push_back(t); }
    void touchesCancelled(const Touch& t) override { touches.push_back(t); }
    std::vector<Touch> touches;
};

}  // namespace

class TouchRuntimeTest : public PhoneTest {
  protected:
    std::shared_ptr<Recorder> showRecorder(bool multiple) {
        window_ = make<Window>(Screen::main().bounds());
        auto v = make<Recorder>(Screen::main().bounds());
        v->setMultipleTouchEnabled(multiple);
        window_->addSubview(v);
        window_->makeKeyAndVisible();
        return v;
    }
    std::shared_ptr<Window> window_;
};

TEST_F(TouchRuntimeTest, QuickTapsNearEachOtherCountOn) {
    auto v = showRecorder(false);
    Screen& s = Screen::main();
    struct Step {
        Point at;
        double after;  // seconds since the last tap ended
        int taps;
    };
    const Step steps[] = {
        {{100, 100}, 0, 1}, {{104, 103}, 0.2, 2}, {{100, 100}, 0.3, 3}, {{100, 100}, 0.5, 1},  // too late
        {{100, 100}, 0.1, 2}, {{160, 100}, 0.1, 1},  // too far
    };
    for (const Step& st : steps) {
        platform::RunLoop::main().advance(st.after);
        v->touches.clear();
        s.tap(st.at);
        ASSERT_EQ(v->touches.size(), 2u);
        EXPECT_EQ(v->touches[0].tapCount, st.taps) << st.at.x << " after " << st.after;
        EXPECT_EQ(v->touches[1].tapCount, st.taps);
        EXPECT_EQ(v->touches[1].phase, TouchPhase::Ended);
    }
}

TEST_F(TouchRuntimeTest, SeveralFingersReachAViewThatTakesThem) {
    for (bool multiple : {true, false}) {
        SCOPED_TRACE(multiple ? "several touches" : "one touch");
        auto v = showRecorder(multiple);
        Screen& s = Screen::main();
        s.touch(0, {10, 10}, TouchPhase::Began);
        s.touch(1, {200, 300}, TouchPhase::Began);
        s.touch(1, {210, 320}, TouchPhase::Moved);
        s.touch(0, {12, 14}, TouchPhase::Moved);
        s.touch(1, {210, 320}, TouchPhase::Ended);
        s.touch(0, {12, 14}, TouchPhase::Ended);
        std::vector<std::pair<int, TouchPhase>> got;
        for (const Touch& t : v->touches) got.emplace_back(t.finger, t.phase);
        const std::vector<std::pair<int, TouchPhase>> all = {
            {0, TouchPhase::Began}, {1, TouchPhase::Began}, {1, TouchPhase::Moved},
            {0, TouchPhase::Moved}, {1, TouchPhase::Ended}, {0, TouchPhase::Ended}};
        const std::vector<std::pair<int, TouchPhase>> first = {
            {0, TouchPhase::Began}, {0, TouchPhase::Moved}, {0, TouchPhase::Ended}};
        EXPECT_EQ(got, multiple ? all : first);
        if (multiple) {
            EXPECT_EQ(v->touches[2].location, (Point{210, 320}));
            EXPECT_EQ(v->touches[2].previousLocation, (Point{200, 300}));
        }
        window_->removeFromSuperview();
    }
    // A finger that lands again before it was lifted ends its old touch as cancelled.
    auto v = showRecorder(true);
    Screen::main().touch(0, {10, 10}, TouchPhase::Began);
    Screen::main().touch(0, {20, 20}, TouchPhase::Began);
    ASSERT_EQ(v->touches.size(), 3u);
    EXPECT_EQ(v->touches[1].phase, TouchPhase::Cancelled);
}

TEST_F(TouchRuntimeTest, AScaledImageViewIsHitAndDrawnOnItsScaledBox) {
    window_ = make<Window>(Screen::main().bounds());
    auto root = make<Recorder>(Screen::main().bounds());
    auto piece = make<AnimatedImageView>(CGRectMake(100, 100, 100, 80));
    piece->setBackgroundColor(Color::clear());
    root->addSubview(piece);
    window_->addSubview(root);
    window_->makeKeyAndVisible();

    piece->setScale(0.5);
    EXPECT_EQ(piece->frame(), CGRectMake(100, 100, 100, 80)) << "the frame stays unscaled";
    EXPECT_EQ(piece->scaledFrame(), CGRectMake(125, 120, 50, 40));
    EXPECT_EQ(piece->center(), (Point{150, 140}));
    // Hit only inside the scaled box (and outside the frame when it grows).
    EXPECT_EQ(Screen::main().viewAt({110, 110}), root.get());
    EXPECT_EQ(Screen::main().viewAt({150, 140}), piece.get());
    piece->setScale(1.5);
    EXPECT_EQ(Screen::main().viewAt({80, 100}), piece.get());
    EXPECT_EQ(piece->scaledFrame(), CGRectMake(75, 80, 150, 120));

    // An animated change answers the new scale at once and is drawn on the way there.
    piece->setScale(1);
    piece->animateScale(2, 0.2);
    EXPECT_DOUBLE_EQ(piece->scale(), 2);
    EXPECT_DOUBLE_EQ(piece->presentedScale(), 1);
    platform::RunLoop::main().advance(0.1);
    EXPECT_NEAR(piece->presentedScale(), 1.5, 0.02);
    platform::RunLoop::main().advance(0.2);
    EXPECT_DOUBLE_EQ(piece->presentedScale(), 2);
    // A scale set without animation replaces one under way.
    piece->animateScale(0.5, 0.2);
    platform::RunLoop::main().advance(0.05);
    piece->setScale(0.8);
    EXPECT_DOUBLE_EQ(piece->presentedScale(), 0.8);
    platform::RunLoop::main().advance(0.3);
    EXPECT_DOUBLE_EQ(piece->presentedScale(), 0.8);

    // Drawn in the scaled box only: a red image at scale 0.5 leaves the frame's corners black.
    auto red = std::make_shared<platform::ImageRGBA>();
    red->resize(10, 10);
    for (size_t i = 0; i < red->pixels.size(); i += 4) {
        red->pixels[i] = 255;
        red->pixels[i + 3] = 255;
    }
    piece->setImage(red);
    piece->setScale(0.5);
    const platform::ImageRGBA shot = Screen::main().paint();
    EXPECT_GT(shot.at(150, 140)[0], 200);
    EXPECT_LT(shot.at(105, 105)[0], 50);
}

TEST_F(TouchRuntimeTest, ASegmentedControlMayIgnoreATouchOnItsSelectedSegment) {
    for (bool reselect : {true, false}) {
        window_ = make<Window>(Screen::main().bounds());
        auto bar = make<ImageSegmentedControl>(std::vector<Image>(3));
        bar->setFrame(CGRectMake(0, 100, 300, 30));
        bar->setSendsOnReselect(reselect);
        bar->setSelectedSegmentIndex(0);
        std::vector<int> sent;
        bar->addTarget([&](Control*) { sent.push_back(bar->selectedSegmentIndex()); }, ControlEventValueChanged);
        window_->addSubview(bar);
        window_->makeKeyAndVisible();
        for (double x : {50.0, 150.0, 150.0, 250.0}) {
            platform::RunLoop::main().advance(1);
            Screen::main().tap({x, 110});
        }
        EXPECT_EQ(sent, reselect ? (std::vector<int>{0, 1, 1, 2}) : (std::vector<int>{1, 2}));
        window_->removeFromSuperview();
    }
}
