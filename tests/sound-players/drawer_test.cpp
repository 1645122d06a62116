// The players' drawer controllers: one class a slot over the sound players' row, only the
// left drawer in a player window, and the shared placement and width rules on that row.
#include <memory>

#include "desktop/sound-players/AMDrawerSoundController.h"
#include "tests/sound-players/window_fixture.h"

namespace {

using platform::NSMakeRect;
using platform::NSMakeSize;

TEST(SoundPlayerDrawers, EverySlotsClassUsesTheSoundPlayersRow) {
    AMDrawerSoundController zero;
    AMDrawerSoundControllerA a;
    AMDrawerSoundControllerI i;
    EXPECT_EQ(zero.slot(), 0);
    EXPECT_EQ(a.slot(), 1);
    EXPECT_EQ(i.slot(), 9);
    for (FourDrawerController* c : {static_cast<FourDrawerController*>(&zero), static_cast<FourDrawerController*>(&i)}) {
        EXPECT_STREQ(c->profile().className, "AMDrawerSoundController");
        EXPECT_EQ(c->profile().leftMinimum, NSMakeSize(100, 100));
        EXPECT_EQ(c->profile().leftMaximum, NSMakeSize(400, 400));
        EXPECT_FALSE(c->profile().makesAllDrawers);
        EXPECT_EQ(c->profile().bottomEnd, 700);
    }
}

TEST(SoundPlayerDrawers, PlacementAndWidthsOnTheRow) {
    platform::Window w(NSMakeRect(0, 0, 1000, 600), platform::NSStandardWindowMask, "p");
    AMDrawerSoundControllerE c;
    c.myParentWindow = &w;
    c.leftDrawer = w.addDrawer({200, 200}, platform::RectEdge::MinX);
    c.awakeFromNib();
    c.setupBottomDrawer();
    c.setupUpperRightDrawer();
    c.setupLowerRightDrawer();
    struct Width {
        double proposed, kept, other;
    };
    for (const Width x : {Width{43, 50, 250}, Width{51, 60, 240}, Width{250, 250, 50}, Width{251, 250, 50},
                          Width{0, 50, 250}, Width{-7, 50, 250}}) {
        const auto got = c.drawerWillResizeContents(*c.upperRightDrawer(), {x.proposed, 77});
        EXPECT_EQ(got, NSMakeSize(x.kept, 77)) << x.proposed;
        EXPECT_EQ(c.lowerRightDrawer()->contentSize().width, x.other) << x.proposed;
        EXPECT_EQ(c.lowerRightDrawer()->contentSize().height, 150);
    }
    struct Frame {
        double width, height, bottomTrailing, upperTrailing, lowerLeading, lowerTrailing;
    };
    for (const Frame f : {Frame{1000, 600, 300, 300, 300, 50}, Frame{600, 601, -100, 300, 300, 51}}) {
        w.setFrame(NSMakeRect(0, 0, f.width, f.height));
        c.windowDidResize();
        EXPECT_EQ(c.bottomDrawer()->leadingOffset(), 50);
        EXPECT_EQ(c.bottomDrawer()->trailingOffset(), f.bottomTrailing);
        EXPECT_EQ(c.upperRightDrawer()->leadingOffset(), 50);
        EXPECT_EQ(c.upperRightDrawer()->trailingOffset(), f.upperTrailing);
        EXPECT_EQ(c.lowerRightDrawer()->leadingOffset(), f.lowerLeading);
        EXPECT_EQ(c.lowerRightDrawer()->trailingOffset(), f.lowerTrailing);
    }
}

using PlayerWindowDrawers = SoundPlayerWindowTest;

TEST_F(PlayerWindowDrawers, APlayerWindowHasItsLeftDrawerOnly) {
    AMSoundController& p = openFolder(fiveTones());
    platform::Window* w = p.outlet.movieWindow;
    ASSERT_EQ(w->drawers().size(), 1u);
    platform::Drawer& left = *w->drawers().front();
    EXPECT_EQ(left.minContentSize(), NSMakeSize(100, 100));
    EXPECT_EQ(left.maxContentSize(), NSMakeSize(400, 400));
    EXPECT_EQ(left.state(), platform::NSDrawerClosedState);
    // The window's "Controls" button toggles it; a resize makes no other drawer.
    auto* toggle = dynamic_cast<platform::Button*>(w->contentView().viewWithIdentifier("toggleLeftDrawer"));
    ASSERT_NE(toggle, nullptr);
    toggle->performClick();
    EXPECT_TRUE(left.isOpen());
    w->setFrame(NSMakeRect(100, 100, 800, 500));
    EXPECT_EQ(w->drawers().size(), 1u);
    toggle->performClick();
    EXPECT_FALSE(left.isOpen());
}

}  // namespace
