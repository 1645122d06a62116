#include "desktop/display-kit/drawer_controller.h"

#include <cmath>
#include <iterator>
#include <memory>

#include "desktop/network/hooks.h"
#include "platform/foundation/log.h"
#include "platform/foundation/notification.h"

using platform::Control;
using platform::Drawer;
using platform::RectEdge;
using platform::Size;

const DrawerControllerProfile kDrawerControllers[8] = {
    {"AM3DSpectrumController", {130, 130}, {300, 300}, false},
    {"AM2DSpectrumController", {230, 230}, {300, 300}, false},
    {"AMEEGSpectrumController", {230, 230}, {300, 300}, true},
    {"AMDrawerController", {100, 100}, {400, 400}, false},
    {"AMDrawerSoundControllerX", {100, 100}, {400, 400}, false, 700},
    // The sound players' windows: only their left drawer is in use.
    {"AMDrawerSoundController", {100, 100}, {400, 400}, false, 700},
    {"AMnewaveController", {100, 100}, {400, 400}, true, 670},
    {"AM2DSpectrumSoundController", {230, 230}, {300, 300}, false},
};
static_assert(std::size(kDrawerControllers) == 8);

namespace {
constexpr Size kBottomSize{100, 100};
constexpr Size kRightSize{150, 150};
constexpr Size kRightMinimum{50, 50};
constexpr double kEdgeMargin = 50;
constexpr float kRightWidths = 300, kRightMinWidth = 50, kRightMaxWidth = 250;

void openOn(Drawer* d, RectEdge edge) {
    if (d) d->openOnEdge(edge);
}
void closeIt(Drawer* d) {
    if (d) d->close();
}
// Opening or open drawers close; closed or closing ones open.
void toggleOn(Drawer* d, RectEdge edge) {
    if (!d) return;
    if (d->isOpen())
        d->close();
    else
        d->openOnEdge(edge);
}

RectEdge opposite(RectEdge e) {
    switch (e) {
        case RectEdge::MinX: return RectEdge::MaxX;
        case RectEdge::MaxX: return RectEdge::MinX;
        case RectEdge::MinY: return RectEdge::MaxY;
        case RectEdge::MaxY: return RectEdge::MinY;
    }
    return e;
}
bool across(RectEdge e) { return e == RectEdge::MinX || e == RectEdge::MaxX; }
// The screen's room beside the window's edge.
double roomBeside(const platform::Rect& window, const platform::Rect& screen, RectEdge e) {
    switch (e) {
        case RectEdge::MinX: return window.minX() - screen.minX();
        case RectEdge::MaxX: return screen.maxX() - window.maxX();
        case RectEdge::MinY: return window.minY() - screen.minY();
        case RectEdge::MaxY: return screen.maxY() - window.maxY();
    }
    return 0;
}
}  // namespace

void placeDrawerOnScreen(Drawer& drawer) {
    platform::Window& window = drawer.parentWindow();
    const platform::Rect screen = platform::Application::shared().visibleScreenFrame();
    const platform::Rect frame = window.frame();
    const RectEdge own = drawer.preferredEdge(), other = opposite(own);
    const double depth = across(own) ? drawer.contentSize().width : drawer.contentSize().height;
    const double room = roomBeside(frame, screen, own), otherRoom = roomBeside(frame, screen, other);
    if (room >= depth) return;
    if (otherRoom >= depth) {
        drawer.setPreferredEdge(other);
        return;
    }
    const double shift = depth - room;
    if (otherRoom >= shift) {
        // Away from the drawer's edge: towards larger coordinates for a Min edge.
        const double signedShift = own == RectEdge::MinX || own == RectEdge::MinY ? shift : -shift;
        platform::Point origin = frame.origin;
        (across(own) ? origin.x : origin.y) += signedShift;
        window.setFrameOrigin(origin);
        return;
    }
    if (otherRoom > room) drawer.setPreferredEdge(other);
}

void FourDrawerController::awakeFromNib() {
    setupLeftDrawer();
    if (!profile_->makesAllDrawers) return;
    setupBottomDrawer();
    setupUpperRightDrawer();
    setupLowerRightDrawer();
    setBottomDrawerOffsets();
    setRightDrawerOffsets();
}

Drawer* FourDrawerController::makeDrawer(Size contentSize, RectEdge edge) {
    if (!myParentWindow) return nullptr;
    return myParentWindow->addDrawer(contentSize, edge);
}

void FourDrawerController::setupLeftDrawer() {
    if (!leftDrawer) return;
    leftDrawer->setMinContentSize(profile_->leftMinimum);
    leftDrawer->setMaxContentSize(profile_->leftMaximum);
}

void FourDrawerController::setupBottomDrawer() {
    if (bottom_) return;
    bottom_ = makeDrawer(kBottomSize, RectEdge::MinY);
    if (!bottom_) return;
    bottom_->setMinContentSize(kBottomSize);
    bottom_->setMaxContentSize(kBottomSize);
}

void FourDrawerController::setupUpperRightDrawer() {
    if (upperRight_) return;
    upperRight_ = makeDrawer(kRightSize, RectEdge::MaxX);
    if (!upperRight_) return;
    upperRight_->willResizeContents = [this](Drawer& d, Size s) { return drawerWillResizeContents(d, s); };
    upperRight_->setMinContentSize(kRightMinimum);
}

void FourDrawerController::setupLowerRightDrawer() {
    if (lowerRight_) return;
    lowerRight_ = makeDrawer(kRightSize, RectEdge::MaxX);
    if (!lowerRight_) return;
    lowerRight_->willResizeContents = [this](Drawer& d, Size s) { return drawerWillResizeContents(d, s); };
    lowerRight_->setMinContentSize(kRightMinimum);
}

void FourDrawerController::openLeftDrawer(Control*) {
    if (leftDrawer) leftDrawer->open();
}
void FourDrawerController::closeLeftDrawer(Control*) { closeIt(leftDrawer); }
void FourDrawerController::toggleLeftDrawer(Control*) {
    if (leftDrawer) toggleOn(leftDrawer, leftDrawer->preferredEdge());
}
void FourDrawerController::toggleLeftXDrawer(Control*) { toggleOn(leftDrawer, RectEdge::MinX); }
void FourDrawerController::toggleLeftDrawerOnScreen(Control* sender) {
    if (leftDrawer && !leftDrawer->isOpen()) placeDrawerOnScreen(*leftDrawer);
    toggleLeftDrawer(sender);
}
void FourDrawerController::openBottomDrawer(Control*) { openOn(bottom_, RectEdge::MinY); }
void FourDrawerController::closeBottomDrawer(Control*) { closeIt(bottom_); }
void FourDrawerController::toggleBottomDrawer(Control*) { toggleOn(bottom_, RectEdge::MinY); }
void FourDrawerController::openUpperRightDrawer(Control*) { openOn(upperRight_, RectEdge::MaxX); }
void FourDrawerController::closeUpperRightDrawer(Control*) { closeIt(upperRight_); }
void FourDrawerController::toggleUpperRightDrawer(Control*) { toggleOn(upperRight_, RectEdge::MaxX); }
void FourDrawerController::openLowerRightDrawer(Control*) { openOn(lowerRight_, RectEdge::MaxX); }
void FourDrawerController::closeLowerRightDrawer(Control*) { closeIt(lowerRight_); }
void FourDrawerController::toggleLowerRightDrawer(Control*) { toggleOn(lowerRight_, RectEdge::MaxX); }

void FourDrawerController::setBottomDrawerOffsets() {
    if (!bottom_ || !myParentWindow) return;
    double width = myParentWindow->frame().size.width;
    bottom_->setLeadingOffset(kEdgeMargin);
    bottom_->setTrailingOffset(width - profile_->bottomEnd);
}

void FourDrawerController::setRightDrawerOffsets() {
    if (!myParentWindow) return;
    float height = static_cast<float>(myParentWindow->frame().size.height);
    float halfHeight = height / 2;
    unsigned half = halfHeight < 0 ? 0u : static_cast<unsigned>(halfHeight);
    float restHeight = height - 2.0f * static_cast<float>(half);
    unsigned rest = restHeight < 0 ? 0u : static_cast<unsigned>(restHeight);
    if (upperRight_) {
        upperRight_->setLeadingOffset(kEdgeMargin);
        upperRight_->setTrailingOffset(half);
    }
    if (lowerRight_) {
        lowerRight_->setLeadingOffset(half);
        lowerRight_->setTrailingOffset(rest + kEdgeMargin);
    }
}

void FourDrawerController::windowDidResize() {
    setBottomDrawerOffsets();
    setRightDrawerOffsets();
}

Size FourDrawerController::drawerWillResizeContents(Drawer& sender, Size requested) {
    float tenths = static_cast<float>(requested.width) / 10.0f;
    float width = static_cast<float>(std::ceil(static_cast<double>(tenths)) * 10.0);
    if (width < kRightMinWidth) width = kRightMinWidth;
    if (width > kRightMaxWidth) width = kRightMaxWidth;
    Drawer* other = &sender == upperRight_ ? lowerRight_ : &sender == lowerRight_ ? upperRight_ : nullptr;
    if (other) other->setContentSize({kRightWidths - width, other->contentSize().height});
    return {width, requested.height};
}

AMDrawerController::~AMDrawerController() { platform::logText("AMDraweController dealloc"); }

AMDrawerSoundControllerX::AMDrawerSoundControllerX() : FourDrawerController(kDrawerControllers[4]) {
    platform::NotificationCenter::defaultCenter().addObserver(
        this, "needtoggleDrawerNotification", [this](const platform::Notification&) { needtoggleDrawer(); });
}

AMDrawerSoundControllerX::~AMDrawerSoundControllerX() {
    platform::NotificationCenter::defaultCenter().removeObserver(this);
}

void AMDrawerSoundControllerX::needtoggleDrawer() {
    platform::logText("needtoggleDrawer\n");
    toggleLeftDrawer(nullptr);
}

void installPhoneLinkDrawers() {
    networkHooks().makeDrawerController = [](platform::Window& window,
                                             platform::Drawer* left) -> std::shared_ptr<void> {
        auto controller = std::make_shared<AMDrawerSoundControllerX>();
        controller->myParentWindow = &window;
        controller->leftDrawer = left;
        controller->awakeFromNib();
        window.didResize = [weak = std::weak_ptr<AMDrawerSoundControllerX>(controller)](platform::Window&) {
            if (auto c = weak.lock()) c->windowDidResize();
        };
        return controller;
    };
}
