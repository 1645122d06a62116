#pragma once
// Windows, drawers, sheets and the application's registry of open windows.
// Main thread only.
//
// A window's frame is in screen coordinates with the origin at the bottom left of the
// main screen. Its content view fills the frame below the title bar (all of it when
// borderless). Closing a window hides it and takes it off the list of open windows;
// the window object lives on with its owner, which may show it again.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/appkit/event.h"
#include "platform/appkit/geometry.h"
#include "platform/appkit/menu.h"
#include "platform/appkit/view.h"

namespace platform {

enum : unsigned {
    NSBorderlessWindowMask = 0,
    NSTitledWindowMask = 1u << 0,
    NSClosableWindowMask = 1u << 1,
    NSMiniaturizableWindowMask = 1u << 2,
    NSResizableWindowMask = 1u << 3,
    NSUtilityWindowMask = 1u << 4,
    NSHUDWindowMask = 1u << 13,
    NSStandardWindowMask =
        NSTitledWindowMask | NSClosableWindowMask | NSMiniaturizableWindowMask | NSResizableWindowMask,
};

enum : int {
    NSNormalWindowLevel = 0,
    NSFloatingWindowLevel = 3,
    NSModalPanelWindowLevel = 8,
    NSStatusWindowLevel = 25,
    NSScreenSaverWindowLevel = 1000,
};

constexpr double kTitleBarHeight = 22;
// The program's menu bar, at the top of the screen or at the top of each regular window.
constexpr double kMenuBarHeight = 22;

// The room a window manager's decorations take around a decorated window's client area.
struct WindowDecoration {
    double left = 0, top = 0, right = 0, bottom = 0;
    friend bool operator==(const WindowDecoration&, const WindowDecoration&) = default;
};

// One monitor: its whole frame and the part windows may use (less panels and task bars).
struct Screen {
    Rect frame;
    Rect visibleFrame;
    friend bool operator==(const Screen&, const Screen&) = default;
};

class Window;

enum class RectEdge { MinX, MinY, MaxX, MaxY };  // left, bottom, right, top

// The four states of a drawer; a drawer that is opening or open is shown.
enum DrawerState : int {
    NSDrawerClosedState = 0,
    NSDrawerOpeningState = 1,
    NSDrawerOpenState = 2,
    NSDrawerClosingState = 3,
};

// A panel that slides out of one edge of its window. Opening and closing take one
// step of the window system (settle()), so a drawer can be caught half-way.
//
// Offsets are distances along the window edge the drawer sits on: for the left and
// right edges the leading offset counts from the top of the window's frame and the
// trailing one from its bottom; for the bottom and top edges from its left and right
// ends. The drawer runs along the edge between them; its content size gives the other
// dimension.
class Drawer {
  public:
    Drawer(Window& parent, Size contentSize, RectEdge edge);
    Window& parentWindow() const { return *parent_; }
    View& contentView() { return content_; }
    Size contentSize() const { return contentSize_; }
    // Kept within the minimum and maximum content sizes.
    void setContentSize(Size size);
    Size minContentSize() const { return min_; }
    void setMinContentSize(Size size) { min_ = size; }
    Size maxContentSize() const { return max_; }
    void setMaxContentSize(Size size) { max_ = size; }
    double leadingOffset() const { return leading_; }
    void setLeadingOffset(double offset) { leading_ = offset; }
    double trailingOffset() const { return trailing_; }
    void setTrailingOffset(double offset) { trailing_ = offset; }
    RectEdge preferredEdge() const { return preferred_; }
    void setPreferredEdge(RectEdge edge) { preferred_ = edge; }
    RectEdge edge() const { return edge_; }

    int state() const { return state_; }
    // Shown: opening or open.
    bool isOpen() const { return state_ == NSDrawerOpeningState || state_ == NSDrawerOpenState; }
    void open() { openOnEdge(preferred_); }
    void openOnEdge(RectEdge edge);
    void close();
    void toggle() { isOpen() ? close() : open(); }
    // Ends a slide under way: opening becomes open, closing becomes closed.
    void settle();

    // The user drags the drawer to a new content size: the delegate may change the
    // size asked for, then the limits apply.
    std::function<Size(Drawer& sender, Size requested)> willResizeContents;
    void resizeContent(Size requested);

    // The drawer's frame on the screen while shown, beside its window's edge.
    Rect frameOnScreen() const;

  private:
    Window* parent_;
    View content_;
    Size contentSize_;
    Size min_{0, 0};
    Size max_;
    double leading_ = 0, trailing_ = 0;
    RectEdge preferred_;
    RectEdge edge_;
    int state_ = NSDrawerClosedState;
};

class Window {
  public:
    explicit Window(Rect frame, unsigned styleMask = NSStandardWindowMask, std::string title = {});
    virtual ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    int windowNumber() const { return number_; }
    const std::string& title() const { return title_; }
    void setTitle(std::string title) { title_ = std::move(title); }

    Rect frame() const { return frame_; }
    void setFrame(Rect frame);
    void setFrameOrigin(Point origin) { setFrame({origin, frame_.size}); }
    // Keeps the top-left corner where it is.
    void setContentSize(Size size);
    void setFrameTopLeftPoint(Point topLeft) { setFrameOrigin({topLeft.x, topLeft.y - frame_.size.height}); }
    Rect contentRect() const;
    // Centres the window on the screen, a little above the middle.
    void center();

    // Whether the window carries the program's menu bar at its top: where the screen shows
    // a menu bar in every regular window, every titled window that is not a panel (floating
    // or modal) or a sheet. The bar takes the place of the frame's title strip, and the
    // window manager's title bar stands above the frame.
    bool showsMenuBar() const;
    // What the window covers on the screen: the frame, and the window manager's decorations
    // where they stand outside it (all of it when no window manager decorates windows).
    Rect outerFrame() const;
    // The frame this window would have to cover `outer` on the screen (the same size
    // relation as outerFrame).
    Rect frameForOuterFrame(Rect outer) const;
    // The strip along the top of the outer frame a user reaches the window by: its title bar
    // and the menu bar it carries (the title strip of the frame without a window manager).
    Rect titleStrip() const;
    // Moves the window so that its outer frame's top-left corner is there.
    void setOuterFrameTopLeftPoint(Point topLeft) {
        const Rect o = outerFrame();
        setFrame(frameForOuterFrame({{topLeft.x, topLeft.y - o.size.height}, o.size}));
    }

    View& contentView() { return *content_; }
    View* contentViewPtr() { return content_.get(); }

    unsigned styleMask() const { return styleMask_; }
    void setStyleMask(unsigned mask);
    // The smallest frame size its content still shows whole in (a layout that does not follow
    // the window's size: none by default); a placement never cuts the window below it.
    Size contentMinSize() const { return contentMinSize_; }
    void setContentMinSize(Size size) { contentMinSize_ = size; }
    bool isBorderless() const { return (styleMask_ & NSTitledWindowMask) == 0; }
    double alphaValue() const { return alpha_; }
    void setAlphaValue(double alpha);
    int level() const { return level_; }
    void setLevel(int level) { level_ = level; }
    bool isFloating() const { return level_ >= NSFloatingWindowLevel; }
    // A kind of window (e.g. the brain-note windows) that panels serving it can float over.
    const std::string& group() const { return group_; }
    void setGroup(std::string group) { group_ = std::move(group); }
    // A panel that serves one group floats over that group alone: it stands right in front of
    // the frontmost shown window of the group, behind any other window in front of that one,
    // and behind every normal window while none of the group is shown.
    const std::string& floatsOverGroup() const { return floatsOver_; }
    void setFloatsOverGroup(std::string group) { floatsOver_ = std::move(group); }
    bool isOpaque() const { return opaque_; }
    void setOpaque(bool flag) { opaque_ = flag; }
    Color backgroundColor() const { return background_; }
    void setBackgroundColor(Color c) { background_ = c; }
    bool hasShadow() const { return shadow_; }
    void setHasShadow(bool flag) { shadow_ = flag; }
    bool ignoresMouseEvents() const { return ignoresMouse_; }
    void setIgnoresMouseEvents(bool flag) { ignoresMouse_ = flag; }
    bool isMovableByWindowBackground() const { return movableByBackground_; }
    void setMovableByWindowBackground(bool flag) { movableByBackground_ = flag; }

    // Showing and hiding.
    bool isVisible() const { return visible_; }
    bool isOpen() const { return open_; }
    void makeKeyAndOrderFront();
    void orderFront();
    void orderBack();
    void orderOut();
    bool isKeyWindow() const;
    void makeKeyWindow();
    // The main window is the key window unless the key window is a panel that cannot be
    // main (floating panels); it then stays the window that was main before.
    bool canBecomeMainWindow() const { return canBecomeMain_; }
    void setCanBecomeMainWindow(bool flag) { canBecomeMain_ = flag; }
    bool isMainWindow() const;
    // Panels that take the keyboard only when a control in them needs it.
    bool becomesKeyOnlyIfNeeded() const { return keyOnlyIfNeeded_; }
    void setBecomesKeyOnlyIfNeeded(bool flag) { keyOnlyIfNeeded_ = flag; }
    bool isMiniaturized() const { return miniaturized_; }
    void miniaturize() { miniaturized_ = true; }
    void deminiaturize() { miniaturized_ = false; }
    // Hides the window, takes it off the open list, tells willClose and posts
    // "NSWindowWillCloseNotification" with the window as object.
    void close();
    // The close button: asks shouldClose first.
    void performClose();

    std::function<bool(Window&)> shouldClose;
    std::function<void(Window&)> willClose;
    std::function<void(Window&)> didResize;
    std::function<void(Window&)> didMove;
    std::function<void(Window&)> didBecomeKey;

    // Drawers.
    Drawer* addDrawer(Size contentSize, RectEdge preferredEdge = RectEdge::MaxX);
    const std::vector<std::unique_ptr<Drawer>>& drawers() const { return drawers_; }

    // Sheets: a window shown over this one until endSheet.
    void beginSheet(Window* sheet, std::function<void(int returnCode)> didEnd = {});
    void endSheet(Window* sheet, int returnCode = 0);
    Window* attachedSheet() const { return sheet_; }
    Window* sheetParent() const { return sheetParent_; }

    // Events: mouse events go to the view under the pointer, keys to the first responder.
    void sendEvent(const Event& e);
    View* firstResponder() const { return firstResponder_; }
    bool makeFirstResponder(View* view);
    // Window-level key handler, used when no view takes a key.
    std::function<void(const Event&)> keyHandler;

    // Called by views leaving the window.
    void viewRemoved(View* view);

  private:
    friend class Application;
    void layoutContent();
    int number_;
    std::string title_;
    std::string group_, floatsOver_;
    Rect frame_;
    unsigned styleMask_;
    Size contentMinSize_{};
    std::unique_ptr<View> content_;
    double alpha_ = 1;
    int level_ = NSNormalWindowLevel;
    bool opaque_ = true;
    Color background_ = Color::windowBackground();
    bool shadow_ = true;
    bool ignoresMouse_ = false;
    bool movableByBackground_ = false;
    bool visible_ = false;
    bool open_ = false;
    bool miniaturized_ = false;
    bool canBecomeMain_ = true;
    bool keyOnlyIfNeeded_ = false;
    std::vector<std::unique_ptr<Drawer>> drawers_;
    Window* sheet_ = nullptr;
    Window* sheetParent_ = nullptr;
    std::function<void(int)> sheetDidEnd_;
    View* firstResponder_ = nullptr;
    View* mouseView_ = nullptr;
};

// Where a titled window showing for the first time goes: its own frame when the whole
// window lies on the visible screen and its title bar is clear of every window (and open
// drawer) in front of it; otherwise the frame moved the least that makes it so. When no
// place keeps the whole window on the screen, its title bar is kept on it and clear.
// `frame` instead of the window's own, when given. A window that can be resized and does not
// fit below the windows in front is cut to the screen's bottom.
Rect clearPlacement(const Window& window, std::optional<Rect> frame = std::nullopt);
// Whether no window in front covers the window's title strip.
bool titleStripClear(const Window& window);
// The frame `frame` of the window kept wholly on the visible part of the monitor it lies on
// most (the primary monitor when it lies on none): shrunk first where the window can be
// resized and is larger than that part, then moved the least. A window larger than the
// monitor that cannot be resized keeps its title bar on it.
Rect constrainedToScreen(const Window& window, Rect frame);

// The application: its open windows, front to back, the key window, the main menu and
// the screen size.
class Application {
  public:
    static Application& shared();

    // Open windows (shown and not closed since), front to back: first by level, then
    // by the order they were brought forward.
    std::vector<Window*> windows() const;
    std::vector<Window*> visibleWindows() const;
    Window* keyWindow() const { return key_; }
    // Posts "NSWindowDidResignMainNotification" and "NSWindowDidBecomeMainNotification"
    // (object: the window) when it changes.
    Window* mainWindow() const { return main_; }
    Window* windowWithNumber(int number) const;
    Window* windowWithTitle(std::string_view title) const;

    Menu& mainMenu() { return mainMenu_; }

    // The whole screen: every monitor (origin at the bottom left of their union).
    Rect screenFrame() const { return screen_; }
    // Also makes it the only monitor, whose visible part lies below the menu bar.
    void setScreenFrame(Rect frame);
    // The monitors, the first being the primary one.
    const std::vector<Screen>& screens() const { return screens_; }
    void setScreens(std::vector<Screen> screens);
    // The visible part of the monitor the key window stands on (the primary monitor when
    // there is none): without a screen host, the screen less the menu bar.
    Rect visibleScreenFrame() const;
    // The visible part of the monitor a rectangle lies on most (the primary monitor when it
    // lies on none).
    Rect visibleFrameOfScreenWith(const Rect& r) const;

    // Whether every regular window carries the menu bar (a screen host with one window on the
    // screen for every window); otherwise the menu bar stands at the top of the screen.
    bool menuBarsInWindows() const { return menuBarsInWindows_; }
    void setMenuBarsInWindows(bool flag) { menuBarsInWindows_ = flag; }
    // The room a window manager's decorations take around decorated windows (none without one).
    WindowDecoration windowDecoration() const { return decoration_; }
    void setWindowDecoration(WindowDecoration d) { decoration_ = d; }

    // Forgets every window and empties the main menu (tests start clean).
    void reset();

  private:
    friend class Window;
    void bringToFront(Window* w);
    void sendToBack(Window* w);
    void remove(Window* w);
    void setMainWindow(Window* w);
    std::vector<Window*> order_;  // front to back, open windows only
    Window* key_ = nullptr;
    Window* main_ = nullptr;
    Menu mainMenu_;
    Rect screen_ = {{0, 0}, {1280, 800}};
    std::vector<Screen> screens_ = {{{{0, 0}, {1280, 800}}, {{0, 0}, {1280, 800 - kTitleBarHeight}}}};
    bool menuBarsInWindows_ = false;
    WindowDecoration decoration_;
};

}  // namespace platform
