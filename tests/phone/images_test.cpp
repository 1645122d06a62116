// The image screen's flip book and its duration slider, on the virtual clock; the runtime's
// slider as the screens use it.
#include <gtest/gtest.h>

#include "phone/screens/ImagesViewController.h"
#include "phone/runtime/controller.h"
#include "phone/runtime/slider.h"
#include "tests/phone/fixture.h"
#include "tests/support/test_output.h"

using namespace pulvane;
using phone::CGRectMake;

class ImagesTest : public PhoneTest {
  protected:
    std::shared_ptr<ImagesViewController> showScreen() {
        auto screen = std::make_shared<ImagesViewController>();
        nav_ = std::make_shared<phone::NavigationController>(screen);
        window_ = phone::make<phone::Window>(phone::Screen::main().applicationFrame());
        window_->addSubview(nav_->viewShared());
        nav_->view()->setFrame(window_->bounds());
        window_->makeKeyAndVisible();
        screen->viewWillAppear(false);
        return screen;
    }
    static void advance(double seconds) { platform::RunLoop::main().advance(seconds); }

    std::shared_ptr<phone::NavigationController> nav_;
    std::shared_ptr<phone::Window> window_;
};

TEST_F(ImagesTest, TheScreenHoldsFortyFramesASliderAt5AndItsLabel) {
    animationSpeed = 2;
    auto screen = showScreen();
    EXPECT_EQ(screen->title(), "ImagesTitle");
    auto* images = screen->imageView();
    ASSERT_EQ(images->animationImages().size(), 40u);
    for (const auto& frame : images->animationImages()) EXPECT_NE(frame, nullptr);
    EXPECT_EQ(images->animationImages()[0], phone::imageNamed("p24cs.png"));
    EXPECT_EQ(images->animationImages()[39], phone::imageNamed("p63cs.png"));
    EXPECT_EQ(images->frame(), CGRectMake(20, -20, 280, 220));
    EXPECT_DOUBLE_EQ(images->animationDuration(), 2.0);
    auto* slider = screen->slider();
    EXPECT_EQ(slider->frame(), CGRectMake(20, 370, 280, 7));
    EXPECT_EQ(slider->minimumValue(), 0.0f);
    EXPECT_EQ(slider->maximumValue(), 10.0f);
    EXPECT_EQ(slider->value(), 5.0f);  // whatever the duration
    EXPECT_EQ(screen->durationLabel()->text(), "Duration");
    EXPECT_EQ(screen->durationLabel()->frame(), CGRectMake(20, 393, 280, 20));
}

TEST_F(ImagesTest, TheFlipBookPlaysAtItsDurationAndTheSliderChangesIt) {
    animationSpeed = 2;  // 0.05 s a frame
    auto screen = showScreen();
    auto* images = screen->imageView();
    EXPECT_TRUE(images->isAnimating());
    advance(0.05 * 3 + 0.01);
    EXPECT_EQ(images->currentFrame(), 3u);

    // A duration of 0 plays at the phone's own pace, 1/30 s a frame.
    screen->slider()->slideTo(0);
    EXPECT_EQ(images->animationDuration(), 0);
    EXPECT_DOUBLE_EQ(images->frameInterval(), 1.0 / 30);
    const size_t before = images->currentFrame();
    advance(2.0 / 30 + 0.005);
    EXPECT_EQ(images->currentFrame(), (before + 2) % 40);
    // The setting itself stays.
    EXPECT_EQ(animationSpeed, 2.0f);

    // Leaving stops it; the slider starts it again.
    screen->viewWillDisappear(false);
    EXPECT_FALSE(images->isAnimating());
    advance(1);
    EXPECT_EQ(images->currentFrame(), 0u);
    screen->slider()->slideTo(4);
    EXPECT_TRUE(images->isAnimating());
    EXPECT_DOUBLE_EQ(images->frameInterval(), 0.1);
    screen->viewWillDisappear(false);
}

TEST_F(ImagesTest, PictureOfTheImageScreen) {
    animationSpeed = 2;
    auto screen = showScreen();
    advance(0.3);
    EXPECT_TRUE(phone::Screen::main().writePNG(testOutputPath("phone", "images-screen.png"), 2.0));
    screen->viewWillDisappear(false);
}

TEST_F(ImagesTest, ASliderClampsAndSendsOnlyAUsersChange) {
    phone::Slider slider(CGRectMake(0, 0, 223, 7));
    slider.setMaximumValue(10);
    int changes = 0;
    slider.addTarget([&](phone::Control*) { ++changes; }, phone::ControlEventValueChanged);
    slider.setValue(3);  // code: nothing sent
    EXPECT_EQ(slider.value(), 3.0f);
    slider.slideTo(3);  // no move: nothing
    slider.slideTo(12);
    EXPECT_EQ(slider.value(), 10.0f);
    slider.setValue(-4);
    EXPECT_EQ(slider.value(), 0.0f);
    EXPECT_EQ(changes, 1);
    // The track runs between the thumb's half widths.
    EXPECT_EQ(slider.valueAtX(0), 0.0f);
    EXPECT_FLOAT_EQ(slider.valueAtX(11.5 + 100), 5.0f);
    EXPECT_EQ(slider.valueAtX(500), 10.0f);
}
