#include "platform/appkit/window.h"

#include "platform/appkit/main_menu_reset.h"

#include <algorithm>
#include <functional>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>

#include "platform/foundation/notification.h"

namespace platform {

namespace {
int nextWindowNumber = 1;
}

// ---- Drawer ----------------------------------------------------------------------------

Drawer::Drawer(Window& parent, Size contentSize, RectEdge edge)
    : parent_(&parent),
      content_(Rect{{0, 0}, contentSize}),
      max_{std::numeric_limits<double>::max(), std::numeric_limits<double>::max()},
      preferred_(edge),
      edge_(edge) {
    setContentSize(contentSize);
}

void Drawer::setContentSize(Size size) {
    contentSize_ = {std::clamp(size.width, min_.width, std::max(min_.width, max_.width)),
                    std::clamp(size.height, min_.height, std::max(min_.height, max_.height))};
}

void Drawer::openOnEdge(RectEdge edge) {
    if (state_ == NSDrawerOpenState) return;
    edge_ = edge;
    state_ = NSDrawerOpeningState;
}

void Drawer::close() {
    if (state_ == NSDrawerClosedState || state_ == NSDrawerClosingState) return;
    state_ = NSDrawerClosingState;
}

void Drawer::settle() {
    if (state_ == NSDrawerOpeningState) state_ = NSDrawerOpenState;
    if (state_ == NSDrawerClosingState) state_ = NSDrawerClosedState;
}

void Drawer::resizeContent(Size requested) {
    if (willResizeContents) requested = willResizeContents(*this, requested);
    setContentSize(requested);
}

Rect Drawer::frameOnScreen() const {
    Rect w = parent_->frame();
    Size s = contentSize_;
    double alongHeight = std::max(0.0, w.size.height - leading_ - trailing_);
    double alongWidth = std::max(0.0, w.size.width - leading_ - trailing_);
    double top = w.maxY() - leading_;
    switch (edge_) {
        case RectEdge::MinX: return {{w.minX() - s.width, top - alongHeight}, {s.width, alongHeight}};
        case RectEdge::MaxX: return {{w.maxX(), top - alongHeight}, {s.width, alongHeight}};
        case RectEdge::MinY: return {{w.minX() + leading_, w.minY() - s.height}, {alongWidth, s.height}};
        case RectEdge::MaxY: return {{w.minX() + leading_, w.maxY()}, {alongWidth, s.height}};
    }
    return {};
}

// ---- Window ----------------------------------------------------------------------------

Window::Window(Rect frame, unsigned styleMask, std::string title)
    : number_(nextWindowNumber++),
      title_(std::move(title)),
      frame_(frame),
      styleMask_(styleMask),
      content_(std::make_unique<View>()) {
    content_->setWindow(this);
    layoutContent();
}

Window::~Window() {
    if (sheetParent_ && sheetParent_->sheet_ == this) sheetParent_->sheet_ = nullptr;
    if (sheet_ && sheet_->sheetParent_ == this) sheet_->sheetParent_ = nullptr;
    Application::shared().remove(this);
    // Views leaving during destruction must not call back into a half-destroyed window.
    firstResponder_ = mouseView_ = nullptr;
    drawers_.clear();
    if (content_) content_->setWindow(nullptr);
}

Rect Window::contentRect() const {
    double bar = isBorderless() ? 0 : kTitleBarHeight;
    return {frame_.origin, {frame_.size.width, std::max(0.0, frame_.size.height - bar)}};
}

void Window::layoutContent() { content_->setFrame({{0, 0}, contentRect().size}); }

void Window::setFrame(Rect frame) {
    bool moved = frame.origin != frame_.origin;
    bool resized = frame.size != frame_.size;
    frame_ = frame;
    if (resized) {
        layoutContent();
        if (didResize) didResize(*this);
    }
    if (moved && didMove) didMove(*this);
}

void Window::setContentSize(Size size) {
    double bar = isBorderless() ? 0 : kTitleBarHeight;
    double top = frame_.maxY();
    setFrame({{frame_.origin.x, top - size.height - bar}, {size.width, size.height + bar}});
}

void Window::center() {
    Rect screen = Application::shared().visibleScreenFrame();
    double x = screen.minX() + std::floor((screen.size.width - frame_.size.width) / 2);
    // A third of the free space above, two thirds below.
    double y = screen.minY() + std::floor((screen.size.height - frame_.size.height) * 2 / 3);
    setFrameOrigin({x, y});
}

bool Window::showsMenuBar() const {
    return Application::shared().menuBarsInWindows() && !isBorderless() && !isFloating() && !sheetParent_;
}

namespace {
// Where the frame's top edge and the client area's top edge lie apart: the title strip the
// frame keeps for the window manager's title bar, less the menu bar that takes its place.
double stripAboveClient(const Window& w) {
    if (w.isBorderless()) return 0;
    return kTitleBarHeight - (w.showsMenuBar() ? kMenuBarHeight : 0);
}
}  // namespace

Rect Window::outerFrame() const {
    if (isBorderless() || sheetParent_) return frame_;
    const WindowDecoration d = Application::shared().windowDecoration();
    const double clientTop = frame_.maxY() - stripAboveClient(*this);
    const double top = std::max(frame_.maxY(), clientTop + d.top);
    const double bottom = frame_.minY() - d.bottom;
    return {{frame_.minX() - d.left, bottom}, {frame_.size.width + d.left + d.right, top - bottom}};
}

Rect Window::titleStrip() const {
    const Rect outer = outerFrame();
    const double height = isBorderless() ? 0 : std::max(kTitleBarHeight, outer.maxY() - contentRect().maxY());
    return {{outer.minX(), outer.maxY() - height}, {outer.size.width, height}};
}

Rect Window::frameForOuterFrame(Rect outer) const {
    const Rect now = outerFrame();
    const Rect f = frame_;
    return {{outer.minX() + (f.minX() - now.minX()), outer.minY() + (f.minY() - now.minY())},
            {outer.size.width - (now.size.width - f.size.width),
             outer.size.height - (now.size.height - f.size.height)}};
}

void Window::setStyleMask(unsigned mask) {
    styleMask_ = mask;
    layoutContent();
}

void Window::setAlphaValue(double alpha) { alpha_ = std::isnan(alpha) ? 1.0 : std::clamp(alpha, 0.0, 1.0); }

void Window::makeKeyAndOrderFront() {
    orderFront();
    makeKeyWindow();
}

void Window::orderFront() {
    visible_ = true;
    open_ = true;
    miniaturized_ = false;
    Application::shared().bringToFront(this);
}

void Window::orderBack() {
    visible_ = true;
    open_ = true;
    Application::shared().sendToBack(this);
}

void Window::orderOut() {
    visible_ = false;
    Application& app = Application::shared();
    if (app.key_ == this) app.key_ = nullptr;
}

bool Window::isKeyWindow() const { return Application::shared().key_ == this; }

void Window::makeKeyWindow() {
    Application& app = Application::shared();
    if (app.key_ == this) return;
    app.key_ = this;
    if (canBecomeMain_) app.setMainWindow(this);
    if (didBecomeKey) didBecomeKey(*this);
}

bool Window::isMainWindow() const { return Application::shared().main_ == this; }

void Window::close() {
    if (sheet_) endSheet(sheet_, 0);
    if (willClose) willClose(*this);
    NotificationCenter::defaultCenter().post("NSWindowWillCloseNotification", this);
    visible_ = false;
    open_ = false;
    Application::shared().remove(this);
}

void Window::performClose() {
    if (shouldClose && !shouldClose(*this)) return;
    close();
}

Drawer* Window::addDrawer(Size contentSize, RectEdge preferredEdge) {
    drawers_.push_back(std::make_unique<Drawer>(*this, contentSize, preferredEdge));
    return drawers_.back().get();
}

void Window::beginSheet(Window* sheet, std::function<void(int)> didEnd) {
    if (!sheet || sheet == this || sheet_) return;
    sheet_ = sheet;
    sheet->sheetParent_ = this;
    sheet->sheetDidEnd_ = std::move(didEnd);
    // A sheet hangs from the top of its window, centred.
    Rect f = sheet->frame();
    sheet->setFrameOrigin({frame_.midX() - f.size.width / 2, contentRect().maxY() - f.size.height});
    sheet->makeKeyAndOrderFront();
}

void Window::endSheet(Window* sheet, int returnCode) {
    if (!sheet || sheet_ != sheet) return;
    sheet_ = nullptr;
    sheet->sheetParent_ = nullptr;
    auto didEnd = std::move(sheet->sheetDidEnd_);
    sheet->sheetDidEnd_ = nullptr;
    if (didEnd) didEnd(returnCode);
}

bool Window::makeFirstResponder(View* view) {
    if (view && (view->window() != this || !view->acceptsFirstResponder())) return false;
    firstResponder_ = view;
    return true;
}

void Window::viewRemoved(View* view) {
    if (firstResponder_ == view) firstResponder_ = nullptr;
    if (mouseView_ == view) mouseView_ = nullptr;
}

void Window::sendEvent(const Event& event) {
    Event e = event;
    e.window = this;
    if (e.isMouse()) {
        if (ignoresMouse_) return;
        View* target = nullptr;
        // Drags and the release go to the view the press started in.
        bool continuing = e.type == EventType::LeftMouseDragged || e.type == EventType::LeftMouseUp ||
                          e.type == EventType::RightMouseDragged || e.type == EventType::RightMouseUp ||
                          e.type == EventType::OtherMouseDragged || e.type == EventType::OtherMouseUp;
        if (continuing && mouseView_)
            target = mouseView_;
        else
            target = content_->hitTest(e.locationInWindow);
        if (!target) return;
        switch (e.type) {
            case EventType::LeftMouseDown:
                mouseView_ = target;
                if (target->acceptsFirstResponder()) firstResponder_ = target;
                target->mouseDown(e);
                break;
            case EventType::LeftMouseDragged: target->mouseDragged(e); break;
            case EventType::LeftMouseUp:
                target->mouseUp(e);
                mouseView_ = nullptr;
                break;
            case EventType::RightMouseDown:
                mouseView_ = target;
                target->rightMouseDown(e);
                break;
            case EventType::RightMouseDragged: target->rightMouseDragged(e); break;
            case EventType::RightMouseUp:
                target->rightMouseUp(e);
                mouseView_ = nullptr;
                break;
            case EventType::OtherMouseDown:
                mouseView_ = target;
                target->otherMouseDown(e);
                break;
            case EventType::OtherMouseDragged: target->otherMouseDragged(e); break;
            case EventType::OtherMouseUp:
                target->otherMouseUp(e);
                mouseView_ = nullptr;
                break;
            case EventType::ScrollWheel: target->scrollWheel(e); break;
            default: break;
        }
        return;
    }
    if (firstResponder_) {
        switch (e.type) {
            case EventType::KeyDown: firstResponder_->keyDown(e); break;
            case EventType::KeyUp: firstResponder_->keyUp(e); break;
            case EventType::FlagsChanged: firstResponder_->flagsChanged(e); break;
            default: break;
        }
    } else if (keyHandler) {
        keyHandler(e);
    }
}

// ---- Placement -------------------------------------------------------------------------

namespace {

bool overlaps(const Rect& a, const Rect& b) {
    return a.minX() < b.maxX() && b.minX() < a.maxX() && a.minY() < b.maxY() && b.minY() < a.maxY();
}

// Moved the least onto the screen: wholly when `whole` and it fits, else its top strip.
Rect fitted(Rect f, const Rect& screen, bool whole) {
    const double w = f.size.width, h = f.size.height;
    f.origin.x = w >= screen.size.width ? screen.minX() : std::clamp(f.origin.x, screen.minX(), screen.maxX() - w);
    const double lowestTop = whole && h < screen.size.height ? screen.minY() + h : screen.minY() + kTitleBarHeight;
    const double top = std::clamp(f.maxY(), lowestTop, screen.maxY());
    f.origin.y = top - h;
    return f;
}

// The window's decorations around a frame: the outer frame a frame gives, and back.
struct Around {
    double left, right, bottom, top;
    explicit Around(const Window& w) {
        const Rect f = w.frame(), o = w.outerFrame();
        left = f.minX() - o.minX();
        right = o.maxX() - f.maxX();
        bottom = f.minY() - o.minY();
        top = o.maxY() - f.maxY();
    }
    Rect outer(const Rect& f) const {
        return {{f.minX() - left, f.minY() - bottom},
                {f.size.width + left + right, f.size.height + bottom + top}};
    }
    Rect frame(const Rect& o) const {
        return {{o.minX() + left, o.minY() + bottom},
                {o.size.width - left - right, o.size.height - bottom - top}};
    }
};

}  // namespace

Rect clearPlacement(const Window& window, std::optional<Rect> frame) {
    const Around around(window);
    const Rect own = around.outer(frame.value_or(window.frame()));
    const Rect screen = Application::shared().visibleFrameOfScreenWith(own);
    std::vector<Rect> inFront;
    for (Window* o : Application::shared().visibleWindows()) {
        if (o == &window) break;
        if (o == window.sheetParent() || o->sheetParent() == &window) continue;
        inFront.push_back(o->outerFrame());
        for (auto& d : o->drawers())
            if (d->isOpen()) inFront.push_back(d->frameOnScreen());
    }
    // The title bar and the menu bar under it stay clear.
    const double strip = std::max(kTitleBarHeight, window.titleStrip().size.height);
    auto clear = [&](const Rect& f) {
        const Rect bar{{f.minX(), f.maxY() - strip}, {f.size.width, strip}};
        return std::none_of(inFront.begin(), inFront.end(), [&](const Rect& o) { return overlaps(bar, o); });
    };
    // Left edges and tops that put the title bar beside, below or above each window in front.
    std::vector<double> lefts{own.minX()}, tops{own.maxY()};
    for (const Rect& o : inFront) {
        lefts.push_back(o.minX() - own.size.width);
        lefts.push_back(o.maxX());
        tops.push_back(o.minY());
        tops.push_back(o.maxY() + strip);
    }
    const bool resizable = (window.styleMask() & NSResizableWindowMask) != 0;
    for (bool whole : {true, false}) {
        std::optional<Rect> best;
        double bestDistance = 0;
        for (double left : lefts)
            for (double top : tops) {
                const Rect f = fitted({{left, top - own.size.height}, own.size}, screen, whole);
                if (!clear(f)) continue;
                const double distance = std::hypot(f.minX() - own.minX(), f.maxY() - own.maxY());
                if (!best || distance < bestDistance) {
                    best = f;
                    bestDistance = distance;
                }
            }
        if (!best) continue;
        // Where it cannot stand wholly on the screen with its title bar clear, a window that
        // can be resized is cut to the screen's bottom instead of running past it.
        if (!whole && resizable && best->minY() < screen.minY()) {
            const double height =
                std::max(best->maxY() - screen.minY(), std::min(own.size.height, strip + 100));
            // A content that cannot shrink would lose its top rows: the window stands whole
            // on the screen instead, a panel over part of it (a panel the user can move).
            const double decorations = own.size.height - frame.value_or(window.frame()).size.height;
            if (height < window.contentMinSize().height + decorations) break;
            best->origin.y = best->maxY() - height;
            best->size.height = height;
        }
        return around.frame(*best);
    }
    return around.frame(fitted(own, screen, true));
}

Rect constrainedToScreen(const Window& window, Rect frame) {
    const Around around(window);
    Rect outer = around.outer(frame);
    const Rect screen = Application::shared().visibleFrameOfScreenWith(outer);
    if (window.styleMask() & NSResizableWindowMask) {
        const double keepTop = outer.maxY();
        outer.size.width = std::min(outer.size.width, screen.size.width);
        outer.size.height = std::min(outer.size.height, screen.size.height);
        outer.origin.y = keepTop - outer.size.height;
    }
    return around.frame(fitted(outer, screen, true));
}

bool titleStripClear(const Window& window) {
    const Rect strip = window.titleStrip();
    for (Window* o : Application::shared().visibleWindows()) {
        if (o == &window) return true;
        if (o == window.sheetParent() || o->sheetParent() == &window) continue;
        if (overlaps(strip, o->outerFrame())) return false;
        for (auto& d : o->drawers())
            if (d->isOpen() && overlaps(strip, d->frameOnScreen())) return false;
    }
    return true;
}

// ---- Application -----------------------------------------------------------------------

Application& Application::shared() {
    static Application app;
    return app;
}

namespace {
// Front to back as the screen shows them: panels that float over one group are taken from
// their level and stood in front of the frontmost shown window of that group.
std::vector<Window*> stacked(std::vector<Window*> order) {
    std::vector<Window*> panels;
    std::erase_if(order, [&](Window* w) {
        if (w->floatsOverGroup().empty()) return false;
        panels.push_back(w);
        return true;
    });
    auto shown = [](const Window* w) { return w->isVisible() && !w->isMiniaturized(); };
    for (Window* panel : panels) {
        auto at = std::find_if(order.begin(), order.end(), [&](Window* o) {
            return o->group() == panel->floatsOverGroup() && shown(o);
        });
        if (at == order.end())
            at = std::find_if(order.begin(), order.end(), [](Window* o) { return o->level() < NSNormalWindowLevel; });
        order.insert(at, panel);
    }
    return order;
}
}  // namespace

std::vector<Window*> Application::windows() const { return stacked(order_); }

std::vector<Window*> Application::visibleWindows() const {
    std::vector<Window*> out;
    for (Window* w : stacked(order_))
        if (w->isVisible() && !w->isMiniaturized()) out.push_back(w);
    return out;
}

Window* Application::windowWithNumber(int number) const {
    for (Window* w : order_)
        if (w->windowNumber() == number) return w;
    return nullptr;
}

Window* Application::windowWithTitle(std::string_view title) const {
    for (Window* w : order_)
        if (w->title() == title) return w;
    return nullptr;
}

void Application::setScreenFrame(Rect frame) {
    screen_ = frame;
    screens_ = {{frame, {frame.origin, {frame.size.width, frame.size.height - kTitleBarHeight}}}};
}

void Application::setScreens(std::vector<Screen> screens) {
    if (screens.empty()) return;
    screens_ = std::move(screens);
    Rect all = screens_.front().frame;
    for (const Screen& s : screens_) {
        const double left = std::min(all.minX(), s.frame.minX()),
                     bottom = std::min(all.minY(), s.frame.minY());
        const double right = std::max(all.maxX(), s.frame.maxX()), top = std::max(all.maxY(), s.frame.maxY());
        all = {{left, bottom}, {right - left, top - bottom}};
    }
    screen_ = all;
}

Rect Application::visibleScreenFrame() const {
    if (key_) return visibleFrameOfScreenWith(key_->frame());
    return screens_.front().visibleFrame;
}

Rect Application::visibleFrameOfScreenWith(const Rect& r) const {
    const Screen* best = &screens_.front();
    double bestArea = 0;
    for (const Screen& s : screens_) {
        const double w = std::min(r.maxX(), s.frame.maxX()) - std::max(r.minX(), s.frame.minX());
        const double h = std::min(r.maxY(), s.frame.maxY()) - std::max(r.minY(), s.frame.minY());
        const double area = w > 0 && h > 0 ? w * h : 0;
        if (area > bestArea) {
            best = &s;
            bestArea = area;
        }
    }
    return best->visibleFrame;
}

void Application::bringToFront(Window* w) {
    std::erase(order_, w);
    // In front of every window of its level and below, behind higher levels.
    auto it = std::find_if(order_.begin(), order_.end(), [&](Window* o) { return o->level() <= w->level(); });
    order_.insert(it, w);
}

void Application::sendToBack(Window* w) {
    std::erase(order_, w);
    auto it = std::find_if(order_.begin(), order_.end(), [&](Window* o) { return o->level() < w->level(); });
    order_.insert(it, w);
}

void Application::remove(Window* w) {
    std::erase(order_, w);
    if (key_ == w) key_ = nullptr;
    if (main_ == w) setMainWindow(nullptr);
}

void Application::setMainWindow(Window* w) {
    if (main_ == w) return;
    Window* old = main_;
    main_ = w;
    if (old) NotificationCenter::defaultCenter().post("NSWindowDidResignMainNotification", old);
    if (w) NotificationCenter::defaultCenter().post("NSWindowDidBecomeMainNotification", w);
}

namespace {
std::function<void()>& mainMenuClearedAction() {
    static std::function<void()> action;
    return action;
}
}  // namespace

void setMainMenuClearedAction(std::function<void()> action) { mainMenuClearedAction() = std::move(action); }

void Application::reset() {
    for (Window* w : order_) {
        w->visible_ = false;
        w->open_ = false;
    }
    order_.clear();
    key_ = nullptr;
    main_ = nullptr;
    if (mainMenuClearedAction()) mainMenuClearedAction()();
    mainMenu_.removeAllItems();
}

}  // namespace platform
