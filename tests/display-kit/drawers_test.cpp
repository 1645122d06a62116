// The four-drawer controller, headless: set-up per copy, placement, resizing, toggles.
#include <gtest/gtest.h>

#include <memory>

#include "desktop/display-kit/drawer_controller.h"
#include "platform/appkit/window.h"

using namespace platform;

namespace {

// A window as the interfaces make it: its left drawer, the controller's outlets and
// the resize notification routed to the controller.
template <class Controller>
struct DrawerWindow {
    explicit DrawerWindow(Rect frame = NSMakeRect(100, 100, 500, 401))
        : window(std::make_unique<Window>(frame, NSStandardWindowMask, "Drawers")) {
        controller.myParentWindow = window.get();
        controller.leftDrawer = window->addDrawer({200, 200}, RectEdge::MinX);
        window->didResize = [this](Window&) { controller.windowDidResize(); };
        controller.awakeFromNib();
    }
    std::unique_ptr<Window> window;
    Controller controller;
};

}  // namespace

TEST(DrawerController, TheCopiesMakeTheirDrawers) {
    DrawerWindow<AM3DSpectrumController> d3;
    DrawerWindow<AM2DSpectrumController> d2;
    DrawerWindow<AMEEGSpectrumController> eeg;
    EXPECT_EQ(d3.controller.leftDrawer->minContentSize(), NSMakeSize(130, 130));
    EXPECT_EQ(d2.controller.leftDrawer->minContentSize(), NSMakeSize(230, 230));
    EXPECT_EQ(eeg.controller.leftDrawer->minContentSize(), NSMakeSize(230, 230));
    EXPECT_EQ(eeg.controller.leftDrawer->maxContentSize(), NSMakeSize(300, 300));
    for (FourDrawerController* c : {static_cast<FourDrawerController*>(&d3.controller),
                                    static_cast<FourDrawerController*>(&d2.controller)}) {
        EXPECT_EQ(c->bottomDrawer(), nullptr);
        EXPECT_EQ(c->upperRightDrawer(), nullptr);
        EXPECT_EQ(c->lowerRightDrawer(), nullptr);
        EXPECT_EQ(c->myParentWindow->drawers().size(), 1u);
    }
    FourDrawerController& c = eeg.controller;
    ASSERT_NE(c.bottomDrawer(), nullptr);
    ASSERT_NE(c.upperRightDrawer(), nullptr);
    ASSERT_NE(c.lowerRightDrawer(), nullptr);
    EXPECT_EQ(c.bottomDrawer()->contentSize(), NSMakeSize(100, 100));
    EXPECT_EQ(c.bottomDrawer()->maxContentSize(), NSMakeSize(100, 100));
    EXPECT_EQ(c.upperRightDrawer()->contentSize(), NSMakeSize(150, 150));
    EXPECT_EQ(c.lowerRightDrawer()->minContentSize(), NSMakeSize(50, 50));
    // Placed from the start, none of them open.
    EXPECT_EQ(c.bottomDrawer()->leadingOffset(), 50);
    EXPECT_EQ(c.upperRightDrawer()->trailingOffset(), 200);
    for (auto& drawer : eeg.window->drawers()) EXPECT_EQ(drawer->state(), NSDrawerClosedState);
}

TEST(DrawerController, OffsetsFollowTheWindowSize) {
    DrawerWindow<AMEEGSpectrumController> eeg;
    FourDrawerController& c = eeg.controller;
    struct Case {
        double width, height;
        double bottomTrailing, upperTrailing, lowerLeading, lowerTrailing;
    };
    const Case cases[] = {
        {500, 401, 230, 200, 200, 51},  // odd height: the odd point goes below
        {500, 400, 230, 200, 200, 50},
        {300, 400, 30, 200, 200, 50},
        {320, 301, 50, 150, 150, 51},
    };
    for (const Case& k : cases) {
        eeg.window->setFrame(NSMakeRect(100, 100, k.width, k.height));
        SCOPED_TRACE(std::to_string(k.width) + " x " + std::to_string(k.height));
        EXPECT_EQ(c.bottomDrawer()->leadingOffset(), 50);
        EXPECT_EQ(c.bottomDrawer()->trailingOffset(), k.bottomTrailing);
        EXPECT_EQ(c.upperRightDrawer()->leadingOffset(), 50);
        EXPECT_EQ(c.upperRightDrawer()->trailingOffset(), k.upperTrailing);
        EXPECT_EQ(c.lowerRightDrawer()->leadingOffset(), k.lowerLeading);
        EXPECT_EQ(c.lowerRightDrawer()->trailingOffset(), k.lowerTrailing);
        // The bottom drawer always runs from 50 to 270.
        c.openBottomDrawer(nullptr);
        Rect bottom = c.bottomDrawer()->frameOnScreen();
        EXPECT_EQ(bottom.minX(), 150);
        EXPECT_EQ(bottom.maxX(), 370);
    }
}

TEST(DrawerController, RightDrawersShare300) {
    DrawerWindow<AMEEGSpectrumController> eeg;
    FourDrawerController& c = eeg.controller;
    struct Case {
        double asked;
        double dragged, other;
    };
    const Case cases[] = {{123, 130, 170}, {7, 50, 250}, {260, 250, 50}, {120, 120, 180}, {50.5, 60, 240}};
    for (bool upper : {true, false}) {
        Drawer* dragged = upper ? c.upperRightDrawer() : c.lowerRightDrawer();
        Drawer* other = upper ? c.lowerRightDrawer() : c.upperRightDrawer();
        for (const Case& k : cases) {
            SCOPED_TRACE(std::to_string(k.asked) + (upper ? " upper" : " lower"));
            dragged->resizeContent({k.asked, 170});
            EXPECT_EQ(dragged->contentSize(), NSMakeSize(k.dragged, 170));
            EXPECT_EQ(other->contentSize().width, k.other);
        }
    }
    // Another sender only gets its width rounded and clamped.
    Size answer = c.drawerWillResizeContents(*c.bottomDrawer(), {71, 80});
    EXPECT_EQ(answer, NSMakeSize(80, 80));
    EXPECT_EQ(c.upperRightDrawer()->contentSize().width, 240);  // from the last drag
}

TEST(DrawerController, TogglesFollowTheDrawerStates) {
    DrawerWindow<AMEEGSpectrumController> eeg;
    FourDrawerController& c = eeg.controller;
    using Toggle = void (FourDrawerController::*)(Control*);
    struct Case {
        Toggle open, close, toggle;
        Drawer* drawer;
        RectEdge edge;
    };
    const Case cases[] = {
        {&FourDrawerController::openLeftDrawer, &FourDrawerController::closeLeftDrawer,
         &FourDrawerController::toggleLeftDrawer, c.leftDrawer, RectEdge::MinX},
        {&FourDrawerController::openBottomDrawer, &FourDrawerController::closeBottomDrawer,
         &FourDrawerController::toggleBottomDrawer, c.bottomDrawer(), RectEdge::MinY},
        {&FourDrawerController::openUpperRightDrawer, &FourDrawerController::closeUpperRightDrawer,
         &FourDrawerController::toggleUpperRightDrawer, c.upperRightDrawer(), RectEdge::MaxX},
        {&FourDrawerController::openLowerRightDrawer, &FourDrawerController::closeLowerRightDrawer,
         &FourDrawerController::toggleLowerRightDrawer, c.lowerRightDrawer(), RectEdge::MaxX},
    };
    for (const Case& k : cases) {
        Drawer* d = k.drawer;
        (c.*k.toggle)(nullptr);
        EXPECT_EQ(d->state(), NSDrawerOpeningState);
        EXPECT_EQ(d->edge(), k.edge);
        (c.*k.toggle)(nullptr);  // an opening drawer closes
        EXPECT_EQ(d->state(), NSDrawerClosingState);
        (c.*k.toggle)(nullptr);  // a closing drawer opens again
        EXPECT_EQ(d->state(), NSDrawerOpeningState);
        d->settle();
        (c.*k.close)(nullptr);
        d->settle();
        EXPECT_EQ(d->state(), NSDrawerClosedState);
        (c.*k.open)(nullptr);
        d->settle();
        EXPECT_EQ(d->state(), NSDrawerOpenState);
        (c.*k.toggle)(nullptr);
        EXPECT_EQ(d->state(), NSDrawerClosingState);
    }
    // The explicit left toggle opens on the left edge whatever the preferred edge.
    c.leftDrawer->setPreferredEdge(RectEdge::MaxX);
    c.leftDrawer->settle();
    c.toggleLeftXDrawer(nullptr);
    EXPECT_EQ(c.leftDrawer->edge(), RectEdge::MinX);
    c.toggleLeftDrawer(nullptr);
    c.leftDrawer->settle();
    c.toggleLeftDrawer(nullptr);
    EXPECT_EQ(c.leftDrawer->edge(), RectEdge::MaxX);
}

TEST(DrawerController, WithoutTheirDrawersTheActionsDoNothing) {
    DrawerWindow<AM2DSpectrumController> d2;
    FourDrawerController& c = d2.controller;
    c.openBottomDrawer(nullptr);
    c.toggleUpperRightDrawer(nullptr);
    c.openLowerRightDrawer(nullptr);
    c.closeBottomDrawer(nullptr);
    d2.window->setFrame(NSMakeRect(0, 0, 640, 480));
    EXPECT_EQ(d2.window->drawers().size(), 1u);
    c.openLeftDrawer(nullptr);
    EXPECT_TRUE(c.leftDrawer->isOpen());
    // No parent window: nothing is made.
    AMEEGSpectrumController loose;
    loose.awakeFromNib();
    loose.toggleBottomDrawer(nullptr);
    loose.windowDidResize();
    EXPECT_EQ(loose.bottomDrawer(), nullptr);
}

TEST(DrawerController, TheOnScreenToggleOpensTheDrawerWhereItFits) {
    // A 1024 x 768 screen; the left drawer is 200 wide.
    const Rect savedScreen = Application::shared().screenFrame();
    Application::shared().setScreenFrame(NSMakeRect(0, 0, 1024, 768));
    struct Case {
        const char* name;
        double x, width;
        RectEdge preferred;
        RectEdge edge;
        double movedTo;
    };
    const Case cases[] = {
        {"room on its own edge", 300, 500, RectEdge::MinX, RectEdge::MinX, 300},
        {"room only on the other edge", 0, 500, RectEdge::MinX, RectEdge::MaxX, 0},
        {"a right drawer with room only on the left", 500, 500, RectEdge::MaxX, RectEdge::MinX, 500},
        {"room on neither: the window moves", 132, 760, RectEdge::MinX, RectEdge::MinX, 200},
        {"a right drawer, room on neither", 132, 760, RectEdge::MaxX, RectEdge::MaxX, 64},
        {"too wide to fit with it: the larger room", 50, 900, RectEdge::MinX, RectEdge::MaxX, 50},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        DrawerWindow<AMEEGSpectrumController> eeg(NSMakeRect(k.x, 100, k.width, 401));
        FourDrawerController& c = eeg.controller;
        c.leftDrawer->setPreferredEdge(k.preferred);
        c.toggleLeftDrawerOnScreen(nullptr);
        EXPECT_TRUE(c.leftDrawer->isOpen());
        EXPECT_EQ(c.leftDrawer->edge(), k.edge);
        EXPECT_EQ(eeg.window->frame().minX(), k.movedTo);
        const Rect drawer = c.leftDrawer->frameOnScreen();
        if (k.width + 200 <= 1024) {
            EXPECT_GE(drawer.minX(), 0);
            EXPECT_LE(drawer.maxX(), 1024);
        }
        // Closing moves nothing.
        c.leftDrawer->settle();
        c.toggleLeftDrawerOnScreen(nullptr);
        EXPECT_FALSE(c.leftDrawer->isOpen());
        EXPECT_EQ(eeg.window->frame().minX(), k.movedTo);
    }
    Application::shared().setScreenFrame(savedScreen);
}
