// Sections: [shown] what a top-level window is and how it is made; [models] the model windows
// and drawers on the screen; [input] GLFW's events into ImGui and the models; [present] the
// pop-ups, the question and the drawing of changed windows; [screens] monitors and scale.
#include "platform/gui/screen_windows.h"

#include <GL/gl.h>
#include <GLFW/glfw3.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

#include "platform/appkit/appkit.h"
#include "platform/foundation/log.h"
#include "platform/gui/core.h"
#include "platform/gui/draw_lists.h"
#include "platform/gui/input_events.h"
#include "platform/gui/keys.h"
#include "platform/gui/x11_window.h"

namespace platform::gui {

ScreenWindows* ScreenWindows::current_ = nullptr;

namespace {

double steadyNow() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

bool differs(const Rect& a, const Rect& b) {
    auto d = [](double x, double y) { return std::fabs(x - y) > 0.5; };
    return d(a.origin.x, b.origin.x) || d(a.origin.y, b.origin.y) || d(a.size.width, b.size.width) ||
           d(a.size.height, b.size.height);
}

bool stillOpen(const platform::Window* w) {
    for (platform::Window* o : Application::shared().windows())
        if (o == w) return true;
    return false;
}

// ---- This program's own low-level events, for the input event monitor ----

uint32_t carbonModifiers(int mods) {
    uint32_t bits = 0;
    if (mods & GLFW_MOD_SHIFT) bits |= shiftKey;
    if (mods & GLFW_MOD_CONTROL) bits |= controlKey;
    if (mods & GLFW_MOD_ALT) bits |= optionKey;
    if (mods & GLFW_MOD_SUPER) bits |= cmdKey;
    if (mods & GLFW_MOD_CAPS_LOCK) bits |= alphaLock;
    return bits;
}

// To the application target, when a handler takes the type.
void sendOwn(InputEvent e) {
    EventDispatcher& d = EventDispatcher::shared();
    if (d.wants(EventTarget::Application, e.type())) d.send(EventTarget::Application, e);
}

void pointerAt(GLFWwindow* w, InputEvent& e) {
    double x = 0, y = 0;
    int wx = 0, wy = 0;
    glfwGetCursorPos(w, &x, &y);
    glfwGetWindowPos(w, &wx, &wy);
    e.h = wx + static_cast<int>(x);
    e.v = wy + static_cast<int>(y);
}

bool isModifierKey(int key) {
    return key == GLFW_KEY_LEFT_SHIFT || key == GLFW_KEY_RIGHT_SHIFT || key == GLFW_KEY_LEFT_CONTROL ||
           key == GLFW_KEY_RIGHT_CONTROL || key == GLFW_KEY_LEFT_ALT || key == GLFW_KEY_RIGHT_ALT ||
           key == GLFW_KEY_LEFT_SUPER || key == GLFW_KEY_RIGHT_SUPER || key == GLFW_KEY_CAPS_LOCK;
}

void sendOwnKey(int key, int action, int mods) {
    const uint16_t code = macKeyCode(key);
    InputEvent e;
    e.eventClass = kEventClassKeyboard;
    e.keyCode = code == kNoMacKeyCode ? 0 : code;
    e.modifiers = carbonModifiers(mods);
    e.eventKind = isModifierKey(key)      ? kEventRawKeyModifiersChanged
                  : action == GLFW_PRESS  ? kEventRawKeyDown
                  : action == GLFW_REPEAT ? kEventRawKeyRepeat
                                          : kEventRawKeyUp;
    sendOwn(e);
}

// A key as the models take it, unless ImGui's text field has the keyboard.
std::optional<Event> modelKey(int key, int scancode, int action, int mods) {
    if (ImGui::GetCurrentContext() && ImGui::GetIO().WantTextInput) return std::nullopt;
    const uint16_t code = macKeyCode(key);
    if (code == kNoMacKeyCode) return std::nullopt;
    const unsigned flags = macModifierFlags(mods);
    const bool modifier = isModifierKey(key);
    const EventType type =
        modifier ? EventType::FlagsChanged : (action == GLFW_RELEASE ? EventType::KeyUp : EventType::KeyDown);
    std::string chars;
    if (!modifier) {
        if (const char* name = glfwGetKeyName(key, scancode))
            chars = name;
        else if (key == GLFW_KEY_SPACE)
            chars = " ";
        else if (key == GLFW_KEY_ENTER)
            chars = "\r";
        else if (key == GLFW_KEY_TAB)
            chars = "\t";
    }
    Event e = Event::key(type, code, flags, chars);
    if ((mods & GLFW_MOD_SHIFT) && chars.size() == 1)
        e.characters = std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(chars[0]))));
    e.isARepeat = action == GLFW_REPEAT;
    return e;
}

}  // namespace

// ---- [shown] ---------------------------------------------------------------------------

// What the window manager must know of a window before it is mapped: a change of any of it
// makes the window anew.
struct Config {
    bool decorated = true;
    bool resizable = false;
    bool overrideRedirect = false;
    x11::Kind kind = x11::Kind::Normal;
    bool transient = false;
    GLFWwindow* transientFor = nullptr;  // may change without making the window anew
    bool modal = false;
    bool above = false;
    bool skipTaskbar = false;
    bool focusOnShow = false;
    bool operator==(const Config& o) const {
        return decorated == o.decorated && resizable == o.resizable &&
               overrideRedirect == o.overrideRedirect && kind == o.kind && transient == o.transient &&
               modal == o.modal && above == o.above && skipTaskbar == o.skipTaskbar;
    }
};

struct ScreenWindows::Shown {
    Key key;
    Config config;
    GLFWwindow* glfw = nullptr;
    ImGuiWindow* imgui = nullptr;  // this frame's
    std::string title;
    Rect client;  // points, top-left origin: where the window was put or reported
    std::vector<std::pair<Rect, double>> requested;  // recent placements asked for, and when
    float opacity = 1;
    bool visible = false;
    bool iconified = false;
    bool mustDraw = true;
    uint64_t print = 0;
    uint64_t framesDrawn = 0;
    bool reported = false;  // a move or resize came from the window manager
};

ScreenWindows::ScreenWindows(GuiCore& core, std::string program, bool oneSurface)
    : core_(core), program_(std::move(program)), oneSurface_(oneSurface) {
    current_ = this;
    // The action may hold the main thread (a window pick waits for the user's click): the
    // closed menu must not stay on the screen meanwhile, nor keep the pointer.
    core_.setBeforeMenuAction([this] {
        if (grabbing_) x11::ungrabPointer();
        grabbing_ = nullptr;
        for (auto& [key, s] : shown_)
            if (key.role == Role::Popup && s->glfw && s->visible) {
                glfwHideWindow(s->glfw);
                s->visible = false;
            }
        x11::sync();
    });
}

ScreenWindows::~ScreenWindows() {
    for (auto& [key, s] : shown_) destroy(*s);
    shown_.clear();
    if (share_) {
        glfwMakeContextCurrent(share_);
        deleteFontAtlas(fontTexture_);
        for (GLFWcursor* c : cursors_)
            if (c) glfwDestroyCursor(c);
        glfwMakeContextCurrent(nullptr);
        glfwDestroyWindow(share_);
    }
    glfwSetMonitorCallback(nullptr);
    if (current_ == this) current_ = nullptr;
}

bool ScreenWindows::open() {
    glfwDefaultWindowHints();
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 2);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 1);
    glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
    glfwWindowHintString(GLFW_X11_CLASS_NAME, program_.c_str());
    glfwWindowHintString(GLFW_X11_INSTANCE_NAME, program_.c_str());
    share_ = glfwCreateWindow(1, 1, program_.c_str(), nullptr, nullptr);
    if (!share_) return false;
    glfwMakeContextCurrent(share_);
    glfwSwapInterval(0);
    float sx = 1, sy = 1;
    glfwGetWindowContentScale(share_, &sx, &sy);
    scale_ = std::clamp(std::max(sx, sy), 1.0f, 4.0f);
    rebuildFonts();
    cursors_[ImGuiMouseCursor_Arrow] = glfwCreateStandardCursor(GLFW_ARROW_CURSOR);
    cursors_[ImGuiMouseCursor_TextInput] = glfwCreateStandardCursor(GLFW_IBEAM_CURSOR);
    cursors_[ImGuiMouseCursor_ResizeNS] = glfwCreateStandardCursor(GLFW_VRESIZE_CURSOR);
    cursors_[ImGuiMouseCursor_ResizeEW] = glfwCreateStandardCursor(GLFW_HRESIZE_CURSOR);
    cursors_[ImGuiMouseCursor_Hand] = glfwCreateStandardCursor(GLFW_HAND_CURSOR);
    glfwSetMonitorCallback(onMonitor);
    ImGuiIO& io = ImGui::GetIO();
    io.BackendPlatformName = "xelo-screen";
    io.BackendRendererName = "xelo-opengl2";
    io.BackendFlags |= ImGuiBackendFlags_HasMouseCursors;
    // ImGui 1.86 reads the keys it knows through this map of GLFW's key numbers.
    const std::pair<ImGuiKey, int> keys[] = {
        {ImGuiKey_Tab, GLFW_KEY_TAB},
        {ImGuiKey_LeftArrow, GLFW_KEY_LEFT},
        {ImGuiKey_RightArrow, GLFW_KEY_RIGHT},
        {ImGuiKey_UpArrow, GLFW_KEY_UP},
        {ImGuiKey_DownArrow, GLFW_KEY_DOWN},
        {ImGuiKey_PageUp, GLFW_KEY_PAGE_UP},
        {ImGuiKey_PageDown, GLFW_KEY_PAGE_DOWN},
        {ImGuiKey_Home, GLFW_KEY_HOME},
        {ImGuiKey_End, GLFW_KEY_END},
        {ImGuiKey_Insert, GLFW_KEY_INSERT},
        {ImGuiKey_Delete, GLFW_KEY_DELETE},
        {ImGuiKey_Backspace, GLFW_KEY_BACKSPACE},
        {ImGuiKey_Space, GLFW_KEY_SPACE},
        {ImGuiKey_Enter, GLFW_KEY_ENTER},
        {ImGuiKey_Escape, GLFW_KEY_ESCAPE},
        {ImGuiKey_KeyPadEnter, GLFW_KEY_KP_ENTER},
        {ImGuiKey_A, GLFW_KEY_A},
        {ImGuiKey_C, GLFW_KEY_C},
        {ImGuiKey_V, GLFW_KEY_V},
        {ImGuiKey_X, GLFW_KEY_X},
        {ImGuiKey_Y, GLFW_KEY_Y},
        {ImGuiKey_Z, GLFW_KEY_Z},
    };
    for (const auto& [imguiKey, glfwKey] : keys) io.KeyMap[imguiKey] = glfwKey;
    io.ClipboardUserData = share_;
    io.SetClipboardTextFn = [](void* w, const char* text) {
        glfwSetClipboardString(static_cast<GLFWwindow*>(w), text);
    };
    io.GetClipboardTextFn = [](void* w) { return glfwGetClipboardString(static_cast<GLFWwindow*>(w)); };
    updateScreens();
    return true;
}

void ScreenWindows::makeShareCurrent() {
    if (share_ && glfwGetCurrentContext() != share_) glfwMakeContextCurrent(share_);
}

bool ScreenWindows::isOwnContextCurrent() const {
    GLFWwindow* c = glfwGetCurrentContext();
    if (!c) return false;
    if (c == share_) return true;
    return std::any_of(shown_.begin(), shown_.end(), [c](const auto& kv) { return kv.second->glfw == c; });
}

int ScreenWindows::connectionFd() const { return x11::connectionNumber(); }

void ScreenWindows::bringToDisplayFront(ImGuiWindow* root) {
    // ImGui keeps a window's child windows right after it; the root moves with them.
    ImGuiContext& g = *ImGui::GetCurrentContext();
    ImVector<ImGuiWindow*> moved, rest;
    for (ImGuiWindow* w : g.Windows) {
        bool ours = false;
        for (ImGuiWindow* p = w; p; p = (p->Flags & ImGuiWindowFlags_ChildWindow) ? p->ParentWindow : nullptr)
            if (p == root) ours = true;
        (ours ? moved : rest).push_back(w);
    }
    if (moved.empty() || (g.Windows.Size >= moved.Size && g.Windows[g.Windows.Size - moved.Size] == moved[0]))
        return;
    for (ImGuiWindow* w : moved) rest.push_back(w);
    g.Windows.swap(rest);
}

void ScreenWindows::rebuildFonts() {
    ImGuiIO& io = ImGui::GetIO();
    makeShareCurrent();
    if (fontTexture_) deleteFontAtlas(fontTexture_);
    io.Fonts->Clear();
    monoFont() = nullptr;
    // The glyphs are drawn for the screen's pixels, and shown at the points' size.
    if (!loadGuiFont(scale_)) io.Fonts->AddFontDefault();
    io.FontGlobalScale = 1.0f / scale_;
    io.Fonts->Build();
    fontTexture_ = uploadFontAtlas();
}

ScreenWindows::Shown* ScreenWindows::make(const Key& key, const std::string& title, const Rect& client,
                                          const Config& config) {
    auto s = std::make_unique<Shown>();
    s->key = key;
    s->config = config;
    s->title = title;
    glfwDefaultWindowHints();
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 2);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 1);
    glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
    glfwWindowHint(GLFW_DECORATED, config.decorated ? GLFW_TRUE : GLFW_FALSE);
    glfwWindowHint(GLFW_RESIZABLE, config.resizable ? GLFW_TRUE : GLFW_FALSE);
    glfwWindowHint(GLFW_FOCUS_ON_SHOW, config.focusOnShow ? GLFW_TRUE : GLFW_FALSE);
    glfwWindowHint(GLFW_AUTO_ICONIFY, GLFW_FALSE);
    glfwWindowHintString(GLFW_X11_CLASS_NAME, program_.c_str());
    glfwWindowHintString(GLFW_X11_INSTANCE_NAME, program_.c_str());
    const int w = std::max(1, static_cast<int>(std::lround(client.size.width * scale_)));
    const int h = std::max(1, static_cast<int>(std::lround(client.size.height * scale_)));
    s->glfw = glfwCreateWindow(w, h, title.empty() ? program_.c_str() : title.c_str(), nullptr, share_);
    if (!s->glfw) {
        NSLog("GUI: no window could be made for %s", title.c_str());
        return nullptr;
    }
    glfwSetWindowUserPointer(s->glfw, s.get());
    if (config.overrideRedirect) x11::setOverrideRedirect(s->glfw);
    x11::Hints hints;
    hints.kind = config.kind;
    hints.leader = share_;
    hints.transient = config.transient;
    hints.transientFor = config.transientFor;
    hints.modal = config.modal;
    hints.skipTaskbar = config.skipTaskbar;
    hints.above = config.above;
    x11::setHints(s->glfw, hints);
    glfwMakeContextCurrent(s->glfw);
    glfwSwapInterval(0);
    glfwSetCursorPosCallback(s->glfw, onCursorPos);
    glfwSetCursorEnterCallback(s->glfw, onCursorEnter);
    glfwSetMouseButtonCallback(s->glfw, onMouseButton);
    glfwSetScrollCallback(s->glfw, onScroll);
    glfwSetKeyCallback(s->glfw, onKey);
    glfwSetCharCallback(s->glfw, onChar);
    glfwSetWindowFocusCallback(s->glfw, onFocus);
    glfwSetWindowPosCallback(s->glfw, onPos);
    glfwSetWindowSizeCallback(s->glfw, onSize);
    glfwSetWindowCloseCallback(s->glfw, onClose);
    glfwSetWindowIconifyCallback(s->glfw, onIconify);
    glfwSetWindowRefreshCallback(s->glfw, onRefresh);
    glfwSetDropCallback(s->glfw, onDrop);
    glfwSetWindowContentScaleCallback(s->glfw, onScale);
    place(*s, client);
    Shown* raw = s.get();
    shown_[key] = std::move(s);
    std::vector<unsigned long> own;
    for (const auto& [k, v] : shown_) own.push_back(x11::windowOf(v->glfw));
    setOwnX11Windows(std::move(own));
    return raw;
}

void ScreenWindows::destroy(Shown& s) {
    if (pointerIn_ == &s) pointerIn_ = nullptr;
    if (grabbing_ && grabbing_ == s.glfw) grabbing_ = nullptr;  // the grab ends with its window
    // A key held in a window that goes (Return on a question it answers) is released where the
    // focus goes next, which ImGui would never hear of: it would go on repeating.
    if (s.glfw && glfwGetWindowAttrib(s.glfw, GLFW_FOCUSED) && ImGui::GetCurrentContext()) {
        ImGuiIO& io = ImGui::GetIO();
        std::fill(std::begin(io.KeysDown), std::end(io.KeysDown), false);
        io.KeyCtrl = io.KeyShift = io.KeyAlt = io.KeySuper = false;
    }
    if (s.glfw) {
        glfwSetWindowUserPointer(s.glfw, nullptr);
        if (glfwGetCurrentContext() == s.glfw) makeShareCurrent();
        glfwDestroyWindow(s.glfw);
        s.glfw = nullptr;
    }
}

void ScreenWindows::place(Shown& s, const Rect& client) {
    s.client = client;
    const double now = steadyNow();
    std::erase_if(s.requested, [now](const auto& r) { return now - r.second > 1.0; });
    s.requested.emplace_back(client, now);
    // The size first: for a window that cannot be resized it rewrites the size hints, which
    // would forget the position the window asks for before it first shows.
    glfwSetWindowSize(s.glfw, std::max(1, static_cast<int>(std::lround(client.size.width * scale_))),
                      std::max(1, static_cast<int>(std::lround(client.size.height * scale_))));
    glfwSetWindowPos(s.glfw, static_cast<int>(std::lround(client.origin.x * scale_)),
                     static_cast<int>(std::lround(client.origin.y * scale_)));
    s.mustDraw = true;
}

ScreenWindows::Shown* ScreenWindows::shownFor(GLFWwindow* w) {
    return current_ && w ? static_cast<Shown*>(glfwGetWindowUserPointer(w)) : nullptr;
}

ScreenWindows::Shown* ScreenWindows::shownOf(const platform::Window& w) {
    auto it = shown_.find({Role::Window, w.windowNumber(), -1});
    return it == shown_.end() ? nullptr : it->second.get();
}

const ScreenWindows::Shown* ScreenWindows::shownOf(const platform::Window& w) const {
    auto it = shown_.find({Role::Window, w.windowNumber(), -1});
    return it == shown_.end() ? nullptr : it->second.get();
}

GLFWwindow* ScreenWindows::windowOf(const platform::Window* w) const {
    const Shown* s = w ? shownOf(*w) : nullptr;
    return s ? s->glfw : nullptr;
}

// ---- [models] --------------------------------------------------------------------------

namespace {

// The frontmost shown window of a group, which a panel serving the group stays above.
platform::Window* frontOfGroup(const std::string& group) {
    for (platform::Window* o : Application::shared().visibleWindows())
        if (o->group() == group) return o;
    return nullptr;
}

}  // namespace

void ScreenWindows::syncModels() {
    if (screensChanged_) updateScreens();
    if (scaleChanged_) {
        scaleChanged_ = false;
        rebuildFonts();
        for (auto& [key, s] : shown_) s->client = {};  // placed again at the new scale
    }
    if (oneSurface_) {
        const Key key{Role::Window, 0, -1};
        const Rect all{{0, 0}, {width_, height_}};
        auto it = shown_.find(key);
        if (it == shown_.end()) {
            Config c;
            c.decorated = false;
            if (Shown* s = make(key, program_, all, c)) {
                glfwShowWindow(s->glfw);
                s->visible = true;
            }
        } else if (differs(all, it->second->client)) {
            place(*it->second, all);
        }
        return;
    }
    std::set<Key> wanted;
    const std::vector<platform::Window*> open = Application::shared().windows();
    for (platform::Window* w : open) {
        if (!w->isVisible()) continue;
        const Key key{Role::Window, w->windowNumber(), -1};
        wanted.insert(key);
        Config c;
        c.decorated = !w->isBorderless() && !w->sheetParent();
        c.resizable = c.decorated && (w->styleMask() & NSResizableWindowMask);
        const bool modal = core_.modalWindow() == w ||
                           (w->level() >= NSModalPanelWindowLevel && w->level() < NSStatusWindowLevel);
        if (w->sheetParent()) {
            c.kind = x11::Kind::Dialog;
            c.transient = true;
            c.transientFor = windowOf(w->sheetParent());
            c.skipTaskbar = true;
        } else if (modal) {
            c.kind = x11::Kind::Dialog;
            c.transient = true;
            c.transientFor = windowOf(
                Application::shared().mainWindow() != w ? Application::shared().mainWindow() : nullptr);
            c.modal = true;
        } else if (!w->floatsOverGroup().empty()) {
            c.kind = x11::Kind::Utility;
            c.transient = true;
            c.transientFor = windowOf(frontOfGroup(w->floatsOverGroup()));
        } else if (w->isFloating()) {
            c.kind = x11::Kind::Utility;
            c.transient = true;
        }
        c.above = w->level() >= NSStatusWindowLevel;
        c.focusOnShow = false;
        Shown* s = shownOf(*w);
        if (platform::Window* parent = w->sheetParent()) {
            // A sheet hangs from the top of its window, centred, wherever the window goes.
            const Rect f = w->frame();
            const Rect hung{
                {parent->frame().midX() - f.size.width / 2, parent->contentRect().maxY() - f.size.height},
                f.size};
            if (differs(hung, f)) w->setFrame(hung);
        } else if (!s && !w->isBorderless()) {
            // Showing anew: on the screen with its title bar clear, before it is first seen,
            // and never exactly over a window already there (of this program or another of
            // the suite that opened its windows where this one does), which would hide it.
            Rect placed = clearPlacement(*w);
            placed = cascadedOffOthers(*w, placed, false);
            if (placed != w->frame()) w->setFrame(placed);
        } else if (s && differs(core_.clientRectOf(*w), s->client)) {
            // Moved or resized by the program: kept wholly on the screen, and its title bar
            // clear of the windows in front where that moved it under one.
            Rect kept = constrainedToScreen(*w, w->frame());
            if (differs(kept, w->frame())) {
                w->setFrame(kept);
                if (!w->isBorderless() && !titleStripClear(*w)) w->setFrame(clearPlacement(*w));
            }
            // Not exactly over another program's window, which would hide that one.
            if (!w->isBorderless()) {
                kept = cascadedOffOthers(*w, w->frame(), true);
                if (differs(kept, w->frame())) w->setFrame(kept);
            }
        }
        const Rect client = core_.clientRectOf(*w);
        if (s && !(s->config == c)) {
            destroy(*s);
            shown_.erase(key);
            s = nullptr;
        }
        if (!s) {
            s = make(key, w->title(), client, c);
            if (!s) continue;
        } else if (c.transientFor != s->config.transientFor) {
            x11::setTransientFor(s->glfw, c.transientFor);
            s->config.transientFor = c.transientFor;
        }
        if (w->title() != s->title) {
            s->title = w->title();
            glfwSetWindowTitle(s->glfw, s->title.empty() ? program_.c_str() : s->title.c_str());
        }
        if (differs(client, s->client)) place(*s, client);
        const float opacity = static_cast<float>(w->alphaValue());
        if (opacity != s->opacity) {
            s->opacity = opacity;
            glfwSetWindowOpacity(s->glfw, opacity);
        }
        if (w->isMiniaturized() != s->iconified && s->visible) {
            s->iconified = w->isMiniaturized();
            s->iconified ? glfwIconifyWindow(s->glfw) : glfwRestoreWindow(s->glfw);
        }
        if (!s->visible && !w->isMiniaturized()) {
            glfwShowWindow(s->glfw);
            s->visible = true;
            s->mustDraw = true;
        }
        int index = 0;
        for (auto& d : w->drawers()) {
            const int i = index++;
            if (!d->isOpen() || w->isMiniaturized()) continue;
            const Key dk{Role::Drawer, w->windowNumber(), i};
            wanted.insert(dk);
            const Rect f = d->frameOnScreen();
            const Rect dc{{f.minX(), height_ - f.maxY()}, f.size};
            auto it = shown_.find(dk);
            Shown* ds = it == shown_.end() ? nullptr : it->second.get();
            if (!ds) {
                Config dcfg;
                dcfg.decorated = false;
                dcfg.kind = x11::Kind::Utility;
                dcfg.transient = true;
                dcfg.transientFor = s->glfw;
                dcfg.skipTaskbar = true;
                ds = make(dk, w->title(), dc, dcfg);
                if (!ds) continue;
                glfwShowWindow(ds->glfw);
                ds->visible = true;
            } else if (differs(dc, ds->client)) {
                place(*ds, dc);
            }
        }
    }
    for (auto it = shown_.begin(); it != shown_.end();) {
        const Role role = it->first.role;
        if ((role == Role::Window || role == Role::Drawer) && !wanted.count(it->first)) {
            destroy(*it->second);
            it = shown_.erase(it);
        } else {
            ++it;
        }
    }
    applyKeyAndOrder();
}

Rect ScreenWindows::cascadedOffOthers(const platform::Window& w, Rect frame, bool otherProgramsOnly) {
    std::vector<Point> corners;  // the outer top-left corners of the windows on the screen, points
    for (const Rect& px : x11::screenWindowFrames())
        corners.push_back({px.minX() / scale_, px.minY() / scale_});
    if (otherProgramsOnly)
        for (const auto& [key, s] : shown_) {
            if (!s->glfw || !s->visible) continue;
            int l = 0, t = 0, r = 0, b = 0;
            glfwGetWindowFrameSize(s->glfw, &l, &t, &r, &b);
            const Point own{s->client.minX() - l / scale_, s->client.minY() - t / scale_};
            std::erase_if(corners, [&](const Point& c) {
                return std::fabs(c.x - own.x) < 2 && std::fabs(c.y - own.y) < 2;
            });
        }
    const Rect now = w.frame(), nowOuter = w.outerFrame();
    const double left = now.minX() - nowOuter.minX(), top = nowOuter.maxY() - now.maxY();
    auto taken = [&](const Rect& f) {
        const Point corner{f.minX() - left, height_ - (f.maxY() + top)};
        return std::any_of(corners.begin(), corners.end(), [&](const Point& c) {
            return std::fabs(c.x - corner.x) < 4 && std::fabs(c.y - corner.y) < 4;
        });
    };
    // Down and to the right by a title bar's height, as a family's later windows cascade;
    // up and to the left where the screen's edge leaves no room that way.
    const double step = kTitleBarHeight + 2;
    for (double direction : {1.0, -1.0}) {
        Rect f = frame;
        for (int tries = 0; tries < 20 && taken(f); ++tries) {
            const Rect kept =
                constrainedToScreen(w, {{f.minX() + direction * step, f.minY() - direction * step}, f.size});
            if (!differs(kept, f)) break;
            f = kept;
        }
        if (!taken(f)) return f;
    }
    return frame;
}

// The program's own changes of the key window and of the order reach the window manager;
// those it reported itself are in the models already.
void ScreenWindows::applyKeyAndOrder() {
    platform::Window* key = Application::shared().keyWindow();
    const int keyNumber = key ? key->windowNumber() : 0;
    if (keyNumber != appliedKey_) {
        appliedKey_ = keyNumber;
        if (Shown* s = key ? shownOf(*key) : nullptr;
            s && s->visible && !key->isMiniaturized() && !glfwGetWindowAttrib(s->glfw, GLFW_FOCUSED))
            x11::activate(s->glfw);
    }
    std::vector<int> order;
    for (platform::Window* w : Application::shared().visibleWindows())
        if (shownOf(*w)) order.push_back(w->windowNumber());
    if (order == appliedOrder_) return;
    // The windows that came forward past one they were behind are raised, back to front.
    auto oldIndex = [&](int n) {
        auto it = std::find(appliedOrder_.begin(), appliedOrder_.end(), n);
        return it == appliedOrder_.end() ? -1 : static_cast<int>(it - appliedOrder_.begin());
    };
    std::vector<GLFWwindow*> raise;
    for (size_t i = order.size(); i-- > 0;) {
        const int was = oldIndex(order[i]);
        bool forward = was < 0;
        for (size_t j = i + 1; j < order.size() && !forward; ++j) {
            const int other = oldIndex(order[j]);
            if (other >= 0 && other < was) forward = true;
        }
        if (forward)
            if (platform::Window* w = Application::shared().windowWithNumber(order[i]))
                if (Shown* s = shownOf(*w)) raise.push_back(s->glfw);
    }
    for (GLFWwindow* g : raise) x11::raise(g);
    appliedOrder_ = std::move(order);
}

void ScreenWindows::takeReportedFrame(Shown& s) {
    if (s.key.role == Role::Popup || s.key.role == Role::Drawer) return;
    int x = 0, y = 0, width = 0, height = 0;
    glfwGetWindowPos(s.glfw, &x, &y);
    glfwGetWindowSize(s.glfw, &width, &height);
    const Rect reported{{x / scale_, y / scale_}, {width / scale_, height / scale_}};
    // The window's own placements coming back are no news; a window manager's are.
    for (const auto& [asked, when] : s.requested)
        if (!differs(asked, reported)) return;
    if (!differs(reported, s.client)) return;
    s.requested.clear();
    s.mustDraw = true;
    // The question and the menu bar's own window go where the user moved them; their size
    // follows what they hold.
    if (s.key.role == Role::Question || s.key.role == Role::MenuBar) {
        s.client.origin = reported.origin;
        if (s.key.role == Role::Question)
            core_.setQuestionPosition(std::make_pair(reported.minX(), reported.minY()));
        else
            core_.setLoneMenuBarPosition(reported.minX(), reported.minY());
        return;
    }
    platform::Window* w = Application::shared().windowWithNumber(static_cast<int>(s.key.id));
    if (!w) return;
    s.client = reported;
    w->setFrame(core_.frameFromClient(*w, reported));
}

// ---- [input] ---------------------------------------------------------------------------

void ScreenWindows::gatherEvents() { glfwPollEvents(); }

void ScreenWindows::pollEvents() {
    glfwPollEvents();
    std::vector<std::function<void()>> work;
    work.swap(pending_);
    for (auto& fn : work) fn();
}

void ScreenWindows::onCursorPos(GLFWwindow* w, double, double) {
    Shown* s = shownFor(w);
    if (!s) return;
    current_->pointerIn_ = s;
    current_->eventsHappened_ = true;
    InputEvent e;
    e.eventClass = kEventClassMouse;
    const ScreenWindows& self = *current_;
    e.eventKind = self.buttonDown_[0] || self.buttonDown_[1] || self.buttonDown_[2] ? kEventMouseDragged
                                                                                    : kEventMouseMoved;
    pointerAt(w, e);
    sendOwn(e);
}

void ScreenWindows::onCursorEnter(GLFWwindow* w, int entered) {
    Shown* s = shownFor(w);
    if (!s) return;
    current_->eventsHappened_ = true;
    if (entered)
        current_->pointerIn_ = s;
    else if (current_->pointerIn_ == s)
        current_->pointerIn_ = nullptr;
}

void ScreenWindows::onMouseButton(GLFWwindow* w, int button, int action, int) {
    if (!shownFor(w) || button < 0 || button > 2) return;
    current_->eventsHappened_ = true;
    current_->buttonDown_[button] = action == GLFW_PRESS;
    if (action == GLFW_PRESS) current_->buttonPressed_[button] = true;
    InputEvent e;
    e.eventClass = kEventClassMouse;
    e.eventKind = action == GLFW_PRESS ? kEventMouseDown : kEventMouseUp;
    pointerAt(w, e);
    sendOwn(e);
}

void ScreenWindows::onScroll(GLFWwindow* w, double dx, double dy) {
    if (!shownFor(w)) return;
    current_->eventsHappened_ = true;
    ImGuiIO& io = ImGui::GetIO();
    io.MouseWheelH += static_cast<float>(dx);
    io.MouseWheel += static_cast<float>(dy);
    InputEvent e;
    e.eventClass = kEventClassMouse;
    e.eventKind = kEventMouseWheelMoved;
    e.wheelDelta = static_cast<int>(dy != 0 ? dy : dx);
    pointerAt(w, e);
    sendOwn(e);
}

void ScreenWindows::onKey(GLFWwindow* w, int key, int scancode, int action, int mods) {
    if (!shownFor(w)) return;
    current_->eventsHappened_ = true;
    sendOwnKey(key, action, mods);
    if (std::optional<Event> e = modelKey(key, scancode, action, mods)) current_->core_.queueKey(*e);
    ImGuiIO& io = ImGui::GetIO();
    if (key >= 0 && key < static_cast<int>(IM_ARRAYSIZE(io.KeysDown)))
        io.KeysDown[key] = action != GLFW_RELEASE;
    io.KeyCtrl = io.KeysDown[GLFW_KEY_LEFT_CONTROL] || io.KeysDown[GLFW_KEY_RIGHT_CONTROL];
    io.KeyShift = io.KeysDown[GLFW_KEY_LEFT_SHIFT] || io.KeysDown[GLFW_KEY_RIGHT_SHIFT];
    io.KeyAlt = io.KeysDown[GLFW_KEY_LEFT_ALT] || io.KeysDown[GLFW_KEY_RIGHT_ALT];
    io.KeySuper = io.KeysDown[GLFW_KEY_LEFT_SUPER] || io.KeysDown[GLFW_KEY_RIGHT_SUPER];
}

void ScreenWindows::onChar(GLFWwindow* w, unsigned codepoint) {
    if (!shownFor(w)) return;
    current_->eventsHappened_ = true;
    ImGui::GetIO().AddInputCharacter(codepoint);
}

void ScreenWindows::onFocus(GLFWwindow* w, int focused) {
    Shown* s = shownFor(w);
    if (!s) return;
    ScreenWindows& self = *current_;
    self.eventsHappened_ = true;
    // GLFW keeps each window's keys apart and drops a release that another window of ours
    // receives: a key held while the focus moves (Return answering a panel) would stay down
    // for ImGui for good. Leaving a window lets go of every key, as ImGui's own backend does.
    if (!focused && ImGui::GetCurrentContext()) {
        ImGuiIO& io = ImGui::GetIO();
        std::fill(std::begin(io.KeysDown), std::end(io.KeysDown), false);
        io.KeyCtrl = io.KeyShift = io.KeyAlt = io.KeySuper = false;
    }
    const Key key = s->key;
    self.defer([&self, key, focused] {
        bool any = false;
        for (const auto& [k, v] : self.shown_)
            if (v->glfw && glfwGetWindowAttrib(v->glfw, GLFW_FOCUSED)) any = true;
        if (any != self.active_) {
            self.active_ = any;
            EventDispatcher::shared().setApplicationActive(any);
        }
        if (!any) {
            // Gone to another program: what ImGui had open closes, as a click elsewhere does.
            if (!self.core_.question()) ImGui::ClosePopupsOverWindow(nullptr, false);
            return;
        }
        if (!focused || key.role != Role::Window) return;
        platform::Window* w = Application::shared().windowWithNumber(static_cast<int>(key.id));
        if (!w || !stillOpen(w)) return;
        // While a window runs modally, the others take no focus: it comes forward, with a beep.
        platform::Window* modal = self.core_.modalWindow();
        if (modal && modal != w && w->sheetParent() != modal && stillOpen(modal)) {
            x11::bell();
            if (Shown* m = self.shownOf(*modal)) x11::activate(m->glfw);
            return;
        }
        if (self.core_.question()) return;
        if (!w->isKeyWindow()) w->makeKeyAndOrderFront();
        self.appliedKey_ = w->windowNumber();
        self.appliedOrder_.clear();
        for (platform::Window* o : Application::shared().visibleWindows())
            if (self.shownOf(*o)) self.appliedOrder_.push_back(o->windowNumber());
    });
}

void ScreenWindows::onPos(GLFWwindow* w, int, int) {
    if (Shown* s = shownFor(w)) {
        current_->eventsHappened_ = true;
        ScreenWindows& self = *current_;
        const Key key = s->key;
        self.defer([&self, key] {
            auto it = self.shown_.find(key);
            if (it != self.shown_.end()) self.takeReportedFrame(*it->second);
        });
    }
}

void ScreenWindows::onSize(GLFWwindow* w, int, int) { onPos(w, 0, 0); }

void ScreenWindows::onClose(GLFWwindow* w) {
    Shown* s = shownFor(w);
    glfwSetWindowShouldClose(w, GLFW_FALSE);
    if (!s) return;
    ScreenWindows& self = *current_;
    const Key key = s->key;
    self.defer([&self, key] {
        if (key.role == Role::Question) {
            if (GuiCore::Question* q = self.core_.question(); q && !q->answer && q->cancelButton >= 0)
                q->answer = q->cancelButton;
            return;
        }
        if (key.role != Role::Window) return;
        platform::Window* w = Application::shared().windowWithNumber(static_cast<int>(key.id));
        if (!w || !stillOpen(w)) return;
        platform::Window* modal = self.core_.modalWindow();
        if ((modal && modal != w && stillOpen(modal)) || self.core_.question()) {
            x11::bell();
            return;
        }
        // The close button of the window manager is the window's own.
        if (w->styleMask() & NSClosableWindowMask) w->performClose();
    });
}

void ScreenWindows::onIconify(GLFWwindow* w, int iconified) {
    Shown* s = shownFor(w);
    if (!s) return;
    s->iconified = iconified != 0;
    ScreenWindows& self = *current_;
    self.eventsHappened_ = true;
    const Key key = s->key;
    self.defer([key, iconified] {
        if (key.role != Role::Window) return;
        platform::Window* w = Application::shared().windowWithNumber(static_cast<int>(key.id));
        if (!w) return;
        iconified ? w->miniaturize() : w->deminiaturize();
    });
}

void ScreenWindows::onRefresh(GLFWwindow* w) {
    if (Shown* s = shownFor(w)) {
        s->mustDraw = true;
        current_->eventsHappened_ = true;
    }
}

void ScreenWindows::onDrop(GLFWwindow* w, int count, const char** paths) {
    Shown* s = shownFor(w);
    if (!s || count <= 0) return;
    ScreenWindows& self = *current_;
    self.eventsHappened_ = true;
    std::vector<std::string> files;
    for (int i = 0; i < count; ++i) files.emplace_back(paths[i]);
    // The drop point: where the drag last stood over this window.
    double x = 0, y = 0;
    glfwGetCursorPos(w, &x, &y);
    const Point at{s->client.origin.x + x / self.scale_, s->client.origin.y + y / self.scale_};
    self.defer([&self, files, at] {
        if (self.core_.question() || self.core_.modalWindow()) {
            NSLog("GUI: drop of %zu file(s) at %.0f %.0f refused: a question is open", files.size(), at.x,
                  at.y);
            return;
        }
        const bool taken = dropFiles(files, {at.x, self.height_ - at.y});
        NSLog("GUI: drop of %zu file(s) at %.0f %.0f %s", files.size(), at.x, at.y,
              taken ? "taken" : "refused");
    });
}

void ScreenWindows::onScale(GLFWwindow*, float x, float y) {
    if (!current_) return;
    const float s = std::clamp(std::max(x, y), 1.0f, 4.0f);
    if (s == current_->scale_) return;
    current_->scale_ = s;
    current_->scaleChanged_ = true;
    current_->screensChanged_ = true;
    current_->eventsHappened_ = true;
}

void ScreenWindows::onMonitor(GLFWmonitor*, int) {
    if (!current_) return;
    current_->screensChanged_ = true;
    current_->eventsHappened_ = true;
}

void ScreenWindows::feedInput(std::optional<std::pair<double, double>> scriptedPointer, bool scriptedDown) {
    ImGuiIO& io = ImGui::GetIO();
    const double now = steadyNow();
    io.DeltaTime = lastInput_ > 0 ? static_cast<float>(std::max(1e-4, now - lastInput_)) : 1.0f / 60;
    lastInput_ = now;
    io.DisplaySize = ImVec2(static_cast<float>(width_), static_cast<float>(height_));
    io.DisplayFramebufferScale = ImVec2(1, 1);
    if (scriptedPointer) {
        io.MousePos =
            ImVec2(static_cast<float>(scriptedPointer->first), static_cast<float>(scriptedPointer->second));
        io.MouseDown[0] = scriptedDown;
    } else {
        const bool held = buttonDown_[0] || buttonDown_[1] || buttonDown_[2];
        std::optional<x11::Pointer> p = pointerIn_ || held ? x11::pointer() : std::nullopt;
        if (p)
            io.MousePos = ImVec2(static_cast<float>(p->x / scale_), static_cast<float>(p->y / scale_));
        else
            io.MousePos = ImVec2(-FLT_MAX, -FLT_MAX);
        // A button held that pressed nothing of ours: another program drags over the window.
        if (p && p->button1 && !held)
            core_.setDropHover(Point{p->x / scale_, height_ - p->y / scale_});
        else
            core_.setDropHover(std::nullopt);
        for (int b = 0; b < 3; ++b) {
            io.MouseDown[b] = buttonDown_[b] || buttonPressed_[b];
            buttonPressed_[b] = false;
        }
    }
    // The pointer's window is the one in front where it is: ImGui finds the window under the
    // pointer by its own order, which the window manager may have changed meanwhile.
    const Point at{io.MousePos.x, io.MousePos.y};
    Shown* under = scriptedPointer ? nullptr : pointerIn_;
    if (scriptedPointer) {
        // A script's pointer is over a pop-up or the question there, which stand above every
        // window, else over the frontmost of the program's windows there.
        for (const auto& [key, s] : shown_)
            if ((key.role == Role::Popup || key.role == Role::Question) && s->client.contains(at))
                under = s.get();
        if (!under)
            if (auto it = shown_.find({Role::MenuBar, 0, -1});
                it != shown_.end() && it->second->client.contains(at))
                under = it->second.get();
        // Its menu bar, where scripts find the menus.
        if (platform::Window* m = core_.menuWindow(); !under && m && stillOpen(m))
            if (Shown* s = shownOf(*m)) {
                const Rect bar{s->client.origin, {s->client.size.width, kMenuBarHeight}};
                if (bar.contains(at)) under = s;
            }
        // A window's open drawers stand beside it: a point on one is over that window.
        if (!under)
            for (platform::Window* w : Application::shared().visibleWindows()) {
                Shown* s = shownOf(*w);
                bool onDrawer = false;
                for (auto it = shown_.lower_bound({Role::Drawer, w->windowNumber(), -1});
                     it != shown_.end() && it->first.role == Role::Drawer && it->first.id == w->windowNumber(); ++it)
                    onDrawer = onDrawer || it->second->client.contains(at);
                if (s && (onDrawer || s->client.contains(at))) {
                    under = s;
                    break;
                }
            }
    }
    if (under && under->imgui && (under->key.role == Role::Window || under->key.role == Role::MenuBar))
        bringToDisplayFront(under->imgui);
    eventsHappened_ = false;
}

// ---- [present] -------------------------------------------------------------------------

namespace {

// A menu inside a menu is a child window to ImGui, but a pop-up of its own on the screen.
bool isPopup(const ImGuiWindow* w) {
    return (w->Flags & (ImGuiWindowFlags_Popup | ImGuiWindowFlags_ChildMenu | ImGuiWindowFlags_Tooltip)) &&
           (!(w->Flags & ImGuiWindowFlags_ChildWindow) || (w->Flags & ImGuiWindowFlags_ChildMenu));
}

void addWithChildren(std::vector<const ImDrawList*>& out, ImGuiWindow* w) {
    if (!w->Active || w->Hidden) return;
    if (w->DrawList->CmdBuffer.Size > 0 && w->DrawList->VtxBuffer.Size > 0) out.push_back(w->DrawList);
    for (ImGuiWindow* child : w->DC.ChildWindows)
        if (!isPopup(child)) addWithChildren(out, child);
}

}  // namespace

void ScreenWindows::present() {
    if (oneSurface_) {
        auto it = shown_.find({Role::Window, 0, -1});
        if (it == shown_.end()) return;
        std::vector<const ImDrawList*> lists;
        const ImDrawData* data = ImGui::GetDrawData();
        for (int i = 0; data && i < data->CmdListsCount; ++i) lists.push_back(data->CmdLists[i]);
        draw(*it->second, lists);
        makeShareCurrent();
        return;
    }
    ImGuiContext& g = *ImGui::GetCurrentContext();
    for (auto& [key, s] : shown_) s->imgui = nullptr;
    for (const GuiCore::Drawn& d : core_.drawn()) {
        if (Shown* s = shownOf(*d.window)) s->imgui = d.imgui;
        // Drawers: the core draws the open ones in order.
        size_t open = 0;
        int index = 0;
        for (auto& drawer : d.window->drawers()) {
            if (drawer->isOpen() && open < d.drawers.size()) {
                auto it = shown_.find({Role::Drawer, d.window->windowNumber(), index});
                if (it != shown_.end()) it->second->imgui = d.drawers[open];
                ++open;
            }
            ++index;
        }
    }
    // The menu bar's own window, while no regular window carries it.
    std::set<Key> popups;
    if (ImGuiWindow* bar = core_.loneMenuBar(); bar && bar->Active) {
        const Key key{Role::MenuBar, 0, -1};
        popups.insert(key);
        const Rect client{{bar->Pos.x, bar->Pos.y}, {bar->Size.x, bar->Size.y}};
        auto it = shown_.find(key);
        Shown* s = it == shown_.end() ? nullptr : it->second.get();
        if (!s) {
            Config c;
            c.decorated = true;
            const auto& items = Application::shared().mainMenu().items();
            s = make(key, items.empty() ? program_ : items.front()->title(), client, c);
            if (s) {
                glfwShowWindow(s->glfw);
                s->visible = true;
            }
        } else if (differs(client, s->client)) {
            place(*s, client);
        }
        if (s) s->imgui = bar;
    }
    // Pop-ups (menus, pop-up lists, tool tips) and the question get windows of their own.
    ImGuiWindow* question = core_.questionWindow();
    for (ImGuiWindow* w : g.Windows) {
        if (!w->Active || w->Hidden || w->Size.x < 1 || w->Size.y < 1) continue;
        const bool isQuestion = w == question;
        if (!isQuestion && !isPopup(w)) continue;
        const Key key{isQuestion ? Role::Question : Role::Popup, static_cast<long>(w->ID), -1};
        popups.insert(key);
        const Rect client{{w->Pos.x, w->Pos.y}, {w->Size.x, w->Size.y}};
        auto it = shown_.find(key);
        Shown* s = it == shown_.end() ? nullptr : it->second.get();
        if (!s) {
            Config c;
            if (isQuestion) {
                c.decorated = true;
                c.kind = x11::Kind::Dialog;
                c.transient = true;
                c.transientFor = windowOf(Application::shared().keyWindow());
                c.modal = true;
                c.focusOnShow = true;
            } else {
                c.decorated = false;
                c.overrideRedirect = true;
                c.kind = (w->Flags & ImGuiWindowFlags_Tooltip) ? x11::Kind::Tooltip : x11::Kind::DropdownMenu;
                c.skipTaskbar = true;
            }
            std::string title = isQuestion && core_.question() ? core_.question()->title : std::string();
            if (const size_t nl = title.find('\n'); nl != std::string::npos) title.erase(nl);
            s = make(key, title.empty() ? program_ : title, client, c);
            if (!s) continue;
            glfwShowWindow(s->glfw);
            s->visible = true;
            if (isQuestion) x11::activate(s->glfw);
        } else if (differs(client, s->client)) {
            place(*s, client);
        }
        s->imgui = w;
        // Above the windows they open from, whatever the window manager stacked since.
        if (!isQuestion) x11::raise(s->glfw);
    }
    // An open menu or pop-up list holds the pointer, so a click anywhere else closes it.
    GLFWwindow* menu = nullptr;
    for (const auto& [key, s] : shown_)
        if (key.role == Role::Popup && popups.count(key) && s->imgui &&
            !(s->imgui->Flags & ImGuiWindowFlags_Tooltip))
            menu = s->glfw;
    if (menu != grabbing_) {
        if (grabbing_) x11::ungrabPointer();
        grabbing_ = menu && x11::grabPointer(menu) ? menu : nullptr;
    }
    for (auto it = shown_.begin(); it != shown_.end();) {
        const Role role = it->first.role;
        if ((role == Role::Popup || role == Role::Question || role == Role::MenuBar) &&
            !popups.count(it->first)) {
            if (role == Role::Question) core_.setQuestionPosition(std::nullopt);
            destroy(*it->second);
            it = shown_.erase(it);
        } else {
            ++it;
        }
    }
    // Each window drawn whose picture changed.
    const std::set<unsigned>& changed = core_.texturesChanged();
    ImDrawList* foreground = ImGui::GetForegroundDrawList();
    bool drewAny = false;
    for (auto& [key, s] : shown_) {
        if (!s->visible || s->iconified || !s->imgui) continue;
        std::vector<const ImDrawList*> lists;
        addWithChildren(lists, s->imgui);
        if (s.get() == pointerIn_ && foreground->CmdBuffer.Size > 0 && foreground->VtxBuffer.Size > 0)
            lists.push_back(foreground);
        bool texture = false;
        const uint64_t print = drawListsPrint(lists, s->client, changed, texture);
        if (print == s->print && !texture && !s->mustDraw) continue;
        s->print = print;
        s->mustDraw = false;
        draw(*s, lists);
        drewAny = true;
    }
    if (drewAny) makeShareCurrent();
    // The pointer's shape, on the window it is over.
    if (pointerIn_ && pointerIn_->glfw) {
        const ImGuiMouseCursor cursor = ImGui::GetMouseCursor();
        GLFWcursor* shape = cursor >= 0 && cursor < 9 && cursors_[cursor] ? cursors_[cursor] : cursors_[0];
        glfwSetCursor(pointerIn_->glfw, cursor == ImGuiMouseCursor_None ? nullptr : shape);
    }
}

void ScreenWindows::draw(Shown& s, const std::vector<const ImDrawList*>& lists) {
    glfwMakeContextCurrent(s.glfw);
    int fw = 0, fh = 0;
    glfwGetFramebufferSize(s.glfw, &fw, &fh);
    renderDrawLists(lists, s.client, scale_, fw, fh);
    glfwSwapBuffers(s.glfw);
    ++s.framesDrawn;
}

std::optional<uint64_t> ScreenWindows::framesDrawn(const std::string& title) const {
    // On one surface every window is drawn with the others.
    if (oneSurface_) {
        auto it = shown_.find({Role::Window, 0, -1});
        if (it != shown_.end() && Application::shared().windowWithTitle(title))
            return it->second->framesDrawn;
        return std::nullopt;
    }
    for (platform::Window* w : Application::shared().windows())
        if (w->title() == title)
            if (const Shown* s = shownOf(*w)) return s->framesDrawn;
    return std::nullopt;
}

std::optional<ImageRGBA> ScreenWindows::picture(const std::string& windowTitle) const {
    for (const auto& [key, s] : shown_)
        if (s->glfw) glfwMakeContextCurrent(s->glfw), glFinish();
    if (windowTitle.empty()) return x11::screenPicture();
    platform::Window* w = Application::shared().windowWithTitle(windowTitle);
    const Shown* s = w ? shownOf(*w) : nullptr;
    if (!s) return std::nullopt;
    int l = 0, t = 0, r = 0, b = 0;
    glfwGetWindowFrameSize(s->glfw, &l, &t, &r, &b);
    int x = 0, y = 0, width = 0, height = 0;
    glfwGetWindowPos(s->glfw, &x, &y);
    glfwGetWindowSize(s->glfw, &width, &height);
    return x11::screenPicture(
        Rect{{static_cast<double>(x - l), static_cast<double>(y - t)},
             {static_cast<double>(width + l + r), static_cast<double>(height + t + b)}});
}

void ScreenWindows::ringBell() { x11::bell(); }

// ---- [screens] -------------------------------------------------------------------------

void ScreenWindows::updateScreens() {
    screensChanged_ = false;
    int count = 0;
    GLFWmonitor** monitors = glfwGetMonitors(&count);
    struct Monitor {
        Rect frame;  // pixels, top-left origin
    };
    std::vector<Monitor> found;
    double right = 0, bottom = 0;
    GLFWmonitor* primary = glfwGetPrimaryMonitor();
    for (int i = 0; i < count; ++i) {
        const GLFWvidmode* mode = glfwGetVideoMode(monitors[i]);
        if (!mode) continue;
        int x = 0, y = 0;
        glfwGetMonitorPos(monitors[i], &x, &y);
        Monitor m{{{static_cast<double>(x), static_cast<double>(y)},
                   {static_cast<double>(mode->width), static_cast<double>(mode->height)}}};
        right = std::max(right, m.frame.maxX());
        bottom = std::max(bottom, m.frame.maxY());
        if (monitors[i] == primary)
            found.insert(found.begin(), m);
        else
            found.push_back(m);
    }
    if (found.empty()) found.push_back({{{0, 0}, {1280, 800}}}), right = 1280, bottom = 800;
    width_ = right / scale_;
    height_ = bottom / scale_;
    core_.setScreenHeight(height_);
    const std::optional<Rect> work = x11::workArea();
    std::vector<Screen> screens;
    for (const Monitor& m : found) {
        Rect visible = m.frame;
        if (work) {
            const double x0 = std::max(visible.minX(), work->minX()),
                         y0 = std::max(visible.minY(), work->minY());
            const double x1 = std::min(visible.maxX(), work->maxX()),
                         y1 = std::min(visible.maxY(), work->maxY());
            if (x1 > x0 && y1 > y0) visible = {{x0, y0}, {x1 - x0, y1 - y0}};
        }
        // Into the models' points, origin at the bottom left of the screen.
        auto model = [&](const Rect& px) {
            return Rect{{px.minX() / scale_, height_ - px.maxY() / scale_},
                        {px.size.width / scale_, px.size.height / scale_}};
        };
        screens.push_back({model(m.frame), model(visible)});
    }
    if (oneSurface_) {
        // One screen under one menu bar, as the first screen host showed it.
        Application::shared().setScreenFrame({{0, 0}, {width_, height_}});
        Application::shared().setMenuBarsInWindows(false);
        Application::shared().setWindowDecoration({});
        return;
    }
    Application::shared().setScreens(std::move(screens));
    Application::shared().setMenuBarsInWindows(true);
    // The decorations a window manager puts around a decorated window, asked of it before
    // any window shows.
    WindowDecoration d;
    if (share_ && x11::windowManagerRunning()) {
        int l = 0, t = 0, r = 0, b = 0;
        glfwGetWindowFrameSize(share_, &l, &t, &r, &b);
        d = {l / scale_, t / scale_, r / scale_, b / scale_};
    }
    Application::shared().setWindowDecoration(d);
}

}  // namespace platform::gui
