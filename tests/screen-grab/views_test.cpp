// The grab window's views: the tab view's transitions and their length, the folding box
// and the siblings that move with it, the image view's placement, and the picture helpers.
#include <gtest/gtest.h>

#include <numbers>

#include "desktop/screen-grab/MainController.h"
#include "desktop/screen-grab/grab_views.h"
#include "platform/appkit/appkit.h"
#include "platform/foundation/runloop.h"
#include "platform/quartz/canvas2d.h"
#include "tests/support/test_output.h"
#include "tests/screen-grab/fixture.h"

namespace {

class GrabViews : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::RunLoop::bindMainThread();
        platform::RunLoop::main().reset();
        platform::RunLoop::main().useVirtualClock();
        window_ = std::make_unique<platform::Window>(platform::NSMakeRect(0, 0, 300, 240));
        tabs_ = window_->contentView().add<AnimatingTabView>(platform::NSMakeRect(0, 0, 300, 240));
        platform::View* one = tabs_->addTabViewItem("one", "One");
        one->add<platform::Button>(platform::NSMakeRect(20, 20, 100, 30), "First");
        platform::View* two = tabs_->addTabViewItem("two", "Two");
        two->add<platform::CheckBox>(platform::NSMakeRect(20, 150, 140, 22), "Second");
        tabs_->awakeFromNib();
    }
    void TearDown() override {
        window_.reset();
        platform::RunLoop::main().reset();
        platform::RunLoop::main().setClock(platform::steadyClock());
    }
    std::unique_ptr<platform::Window> window_;
    AnimatingTabView* tabs_ = nullptr;
};

}  // namespace

TEST_F(GrabViews, APageChangeAnimatesHalfASecondOrThreeAfterAShiftClick) {
    struct Case {
        bool shift;
        double lasts;
    };
    for (const Case& c : {Case{false, 0.5}, Case{true, 3.0}, Case{false, 0.5}}) {
        SCOPED_TRACE(c.lasts);
        if (c.shift) tabs_->mouseDown(platform::Event::mouse(platform::EventType::LeftMouseDown, {10, 230}, platform::NSShiftKeyMask));
        const int next = 1 - tabs_->indexOfSelectedTabViewItem();
        tabs_->selectTabViewItemAtIndex(next);
        ASSERT_TRUE(tabs_->isAnimating());
        EXPECT_EQ(tabs_->transitionDuration(), c.lasts);
        EXPECT_TRUE(tabs_->pageAtIndex(next)->isHidden());  // the picture stands in for it
        platform::RunLoop::main().advance(c.lasts * 0.5);
        ASSERT_TRUE(tabs_->transitionPicture());
        EXPECT_GT(tabs_->currentValue(), 0.2);
        EXPECT_LT(tabs_->currentValue(), 0.8);
        platform::RunLoop::main().advance(c.lasts * 0.45);
        EXPECT_TRUE(tabs_->isAnimating());
        platform::RunLoop::main().advance(c.lasts * 0.2);
        EXPECT_FALSE(tabs_->isAnimating());
        EXPECT_FALSE(tabs_->pageAtIndex(next)->isHidden());
        EXPECT_FALSE(tabs_->transitionPicture());
        EXPECT_FALSE(tabs_->slowMotionDemo());
    }
}

TEST_F(GrabViews, EveryStyleRunsFromTheOldPageToTheNew) {
    const platform::ImageRGBA a = solid(120, 80, 250, 30, 30);
    const platform::ImageRGBA b = solid(120, 80, 30, 30, 250);
    for (int style : {0, 1, 2, 3, 4, 5, 6, 7, 9}) {
        SCOPED_TRACE(style);
        tabs_->setTransitionStyle(style);
        EXPECT_EQ(tabs_->transitionFrame(a, b, 0).pixels, a.pixels);
        EXPECT_EQ(tabs_->transitionFrame(a, b, 1).pixels, b.pixels);
        const platform::ImageRGBA mid = tabs_->transitionFrame(a, b, 0.5);
        EXPECT_NE(mid.pixels, a.pixels);
        EXPECT_NE(mid.pixels, b.pixels);
        platform::writePNG(mid, testOutputPath("video", "transition-style-" + std::to_string(style) + ".png"));
    }
    // A style outside 0..7 is the ripple.
    EXPECT_EQ(AnimatingTabView::kindForStyle(9), platform::TransitionKind::Ripple);
    EXPECT_EQ(AnimatingTabView::kindForStyle(-1), platform::TransitionKind::Ripple);
    EXPECT_EQ(AnimatingTabView::kindForStyle(6), platform::TransitionKind::Ripple);
    EXPECT_EQ(AnimatingTabView::kindForStyle(5), platform::TransitionKind::PageCurl);
    tabs_->setTransitionStyle(6);
    const auto six = tabs_->transitionFrame(a, b, 0.4);
    tabs_->setTransitionStyle(9);
    EXPECT_EQ(tabs_->transitionFrame(a, b, 0.4).pixels, six.pixels);
}

TEST_F(GrabViews, TheTransitionStartsFromPicturesOfBothPages) {
    tabs_->setTransitionStyle(2);  // dissolve: the first step is near the old page
    tabs_->selectTabViewItemAtIndex(1);
    platform::RunLoop::main().advance(1.0 / 30 + 0.001);
    const platform::ImageRGBA* picture = tabs_->transitionPicture();
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width, 300);
    EXPECT_EQ(picture->height, 240);
    // The old page's button shows in its place (bottom left), blue, early in the dissolve.
    const auto p = picture->atBottomLeft(70, 35);
    EXPECT_LT(p[0], 150);
    EXPECT_GT(p[2], 150);
    platform::RunLoop::main().advance(1.0);
}

TEST(CollapsibleBox, FoldingTwiceRestoresTheSizeAndTheSiblingsMoveWithIt) {
    platform::RunLoop::bindMainThread();
    platform::RunLoop::main().reset();
    platform::RunLoop::main().useVirtualClock();
    platform::View parent(platform::NSMakeRect(0, 0, 300, 300));
    auto* box = parent.add<CollapsibleBox>(platform::NSMakeRect(10, 150, 200, 88));
    EXPECT_TRUE(box->isExpanded());
    EXPECT_EQ(box->otherFrameSize().height, 38);
    auto* inside = box->add<platform::Button>(platform::NSMakeRect(8, 50, 80, 26), "Lower");
    auto* below = parent.add<platform::Button>(platform::NSMakeRect(10, 100, 80, 26), "Below");
    auto* above = parent.add<platform::Button>(platform::NSMakeRect(10, 260, 80, 26), "Above");
    MainController mover;
    box->animationDelegate = &mover;

    box->setExpanded(true);  // unchanged: nothing happens
    EXPECT_EQ(box->frame(), platform::NSMakeRect(10, 150, 200, 88));
    box->setExpanded(false);
    platform::RunLoop::main().advance(0.1);
    EXPECT_GT(box->frame().size.height, 38);  // under way
    platform::RunLoop::main().advance(0.2);
    EXPECT_EQ(box->frame(), platform::NSMakeRect(10, 200, 200, 38));  // the top edge stays
    EXPECT_EQ(below->frame().origin.y, 150);                          // pulled up by as much
    EXPECT_EQ(above->frame().origin.y, 260);
    EXPECT_TRUE(inside->isHidden());  // no longer inside the strip
    box->setExpanded(true);
    platform::RunLoop::main().advance(0.3);
    EXPECT_EQ(box->frame(), platform::NSMakeRect(10, 150, 200, 88));
    EXPECT_EQ(below->frame().origin.y, 100);
    EXPECT_FALSE(inside->isHidden());
    // Without a delegate the box moves alone, and without animation at once.
    box->animationDelegate = nullptr;
    box->setExpanded(false, false);
    EXPECT_EQ(box->frame(), platform::NSMakeRect(10, 200, 200, 38));
    EXPECT_EQ(below->frame().origin.y, 100);
    platform::RunLoop::main().reset();
    platform::RunLoop::main().setClock(platform::steadyClock());
}

TEST(HybridImageView, CentresTheImageAtWholePixelsOnItsBackground) {
    HybridImageView view(platform::NSMakeRect(0, 0, 101, 60));
    EXPECT_EQ(view.originForCenteredImage(), (platform::Point{0, 0}));
    EXPECT_EQ(view.backgroundColor(), (platform::Color{0.75, 0.75, 0.75, 1.0}));
    view.setBackgroundColor(std::nullopt);
    EXPECT_EQ(view.backgroundColor(), (platform::Color{0.75, 0.75, 0.75, 1.0}));
    view.setImage(solid(40, 21, 255, 0, 0));
    EXPECT_EQ(view.originForCenteredImage(), (platform::Point{30, 19}));
    platform::ImageRGBA out;
    ASSERT_TRUE(view.renderContent(out));
    EXPECT_EQ(out.atBottomLeft(30, 19)[0], 255);
    EXPECT_EQ(out.atBottomLeft(29, 19)[0], 191);  // the grey around it
    EXPECT_EQ(out.atBottomLeft(69, 39)[0], 255);
    EXPECT_EQ(out.atBottomLeft(69, 40)[0], 191);
    EXPECT_EQ(out.atBottomLeft(70, 39)[0], 191);
}

TEST(GrabPictures, ClearingABitmapAndThePictureOfAView) {
    platform::ImageRGBA bitmap = solid(4, 3, 9, 9, 9);
    ClearBitmapImageRep(bitmap);
    EXPECT_EQ(bitmap.pixels, std::vector<uint8_t>(48, 0));
    platform::ImageRGBA none;
    ClearBitmapImageRep(none);  // nothing to clear
    EXPECT_TRUE(none.pixels.empty());

    platform::View page(platform::NSMakeRect(0, 0, 200, 100));
    page.add<platform::Button>(platform::NSMakeRect(10, 10, 80, 30), "Save");
    auto* hidden = page.add<platform::Button>(platform::NSMakeRect(110, 10, 80, 30), "Hidden");
    hidden->setHidden(true);
    const platform::ImageRGBA picture = pictureOfView(page);
    ASSERT_EQ(picture.width, 200);
    EXPECT_GT(picture.atBottomLeft(15, 25)[2], 150);        // the button's blue
    EXPECT_EQ(picture.atBottomLeft(150, 25), picture.atBottomLeft(150, 80));  // hidden: background
}
