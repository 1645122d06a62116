// The screen host: one GLFW window the size of the screen, in which ImGui draws the
// application's windows.
#include <GL/gl.h>
#include <GLFW/glfw3.h>
#include <imgui.h>
#include <imgui_impl_glfw.h>
#include <imgui_impl_opengl2.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "platform/appkit/appkit.h"
#include "platform/capture/screen_capture.h"
#include "platform/foundation/log.h"
#include "platform/foundation/runloop.h"
#include "platform/gl/displays.h"
#include "platform/gl/offscreen.h"
#include "platform/gui/automation.h"
#include "platform/gui/core.h"
#include "platform/gui/gui.h"
#include "platform/gui/gui_check.h"
#include "platform/gui/input_events.h"
#include "platform/gui/keys.h"
#include "platform/quartz/canvas2d.h"

namespace platform::gui {

// The X window behind a GLFW window (0 when it is not on X11); x11_window.cpp, which keeps
// X11's macros away from the rest of the host.
unsigned long x11WindowOf(GLFWwindow* window);
// Ends the program as setDisplayLostAction says when the screen's X connection breaks.
void watchScreenConnection();

namespace {

bool quitRequested = false;

struct Host {
    GLFWwindow* window = nullptr;
    GuiCore* core = nullptr;
    std::optional<Automation> automation;
    double lastRender = 0;
    // Files dropped on the screen window (X11 drag and drop, which GLFW receives), handed to
    // the view under the drop point after the events of the turn: a drop may ask a question.
    struct Drop {
        std::vector<std::string> paths;
        double x, y;  // top-left origin
    };
    std::vector<Drop> drops;
    double pointerX = 0, pointerY = 0;  // the last pointer position GLFW reported
};
Host* currentHost = nullptr;

double now() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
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

GLFWcursorposfun previousCursorPos = nullptr;
GLFWmousebuttonfun previousMouseButton = nullptr;
GLFWscrollfun previousScroll = nullptr;
GLFWwindowfocusfun previousFocus = nullptr;
int buttonsDown = 0;

void cursorPosCallback(GLFWwindow* w, double x, double y) {
    // A drag from another program moves this position too (XdndPosition), not the pointer
    // glfwGetCursorPos asks the X server for.
    if (currentHost) {
        currentHost->pointerX = x;
        currentHost->pointerY = y;
    }
    InputEvent e;
    e.eventClass = kEventClassMouse;
    e.eventKind = buttonsDown > 0 ? kEventMouseDragged : kEventMouseMoved;
    pointerAt(w, e);
    sendOwn(e);
    if (previousCursorPos) previousCursorPos(w, x, y);
}

void mouseButtonCallback(GLFWwindow* w, int button, int action, int mods) {
    buttonsDown = std::max(0, buttonsDown + (action == GLFW_PRESS ? 1 : -1));
    InputEvent e;
    e.eventClass = kEventClassMouse;
    e.eventKind = action == GLFW_PRESS ? kEventMouseDown : kEventMouseUp;
    pointerAt(w, e);
    sendOwn(e);
    if (previousMouseButton) previousMouseButton(w, button, action, mods);
}

void scrollCallback(GLFWwindow* w, double dx, double dy) {
    InputEvent e;
    e.eventClass = kEventClassMouse;
    e.eventKind = kEventMouseWheelMoved;
    e.wheelDelta = static_cast<int>(dy != 0 ? dy : dx);
    pointerAt(w, e);
    sendOwn(e);
    if (previousScroll) previousScroll(w, dx, dy);
}

void dropCallback(GLFWwindow*, int count, const char** paths) {
    if (!currentHost || count <= 0) return;
    Host::Drop drop{{}, currentHost->pointerX, currentHost->pointerY};
    for (int i = 0; i < count; ++i) drop.paths.emplace_back(paths[i]);
    currentHost->drops.push_back(std::move(drop));
}

// Each drop goes to the view under its point; while a modal question is up the windows
// take none (as they take no clicks), and the drop is refused rather than kept for later.
void deliverDrops(Host& host, bool modal) {
    if (host.drops.empty()) return;
    int ww = 0, wh = 0;
    glfwGetWindowSize(host.window, &ww, &wh);
    std::vector<Host::Drop> drops;
    drops.swap(host.drops);
    for (const Host::Drop& d : drops) {
        if (modal || host.core->question()) {
            NSLog("GUI: drop of %zu file(s) at %.0f %.0f refused: a question is open", d.paths.size(), d.x, d.y);
            continue;
        }
        const bool taken = dropFiles(d.paths, {d.x, wh - d.y});
        NSLog("GUI: drop of %zu file(s) at %.0f %.0f %s", d.paths.size(), d.x, d.y,
              taken ? "taken" : "refused");
    }
}

void focusCallback(GLFWwindow* w, int focused) {
    EventDispatcher::shared().setApplicationActive(focused != 0);
    if (previousFocus) previousFocus(w, focused);
}

void sendOwnKey(int key, int action, int mods) {
    const uint16_t code = macKeyCode(key);
    InputEvent e;
    e.eventClass = kEventClassKeyboard;
    e.keyCode = code == kNoMacKeyCode ? 0 : code;
    e.modifiers = carbonModifiers(mods);
    const bool modifier =
        key == GLFW_KEY_LEFT_SHIFT || key == GLFW_KEY_RIGHT_SHIFT || key == GLFW_KEY_LEFT_CONTROL ||
        key == GLFW_KEY_RIGHT_CONTROL || key == GLFW_KEY_LEFT_ALT || key == GLFW_KEY_RIGHT_ALT ||
        key == GLFW_KEY_LEFT_SUPER || key == GLFW_KEY_RIGHT_SUPER || key == GLFW_KEY_CAPS_LOCK;
    e.eventKind = modifier                ? kEventRawKeyModifiersChanged
                  : action == GLFW_PRESS  ? kEventRawKeyDown
                  : action == GLFW_REPEAT ? kEventRawKeyRepeat
                                          : kEventRawKeyUp;
    sendOwn(e);
}

void keyCallback(GLFWwindow*, int key, int scancode, int action, int mods) {
    sendOwnKey(key, action, mods);
    if (!currentHost || !currentHost->core) return;
    if (ImGui::GetCurrentContext() && ImGui::GetIO().WantTextInput) return;
    uint16_t code = macKeyCode(key);
    if (code == kNoMacKeyCode) return;
    unsigned flags = macModifierFlags(mods);
    bool modifier = key == GLFW_KEY_LEFT_SHIFT || key == GLFW_KEY_RIGHT_SHIFT ||
                    key == GLFW_KEY_LEFT_CONTROL || key == GLFW_KEY_RIGHT_CONTROL ||
                    key == GLFW_KEY_LEFT_ALT || key == GLFW_KEY_RIGHT_ALT || key == GLFW_KEY_LEFT_SUPER ||
                    key == GLFW_KEY_RIGHT_SUPER || key == GLFW_KEY_CAPS_LOCK;
    EventType type =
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
    currentHost->core->queueKey(e);
}

void screenshot(GLFWwindow* window, const std::string& path) {
    int w = 0, h = 0;
    glfwGetFramebufferSize(window, &w, &h);
    ImageRGBA img(w, h);
    std::vector<uint8_t> buf(img.pixels.size());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, buf.data());
    for (int y = 0; y < h; ++y)
        std::memcpy(img.row(y), &buf[static_cast<size_t>((h - 1 - y) * w * 4)], static_cast<size_t>(w) * 4);
    for (size_t i = 3; i < img.pixels.size(); i += 4) img.pixels[i] = 255;
    if (writePNG(img, path))
        NSLog("GUI: screenshot %s", path.c_str());
    else
        NSLog("GUI: cannot write the screenshot %s", path.c_str());
}

// One frame: the run loop's due work, the views' images, the ImGui frame, the
// triggered actions and the automation's next step.
void renderFrame(Host& host, unsigned mode) {
    GuiCore& core = *host.core;
    core.renderContentViews([] { glfwMakeContextCurrent(nullptr); },
                            [&] {
                                gl::OffscreenContext::clearCurrent();
                                glfwMakeContextCurrent(host.window);
                            });
    int fw = 0, fh = 0, ww = 0, wh = 0;
    glfwGetFramebufferSize(host.window, &fw, &fh);
    glfwGetWindowSize(host.window, &ww, &wh);
    ImGui_ImplOpenGL2_NewFrame();
    ImGui_ImplGlfw_NewFrame();
    if (host.automation)
        if (auto m = host.automation->mouse()) {
            ImGuiIO& io = ImGui::GetIO();
            io.MousePos = ImVec2(static_cast<float>(m->x), static_cast<float>(m->y));
            io.MouseDown[0] = m->down;
        }
    ImGui::NewFrame();
    core.build(ww, wh);
    core.endFrame();
    ImGui::Render();
    glViewport(0, 0, fw, fh);
    glClearColor(0.35f, 0.42f, 0.52f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    ImGui_ImplOpenGL2_RenderDrawData(ImGui::GetDrawData());
    if (host.automation)
        if (auto path = host.automation->screenshotWanted()) screenshot(host.window, *path);
    glfwSwapBuffers(host.window);
    (void)mode;
    core.runDeferred();
    if (host.automation && !host.automation->step(core)) quitRequested = true;
}

void turn(Host& host, unsigned mode) {
    glfwWaitEventsTimeout(0.002);
    deliverDrops(host, mode != kDefaultRunLoopMode);
    RunLoop::main().runOnce(mode, 0.0);
    double t = now();
    if (t - host.lastRender >= 1.0 / 60) {
        host.lastRender = t;
        renderFrame(host, mode);
        // The frame's actions ran outside the loop's turns: resting timers look again.
        RunLoop::main().wakeResting();
    }
}

// Asks a question on screen and runs frames (modal mode) until it is answered.
std::optional<int> askOnScreen(std::unique_ptr<GuiCore::Question> q, std::string* path = nullptr) {
    Host* host = currentHost;
    if (!host) return std::nullopt;
    host->core->ask(std::move(q));
    while (!glfwWindowShouldClose(host->window) && !quitRequested && host->core->question() &&
           !host->core->question()->answer)
        turn(*host, kModalPanelRunLoopMode);
    auto answered = host->core->takeQuestion();
    if (!answered || !answered->answer) return std::nullopt;
    if (path) *path = answered->path;
    return answered->answer;
}

// The button Escape presses: one titled Cancel, else the only one (an alert that just
// tells something), else none.
int cancelButtonOf(const std::vector<std::string>& buttons) {
    for (size_t i = 0; i < buttons.size(); ++i)
        if (buttons[i] == "Cancel") return static_cast<int>(i);
    return buttons.size() == 1 ? 0 : -1;
}

}  // namespace

bool displayAvailable() {
    const char* headless = std::getenv("XELO_HEADLESS");
    if (headless && std::strcmp(headless, "1") == 0) return false;
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wayland && *wayland);
}

void quit() { quitRequested = true; }

bool runIfDisplay(const std::function<void()>& onScreen) {
    if (!displayAvailable()) {
        tellUser("No display: running without windows");
        return false;
    }
    if (!glfwInit()) {
        tellUser("No display: running without windows");
        return false;
    }
    Rect screen = Application::shared().screenFrame();
    if (GLFWmonitor* monitor = glfwGetPrimaryMonitor())
        if (const GLFWvidmode* mode = glfwGetVideoMode(monitor)) {
            screen.size = {static_cast<double>(mode->width), static_cast<double>(mode->height)};
        }
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 2);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 1);
    Host host;
    host.window = glfwCreateWindow(static_cast<int>(screen.size.width), static_cast<int>(screen.size.height),
                                   "Xelo", nullptr, nullptr);
    if (!host.window) {
        tellUser("No display: running without windows");
        glfwTerminate();
        return false;
    }
    Application::shared().setScreenFrame(screen);
    watchScreenConnection();
    // Grabs of the screen need the X server itself; without one each grab says so.
    capture::useX11ScreenCapture();
    glfwMakeContextCurrent(host.window);
    glfwSwapInterval(0);
    auto core = std::make_unique<GuiCore>();
    host.core = core.get();
    currentHost = &host;
    setShowingWindows(true);
    glfwSetKeyCallback(host.window, keyCallback);  // before ImGui's, which chains to it
    previousCursorPos = glfwSetCursorPosCallback(host.window, cursorPosCallback);
    previousMouseButton = glfwSetMouseButtonCallback(host.window, mouseButtonCallback);
    previousScroll = glfwSetScrollCallback(host.window, scrollCallback);
    previousFocus = glfwSetWindowFocusCallback(host.window, focusCallback);
    glfwSetDropCallback(host.window, dropCallback);
    // The monitor of other programs' events leaves the screen window's events to us.
    setOwnX11Windows({x11WindowOf(host.window)});
    EventDispatcher::shared().setApplicationActive(glfwGetWindowAttrib(host.window, GLFW_FOCUSED) != 0);
    ImGui_ImplGlfw_InitForOpenGL(host.window, true);
    ImGui_ImplOpenGL2_Init();

    registerGuiCheckInterface();
    if (const char* script = std::getenv("XELO_GUI_SCRIPT"); script && *script)
        host.automation = Automation::fromFile(script);

    Alert::setAnswerPolicy([](const Alert& alert) {
        auto q = std::make_unique<GuiCore::Question>();
        q->title = alert.messageText;
        q->message = alert.informativeText;
        q->buttons = alert.buttons();
        q->cancelButton = cancelButtonOf(q->buttons);
        return askOnScreen(std::move(q)).value_or(0);
    });
    // A modal panel owns the screen until it ends: frames run in the modal-panel mode.
    ModalPanels::setPolicy([&host](Window& panel, const std::function<bool()>& running) {
        while (!glfwWindowShouldClose(host.window) && !quitRequested && running() && panel.isOpen())
            turn(host, kModalPanelRunLoopMode);
    });
    // A long step of the main thread shows its panel and keeps the screen answering:
    // each report runs one turn in the modal-panel mode (the step's own timers wait).
    ProgressPanel::setPolicy([&host](const std::string& title, std::optional<double> fraction) {
        GuiCore::Question* q = host.core->question();
        const bool ours = q && q->progress;
        if (!fraction) {
            if (ours) host.core->takeQuestion();
            return;
        }
        if (!q) {
            auto panel = std::make_unique<GuiCore::Question>();
            panel->title = title;
            host.core->ask(std::move(panel));
            q = host.core->question();
        } else if (!ours) {
            q = nullptr;  // a question of its own is up: only answer
        }
        if (q) q->progress = *fraction;
        turn(host, kModalPanelRunLoopMode);
    });
    // Offscreen contexts made current on the main thread between renderings (by views that
    // draw from their own threads too) take the window's context away for that time.
    gl::setHostContext([&host] { return glfwGetCurrentContext() == host.window; },
                       [] { glfwMakeContextCurrent(nullptr); },
                       [&host] { glfwMakeContextCurrent(host.window); });
    FilePanels::setPolicy([](const FilePanelRequest& r) -> std::optional<std::vector<std::string>> {
        auto q = std::make_unique<GuiCore::Question>();
        q->title = r.save ? "Save" : "Open";
        q->message = r.prompt;
        q->filePanel = true;
        q->path = r.directory.empty() ? r.fileName : r.directory + "/" + r.fileName;
        q->buttons = {"Cancel", r.save ? "Save" : "Open"};
        q->defaultButton = 1;
        q->cancelButton = 0;
        std::string path;
        auto answer = askOnScreen(std::move(q), &path);
        if (!answer || *answer != 1 || path.empty()) return std::nullopt;
        return std::vector<std::string>{path};
    });

    // The screens as GLFW sees them, for views that check their renderers.
    gl::setDisplaySource([]() -> std::optional<std::vector<gl::DisplayDescription>> {
        int count = 0;
        GLFWmonitor** monitors = glfwGetMonitors(&count);
        if (!monitors) return std::nullopt;
        std::vector<gl::DisplayDescription> out;
        for (int i = 0; i < count && i < 32; ++i) {
            const GLFWvidmode* mode = glfwGetVideoMode(monitors[i]);
            if (!mode) return std::nullopt;
            int x = 0, y = 0;
            glfwGetMonitorPos(monitors[i], &x, &y);
            gl::DisplayDescription d;
            d.displayID = static_cast<uint32_t>(i + 1);
            d.displayMask = 1u << i;
            d.bounds = {{static_cast<double>(x), static_cast<double>(y)},
                        {static_cast<double>(mode->width), static_cast<double>(mode->height)}};
            // Eight bits a colour are stored in 32-bit pixels.
            int bits = mode->redBits + mode->greenBits + mode->blueBits;
            d.mode = {{"BitsPerPixel", static_cast<double>(bits == 24 ? 32 : bits)},
                      {"RefreshRate", static_cast<double>(mode->refreshRate)}};
            out.push_back(std::move(d));
        }
        return out;
    });
    quitRequested = false;
    RunLoop::bindMainThread();
    if (onScreen) onScreen();
    while (!glfwWindowShouldClose(host.window) && !quitRequested) turn(host, kDefaultRunLoopMode);

    gl::setDisplaySource({});
    capture::setScreenCaptureBackend(nullptr);
    Alert::resetAnswerPolicy();
    FilePanels::resetPolicy();
    ProgressPanel::resetPolicy();
    ModalPanels::resetPolicy();
    gl::setHostContext({}, {}, {});
    ImGui_ImplOpenGL2_Shutdown();
    ImGui_ImplGlfw_Shutdown();
    currentHost = nullptr;
    setShowingWindows(false);
    host.core = nullptr;
    // The core's textures go while their context is current; then the screen window.
    gl::OffscreenContext::clearCurrent();
    glfwMakeContextCurrent(host.window);
    core.reset();
    glfwDestroyWindow(host.window);
    glfwTerminate();
    return true;
}

}  // namespace platform::gui
